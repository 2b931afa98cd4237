// The titles and salutations: the exact code in the search field, the
// question before adding, "&Wijzigen" on an empty field, a row with only a
// title or only a salutation, the refused duplicate, and a row that another
// PC holds.

#include "catalogusfixture.h"
#include "onderhoudkit.h"

#include "catalogue/titulatuur/titulatuur.h"
#include "core/start/foutafhandeling.h"
#include "platform/db/errors.h"

#include <QLineEdit>
#include <QTest>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Drives the titles window by keyboard and mouse and checks the modes, the focus, the messages and
// the stored rows. Every test starts with the codes DHR and AAN in the shared table. Answers to
// questions are put in the test script before the key or click that raises them, and the script
// also records the texts shown. What was saved is then read from the table by code.
const QString kVraag = QStringLiteral("Deze titulattuurkode komt nog niet voor in de titulatuur en aanhef tabel.\r\r"
                                      "Wilt u deze nu toevoegen?");

class Titulatuur : public CatalogusVensterFixture<TOnderhoudTitulatuurEnAanhefForm> {
protected:
    void SetUp() override
    {
        VensterFixture::SetUp();
        // DHR is added before AAN, so that a window opening on AAN shows the order of the codes
        // and not the order of entry.
        voegToe(titels(), {{"Kode", QStringLiteral("DHR")}, {"TitulatuurTekst", QStringLiteral("De heer")},
                           {"AanhefTekst", QStringLiteral("Geachte heer")}});
        voegToe(titels(), {{"Kode", QStringLiteral("AAN")}, {"TitulatuurTekst", QStringLiteral("Aan")},
                           {"AanhefTekst", QStringLiteral("Geachte relatie")}});
    }
    void TearDown() override
    {
        // The table belongs to the data module and outlives the test, while a test's handler
        // refers to its local variables. Left in place, it would be called with references that no
        // longer exist.
        titels().beforePost = nullptr;
        VensterFixture::TearDown();
    }
    static db::Table &titels() { return *HoofdDataModule->TitulatuurEnAanhefTabel; }
    QLineEdit *titel() const
    {
        return form->findChild<QLineEdit *>(QStringLiteral("TitulatuurEnAanhefTitulatuurTekstDBEdit"));
    }
    QLineEdit *aanhef() const
    {
        return form->findChild<QLineEdit *>(QStringLiteral("TitulatuurEnAanhefAanhefTekstDBEdit"));
    }
    QString kode() const { return titels().fieldByName(QStringLiteral("Kode")).asString(); }
    void zoek(const QString &t)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->clear();
        // Typed key by key, so the window also handles the partial texts: "D", "DH" and then
        // "DHR".
        QTest::keyClicks(form->ZoekEdit, t);
    }
    QVariant veld(const QString &k, const char *naam)
    {
        // Looks the row up by its code, so the result does not depend on the record the window
        // stands on.
        return titels().lookup(QStringLiteral("Kode"), k, QString::fromLatin1(naam));
    }
};

TEST_F(Titulatuur, OpensOnTheLowestCodeAndFindsCodesExactly)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud Titulatuur- en aanhefteksten"));
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(form->ZoekenBitBtn->isHidden());
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("AAN"));
    EXPECT_EQ(titel()->text(), QStringLiteral("Aan"));
    zoek(QStringLiteral("DHR"));
    EXPECT_EQ(kode(), QStringLiteral("DHR"));
    zoek(QStringLiteral("aan"));
    // The lower-case "aan" is not the stored "AAN", so the window stays on the record of the
    // previous search.
    EXPECT_EQ(kode(), QStringLiteral("DHR")) << "only the exact code moves";
}

TEST_F(Titulatuur, WijzigenOnAnEmptyFieldDoesNothing)
{
    open();
    form->ZoekEdit->clear();
    // Return in the search field starts the change action. With no code there is neither a
    // question nor a change of mode.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(testenv::script().texts().isEmpty());
}

