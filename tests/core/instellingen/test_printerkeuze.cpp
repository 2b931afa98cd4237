// Printer and tray per document kind: the store's cases, the not-found
// message and fall-back, and the selection window driven as a user would.

#include "core/instellingen/printerkeuze.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/printsystem.h"
#include "platform/report/report.h"
#include "platform/settings/settings.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using report::Tray;

namespace {

// Checks one printer store from both ends: the selection window writes it, and a report reads it
// back to pick its printer and tray. A test builds an Env, seeds the store or works the window,
// then prints a KindReport and looks at the job the static print system recorded. Window and
// report find the store through the one pointer given to SetPrinterRegIni, so an Env has to exist
// before either is used and must outlive both. Windows free themselves after closing, which the
// tests follow with a QPointer and an explicit flush of deferred deletes.
struct Env {
    report::StaticPrintSystem printers;
    std::unique_ptr<settings::RegIniFile> regIni;
    Env()
    {
        // The config folder is redirected before the store is made, so each Env starts with an
        // empty store and no choice of an earlier one shows through.
        settings::setConfigFolder(testenv::freshDir(QStringLiteral("config")));
        regIni = std::make_unique<settings::RegIniFile>(QStringLiteral("Software\\velquist\\zarn5"));
        SetPrinterRegIni(regIni.get());
        // The order of adding counts: Kantoor is the printer that default jobs land on, and
        // Magazijn has index 1, which the lookup test expects.
        printers.addPrinter(QStringLiteral("Kantoor"), {{QStringLiteral("Automatisch"), 7}, {QStringLiteral("Lade 1"), 258}});
        // The last tray is built for two limits at once: its name of 40 characters is longer than
        // the 24 the window shows, and its bin 0x1FF does not fit in one byte.
        printers.addPrinter(QStringLiteral("Magazijn"),
                            {{QStringLiteral("Bovenste lade"), 1}, {QStringLiteral("Onderste lade"), 2},
                             {QStringLiteral("Handinvoer met een heel lange naam erbij"), 0x1FF}});
        // Has no trays, and a name that draws the warning when it is chosen. With it there are
        // three printers, so a printer list holds four lines, the standard one included.
        printers.addPrinter(QStringLiteral("Rendering Subsystem Fax"));
    }
    // The shared pointer is cleared in the body, before the member regIni is destroyed, so nothing
    // can reach a store that is gone.
    ~Env()
    {
        SetPrinterRegIni(nullptr);
        settings::setConfigFolder(QString());
    }
    // The fallback texts here and in readInt are values the window does not write, so a missing
    // key differs from an empty text or a tray 0.
    QString read(const QString &name) { return regIni->readString(QStringLiteral("Printer"), name, QStringLiteral("<geen>")); }
    // Asks for "printer" in small letters where the text is read from "Printer"; the checks rely
    // on section names being found without regard to case.
    int readInt(const QString &name) { return regIni->readInteger(QStringLiteral("printer"), name, -99); }
};

// A report of one page whose set-up takes the kind's printer and tray.
struct KindReport {
    // One row gives one detail band and so one page. It is declared before the report, which keeps
    // a pointer to it, and is therefore destroyed after it.
    report::ListCursor data{{QStringLiteral("N")}, {{1}}};
    report::Report r;
    explicit KindReport(const QString &kind)
    {
        r.setDataSet(&data);
        r.addBand(report::BandType::Detail, QStringLiteral("Regel"), 5)->addField("n", "N", QRectF(0, 0, 10, 5));
        // The choice is applied when print() runs, not when the report is built, so a store or an
        // output bin changed in between still counts. The kind is captured by value because the
        // call comes after the constructor has returned.
        r.beforePrint([kind](report::Report &rep) {
            RapportPrinterInstellen(rep, kind);
            return true;
        });
    }
};

// The window has no parent and deletes itself after closing. The QPointer turns null at that
// moment, which lets a test see that it is really gone.
QPointer<TPrintersSelectForm> openWindow()
{
    auto *w = new TPrintersSelectForm;
    w->show();
    return w;
}

// Runs the deferred deletes, as the event loop would after a close.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Types key by key, so the window also meets the unfinished texts: for "bak=7" it passes "bak="
// first. What the store holds after the last key is what the tests check.
void typeInto(QComboBox *box, const QString &text)
{
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), text);
}

} // namespace

