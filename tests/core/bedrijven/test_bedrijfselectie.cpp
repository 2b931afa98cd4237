// Company selection: the number field shows name and town, the spin and
// arrow keys, choosing a company points the company database at its folder,
// and the company-constants window from "&Bedrijfsgegevens...".

#include "bedrijffixture.h"
#include "modalsteps.h"
#include "platform/dialogs/modalloop.h"

#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/bedrijven/bedrijfskonstanten.h"
#include "core/bedrijven/bedrijfselectie.h"
#include "platform/controls/dbcontrols.h"

#include <QFileInfo>
#include <QToolButton>

namespace {

// Drives the company dialog through key presses and clicks, so that its own handlers run as they
// would for a user. A test puts companies in the list first, then opens the dialog, types a number
// and presses a button. The fixture's form pointer turns null once the dialog is gone, which tests
// use to tell a made choice from a refused one.
class SltBdr : public VensterFixture<TSelectBedrijfForm> {
protected:
    // Replaces the text by typing over a selection, so the field passes through each partial
    // number: "12" is "1" for a moment.
    void nummer(const QString &tekst)
    {
        form->BedrijfsnummerEdit->selectAll();
        QTest::keyClicks(form->BedrijfsnummerEdit, tekst);
        // Typing an empty text sends no key at all and would leave the old number selected but
        // present; Backspace deletes the selection.
        if (tekst.isEmpty())
            QTest::keyClick(form->BedrijfsnummerEdit, Qt::Key_Backspace);
    }

    // Chooses company `tekst` while the program's tables are `tabellen`.
    void kiesMetTabellen(const QString &tekst, const core::TableCatalog &tabellen)
    {
        // The catalogue is set before the dialog opens and must stay alive until the choice has
        // been handled, as only its address is passed.
        core::setProgramTables(&tabellen);
        open();
        nummer(tekst);
        click(form, "SelecterenBitBtn");
        settle();
        // The catalogue is a local of the calling test, so the global pointer is cleared before
        // that object goes out of scope and later tests start without it.
        core::setProgramTables(nullptr);
    }
};

TEST_F(SltBdr, ChoosingCompany12MakesTablesOpenedAfterwardsReadFolder12)
{
    addCompany(3, QStringLiteral("Bakkerij Drie"), QStringLiteral("Delft"));
    addCompany(12, QStringLiteral("Banketbakkerij Twaalf"), QStringLiteral("Gouda"));
    // Both folders get the same table with a different code, so the code read at the end tells
    // which folder the database points at.
    makeTable(companyFolder(12), QStringLiteral("titaan"), {QStringLiteral("T12")});
    makeTable(companyFolder(3), QStringLiteral("titaan"), {QStringLiteral("T3")});
    HuidigBedrijfsNummer = 3;
    open();
    // Opening the dialog drops the current company to 0; until a choice is made no company counts
    // as current, even though the field shows 3.
    EXPECT_EQ(HuidigBedrijfsNummer, 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kies uw bedrijf"));
    EXPECT_EQ(form->BedrijfsnummerEdit->text(), QStringLiteral("3"));
    EXPECT_EQ(form->BedrijfsnaamEdit->text(), QStringLiteral("Bakkerij Drie"));
    EXPECT_TRUE(form->BedrijfsnummerEdit->hasFocus());

    nummer(QStringLiteral("12"));
    EXPECT_EQ(form->BedrijfsnaamEdit->text(), QStringLiteral("Banketbakkerij Twaalf"));
    EXPECT_EQ(form->PlaatsEdit->text(), QStringLiteral("Gouda"));
    ASSERT_TRUE(form->SelecterenBitBtn->isEnabled());
    click(form, "SelecterenBitBtn");
    settle();

    EXPECT_EQ(HuidigBedrijfsNummer, 12);
    EXPECT_EQ(HuidigeBedrijfsNaam, QStringLiteral("Banketbakkerij Twaalf"));
    // The constants table has to be closed after the choice.
    EXPECT_FALSE(HoofdDataModule->BedrijfsKonstantenTabel->active());
    EXPECT_EQ(QDir::cleanPath(HoofdDataModule->ZarnDatabase->directory()), companyFolder(12));
    // Opened only now, after the choice: T12 comes from folder 12, while T3 would mean that the
    // database still read folder 3.
    db::Table &t = *HoofdDataModule->TitulatuurEnAanhefTabel;
    t.open();
    t.first();
    EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("T12"));
    t.close();
}

TEST_F(SltBdr, ChoosingACompanyCreatesTheTablesItsFolderLacks)
{
    addCompany(12, QStringLiteral("Banketbakkerij Twaalf"), QStringLiteral("Gouda"));
    makeTable(companyFolder(12), QStringLiteral("titaan"), {QStringLiteral("T12")});
    // The program's tables: two the folder has, one added since, and one of
    // the company list that belongs elsewhere.
    core::TableCatalog tabellen;
    // Every definition has the same single text key Kode, the layout the tests' own tables use, so
    // the tables differ only in name and in the folder kind they are added under.
    const auto def = [](const char *naam) {
        return db::fields::table(QString::fromLatin1(naam), {db::fields::text(QStringLiteral("Kode"), 20)},
                                 QStringLiteral("Kode"));
    };
    tabellen.addTable(QStringLiteral("core"), core::TableFolder::Company, def("titaan"));
    tabellen.addTable(QStringLiteral("core"), core::TableFolder::Company, def("art"));
    tabellen.addTable(QStringLiteral("invoicing"), core::TableFolder::Company, def("fkrnum"));
    tabellen.addTable(QStringLiteral("core"), core::TableFolder::CompanyList, def("lijst"));
    tabellen.addTable(QStringLiteral("invoicing"), core::TableFolder::Bookkeeping, def("boekhouding"));
    kiesMetTabellen(QStringLiteral("12"), tabellen);

    // art, fkrnum and titaan are the Company entries of the catalogue. lijst and boekhouding
    // belong to other folder kinds and must be absent. debavl and rts are not in this catalogue
    // but are expected as well, so the list also changes when whatever supplies those two does.
    EXPECT_EQ(tablesIn(companyFolder(12)), (QStringList{"art", "debavl", "fkrnum", "rts", "titaan"}));
    // What the folder held stays as it was.
    db::Table &t = *HoofdDataModule->TitulatuurEnAanhefTabel;
    t.open();
    // One record with code T12 shows that titaan was left alone; making it anew would have emptied
    // it.
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("T12"));
    t.close();
}

