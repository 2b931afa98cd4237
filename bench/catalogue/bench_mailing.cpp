// The mailing export on 10,000 customers, through the program and through
// the sqlite3 C API on the same data, in one run:
//  - "Selectie erbij" on a selection field from the starting bounds (nearly
//    every customer chosen): the window's click, the rule's walk alone and
//    the raw walk with the same comparison and the same sorted list;
//  - "Exporteren" of the 10,000 listed customers: the window's click (file
//    written and put in place), the rule's lines alone, and the raw way: one
//    prepared look-up per number with its salutation joined, the same line
//    format, written straight to the file.
// Times are the best of five runs; the ratios program / raw are printed.
//
//   bench_mailing [folder]      (default: a temporary folder)

#include "bestof.h"
#include "catalogusmap.h"
#include "rawsqlite.h"
#include "catalogue/catalogtables.h"
#include "catalogue/mailing/afdrukkenmailing.h"
#include "catalogue/mailing/mailingregels.h"
#include "core/start/hoofddatamodule.h"
#include "core/tabellen/tabelcatalogus.h"
#include "core/start/programmamap.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"
#include "platform/shell/shell.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using bench::best;
using bench::Raw;

// Customers are numbered 1 to kKlanten. The printed texts spell out 10,000 themselves, so a change
// here has to be made there as well.
constexpr int kKlanten = 10000;
// Takes the sums of the table walk, and main's return value reads it, so the fields fetched in
// that walk have a use and the compiler cannot drop them.
qint64 g_som = 0;
// Picked with i % 8. The mixed case makes the upper-casing in the comparison matter, and the empty
// one (customers 6, 14, 22 and so on, 1,250 of 10,000) can never be chosen by the raw walk.
const char *const kZaken[] = {"WINKEL", "markt", "Horeca", "KANTINE", "zorg", "BAKKER", "", "Instelling"};
// Picked with i % 5, so customers 4, 9, 14 and so on have an empty salutation code.
const char *const kTitels[] = {"DHR", "MEVR", "FAM", "AAN", ""};

// Fills both tables under one transaction. The CatalogusMap lives only inside this function; main
// reaches the same folder later through its aliases and through Raw.
void maakKlanten(const QString &map)
{
    bench::CatalogusMap m(map);
    db::Database &d = m.database;
    d.startTransaction();
    db::Table titels(&d, QStringLiteral("titaan"));
    titels.open();
    for (const char *kode : kTitels) {
        // The empty code gets no salutation row, so the export also meets customers without a
        // match in titaan.
        if (!*kode)
            continue;
        titels.append();
        titels.fieldByName(QStringLiteral("Kode")).setAsString(QLatin1String(kode));
        titels.fieldByName(QStringLiteral("AanhefTekst")).setAsString(QStringLiteral("Geachte ") + QLatin1String(kode));
        titels.post();
    }
    db::Table t(&d, QStringLiteral("debavl"));
    t.open();
    // Writes into the current row of t, so it belongs between append and post.
    const auto zet = [&t](const char *veld, const QString &waarde) { t.fieldByName(QLatin1String(veld)).setAsString(waarde); };
    for (int i = 1; i <= kKlanten; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(i);
        // The quotes inside the name make the export's line format deal with a quote within a
        // value on every line.
        zet("DebiteurNaam", QStringLiteral("Bakkerij \"De Korenbloem\" %1").arg(i));
        zet("DebiteurStraatnaam", QStringLiteral("Dorpsstraat"));
        zet("DebiteurHuisnummer", QString::number(i % 200 + 1));
        // Stays at four digits: customer 8999 gets 9999, customer 9000 starts again at 1000.
        zet("DebiteurPostcode", QStringLiteral("%1 AB").arg(1000 + i % 9000));
        zet("DebiteurWoonplaats", QStringLiteral("Utrecht"));
        // The é takes two bytes in UTF-8 and one in Windows-1252, so the conversion of each
        // exported line has real work to do.
        zet("AfleverNaam", QStringLiteral("Caf\u00e9 %1").arg(i));
        zet("AfleverStraatnaam", QStringLiteral("Kerkplein"));
        zet("AfleverHuisnummer", QString::number(i % 50 + 1));
        zet("AfleverPostcode", QStringLiteral("%1 CD").arg(1000 + i % 9000));
        zet("AfleverWoonplaats", QStringLiteral("Zeist"));
        zet("AfleverKontaktpersoon", QStringLiteral("J. de Vries"));
        zet("TitulatuurEnAanhefKode", QLatin1String(kTitels[i % 5]));
        zet("SelectieVeld1", QLatin1String(kZaken[i % 8]));
        t.post();
    }
    d.commit();
}