TEST(PrinterPerKind, EmptyStoreShowsAndWritesStandaardPrinter)
{
    Env env;
    QPointer<TPrintersSelectForm> w = openWindow();
    // The kind's name serves three times: as the object name of its printer box, as its key in the
    // store and, with "Bak" added, as the name of its tray box.
    for (const QString &kind : PrinterSoorten) {
        auto *box = w->findChild<QComboBox *>(kind);
        ASSERT_NE(box, nullptr) << kind.toStdString();
        EXPECT_EQ(box->currentText(), StandaardPrinter);
        EXPECT_EQ(box->itemText(0), StandaardPrinter);
        EXPECT_EQ(box->count(), 4);
        // Nobody has chosen anything yet, so opening the window is enough to write the standard
        // entry.
        EXPECT_EQ(env.read(kind), StandaardPrinter);
        EXPECT_EQ(w->findChild<QComboBox *>(kind + QStringLiteral("Bak"))->count(), 0);   // no trays to read
    }
    w->close();
    // Closing only schedules the delete; without this flush the pointer would still be set on the
    // next line.
    flushDeletes();
    EXPECT_TRUE(w.isNull());   // frees itself

    // Its reports print on the default printer without a message.
    KindReport rep(QStringLiteral("FactuurPrinter"));
    ASSERT_TRUE(rep.r.print());
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    ASSERT_EQ(env.printers.jobs().size(), 1);
    EXPECT_EQ(env.printers.jobs()[0].printer, "Kantoor");
    // With no tray stored the job carries 0, the value for no tray set.
    EXPECT_EQ(env.printers.jobs()[0].tray, 0);
}

TEST(PrinterPerKind, TypedBakSevenIsStoredAndUsedByTheNextReport)
{
    // Case and surrounding spaces do not matter for the number, yet the name is stored exactly as
    // typed, spaces included.
    const char *typed[] = {"bak=7", "BAK=7", " Bak=7 "};
    for (const char *t : typed) {
        // A new Env for each spelling gives an empty store and an empty job list, so the count of
        // one job below holds every time.
        Env env;
        QPointer<TPrintersSelectForm> w = openWindow();
        auto *tray = w->findChild<QComboBox *>(QStringLiteral("AfleverbonPrinterBak"));
        typeInto(tray, QString::fromLatin1(t));
        EXPECT_EQ(env.readInt(QStringLiteral("AfleverbonPrinterBak")), 7) << t;
        EXPECT_EQ(env.read(QStringLiteral("AfleverbonPrinterBakNaam")), QString::fromLatin1(t));
        w->AfsluitenBitBtn->click();
        flushDeletes();
        EXPECT_TRUE(w.isNull());
        // Read again after closing, since closing must not replace the typed tray by something
        // from the list.
        EXPECT_EQ(env.readInt(QStringLiteral("AfleverbonPrinterBak")), 7);

        KindReport rep(QStringLiteral("AfleverbonPrinter"));
        ASSERT_TRUE(rep.r.print());
        ASSERT_EQ(env.printers.jobs().size(), 1);
        EXPECT_EQ(env.printers.jobs()[0].tray, 7);
    }
}

