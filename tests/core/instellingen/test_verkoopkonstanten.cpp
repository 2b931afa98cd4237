// The sales settings window, driven as a user would: the company's settings
// in its record, the installation's in VizAved.ini (defaults, the order in
// which they are written, reading them back on cancel), and the checks of
// the J/N boxes and the positions with their messages.

#include "bedrijffixture.h"
#include "onderhoudkit.h"

#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/programmamap.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/instellingen/verkoopkonstanten.h"
#include "peer.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/registrylocks.h"
#include "platform/settings/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>

#include <sqlite3.h>

namespace {

// Works the sales settings window with keys and clicks and checks the two places where its values
// end up: the company's record in bdrksn and VizAved.ini in the program folder. A test adds
// companies, opens the window, which reads the file, enters the change mode with "&Wijzigen",
// edits, and then saves or cancels. Saving checks the boxes first, then stores the record and last
// the file, and several tests break one of these steps to see what stays untouched. Messages go to
// a scripted dialog layer, where the tests read their texts and icons.
const QString kOngeldig = QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\" of \"N\" s.v.p.)!");
const QString kGroter = QStringLiteral("Waarde moet groter dan 0 zijn!");

// Gives each test a program folder of its own without a VizAved.ini, so the window shows its
// defaults unless the test writes the file before calling open().
class OndVrkKn : public VensterFixture<TOnderhoudVerkoopkonstantenForm> {
protected:
    QString programma;
    QString ini;

    void SetUp() override
    {
        VensterFixture::SetUp();
        programma = testenv::freshDir(QStringLiteral("programma"));
        // The program folder is a global setting and decides where the window looks for its file,
        // so it must be set before a test opens the window.
        ZetInstallatieMap(programma);
        ini = programma + QStringLiteral("/VizAved.ini");
    }

    void TearDown() override
    {
        VensterFixture::TearDown();
        // Set back because the setting outlives the fixture; a later test would otherwise find
        // this test's folder.
        ZetInstallatieMap(QString());
    }

    void twoCompanies()
    {
        addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"), false);
        addCompany(2, QStringLiteral("Bakkerij Twee"), QStringLiteral("Gouda"), false);
    }

    // True only when everything fits browsing: no change mode, Wijzigen and the navigator enabled,
    // Opslaan, Annuleren and the data panel disabled. Afsluiten is enabled in the change mode as
    // well, so it tells nothing by itself.
    bool browsing() const
    {
        return !form->WijzigModus && form->WijzigenBitBtn->isEnabled() && !form->OpslaanBitBtn->isEnabled() &&
               !form->AnnulerenBitBtn->isEnabled() && form->AfsluitenBitBtn->isEnabled() &&
               !control<QWidget>("DataPanel")->isEnabled() && control<controls::DBNavigator>("VerkoopKonstantenDBNavigator")->isEnabled();
    }

    // Writes the bytes as given, so a test decides on line ends and the case of keys itself. It
    // has to come before open(), which reads the file.
    void writeIni(const QByteArray &text)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Leaves a control as the Tab key does.
    static void leave(QWidget *w)
    {
        // Looks for the control Tab would reach. Children of the control are passed over, since
        // the line edit inside a choice box still counts as the same box, and so is whatever is
        // disabled, hidden or takes no focus.
        QWidget *next = w->nextInFocusChain();
        while (next && (next == w || w->isAncestorOf(next) || !next->isEnabled() || !next->isVisible() ||
                        next->focusPolicy() == Qt::NoFocus))
            next = next->nextInFocusChain();
        ASSERT_TRUE(next);
        next->setFocus(Qt::TabFocusReason);
        // Lets pending events run, so that a caller checking the focus sees where it ended up
        // after a refusal.
        settle();
    }

