// The invoicing window as a user drives it: its defaults, the week following
// the cutoff, the refusals in order, the status-1 warning, a real print that
// numbers and moves the orders and turns the run kind to "Kopieen", copies
// and concepts that change nothing.

#include "../platform/db/shimvfs.h"
#include "faktureringfixture.h"
#include "peer.h"
#include "windowsize.h"

#include "invoicing/fakturering.h"
#include "invoicing/vensterregistratie.h"
#include "orders/faktureringsdienst.h"
#include "platform/controls/datepair.h"
#include "platform/db/diskspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the invoicing window through its named widgets and checks what a run leaves behind. A
// typical case stores orders, opens the window, types a cutoff date, picks a run kind and presses
// the run button; it then compares the messages shown, the progress memo, the number of prints and
// the stored orders. Orders() gives one entry per order line as order:status:invoice number, so
// "1:3:501" is order 1, printed, on invoice 501. The script from testenv answers the questions and
// dialogs and collects their texts, so it is prepared before the press and cleared before a press
// whose texts are checked on their own.
QString S(const char *t) { return QString::fromUtf8(t); }

class Fakturering : public FaktureringFixture {};

TEST_F(Fakturering, DefaultsAndTheWeekFollowingTheCutoff)
{
    open();
    EXPECT_EQ(form->windowTitle(), S("Fakturering"));
    EXPECT_EQ(control<QLineEdit>("DebiteurVanEdit")->text(), S("1"));
    EXPECT_EQ(control<QLineEdit>("DebiteurTotEnMetEdit")->text(), S("999999"));
    EXPECT_EQ(control<QLineEdit>("OrdernummerVanEdit")->text(), S("1"));
    EXPECT_EQ(control<QLineEdit>("OrdernummerTotEnMetEdit")->text(), S("999999"));
    // Yesterday is the default cutoff while the invoice date is today. The week number belongs to
    // the cutoff, so on a Monday it is last week's.
    const QDate gisteren = QDate::currentDate().addDays(-1);
    EXPECT_EQ(control<QLineEdit>("FakturerenTotEnMetMaskEdit")->text(), gisteren.toString(S("dd-MM-yyyy")));
    EXPECT_EQ(control<QLineEdit>("FaktuurdatumMaskEdit")->text(), QDate::currentDate().toString(S("dd-MM-yyyy")));
    EXPECT_EQ(control<QLineEdit>("WeekEdit")->text(), QString::number(gisteren.weekNumber()));
    EXPECT_EQ(control<QComboBox>("SoortVerwerkingComboBox")->currentText(), S("Concept bekijken"));
    EXPECT_EQ(control<QComboBox>("FaktuurtypeComboBox")->currentText(), S("Alle fakturen"));
    EXPECT_FALSE(control<QCheckBox>("OpschonenCheckBox")->isVisible());
    EXPECT_FALSE(control<QLabel>("LumConnectionLabel")->isVisible());
    // The window's own focusWidget() is asked, as it gives the field that would get the focus even
    // when the window is not the active one.
    EXPECT_EQ(form->focusWidget(), control("DebiteurVanEdit"));
    EXPECT_TRUE(windowsize::fitsWhereItOpens(form));

    // 3 January 2027 is a Sunday, and ISO weeks run from Monday: week 1 of 2027 starts on the 4th,
    // so this day still falls in week 53 of 2026. A week counted from 1 January would fail here.
    Typ("FakturerenTotEnMetMaskEdit", S("03-01-2027"));
    EXPECT_EQ(control<QLineEdit>("WeekEdit")->text(), S("53"));
    EXPECT_EQ(control<QDateEdit>("FakturerenTotEnMetDateTimePicker")->date(), QDate(2027, 1, 3));
    // Text that is no date puts the picker on today instead of leaving it at the date before, 3
    // January 2027.
    Typ("FakturerenTotEnMetMaskEdit", S("geen"));
    EXPECT_EQ(control<QDateEdit>("FakturerenTotEnMetDateTimePicker")->date(), QDate::currentDate());

    // The clean-up checkbox and its label belong to this run kind; choosing another kind hides the
    // checkbox again.
    Kies("SoortVerwerkingComboBox", S("Opschonen"));
    EXPECT_TRUE(control<QCheckBox>("OpschonenCheckBox")->isVisible());
    EXPECT_TRUE(control<QLabel>("OpschonenLabel")->isVisible());
    EXPECT_EQ(control<QLabel>("OpschonenLabel")->text(), S("Opschonen orders met faktuurkode '0-Geen faktuur.'"));
    Kies("SoortVerwerkingComboBox", S("Kopieen verwerkte"));
    EXPECT_FALSE(control<QCheckBox>("OpschonenCheckBox")->isVisible());
}

