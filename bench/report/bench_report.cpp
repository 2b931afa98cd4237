// Prints a 1,000-page list (50 rows a page, a group footer with a sum per
// 50 rows) to text and to PDF and reports pages per second, next to a plain
// loop that formats the same values without the report layer.
//
//   bench_report [pages] [pdf-path]

#include "platform/report/format.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace report;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    QTemporaryDir tmp;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.filePath(QStringLiteral("lijst.pdf"));

    // 297 mm - 2 x 10 margins - 12 header - 8 footer = 257 mm of body:
    // 48 rows of 5 mm and a 6 mm group footer, one group a page.
    const int rowsPerPage = 48;
    ListCursor data({QStringLiteral("Kode"), QStringLiteral("Omschrijving"), QStringLiteral("Groep"),
                     QStringLiteral("Prijs")});
    for (int i = 0; i < pages * rowsPerPage; ++i)
        data.addRow({i + 1, QStringLiteral("Artikel %1").arg(i + 1), i / rowsPerPage, 1.25 + (i % 97) * 0.5});

    Report r;
    r.setTitle(QStringLiteral("Overzicht artikelen"));
    r.setDataSet(&data);
    r.setMargins(10, 10, 10, 10);
    Band *ph = r.addBand(BandType::PageHeader, QStringLiteral("Kop"), 12);
    ph->addLabel("t", "Overzicht artikelen", QRectF(60, 0, 80, 7))->setFontSize(14);
    ph->addSysData("d", SysData::Date, QRectF(160, 0, 30, 5));
    ph->addLine("l", QRectF(0, 10, 190, 0));
    Group *g = r.addGroup(QStringLiteral("Groep"), QStringLiteral("Groep"), 0);
    g->header()->setForceNewPage(true);
    Band *d = r.addBand(BandType::Detail, QStringLiteral("Regel"), 5);
    d->addField("k", "Kode", QRectF(0, 0, 20, 5));
    d->addField("o", "Omschrijving", QRectF(25, 0, 80, 5));
    d->addField("p", "Prijs", QRectF(150, 0, 30, 5), "#,###0.00")->alignRight();
    Band *gf = g->addFooter(QStringLiteral("Totaal"), 6);
    gf->addSum("s", "Prijs", QRectF(150, 0, 30, 5), "#,###0.00")->alignRight();
    Band *pf = r.addBand(BandType::PageFooter, QStringLiteral("Voet"), 8);
    pf->addSysData("p", SysData::PageNumber, QRectF(80, 2, 30, 5), "Pagina ")->alignCenter();

    QElapsedTimer t;
    t.start();
    r.prepare();
    QString text = r.text();
    const double textSec = t.nsecsElapsed() / 1e9;
    const int made = r.pageCount();

    t.restart();
    QString error;
    const bool ok = r.exportPdf(pdf, &error);
    const double pdfSec = t.nsecsElapsed() / 1e9;

    // The same values formatted in a plain loop, without bands or pages.
    t.restart();
    QString plain;
    data.first();
    while (!data.eof()) {
        plain += formatValue(data.value(QStringLiteral("Kode"))) + u'\t'
            + formatValue(data.value(QStringLiteral("Omschrijving"))) + u'\t'
            + formatValue(data.value(QStringLiteral("Prijs")), QStringLiteral("#,###0.00")) + u'\n';
        data.next();
    }
    const double plainSec = t.nsecsElapsed() / 1e9;

    std::printf("pages: %d (rows %d)%s\n", made, pages * rowsPerPage, ok ? "" : " PDF FAILED");
    if (!ok)
        std::printf("  %s\n", qPrintable(error));
    std::printf("to text: %.3f s, %.0f pages/s (plain formatting loop %.3f s, ratio %.1f)\n", textSec,
                made / textSec, plainSec, textSec / plainSec);
    std::printf("to PDF:  %.3f s, %.0f pages/s (run and write)\n", pdfSec, made / pdfSec);
    return ok && made == pages && text.size() > plain.size() / 2 ? 0 : 1;
}
