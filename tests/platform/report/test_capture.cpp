// The capture folder: with FACTURERING_RAPPORT_MAP set, printer and preview
// jobs become numbered PDF and text pairs there; earlier pairs are never
// overwritten, also with two programs printing at once.

#include "platform/report/capture.h"
#include "platform/report/printsystem.h"
#include "platform/report/report.h"

#include "platform/dialogs/dialogs.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Sets the capture folder for one test.
struct CaptureFolder {
    QString path;
    // Points to a subfolder that is not made here, so the first captured job has to create it.
    explicit CaptureFolder(const QString &name) : path(testenv::freshDir(name) + QStringLiteral("/afdrukken"))
    {
        // Programs started by a test inherit the environment and so write to this same folder.
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(path));
    }
    // Also runs when a failed ASSERT leaves the test early, so the next test does not capture by
    // accident.
    ~CaptureFolder() { qunsetenv("FACTURERING_RAPPORT_MAP"); }
    // Hidden files are listed too, so that a leftover helper file makes a comparison fail. Sorted
    // by name, the pairs come in order of number.
    QStringList files() const { return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QString read(const QString &name) const
    {
        // A file that cannot be opened reads as an empty text.
        QFile f(path + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

struct Lines {
    // Before the report, which gets a pointer to it and so has to be destroyed first.
    ListCursor data{{QStringLiteral("N")}, {}};
    Report r;
    explicit Lines(int rows, const QString &title = QStringLiteral("Faktuur"))
    {
        for (int i = 1; i <= rows; ++i)
            data.addRow({i});
        r.setTitle(title);
        r.setDataSet(&data);
        r.addBand(BandType::Detail, QStringLiteral("Regel"), 5)->addField("n", "N", QRectF(0, 0, 30, 5));
        r.addBand(BandType::PageFooter, QStringLiteral("Voet"), 7)
            ->addSysData("p", SysData::PageNumber, QRectF(80, 0, 30, 5), "Pagina ");
    }
    // Lays out the report without a print job and returns its text, to compare with what the
    // capture writes.
    QString expectedText()
    {
        r.prepare();
        return r.text();
    }
};

} // namespace

TEST(ReportCapture, PrintAndPreviewBecomeNumberedPairs)
{
    StaticPrintSystem ps;
    // A printer is available, so the empty job list below shows that the capture took the job and
    // not that there was nowhere to print.
    ps.addPrinter(QStringLiteral("Kantoor"));
    CaptureFolder cap(QStringLiteral("capture"));
    Lines invoice(70);   // two pages
    const QString text = invoice.expectedText();
    QString error;
    ASSERT_TRUE(invoice.r.print(&error)) << error.toStdString();
    Lines list(3, QStringLiteral("Overzicht klanten/routes"));
    bool handlerCalled = false;
    list.r.setPreviewHandler([&](PrintJob &) { handlerCalled = true; });
    list.r.preview();
    Lines standard(1, QStringLiteral("Lijst"));
    standard.r.preview();

    EXPECT_TRUE(ps.jobs().isEmpty());
    EXPECT_FALSE(handlerCalled);
    EXPECT_EQ(testenv::script().last(), nullptr);   // no preview was shown
    // One number series runs across all kinds of document. The space and the slash in the title
    // become underscores, so the slash does not make a subfolder.
    EXPECT_EQ(cap.files(), QStringList({"0001-Faktuur.pdf", "0001-Faktuur.txt", "0002-Overzicht_klanten_routes.pdf",
                                        "0002-Overzicht_klanten_routes.txt", "0003-Lijst.pdf", "0003-Lijst.txt"}));
    EXPECT_EQ(cap.read("0001-Faktuur.txt"), text);
    // A form feed separates the pages in the text, so this also shows that the invoice had more
    // than one.
    EXPECT_TRUE(text.contains(u'\f'));
    EXPECT_TRUE(cap.read("0001-Faktuur.pdf").startsWith("%PDF"));
    EXPECT_EQ(cap.read("0003-Lijst.txt"), "1\nPagina 1");
}

TEST(ReportCapture, EarlierFilesAreNeverOverwritten)
{
    CaptureFolder cap(QStringLiteral("capture-keep"));
    QDir().mkpath(cap.path);
    // The next number follows the highest one present: after 0007 comes 0008, although 0001 is
    // free.
    for (const char *name : {"0007-Faktuur.pdf", "0007-Faktuur.txt"}) {
        QFile f(cap.path + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("oud");
    }
    Lines invoice(2);
    ASSERT_TRUE(invoice.r.print());
    EXPECT_EQ(cap.read("0007-Faktuur.txt"), "oud");
    EXPECT_EQ(cap.read("0008-Faktuur.txt"), "1\n2\nPagina 1");
}

TEST(ReportCapture, EmptyJobLeavesNothing)
{
    CaptureFolder cap(QStringLiteral("capture-empty"));
    Lines none(0);
    // A report without rows has no pages. Printing it counts as a success, but writes no file.
    EXPECT_TRUE(none.r.print());
    EXPECT_TRUE(cap.files().isEmpty());
}

TEST(ReportCapture, KindNamesTheFiles)
{
    // Letters, digits, hyphen and underscore stay; other characters become one underscore each.
    // That goes by character and not by UTF-8 byte: "Één" gives "__n". An empty kind falls back to
    // "Rapport".
    const struct {
        const char *kind;
        const char *name;
    } cases[] = {
        {"Faktuur", "Faktuur"},
        {"Prijslijst per klant", "Prijslijst_per_klant"},
        {"../a\\b", "___a_b"},
        {"Prijs-lijst_2", "Prijs-lijst_2"},
        {"Één", "__n"},
        {"", "Rapport"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(captureKindName(QString::fromUtf8(c.kind)), c.name) << c.kind;

    CaptureFolder cap(QStringLiteral("capture-kind"));
    Lines invoice(1, QStringLiteral("Factuur 2024"));
    // The document kind goes before the title in the file name, so "Factuur 2024" does not appear
    // in it.
    invoice.r.setDocumentKind(QStringLiteral("Faktuur"));
    ASSERT_TRUE(invoice.r.print());
    EXPECT_EQ(cap.files(), QStringList({"0001-Faktuur.pdf", "0001-Faktuur.txt"}));
}

TEST(ReportCapture, TwoProgramsAtOnceShareNoNumber)
{
    CaptureFolder cap(QStringLiteral("capture-two"));
    const int jobs = 15;
    QList<QProcess *> procs;
    for (const char *kind : {"Faktuur", "Afleverbon"}) {
        auto *p = new QProcess;
        p->setProgram(testenv::binaryDir() + QStringLiteral("/tests/platform/report/capture_writer"));
        p->setArguments({QString::number(jobs), QLatin1String(kind)});
        procs << p;
    }
    // Both are started before either is waited for, so that their jobs overlap.
    for (QProcess *p : procs)
        p->start();
    for (QProcess *p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }
    const QStringList files = cap.files();
    // Two programs with 15 jobs of two files each make 60.
    ASSERT_EQ(files.size(), 4 * jobs) << files.join(u' ').toStdString();   // no reservation left behind
    QSet<int> numbers;
    for (const QString &f : files) {
        if (!f.endsWith(QLatin1String(".txt")))
            continue;
        numbers.insert(f.left(4).toInt());
        // In "0001-Faktuur.txt" the number takes four characters, the kind starts after the
        // hyphen, and the last four are the extension.
        const QString kind = f.mid(5).chopped(4);
        // The writer puts its kind in front of each row, so a file whose text came from the other
        // program would fail here.
        EXPECT_TRUE(cap.read(f).startsWith(kind + u' ')) << f.toStdString();
        EXPECT_TRUE(files.contains(f.chopped(4) + QStringLiteral(".pdf")));
    }
    // 30 different numbers with 30 as the highest: none was shared and none was skipped.
    EXPECT_EQ(numbers.size(), 2 * jobs);
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 2 * jobs);
}

TEST(ReportCapture, WithoutTheVariableThePrinterGetsTheJob)
{
    StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    // The variable may be set in the environment in which the tests themselves run.
    qunsetenv("FACTURERING_RAPPORT_MAP");
    EXPECT_TRUE(captureFolder().isEmpty());
    Lines invoice(2);
    ASSERT_TRUE(invoice.r.print());
    ASSERT_EQ(ps.jobs().size(), 1);
    EXPECT_EQ(ps.jobs()[0].firstPageText, "1\n2\nPagina 1");
}