TEST_F(Titulatuur, AnUnknownCodeIsAddedOnlyOnYes)
{
    open();
    zoek(QStringLiteral("MW"));
    // Queued before the key press, because the question is asked and answered while that key is
    // being handled.
    testenv::script().answer(dlg::IDNO);
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    EXPECT_EQ(testenv::script().texts(), QStringList{kVraag});
    EXPECT_TRUE(browsing(form));

    zoek(QStringLiteral("MW"));
    testenv::script().answer(dlg::IDYES);
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(inMode(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("MW"));
    // The code was already typed in the search field, so the entry goes on in the title.
    EXPECT_TRUE(titel()->hasFocus());
}

TEST_F(Titulatuur, ARowNeedsATitleOrASalutation)
{
    // Each case is one attempt to save a new row. For a refused one, focus names the field where
    // the user must go on: the code field when the code is missing, the title when both texts are.
    // Texts of only blanks count as missing.
    const struct {
        const char *kode;
        const char *titel;
        const char *aanhef;
        const char *melding; // empty: saved
        const char *focus;
    } gevallen[] = {
        {"", "Mevrouw", "", "U moet een kode invullen!", "ZoekEdit"},
        {"MW", "", "", "U moet wel gegevens invoeren!\rAlleen een kode invoeren is niet voldoende! \rKan de niet opgeslaan!",
         "TitulatuurEnAanhefTitulatuurTekstDBEdit"},
        {"MW", " ", "  ", "U moet wel gegevens invoeren!\rAlleen een kode invoeren is niet voldoende! \rKan de niet opgeslaan!",
         "TitulatuurEnAanhefTitulatuurTekstDBEdit"},
        {"MW", "Mevrouw", "", "", ""},
        {"FAM", "", "Beste familie", "", ""},
        {"LANGE", "Lang", "", "", ""}, // the code keeps its first four characters
    };
    open();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.kode);
        // Without this the texts of an earlier case would be counted with those of the current
        // one.
        testenv::script().clear();
        QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
        EXPECT_TRUE(form->ZoekEdit->hasFocus());
        QTest::keyClicks(form->ZoekEdit, QString::fromLatin1(g.kode));
        QTest::keyClicks(titel(), QString::fromLatin1(g.titel));
        QTest::keyClicks(aanhef(), QString::fromLatin1(g.aanhef));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        // Looks at the first character: an empty message means that the row must be saved.
        if (*g.melding) {
            EXPECT_EQ(testenv::script().texts(), QStringList{QString::fromLatin1(g.melding)});
            EXPECT_TRUE(form->InvoegModus);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(g.focus));
            // The refused entry is still open, so it is cancelled to let the next case start from
            // browsing.
            QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
        } else {
            EXPECT_TRUE(testenv::script().texts().isEmpty());
            EXPECT_TRUE(browsing(form));
            EXPECT_TRUE(form->ZoekEdit->hasFocus());
            // With the whole code selected, the next code typed replaces it.
            EXPECT_EQ(form->ZoekEdit->selectedText(), form->ZoekEdit->text());
        }
    }
    EXPECT_EQ(veld(QStringLiteral("MW"), "TitulatuurTekst").toString(), QStringLiteral("Mevrouw"));
    EXPECT_EQ(veld(QStringLiteral("FAM"), "AanhefTekst").toString(), QStringLiteral("Beste familie"));
    EXPECT_EQ(veld(QStringLiteral("LANG"), "TitulatuurTekst").toString(), QStringLiteral("Lang"));
    // Two rows from SetUp and the three accepted cases make 5; the three refused ones added
    // nothing.
    EXPECT_EQ(titels().recordCount(), 5);
}

