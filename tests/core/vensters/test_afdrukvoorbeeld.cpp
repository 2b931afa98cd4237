// The preview window: page counter, page buttons at the edges, progress bar,
// and a report shown through it while it is being made.

#include "core/vensters/afdrukvoorbeeld.h"
#include "platform/controls/statusprogressbar.h"
#include "platform/report/preview.h"
#include "platform/report/printjob.h"
#include "platform/report/report.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// One band with one item is enough here, because the tests below check page numbers and counts and
// do not read the page text back.
report::Page pageWith(const QString &text)
{
    report::Page p;
    report::PrintedBand b;
    b.name = QStringLiteral("Regel");
    report::Item it;
    it.text = text;
    it.rect = QRectF(10, 10, 50, 5);
    b.items << it;
    p.bands << b;
    return p;
}

// A preview window showing a job to which the test announces pages.
struct Fixture {
    // Declared before the job, so it is also destroyed after it: the job goes while the window
    // showing it still exists.
    TVelquistPreviewForm form;
    report::PrintJob job;
    // The constructor body runs once both members exist, so the window gets a complete job that
    // still has no pages.
    Fixture() { form.ShowPreview(&job); }
    QString counter() const { return form.StatusProgressBar1->panelText(0); }
    // The name must be the objectName of a QToolButton somewhere below the form, since the found
    // pointer is used at once.
    void click(const char *name) { form.findChild<QToolButton *>(QString::fromLatin1(name))->click(); }
    // Page texts continue from the pages the job already has: announce(2) and then announce(3) add
    // "pagina 3" to "pagina 5".
    void announce(int pages)
    {
        for (int i = 0; i < pages; ++i)
            job.addPage(pageWith(QStringLiteral("pagina %1").arg(job.pageCount() + 1)));
    }
};

} // namespace

TEST(VelquistPreview, ComponentsAsTheWindowDeclaresThem)
{
    TVelquistPreviewForm form;
    EXPECT_EQ(form.windowTitle(), "Rapportage");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    struct { const char *name; const char *hint; } buttons[] = {
        {"TLBtnTotal", "Hele pagina bekijken"}, {"TLBtn100", "100 %"},
        {"TLBtnWidth", "Beeldvullend in de breedte"}, {"TLBtnFirst", "Eerste bladzijde"},
        {"TLBtnPrev", "Vorige bladzijde"}, {"TLBtnNext", "Volgende bladzijde"},
        {"TLBtnLast", "Laatste bladzijde"},
    };
    for (const auto &b : buttons) {
        auto *w = form.findChild<QToolButton *>(QString::fromLatin1(b.name));
        // Stops the test on a missing button, before the pointer is used, and names the button.
        ASSERT_NE(w, nullptr) << b.name;
        EXPECT_EQ(w->toolTip(), b.hint);
    }
    auto *close = form.findChild<QPushButton *>(QStringLiteral("CloseBitBtn"));
    ASSERT_NE(close, nullptr);
    // QPushButton returns its text with the ampersand that marks the shortcut letter.
    EXPECT_EQ(close->text(), "&Sluiten");
    EXPECT_EQ(form.StatusProgressBar1->panelCount(), 3);
    EXPECT_EQ(form.StatusProgressBar1->panelWidth(0), 300);
    EXPECT_EQ(form.StatusProgressBar1->ProgressBarInPanel(), 1);
    EXPECT_EQ(form.QRPreview1->zoom(), 100);
}

TEST(VelquistPreview, ProgressBeforeAnyPageShowsPageOneOfZero)
{
    Fixture f;
    // Progress is reported before addPage was called, so the counter already stands on page 1
    // while the total is still 0.
    f.job.setProgress(10);
    EXPECT_EQ(f.counter(), "Pagina 1 van 0");
    EXPECT_EQ(f.form.StatusProgressBar1->progressBar()->value(), 10);
}

