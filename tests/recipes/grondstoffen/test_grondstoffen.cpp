// The raw-material window and its search, driven as a user drives them: a
// code typed and Enter (known: changed; unknown: a new raw material under
// that code), the empty code, a duplicate keeping the input, another failure
// with its own text, closing in a mode, deleting, another PC holding a raw
// material, and the search by description with a quote typed in.

#include "onderhoudkit.h"
#include "opdrachtkit.h"
#include "receptfixture.h"
#include "zoeklijstkit.h"

#include "platform/db/errors.h"
#include "recipes/grondstoffen/grondstoffen.h"
#include "recipes/grondstoffen/grondstofzoeken.h"

#include <QLineEdit>
#include <QTest>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Drives the raw-material window, and through the derived GrondstofZoeken its search, with key and
// mouse events over four raw materials. Window and search work on the same table, gsn(): typing a
// known code moves it, a choice in the search moves it, and the window shows the record it stands
// on. Tests therefore check both sides, the fields of the form and the record in the table. The
// window is either browsing or in one of its modes, InvoegModus for a new record and WijzigModus
// for a change, and a mode ends by saving or cancelling.
class Grondstoffen : public ReceptVensterFixture<TOnderhoudGrondstoffenForm> {
protected:
    void SetUp() override
    {
        // The base comes first, because the raw materials are added to tables of the data module.
        // By code they stand as BOTER, MEEL, SUI, SUIW, and several tests count on that order and
        // on the number four. SUI and SUIW have descriptions that begin alike but differ in case,
        // which the search tests use.
        VensterFixture::SetUp();
        grondstof("BOTER", "Boter", 82.0, 1000.0, 6.5);
        grondstof("MEEL", "Tarwebloem", 86.0, 25000.0, 12.0);
        grondstof("SUI", "SUIKER", 100.0, 1000.0, 1.1);
        grondstof("SUIW", "suikerwerk", 90.0, 500.0, 3.0);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT skips its own reset. A hook left behind would throw
        // at the next post to this table.
        gsn().beforePost = nullptr;
        VensterFixture::TearDown();
    }
    static db::Table &gsn() { return *HoofdDataModule->GrondstoffenTabel; }
    QLineEdit *veld(const char *naam) const { return control<QLineEdit>(naam); }
    QLineEdit *omschrijving() const { return veld("GrondstoffenOmschrijvingDBEdit"); }
    // Types the code without Enter. That is enough to move the table when the code is known, so
    // tests also use this to pick the record for the button they press next.
    void zoek(const QString &t)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->selectAll();
        QTest::keyClick(form->ZoekEdit, Qt::Key_Delete);
        QTest::keyClicks(form->ZoekEdit, t);
    }
    // Reads the field from the table by code, so a check is about the stored record and not about
    // the text in the window.
    static QVariant opgeslagen(const char *kode, const char *veld)
    {
        return gsn().lookup(QStringLiteral("Kode"), QString::fromLatin1(kode), QString::fromLatin1(veld));
    }
};

TEST_F(Grondstoffen, OpensFromBothCommandsOnTheFirstRawMaterialAndFits800x600)
{
    // Both commands must lead to the same window in the same state. It is closed at the end of
    // each round, so the second command has to open it anew.
    for (const char *opdracht : {"AlgemeenOnderhoudGrondstoffenMIClick", "Grondstoffen2Click"}) {
        SCOPED_TRACE(opdracht);
        ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, opdracht));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud grondstoffen"));
        EXPECT_TRUE(browsing(form));
        EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("BOTER"));
        EXPECT_EQ(omschrijving()->text(), QStringLiteral("Boter"));
        EXPECT_EQ(veld("GrondstoffenPercentageDrogeStofDBEdit")->text(), QStringLiteral("82,00"));
        EXPECT_EQ(form->ZoekenBitBtn->text(), QStringLiteral("  &Zoeken"));
        EXPECT_TRUE(form->ZoekEdit->hasFocus());
        EXPECT_TRUE(Past800x600(form));
        form->close();
        settle();
    }
}