TEST(PrinterPerKind, AStoreThatCannotBeWrittenIsToldOnce)
{
    Env env;
    // A folder where the store's file should be: every write fails.
    ASSERT_TRUE(QDir(settings::configFolder()).mkpath(QStringLiteral("registry-current-user.json")));
    QPointer<TPrintersSelectForm> w = openWindow();
    auto *tray = w->findChild<QComboBox *>(QStringLiteral("AfleverbonPrinterBak"));
    typeInto(tray, QStringLiteral("bak=7"));
    // Opening and typing have both tried to write by now, and all of it failed; still just one
    // message may appear.
    QTest::mouseClick(w->AfsluitenBitBtn, Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(testenv::script().texts(), QStringList{PrinterkeuzeNietOpgeslagenMelding});
    ASSERT_EQ(testenv::script().shown().size(), 1);
    EXPECT_EQ(testenv::script().shown()[0].icon, dlg::Icon::Error);
}

TEST(PrinterPerKind, BakTextsThatAreNoNumber)
{
    // Only the first two places are filled, the others are 0. Index 1 therefore stands for bin 5,
    // and a text starting with "bak=" must give 0 without falling back on that index.
    const std::array<int, 10> nummers{4, 5};
    EXPECT_EQ(BakNummer(QStringLiteral("bak=x"), 1, nummers), 0);
    EXPECT_EQ(BakNummer(QStringLiteral("bak="), 1, nummers), 0);
    EXPECT_EQ(BakNummer(QStringLiteral("Lade"), 1, nummers), 5);
    // Index -1 means no line of the list is chosen; it must give 0 and not be used as a place in
    // the array.
    EXPECT_EQ(BakNummer(QStringLiteral("Lade"), -1, nummers), 0);
}

TEST(PrinterPerKind, ChoosingAPrinterListsItsTraysWithLowBytesOfTheirBins)
{
    Env env;
    QPointer<TPrintersSelectForm> w = openWindow();
    auto *printer = w->findChild<QComboBox *>(QStringLiteral("DiversenPrinter"));
    auto *tray = w->findChild<QComboBox *>(QStringLiteral("DiversenPrinterBak"));
    printer->setCurrentIndex(printer->findText(QStringLiteral("Magazijn")));
    // Setting the index from code does not send textActivated, which Qt keeps for a choice by the
    // user, so the test sends it itself.
    emit printer->textActivated(printer->currentText());
    ASSERT_EQ(tray->count(), 3);
    EXPECT_EQ(tray->currentIndex(), 0);
    // The cut falls after the space behind "heel", so the shown name ends in a space.
    EXPECT_EQ(tray->itemText(2), QStringLiteral("Handinvoer met een heel ").left(24));
    // Row 4 belongs to DiversenPrinter, the same number SoortVanNaam gives for its tray box.
    EXPECT_EQ(w->PrinterBakNummers[4][0], 1);
    EXPECT_EQ(w->PrinterBakNummers[4][2], 255);   // 0x1FF

    // Leaving the printer choice stores it.
    w->PrinterExit(printer);
    EXPECT_EQ(env.read(QStringLiteral("DiversenPrinter")), "Magazijn");

    tray->setCurrentIndex(1);
    // A tray is stored as soon as it is chosen, number and name together; unlike the printer it
    // does not wait for the box to be left.
    emit tray->textActivated(tray->currentText());
    EXPECT_EQ(env.readInt(QStringLiteral("DiversenPrinterBak")), 2);
    EXPECT_EQ(env.read(QStringLiteral("DiversenPrinterBakNaam")), "Onderste lade");
    w->AfsluitenBitBtn->click();

    // Opening again shows the stored choice and closing keeps it.
    w = openWindow();
    // The tray box has to be looked up again, as the old pointer belongs to the window that was
    // just closed.
    tray = w->findChild<QComboBox *>(QStringLiteral("DiversenPrinterBak"));
    EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("DiversenPrinter"))->currentText(), "Magazijn");
    EXPECT_EQ(tray->currentText(), "Onderste lade");
    w->AfsluitenBitBtn->click();
    EXPECT_EQ(env.readInt(QStringLiteral("DiversenPrinterBak")), 2);

    KindReport rep(QStringLiteral("DiversenPrinter"));
    ASSERT_TRUE(rep.r.print());
    EXPECT_EQ(env.printers.jobs().last().printer, "Magazijn");
    EXPECT_EQ(env.printers.jobs().last().tray, 2);
}