TEST(VelquistPreview, ProgressOfHundredEmptiesTheBar)
{
    Fixture f;
    // The bar is filled first, so that the 0 expected below proves it was emptied by the 100 and
    // not merely left unused.
    f.job.setProgress(60);
    f.job.setProgress(100);
    EXPECT_EQ(f.form.StatusProgressBar1->ProgressPosition(), 0);
}

TEST(VelquistPreview, PageButtonsStopAtTheEdgesAndRewriteTheCounter)
{
    Fixture f;
    f.announce(3);
    EXPECT_EQ(f.counter(), "Pagina 1 van 3");

    // Blanks the counter, so the text can only return if the click writes it again, even though
    // the page does not change.
    f.form.StatusProgressBar1->setPanelText(0, QString());
    f.click("TLBtnPrev");
    EXPECT_EQ(f.counter(), "Pagina 1 van 3");   // stays, still rewritten
    f.click("TLBtnNext");
    f.click("TLBtnNext");
    EXPECT_EQ(f.counter(), "Pagina 3 van 3");
    f.form.StatusProgressBar1->setPanelText(0, QString());
    f.click("TLBtnNext");
    EXPECT_EQ(f.counter(), "Pagina 3 van 3");
    f.click("TLBtnFirst");
    EXPECT_EQ(f.counter(), "Pagina 1 van 3");
    f.click("TLBtnLast");
    // Reads the page from the preview itself, so that the check does not rest on the counter text
    // alone.
    EXPECT_EQ(f.form.QRPreview1->pageNumber(), 3);
}

TEST(VelquistPreview, LastGoesToTheLastPageProducedSoFar)
{
    Fixture f;
    f.announce(2);
    f.click("TLBtnLast");
    EXPECT_EQ(f.counter(), "Pagina 2 van 2");
    // Three more pages raise the total from 2 to 5, while the page being looked at stays page 2.
    f.announce(3);
    EXPECT_EQ(f.counter(), "Pagina 2 van 5");
    f.click("TLBtnLast");
    EXPECT_EQ(f.counter(), "Pagina 5 van 5");
}

TEST(VelquistPreview, ZoomButtons)
{
    Fixture f;
    f.form.resize(800, 600);
    f.announce(1);
    f.click("TLBtnWidth");
    EXPECT_EQ(f.form.QRPreview1->zoomMode(), report::PageView::ZoomMode::PageWidth);
    f.click("TLBtnTotal");
    EXPECT_EQ(f.form.QRPreview1->zoomMode(), report::PageView::ZoomMode::WholePage);
    // Clicked last on purpose: 100 is also the zoom of a new window, so the check proves something
    // only after the other two modes were set.
    f.click("TLBtn100");
    EXPECT_EQ(f.form.QRPreview1->zoom(), 100);
}

TEST(VelquistPreview, CloseDetachesAndHides)
{
    Fixture f;
    f.announce(1);
    EXPECT_TRUE(f.form.isVisible());
    f.form.CloseBitBtn->click();
    // The fixture holds the window by value, so closing hides it and it can still be questioned
    // here.
    EXPECT_FALSE(f.form.isVisible());
    EXPECT_TRUE(f.job.isClosed());
    EXPECT_EQ(f.form.QRPreview1->job(), nullptr);
}

TEST(VelquistPreview, AReportPreviewsThroughTheWindow)
{
    report::ListCursor data({QStringLiteral("N")}, {});
    // 120 rows of height 5 fill three pages, which means 40 to 59 rows on a full page. Another row
    // height or count changes the total expected below.
    for (int i = 1; i <= 120; ++i)
        data.addRow({i});
    report::Report r;
    r.setDataSet(&data);
    r.addBand(report::BandType::Detail, QStringLiteral("Regel"), 5)->addField("n", "N", QRectF(0, 0, 20, 5));
    TVelquistPreviewForm form;
    // The window has to be attached before preview() runs, because the pages and the progress are
    // produced during that call.
    form.attachTo(r);
    r.preview();
    EXPECT_EQ(form.highestPage(), 3);
    EXPECT_EQ(form.pageCounterText(), "Pagina 1 van 3");
    EXPECT_EQ(form.StatusProgressBar1->ProgressPosition(), 0);
}