    // Goes through the keyboard and not through setText, so the key rules of the field apply: a
    // typed point can become a comma and a letter can be dropped.
    static void retype(QLineEdit *e, const QString &text)
    {
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
};

TEST_F(OndVrkKn, WithoutTheFileTheDefaultsShowAndSavingWritesTheNineKeysInOrder)
{
    twoCompanies();
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud verkoopkonstanten"));
    // Without a file the window falls back on N, 2,75, J and N, and the remaining fields are
    // empty. The same values are expected in the file after saving.
    EXPECT_EQ(control<controls::ChoiceBox>("GrondstofBerekenenComboBox")->currentText(), QStringLiteral("N"));
    EXPECT_EQ(control<QLineEdit>("VuilafvoerkostenEdit")->text(), QStringLiteral("2,75"));
    EXPECT_EQ(control<controls::ChoiceBox>("KortingBedragComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(control<controls::ChoiceBox>("TekstregelComboBox")->currentText(), QStringLiteral("N"));
    for (QLineEdit *leeg : {control<QLineEdit>("LetterTypeEdit"), control<QLineEdit>("LocatieLogoEdit"), control<QLineEdit>("LogoBovenEdit"), control<QLineEdit>("LogoLinksEdit"),
                            control<QLineEdit>("BTWNummerEdit")})
        EXPECT_TRUE(leeg->text().isEmpty()) << leeg->objectName().toStdString();
    EXPECT_TRUE(browsing());

    click(form, "WijzigenBitBtn");
    ASSERT_TRUE(form->WijzigModus);
    // Entering the change mode puts the focus in the first advertising text, so a user can start
    // typing at once.
    EXPECT_TRUE(control<controls::DBEdit>("ReklameTekst1DBEdit")->hasFocus());
    QTest::keyClicks(control<controls::DBEdit>("ReklameTekst1DBEdit"), QStringLiteral("Vers van de bakker"));
    type(form, "FaktuurKvKDBEdit", QStringLiteral("30123456"));
    type(form, "BTWNummerEdit", QStringLiteral("NL001234567B01"));
    click(form, "OpslaanBitBtn");

    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    EXPECT_TRUE(browsing());
    EXPECT_EQ(veld(1, "ReklameTekst1").toString(), QStringLiteral("Vers van de bakker"));
    EXPECT_EQ(veld(1, "FaktuurKvK").toString(), QStringLiteral("30123456"));

    const settings::IniFile f(ini);
    // A new file gets its sections and keys in the order in which they are written: one key, then
    // six, then two, the nine together.
    EXPECT_EQ(f.readSections(), (QStringList{"BAKLIJST", "Layout", "ALGEMEEN"}));
    EXPECT_EQ(f.readSection("BAKLIJST"), QStringList{"DrogeStof"});
    EXPECT_EQ(f.readSection("Layout"),
              (QStringList{"LetterType", "Locatie_Logo", "BovenLogo", "LinksLogo", "KortingBedrag", "Tekstregel"}));
    EXPECT_EQ(f.readSection("ALGEMEEN"), (QStringList{"BTWNR", "VUILAFVOERKOSTEN"}));
    EXPECT_EQ(f.readString("BAKLIJST", "DrogeStof", "?"), QStringLiteral("N"));
    // The fallback is "?", so an empty answer proves that the key was written with an empty value
    // and is not missing.
    EXPECT_EQ(f.readString("Layout", "BovenLogo", "?"), QString());
    EXPECT_EQ(f.readString("ALGEMEEN", "BTWNR", "?"), QStringLiteral("NL001234567B01"));
    EXPECT_EQ(f.readString("ALGEMEEN", "VUILAFVOERKOSTEN", "?"), QStringLiteral("2,75"));
    // The two choices under Layout are stored as 1 for J and 0 for N, whereas DrogeStof above
    // keeps the letter itself.
    EXPECT_EQ(f.readString("Layout", "KortingBedrag", "?"), QStringLiteral("1"));
    EXPECT_EQ(f.readString("Layout", "Tekstregel", "?"), QStringLiteral("0"));
}

TEST_F(OndVrkKn, TheFileIsReadAndItsOwnLinesAndOrderAreKept)
{
    twoCompanies();
    // The file differs on purpose from what the window would write: a comment line, small letters
    // in two keys, another order and a section the window does not know.
    writeIni("; instellingen\r\n[ALGEMEEN]\r\nvuilafvoerkosten=3,10\r\n[Layout]\r\nKortingBedrag=0\r\n"
             "tekstregel=1\r\nLetterType=Arial\r\n[VBA]\r\nMAPVBA=C:\\VBA\r\n");
    open();
    EXPECT_EQ(control<QLineEdit>("VuilafvoerkostenEdit")->text(), QStringLiteral("3,10"));
    EXPECT_EQ(control<controls::ChoiceBox>("KortingBedragComboBox")->currentText(), QStringLiteral("N"));
    EXPECT_EQ(control<controls::ChoiceBox>("TekstregelComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(control<QLineEdit>("LetterTypeEdit")->text(), QStringLiteral("Arial"));

    click(form, "WijzigenBitBtn");
    retype(control<QLineEdit>("VuilafvoerkostenEdit"), QStringLiteral("4,5"));
    click(form, "OpslaanBitBtn");
    const settings::IniFile f(ini);
    EXPECT_EQ(f.readString("ALGEMEEN", "VUILAFVOERKOSTEN", "?"), QStringLiteral("4,5"));
    EXPECT_EQ(f.readString("VBA", "MAPVBA", "?"), QStringLiteral("C:\\VBA"));
    // Keys already there keep their place and spelling; the three that were missing are added
    // behind them.
    EXPECT_EQ(f.readSection("Layout"),
              (QStringList{"KortingBedrag", "tekstregel", "LetterType", "Locatie_Logo", "BovenLogo", "LinksLogo"}));
    // Read as raw bytes, because IniFile would not show whether the comment, the line ends and the
    // small letters of the key survived.
    QFile raw(ini);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("; instellingen\r\n[ALGEMEEN]\r\nvuilafvoerkosten=4,5\r\n"));
}

TEST_F(OndVrkKn, CancelReadsTheFileBackAndUndoesTheRecord)
{
    twoCompanies();
    // Only one key is in the file, so cancelling has to bring back one value from the file and the
    // others from the defaults.
    writeIni("[Layout]\nKortingBedrag=1\n");
    open();
    click(form, "WijzigenBitBtn");
    QTest::keyClicks(control<controls::DBEdit>("ReklameTekst1DBEdit"), QStringLiteral("weg ermee"));
    control<controls::ChoiceBox>("KortingBedragComboBox")->setFocus();
    // Changes J into N, so the J seen after cancelling can only come from reading the file again.
    QTest::keyClicks(control<controls::ChoiceBox>("KortingBedragComboBox")->lineEdit(), QStringLiteral("n"));
    EXPECT_EQ(control<controls::ChoiceBox>("KortingBedragComboBox")->currentText(), QStringLiteral("N"));
    retype(control<QLineEdit>("VuilafvoerkostenEdit"), QStringLiteral("9"));
    click(form, "AnnulerenBitBtn");

    EXPECT_TRUE(browsing());
    EXPECT_EQ(control<controls::ChoiceBox>("KortingBedragComboBox")->currentText(), QStringLiteral("J"));
    // The file has no such key, so the typed 9 gives way to the default.
    EXPECT_EQ(control<QLineEdit>("VuilafvoerkostenEdit")->text(), QStringLiteral("2,75"));
    EXPECT_TRUE(veld(1, "ReklameTekst1").toString().isEmpty());
    // The table has to leave its edit state too; otherwise the record would remain in edit while
    // the window shows browsing.
    EXPECT_EQ(tabel().state(), db::DatasetState::Browse);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Layout]\nKortingBedrag=1\n")) << "cancel writes nothing";
}

TEST_F(OndVrkKn, AnEmptyListHasNothingToChange)
{
    // No company was added, so there is no record to edit: the button gives a message and the
    // window stays in browsing.
    open();
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    EXPECT_TRUE(browsing());
}

TEST_F(OndVrkKn, OnlyTheFourButtonsOfThisWindowAreThere)
{
    twoCompanies();
    open();
    // It is enough that these controls cannot be seen; the window may lack them or hide them.
    for (const char *weg : {"NieuwBitBtn", "VerwijderenBitBtn", "ZoekenBitBtn", "ZoekEdit"}) {
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(weg));
        EXPECT_TRUE(!w || !w->isVisible()) << weg;
    }
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());
    EXPECT_FALSE(form->AnnulerenBitBtn->isEnabled());
    // Insert adds nothing here.
    QTest::keyClick(control<controls::DBNavigator>("VerkoopKonstantenDBNavigator"), Qt::Key_Insert);
    EXPECT_TRUE(browsing());
    EXPECT_EQ(tabel().recordCount(), 2);
}

TEST_F(OndVrkKn, InAModeClosingIsRefusedWithAfsluitenStillEnabled)
{
    twoCompanies();
    open();
    QTest::keyClick(control<controls::DBNavigator>("VerkoopKonstantenDBNavigator"), Qt::Key_Return); // Enter acts as "&Wijzigen"
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_FALSE(form->WijzigenBitBtn->isEnabled());
    EXPECT_FALSE(control<controls::DBNavigator>("VerkoopKonstantenDBNavigator")->isEnabled());
    EXPECT_TRUE(control<QWidget>("DataPanel")->isEnabled());
    // The button works but refuses: the message appears, and both the window and the change mode
    // stay.
    click(form, "AfsluitenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->WijzigModus);

    QTest::keyClicks(control<controls::DBEdit>("ReklameTekst1DBEdit"), QStringLiteral("niet bewaren"));
    // Escape does the same as "A&nnuleren": the typed text is undone and the mode ends, after
    // which closing is allowed.
    QTest::keyClick(control<controls::DBEdit>("ReklameTekst1DBEdit"), Qt::Key_Escape);
    EXPECT_TRUE(browsing());
    EXPECT_TRUE(veld(1, "ReklameTekst1").toString().isEmpty());
    click(form, "AfsluitenBitBtn");
    settle();
    // The window frees itself after closing, so the pointer may be null already or the window may
    // only be hidden.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

TEST_F(OndVrkKn, TheWindowOpensOnTheCurrentCompanyAndTheNavigatorMovesOn)
{
    twoCompanies();
    writeIni("[ALGEMEEN]\nBTWNR=NL9\n");
    // Set before open(), as the window looks up the current company when it opens. With 2 it must
    // start on the second record and not on the first.
    HuidigBedrijfsNummer = 2;
    open();
    EXPECT_EQ(control<controls::DBLabel>("NummerDBText")->text(), QStringLiteral("2"));
    EXPECT_EQ(control<controls::DBLabel>("NaamDBText")->text(), QStringLiteral("Bakkerij Twee"));
    EXPECT_EQ(control<controls::DBLabel>("WoonplaatsDBText")->text(), QStringLiteral("Gouda"));
    control<controls::DBNavigator>("VerkoopKonstantenDBNavigator")->btnClick(controls::DBNavigator::First);
    EXPECT_EQ(control<controls::DBLabel>("NummerDBText")->text(), QStringLiteral("1"));
    // The record has changed but this value comes from the file, which belongs to the installation
    // and not to one company.
    EXPECT_EQ(control<QLineEdit>("BTWNummerEdit")->text(), QStringLiteral("NL9")) << "the same for every company";
}

TEST_F(OndVrkKn, AFailedSaveShowsTheEnginesMessageAndLeavesTheFileAlone)
{
    twoCompanies();
    {
        sqlite3 *raw = nullptr;
        // SQLite expects the file name in UTF-8, whatever the encoding of the system.
        const QByteArray pad = QDir(data).filePath(db::Database::databaseFileName()).toUtf8();
        ASSERT_EQ(sqlite3_open(pad.constData(), &raw), SQLITE_OK);
        // The trigger makes every update of a company fail inside the engine. Reading and entering
        // the change mode still work, so the error comes only when the record is stored.
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER weiger BEFORE UPDATE ON bdrksn BEGIN "
                               "SELECT RAISE(ABORT, 'bedrijf op slot'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the window opens, so the extra connection cannot hold the database while
        // the window uses it.
        sqlite3_close(raw);
    }
    open();
    click(form, "WijzigenBitBtn");
    QTest::keyClicks(control<controls::DBEdit>("ReklameTekst1DBEdit"), QStringLiteral("probeer"));
    click(form, "OpslaanBitBtn");
    ASSERT_EQ(texts().size(), 1);
    // The engine's own words must be in the message, as they tell the user the cause.
    EXPECT_TRUE(texts().first().contains(QStringLiteral("bedrijf op slot"))) << texts().first().toStdString();
    // A Dutch sentence stands before the engine's text.
    EXPECT_TRUE(texts().first().startsWith(QStringLiteral("De database meldt een fout.\r")))
        << texts().first().toStdString();
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_TRUE(form->OpslaanBitBtn->isEnabled());
    // The record goes first and the file second, so a record that fails must leave no file behind.
    // The mode stays on, and the user can try again or cancel.
    EXPECT_FALSE(QFile::exists(ini));
    // Leaves the change mode, in which the window refuses to close.
    click(form, "AnnulerenBitBtn");
}

TEST_F(OndVrkKn, AFileThatCannotBeWrittenIsReportedAfterTheRecordWasSaved)
{
    twoCompanies();
    // A folder in the file's place: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(ini));
    open();
    click(form, "WijzigenBitBtn");
    QTest::keyClicks(control<controls::DBEdit>("ReklameTekst1DBEdit"), QStringLiteral("bewaard"));
    // Here the first half of saving succeeds and the second fails, the reverse of the test before.
    click(form, "OpslaanBitBtn");
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().startsWith(QStringLiteral("De instellingen konden niet worden opgeslagen in ")));
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_EQ(veld(1, "ReklameTekst1").toString(), QStringLiteral("bewaard"));
    // The record is stored, so the mode ends in spite of the error about the file.
    EXPECT_TRUE(browsing());
}

// One case: the text typed into a position field, the text that remains after the key rules, and
// whether leaving the field is refused.
struct PositieGeval {
    // Object name of the field; it may be a plain edit stored in the file or a database edit
    // stored in the record.
    const char *edit;
    const char *getypt;
    const char *tekst;  // what the edit shows afterwards
    bool melding;
};

// Adds the parameter to the fixture, so every case runs with a fresh folder and a window of its
// own.
class Positie : public OndVrkKn, public ::testing::WithParamInterface<PositieGeval> {};

TEST_P(Positie, LeavingWithANumberNotAbove0IsRefused)
{
    const PositieGeval g = GetParam();
    twoCompanies();
    open();
    click(form, "WijzigenBitBtn");
    // Looked up as QLineEdit, which finds the plain edits and the database edits alike, so both
    // kinds go through the same steps.
    auto *e = form->findChild<QLineEdit *>(QString::fromLatin1(g.edit));
    ASSERT_TRUE(e);
    retype(e, QString::fromLatin1(g.getypt));
    // Checked before leaving, to keep the effect of the key rules apart from the check on the
    // value.
    EXPECT_EQ(e->text(), QString::fromLatin1(g.tekst));
    leave(e);
    if (g.melding) {
        EXPECT_EQ(texts(), QStringList{kGroter});
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::None);
        // A refusal puts the focus back in the field, so the user cannot move on with the wrong
        // value.
        EXPECT_TRUE(e->hasFocus());
    } else {
        EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
        EXPECT_FALSE(e->hasFocus());
    }
    click(form, "AnnulerenBitBtn");
}

// For example, "0.0" becomes "0,0", which is 0 and is refused; "a2.5" loses its letter, becomes
// "2,5" and passes; "-1" keeps its sign and is refused for being below 0.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, Positie,
    ::testing::Values(PositieGeval{"LogoBovenEdit", "0", "0", true}, PositieGeval{"LogoBovenEdit", "1,5", "1,5", false},
                      PositieGeval{"LogoLinksEdit", "0.0", "0,0", true},
                      PositieGeval{"LogoLinksEdit", "a2.5", "2,5", false}, // letters are not taken
                      PositieGeval{"LogoLinksEdit", ",", ",", false},      // no number: passes
                      PositieGeval{"BovenLogoDBEdit", "0", "0", true},
                      PositieGeval{"LinksDebiteurDBEdit", "2.5", "2,5", false},
                      PositieGeval{"BovenDebiteurDBEdit", "-1", "-1", true}));