TEST(PrinterPerKind, OfTwoTraysOfOneNameTheChosenOneCounts)
{
    Env env;
    env.printers.addPrinter(QStringLiteral("Dubbel"), {{QStringLiteral("Lade"), 3}, {QStringLiteral("Lade"), 4}});
    // Stored before the window opens, so that opening it already lists the trays of this printer.
    env.regIni->writeString(QStringLiteral("Printer"), QStringLiteral("BestelbonPrinter"), QStringLiteral("Dubbel"));
    QPointer<TPrintersSelectForm> w = openWindow();
    auto *tray = w->findChild<QComboBox *>(QStringLiteral("BestelbonPrinterBak"));
    ASSERT_EQ(tray->count(), 2);
    tray->setCurrentIndex(1);
    emit tray->textActivated(tray->currentText());
    // The chosen line decides, not the name: a search for "Lade" would stop at the first one and
    // give bin 3.
    EXPECT_EQ(env.readInt(QStringLiteral("BestelbonPrinterBak")), 4);
    // Typing the same name in small letters must keep bin 4 and not fall back to the first match.
    typeInto(tray, QStringLiteral("lade"));
    EXPECT_EQ(env.readInt(QStringLiteral("BestelbonPrinterBak")), 4);
    w->close();
}

TEST(PrinterPerKind, ChoosingARenderingSubsystemPrinterWarns)
{
    Env env;
    QPointer<TPrintersSelectForm> w = openWindow();
    auto *printer = w->findChild<QComboBox *>(QStringLiteral("BestelbonPrinter"));
    printer->setCurrentIndex(printer->findText(QStringLiteral("Rendering Subsystem Fax")));
    emit printer->textActivated(printer->currentText());
    ASSERT_EQ(testenv::script().texts(), QStringList{OngeldigePrinterMelding});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    printer->setCurrentIndex(printer->findText(QStringLiteral("Kantoor")));
    emit printer->textActivated(printer->currentText());
    // Still the one message from before: choosing an ordinary printer adds none, and its two trays
    // are listed.
    EXPECT_EQ(testenv::script().texts().size(), 1);
    EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("BestelbonPrinterBak"))->count(), 2);
    w->close();
}

TEST(PrinterPerKind, MissingPrinterGivesTheMessageAndFallsBackToTheDefault)
{
    Env env;
    env.regIni->writeString(QStringLiteral("Printer"), QStringLiteral("FactuurPrinter"), QStringLiteral("magazijn"));
    EXPECT_EQ(GetPrinterIndex(QStringLiteral("FactuurPrinter")), 1);   // without regard to case
    EXPECT_TRUE(testenv::script().texts().isEmpty());

    // The store still names the printer after it is gone, so the lookup during print() fails,
    // gives the message and leaves index -1, the default printer.
    env.printers.removePrinter(QStringLiteral("Magazijn"));
    KindReport rep(QStringLiteral("FactuurPrinter"));
    ASSERT_TRUE(rep.r.print());
    ASSERT_EQ(testenv::script().texts(), QStringList{PrinterNietGevondenMelding});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    EXPECT_EQ(rep.r.printerIndex(), -1);
    ASSERT_EQ(env.printers.jobs().size(), 1);
    EXPECT_EQ(env.printers.jobs()[0].printer, "Kantoor");
}

TEST(PrinterPerKind, ACapturedRunGivesNoMissingPrinterMessage)
{
    Env env;
    env.regIni->writeString(QStringLiteral("Printer"), QStringLiteral("FactuurPrinter"), QStringLiteral("Weg"));
    // With this variable set, the run goes to the folder and not to a printer, so a missing
    // printer is no reason for a message and no job is recorded.
    qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(testenv::freshDir(QStringLiteral("afdrukken"))));
    KindReport rep(QStringLiteral("FactuurPrinter"));
    const bool printed = rep.r.print();
    // Unset before the first check, because a failing ASSERT leaves the test at once and later
    // tests would then print to the folder too.
    qunsetenv("FACTURERING_RAPPORT_MAP");
    ASSERT_TRUE(printed);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_TRUE(env.printers.jobs().isEmpty());
}

TEST(PrinterPerKind, KindOfATrayChoiceByName)
{
    EXPECT_EQ(TPrintersSelectForm::SoortVanNaam(QStringLiteral("DiversenPrinterBak")), 4);
    // Names are compared without regard to case, and a name that fits no kind gives 0.
    EXPECT_EQ(TPrintersSelectForm::SoortVanNaam(QStringLiteral("etikettenprinterbak")), 3);
    EXPECT_EQ(TPrintersSelectForm::SoortVanNaam(QStringLiteral("IetsAnders")), 0);
}