TEST_F(Fakturering, TheNumberFieldsAreAsWideAsTheDateTextsNotTheColumn)
{
    open();
    // The cutoff field is the yardstick for the number fields. Equal widths alone would also hold
    // if all of them were stretched over the column, so each is also held to less than half the
    // panel.
    const int datum = control("FakturerenTotEnMetMaskEdit")->width();
    for (const char *naam : {"DebiteurVanEdit", "DebiteurTotEnMetEdit", "OrdernummerVanEdit", "OrdernummerTotEnMetEdit",
                             "PeriodeEdit", "WeekEdit"}) {
        EXPECT_EQ(control(naam)->width(), datum) << naam;
        EXPECT_LT(control(naam)->width(), control("SelectiePanel")->width() / 2) << naam;
    }
}

TEST_F(Fakturering, DateFieldCompletesTwoDigitYearsAndFollowsThePicker)
{
    open();
    struct Geval { const char *getypt; QString na; };
    // Other two-digit years take this century.
    const QString eeuw = QString::number(QDate::currentDate().year() / 100);
    // With a current year of 2026, eeuw is "20" and 45 becomes 2045, while 99 goes back to 1999. A
    // year typed in full is left as it is, without zeros added to day and month.
    for (const Geval &g : {Geval{"31-12-99", S("31-12-1999")}, Geval{"01-01-05", S("01-01-2005")},
                           Geval{"01-01-45", S("01-01-") + eeuw + S("45")}, Geval{"7-3-2026", S("7-3-2026")}}) {
        Typ("FaktuurdatumMaskEdit", S(g.getypt));
        // Tab takes the focus out of the field, so the text compared is the one that stands after
        // the user has left it.
        QTest::keyClick(control("FaktuurdatumMaskEdit"), Qt::Key_Tab);
        EXPECT_EQ(control<QLineEdit>("FaktuurdatumMaskEdit")->text(), g.na) << g.getypt;
    }
    // The last case, "7-3-2026", reached the picker as a date although its text was not padded.
    EXPECT_EQ(control<QDateEdit>("FaktuurdatumDateTimePicker")->date(), QDate(2026, 3, 7));
    // The other direction: a date set in the picker is written to the text field, this time with
    // two digits for day and month.
    control<QDateEdit>("FaktuurdatumDateTimePicker")->setDate(QDate(2026, 11, 9));  // picked
    EXPECT_EQ(control<QLineEdit>("FaktuurdatumMaskEdit")->text(), S("09-11-2026"));
    // The completion can also be called without a window or a field.
    EXPECT_EQ(controls::DatePair::completeYear(S("31-12-99")), S("31-12-1999"));
}