TEST_F(SltBdr, ACompanyWithoutAFolderGetsNoTables)
{
    // The last argument leaves the company without a folder on disk, while its record is in the
    // list as usual.
    addCompany(5, QStringLiteral("Zonder map"), QStringLiteral("Ede"), false);
    core::TableCatalog tabellen;
    tabellen.addTable(QStringLiteral("invoicing"), core::TableFolder::Company,
                      db::fields::table(QStringLiteral("fkrnum"), {db::fields::integer(QStringLiteral("Laatste"))}));
    kiesMetTabellen(QStringLiteral("5"), tabellen);
    // The missing folder does not stop the choice, and adding missing tables must not bring the
    // folder into being.
    EXPECT_EQ(HuidigBedrijfsNummer, 5);
    EXPECT_FALSE(QFileInfo::exists(companyFolder(5)));
}

TEST_F(SltBdr, ANumberThatDoesNotExistClearsNameAndTown)
{
    addCompany(3, QStringLiteral("Bakkerij Drie"), QStringLiteral("Delft"));
    open();
    ASSERT_TRUE(form->SelecterenBitBtn->isEnabled());
    // An empty name stands for "not found". "00003" finds company 3 because the text is compared
    // as a number. "30" passes through "3" while being typed, so the name found on the way has to
    // be cleared again.
    struct Geval {
        const char *tekst;
        const char *naam;
    } gevallen[] = {{"4", ""}, {"", ""}, {"3", "Bakkerij Drie"}, {"00003", "Bakkerij Drie"}, {"30", ""}};
    for (const Geval &g : gevallen) {
        nummer(QString::fromLatin1(g.tekst));
        EXPECT_EQ(form->BedrijfsnaamEdit->text(), QString::fromLatin1(g.naam)) << g.tekst;
        // The button and the town follow the name: enabled and filled when the company exists,
        // disabled and empty when it does not.
        EXPECT_EQ(form->SelecterenBitBtn->isEnabled(), *g.naam != 0) << g.tekst;
        EXPECT_EQ(form->PlaatsEdit->text().isEmpty(), *g.naam == 0) << g.tekst;
    }
}

