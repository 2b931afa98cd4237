/*
 * Shows a report's pages in a window that can open while the report is still being made. A report
 * gets a handler that passes its print job on; the job's signals then raise the highest known page
 * and move the progress bar, while the buttons steer the page view within that range. The job
 * pointer is the shared state: showing sets it, closing lets go of it and hides the window, so the
 * same window object can be shown again.
 */
#include "core/vensters/afdrukvoorbeeld.h"

#include "platform/controls/statusprogressbar.h"
#include "platform/controls/form.h"
#include "platform/report/preview.h"
#include "platform/report/printjob.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The window asks for a title bar without a close button and stays on top. The toolbar must be
// made before the first addButton call, which uses it as parent, and the order of those calls is
// the order on the bar.
TVelquistPreviewForm::TVelquistPreviewForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("VelquistPreviewForm"));
    setWindowTitle(QStringLiteral("Rapportage"));
    setWindowState(Qt::WindowMaximized);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    using controls::named;
    Panel1 = named<QFrame>("Panel1", this);
    Panel1->setFixedHeight(41);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(4, 4, 4, 4);

    ToolBar1 = named<QToolBar>("ToolBar1", Panel1);
    ToolBar1->setIconSize(QSize(18, 18));
    TLBtnTotal = addButton("TLBtnTotal", QStringLiteral("Hele pagina bekijken"), QStyle::SP_TitleBarMaxButton);
    TLBtn100 = addButton("TLBtn100", QStringLiteral("100 %"), QStyle::SP_FileDialogContentsView);
    TLBtnWidth = addButton("TLBtnWidth", QStringLiteral("Beeldvullend in de breedte"), QStyle::SP_ToolBarHorizontalExtensionButton);
    ToolBar1->addSeparator();
    TLBtnFirst = addButton("TLBtnFirst", QStringLiteral("Eerste bladzijde"), QStyle::SP_MediaSkipBackward);
    TLBtnPrev = addButton("TLBtnPrev", QStringLiteral("Vorige bladzijde"), QStyle::SP_MediaSeekBackward);
    TLBtnNext = addButton("TLBtnNext", QStringLiteral("Volgende bladzijde"), QStyle::SP_MediaSeekForward);
    TLBtnLast = addButton("TLBtnLast", QStringLiteral("Laatste bladzijde"), QStyle::SP_MediaSkipForward);
    ToolBar1->addSeparator();
    CloseBitBtn = named<QPushButton>("CloseBitBtn", QStringLiteral("&Sluiten"), ToolBar1);
    CloseBitBtn->setToolTip(QStringLiteral("Sluiten"));
    CloseBitBtn->setFixedWidth(75);
    ToolBar1->addWidget(CloseBitBtn);
    top->addWidget(ToolBar1);
    top->addStretch();
    outer->addWidget(Panel1);

    QRPreview1 = named<report::PageView>("QRPreview1", this);
    QRPreview1->setZoom(100);
    outer->addWidget(QRPreview1, 1);

    StatusProgressBar1 = named<TStatusProgressBar>("StatusProgressBar1", this);
    // The panels are numbered from 0: the first holds the page counter, the second the progress
    // bar.
    StatusProgressBar1->addPanel(300);
    StatusProgressBar1->addPanel(200);
    StatusProgressBar1->addPanel(50);
    StatusProgressBar1->setProgressMin(0);
    StatusProgressBar1->setProgressMax(100);
    StatusProgressBar1->setProgressStep(1);
    StatusProgressBar1->setProgressBarInPanel(1);
    outer->addWidget(StatusProgressBar1);

    connect(TLBtnTotal, &QToolButton::clicked, this, &TVelquistPreviewForm::TLBtnTotalClick);
    connect(TLBtn100, &QToolButton::clicked, this, &TVelquistPreviewForm::TLBtn100Click);
    connect(TLBtnWidth, &QToolButton::clicked, this, &TVelquistPreviewForm::TLBtnWidthClick);
    connect(TLBtnFirst, &QToolButton::clicked, this, &TVelquistPreviewForm::TLBtnFirstClick);
    connect(TLBtnPrev, &QToolButton::clicked, this, &TVelquistPreviewForm::TLBtnPrevClick);
    connect(TLBtnNext, &QToolButton::clicked, this, &TVelquistPreviewForm::TLBtnNextClick);
    connect(TLBtnLast, &QToolButton::clicked, this, &TVelquistPreviewForm::TLBtnLastClick);
    connect(CloseBitBtn, &QPushButton::clicked, this, &TVelquistPreviewForm::CloseBitBtnClick);
}

// m_job is a QPointer, so it is null when the job was destroyed earlier. It is also null after
// closeEvent, so a job closed there is not closed again here.
TVelquistPreviewForm::~TVelquistPreviewForm()
{
    if (m_job)
        m_job->close();
}

