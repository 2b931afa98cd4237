/*
 * Shows the pages of a print job as images, in a scrolling view and in a modal dialog built around
 * that view. Setters change the page or the zoom state and call render(), which works out the
 * scale, asks the job for an image of the current page and puts it on the label. A fitted zoom
 * depends on the window, so a resize draws again. The dialog's buttons drive the view and can send
 * the job's pages to a printer one by one.
 */
#include "platform/report/preview.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/printjob.h"
#include "platform/report/printsystem.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace report {

namespace {
// Screen resolution at zoom 100 %: a millimetre on the page is as large as
// a millimetre on a common screen.
constexpr double kScreenDpi = 96.0;
} // namespace

PageView::PageView(QWidget *parent) : QScrollArea(parent), m_label(new QLabel)
{
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setBackgroundRole(QPalette::Base);
    // The scroll area owns the label from here on. With widgetResizable off the label keeps the
    // size render() gives it, and a larger page gets scroll bars.
    setWidget(m_label);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

void PageView::setJob(PrintJob *job)
{
    // Without this the old job's new pages would still redraw the view. Going back to page 1 below
    // does not emit pageChanged.
    if (m_job)
        disconnect(m_job, nullptr, this, nullptr);
    m_job = job;
    m_page = 1;
    if (m_job)
        connect(m_job, &PrintJob::pageAdded, this, [this](int n) {
            if (n == m_page)
                render();
        });
    render();
}

int PageView::pageCount() const { return m_job ? m_job->pageCount() : 0; }

void PageView::setPageNumber(int page)
{
    // With three pages, 4 becomes 3 and 0 becomes 1. The inner max keeps the range valid for
    // std::clamp while there are no pages yet.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    if (page == m_page)
        return;
    m_page = page;
    render();
    emit pageChanged(m_page);
}

void PageView::setZoom(int percent)
{
    m_mode = ZoomMode::Percent;
    m_zoom = std::clamp(percent, 10, 800);
    render();
}

void PageView::zoomToFit()
{
    m_mode = ZoomMode::WholePage;
    render();
}

void PageView::zoomToWidth()
{
    m_mode = ZoomMode::PageWidth;
    render();
}

double PageView::effectiveZoom() const
{
    if (m_mode == ZoomMode::Percent || !m_job)
        return m_zoom / 100.0;
    const QSizeF mm = m_job->pageLayout().fullRect(QPageLayout::Millimeter).size();
    // An A4 page of 210 by 297 mm is about 794 by 1123 px at 100 %. With 1000 by 800 px available,
    // the width gives 1.26 and the height 0.71: PageWidth takes the first, WholePage the smaller.
    // The floor of 0.1 also catches a viewport smaller than the 8 px margin.
    const double pxW = mm.width() * kScreenDpi / 25.4;
    const double pxH = mm.height() * kScreenDpi / 25.4;
    const QSize avail = viewport()->size() - QSize(8, 8);
    const double zw = avail.width() / pxW;
    if (m_mode == ZoomMode::PageWidth)
        return std::max(0.1, zw);
    return std::max(0.1, std::min(zw, avail.height() / pxH));
}

void PageView::render()
{
    if (!m_job || m_page > m_job->pageCount()) {
        m_label->clear();
        m_label->resize(1, 1);
        return;
    }
    const double z = effectiveZoom();
    // Lets zoom() report the fitted percentage on screen; the image itself is made with the
    // unrounded factor.
    if (m_mode != ZoomMode::Percent)
        m_zoom = int(std::lround(z * 100));
    const QImage img = m_job->pageImage(m_page, kScreenDpi * z);
    m_label->setPixmap(QPixmap::fromImage(img));
    m_label->resize(img.size());
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_mode != ZoomMode::Percent)
        render();
}

void showStandardPreview(PrintJob &job, const QString &printer, const QString &kind, const QString &whereChosen)
{
    // Our own dialog over the page view: it paints only the page shown, from
    // the job's packed pages, so a long job costs no more than a short one.
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("StandardPreview"));
    dialog.setWindowTitle(job.title().isEmpty() ? QStringLiteral("Afdrukvoorbeeld") : job.title());
    auto *layout = new QVBoxLayout(&dialog);
    auto *bar = new QToolBar(&dialog);
    auto *view = new PageView(&dialog);
    view->setObjectName(QStringLiteral("PreviewPages"));
    auto *counter = new QLabel(&dialog);
    counter->setObjectName(QStringLiteral("PreviewCounter"));
    layout->addWidget(bar);
    layout->addWidget(view, 1);
    layout->addWidget(counter);
    auto count = [&] {
        counter->setText(QStringLiteral("Pagina %1 van %2").arg(view->pageNumber()).arg(job.pageCount()));
    };
    // The buttons refer to locals of this function, which works because execModal keeps it on the
    // stack while they are in use. Counting after run() shows the page number as clipped by the
    // view.
    auto action = [&](const char *name, const QString &text, std::function<void()> run) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, &dialog, [run, count] {
            run();
            count();
        });
    };
    action("PreviewFirst", QStringLiteral("Eerste"), [&] { view->setPageNumber(1); });
    action("PreviewPrior", QStringLiteral("Vorige"), [&] { view->setPageNumber(view->pageNumber() - 1); });
    action("PreviewNext", QStringLiteral("Volgende"), [&] { view->setPageNumber(view->pageNumber() + 1); });
    action("PreviewLast", QStringLiteral("Laatste"), [&] { view->setPageNumber(job.pageCount()); });
    bar->addSeparator();
    action("PreviewWholePage", QStringLiteral("Hele pagina"), [&] { view->zoomToFit(); });
    action("PreviewPageWidth", QStringLiteral("Paginabreedte"), [&] { view->zoomToWidth(); });
    action("Preview100", QStringLiteral("100 %"), [&] { view->setZoom(100); });
    bar->addSeparator();
    action("PreviewPrint", QStringLiteral("Afdrukken"), [&] {
        QString error;
        auto sink = printSystem().startPrint(job.pageLayout(), printer, 0, job.title(), &error);
        if (!sink)
            error = printStartError(printer, kind, whereChosen);
        bool ok = bool(sink);
        // The first refused page ends the loop with the sink's reason in error, and the started
        // print is then aborted.
        for (int p = 1; ok && p <= job.pageCount(); ++p)
            ok = sink->addPage(job.page(p), &error);
        if (ok)
            ok = sink->finish(&error);
        else if (sink)
            sink->abort();
        if (!ok)
            dlg::messageBox(&dialog, QStringLiteral("Afdrukken"), error, dlg::MB_OK | dlg::MB_ICONERROR);
    });
    action("PreviewClose", QStringLiteral("Sluiten"), [&] { dialog.accept(); });
    view->setJob(&job);
    // The dialog does not have its final size yet; resizeEvent fits the page again when it does.
    view->zoomToFit();
    count();
    dialog.setWindowState(Qt::WindowMaximized);
    dlg::execModal(&dialog);
    // Releases a caller in waitClosed(), whichever way the dialog was left.
    job.close();
}

} // namespace report