TEST_F(SltBdr, SpinAndArrowKeysStayBetween0And32767)
{
    addCompany(1, QStringLiteral("Bakkerij Een"), QStringLiteral("Delft"));
    open();
    // The ends hold: 0 stays 0 on Down and 32767 stays 32767 on Up. An empty field counts as 0 for
    // Up, giving 1, but Down leaves it empty. Steps go by number and not by existing company: 5
    // goes to 4 though the list holds only company 1.
    struct Geval {
        const char *start;
        int toets;
        const char *na;
    } gevallen[] = {{"0", Qt::Key_Down, "0"},   {"", Qt::Key_Down, ""},       {"", Qt::Key_Up, "1"},
                    {"5", Qt::Key_Down, "4"},   {"32767", Qt::Key_Up, "32767"}, {"32766", Qt::Key_Up, "32767"},
                    {"1", Qt::Key_Down, "0"},   {"2", Qt::Key_Down, "1"},     {"0", Qt::Key_Up, "1"}};
    for (const Geval &g : gevallen) {
        nummer(QString::fromLatin1(g.start));
        QTest::keyClick(form->BedrijfsnummerEdit, Qt::Key(g.toets));
        EXPECT_EQ(form->BedrijfsnummerEdit->text(), QString::fromLatin1(g.na)) << g.start;
    }
    // Down from company 1 reaches 0, where "&Selecteren" is off; Up brings it back.
    nummer(QStringLiteral("1"));
    EXPECT_TRUE(form->SelecterenBitBtn->isEnabled());
    QTest::keyClick(form->BedrijfsnummerEdit, Qt::Key_Down);
    EXPECT_EQ(form->BedrijfsnummerEdit->text(), QStringLiteral("0"));
    EXPECT_TRUE(form->BedrijfsnaamEdit->text().isEmpty());
    EXPECT_FALSE(form->SelecterenBitBtn->isEnabled());
    QTest::keyClick(form->BedrijfsnummerEdit, Qt::Key_Down);
    EXPECT_EQ(form->BedrijfsnummerEdit->text(), QStringLiteral("0"));
    QTest::keyClick(form->BedrijfsnummerEdit, Qt::Key_Up);
    EXPECT_EQ(form->BedrijfsnaamEdit->text(), QStringLiteral("Bakkerij Een"));
    EXPECT_TRUE(form->SelecterenBitBtn->isEnabled());
    // The spin buttons step the same way through numbers without a company: 7 up is 8, then twice
    // down is 6.
    nummer(QStringLiteral("7"));
    QTest::mouseClick(form->SpinUpButton, Qt::LeftButton);
    EXPECT_EQ(form->BedrijfsnummerEdit->text(), QStringLiteral("8"));
    QTest::mouseClick(form->SpinDownButton, Qt::LeftButton);
    QTest::mouseClick(form->SpinDownButton, Qt::LeftButton);
    EXPECT_EQ(form->BedrijfsnummerEdit->text(), QStringLiteral("6"));
}

// A company 0 left in the list from before means "no company" and cannot be
// chosen; the field takes five digits, as the company window does.
TEST_F(SltBdr, CompanyNumberZeroCannotBeChosen)
{
    addCompany(0, QStringLiteral("Geen Bedrijf"), QStringLiteral("Nergens"), false);
    addCompany(3, QStringLiteral("Bakkerij Drie"), QStringLiteral("Delft"));
    open();
    EXPECT_EQ(form->BedrijfsnummerEdit->maxLength(), 5);
    nummer(QStringLiteral("0"));
    EXPECT_TRUE(form->BedrijfsnaamEdit->text().isEmpty());
    EXPECT_FALSE(form->SelecterenBitBtn->isEnabled());
    // With the default button disabled, Enter must do nothing: the dialog still exists and is
    // still visible.
    QTest::keyClick(form->BedrijfsnummerEdit, Qt::Key_Return);
    settle();
    EXPECT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
}

