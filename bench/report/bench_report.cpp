// A long list (48 rows a page, a group with a sum per page, page header and
// footer) run to PDF and to the capture folder, against a loop that paints
// the same elements with QPainter straight into a PDF; and the peak memory
// of a long job against a short one (PDF, the capture folder, a preview). Each job runs in a process of its own
// (this program started again), so its peak resident size is its own. The
// rows are computed, not held, so only the report's own memory counts.
//
//   bench_report [pages] [pdf|capture|preview]   (default 10,000 pages, every
//   kind; the short job has 100)

#include "lijst.h"
#include "platform/report/format.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace report;

namespace {

using bench::kRowsPerPage;
using bench::kode;
using bench::omschrijving;
using bench::prijs;
using bench::Rows;
using bench::layout;

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The same page elements painted straight into a PDF.
bool paintLoop(int pages, const QString &path)
{
    QPdfWriter w(path);
    w.setResolution(300);
    QPageLayout full(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    full.setMode(QPageLayout::FullPageMode);
    w.setPageLayout(full);
    QPainter p;
    if (!p.begin(&w))
        return false;
    const double mm = 300 / 25.4;
    auto rect = [&](double x, double y, double wd, double h) { return QRectF(x * mm, y * mm, wd * mm, h * mm); };
    QFont base(QStringLiteral("Arial"), 10);
    QFont title = base;
    title.setPointSizeF(14);
    const QString date = formatValue(QDate::currentDate());
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            w.newPage();
        p.setPen(Qt::black);
        p.setFont(title);
        p.drawText(rect(70, 10, 80, 7), topLeft, QStringLiteral("Overzicht artikelen"));
        p.setFont(base);
        p.drawText(rect(170, 10, 30, 5), topLeft, date);
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, 0.2 * mm));
        p.setPen(pen);
        p.drawLine(rect(10, 20, 190, 0).topLeft(), rect(10, 20, 190, 0).bottomRight());
        p.setPen(Qt::black);
        double y = 22, sum = 0;
        for (int r = 0; r < kRowsPerPage; ++r, y += 5) {
            const int i = page * kRowsPerPage + r;
            sum += prijs(i);
            p.drawText(rect(10, y, 20, 5), topLeft, formatValue(kode(i)));
            p.drawText(rect(35, y, 80, 5), topLeft, omschrijving(i));
            p.drawText(rect(160, y, 30, 5), Qt::AlignRight | Qt::AlignTop,
                       formatValue(prijs(i), QStringLiteral("#,###0.00")));
        }
        p.drawText(rect(160, y, 30, 5), Qt::AlignRight | Qt::AlignTop, formatValue(sum, QStringLiteral("#,###0.00")));
        p.drawText(rect(90, 281, 30, 5), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Pagina %1").arg(page + 1));
    }
    return p.end();
}

// One job; prints "seconds peak-kb pages".
int job(const QString &kind, int pages, const QString &folder)
{
    QElapsedTimer t;
    t.start();
    int made = 0;
    bool ok = false;
    if (kind == QLatin1String("loop")) {
        ok = paintLoop(pages, folder + QStringLiteral("/loop.pdf"));
        made = pages;
    } else {
        Rows rows(pages * kRowsPerPage);
        Report r;
        layout(r, &rows);
        r.showProgress = false;
        QString error;
        if (kind == QLatin1String("pdf")) {
            ok = r.exportPdf(folder + QStringLiteral("/lijst.pdf"), &error);
        } else if (kind == QLatin1String("preview")) {
            // The preview's job as the standard preview keeps it, every page
            // made; closed as soon as the last one is.
            r.setPreviewHandler([](PrintJob &j) { QObject::connect(&j, &PrintJob::finished, &j, &PrintJob::close); });
            r.preview();
            ok = true;
        } else {
            qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(folder + QStringLiteral("/afdrukken")));
            ok = r.print(&error);
        }
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        made = r.pageCount();
    }
    std::printf("%.4f %ld %d\n", t.nsecsElapsed() / 1e9, peakKb(), ok ? made : -1);
    return ok ? 0 : 1;
}

struct Result {
    double sec = 0;
    long kb = 0;
    int pages = 0;
};

Result child(const char *kind, int pages)
{
    QTemporaryDir tmp;
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--job"), QLatin1String(kind), QString::number(pages), tmp.path()});
    p.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(u' ');
    if (f.size() < 3)
        return {};
    return {f[0].toDouble(), f[1].toLong(), f[2].trimmed().toInt()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--job"))
        return job(args[2], args[3].toInt(), args[4]);

    const int pages = args.size() > 1 ? args[1].toInt() : 10000;
    const Result loop = child("loop", pages);
    const Result loopSmall = child("loop", 100);
    bool ok = loop.pages == pages;
    const QString alleen = args.size() > 2 ? args[2] : QString();
    for (const char *kind : {"pdf", "capture", "preview"}) {
        if (!alleen.isEmpty() && alleen != QLatin1String(kind))
            continue;
        const Result big = child(kind, pages);
        const Result small = child(kind, 100);
        ok = ok && big.pages == pages && small.pages == 100;
        std::printf("%-7s %d pages: %.2f s, %.0f pages/s; QPainter loop %.2f s, %.0f pages/s; time ratio %.2f "
                    "(want <= 1.5)\n",
                    kind, big.pages, big.sec, big.pages / big.sec, loop.sec, pages / loop.sec, big.sec / loop.sec);
        std::printf("        peak resident: %d pages %ld KB, 100 pages %ld KB, ratio %.2f (want <= 2); loop %ld / %ld KB\n",
                    pages, big.kb, small.kb, double(big.kb) / double(small.kb), loop.kb, loopSmall.kb);
    }
    return ok ? 0 : 1;
}
