// The customer list on 10,000 customers, in one run: the list by number to
// PDF and to text (pages kept, as a preview or the capture keeps them), the
// list by search fields to text, and the same rows read raw through the
// sqlite3 C API (customers in number order with their route by key), the
// floor of what the list reads. Times are the best of five runs; pages per
// second and the process's peak memory after each kind of run are printed.
//
//   bench_lijsten [customers]      (default 10,000)

#include "bestof.h"
#include "programmaroot.h"
#include "rawsqlite.h"
#include "catalogue/catalogtables.h"
#include "catalogue/lijsten/klantenlijst.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "core/tabellen/kerntabellen.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

using bench::best;

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. It is the highest value
// since the process started and never goes down: a later reading includes what earlier runs used.
double piekMB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024.0;
}

// The company list with company 1, and its folder with n customers spread
// over 20 routes (every 20th on a route that does not exist).
void maakGegevens(const QString &root, int n)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    // Registration comes first, because the catalogue passed here tells which tables the company
    // gets. After this call d is used as an open database.
    bench::MaakBedrijf(root, d, c);
    d.startTransaction();
    db::Table routes(&d, QStringLiteral("rts"));
    routes.open();
    // Routes 1 to 19 exist, while customers get i % 20, which is 0 to 19. Customers 20, 40 and so
    // on therefore point at route 0, which has no row.
    for (int r = 1; r <= 19; ++r) {
        routes.append();
        routes.fieldByName(QStringLiteral("Kode")).setAsInteger(r);
        routes.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("ROUTE %1").arg(r));
        routes.post();
    }
    db::Table t(&d, QStringLiteral("debavl"));
    t.open();
    const char *const namen[] = {"BAKKER", "JANSEN", "DE WIT", "SMIT", "VISSER", "MEIJER", "BOS", "MULDER"};
    for (int i = 1; i <= n; ++i) {
        // Sets one field of the current row, so it may only be called between append and post.
        auto zet = [&t](const char *veld, const QVariant &v) { t.fieldByName(QString::fromLatin1(veld)).setValue(v); };
        t.append();
        const QString naam = QString::fromLatin1(namen[i % 8]);
        zet("DebiteurNummer", i);
        zet("DebiteurNaam", QStringLiteral("%1 %2").arg(naam).arg(i));
        zet("DebiteurStraatnaam", QStringLiteral("Dorpsstraat"));
        zet("DebiteurHuisnummer", QString::number(i % 200));
        zet("DebiteurPostcode", QStringLiteral("3511 AB"));
        zet("DebiteurWoonplaats", QStringLiteral("Utrecht"));
        // The key is at most six characters long, which fits the upper limit "ZZZZZZ" of the list
        // by search fields. The second key is the same for each customer, so the first one decides
        // the order.
        zet("Zoekveld1", naam.left(6));
        zet("Zoekveld2", QStringLiteral("UTR"));
        zet("AfleverNaam", QStringLiteral("Filiaal %1").arg(i));
        zet("AfleverStraatnaam", QStringLiteral("Kerkweg"));
        zet("AfleverHuisnummer", QStringLiteral("2"));
        zet("AfleverPostcode", QStringLiteral("3700 AA"));
        zet("AfleverWoonplaats", QStringLiteral("Zeist"));
        zet("AfleverTelefoon", QStringLiteral("030-1234567"));
        zet("AfleverKontaktpersoon", QStringLiteral("Piet"));
        zet("RouteKode", i % 20);
        zet("FaktuurKode", QString::number(i % 4));
        zet("KontantKeuze", i % 2 ? QStringLiteral("J") : QStringLiteral("N"));
        // Every third customer gets N, and the line above alternates J and N, so the four
        // combinations of the two choices all occur.
        zet("KortingKeuze", i % 3 ? QStringLiteral("J") : QStringLiteral("N"));
        t.post();
    }
    d.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir tmp;
    maakGegevens(tmp.path(), n);
    // Started after maakGegevens has returned, when the session and database used for filling have
    // been destroyed.
    bench::StartHoofdDataModule(tmp.path());
    const QString map = QDir(core::dataFolder(tmp.path())).filePath(QStringLiteral("1"));

    double tijdPdf = 0, tijdTekst = 0, tijdZoek = 0, mbPdf = 0, mbTekst = 0;
    int paginas = 0, zoekPaginas = 0;
    {
        // The block makes sure the list is destroyed before the data module is deleted at the end
        // of main.
        TOntwerpOverzichtDebiteurenForm lijst;
        db::Table &klanten = *HoofdDataModule->DebiteurenTabel;
        HoofdDataModule->RoutesTabel->open();
        // The index comes before the range, since the range values apply to the index's field. 1
        // to 99999999 takes in all the customers and is the same range as in the raw query.
        klanten.setIndexFieldNames(QStringLiteral("DebiteurNummer"));
        klanten.open();
        klanten.setRange({1}, {99999999});
        lijst.ZetZoekvelden(false, {}, {}, {}, {});
        // Keeps the display of progress out of the measured time.
        lijst.QuickRep.showProgress = false;
        const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("klanten.pdf"));
        tijdPdf = best([&] { lijst.QuickRep.exportPdf(pdf); });
        mbPdf = piekMB();
        // Builds the pages without writing a file. pageCount below reads the result of the last
        // run.
        tijdTekst = best([&] { lijst.QuickRep.prepare(); });
        paginas = lijst.QuickRep.pageCount();
        mbTekst = piekMB();
        // The range holds customer numbers and does not fit an index on the search fields, so it
        // is cancelled before the table is closed and opened in the other order.
        klanten.cancelRange();
        klanten.close();
        klanten.setIndexFieldNames(QStringLiteral("Zoekveld1;Zoekveld2"));
        klanten.open();
        // From a space to "ZZZZZZ" on both keys: a space sorts before the letters, so keys such as
        // BAKKER and UTR fall inside and the list holds the same customers as the one by number.
        lijst.ZetZoekvelden(true, QStringLiteral(" "), QStringLiteral("ZZZZZZ"), QStringLiteral(" "),
                            QStringLiteral("ZZZZZZ"));
        tijdZoek = best([&] { lijst.QuickRep.prepare(); });
        zoekPaginas = lijst.QuickRep.pageCount();
        klanten.close();
        HoofdDataModule->RoutesTabel->close();
    }

    bench::Raw raw(map);
    qint64 som = 0;
    const double tijdRaw = best([&] {
        sqlite3_stmt *k = raw.prepare(
            "SELECT DebiteurNummer, DebiteurNaam, DebiteurStraatnaam, DebiteurHuisnummer, DebiteurPostcode, "
            "DebiteurWoonplaats, Zoekveld1, Zoekveld2, AfleverNaam, AfleverStraatnaam, AfleverHuisnummer, "
            "AfleverPostcode, AfleverWoonplaats, AfleverTelefoon, AfleverKontaktpersoon, RouteKode, FaktuurKode, "
            "KontantKeuze, KortingKeuze FROM debavl WHERE DebiteurNummer BETWEEN 1 AND 99999999 ORDER BY DebiteurNummer");
        sqlite3_stmt *r = raw.prepare("SELECT Omschrijving FROM rts WHERE Kode = ?");
        while (sqlite3_step(k) == SQLITE_ROW) {
            // 19 is the number of columns in the SELECT above and must change with it. Asking for
            // the bytes also turns numbers into text, so the columns are really read.
            for (int c = 0; c < 19; ++c)
                som += sqlite3_column_bytes(k, c);
            // Column 15, counted from 0, is RouteKode. A customer on route 0 finds no row and adds
            // nothing, but the statement is reset either way, so that the next code can be bound.
            sqlite3_bind_int(r, 1, sqlite3_column_int(k, 15));
            if (sqlite3_step(r) == SQLITE_ROW)
                som += sqlite3_column_bytes(r, 0);
            sqlite3_reset(r);
        }
        sqlite3_finalize(k);
        sqlite3_finalize(r);
    });

    std::printf("customer list, %d customers, %d pages\n", n, paginas);
    // Pages divided by milliseconds, times 1000, gives pages per second: 400 pages in 2000 ms is
    // 200.
    std::printf("  by number to PDF         %9.1f ms  %7.0f pages/s  peak %6.1f MB\n", tijdPdf, paginas / tijdPdf * 1000,
                mbPdf);
    std::printf("  by number to text (kept) %9.1f ms  %7.0f pages/s  peak %6.1f MB\n", tijdTekst,
                paginas / tijdTekst * 1000, mbTekst);
    std::printf("  by search fields to text %9.1f ms  %7.0f pages/s (%d pages)\n", tijdZoek,
                zoekPaginas / tijdZoek * 1000, zoekPaginas);
    std::printf("  raw sqlite3 rows+route   %9.1f ms  (PDF / raw %.0fx, text / raw %.0fx)\n", tijdRaw, tijdPdf / tijdRaw,
                tijdTekst / tijdRaw);
    // The sum runs on over all the timed runs, so it is not the total of one pass. Printing it
    // keeps the reads from being dropped as unused.
    std::printf("  (checksum %lld)\n", som);
    delete HoofdDataModule;
    return 0;
}