// "&Selecteren" is the default button: Enter chooses the company shown.
TEST_F(SltBdr, EnterChoosesTheCompany)
{
    addCompany(3, QStringLiteral("Bakkerij Drie"), QStringLiteral("Delft"));
    addCompany(12, QStringLiteral("Banketbakkerij Twaalf"), QStringLiteral("Gouda"));
    open();
    nummer(QStringLiteral("12"));
    // The key goes to whichever widget has the focus, as a real Enter would, and has to reach the
    // default button from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(HuidigBedrijfsNummer, 12);
    EXPECT_EQ(HuidigeBedrijfsNaam, QStringLiteral("Banketbakkerij Twaalf"));
    // The pointer is null because the dialog is gone after a choice.
    EXPECT_FALSE(form);
}

// The dialog is left only by "&Selecteren" or "&Afsluiten": the window
// system's close (its close box, Alt+F4) leaves it open with no company
// chosen, in its modal showing.
TEST_F(SltBdr, TheCloseBoxAndAltF4DoNotLeaveTheDialog)
{
    addCompany(3, QStringLiteral("Bakkerij Drie"), QStringLiteral("Delft"));
    // Made here without open(), because execModal below has to do the showing; the test is about
    // whether that modal loop survives a close.
    form = new TSelectBedrijfForm;
    QPointer<TSelectBedrijfForm> w = form;
    // Both flags start false and are set inside the steps, so a step that never ran fails the test
    // too.
    bool modaalNaSluitknop = false;
    bool modaalNaAltF4 = false;
    ModalSteps steps;
    steps.add([&] { w->close(); });
    // Each step looks at what the one before it did. The pointer is tested first, since a close
    // that did get through may have deleted the dialog.
    steps.add([&] {
        modaalNaSluitknop = w && QApplication::activeModalWidget() == w.data();
        if (w)
            QTest::keyClick(w->BedrijfsnummerEdit, Qt::Key_F4, Qt::AltModifier);
    });
    // Ends the loop by a real choice; without it execModal would not return.
    steps.add([&] {
        modaalNaAltF4 = w && QApplication::activeModalWidget() == w.data();
        EXPECT_EQ(HuidigBedrijfsNummer, 0);
        if (w)
            QTest::mouseClick(w->SelecterenBitBtn, Qt::LeftButton);
    });
    steps.start();
    dlg::runNextModal(testenv::script());
    // Blocks until the last step has clicked, so the steps are started before it. mrOk shows that
    // the choice, not one of the closes, ended the dialog.
    EXPECT_EQ(dlg::execModal(w), dlg::mrOk);
    steps.settle();
    EXPECT_TRUE(modaalNaSluitknop);
    EXPECT_TRUE(modaalNaAltF4);
    EXPECT_EQ(HuidigBedrijfsNummer, 3);
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(SltBdr, AnEmptyListLetsTheUserCreateTheFirstCompany)
{
    open();
    EXPECT_TRUE(form->BedrijfsnummerEdit->text().isEmpty());
    EXPECT_FALSE(form->SelecterenBitBtn->isEnabled());

    // Set before the click further down, because that click opens the company window and the
    // handler does its work while the window is up.
    testenv::script().onModal([this](QWidget *w) {
        auto *venster = qobject_cast<TOnderhoudBedrijfsKonstantenForm *>(w);
        EXPECT_TRUE(venster);
        // A plain return instead of ASSERT_TRUE, which returns nothing and so cannot be used in a
        // lambda that returns int.
        if (!venster)
            return int(dlg::mrCancel);
        EXPECT_EQ(venster->parentWidget(), form.data());
        // The Yes is lined up before the clicks, so that it is ready when a question comes.
        testenv::script().answer(dlg::IDYES);
        click(venster, "WijzigenBitBtn");
        QTest::keyClicks(venster->ZoekEdit, QStringLiteral("4"));
        type(venster, "NaamDBEdit", QStringLiteral("Bakkerij Vier"));
        click(venster, "OpslaanBitBtn");
        click(venster, "AfsluitenBitBtn");
        return int(dlg::mrCancel);
    });
    click(form, "BedrijfsgegevensBitBtn");
    settle();
    EXPECT_TRUE(QFileInfo(companyFolder(4)).isDir());
    // The selection takes up the new company 4 by itself, although the handler answered mrCancel:
    // refreshing does not depend on an OK.
    EXPECT_EQ(form->BedrijfsnummerEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(form->BedrijfsnaamEdit->text(), QStringLiteral("Bakkerij Vier"));
    EXPECT_TRUE(form->SelecterenBitBtn->isEnabled());
}

TEST_F(SltBdr, TheMainWindowFindsTheDialogOnceRegistered)
{
    // Registration has to come first, since createWindow finds the class by its name.
    hfd::registerForm<TSelectBedrijfForm>();
    QWidget *w = hfd::createWindow(QStringLiteral("TSelectBedrijfForm"));
    ASSERT_TRUE(w);
    EXPECT_EQ(controls::formVariable<TSelectBedrijfForm>, w);
    // Handed to the fixture's pointer, like a dialog that a test opened itself.
    form = qobject_cast<TSelectBedrijfForm *>(w);
    EXPECT_TRUE(form);
    // The registration is global and would otherwise last into later tests.
    hfd::unregisterWindow(QStringLiteral("TSelectBedrijfForm"));
}

// The company window opened from "&Bedrijfsgegevens...": a close refused
// while a new company is being entered keeps the window in its modal
// showing with everything typed, so "&Opslaan" stores the company as typed
// with its folder, and the selection goes on working afterwards.
TEST_F(SltBdr, ARefusedCloseOfTheCompanyWindowKeepsTheNewCompany)
{
    addCompany(3, QStringLiteral("Bakkerij Drie"), QStringLiteral("Delft"));
    open();
    // Looked up afresh at every use, so that a step sees null if the window has gone instead of a
    // stale pointer.
    auto venster = [] { return TOnderhoudBedrijfsKonstantenForm::Huidig(); };
    bool modaal = false;
    ModalSteps steps;
    steps.add([&] {
        // An ASSERT in a step leaves only that step; the later ones still run and check for
        // themselves.
        ASSERT_TRUE(venster());
        click(venster(), "NieuwBitBtn");
        QTest::keyClicks(venster()->ZoekEdit, QStringLiteral("12"));
        // Tab leaves the number field, so the number is entered before the other fields are
        // filled.
        QTest::keyClick(venster()->ZoekEdit, Qt::Key_Tab);
        type(venster(), "NaamDBEdit", QStringLiteral("Bakkerij Test"));
        type(venster(), "WoonplaatsDBEdit", QStringLiteral("Utrecht"));
    });
    steps.add([&] { venster()->close(); });
    // The refused close must have changed nothing: still modal, still inserting, and the typed
    // number and name still there. Saving from this state is what proves it.
    steps.add([&] {
        ASSERT_TRUE(venster());
        modaal = QApplication::activeModalWidget() == venster();
        EXPECT_TRUE(venster()->InvoegModus);
        EXPECT_EQ(venster()->ZoekEdit->text(), QStringLiteral("12"));
        EXPECT_EQ(venster()->findChild<QLineEdit *>(QStringLiteral("NaamDBEdit"))->text(), QStringLiteral("Bakkerij Test"));
        click(venster(), "OpslaanBitBtn");
    });
    steps.add([&] {
        ASSERT_TRUE(venster());
        click(venster(), "AfsluitenBitBtn");
    });
    steps.start();
    dlg::runNextModal(testenv::script());
    click(form, "BedrijfsgegevensBitBtn");
    steps.settle();

    EXPECT_TRUE(modaal) << "the modal showing ended with the refused close";
    // Exactly one message, from the refused close; saving and leaving afterwards added none.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
    EXPECT_EQ(veld(12, "Naam").toString(), QStringLiteral("Bakkerij Test"));
    EXPECT_EQ(veld(12, "Woonplaats").toString(), QStringLiteral("Utrecht"));
    // The stored folder may have native separators, so it is brought to Qt's form before
    // comparing.
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(veld(12, "ZarnDirectory").toString())), companyFolder(12));
    // The company is stored under the typed 12 and no record 1 has appeared beside it.
    EXPECT_FALSE(veld(1, "Nummer").isValid());
    EXPECT_EQ(tablesIn(companyFolder(12)), templateTables());

    // The selection works on: company 12 can be chosen.
    nummer(QStringLiteral("12"));
    EXPECT_EQ(form->BedrijfsnaamEdit->text(), QStringLiteral("Bakkerij Test"));
    click(form, "SelecterenBitBtn");
    settle();
    EXPECT_EQ(HuidigBedrijfsNummer, 12);
    // Still the one message from before: choosing the new company raised no other.
    EXPECT_EQ(texts().size(), 1);
}

} // namespace
