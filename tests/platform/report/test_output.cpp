// Where a report goes: a PDF with the right number of pages, a printer of
// the print system with its tray, the standard preview, progress signals.

#include "platform/report/printsystem.h"
#include "platform/report/report.h"

#include "platform/dialogs/dialogs.h"
#include "cuttexts.h"
#include "testenv.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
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
    // pdfinfo is asked first because it reads the file as a PDF; without it the count rests on the
    // bytes alone. A result of -1 means that pdfinfo gave no count or the file did not open.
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
    // What follows the name is part of the pattern, so the page tree's "/Type /Pages" is not
    // counted as a page.
    return int(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page>>")
               + data.count("/Type /Page "));
}

// A report of the numbers 1 to `rows`, one to a 5 mm detail line, between a 10 mm header and a 7
// mm footer. Those heights decide the page counts in the tests below, so changing one changes the
// 52 rows a page and the counts that rest on it.
struct Numbers {
    // Declared before the report, which is given its address, so that it is destroyed after it.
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

// The PDF names the program that made it as the program calls itself.
TEST(ReportOutput, PdfNamesTheApplicationAsItsCreator)
{
    const QString displayName = QGuiApplication::applicationDisplayName();
    const QString name = QCoreApplication::applicationName();
    // The display name wins when it is set; the second case leaves it empty and expects the
    // application name instead.
    const struct {
        const char *displayName;
        const char *name;
        const char *creator;
    } cases[] = {{"Bakkerij Proef", "proef", "Bakkerij Proef"}, {"", "proefprogramma", "proefprogramma"}};
    for (const auto &c : cases) {
        QGuiApplication::setApplicationDisplayName(QString::fromLatin1(c.displayName));
        QCoreApplication::setApplicationName(QString::fromLatin1(c.name));
        Numbers n(3);
        const QString path = testenv::freshDir(QStringLiteral("pdf-creator")) + QStringLiteral("/lijst.pdf");
        const bool ok = n.r.exportPdf(path);
        // Both names belong to the whole process. They are restored before the assertion, since a
        // failing ASSERT leaves the test at once and the changed names would stay for later tests.
        QGuiApplication::setApplicationDisplayName(displayName);
        QCoreApplication::setApplicationName(name);
        ASSERT_TRUE(ok) << c.creator;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const QString creator = QString::fromLatin1(c.creator);
        // A PDF text string is Latin-1 or UTF-16 with its byte-order mark.
        QByteArray utf16("\xfe\xff", 2);
        // Each character goes in as two bytes, the high one first as the mark FE FF says: B
        // becomes 00 42.
        for (QChar ch : creator)
            utf16 += QByteArray(1, char(ch.unicode() >> 8)) + QByteArray(1, char(ch.unicode() & 0xff));
        const int at = int(data.indexOf("/Creator"));
        ASSERT_GE(at, 0) << c.creator;
        // Looks just behind the key, so the same name elsewhere in the file does not count. The
        // longest form expected, 14 characters in UTF-16 with the mark, takes 30 bytes.
        const QByteArray value = data.mid(at, 200);
        EXPECT_TRUE(value.contains(utf16) || value.contains("(" + creator.toLatin1() + ")")) << value.toStdString();
        EXPECT_FALSE(value.contains("Facturering")) << c.creator;
    }
}

TEST(ReportOutput, PdfOfAnEmptyReportIsRefused)
{
    Numbers n(0);
    const QString path = testenv::freshDir(QStringLiteral("pdf0")) + QStringLiteral("/leeg.pdf");
    QString error;
    // With no rows there is nothing to put on a page, and the refusal must not leave a file at the
    // path.
    EXPECT_FALSE(n.r.exportPdf(path, &error));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ReportOutput, PrintGoesToTheChosenPrinterAndTray)
{
    // The report is not handed this object, yet its jobs arrive here, so it has to exist before
    // print() is called.
    StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    ps.addPrinter(QStringLiteral("Magazijn"), {{QStringLiteral("Tray 1"), 1}, {QStringLiteral("Tray 2"), 2}});
    Numbers n(3);
    // Indexes count from 0 in the order printers were added, so 1 is Magazijn; the bin is the
    // number paired with the tray's name.
    n.r.setPrinterIndex(1);
    n.r.setOutputBin(2);
    ASSERT_TRUE(n.r.print());
    // -1 picks no printer, which sends the job to the default: Kantoor, added first.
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

// A print that cannot start names the printer, or says that none is
// installed or chosen, and what to do; with the kind of document when the
// report has one.
TEST(ReportOutput, APrintThatCannotStartSaysWhichPrinterAndWhatToDo)
{
    const QString kies = QStringLiteral("het menu Systeem, \"Formulieren printers\"");
    const struct {
        const char *printers;   // installed, comma-separated; the first is the default
        bool withDefault;
        int index;
        bool kind;
        const char *message;
    } cases[] = {
        {"", false, -1, true,
         "Er kan niet worden afgedrukt: op deze computer is geen printer ge\u00efnstalleerd. Installeer een printer "
         "en kies die onder het menu Systeem, \"Formulieren printers\" bij \"Facturen\"."},
        {"", false, -1, false,
         "Er kan niet worden afgedrukt: op deze computer is geen printer ge\u00efnstalleerd. Installeer een printer "
         "en kies die als standaardprinter."},
        {"Kantoor", false, -1, true,
         "Er kan niet worden afgedrukt: er is geen printer voor \"Facturen\" gekozen en er is geen standaardprinter "
         "ingesteld. Kies een printer onder het menu Systeem, \"Formulieren printers\" bij \"Facturen\"."},
    };
    for (const auto &c : cases) {
        StaticPrintSystem ps;
        // SkipEmptyParts makes an empty list give no printer at all, where a plain split would
        // give one with an empty name.
        for (const QString &p : QString::fromLatin1(c.printers).split(u',', Qt::SkipEmptyParts))
            ps.addPrinter(p);
        // Adding printers makes the first one the default, so a case without a default has to
        // clear it afterwards.
        if (!c.withDefault)
            ps.setDefaultPrinter(QString());
        Numbers n(3);
        n.r.setPrinterIndex(c.index);
        if (c.kind)
            n.r.setPrinterKind(QStringLiteral("Facturen"), kies);
        QString error;
        EXPECT_FALSE(n.r.print(&error));
        EXPECT_EQ(error, QString::fromUtf8(c.message));
        EXPECT_TRUE(ps.jobs().isEmpty());
    }
    // A printer that is there but does not take the job.
    EXPECT_EQ(printStartError(QStringLiteral("Kantoor"), QStringLiteral("Facturen"), kies),
              "Afdrukken op Kantoor (de printer voor \"Facturen\") is mislukt. Controleer of de printer aanstaat en "
              "bereikbaar is, of kies een andere printer onder het menu Systeem, \"Formulieren printers\" bij "
              "\"Facturen\".");
    EXPECT_EQ(printStartError(QStringLiteral("Kantoor"), QString(), QString()),
              "Afdrukken op Kantoor is mislukt. Controleer of de printer aanstaat en bereikbaar is, of kies een andere "
              "printer.");
}

// Every text is drawn whole: its box holds its font's line at the output's
// resolution, and a text that fits is drawn without a clip; one wider than
// its column is still cut at the column's edge.
TEST(ReportOutput, TextsAreDrawnWholeInBoxesLowerThanTheirLine)
{
    ListCursor data{{QStringLiteral("N")}, {}};
    data.addRow({1});
    Report r;
    r.setDataSet(&data);
    Band *b = r.addBand(BandType::Detail, QStringLiteral("Regel"), 20);
    // The boxes are 2.5 or 4 mm high, lower than a line of their font. The labels differ in
    // alignment because a box that grows must keep the text whole whether it hangs from the top,
    // the bottom or the middle.
    b->addLabel("groot", "Bakkerij De Korenschoof", QRectF(0, 0, 90, 4))->setFontSize(12)->setBold();
    b->addLabel("klein", "Betaling binnen 14 dagen.", QRectF(0, 6, 90, 2.5));
    b->addLabel("rechts", "Omschrijving", QRectF(100, 6, 60, 2.5))->alignRight();
    b->addLabel("onder", "Pagina bedrag", QRectF(0, 12, 90, 2.5))->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    b->addLabel("midden", "typograaf", QRectF(100, 12, 40, 2.5))->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    b->addLabel("breed", "Een tekst die veel te lang is voor zijn kolom", QRectF(0, 16, 20, 4));
    ASSERT_TRUE(r.prepare());
    ASSERT_EQ(r.pages().size(), 1);
    EXPECT_EQ(testenv::cutTexts(r.pages()[0], r.pageLayout()),
              QStringList{"Een tekst die veel te lang is voor zijn kolom"});

    // The device gives its resolution alone; nothing is drawn on it, so 8 by 8 dots will do.
    QImage device(8, 8, QImage::Format_RGB32);
    device.setDotsPerMeterX(11811);   // 300 dpi
    device.setDotsPerMeterY(11811);
    for (const Item &it : r.pages()[0].bands[0].items) {
        const TextBox box = textBox(it, &device);
        EXPECT_GE(box.rect.height() + 1e-6, QFontMetricsF(it.font, &device).height()) << it.text.toStdString();
        EXPECT_EQ(box.clipped, it.text.startsWith(u"Een")) << it.text.toStdString();
        // The flag must agree with `clipped`: a text that fits carries TextDontClip and one that
        // is cut does not.
        EXPECT_EQ(bool(box.flags & Qt::TextDontClip), !box.clipped) << it.text.toStdString();
    }
}

// A painter that keeps its fonts' measures from page to page decides the
// box and the cut of every text as measuring the whole text would: texts
// just inside, at and just over their width, wrapped ones, broken ones,
// characters beyond Latin-1 and fonts whose capitals or spacing change a
// text's width.
TEST(ReportOutput, KeptMeasuresBoxAndCutTextsAsMeasuringThemWhole)
{
    QImage device(8, 8, QImage::Format_RGB32);
    device.setDotsPerMeterX(11811);   // 300 dpi
    device.setDotsPerMeterY(11811);
    const double dpmm = 300 / 25.4;
    QFont gewoon(QStringLiteral("Arial"), 9);
    QFont vet = gewoon;
    vet.setBold(true);
    vet.setPointSizeF(12);
    QFont hoofdletters = gewoon;
    hoofdletters.setCapitalization(QFont::AllUppercase);
    QFont gespatieerd = gewoon;
    gespatieerd.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    const struct {
        QFont font;
        const char *text;
        bool wrap;
    } cases[] = {
        {gewoon, "Artikel 11", false},
        {gewoon, "1.234,50", false},
        {vet, "Bakkerij De Korenschoof", false},
        {gewoon, "Betaling binnen 14 dagen na faktuurdatum.", true},
        {gewoon, "Eerste regel\ntweede regel", false},
        {gewoon, "Cr\u00e8me br\u00fbl\u00e9e \u20ac 3,50", false},
        {hoofdletters, "Stra\u00dfe gro\u00df", false},
        {gespatieerd, "Omschrijving", false},
    };
    // One painter serves the whole table, so measures kept for one font meet the next. The plain,
    // capitals and spaced fonts share family and size and must still not share widths.
    PagePainter kept;
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The width in millimetres at which the text just fits, so `extra` below is the slack in
        // millimetres.
        const double exact = QFontMetricsF(c.font, &device).horizontalAdvance(text) / dpmm;
        // From well inside its width to well over it, around the edge most.
        for (const double extra : {20.0, 2.0, 0.5, 0.1, 0.0, -0.05, -0.1, -0.5, -2.0}) {
            Item it;
            it.text = text;
            it.font = c.font;
            it.wordWrap = c.wrap;
            it.rect = QRectF(10, 20, exact + extra, 2);
            // The text measured whole, laid out as drawn.
            const QRectF box(it.rect.left() * dpmm, it.rect.top() * dpmm, it.rect.width() * dpmm, 2 * dpmm);
            const int flags = int(Qt::AlignLeft | Qt::AlignTop) | (c.wrap ? int(Qt::TextWordWrap) : 0);
            const QFontMetricsF fm(c.font, &device);
            // Wrapping and line breaks need a layout within the box to know the height; a single
            // line is as wide as its advance and as high as the font.
            const QSizeF need = c.wrap || text.contains(u'\n')
                ? fm.boundingRect(box, flags, text).size()
                : QSizeF(fm.horizontalAdvance(text), fm.height());
            // Half a dot of excess is let through as rounding. For a single line at 300 dpi, an
            // extra of -0.05 mm is 0.59 dots short and counts as cut, while 0.0 fits.
            const bool cut = need.width() > box.width() + 0.5;

            const TextBox fast = kept.textBox(it, &device);
            const std::string what = text.toStdString() + " +" + std::to_string(extra);
            EXPECT_EQ(fast.clipped, cut) << what;
            EXPECT_EQ(fast.flags, flags | (cut ? 0 : int(Qt::TextDontClip))) << what;
            EXPECT_NEAR(fast.rect.top(), box.top(), 1e-6) << what;
            EXPECT_NEAR(fast.rect.height(), std::max(box.height(), need.height()), 1e-6) << what;
            // Does not lean on the measurement above: with 2 mm or more to spare no text here may
            // be cut, even if both ways of measuring erred alike.
            if (extra >= 2)
                EXPECT_FALSE(fast.clipped) << what;
        }
    }
}

// Pages painted one after another by one painter look as each painted alone.
TEST(ReportOutput, PagesPaintedInTurnLookAsEachAlone)
{
    Numbers n(120);
    PrintJob *job = n.r.prepare();
    ASSERT_EQ(job->pageCount(), 3);
    // At 72 dpi a page 297 mm high takes 842 dots, so the image holds its full height.
    QImage alone(600, 850, QImage::Format_RGB32);
    alone.setDotsPerMeterX(2835);   // 72 dpi
    alone.setDotsPerMeterY(2835);
    QImage inTurn = alone;
    PagePainter painter;
    for (int i = 1; i <= 3; ++i) {
        // Both start white, as whatever an earlier page left would otherwise show in the
        // comparison.
        alone.fill(Qt::white);
        inTurn.fill(Qt::white);
        {
            // The braces end each QPainter before the images are compared or filled again.
            QPainter p(&alone);
            paintPage(p, job->page(i));
        }
        {
            QPainter p(&inTurn);
            painter.paint(p, job->page(i));
        }
        EXPECT_EQ(alone, inTurn) << "page " << i;
    }
}

TEST(ReportOutput, EmptyReportSendsNothingToThePrinter)
{
    StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    Numbers n(0);
    // Nothing to print counts as success here, unlike exportPdf(), which refuses an empty report.
    EXPECT_TRUE(n.r.print());
    EXPECT_TRUE(ps.jobs().isEmpty());
}

TEST(ReportOutput, BeforePrintCanCancel)
{
    StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    Numbers n(3);
    // Returning false calls the print off; that is a choice and not a failure, so print() still
    // returns true.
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
    // The handler is given the job before its pages are made: connecting here is early enough to
    // hear of page 1. The captured locals outlive preview(), which has made all four pages when it
    // returns.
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
    // A6 is 105 by 148 mm, so 1050 by 1480 dots; two dots either way allow for rounding.
    EXPECT_NEAR(img.width(), 1050, 2);
    EXPECT_NEAR(img.height(), 1480, 2);
}

TEST(ReportOutput, PrintAndPdfKeepNoPageBehind)
{
    StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    Numbers n(120);
    ASSERT_TRUE(n.r.print());
    EXPECT_EQ(n.r.pageCount(), 3);
    // The pages were counted as they went to the printer but not stored, so the count is 3 while
    // the list is empty.
    EXPECT_TRUE(n.r.pages().isEmpty());
    EXPECT_EQ(n.r.job()->keep(), PrintJob::Keep::None);
    EXPECT_EQ(ps.jobs()[0].pageCount, 3);
    EXPECT_EQ(ps.jobs()[0].firstPageText.split(u'\n').last(), "Pagina 1");
    const QString path = testenv::freshDir(QStringLiteral("pdf-keep")) + QStringLiteral("/lijst.pdf");
    // The same report runs again for the file, and has to make its pages anew since none were
    // kept.
    ASSERT_TRUE(n.r.exportPdf(path));
    EXPECT_TRUE(n.r.pages().isEmpty());
    EXPECT_EQ(pdfPages(path), 3);
}

TEST(ReportOutput, PrinterGoneHalfwayStopsTheJobWithAMessage)
{
    StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    ps.addPrinter(QStringLiteral("Magazijn"));
    Numbers n(400);   // 8 pages
    int rowsPrinted = 0;
    n.r.band(BandType::Detail)->afterPrint([&](Band &, bool) {
        // Row 60 is the eighth on page 2, as page 1 takes 52. Page 1 has then gone out, which is
        // why the message speaks of one page.
        if (++rowsPrinted == 60)   // on page 2
            ps.removePrinter(QStringLiteral("Magazijn"));
    });
    n.r.setPrinterIndex(1);
    QString error;
    EXPECT_FALSE(n.r.print(&error));
    EXPECT_EQ(error, "Afdrukken op Magazijn is mislukt na 1 pagina('s): de printer is niet meer beschikbaar.");
    EXPECT_TRUE(ps.jobs().isEmpty());
    // 160 is just over the 156 rows of three pages, so the run may finish what it was making but
    // not go through all 400.
    EXPECT_LT(rowsPrinted, 160);   // the run stopped instead of making all pages
}

namespace {

// A disk that takes `room` bytes and then refuses.
class FullDisk : public QIODevice {
public:
    // Opens itself, so whoever receives it has a device ready for writing. The file behind it is
    // borrowed and must stay open as long as this is written to.
    FullDisk(QIODevice *file, qint64 room) : m_file(file), m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        // A block that does not fit is refused whole and leaves the room as it was. With 100 bytes
        // of room, 80 pass and leave 20; then 30 are refused.
        if (len > m_room)
            return -1;
        m_room -= len;
        return m_file->write(data, len);
    }

private:
    QIODevice *m_file;
    qint64 m_room;
};

} // namespace