TEST_F(Titulatuur, ACodeThatExistsIsRefusedAloudAndAnotherFailureShowsItsOwnMessage)
{
    // The first case enters the existing DHR. The second enters the unused MW while a handler
    // makes the post fail, so no duplicate can be the cause; its null message means that the
    // expected text comes from DatabaseFoutTekst.
    const struct {
        bool andereFout;
        const char *melding;
    } gevallen[] = {{false, "Een titulatuur met de opgegeven kode bestaat reeds."}, {true, nullptr}};
    // Declared outside the loop because the handler holds a reference to it and runs after the
    // block that set it.
    const db::DbError schijfVol(db::ErrorKind::General, QStringLiteral("Disk full"));
    open();
    for (const auto &g : gevallen) {
        testenv::script().clear();
        if (g.andereFout)
            titels().beforePost = [&](db::Dataset &) { throw schijfVol; };
        QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
        QTest::keyClicks(form->ZoekEdit, g.andereFout ? QStringLiteral("MW") : QStringLiteral("DHR"));
        QTest::keyClicks(titel(), QStringLiteral("Mevrouw"));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        // Another failure: the database's own error, in the words the user is shown.
        EXPECT_TRUE(FoutGemeld(g.melding ? QString::fromLatin1(g.melding) : DatabaseFoutTekst(schijfVol)));
        EXPECT_TRUE(form->InvoegModus) << "the window stays in its mode";
        EXPECT_EQ(titel()->text(), QStringLiteral("Mevrouw"));
        // The code can be corrected and saved.
        titels().beforePost = nullptr;
        form->ZoekEdit->setFocus();
        form->ZoekEdit->clear();
        // The duplicate gets another code, MEV. MW is typed again unchanged, since only the
        // handler stood in its way.
        QTest::keyClicks(form->ZoekEdit, g.andereFout ? QStringLiteral("MW") : QStringLiteral("MEV"));
        testenv::script().clear();
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        EXPECT_TRUE(testenv::script().texts().isEmpty());
        EXPECT_TRUE(browsing(form));
    }
    EXPECT_EQ(veld(QStringLiteral("DHR"), "TitulatuurTekst").toString(), QStringLiteral("De heer"));
    // DHR and AAN plus the corrected MEV and MW make 4, and the line above shows that the refused
    // entry left DHR as it was.
    EXPECT_EQ(titels().recordCount(), 4);
}

TEST_F(Titulatuur, WijzigenKeepsTheCodeAndDeletingAsks)
{
    open();
    zoek(QStringLiteral("DHR"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    // The code is the key of the row and stays closed while the texts are changed.
    EXPECT_FALSE(form->ZoekEdit->isEnabled());
    EXPECT_TRUE(titel()->hasFocus());
    // Escape in a text field leaves the mode, but the window stays on DHR, which the deletion
    // below then removes.
    QTest::keyClick(titel(), Qt::Key_Escape);
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(form->ZoekEdit->isEnabled());

    testenv::script().answer(dlg::IDYES);
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Wilt U deze titulatuur- en aanheftekst verwijderen ?")});
    EXPECT_EQ(titels().recordCount(), 1);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("AAN"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    EXPECT_EQ(form->ZoekEdit->selectedText(), QStringLiteral("AAN"));
}

TEST_F(Titulatuur, ARowThatAnotherPcHoldsIsNotChanged)
{
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(ander.ready());
    // The row has to be held before the window tries to change it. The refusal names the holder,
    // here piet.
    ASSERT_TRUE(ander.hold(QStringLiteral("titaan"), QStringLiteral("DHR")));
    open();
    zoek(QStringLiteral("DHR"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(testenv::script().texts(), QStringList{onderhoudkit::inUseBy(QStringLiteral("piet"))});
}

TEST_F(Titulatuur, ClosingLeavesTheSharedTableAsItFoundIt)
{
    onderhoudkit::closingLeavesSharedTable(titels(), [this] { open(); }, [this] {
        QTest::mouseClick(form->AfsluitenBitBtn, Qt::LeftButton);
        settle();
        // The test never clears this pointer itself, so null means that the window is gone and not
        // just hidden.
        EXPECT_FALSE(form);
    });
}

} // namespace
