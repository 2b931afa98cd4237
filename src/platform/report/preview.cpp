#include "platform/report/preview.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/printjob.h"

#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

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
    setWidget(m_label);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

void PageView::setJob(PrintJob *job)
{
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

void showStandardPreview(PrintJob &job, const QString &printer)
{
    QPrinter qprinter(QPrinter::HighResolution);
    if (!printer.isEmpty())
        qprinter.setPrinterName(printer);
    qprinter.setFullPage(true);
    qprinter.setPageLayout(job.pageLayout());
    qprinter.setDocName(job.title());
    QPrintPreviewDialog dialog(&qprinter);
    dialog.setObjectName(QStringLiteral("StandardPreview"));
    dialog.setWindowTitle(job.title().isEmpty() ? QStringLiteral("Afdrukvoorbeeld") : job.title());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&job](QPrinter *p) {
        QPainter painter(p);
        for (int i = 1; i <= job.pageCount(); ++i) {
            if (i > 1)
                p->newPage();
            paintPage(painter, job.page(i));
        }
    });
    dialog.setWindowState(Qt::WindowMaximized);
    dlg::execModal(&dialog);
    job.close();
}

} // namespace report