TEST_F(Fakturering, RefusalsInOrder)
{
    open();
    struct Geval { const char *veld, *tekst, *label; };
    // The order of these rows is the order in which the window must check its fields. The values
    // cover an impossible date, a letter, an empty field and a fraction; the last shows that order
    // numbers must be whole.
    const Geval gevallen[] = {
        {"FakturerenTotEnMetMaskEdit", "32-13-2026", "Faktureren t/m"},
        {"DebiteurVanEdit", "a", "Klantnummer van"},
        {"DebiteurTotEnMetEdit", "", "Klantnummer t/m"},
        {"OrdernummerVanEdit", "1,5", "Ordernummer van"},
        {"OrdernummerTotEnMetEdit", "x", "Ordernummer t/m"},
    };
    // All wrong at once: each press names the first, until it is put right.
    for (const Geval &g : gevallen)
        Typ(g.veld, S(g.tekst));
    // Runs parallel to gevallen: entry i puts row i right, so both lists need the same length and
    // order.
    const char *goed[] = {"14-12-2026", "1", "999999", "1", "999999"};
    // In round i the rows before i are right and row i is the first one still wrong. In round 1
    // the date is already good, so the message must name "Klantnummer van" although three later
    // fields are wrong too.
    for (size_t i = 0; i < std::size(gevallen); ++i) {
        // Without this the texts of the earlier rounds would still be in the list that is compared
        // below.
        testenv::script().clear();
        Uitvoeren();
        ASSERT_EQ(texts(), QStringList({S("U heeft een onjuiste waarde ingevuld voor \"") + S(gevallen[i].label) + u'"'}));
        // The refused field gets the focus, so the user can type the right value at once.
        EXPECT_EQ(QApplication::focusWidget(), control(gevallen[i].veld));
        Typ(gevallen[i].veld, S(goed[i]));
    }
}

TEST_F(Fakturering, SurchargeThatIsNoNumberIsRefusedBeforeAnythingChanges)
{
    // The order below could be printed as it is; the setting is the one thing wrong. The message
    // repeats the value as it stands in the ini.
    ini("ALGEMEEN", "VUILAFVOERKOSTEN", S("twee"));
    Order(1, 7, "2");
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Kies("SoortVerwerkingComboBox", S("Afdrukken"));
    Uitvoeren();
    EXPECT_EQ(texts(), QStringList({S("Het percentage vuilafvoerkosten in VizAved.ini is geen getal: twee")}));
    // Still status 2 and without an invoice number: the refusal came before the order was moved.
    EXPECT_EQ(Orders(), QStringList({S("1:2:0")}));
}

TEST_F(Fakturering, StatusOneWarningAnsweredNoChangesNothing)
{
    // The arguments are order number, customer, invoice code, status and date; status is 2 when
    // left out. Only order 1 may raise the warning: order 2 has passed status 1, order 3 has code
    // 0 and order 4 is dated one day after the cutoff.
    Order(1, 7, "2", 1);
    Order(2, 7, "2");
    Order(3, 7, "0", 1);                         // no invoice: no warning
    Order(4, 7, "2", 1, QDate(2026, 12, 16));    // after the cutoff
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Kies("SoortVerwerkingComboBox", S("Afdrukken"));
    // Queued before the press, because the question comes up while the run is going on.
    testenv::script().answer(dlg::mrNo);
    Uitvoeren();
    EXPECT_EQ(texts(), QStringList({S("Er zijn orders voor deze selectie, waarvan nog geen aflever- of bestelbonnen zijn "
                                      "afgedrukt!\rLet op: deze orders worden niet meegenomen op de faktuur! (zie "
                                      "voortgang)\rWilt u doorgaan met het afdrukken van de fakturen !")}));
    // The memo is compared whole, so a mention of order 3 or 4 would fail the test as well as a
    // missing line for order 1.
    EXPECT_EQ(Memo(), S("Bezig met controleren van orders .............\n"
                        "OrderNummer: 1---> status staat nog op \"ingevoerd\"!\n"
                        "Einde controle orders ........................\n")
                          + QString(89, u'-'));
    EXPECT_EQ(Orders(), QStringList({S("1:1:0"), S("2:2:0"), S("3:1:0"), S("4:1:0")}));
    EXPECT_EQ(Afdrukken(), 0);
    // A declined run keeps its kind; the turn to "Kopieen" belongs to a print that numbered its
    // invoices.
    EXPECT_EQ(control<QComboBox>("SoortVerwerkingComboBox")->currentText(), S("Afdrukken"));
}

