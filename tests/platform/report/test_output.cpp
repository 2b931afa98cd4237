// Where a report goes: a PDF with the right number of pages, a printer of
// the print system with its tray, the standard preview, progress signals.

#include "platform/report/printsystem.h"
#include "platform/report/report.h"

#include "platform/dialogs/dialogs.h"
#include "testenv.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Pages of a PDF as a reader sees them: pdfinfo when it is there, otherwise
// the page objects of the file.
int pdfPages(const QString &path)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, {path});
        p.waitForFinished(30000);
        if (p.exitCode() != 0)
            return -1;
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    return int(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page>>")
               + data.count("/Type /Page "));
}

struct Numbers {
    ListCursor data{{QStringLiteral("N")}, {}};
    Report r;
    explicit Numbers(int rows)
    {
        for (int i = 1; i <= rows; ++i)
            data.addRow({i});
        r.setTitle(QStringLiteral("Getallen"));
        r.setDataSet(&data);
        r.addBand(BandType::PageHeader, QStringLiteral("Kop"), 10)->addLabel("t", "Getallen", QRectF(0, 0, 50, 6));
        r.addBand(BandType::Detail, QStringLiteral("Regel"), 5)->addField("n", "N", QRectF(0, 0, 30, 5), "#,###0.00");
        r.addBand(BandType::PageFooter, QStringLiteral("Voet"), 7)
            ->addSysData("p", SysData::PageNumber, QRectF(80, 0, 30, 5), "Pagina ");
    }
};

} // namespace

TEST(ReportOutput, PdfOpensWithTheExpectedPageCount)
{
    Numbers n(120);   // 297 - 20 - 10 - 7 = 260 mm: 52 rows a page -> 3 pages
    const QString path = testenv::freshDir(QStringLiteral("pdf")) + QStringLiteral("/lijst.pdf");
    QString error;
    ASSERT_TRUE(n.r.exportPdf(path, &error)) << error.toStdString();
    EXPECT_EQ(n.r.pageCount(), 3);
    EXPECT_EQ(pdfPages(path), 3);
}

TEST(ReportOutput, PdfOfAnEmptyReportIsRefused)
{
    Numbers n(0);
    const QString path = testenv::freshDir(QStringLiteral("pdf0")) + QStringLiteral("/leeg.pdf");
    QString error;
    EXPECT_FALSE(n.r.exportPdf(path, &error));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ReportOutput, PrintGoesToTheChosenPrinterAndTray)
{
    StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    ps.addPrinter(QStringLiteral("Magazijn"), {{QStringLiteral("Tray 1"), 1}, {QStringLiteral("Tray 2"), 2}});
    Numbers n(3);
    n.r.setPrinterIndex(1);
    n.r.setOutputBin(2);
    ASSERT_TRUE(n.r.print());
    n.r.setPrinterIndex(-1);
    n.r.setOutputBin(0);
    ASSERT_TRUE(n.r.print());
    ASSERT_EQ(ps.jobs().size(), 2);
    EXPECT_EQ(ps.jobs()[0].printer, "Magazijn");
    EXPECT_EQ(ps.jobs()[0].tray, 2);
    EXPECT_EQ(ps.jobs()[0].pageCount, 1);
    EXPECT_EQ(ps.jobs()[0].title, "Getallen");
    EXPECT_EQ(ps.jobs()[1].printer, "Kantoor");   // the default printer
    EXPECT_EQ(ps.jobs()[1].tray, 0);
}

TEST(ReportOutput, EmptyReportSendsNothingToThePrinter)
{
    StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    Numbers n(0);
    EXPECT_TRUE(n.r.print());
    EXPECT_TRUE(ps.jobs().isEmpty());
}

TEST(ReportOutput, BeforePrintCanCancel)
{
    StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    Numbers n(3);
    n.r.beforePrint([](Report &) { return false; });
    EXPECT_TRUE(n.r.print());
    EXPECT_TRUE(ps.jobs().isEmpty());
}

TEST(ReportOutput, StandardPreviewIsShownModally)
{
    Numbers n(60);
    n.r.preview();
    const dlg::Shown *s = testenv::script().last();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, dlg::Kind::Modal);
    EXPECT_EQ(s->objectName, "StandardPreview");
    EXPECT_EQ(n.r.pageCount(), 2);
}

TEST(ReportOutput, CustomPreviewSeesPagesAndProgressAsTheyCome)
{
    Numbers n(200);
    QList<int> announced;
    QList<int> progress;
    bool finished = false;
    n.r.setPreviewHandler([&](PrintJob &job) {
        QObject::connect(&job, &PrintJob::pageAdded, [&](int p) { announced << p; });
        QObject::connect(&job, &PrintJob::progressChanged, [&](int v) { progress << v; });
        QObject::connect(&job, &PrintJob::finished, [&] { finished = true; });
    });
    n.r.preview();
    EXPECT_EQ(announced, QList<int>({1, 2, 3, 4}));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(finished);
}

TEST(ReportOutput, PageImagesHaveThePaperSize)
{
    Numbers n(2);
    n.r.setPageSize(QPageSize::A6);
    PrintJob *job = n.r.prepare();
    ASSERT_EQ(job->pageCount(), 1);
    const QImage img = job->pageImage(1, 254);   // 10 dots a millimetre
    EXPECT_NEAR(img.width(), 1050, 2);
    EXPECT_NEAR(img.height(), 1480, 2);
}
