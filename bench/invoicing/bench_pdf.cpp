// The invoices of a year's run per order to PDF, against a plain QPainter
// loop that draws the same texts, lines and boxes at the same places, in
// the same fonts, on as many A4 pages of a QPdfWriter. Three sides, in
// turns, medians of three:
//   plain   the loop over the pages' elements, taken beforehand;
//   paint   the report layer painting the same pages into its PDF
//           (PdfFileSink), the pages made beforehand;
//   run     the whole print to PDF: the report over the work table, its
//           pages painted as they are made.
// Both PDFs must have the same number of pages and both sides must have
// drawn the same number of texts, or the bench fails. Then the peak memory
// of the whole print of 1/16 of the run and of the run, each in a process of
// its own (this program started again): it should stay flat.
//
//   bench_pdf [rows] [invoices]   (default 120,000 rows, 3,600 invoices: 300
//                                  customers, twelve months)
//   bench_pdf --maak DIR rows invoices; bench_pdf --geheugen DIR
//                                 (the data alone, then the whole print of
//                                  it, for a profiler)

#include "bestof.h"
#include "perorderfakturen.h"
#include "programmaroot.h"

#include "invoicing/faktuurperorder.h"
#include "platform/report/output.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using report::Item;
using report::Page;

// The process's own peak resident size. Not getrusage's ru_maxrss: Linux
// carries that over a fork and exec, so a child would report at least its
// parent's size.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// What the plain loop draws: every element of every page, in paint order,
// fonts by number.
struct Element {
    Item::Kind kind = Item::Text;
    QRectF mm;
    QString text;
    int font = 0;
    int flags = 0;
    QRgb color = 0;
    bool filled = false;
    QRgb fill = 0;
    double pen = 0;
    QImage image;
};

struct Elements {
    QList<QFont> fonts;
    std::vector<Element> all;
    std::vector<size_t> pageStarts;
    int pages() const { return int(pageStarts.size()); }
};

int textsOf(const Page &page)
{
    int n = 0;
    for (const report::PrintedBand &b : page.bands)
        for (const Item &it : b.items)
            n += it.kind == Item::Text && !it.text.isEmpty();
    return n;
}

// Keeps the pages of a run, and their elements as the plain loop draws them.
class Opname : public report::PageSink {
public:
    QList<Page> pages;
    Elements elements;
    bool addPage(const Page &page, QString *) override
    {
        pages << page;
        elements.pageStarts.push_back(elements.all.size());
        for (const report::PrintedBand &b : page.bands)
            for (const Item &it : b.items) {
                Element e;
                e.kind = it.kind;
                e.mm = it.rect;
                e.text = it.text;
                qsizetype f = elements.fonts.indexOf(it.font);
                if (f < 0) {
                    elements.fonts << it.font;
                    f = elements.fonts.size() - 1;
                }
                e.font = int(f);
                e.flags = (it.alignment ? it.alignment : int(Qt::AlignLeft | Qt::AlignTop))
                    | (it.wordWrap ? int(Qt::TextWordWrap) : 0);
                e.color = it.color.rgba();
                e.filled = it.fill.isValid();
                e.fill = it.fill.rgba();
                e.pen = it.penWidth;
                e.image = it.image;
                elements.all.push_back(std::move(e));
            }
        return true;
    }
    bool finish(QString *) override { return true; }
};

// Counts the pages and texts that pass on to another sink.
class Teller : public report::PageSink {
public:
    explicit Teller(report::PageSink &to) : m_to(to) {}
    int pages = 0;
    int texts = 0;
    bool addPage(const Page &page, QString *error) override
    {
        ++pages;
        texts += textsOf(page);
        return m_to.addPage(page, error);
    }
    bool finish(QString *error) override { return m_to.finish(error); }
    void abort() override { m_to.abort(); }

private:
    report::PageSink &m_to;
};

struct Drawn {
    int pages = 0;
    int texts = 0;
};

