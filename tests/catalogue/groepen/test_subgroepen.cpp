// The sub-group window and its search: the main-group list filled when it
// is entered and typed in capitals into the record, the main group's
// description beside it, the checks in order, a duplicate versus another
// failure, and the search's Geselecteerd.

#include "catalogusfixture.h"
#include "onderhoudkit.h"
#include "zoeklijstkit.h"

#include "catalogue/groepen/subgroepen.h"
#include "catalogue/groepen/subgroepzoeken.h"
#include "core/start/foutafhandeling.h"
#include "platform/db/errors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Drives the sub-group window and its search by simulated keys and clicks, against a company that
// SetUp fills with two main groups and two sub-groups. A test readies its rows first, then opens a
// window, acts on it, and compares the widgets, the stored record read through veld, or the
// messages gathered by testenv::script(). The windows and the tests work on the same table object
// of HoofdDataModule, so a cursor position or a beforePost hook set in a test also counts inside
// the window. Change the rows in SetUp with care: the expected codes, counts and opening record
// below follow from them.
class Subgroepen : public CatalogusVensterFixture<TOnderhoudArtikelgroepenForm> {
protected:
    void SetUp() override
    {
        VensterFixture::SetUp();
        // Main groups go in first, and not in key order (GE before BR), so a list showing BR on
        // top proves that it was sorted.
        for (const auto &[kode, oms] : {std::pair{"GE", "GEBAK"}, {"BR", "BROOD"}})
            voegToe(*HoofdDataModule->ProduktieGroepenTabel,
                    {{"Kode", QString::fromLatin1(kode)}, {"Omschrijving", QString::fromLatin1(oms)}});
        voegToe(groepen(), {{"Kode", QStringLiteral("WIT")}, {"ProduktieGroepKode", QStringLiteral("BR")},
                            {"Omschrijving", QStringLiteral("WITBROOD")}});
        voegToe(groepen(), {{"Kode", QStringLiteral("TAART")}, {"ProduktieGroepKode", QStringLiteral("GE")},
                            {"Omschrijving", QStringLiteral("TAARTEN")}});
    }
    void TearDown() override
    {
        // The hook can refer to locals of the test that set it, so it goes before the base class
        // takes the rest down.
        groepen().beforePost = nullptr;
        VensterFixture::TearDown();
    }
    static db::Table &groepen() { return *HoofdDataModule->ArtikelGroepenTabel; }
    QComboBox *hoofdgroep() const { return form->ArtikelGroepenProduktieGroepDBComboBox; }
    QLineEdit *omschrijving() const
    {
        return form->findChild<QLineEdit *>(QStringLiteral("ArtikelGroepenOmschrijvingDBEdit"));
    }
    // Despite its name the control is a QLabel; findChild matches on type as well, so asking for a
    // QLineEdit here would give null.
    QString hoofdgroepOmschrijving() const { return form->findChild<QLabel *>(QStringLiteral("PGOmsDBEdit"))->text(); }
    void zoek(const QString &t)
    {
        // Real key events are sent instead of setText, so that the window's own handling of typing
        // runs. The clear is needed because the box already holds the current code, and new keys
        // would be added to it.
        form->ZoekEdit->setFocus();
        form->ZoekEdit->clear();
        QTest::keyClicks(form->ZoekEdit, t);
    }
    QVariant veld(const char *kode, const char *naam)
    {
        // Reads the stored field from the table, so a test can tell what was saved from what is
        // merely on the screen.
        return groepen().lookup(QStringLiteral("Kode"), QString::fromLatin1(kode), QString::fromLatin1(naam));
    }
};