TEST(PrinterPerKind, NoMoreThanTenTraysAKind)
{
    Env env;
    QList<Tray> many;
    // Tray i gets bin i, so the last place kept, index 9, must hold 10; trays 11 to 14 are
    // dropped.
    for (int i = 1; i <= 14; ++i)
        many.append({QStringLiteral("Lade %1").arg(i), i});
    env.printers.addPrinter(QStringLiteral("Groot"), many);
    env.regIni->writeString(QStringLiteral("Printer"), QStringLiteral("EtikettenPrinter"), QStringLiteral("Groot"));
    QPointer<TPrintersSelectForm> w = openWindow();
    EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("EtikettenPrinterBak"))->count(), 10);
    EXPECT_EQ(w->PrinterBakNummers[3][9], 10);
    w->close();
}

// The printer picked for a kind is stored when the user leaves the choice:
// by Tab, by clicking "&Afsluiten", or by its key Alt+A, which leaves the
// focus where it is.
TEST(PrinterPerKind, APickedPrinterIsStoredWhenTheUserLeavesTheChoice)
{
    enum class Verlaten { Tab, KlikAfsluiten, AltA };
    const struct {
        const char *naam;
        Verlaten hoe;
    } gevallen[] = {{"Tab", Verlaten::Tab}, {"klik op Afsluiten", Verlaten::KlikAfsluiten}, {"Alt+A", Verlaten::AltA}};
    for (const auto &g : gevallen) {
        Env env;
        QPointer<TPrintersSelectForm> w = openWindow();
        w->activateWindow();
        // Focus changes and Alt keys only work as for a user in the active window, so the test
        // waits for that first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << g.naam;
        auto *printer = w->findChild<QComboBox *>(QStringLiteral("AfleverbonPrinter"));
        printer->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(printer->hasFocus()) << g.naam;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // "Standaard printer" -> "Kantoor"
        ASSERT_EQ(printer->currentText(), QStringLiteral("Kantoor")) << g.naam;
        // The pick alone is not stored yet. This check makes sure that it is the leaving below
        // that writes it.
        EXPECT_EQ(env.read(QStringLiteral("AfleverbonPrinter")), StandaardPrinter) << g.naam;
        switch (g.hoe) {
        case Verlaten::Tab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_FALSE(printer->hasFocus()) << g.naam;
            break;
        case Verlaten::KlikAfsluiten: QTest::mouseClick(w->AfsluitenBitBtn, Qt::LeftButton); break;
        case Verlaten::AltA:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
            // A mnemonic presses its button a moment later, as a click shows.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 2000)) << g.naam;
            break;
        }
        EXPECT_EQ(env.read(QStringLiteral("AfleverbonPrinter")), QStringLiteral("Kantoor")) << g.naam;
        // After Tab the window is still open and has to be closed here; after Alt+A it may already
        // have been deleted while waiting.
        if (w)
            w->close();
        flushDeletes();
        EXPECT_TRUE(w.isNull()) << g.naam;
    }
}

// A stored tray 0 means none is set: a report with a tray of its own keeps it.
TEST(PrinterPerKind, TrayZeroLeavesTheReportsOwnTray)
{
    Env env;
    env.regIni->writeString(QStringLiteral("Printer"), QStringLiteral("DiversenPrinter"), QStringLiteral("Magazijn"));
    // The report's own tray is 5. A stored 0 leaves that 5 in place, a stored 2 replaces it.
    const struct {
        int opgeslagen;
        int verwacht;
    } gevallen[] = {{0, 5}, {2, 2}};
    for (const auto &g : gevallen) {
        env.regIni->writeInteger(QStringLiteral("Printer"), QStringLiteral("DiversenPrinterBak"), g.opgeslagen);
        KindReport rep(QStringLiteral("DiversenPrinter"));
        // Set before print(), so the kind's set-up runs later and could overwrite it.
        rep.r.setOutputBin(5);
        ASSERT_TRUE(rep.r.print());
        // Both cases share one Env and its job list grows, hence the last job and not the first.
        EXPECT_EQ(env.printers.jobs().last().printer, "Magazijn");
        EXPECT_EQ(env.printers.jobs().last().tray, g.verwacht) << g.opgeslagen;
    }
}