// The plain loop: A4 at 300 dpi as the layer's PDF, each element drawn as it
// stands, a font or colour set when it changes. `upTo` pages, or all.
Drawn plainLoop(const Elements &els, const QPageLayout &layout, const QString &path, int upTo = -1)
{
    Drawn d;
    QPdfWriter w(path);
    w.setResolution(300);
    QPageLayout full = layout;
    full.setMode(QPageLayout::FullPageMode);
    full.setMargins(QMarginsF(0, 0, 0, 0));
    w.setPageLayout(full);
    QPainter p;
    if (!p.begin(&w))
        return d;
    const double mm = 300 / 25.4;
    auto dev = [&](const QRectF &r) { return QRectF(r.left() * mm, r.top() * mm, r.width() * mm, r.height() * mm); };
    const int pages = upTo < 0 ? els.pages() : std::min(upTo, els.pages());
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            w.newPage();
        ++d.pages;
        int font = -1;
        QRgb colour = 0;
        bool textPen = false;
        const size_t end = page + 1 < els.pages() ? els.pageStarts[page + 1] : els.all.size();
        for (size_t i = els.pageStarts[page]; i < end; ++i) {
            const Element &e = els.all[i];
            switch (e.kind) {
            case Item::Text:
                if (e.font != font) {
                    font = e.font;
                    p.setFont(els.fonts[font]);
                }
                if (!textPen || e.color != colour) {
                    colour = e.color;
                    textPen = true;
                    p.setPen(QColor::fromRgba(colour));
                }
                // Whole, unclipped: the cheapest way QPainter draws a text in a box.
                p.drawText(dev(e.mm), e.flags | Qt::TextDontClip, e.text);
                d.texts += !e.text.isEmpty();
                break;
            case Item::Line: {
                QPen pen(QColor::fromRgba(e.color));
                pen.setWidthF(std::max(1.0, e.pen * mm));
                p.setPen(pen);
                textPen = false;
                const QRectF r = dev(e.mm);
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            }
            case Item::Frame:
                if (e.pen > 0) {
                    QPen pen(QColor::fromRgba(e.color));
                    pen.setWidthF(std::max(1.0, e.pen * mm));
                    p.setPen(pen);
                } else {
                    p.setPen(Qt::NoPen);
                }
                textPen = false;
                p.setBrush(e.filled ? QBrush(QColor::fromRgba(e.fill)) : QBrush(Qt::NoBrush));
                p.drawRect(dev(e.mm));
                p.setBrush(Qt::NoBrush);
                break;
            case Item::Image:
                if (!e.image.isNull())
                    p.drawImage(dev(e.mm), e.image);
                break;
            case Item::Chart:
                break;
            }
        }
    }
    if (!p.end())
        d.pages = -1;
    return d;
}

// The pages in a PDF file, counted from its page objects.
int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray all = f.readAll();
    int n = 0;
    for (qsizetype at = all.indexOf("/Type /Page"); at >= 0; at = all.indexOf("/Type /Page", at + 1))
        n += all.mid(at + 11, 1) != "s";
    return n;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Omgeving {
    explicit Omgeving(const QString &root)
    {
        bench::StartHoofdDataModule(root);
        HoofdDataModule->BedrijfsKonstantenTabel->open();
        HoofdDataModule->BedrijfsKonstantenTabel->findKey({1});
        FaktuurTitel = QStringLiteral("FAKTUUR VOOR:");
        ontwerp = std::make_unique<TOntwerpVerzamelPerOrderFaktuurForm>();
        ontwerp->InstellingenBestand = QDir(root).filePath(QStringLiteral("VizAved.ini"));
        ontwerp->FaktuurdatumTekst = QStringLiteral("31-12-2026");
        ontwerp->QuickRep.showProgress = false;
        HoofdDataModule->VerzamelFaktuurPerDebiteurPerOrderTable->open();
    }
    ~Omgeving()
    {
        HoofdDataModule->VerzamelFaktuurPerDebiteurPerOrderTable->close();
        ontwerp.reset();
        HoofdDataModule->BedrijfsKonstantenTabel->close();
        delete HoofdDataModule;
        HoofdDataModule = nullptr;
    }
    report::Report &rapport() { return ontwerp->QuickRep; }
    std::unique_ptr<TOntwerpVerzamelPerOrderFaktuurForm> ontwerp;
};

// A child's job: the whole print of the run under `root` to PDF; prints
// "pages peak-kb sqlite-peak-kb". SQLite's page cache fills up to its set
// size with the size of the database, whatever is printed; it is told apart.
int geheugenJob(const QString &root)
{
    Omgeving o(root);
    QString error;
    const bool ok = o.rapport().exportPdf(QDir(root).filePath(QStringLiteral("fakturen.pdf")), &error);
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    std::printf("%d %ld %lld\n", ok ? o.rapport().pageCount() : -1, peakKb(),
                static_cast<long long>(sqlite3_memory_highwater(0) / 1024));
    return ok ? 0 : 1;
}

struct Geheugen {
    int pages = -1;
    long kb = 0;
    long sqliteKb = 0;
    long rest() const { return kb - sqliteKb; }
};