// Copies the column, so the result outlives the next step or reset of the statement. A NULL column
// gives an empty string, which the export relies on for customers without a salutation.
QString tekst(sqlite3_stmt *st, int kolom)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, kolom)),
                             sqlite3_column_bytes(st, kolom));
}

// Raises only a to z (code 97 becomes 65); é and other letters outside ASCII stay as they are. The
// argument is a copy, so the caller's string keeps its case.
QString hoofdletters(QString t)
{
    for (QChar &c : t)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return t;
}

// The window's "Selectie erbij" with a fresh window each run (made and shown
// outside the time).
double vensterKlik(const char *knop, const std::function<void(TMailingSelectieForm &)> &voorbereiden)
{
    // Higher than any real time, so the first run always replaces it.
    double b = 1e300;
    for (int i = 0; i < 5; ++i) {
        auto *w = new TAfdrukkenMailingForm;
        w->show();
        QApplication::processEvents();
        // Runs after the window is shown and before the clock starts, so choices made here are not
        // measured.
        voorbereiden(*w);
        // Found by object name; renaming the button in the window gives a null pointer here, and
        // the click needs a real widget.
        auto *k = w->findChild<QPushButton *>(QLatin1String(knop));
        QElapsedTimer t;
        t.start();
        // The click is delivered directly and returns once the button's handler is done, so the
        // elapsed time covers the handler's whole work.
        QTest::mouseClick(k, Qt::LeftButton);
        b = std::min(b, t.nsecsElapsed() / 1e6);
        w->close();
        QApplication::processEvents();
        // processEvents leaves postponed deletions alone when no event loop is running, so they
        // are sent explicitly. Otherwise windows deleted that way would pile up over the runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return b;
}

// Goes two entries down from where the box starts. The order of the entries decides where that
// ends, so a reordered list needs another number of key presses.
void kiesSelectieveld1(TMailingSelectieForm &w)
{
    auto *box = w.findChild<QWidget *>(QStringLiteral("SelectieOpComboBox"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString basis = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    // A program root: the template alias names <root>/Data/Default.
    const QString map = QDir(basis).filePath(QStringLiteral("Data/Default"));
    maakKlanten(map);
    shell::RecordingLauncher launcher; // the document is not really opened

    auto aliases = std::make_unique<db::MemoryAliasConfig>();
    // Both aliases name the folder that the raw side opens too, so all measurements read the same
    // data.
    aliases->setPath(QStringLiteral("ZarnDatabase"), map);
    aliases->setPath(QStringLiteral("ZarnBedrijven"), map);
    // Must exist before the first window or rule call: the rule takes its database from this
    // global, and the windows are made without being handed one.
    HoofdDataModule = new THoofddatamodule(std::move(aliases));

    mailing::Criterium criterium;
    const mailing::BeginWaarden begin = mailing::Begin(mailing::kSelectieveld1, {});
    // Fills the criterion from the starting bounds. The rule and the raw walk both use it, so they
    // compare against the same limits.
    mailing::LeesCriterium(mailing::Soort::Brieven, mailing::kSelectieveld1, begin.van, begin.totEnMet, criterium);
    mailing::Selectie gekozen;

    const double selVenster = vensterKlik("ErbijBitBtn", kiesSelectieveld1);
    const double selRegel = best([&] {
        // Emptied for each run; otherwise later runs would add numbers that are already listed,
        // which is different work.
        gekozen = mailing::Selectie();
        mailing::Selecteer(*HoofdDataModule->ZarnDatabase, criterium, true, gekozen);
    });
    // For comparison: a walk of the table itself (a table reads every
    // column of its rows), reading the same two fields.
    const double selWalk = best([&] {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("debavl.DB"));
        t.setIndexFieldNames(QStringLiteral("DebiteurNummer"));
        t.open();
        db::Field &nummer = t.fieldByName(QStringLiteral("DebiteurNummer"));
        db::Field &veld = t.fieldByName(QStringLiteral("SelectieVeld1"));
        qint64 som = 0;
        for (t.first(); !t.eof(); t.next())
            som += nummer.asInteger() + veld.asString().size();
        g_som += som;
    });
    int rawAantal = 0;
    const double selRaw = best([&] {
        // Opening the connection and preparing the statement are part of the raw time here.
        Raw r(map);
        sqlite3_stmt *st = r.prepare("SELECT DebiteurNummer, SelectieVeld1 FROM debavl ORDER BY DebiteurNummer");
        const QString van = hoofdletters(criterium.van), tm = hoofdletters(criterium.totEnMet);
        QStringList lijst;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString s = tekst(st, 1);
            // Only as many leading characters as the bound has are compared. With an upper bound
            // "M", "markt" becomes "M" and stays, while "WINKEL" becomes "W" and drops out. An
            // empty bound limits nothing, but an empty field is always skipped.
            if (s.isEmpty() || hoofdletters(s.left(van.size())) < van || hoofdletters(s.left(tm.size())) > tm)
                continue;
            const QString n = QString::number(sqlite3_column_int64(st, 0));
            // The list is sorted as text, not by value: after 1 to 9, "10" goes in right behind
            // "1". Rows arriving in number order therefore still need the search, and inserting
            // anywhere else would break it for later rows.
            const auto plek = std::lower_bound(lijst.begin(), lijst.end(), n);
            if (plek == lijst.end() || *plek != n)
                lijst.insert(plek, n);
        }
        sqlite3_finalize(st);
        rawAantal = int(lijst.size());
    });

    mailing::Selectie alle;
    for (int i = 1; i <= kKlanten; ++i)
        alle.VoegToe(QString::number(i));
    // The rule writes here; the raw way adds ".raw" so that it does not overwrite this file.
    const QString bestand = mailing::ExportBestand(basis);
    const double expVenster = vensterKlik("ExportBitBtn", [](TMailingSelectieForm &w) {
        w.Document = QStringLiteral("/dev/null/brief.doc");
        // Fills the list before the clock starts, so only the export click itself is timed.
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("ErbijBitBtn")), Qt::LeftButton);
    });
    QStringList regels;
    const double expRegel = best([&] {
        regels = mailing::ExportRegels(*HoofdDataModule->ZarnDatabase, mailing::Soort::Brieven, alle.Nummers());
        mailing::SchrijfBestand(bestand, regels);
    });
    const double expRaw = best([&] {
        Raw r(map);
        // The LEFT JOIN keeps customers without a salutation row; an inner join would lose every
        // fifth line. The column order is tied to the indexes used below.
        sqlite3_stmt *st = r.prepare(
            "SELECT t.AanhefTekst, d.AfleverKontaktpersoon, d.AfleverNaam, d.AfleverNaam2, d.AfleverStraatnaam, "
            "d.AfleverHuisnummer, d.AfleverPostcode, d.AfleverWoonplaats, d.DebiteurNaam, d.DebiteurNaam2, "
            "d.DebiteurStraatnaam, d.DebiteurHuisnummer, d.DebiteurPostcode, d.DebiteurWoonplaats "
            "FROM debavl d LEFT JOIN titaan t ON t.Kode = d.TitulatuurEnAanhefKode WHERE d.DebiteurNummer = ?");
        QByteArray inhoud = mailing::NaarWindows1252(mailing::KopRegel(mailing::Soort::Brieven)) + "\r\n";
        const QString spatie = QStringLiteral(" ");
        for (const QString &n : alle.Nummers()) {
            sqlite3_bind_int64(st, 1, n.toLongLong());
            if (sqlite3_step(st) == SQLITE_ROW) {
                // Fourteen columns become ten values, street with number and postcode with town
                // joined. Customer 1 gives "Kerkplein 2" and "1001 CD Zeist" for delivery, then
                // "Dorpsstraat 2" and "1001 AB Utrecht".
                const QStringList w = {tekst(st, 0), tekst(st, 1), tekst(st, 2), tekst(st, 3),
                                       tekst(st, 4) + spatie + tekst(st, 5), tekst(st, 6) + spatie + tekst(st, 7),
                                       tekst(st, 8), tekst(st, 9), tekst(st, 10) + spatie + tekst(st, 11),
                                       tekst(st, 12) + spatie + tekst(st, 13)};
                inhoud += mailing::NaarWindows1252(mailing::Regel(w));
                inhoud += "\r\n";
            }
            // Without the reset SQLite refuses to bind the next number.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        QFile f(bestand + QStringLiteral(".raw"));
        f.open(QIODevice::WriteOnly);
        // The whole content is written in one go, and f closes at the end of the lambda, still
        // inside the measured time.
        f.write(inhoud);
    });

    delete HoofdDataModule;
    HoofdDataModule = nullptr;

    std::printf("10,000 customers, best of 5, ms\n");
    std::printf("  \"Selectie erbij\" on Selectieveld 1 (%d chosen, raw %d): window %.2f, rule %.2f, raw %.2f; "
                "window/raw %.2f, rule/raw %.2f\n",
                gekozen.Aantal(), rawAantal, selVenster, selRegel, selRaw, selVenster / selRaw, selRegel / selRaw);
    std::printf("    a table walk reading the same two fields instead: %.2f (walk/raw %.2f)\n", selWalk,
                selWalk / selRaw);
    std::printf("  \"Exporteren\" of 10,000 lines (%lld lines): window %.2f, rule (lines + file) %.2f, raw %.2f; "
                "window/raw %.2f, rule/raw %.2f\n",
                qlonglong(regels.size()), expVenster, expRegel, expRaw, expVenster / expRaw, expRegel / expRaw);
    // The sum is positive, so the exit code is 0.
    return g_som == -1;
}
