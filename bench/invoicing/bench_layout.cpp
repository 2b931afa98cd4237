// A month of collective invoices per order (300 invoices, 6,500 orders,
// 65,000 rows in the work table) printed to PDF and to the capture folder's
// text, next to the plain list of the report benchmark printed the same two
// ways. The invoices should make at least half the plain list's pages per
// second. Times are the best of three runs.
//
//   bench_layout [rows]      (default 65,000; 10 rows an order)

#include "bestof.h"
#include "lijst.h"
#include "programmaroot.h"

#include "catalogue/catalogtables.h"
#include "invoicing/faktuurperorder.h"
#include "invoicing/invoicetables.h"
#include "orders/ordertables.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using bench::best;

constexpr int kFakturen = 300;
constexpr int kRegelsPerOrder = 10;

void maakGegevens(const QString &root, int rijen)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    invoicing::registerInvoiceTables(c);
    bench::MaakBedrijf(root, d, c, [](db::Table &t) {
        t.fieldByName(QStringLiteral("BTWHoog")).setAsFloat(21);
        t.fieldByName(QStringLiteral("BTWLaag")).setAsFloat(9);
        t.fieldByName(QStringLiteral("FaktuurBlanco")).setAsString(QStringLiteral("J"));
    });
    d.startTransaction();
    db::Table klanten(&d, QStringLiteral("debavl"));
    klanten.open();
    for (int k = 1; k <= kFakturen; ++k) {
        klanten.append();
        klanten.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(k);
        klanten.fieldByName(QStringLiteral("DebiteurNaam")).setAsString(QStringLiteral("Klant %1").arg(k));
        klanten.fieldByName(QStringLiteral("BTWPlichtig")).setAsString(QStringLiteral("J"));
        klanten.fieldByName(QStringLiteral("KortingKeuze")).setAsString(k % 3 ? QStringLiteral("N") : QStringLiteral("J"));
        klanten.fieldByName(QStringLiteral("OpBakmatrix")).setAsString(k % 2 ? QStringLiteral("J") : QStringLiteral("N"));
        klanten.post();
    }
    db::Table werk(&d, QStringLiteral("fkrvrzpo"));
    werk.open();
    const int orders = rijen / kRegelsPerOrder;
    for (int o = 0; o < orders; ++o) {
        const int klant = 1 + o * kFakturen / orders;
        for (int r = 1; r <= kRegelsPerOrder; ++r) {
            auto zet = [&werk](const char *veld, const QVariant &v) { werk.fieldByName(QString::fromLatin1(veld)).setValue(v); };
            werk.append();
            zet("FaktuurNummer", 5000 + klant);
            zet("OrderNummer", 100000 + o);
            zet("RegelNummer", r);
            zet("DebiteurNummer", klant);
            zet("DebiteurNaam", QStringLiteral("Klant %1").arg(klant));
            zet("DebiteurAdres", QStringLiteral("Dorpsstraat %1").arg(klant));
            zet("DebiteurPlaats", QStringLiteral("3511 AB Utrecht"));
            zet("ArtikelKode", 10 + r);
            zet("Aantal", double(1 + r % 4));
            zet("Prijs", 1.25 + r * 0.5);
            zet("BTW", r % 4 ? QStringLiteral("L") : QStringLiteral("H"));
            zet("Korting", r % 5 ? 0.0 : 5.0);
            zet("NettoBedrag", (1 + r % 4) * (1.25 + r * 0.5));
            zet("OrderDatum", QDate(2026, 11, 1 + o % 30));
            zet("KortingsBedrag", r % 5 ? 0.0 : 0.25);
            zet("ArtikelOmschrijving", QStringLiteral("Artikel %1").arg(10 + r));
            werk.post();
        }
    }
    d.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rijen = argc > 1 ? std::atoi(argv[1]) : 65000;
    QTemporaryDir tmp;
    maakGegevens(tmp.path(), rijen);
    bench::StartHoofdDataModule(tmp.path());
    HoofdDataModule->BedrijfsKonstantenTabel->open();
    HoofdDataModule->BedrijfsKonstantenTabel->findKey({1});
    FaktuurTitel = QStringLiteral("FAKTUUR VOOR:");
    const QString vangst = QDir(tmp.path()).filePath(QStringLiteral("afdrukken"));

    double fPdf = 0, fTekst = 0, lPdf = 0, lTekst = 0;
    int fPaginas = 0, lPaginas = 0;
    {
        TOntwerpVerzamelPerOrderFaktuurForm ontwerp;
        ontwerp.InstellingenBestand = QDir(tmp.path()).filePath(QStringLiteral("VizAved.ini"));
        ontwerp.FaktuurdatumTekst = QStringLiteral("30-11-2026");
        report::Report &r = ontwerp.VerzamelPerOrderFaktuurQuickRep;
        r.showProgress = false;
        db::Table &werk = *HoofdDataModule->VerzamelFaktuurPerDebiteurPerOrderTable;
        werk.open();
        const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("fakturen.pdf"));
        fPdf = best([&] { r.exportPdf(pdf); }, 3);
        fPaginas = r.pageCount();
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(vangst));
        fTekst = best([&] { r.print(); }, 3);
        qunsetenv("FACTURERING_RAPPORT_MAP");
        werk.close();
    }
    {
        bench::Rows rows(fPaginas * bench::kRowsPerPage);
        report::Report r;
        bench::layout(r, &rows);
        r.showProgress = false;
        const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("lijst.pdf"));
        lPdf = best([&] { r.exportPdf(pdf); }, 3);
        lPaginas = r.pageCount();
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(vangst));
        lTekst = best([&] { r.print(); }, 3);
        qunsetenv("FACTURERING_RAPPORT_MAP");
    }
    auto perSec = [](int paginas, double ms) { return paginas / ms * 1000; };
    std::printf("invoices per order, %d rows, %d invoices: %d pages; plain list %d pages\n", rijen, kFakturen, fPaginas,
                lPaginas);
    std::printf("  to PDF   invoices %8.1f ms %7.0f pages/s, list %8.1f ms %7.0f pages/s, ratio %.2f (want >= 0.5)\n",
                fPdf, perSec(fPaginas, fPdf), lPdf, perSec(lPaginas, lPdf), perSec(fPaginas, fPdf) / perSec(lPaginas, lPdf));
    std::printf("  to text  invoices %8.1f ms %7.0f pages/s, list %8.1f ms %7.0f pages/s, ratio %.2f (want >= 0.5)\n",
                fTekst, perSec(fPaginas, fTekst), lTekst, perSec(lPaginas, lTekst),
                perSec(fPaginas, fTekst) / perSec(lPaginas, lTekst));
    HoofdDataModule->BedrijfsKonstantenTabel->close();
    delete HoofdDataModule;
    return 0;
}