TEST_F(Fakturering, PrintNumbersMovesAndASecondPressMakesCopies)
{
    Order(1, 7, "2");
    Order(2, 8, "3");
    Order(3, 8, "1", 2, QDate(2026, 12, 11));
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Kies("SoortVerwerkingComboBox", S("Afdrukken"));
    Uitvoeren();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // The numbers follow the invoice codes, not the order numbers: order 3 with code 1 gets 501,
    // order 1 with code 2 gets 502 and order 2 with code 3 gets 503. Status 2 becomes 3.
    EXPECT_EQ(Orders(), QStringList({S("1:3:502"), S("2:3:503"), S("3:3:501")}));
    // One print for each of the three invoice codes.
    EXPECT_EQ(Afdrukken(), 3);
    EXPECT_TRUE(laatsteAfdruk().join(u'\n').contains(S("FAKTUUR VOOR:")));
    EXPECT_TRUE(Memo().contains(S("Opmaken faktuur -> 501\n") + QString(89, u'-') + S("\nAfdrukken v.d. weekfakturen")));
    EXPECT_EQ(control<QComboBox>("SoortVerwerkingComboBox")->currentText(), S("Kopieen"));
    // The work tables must be empty again after the print, or a later run would find rows of this
    // one.
    for (const char *t : {"fkrwk", "fkrvrzpo", "fkrvrzpa"}) {
        db::Table w(HoofdDataModule->ZarnDatabase, S(t));
        w.open();
        EXPECT_TRUE(w.isEmpty()) << t;
    }

    // Again: copies, to the printer as chosen.
    testenv::script().onModal([](QWidget *w) {
        auto *printer = w->findChild<QRadioButton *>(S("PrinterRadioButton"));
        // A radio button reacts to clicks on its indicator and text, not on the whole widget,
        // which may be wider. Four pixels from the left hits the indicator, where the default
        // centre could miss.
        QTest::mouseClick(printer, Qt::LeftButton, {}, QPoint(4, printer->height() / 2));
        QTest::mouseClick(w->findChild<QPushButton *>(S("OkButton")), Qt::LeftButton);
        return dlg::mrOk;
    });
    Uitvoeren();
    EXPECT_FALSE(form->AfdrukNaarScherm);
    // Three prints of the first run and three copies.
    EXPECT_EQ(Afdrukken(), 6);
    // Copies keep the status and the numbers, so no order is numbered twice.
    EXPECT_EQ(Orders(), QStringList({S("1:3:502"), S("2:3:503"), S("3:3:501")}));
}

TEST_F(Fakturering, ConceptChangesNothingAndShowsTheConceptTitle)
{
    Order(1, 7, "2");
    Order(2, 8, "2");
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    // No run kind is picked here: "Concept bekijken" is the one the window opens with.
    Uitvoeren();
    EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:2:0")}));
    // The invoices of customers 7 and 8 share one print, as both orders have code 2.
    EXPECT_EQ(Afdrukken(), 1);
    const QString pagina = laatsteAfdruk().join(u'\n');
    EXPECT_TRUE(pagina.contains(S("CONCEPT FAKTUUR VOOR:")));
    // The page shows the numbers a real print would give, while the orders above still hold 0.
    EXPECT_TRUE(pagina.contains(S("501")));
    EXPECT_TRUE(pagina.contains(S("502")));
    EXPECT_TRUE(Memo().contains(S("Concept maken v.d. verzamelfakturen\nper klant per order")));
    // The next run starts again from the company's counter.
    Uitvoeren();
    EXPECT_TRUE(laatsteAfdruk().join(u'\n').contains(S("501")));
    // Two invoices from a counter at 500 end at 502. Had the second run gone on from the first,
    // this would be 504.
    EXPECT_EQ(form->Concept.Nummer, 502);
}