TEST_F(OndVrkKn, ThePositionsAreSavedInTheRecordAndTheFile)
{
    twoCompanies();
    open();
    click(form, "WijzigenBitBtn");
    // Typed with a point, shown with a comma. The record receives the number 3.5, while the file
    // below receives the text as shown, "1,25".
    retype(control<controls::DBEdit>("BovenDebiteurDBEdit"), QStringLiteral("3.5"));
    retype(control<QLineEdit>("LogoBovenEdit"), QStringLiteral("1.25"));
    leave(control<QLineEdit>("LogoBovenEdit"));
    click(form, "OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(veld(1, "BovenDebiteur").toDouble(), 3.5);
    EXPECT_EQ(settings::IniFile(ini).readString("Layout", "BovenLogo", "?"), QStringLiteral("1,25"));
}

TEST_F(OndVrkKn, TheProductionListChoicesRefuseAnythingButJOrNAtOnce)
{
    twoCompanies();
    open();
    click(form, "WijzigenBitBtn");
    // Both boxes follow the same rule, so one loop covers them; the name in the failure text tells
    // which one it was.
    for (controls::DBChoiceBox *k : {control<controls::DBChoiceBox>("BaklijstCompressieDBComboBox"), control<controls::DBChoiceBox>("BaklijstNewPageProdgrpDBComboBox")}) {
        // Emptied for each box, so that the lists compared below hold this box's messages only.
        testenv::script().clear();
        k->setFocus();
        k->lineEdit()->selectAll();
        QTest::keyClicks(k->lineEdit(), QStringLiteral("x"));
        // The message is there before the box is left, unlike with FaktuurBlanco, which is checked
        // on leaving.
        EXPECT_EQ(texts(), QStringList{kOngeldig}) << k->objectName().toStdString();
        EXPECT_TRUE(k->hasFocus());
        k->lineEdit()->selectAll();
        QTest::keyClicks(k->lineEdit(), QStringLiteral("j"));
        EXPECT_EQ(k->currentText(), QStringLiteral("J"));
        leave(k);
        // The list still holds just the message about x, so neither typing J nor leaving the box
        // added one.
        EXPECT_EQ(texts(), QStringList{kOngeldig}) << "J passes";
    }
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(veld(1, "BaklijstCompressie").toString(), QStringLiteral("J"));
    EXPECT_EQ(veld(1, "BaklijstNewPageProdgrp").toString(), QStringLiteral("J"));
}

TEST_F(OndVrkKn, FaktuurBlancoKeepsOneCapitalAndIsCheckedOnLeaving)
{
    twoCompanies();
    open();
    click(form, "WijzigenBitBtn");
    controls::DBChoiceBox *k = control<controls::DBChoiceBox>("FaktuurBlancoDBComboBox");
    k->setFocus();
    // The n becomes a capital, and the x finds the one place taken and is dropped without a
    // message.
    QTest::keyClicks(k->lineEdit(), QStringLiteral("nx"));
    EXPECT_EQ(k->currentText(), QStringLiteral("N"));
    EXPECT_TRUE(texts().isEmpty());
    // Selected first, so the q replaces the N; otherwise it would be dropped as the x was.
    k->lineEdit()->selectAll();
    QTest::keyClicks(k->lineEdit(), QStringLiteral("q"));
    EXPECT_TRUE(texts().isEmpty()) << "checked on leaving only";
    leave(k);
    EXPECT_EQ(texts(), QStringList{kOngeldig});
    EXPECT_TRUE(k->hasFocus());

    // A double click steps the letter: Q stays, N becomes J and J becomes N.
    QTest::mouseDClick(k->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(k->currentText(), QStringLiteral("Q"));
    // Put in as a small letter to show that stepping ignores case: n goes to J, as N does.
    k->setEditText(QStringLiteral("n"));
    QTest::mouseDClick(k->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(k->currentText(), QStringLiteral("J"));
    QTest::mouseDClick(k->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(k->currentText(), QStringLiteral("N"));
    k->setEditText(QString());
    QTest::mouseDClick(k->lineEdit(), Qt::LeftButton);
    // An empty box steps to N here, where the invoice lists in the next test step to J.
    EXPECT_EQ(k->currentText(), QStringLiteral("N"));
    click(form, "AnnulerenBitBtn");
}

TEST_F(OndVrkKn, TheInvoiceListsTakeOnlyJAndN)
{
    twoCompanies();
    open();
    click(form, "WijzigenBitBtn");
    for (controls::ChoiceBox *k : {control<controls::ChoiceBox>("KortingBedragComboBox"), control<controls::ChoiceBox>("TekstregelComboBox")}) {
        k->setFocus();
        k->setEditText(QStringLiteral("J"));
        // None of these three characters is accepted, a space included, and the J stays without
        // any message.
        QTest::keyClicks(k->lineEdit(), QStringLiteral("x7 "));
        EXPECT_EQ(k->currentText(), QStringLiteral("J")) << k->objectName().toStdString();
        // An accepted letter takes the place of the one that is there, so nothing has to be
        // selected first.
        QTest::keyClicks(k->lineEdit(), QStringLiteral("n"));
        EXPECT_EQ(k->currentText(), QStringLiteral("N"));
        // Emptying the box is allowed while typing; from empty, the double click goes to J and the
        // next one to N.
        QTest::keyClick(k->lineEdit(), Qt::Key_Backspace);
        EXPECT_EQ(k->currentText(), QString());
        QTest::mouseDClick(k->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(k->currentText(), QStringLiteral("J"));
        QTest::mouseDClick(k->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(k->currentText(), QStringLiteral("N"));
        leave(k);
    }
    EXPECT_TRUE(texts().isEmpty());
    click(form, "OpslaanBitBtn");
    // Both boxes ended on N, which the file holds as 0.
    EXPECT_EQ(settings::IniFile(ini).readString("Layout", "KortingBedrag", "?"), QStringLiteral("0"));
    EXPECT_EQ(settings::IniFile(ini).readString("Layout", "Tekstregel", "?"), QStringLiteral("0"));
}

TEST_F(OndVrkKn, TheFontAndPictureDialogsFillTheirFields)
{
    twoCompanies();
    open();
    click(form, "WijzigenBitBtn");
    // Prepares the answer for one dialog. The later click finds no answer waiting and so counts as
    // cancelled.
    testenv::script().answerFont(QFont(QStringLiteral("Courier New")));
    click(form, "LetterTypeBitBtn");
    EXPECT_EQ(control<QLineEdit>("LetterTypeEdit")->text(), QStringLiteral("Courier New"));
    // The font name can only come from the dialog, so a user cannot type one by hand.
    EXPECT_TRUE(control<QLineEdit>("LetterTypeEdit")->isReadOnly());

    testenv::script().answerFile(QStringLiteral("/srv/logo/bakker.bmp"));
    click(form, "LocatieLogoBitBtn");
    // The path is shown and stored with the separators of the system, so the expected text is
    // converted in the same way.
    EXPECT_EQ(control<QLineEdit>("LocatieLogoEdit")->text(), QDir::toNativeSeparators(QStringLiteral("/srv/logo/bakker.bmp")));
    const dlg::Shown *s = testenv::script().last();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, dlg::Kind::OpenFile);
    // The first entry joins all picture types, so it is the one a user starts with; the metafiles
    // close the list.
    EXPECT_TRUE(s->filter.startsWith(QStringLiteral("All (*.jpg *.jpeg *.gif *.bmp *.ico *.emf *.wmf);;")))
        << s->filter.toStdString();
    EXPECT_TRUE(s->filter.endsWith(QStringLiteral(";;Metafiles (*.wmf)"))) << s->filter.toStdString();

    // Cancelling a dialog keeps what the field holds.
    click(form, "LetterTypeBitBtn");
    click(form, "LocatieLogoBitBtn");
    EXPECT_EQ(control<QLineEdit>("LetterTypeEdit")->text(), QStringLiteral("Courier New"));
    EXPECT_EQ(control<QLineEdit>("LocatieLogoEdit")->text(), QDir::toNativeSeparators(QStringLiteral("/srv/logo/bakker.bmp")));
    click(form, "OpslaanBitBtn");
    const settings::IniFile f(ini);
    EXPECT_EQ(f.readString("Layout", "LetterType", "?"), QStringLiteral("Courier New"));
    EXPECT_EQ(f.readString("Layout", "Locatie_Logo", "?"),
              QDir::toNativeSeparators(QStringLiteral("/srv/logo/bakker.bmp")));
}

TEST_F(OndVrkKn, ACompanyThatAnotherUserEditsCannotBeChanged)
{
    twoCompanies();
    // Record locks are only shared with another program through this manager, so it is set before
    // the window tries to edit.
    HoofdDataModule->ZarnSession->setLockManager(&db::RegistryLockManager::instance());
    // A second program that takes commands and answers "ok" when one is done; it plays the other
    // user.
    Peer ander;
    ASSERT_TRUE(ander.started());
    ASSERT_EQ(ander.ask(QStringLiteral("user Jansen")), QStringLiteral("ok"));
    ASSERT_EQ(ander.ask(QStringLiteral("db ") + data), QStringLiteral("ok"));
    // From here the peer has company 1 in edit, the very record the window opens on.
    ASSERT_EQ(ander.ask(QStringLiteral("edit bdrksn 1")), QStringLiteral("ok"));

    HuidigBedrijfsNummer = 1;
    open();
    click(form, "WijzigenBitBtn");
    // The name is the one the peer gave with its "user" command, so the message shows who holds
    // the record.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Scherm is in gebruik door: Jansen.\rProbeer het later nog eens")});
    EXPECT_TRUE(browsing());
    // The refused attempt must leave nothing behind: the table is not in edit either.
    EXPECT_EQ(tabel().state(), db::DatasetState::Browse);

    ASSERT_EQ(ander.ask(QStringLiteral("cancel bdrksn")), QStringLiteral("ok"));
    // The same button works once the peer has let go, without opening the window again.
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(form->WijzigModus);
    click(form, "AnnulerenBitBtn");
    // The manager belongs to the session and not to this window, so it is taken away again when
    // the test is done.
    HoofdDataModule->ZarnSession->setLockManager(nullptr);
}

TEST_F(OndVrkKn, TheMainMenuOpensTheWindowOnceRegistered)
{
    twoCompanies();
    // Registering ties the window to its name, after which the menu command counts as available
    // and createWindow can build it.
    hfd::registerForm<TOnderhoudVerkoopkonstantenForm>();
    const hfd::CommandInfo *c = hfd::command(QStringLiteral("VerkoopOnderhoudVerkoopKonstantenMIClick"));
    ASSERT_TRUE(c);
    EXPECT_TRUE(hfd::available(*c));
    form = qobject_cast<TOnderhoudVerkoopkonstantenForm *>(
        hfd::createWindow(QStringLiteral("TOnderhoudVerkoopkonstantenForm")));
    ASSERT_TRUE(form);
    // The window made through the menu must also be the one that Huidig() reports.
    EXPECT_EQ(TOnderhoudVerkoopkonstantenForm::Huidig(), form.data());
    // Undoes the registration, which is kept outside the fixture and would otherwise last into
    // other tests.
    hfd::unregisterWindow(QStringLiteral("TOnderhoudVerkoopkonstantenForm"));
}

// Typed as a user types: into the control that has the focus. The two
// invoice lists take only J and N, the percentage takes the decimal comma,
// "Grondstof berekenen ?" keeps one capital and refuses other letters, and
// after saving the window shows what the file holds.
TEST_F(OndVrkKn, WhatIsTypedIntoTheFocusedFieldFollowsItsRuleAndIsWhatIsStored)
{
    twoCompanies();
    open();
    click(form, "WijzigenBitBtn");
    // Sends the keys to whatever has the focus and first checks that this is the intended control,
    // so a focus that went elsewhere fails here and not in a later comparison.
    auto typ = [](QWidget *w, const QString &tekst) {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), tekst);
    };
    for (controls::ChoiceBox *k : {control<controls::ChoiceBox>("KortingBedragComboBox"), control<controls::ChoiceBox>("TekstregelComboBox")}) {
        typ(k, QStringLiteral("q7"));
        // Neither q nor 7 is accepted, so each box keeps its default: J for KortingBedrag and N
        // for Tekstregel.
        EXPECT_EQ(k->currentText(), k == control<controls::ChoiceBox>("KortingBedragComboBox") ? QStringLiteral("J") : QStringLiteral("N"))
            << k->objectName().toStdString();
        typ(k, QStringLiteral("j"));
        EXPECT_EQ(k->currentText(), QStringLiteral("J")) << k->objectName().toStdString();
    }
    control<QLineEdit>("VuilafvoerkostenEdit")->selectAll();
    // The point is turned into a comma while typing, so the text shown is the text that will be
    // stored.
    typ(control<QLineEdit>("VuilafvoerkostenEdit"), QStringLiteral("3.5"));
    EXPECT_EQ(control<QLineEdit>("VuilafvoerkostenEdit")->text(), QStringLiteral("3,5"));

    control<controls::ChoiceBox>("GrondstofBerekenenComboBox")->lineEdit()->selectAll();
    typ(control<controls::ChoiceBox>("GrondstofBerekenenComboBox"), QStringLiteral("j"));
    EXPECT_EQ(control<controls::ChoiceBox>("GrondstofBerekenenComboBox")->currentText(), QStringLiteral("J"));
    control<controls::ChoiceBox>("GrondstofBerekenenComboBox")->lineEdit()->selectAll();
    typ(control<controls::ChoiceBox>("GrondstofBerekenenComboBox"), QStringLiteral("x"));
    leave(control<controls::ChoiceBox>("GrondstofBerekenenComboBox"));
    // One message on leaving, and the box keeps the focus and the refused letter, which the next
    // step needs.
    EXPECT_EQ(texts(), QStringList{kOngeldig});
    EXPECT_TRUE(control<controls::ChoiceBox>("GrondstofBerekenenComboBox")->hasFocus());
    // Saving with the refused letter still there is refused as well.
    click(form, "OpslaanBitBtn");
    // The second message comes from saving. No file may exist yet, because the check comes before
    // anything is written.
    EXPECT_EQ(texts(), (QStringList{kOngeldig, kOngeldig}));
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_FALSE(QFile::exists(ini));
    control<controls::ChoiceBox>("GrondstofBerekenenComboBox")->lineEdit()->selectAll();
    // Replaces the refused letter by an accepted one; only then does the save below go through.
    typ(control<controls::ChoiceBox>("GrondstofBerekenenComboBox"), QStringLiteral("n"));

    click(form, "OpslaanBitBtn");
    EXPECT_TRUE(browsing());
    const settings::IniFile f(ini);
    EXPECT_EQ(f.readString("Layout", "KortingBedrag", "?"), QStringLiteral("1"));
    EXPECT_EQ(f.readString("Layout", "Tekstregel", "?"), QStringLiteral("1"));
    EXPECT_EQ(f.readString("ALGEMEEN", "VUILAFVOERKOSTEN", "?"), QStringLiteral("3,5"));
    EXPECT_EQ(f.readString("BAKLIJST", "DrogeStof", "?"), QStringLiteral("N"));
    // The window is compared with the file after saving: 1 must show as J again, and the letter
    // and the percentage must be unchanged.
    EXPECT_EQ(control<controls::ChoiceBox>("KortingBedragComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(control<controls::ChoiceBox>("TekstregelComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(control<QLineEdit>("VuilafvoerkostenEdit")->text(), QStringLiteral("3,5"));
    EXPECT_EQ(control<controls::ChoiceBox>("GrondstofBerekenenComboBox")->currentText(), QStringLiteral("N"));
}

// A letter pasted past the key filter is not saved as something else: the
// save refuses it, and what the window shows after saving is what was stored.
TEST_F(OndVrkKn, ALetterThatSlipsPastTheKeysIsRefusedOnSaving)
{
    twoCompanies();
    open();
    click(form, "WijzigenBitBtn");
    // Set from code and not typed, so the key filter does not see it, just as with a pasted text.
    control<controls::ChoiceBox>("TekstregelComboBox")->setEditText(QStringLiteral("7"));
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{kOngeldig});
    // The focus moves to the box at fault, so the user can see which value was refused.
    EXPECT_TRUE(control<controls::ChoiceBox>("TekstregelComboBox")->hasFocus());
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_FALSE(QFile::exists(ini));
}

TEST_F(OndVrkKn, ClosingLeavesTheSharedTableAsItFoundIt)
{
    twoCompanies();
    // The kit gets the shared table and two steps, one that opens the window and one that closes
    // it, so it can compare the table's condition around them.
    onderhoudkit::closingLeavesSharedTable(tabel(), [this] { open(); }, [this] {
        click(form, "AfsluitenBitBtn");
        settle();
        // The window has to be deleted by now and not merely hidden, as anything it still did to
        // the table would come too late for the comparison.
        EXPECT_FALSE(form);
    });
}

} // namespace

namespace {

// In a mode "&Afsluiten" stays enabled beside cancelling, so they take two
// letters: Alt+A is "&Afsluiten" (which refuses), Alt+N cancels.
TEST_F(OndVrkKn, CancelAndCloseTakeTwoLettersInAMode)
{
    twoCompanies();
    open();
    form->activateWindow();
    // An Alt key reaches a button only in the active window, so the test waits for that before
    // pressing any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    click(form, "WijzigenBitBtn");
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_TRUE(form->AnnulerenBitBtn->isEnabled());
    EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());
    // The ampersand marks the letter: the n for cancelling and the A for closing. With the same
    // letter on two enabled buttons, Qt would not press either of them straight away.
    EXPECT_EQ(form->AnnulerenBitBtn->text(), QStringLiteral("A&nnuleren"));
    EXPECT_EQ(form->AfsluitenBitBtn->text(), QStringLiteral("&Afsluiten"));
    QTest::keyClicks(control<controls::DBEdit>("ReklameTekst1DBEdit"), QStringLiteral("weg ermee"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    // The key presses its button a moment later, so the test waits for the message and does not
    // expect it at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !texts().isEmpty(); }, 2000));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
    // The refusal changes nothing, so the typed text is still there for Alt+N to undo.
    EXPECT_TRUE(form->WijzigModus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    // Waits for the complete browsing state, since the mode and the buttons change only when the
    // delayed press arrives.
    EXPECT_TRUE(QTest::qWaitFor([this] { return browsing(); }, 2000));
    EXPECT_TRUE(veld(1, "ReklameTekst1").toString().isEmpty());
}

} // namespace
