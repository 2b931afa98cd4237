// A month of collective invoices per order (300 invoices, 6,500 orders,
// 65,000 rows in the work table) printed to PDF and to the capture folder's
// text, next to the plain list of the report benchmark printed the same two
// ways. The invoices should make at least half the plain list's pages per
// second. Times are the best of three runs.
//
//   bench_layout [rows]      (default 65,000; 10 rows an order)

#include "bestof.h"
#include "lijst.h"
#include "perorderfakturen.h"
#include "programmaroot.h"

#include "invoicing/faktuurperorder.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using bench::best;

constexpr int kFakturen = 300;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rijen = argc > 1 ? std::atoi(argv[1]) : 65000;
    QTemporaryDir tmp;
    bench::MaakPerOrderFakturen(tmp.path(), rijen, kFakturen);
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