TEST_F(Fakturering, CashInvoicePrintsOneOrderWithoutShowingTheWindow)
{
    Order(1, 7, "2", 2, QDate(2026, 12, 18));
    Order(2, 7, "2", 2, QDate(2026, 12, 18));
    // Registering the windows puts the invoicing behind orders::Fakturering(); the guard takes it
    // out again however the test ends, so it does not stay installed for the tests that follow.
    invoicing::registerWindows();
    const auto terug = qScopeGuard([] { orders::InstalleerFakturering(nullptr); });
    bool getoond = false;
    // Declared after getoond, so the timer is gone before the flag that its handler writes to.
    QTimer wacht;
    QObject::connect(&wacht, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            getoond = getoond || (qobject_cast<TFaktureringForm *>(w) && w->isVisible());
    });
    // An interval of 0 fires each time the event loop comes round, so a window shown for a moment
    // during the call is noticed too. The flag stays true once set.
    wacht.start(0);
    // The last date is the one printed on the invoice: 16 December, two days before the order's
    // own date, which makes it recognisable on the page.
    orders::Fakturering().DrukKontanteFaktuurAf(2, QDate(2026, 12, 18), QDate(2026, 12, 16));
    settle();
    EXPECT_FALSE(getoond);
    EXPECT_EQ(TFaktureringForm::Huidig(), nullptr);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // Order 1 has the same customer, code and date, yet stays untouched: the cash invoice takes
    // the one order asked for and does not collect the others.
    EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:3:501")}));
    EXPECT_EQ(Afdrukken(), 1);
    EXPECT_TRUE(laatsteAfdruk().join(u'\n').contains(S("16-12-2026")));
}

TEST_F(Fakturering, PrintThatFailsAfterTheCommitLeavesTheInvoicesNumbered)
{
    Order(1, 7, "2");
    // The printer's folder is a file: the print job cannot be written.
    const QString geenMap = QDir(map).filePath(S("printer"));
    QFile f(geenMap);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(geenMap));
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Kies("SoortVerwerkingComboBox", S("Afdrukken"));
    Uitvoeren();
    ASSERT_EQ(texts().size(), 1);
    // Start and end are compared, not the reason between them, as that text comes from the failure
    // itself.
    EXPECT_TRUE(texts()[0].startsWith(S("De fakturen zijn genummerd, maar het afdrukken is mislukt: "))) << texts()[0].toStdString();
    EXPECT_TRUE(texts()[0].endsWith(S("\rDruk ze af met \"Kopieen\"."))) << texts()[0].toStdString();
    // The numbering is committed before the printing, so status 3 and number 501 stand. Printing
    // again as a new run would find nothing to number; the window therefore turns to "Kopieen", as
    // the message advises.
    EXPECT_EQ(Orders(), QStringList({S("1:3:501")}));
    EXPECT_EQ(control<QComboBox>("SoortVerwerkingComboBox")->currentText(), S("Kopieen"));
}

// Another program holds the company's database longer than the busy time:
// the user reads who is at work and that nothing changed, in Dutch.
TEST_F(Fakturering, ABusyCompanyDatabaseIsToldInDutchAndChangesNothing)
{
    Order(1, 7, "2");
    // Status 3 gives "Verwerken" an order to work on, as order 1 does for "Afdrukken".
    Order(2, 7, "2", 3);
    // Each refused run waits out the busy time, so 300 ms keeps the test short. The guard puts the
    // 10 seconds back, also when an ASSERT leaves the test early.
    HoofdDataModule->ZarnSession->setBusyTimeoutMs(300);
    const auto terug = qScopeGuard([] { HoofdDataModule->ZarnSession->setBusyTimeoutMs(10000); });
    // Closed and opened again so that the connection starts out with the new busy time.
    HoofdDataModule->ZarnDatabase->close();
    HoofdDataModule->ZarnDatabase->open();
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Peer anderProgramma;
    ASSERT_TRUE(anderProgramma.started());
    ASSERT_EQ(anderProgramma.ask(S("db ") + HoofdDataModule->ZarnDatabase->directory()), S("ok"));
    // The peer leaves its write to ordhg open, which keeps the database locked through both runs
    // below.
    ASSERT_EQ(anderProgramma.ask(S("batchappend ordhg 1 0 hold")), S("ok"));
    for (const char *soort : {"Afdrukken", "Verwerken"}) {
        Kies("SoortVerwerkingComboBox", S(soort));
        testenv::script().clear();
        Uitvoeren();
        EXPECT_EQ(texts(), QStringList({S("Een andere gebruiker of een ander programma is bezig met de gegevens van "
                                          "het bedrijf; er is niets gewijzigd.\rProbeer het later nog eens.")}))
            << soort;
    }
    // Ends the peer with its write unfinished. The list below then holds just the two orders
    // stored here, so nothing of the peer's was kept either.
    anderProgramma.kill();
    EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:3:0")}));
    EXPECT_EQ(Afdrukken(), 0);
}