TEST_F(Subgroepen, ShowsTheGroupWithItsMainGroupsDescription)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud subgroepen"));
    EXPECT_EQ(form->ZoekenBitBtn->text(), QStringLiteral("Zoeken"));
    EXPECT_TRUE(browsing(form));
    // TAART comes before WIT in key order, although SetUp adds it second.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("TAART"));
    EXPECT_EQ(hoofdgroep()->currentText(), QStringLiteral("GE"));
    EXPECT_EQ(hoofdgroepOmschrijving(), QStringLiteral("GEBAK"));
    // Typed in small letters on purpose: the box must turn it into WIT and the window must move to
    // that record while typing.
    zoek(QStringLiteral("wit"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("WIT"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("WITBROOD"));
    EXPECT_EQ(hoofdgroepOmschrijving(), QStringLiteral("BROOD"));
}

TEST_F(Subgroepen, ANewGroupTakesItsMainGroupInCapitalsFromTheList)
{
    open();
    zoek(QStringLiteral("rog"));
    // No sub-group has the code ROG, so Enter starts a new record with that code instead of
    // finding one.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(inMode(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("ROG"));
    EXPECT_TRUE(hoofdgroep()->hasFocus()) << "a new group goes on with its main group";
    EXPECT_EQ(hoofdgroep()->count(), 2);
    EXPECT_EQ(hoofdgroep()->itemText(0), QStringLiteral("BR")) << "codes in key order";
    // The small letters must come out as BR, the form in which the main group is stored; the
    // record is checked for the same capitals after the save.
    QTest::keyClicks(hoofdgroep(), QStringLiteral("br"));
    EXPECT_EQ(hoofdgroep()->currentText(), QStringLiteral("BR"));
    EXPECT_EQ(hoofdgroepOmschrijving(), QStringLiteral("BROOD")) << "the description follows as typed";
    QTest::keyClicks(omschrijving(), QStringLiteral("ROGGEBROOD"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    // An empty list means that the save asked and reported nothing; if it did, the texts are
    // printed with the failure.
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(" ").toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(veld("ROG", "ProduktieGroepKode").toString(), QStringLiteral("BR"));
    EXPECT_EQ(veld("ROG", "Omschrijving").toString(), QStringLiteral("ROGGEBROOD"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
}

TEST_F(Subgroepen, WijzigenKeepsTheCodeAndGoesToTheDescription)
{
    open();
    zoek(QStringLiteral("wit"));
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    ASSERT_TRUE(form->WijzigModus);
    // The code is the key of the record, so it is locked during a change and the focus goes to the
    // first thing that can be edited freely.
    EXPECT_FALSE(form->ZoekEdit->isEnabled());
    EXPECT_TRUE(omschrijving()->hasFocus());
    QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(form->ZoekEdit->isEnabled());
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
}

TEST_F(Subgroepen, SaveChecksInOrderWithMessageAndFocus)
{
    // Each case breaks one check and leaves the others satisfied. An empty code and an empty main
    // group give the same message, so only the focus tells them apart. Two spaces must count as
    // empty, not as an unknown group, while XX is filled in but matches neither GE nor BR.
    const struct {
        const char *kode;
        const char *hoofdgroep;
        const char *melding;
        const char *focus;
    } gevallen[] = {
        {"", "BR", "U moet een kode invullen!", "ZoekEdit"},
        {"ROG", "", "U moet een kode invullen!", "ArtikelGroepenProduktieGroepDBComboBox"},
        {"ROG", "  ", "U moet een kode invullen!", "ArtikelGroepenProduktieGroepDBComboBox"},
        {"ROG", "XX", "De door u opgegeven omzetgroep bestaat niet!", "ArtikelGroepenProduktieGroepDBComboBox"},
    };
    open();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::string(g.kode) + "/" + g.hoofdgroep);
        // The message list is compared as a whole, so texts left from the previous case would make
        // this one fail.
        testenv::script().clear();
        QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
        QTest::keyClicks(form->ZoekEdit, QString::fromLatin1(g.kode));
        QTest::keyClicks(hoofdgroep(), QString::fromLatin1(g.hoofdgroep));
        QTest::keyClicks(omschrijving(), QStringLiteral("ROGGEBROOD"));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        EXPECT_EQ(testenv::script().texts(), QStringList{QString::fromLatin1(g.melding)});
        EXPECT_TRUE(form->InvoegModus);
        QWidget *focus = QApplication::focusWidget();
        // Climbs from the focused widget to the nearest one with a name, so a focused inner part
        // counts as the control that the case names.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget(); // the list's own line edit
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName(), QString::fromLatin1(g.focus));
        // A refused save must leave what the user typed in place.
        EXPECT_EQ(omschrijving()->text(), QStringLiteral("ROGGEBROOD"));
        QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
    }
    // Still the two groups of SetUp: not one of the refused saves left a record behind.
    EXPECT_EQ(groepen().recordCount(), 2);
}

TEST_F(Subgroepen, ADuplicateCodeAndAnotherFailureHaveTheirOwnMessages)
{
    // A null message marks the case whose expected text is worked out from the error itself.
    const struct {
        bool andereFout;
        const char *melding;
    } gevallen[] = {{false, "Een omzetgroep met de opgegeven kode bestaat reeds."}, {true, nullptr}};
    // Declared outside the loop because the hook captures it by reference and throws it later,
    // during the save.
    const db::DbError schijfVol(db::ErrorKind::General, QStringLiteral("Disk full"));
    open();
    for (const auto &g : gevallen) {
        testenv::script().clear();
        if (g.andereFout)
            groepen().beforePost = [&](db::Dataset &) { throw schijfVol; };
        QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
        // WIT exists already, so that save fails on its key. ROG is new, so there the failure
        // comes from the hook alone.
        QTest::keyClicks(form->ZoekEdit, g.andereFout ? QStringLiteral("ROG") : QStringLiteral("WIT"));
        QTest::keyClicks(hoofdgroep(), QStringLiteral("GE"));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        // Another failure: the database's own error, in the words the user is shown.
        EXPECT_TRUE(FoutGemeld(g.melding ? QString::fromLatin1(g.melding) : DatabaseFoutTekst(schijfVol)));
        EXPECT_TRUE(form->InvoegModus);
        EXPECT_TRUE(form->ZoekEdit->hasFocus());
        QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
        // Removed again so that the hook cannot act on a later post.
        groepen().beforePost = nullptr;
    }
    // The refused duplicate was entered with main group GE; finding BR shows that it did not
    // overwrite the existing record.
    EXPECT_EQ(veld("WIT", "ProduktieGroepKode").toString(), QStringLiteral("BR"));
}

TEST_F(Subgroepen, AGroupThatAnotherPcHoldsIsNotChanged)
{
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(ander.ready());
    // The record must really be held before the window tries to change it, or the rest would prove
    // nothing.
    ASSERT_TRUE(ander.hold(QStringLiteral("artgpn"), QStringLiteral("WIT")));
    open();
    zoek(QStringLiteral("WIT"));
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(testenv::script().texts(), QStringList{onderhoudkit::inUseBy(QStringLiteral("piet"))});
}

TEST_F(Subgroepen, AGroupWhoseMainGroupWasDeletedShowsNoMainGroupDescription)
{
    // Deletes the main group directly in its table, before the window opens, which leaves TAART
    // pointing at a code that no longer exists.
    db::Table &hoofd = *HoofdDataModule->ProduktieGroepenTabel;
    hoofd.open();
    ASSERT_TRUE(hoofd.locate(QStringLiteral("Kode"), QStringLiteral("GE")));
    hoofd.deleteRecord();
    hoofd.close();
    open();
    // The stored code stays visible even though the list has no such entry any more; only the
    // description is empty.
    EXPECT_EQ(hoofdgroep()->currentText(), QStringLiteral("GE"));
    EXPECT_TRUE(hoofdgroepOmschrijving().isEmpty());
}

TEST_F(Subgroepen, TheSearchSetsGeselecteerdOnlyForAChoice)
{
    groepen().open();
    // Puts the shared table on TAART, the starting point against which both rounds are judged.
    groepen().first();
    // Closing without a choice has to come first: after a choice the table stays on WIT, and the
    // other round expects TAART.
    for (const bool kiezen : {false, true}) {
        // The QPointer turns null once the window is deleted, so it never points at a window that
        // is gone.
        QPointer<TZoekenArtikelGroepForm> zoeken = new TZoekenArtikelGroepForm;
        zoeken->show();
        settle();
        EXPECT_EQ(zoeken->windowTitle(), QStringLiteral("Zoeken omzetgroepen"));
        EXPECT_EQ(zoeken->SelecterenBitBtn->text(), QStringLiteral("  &Selecteren"));
        EXPECT_EQ(zoeken->SluitenBitBtn->text(), QStringLiteral("&Afsluiten"));
        auto *e = zoeken->findChild<QLineEdit *>(QStringLiteral("OmschrijvingEdit"));
        QTest::keyClicks(e, QStringLiteral("wit"));
        bool geselecteerd = false;
        QObject::connect(zoeken, &QObject::destroyed, [] {});
        QTest::mouseClick(kiezen ? zoeken->SelecterenBitBtn : zoeken->SluitenBitBtn, Qt::LeftButton);
        geselecteerd = zoeken->Geselecteerd; // read right after, before the window is gone
        settle();
        EXPECT_EQ(geselecteerd, kiezen);
        EXPECT_EQ(groepen().fieldByName(QStringLiteral("Kode")).asString(), kiezen ? QStringLiteral("WIT") : QStringLiteral("TAART"));
    }
    groepen().close();
}

TEST_F(Subgroepen, TheSearchsAfsluitenChoosesNothingAndItsListIsNotCounted)
{
    groepen().open();
    groepen().first();
    QPointer<TZoekenArtikelGroepForm> zoeken = new TZoekenArtikelGroepForm;
    zoeken->show();
    settle();
    // Takes the search to WIT while the table started on TAART, so a choice made by mistake would
    // show in the code that the callback below reads.
    QTest::keyClicks(zoeken->findChild<QLineEdit *>(QStringLiteral("OmschrijvingEdit")), QStringLiteral("wit"));
    zoeklijstkit::LijstTeltNiet(zoeken->Grid);
    zoeklijstkit::AfsluitenKiestNiets(zoeken, zoeken->SluitenBitBtn, zoeken->SelecterenBitBtn, [] {
        return QVariant(groepen().fieldByName(QStringLiteral("Kode")).asString());
    });
    settle();
    groepen().close();
}

} // namespace