Geheugen geheugen(const QString &root)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--geheugen"), root});
    p.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(u' ');
    if (p.exitCode() != 0 || f.size() < 3)
        return {};
    return {f[0].toInt(), f[1].toLong(), f[2].toLong()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--geheugen"))
        return geheugenJob(args[2]);
    if (args.size() == 5 && args[1] == QLatin1String("--maak")) {
        bench::MaakPerOrderFakturen(args[2], args[3].toInt(), args[4].toInt());
        return 0;
    }

    const int rijen = args.size() > 1 ? args[1].toInt() : 120000;
    const int fakturen = args.size() > 2 ? args[2].toInt() : 3600;
    QTemporaryDir jaar, deel;
    bench::MaakPerOrderFakturen(jaar.path(), rijen, fakturen);
    bench::MaakPerOrderFakturen(deel.path(), rijen / 16, std::max(1, fakturen / 16));

    bool ok = true;
    auto fail = [&ok](const char *what) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ok = false;
    };
    const QString plainPdf = QDir(jaar.path()).filePath(QStringLiteral("plain.pdf"));
    const QString paintPdf = QDir(jaar.path()).filePath(QStringLiteral("paint.pdf"));
    const QString runPdf = QDir(jaar.path()).filePath(QStringLiteral("run.pdf"));
    std::vector<double> tPlain, tPaint, tRun;
    Drawn plain;
    int pages = 0, texts = 0, runPages = 0, runTexts = 0;
    {
        Omgeving o(jaar.path());
        report::Report &r = o.rapport();
        Opname opname;
        if (!r.output(opname))
            fail("the run did not print");
        pages = int(opname.pages.size());
        for (const Page &p : opname.pages)
            texts += textsOf(p);
        // A first, untimed pass over a few pages on each side: fonts loaded
        // and the heap grown as the PDF writer wants it, for both alike.
        plainLoop(opname.elements, r.pageLayout(), plainPdf, 20);
        {
            report::PdfFileSink pdf(paintPdf, r.pageLayout(), r.title());
            for (int i = 0; i < std::min<qsizetype>(20, opname.pages.size()); ++i)
                pdf.addPage(opname.pages[i], nullptr);
            pdf.finish(nullptr);
        }
        auto timed = [](const std::function<void()> &f) {
            QElapsedTimer t;
            t.start();
            f();
            return t.nsecsElapsed() / 1e9;
        };
        for (int turn = 0; turn < 3; ++turn) {
            tPlain.push_back(timed([&] { plain = plainLoop(opname.elements, r.pageLayout(), plainPdf); }));
            tPaint.push_back(timed([&] {
                report::PdfFileSink pdf(paintPdf, r.pageLayout(), r.title());
                for (const Page &p : opname.pages)
                    pdf.addPage(p, nullptr);
                if (!pdf.finish(nullptr))
                    fail("the layer's PDF was not written");
            }));
            tRun.push_back(timed([&] {
                report::PdfFileSink pdf(runPdf, r.pageLayout(), r.title());
                Teller teller(pdf);
                if (!r.output(teller))
                    fail("the run to PDF did not print");
                runPages = teller.pages;
                runTexts = teller.texts;
            }));
        }
    }
    const int plainFile = pdfPages(plainPdf), paintFile = pdfPages(paintPdf), runFile = pdfPages(runPdf);
    if (plain.pages != pages || runPages != pages)
        fail("the sides drew different numbers of pages");
    if (plainFile != pages || paintFile != pages || runFile != pages)
        fail("the PDF files hold different numbers of pages");
    if (plain.texts != texts || runTexts != texts)
        fail("the sides drew different numbers of texts");
    if (pages == 0 || texts == 0)
        fail("nothing was printed");

    const double plainS = median(tPlain), paintS = median(tPaint), runS = median(tRun);
    std::printf("invoices per order, %d rows, %d invoices: %d pages, %d texts (plain loop %d pages, %d texts; "
                "PDF files %d / %d / %d pages)\n",
                rijen, fakturen, pages, texts, plain.pages, plain.texts, plainFile, paintFile, runFile);
    std::printf("  PDF sizes: plain %lld KB, layer %lld KB, whole print %lld KB\n", QFileInfo(plainPdf).size() / 1024,
                QFileInfo(paintPdf).size() / 1024, QFileInfo(runPdf).size() / 1024);
    if (qEnvironmentVariableIsSet("BENCH_PDF_KEEP")) {
        // For a look at both files.
        QFile::copy(plainPdf, QDir::temp().filePath(QStringLiteral("bench_pdf-plain.pdf")));
        QFile::copy(paintPdf, QDir::temp().filePath(QStringLiteral("bench_pdf-layer.pdf")));
    }
    std::printf("  plain QPainter loop  %7.2f s  %6.0f pages/s\n", plainS, pages / plainS);
    std::printf("  layer painting       %7.2f s  %6.0f pages/s  ratio %.2f (want <= 2)\n", paintS, pages / paintS,
                paintS / plainS);
    std::printf("  whole print to PDF   %7.2f s  %6.0f pages/s  ratio %.2f\n", runS, pages / runS, runS / plainS);

    const Geheugen klein = geheugen(deel.path());
    const Geheugen groot = geheugen(jaar.path());
    if (groot.pages != pages || klein.pages <= 0)
        fail("a memory run did not print its pages");
    std::printf("  peak resident, whole print: %d pages %ld KB, %d pages %ld KB (%.1fx the pages), ratio %.2f\n",
                klein.pages, klein.kb, groot.pages, groot.kb, double(groot.pages) / std::max(1, klein.pages),
                double(groot.kb) / double(std::max(1L, klein.kb)));
    std::printf("    of which SQLite's page cache %ld / %ld KB; the rest %ld / %ld KB, ratio %.2f (want flat)\n",
                klein.sqliteKb, groot.sqliteKb, klein.rest(), groot.rest(),
                double(groot.rest()) / double(std::max(1L, klein.rest())));
    return ok ? 0 : 1;
}