TEST(ReportOutput, PdfThatCannotBeWrittenLeavesNoHalfFile)
{
    const struct {
        const char *name;
        qint64 room;
        bool earlierFile;
    } cases[] = {
        {"no room at all", 0, false},
        {"full after some pages", 20000, false},
        {"full, over an earlier file", 20000, true},
    };
    for (const auto &c : cases) {
        const QString dir = testenv::freshDir(QStringLiteral("pdf-full"));
        const QString path = dir + QStringLiteral("/lijst.pdf");
        if (c.earlierFile) {
            // Closed by the end of the block, so the earlier file is on disk before the sink
            // starts.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("vorige lijst");
        }
        Numbers n(2000);   // 39 pages
        // The last argument wraps the file the sink writes to, which lets the test run out of
        // space after a chosen number of bytes.
        PdfFileSink sink(path, n.r.pageLayout(), n.r.title(),
                         [&](QIODevice *file) { return std::make_unique<FullDisk>(file, c.room); });
        QString error;
        EXPECT_FALSE(n.r.output(sink, &error)) << c.name;
        EXPECT_EQ(error, pdfWriteError(path)) << c.name;
        EXPECT_LT(n.r.pageCount(), 39) << c.name;
        // The folder must hold no part-written file under another name either; where a file stood
        // before, that one remains alone.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), c.earlierFile ? QStringList{"lijst.pdf"} : QStringList{})
            << c.name;
        if (c.earlierFile) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "vorige lijst");
        }
    }
    EXPECT_EQ(pdfWriteError(QStringLiteral("/data/lijst.pdf")),
              "Het PDF-bestand /data/lijst.pdf kon niet worden geschreven: de schijf is vol of de map is niet "
              "beschrijfbaar.");
}