// `icon` is a QStyle::StandardPixmap passed as an int, as the header does not include QStyle; it
// is cast back here. Pass only values of that enum.
QToolButton *TVelquistPreviewForm::addButton(const char *name, const QString &hint, int icon)
{
    auto *b = controls::named<QToolButton>(name, ToolBar1);
    b->setToolTip(hint);
    b->setFixedSize(25, 24);
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    ToolBar1->addWidget(b);
    return b;
}

void TVelquistPreviewForm::ShowPreview(report::PrintJob *job)
{
    // Cuts the signals of the previous job, so its late pages and progress no longer reach this
    // window.
    if (m_job)
        disconnect(m_job, nullptr, this, nullptr);
    m_job = job;
    QRPreview1->setJob(job);
    if (job) {
        connect(job, &report::PrintJob::pageAdded, this, &TVelquistPreviewForm::QRPreview1PageAvailable);
        connect(job, &report::PrintJob::progressChanged, this, &TVelquistPreviewForm::QRPreview1ProgressUpdate);
        // Pages made before the connection sent their signal to nobody here, so they are announced
        // by hand. A job that already has 3 pages gives calls for 1, 2 and 3. Page numbers start
        // at 1.
        for (int p = 1; p <= job->pageCount(); ++p)
            QRPreview1PageAvailable(p);
    }
    // Shown from a modal selection dialog, a window of its own would get no
    // input; as that dialog's child window it stays usable, still modeless.
    if (!parentWidget())
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this)
            setParent(modal, windowFlags());
    // Must come after the reparenting, because setParent() hides a widget.
    show();
}

// The handler keeps a bare pointer to this window, so the window must live as long as the report
// may still start a preview.
void TVelquistPreviewForm::attachTo(report::Report &report)
{
    report.setPreviewHandler([this](report::PrintJob &job) { ShowPreview(&job); });
}

// Combines the page in view with the highest page announced, as in "Pagina 2 van 5". The second
// number grows while the report is running, so it is the count so far.
QString TVelquistPreviewForm::pageCounterText() const
{
    return QStringLiteral("Pagina ") + QString::number(QRPreview1->pageNumber()) + QStringLiteral(" van ")
        + QString::number(m_highestPage);
}

void TVelquistPreviewForm::UpdatePageCounter() { StatusProgressBar1->setPanelText(0, pageCounterText()); }

void TVelquistPreviewForm::TLBtnTotalClick() { QRPreview1->zoomToFit(); }

void TVelquistPreviewForm::TLBtn100Click() { QRPreview1->setZoom(100); }

void TVelquistPreviewForm::TLBtnWidthClick() { QRPreview1->zoomToWidth(); }

void TVelquistPreviewForm::TLBtnFirstClick()
{
    QRPreview1->setPageNumber(1);
    UpdatePageCounter();
}

void TVelquistPreviewForm::TLBtnPrevClick()
{
    // On the first page the button changes nothing, which keeps the number from going below 1.
    if (QRPreview1->pageNumber() > 1)
        QRPreview1->setPageNumber(QRPreview1->pageNumber() - 1);
    UpdatePageCounter();
}

void TVelquistPreviewForm::TLBtnNextClick()
{
    // The limit is the last page announced so far; during a run the button works again as soon as
    // another page arrives.
    if (QRPreview1->pageNumber() < m_highestPage)
        QRPreview1->setPageNumber(QRPreview1->pageNumber() + 1);
    UpdatePageCounter();
}

void TVelquistPreviewForm::TLBtnLastClick()
{
    QRPreview1->setPageNumber(m_highestPage);
    UpdatePageCounter();
}

void TVelquistPreviewForm::CloseBitBtnClick() { close(); }

// Takes the maximum, so a lower number arriving later does not shrink the range: 3 followed by 2
// leaves 3.
void TVelquistPreviewForm::QRPreview1PageAvailable(int pageNumber)
{
    if (pageNumber > m_highestPage)
        m_highestPage = pageNumber;
    UpdatePageCounter();
}

void TVelquistPreviewForm::QRPreview1ProgressUpdate(int progress)
{
    // A finished run empties the bar instead of leaving it full: 99 shows as 99, 100 as 0.
    StatusProgressBar1->setProgressPosition(progress >= 100 ? 0 : progress);
    UpdatePageCounter();
}

void TVelquistPreviewForm::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window; whoever created it frees it.
    QRPreview1->setJob(nullptr);
    // The signals are cut and m_job is emptied before close(), so whatever the job does while
    // closing no longer reaches this window, and code that looks at m_job finds no job. The local
    // pointer keeps the job reachable for that last call.
    if (m_job) {
        disconnect(m_job, nullptr, this, nullptr);
        report::PrintJob *job = m_job;
        m_job = nullptr;
        job->close();
    }
    // Ignoring the event stops Qt from carrying out the close itself; hide() then takes the window
    // off the screen and leaves the object in place for a next ShowPreview.
    event->ignore();
    hide();
}