// An order that another program has open for editing (its header, or one
// of its lines) refuses the print, naming that program's user, before
// anything is moved; once it is let go the same print prints every order.
TEST_F(Fakturering, AnOrderAnotherProgramEditsRefusesThePrintNamingIt)
{
    // The steps are in the shared fixture because the database server's test runs the same ones,
    // with its own place for the company.
    WeigertWatEenAnderBewerkt(HoofdDataModule->ZarnDatabase->directory());
}

// An order's lines are moved together: when one of them is no longer
// there to move (the others are), the print is refused as a line gone and
// nothing is stored; without the refusal it moves every line of the order.
TEST_F(Fakturering, AnOrderWithOneOfItsLinesGoneRefusesThePrintAndStoresNothing)
{
    Order(1, 7, "2");
    Order(2, 7, "2");
    TweedeRegel(2, 7);
    Order(3, 8, "2");
    // RAISE(IGNORE) skips the update of this one row without an error: the statement succeeds and
    // merely changes a row fewer. The print can notice it only by the number of rows moved.
    HoofdDataModule->ZarnDatabase->execSql(S("CREATE TRIGGER weg BEFORE UPDATE ON ordrg "
                                             "WHEN NEW.OrderNummer = 2 AND NEW.RegelNummer = 2 "
                                             "BEGIN SELECT RAISE(IGNORE); END"));
    open();
    const auto werkRijen = [] {
        db::Query q(HoofdDataModule->ZarnDatabase, S("SELECT COUNT(*) AS n FROM fkrvrzpo"));
        q.open();
        return q.fieldByName(S("n")).asInteger();
    };
    // Order 1 could be moved without trouble, yet it must come back as 1:2:0 too: the run is
    // undone as a whole.
    DrukAf();
    EXPECT_EQ(texts(), QStringList{S("De database meldt een fout.\rRecord/Key deleted.\rEr is niets gewijzigd.")});
    EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:2:0"), S("2:2:0"), S("3:2:0")}));
    EXPECT_EQ(werkRijen(), 0);
    HoofdDataModule->ZarnDatabase->execSql(S("DROP TRIGGER weg"));
    DrukAf();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // Orders 1 and 2 are for customer 7 and share invoice 501; customer 8 gets 502. Order 2
    // appears twice, once for each line, and both lines carry the number. Starting at 501 also
    // shows that the refused run used up no number.
    EXPECT_EQ(Orders(), QStringList({S("1:3:501"), S("2:3:501"), S("2:3:501"), S("3:3:502")}));
}

// A full disk under the company: SQLite cannot write its journal and says
// "disk I/O error"; every run kind that writes names the full disk, also
// when it fails before its first invoice kind, and changes nothing.
TEST_F(Fakturering, AFullDiskIsNamedInEveryRunKindAndChangesNothing)
{
    // One order each in status 2, 3 and 4. Printing takes an order from 2 to 3 and processing
    // takes it on to 4.
    Order(1, 7, "2");
    Order(2, 8, "2", 3);
    Order(3, 8, "2", 4);
    const ShimVfsScope shim;
    // The write error alone does not say why it failed; a probe that reports 0 bytes free is what
    // makes it a full disk.
    db::setFreeSpaceProbe([](const QString &) { return std::optional<qint64>(0); });
    const auto terug = qScopeGuard([] { db::setFreeSpaceProbe(nullptr); });
    // SQLite ties a connection to its file layer when it is opened, so the database must be opened
    // again with the shim in place.
    HoofdDataModule->ZarnDatabase->close();
    HoofdDataModule->ZarnDatabase->open();
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    // Switched on after the window is open and filled in, so that the failure falls in the run and
    // not in the preparation.
    ShimVfs::ioErrorUnder = HoofdDataModule->ZarnDatabase->directory().toUtf8();
    for (const char *soort : {"Concept bekijken", "Afdrukken", "Verwerken", "Opschonen"}) {
        Kies("SoortVerwerkingComboBox", S(soort));
        testenv::script().clear();
        Uitvoeren();
        EXPECT_EQ(texts(), QStringList({S("De schijf met de gegevens van het bedrijf is vol; er is niets gewijzigd.")}))
            << soort;
    }
    // The disk works again before the orders are read back.
    ShimVfs::ioErrorUnder.clear();
    EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:3:0"), S("3:4:0")}));
    EXPECT_EQ(Afdrukken(), 0);
}