TEST(ReportOutput, PdfIntoAMissingFolderIsRefused)
{
    Numbers n(3);
    const QString path = testenv::freshDir(QStringLiteral("pdf-missing")) + QStringLiteral("/weg/lijst.pdf");
    QString error;
    EXPECT_FALSE(n.r.exportPdf(path, &error));
    EXPECT_EQ(error, pdfWriteError(path));
    EXPECT_FALSE(QFile::exists(path));
}

// A preview's pages, each read back from the job as it was made.
static void expectPreviewPagesAsMade()
{
    Numbers n(200);
    n.r.prepare();
    // A copy, taken before the preview runs the same report again and leaves the list empty, as
    // checked below.
    QList<Page> made = n.r.pages();
    PrintJob *seen = nullptr;
    // The job stays with the report after preview() returns, so the pointer serves for the reads
    // below while n lives.
    n.r.setPreviewHandler([&](PrintJob &job) { seen = &job; });
    n.r.preview();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->keep(), PrintJob::Keep::Packed);
    ASSERT_EQ(seen->pageCount(), made.size());
    EXPECT_TRUE(n.r.pages().isEmpty());
    // Read from last to first, so each page must be found on its own and not by reading on from
    // the one before.
    for (int p = made.size(); p >= 1; --p) {
        const Page &page = seen->page(p);
        EXPECT_EQ(page.number, p);
        EXPECT_EQ(page.text(), made[p - 1].text());
        ASSERT_EQ(page.bands.size(), made[p - 1].bands.size());
        for (int b = 0; b < page.bands.size(); ++b) {
            EXPECT_EQ(page.bands[b].name, made[p - 1].bands[b].name);
            EXPECT_DOUBLE_EQ(page.bands[b].top, made[p - 1].bands[b].top);
            EXPECT_EQ(page.bands[b].items.first().font, made[p - 1].bands[b].items.first().font);
        }
    }
    EXPECT_EQ(seen->pageImage(1, 50), pageImage(made[0], n.r.pageLayout(), 50));
}

// The packed pages lie in a temporary file of the job, so a long preview
// takes no more memory than a short one.
TEST(ReportOutput, PreviewKeepsPagesPackedAndShowsThemAsMade) { expectPreviewPagesAsMade(); }

// Where no temporary file can be made they stay in memory, and come back
// all the same.
TEST(ReportOutput, PreviewWithoutATemporaryFolderKeepsItsPagesInMemory)
{
    const QByteArray tmp = qgetenv("TMPDIR");
    // Points to a folder that is not made, so a temporary file cannot be created there.
    qputenv("TMPDIR", testenv::freshDir(QStringLiteral("geen-tmp")).toUtf8() + "/weg");
    expectPreviewPagesAsMade();
    // A null value means the variable was not set, which differs from set but empty. A failed
    // ASSERT in the helper leaves the helper alone, so this restore is still reached.
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
}