TEST_F(Grondstoffen, TheCodeIsTypedInCapitalsUpToFiveAndFollowsTheTable)
{
    open();
    zoek(QStringLiteral("meel"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("MEEL"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("Tarwebloem"));
    zoek(QStringLiteral("abcdefg"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("ABCDE"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("Tarwebloem")) << "an unknown code leaves the table";
    // The step starts from the record in the table, MEEL, and not from the unknown ABCDE in the
    // field. That is why Up gives SUI and Down then returns to MEEL.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Up);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("SUI")) << "Up goes to the next one";
    QTest::keyClick(form->ZoekEdit, Qt::Key_Down);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("MEEL"));
}

TEST_F(Grondstoffen, EnterOnAKnownCodeChangesItAndOnAnUnknownOneStartsItUnderThatCode)
{
    open();
    zoek(QStringLiteral("MEEL"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_TRUE(inMode(form));
    // The code field is locked during a change, so the record being edited cannot be swapped for
    // another by typing.
    EXPECT_FALSE(form->ZoekEdit->isEnabled());
    EXPECT_TRUE(omschrijving()->hasFocus());
    QLineEdit *prijs = veld("GrondstoffenPrijsDBEdit");
    prijs->setFocus();
    prijs->selectAll();
    QTest::keyClicks(prijs, QStringLiteral("13.5"));
    EXPECT_EQ(prijs->text(), QStringLiteral("13,5")) << "a typed point is a comma";
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(browsing(form));
    // The field showed 13,5 with a comma, and the number 13.5 in the table shows that the text was
    // read back correctly.
    EXPECT_DOUBLE_EQ(opgeslagen("MEEL", "Prijs").toDouble(), 13.5);

    zoek(QStringLiteral("ROZ"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    EXPECT_TRUE(texts().isEmpty()) << "no question";
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(inMode(form));
    // The code typed before Enter is carried into the new record, so the user goes straight on
    // with the description.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("ROZ"));
    EXPECT_TRUE(omschrijving()->hasFocus());
    QTest::keyClicks(omschrijving(), QStringLiteral("Rozijnen"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen("ROZ", "Omschrijving").toString(), QStringLiteral("Rozijnen"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("ROZ"));
}

TEST_F(Grondstoffen, NieuwWithAnEmptyCodeIsRefusedWithTheFocusOnTheCode)
{
    // Two ways into a new record without a code: the Insert key, and Enter on an emptied field.
    // Both must end in the same refusal.
    const struct {
        bool viaEnter;
    } gevallen[] = {{false}, {true}};
    open();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.viaEnter ? "Enter on an empty code" : "Nieuw");
        testenv::script().clear();
        if (g.viaEnter) {
            zoek(QString());
            QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
        } else {
            QTest::keyClick(form->ZoekEdit, Qt::Key_Insert);
        }
        ASSERT_TRUE(form->InvoegModus);
        // With a description filled in, the code is the one thing the message can be about.
        QTest::keyClicks(omschrijving(), QStringLiteral("Zonder kode"));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList{QStringLiteral("U moet een kode invullen!")});
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
        EXPECT_TRUE(form->InvoegModus) << "the mode stays";
        EXPECT_TRUE(form->ZoekEdit->hasFocus());
        // Escape leaves the mode, so the next round starts from browsing again.
        QTest::keyClick(form->ZoekEdit, Qt::Key_Escape);
        EXPECT_TRUE(browsing(form));
    }
    // Four as at the start: neither attempt stored a record.
    EXPECT_EQ(gsn().recordCount(), 4);
}

TEST_F(Grondstoffen, ADuplicateKeepsTheInputAndAnotherFailureShowsItsOwnText)
{
    // MEEL exists already, so storing it fails as a duplicate. GIST is a new code that would be
    // accepted, and fails only through the hook set below.
    const struct {
        const char *kode;
        bool andereFout;
        QString melding;
    } gevallen[] = {
        {"MEEL", false, QStringLiteral("Een grondstof met deze kode bestaat reeds.")},
        {"GIST", true, QStringLiteral("De schijf is vol")},
    };
    open();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.kode);
        testenv::script().clear();
        // beforePost runs before the record is written, so throwing here stands in for a failing
        // disk. The kind is General and not a duplicate, so the window must show the error's own
        // text.
        if (g.andereFout)
            gsn().beforePost = [](db::Dataset &) {
                throw db::DbError(db::ErrorKind::General, QStringLiteral("De schijf is vol"));
            };
        QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
        QTest::keyClicks(form->ZoekEdit, QString::fromLatin1(g.kode));
        QTest::keyClicks(omschrijving(), QStringLiteral("Nog een"));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        ASSERT_EQ(texts().size(), 1);
        // For the other failure the text only has to contain the error, as the window may put
        // words around it. The duplicate message is compared in full below.
        EXPECT_TRUE(texts().first().contains(g.melding)) << texts().first().toStdString();
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        if (!g.andereFout) {
            EXPECT_EQ(texts().first(), g.melding);
        }
        EXPECT_TRUE(form->InvoegModus) << "the mode stays";
        EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(g.kode)) << "the input stays";
        EXPECT_EQ(omschrijving()->text(), QStringLiteral("Nog een"));
        EXPECT_TRUE(form->ZoekEdit->hasFocus());
        // Cancelling gives up the refused record, and the hook is then removed so that it touches
        // no later post.
        QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
        gsn().beforePost = nullptr;
    }
    // The refused duplicate did not overwrite the description of the existing MEEL.
    EXPECT_EQ(opgeslagen("MEEL", "Omschrijving").toString(), QStringLiteral("Tarwebloem"));
    EXPECT_EQ(gsn().recordCount(), 4);
}

TEST_F(Grondstoffen, ClosingInAModeIsRefusedAndCancelTakesBackTheChanges)
{
    open();
    zoek(QStringLiteral("SUI"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    omschrijving()->selectAll();
    QTest::keyClicks(omschrijving(), QStringLiteral("Basterd"));
    form->close();
    settle();
    // form becomes null once the window is gone, so this shows that the close was refused. It is
    // an ASSERT because the lines below use the form.
    ASSERT_TRUE(form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
    // Sent to the description, since the code field is disabled during a change.
    QTest::keyClick(omschrijving(), Qt::Key_Escape);
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen("SUI", "Omschrijving").toString(), QStringLiteral("SUIKER"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("SUIKER"));
    // The same window does close once it is browsing again, so it was the mode that held it open.
    QTest::mouseClick(form->AfsluitenBitBtn, Qt::LeftButton);
    settle();
    EXPECT_FALSE(form);
    EXPECT_FALSE(gsn().active()) << "the table is closed with the window";
}

TEST_F(Grondstoffen, DeletingAsksAndGoesToTheFirstAndAnEmptyTableSaysSo)
{
    open();
    zoek(QStringLiteral("SUIW"));
    // The answer is set before the click, because the question is asked and answered inside it.
    // With No the count stays at four.
    testenv::script().answer(dlg::IDNO);
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(gsn().recordCount(), 4);
    testenv::script().answer(dlg::IDYES);
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList(2, QStringLiteral("Wilt U deze grondstof verwijderen ?")));
    EXPECT_EQ(gsn().recordCount(), 3);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("BOTER"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    // The code is selected as well as focused, so the next key typed replaces it.
    EXPECT_EQ(form->ZoekEdit->selectedText(), QStringLiteral("BOTER"));

    // Three records are left. Each deletion puts the table on the first one again, so the button
    // can be pressed without choosing a record.
    for (int i = 0; i < 3; ++i) {
        testenv::script().answer(dlg::IDYES);
        QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    }
    // Drops the questions of the loop, so that the next check sees just the message for the empty
    // table.
    testenv::script().clear();
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd")});
    testenv::script().clear();
    // F2 on an empty table gives the same message. No handler for a modal window is set here.
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd")});
}

TEST_F(Grondstoffen, ARawMaterialThatAnotherPcHoldsIsNeitherChangedNorDeleted)
{
    // A second user in the same company folder, holding one record of the table by its key. The
    // hold is in place before the window opens.
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(ander.ready());
    ASSERT_TRUE(ander.hold(QStringLiteral("gsn"), QStringLiteral("MEEL")));
    open();
    zoek(QStringLiteral("MEEL"));
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    // Both texts are the message that the record is in use. Deleting therefore reports the hold
    // without first asking whether to delete.
    EXPECT_EQ(texts(), QStringList(2, onderhoudkit::inUseBy(QStringLiteral("piet"))));
    EXPECT_EQ(gsn().recordCount(), 4);
    ASSERT_TRUE(ander.release(QStringLiteral("gsn")));
    testenv::script().clear();
    // The same click works after the release, so the refusal came from the hold and is not
    // remembered.
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(form->WijzigModus);
}

// --- the search ----------------------------------------------------------

class GrondstofZoeken : public Grondstoffen {
protected:
    // Follows the window without owning it and turns null when the window is deleted. That is why
    // TearDown and the checks after closing test it first.
    QPointer<TZoekenGrondstofForm> zoeken;
    void TearDown() override
    {
        if (zoeken)
            zoeken->close();
        Grondstoffen::TearDown();
    }
    // Shows the search on its own, without the raw-material window, so this has to open the table
    // itself. The table starts on the first record, BOTER, which lets a test see whether a choice
    // moved it. The window is shown and not run modally, so the test can type in it directly.
    TZoekenGrondstofForm *openZoeken()
    {
        gsn().open();
        gsn().first();
        zoeken = new TZoekenGrondstofForm;
        zoeken->show();
        settle();
        return zoeken;
    }
    QLineEdit *edit() const { return zoeken->findChild<QLineEdit *>(QStringLiteral("GrondstofOmschrijvingEdit")); }
    // Reads the rows of the query behind the grid, in the order in which it delivers them.
    QStringList lijst() const { return tablefixture::kolom(*zoeken->ZoekQuery, QStringLiteral("Omschrijving")); }
    // The code of the record the table stands on, which is where a choice made in the search
    // arrives.
    QString kode() const { return gsn().fieldByName(QStringLiteral("Kode")).asString(); }
};

TEST_F(GrondstofZoeken, TypingNarrowsToTheDescriptionsThatBeginWithTheTextCaseIgnoredAndTakenLiterally)
{
    // Added before the search opens: one description with a quote, which could end a text in SQL,
    // and one with a percent sign, a wildcard in LIKE.
    grondstof("OKE", "O'KEEFE");
    grondstof("PRC", "50% CACAO");
    openZoeken();
    EXPECT_EQ(zoeken->windowTitle(), QStringLiteral("Zoeken grondstoffen"));
    EXPECT_EQ(zoeken->SelecterenBitBtn->text(), QStringLiteral("  &Selecteren"));
    EXPECT_EQ(zoeken->SluitenBitBtn->text(), QStringLiteral("&Afsluiten"));
    EXPECT_EQ(zoeken->SluitenBitBtn->objectName(), QStringLiteral("AfsluitenBitBtn"));
    EXPECT_TRUE(edit()->hasFocus());
    // In the engine's order of the descriptions.
    EXPECT_EQ(lijst(), QStringList({"50% CACAO", "Boter", "O'KEEFE", "SUIKER", "Tarwebloem", "suikerwerk"}));
    // In LIKE an underscore matches any one character, so "5_" would find "50% CACAO" if it were
    // not taken literally; the empty result shows that it is. "su" finds both spellings, although
    // the full list puts lower case after upper case.
    const struct {
        const char *getypt;
        QStringList rijen;
    } gevallen[] = {
        {"su", {"SUIKER", "suikerwerk"}},
        {"o'", {"O'KEEFE"}},
        {"o'k", {"O'KEEFE"}},
        {"50%", {"50% CACAO"}},
        {"5_", {}},
        {"x", {}},
    };
    for (const auto &g : gevallen) {
        edit()->clear();
        QTest::keyClicks(edit(), QString::fromLatin1(g.getypt));
        // The field turns the text into capitals, yet "SU" still finds suikerwerk.
        EXPECT_EQ(edit()->text(), QString::fromLatin1(g.getypt).toUpper());
        EXPECT_EQ(lijst(), g.rijen) << g.getypt;
    }
    edit()->clear();
    EXPECT_EQ(lijst().size(), 6) << "an empty text lists all";
}

TEST_F(GrondstofZoeken, ChoosingPositionsTheTableAndAnEmptyListSaysNothingWasChosen)
{
    openZoeken();
    QTest::keyClicks(edit(), QStringLiteral("su"));
    // "su" leaves SUIKER and suikerwerk. Down is pressed in the text field but moves the choice in
    // the list to the second row, so SUIW is expected.
    QTest::keyClick(edit(), Qt::Key_Down);
    QTest::mouseClick(zoeken->SelecterenBitBtn, Qt::LeftButton);
    settle();
    EXPECT_EQ(kode(), QStringLiteral("SUIW"));

    gsn().first();
    openZoeken();
    QTest::keyClicks(edit(), QStringLiteral("x"));
    QTest::mouseClick(zoeken->SelecterenBitBtn, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Er is geen grondstof geslecteerd")});
    // Holds whether the window is still there or already gone: in neither case may a choice have
    // been made.
    EXPECT_FALSE(zoeken && zoeken->GrondstofGekozen());
    EXPECT_EQ(kode(), QStringLiteral("BOTER"));
}

TEST_F(GrondstofZoeken, F2InTheWindowOpensTheSearchAndTheWindowShowsTheChoice)
{
    open();
    // Enter in the text field chooses here, instead of the button. The window stands on BOTER, so
    // MEEL afterwards must come from the search.
    testenv::script().onModal([](QWidget *w) {
        auto *e = w->findChild<QLineEdit *>(QStringLiteral("GrondstofOmschrijvingEdit"));
        QTest::keyClicks(e, QStringLiteral("tar"));
        QTest::keyClick(e, Qt::Key_Return);
        return int(dlg::mrOk);
    });
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
    // The script also records which modal window was shown, so this proves that F2 opened the
    // search itself.
    EXPECT_EQ(testenv::script().last()->objectName, QStringLiteral("ZoekenGrondstofForm"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("MEEL"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("Tarwebloem"));

    testenv::script().onModal([](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("AfsluitenBitBtn")), Qt::LeftButton);
        return int(dlg::mrCancel);
    });
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("MEEL")) << "closing chooses nothing";
}

TEST_F(GrondstofZoeken, AfsluitenChoosesNothingAndTheListIsNotCounted)
{
    openZoeken();
    // Narrowed so that the list no longer holds Boter, the record the table stands on. If closing
    // did choose a row, the code would change.
    QTest::keyClicks(edit(), QStringLiteral("su"));
    zoeklijstkit::LijstTeltNiet(zoeken->Grid);
    // The code is passed as a function and not as a value, so the kit can read it at the moment it
    // needs it.
    zoeklijstkit::AfsluitenKiestNiets(zoeken, zoeken->SluitenBitBtn, zoeken->SelecterenBitBtn,
                                      [this] { return QVariant(kode()); });
    EXPECT_FALSE(zoeken && zoeken->GrondstofGekozen());
}

} // namespace