// An error before the first invoice kind (the orders cannot be looked
// for) is shown too, not swallowed.
TEST_F(Fakturering, AFailureBeforeTheFirstKindIsShown)
{
    open();
    // Dropped after the window has opened, so the run itself is the first to miss the table.
    HoofdDataModule->ZarnDatabase->dropTable(S("ordhg"));
    for (const char *soort : {"Verwerken", "Opschonen", "Kopieen"}) {
        Kies("SoortVerwerkingComboBox", S(soort));
        testenv::script().clear();
        Uitvoeren();
        EXPECT_EQ(texts(), QStringList({S("De tabel ordhg.DB bestaat niet.\rEr is niets gewijzigd.")})) << soort;
    }
}

// A quantity or price that is no number (a damaged or imported table) is
// met before anything is written: print, concept and posting refuse,
// naming the order and the line.
TEST_F(Fakturering, AnAmountThatIsNoNumberRefusesTheRunNamingOrderAndLine)
{
    // Here zet is the SET part of the UPDATE that damages the line, and melding is the part of the
    // message that differs between the cases.
    struct Geval { const char *soort; int status; const char *zet; const char *melding; };
    // SQLite stores a computed NaN as NULL, so the text 'NaN' stands in for it. 1e308 * 10 is
    // beyond the largest double, about 1.8e308, and becomes infinity. Printing and concept get an
    // order in status 2, processing one in status 3.
    const Geval gevallen[] = {
        {"Afdrukken", 2, "Aantal = 'NaN'", "Order 1, regel 1: het aantal is geen geldig getal (nan)."},
        {"Afdrukken", 2, "Prijs = 1e308 * 10", "Order 1, regel 1: de prijs is geen geldig getal (inf)."},
        {"Concept bekijken", 2, "Aantal = 'NaN'", "Order 1, regel 1: het aantal is geen geldig getal (nan)."},
        {"Verwerken", 3, "Prijs = -1e308 * 10", "Order 1, regel 1: de prijs is geen geldig getal (-inf)."},
        {"Verwerken", 3, "Aantal = 'NaN'", "Order 1, regel 1: het aantal is geen geldig getal (nan)."},
    };
    for (const Geval &g : gevallen) {
        // Each case starts with empty order tables, so that order 1 can be stored again.
        HoofdDataModule->ZarnDatabase->execSql(S("DELETE FROM ordhg"));
        HoofdDataModule->ZarnDatabase->execSql(S("DELETE FROM ordrg"));
        Order(1, 7, "2", g.status);
        {
            // Another program wrote the damaged value (an import).
            db::Database ander(HoofdDataModule->ZarnSession, S("Import"));
            ander.setPath(HoofdDataModule->ZarnDatabase->directory());
            ander.open();
            ander.execSql(S("UPDATE ordrg SET ") + S(g.zet));
        }
        open();
        // The prints are counted from here, as the check is that this run adds none.
        const int afdrukken = Afdrukken();
        Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
        Kies("SoortVerwerkingComboBox", S(g.soort));
        testenv::script().clear();
        Uitvoeren();
        EXPECT_EQ(texts(), QStringList({S(g.melding) + S(" Er is niets gewijzigd; verbeter eerst de regel.")}))
            << g.soort << " " << g.zet;
        EXPECT_EQ(Orders(), QStringList({QStringLiteral("1:%1:0").arg(g.status)})) << g.soort;
        EXPECT_EQ(Afdrukken(), afdrukken) << g.soort;
        // Empty tables show that the run neither posted anything nor left work rows behind.
        for (const char *t : {"omzstat", "ftrrgr", "fkrlum", "fkrvrzpo"}) {
            db::Query q(HoofdDataModule->ZarnDatabase, S("SELECT COUNT(*) AS n FROM ") + S(t));
            q.open();
            EXPECT_EQ(q.fieldByName(S("n")).asInteger(), 0) << g.soort << " " << t;
        }
        // Closes the window so that the next case opens a fresh one; settle() lets the closing
        // finish first.
        dlg::done(form, dlg::mrCancel);
        settle();
    }
}

// A damaged invoice counter refuses the run: numbering never starts again.
TEST_F(Fakturering, ADamagedInvoiceCounterRefusesTheRun)
{
    Order(1, 7, "2");
    // Text in place of a number. Read as 0 it would make the numbering start again at 1, so the
    // run must stop and show the value it found.
    HoofdDataModule->ZarnBedrijfDatabase->execSql(S("UPDATE bdrksn SET LaatsteFaktuurNummer = 'abc' WHERE Nummer = ?"),
                                                  {Bedrijf});
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    // The concept is refused too, although it stores no number: it takes its numbers from the same
    // counter.
    for (const char *soort : {"Afdrukken", "Concept bekijken"}) {
        Kies("SoortVerwerkingComboBox", S(soort));
        testenv::script().clear();
        Uitvoeren();
        EXPECT_EQ(texts(), QStringList({S("De teller van de faktuurnummers van bedrijf 1 (\"Laatste Factuurnummer\" "
                                          "in de bedrijfskonstanten) is beschadigd: \"abc\". Er is niets gewijzigd; "
                                          "herstel eerst de teller.")}))
            << soort;
    }
    EXPECT_EQ(Orders(), QStringList({S("1:2:0")}));
    EXPECT_EQ(Afdrukken(), 0);
}

// "Uitvoer naar..." opens centred; Esc and its close button leave the
// choice unmade and nothing is printed.
TEST_F(Fakturering, TheOutputChoiceCanBeCancelledWithEscOrItsCloseButton)
{
    // An order in status 3 has been printed, so there is something to copy and the absence of a
    // print is due to the cancelling.
    Order(1, 7, "2", 3);
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Kies("SoortVerwerkingComboBox", S("Kopieen"));
    struct Geval { const char *naam; void (*sluit)(QWidget *); };
    const Geval gevallen[] = {
        {"Esc", [](QWidget *w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape); }},
        {"close button", [](QWidget *w) { w->close(); }},
    };
    for (const Geval &g : gevallen) {
        bool gecentreerd = false, dicht = false;
        // Runs inside Uitvoeren() below, while the locals it refers to still exist.
        testenv::script().onModal([&](QWidget *w) {
            EXPECT_EQ(w->objectName(), S("UitvoerKeuzeForm"));
            // Both centres are rounded to whole pixels, so a distance of 1 still counts as
            // centred.
            gecentreerd = (w->frameGeometry().center() - w->screen()->availableGeometry().center()).manhattanLength() <= 1;
            // The user picks the printer, then thinks better of it.
            auto *printer = w->findChild<QRadioButton *>(S("PrinterRadioButton"));
            QTest::mouseClick(printer, Qt::LeftButton, {}, QPoint(4, printer->height() / 2));
            g.sluit(w);
            // Looked at before the handler returns, so it shows that the key or the button closed
            // the dialog, and not the result given back below.
            dicht = !w->isVisible();
            return dlg::mrCancel;
        });
        Uitvoeren();
        EXPECT_TRUE(gecentreerd) << g.naam;
        EXPECT_TRUE(dicht) << g.naam;
        EXPECT_EQ(Afdrukken(), 0) << g.naam;
        // The printer was clicked before the cancelling, yet the output is still the screen: the
        // choice counts only once it is confirmed.
        EXPECT_TRUE(form->AfdrukNaarScherm) << g.naam;
        EXPECT_EQ(testenv::script().last()->result, dlg::mrCancel) << g.naam;
    }
}

} // namespace
