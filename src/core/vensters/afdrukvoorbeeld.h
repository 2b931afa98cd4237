#pragma once
// TVelquistPreviewForm: the program's own report preview, with zoom and page
// buttons, a page counter and a progress bar. A report hands its print job
// to ShowPreview (through Report::setPreviewHandler); the window follows the
// pages while the report still produces them.

#include <QPointer>
#include <QWidget>

class QFrame;
class QPushButton;
class QToolBar;
class QToolButton;
class TStatusProgressBar;

namespace report {
class PageView;
class PrintJob;
class Report;
} // namespace report

class TVelquistPreviewForm : public QWidget {
    Q_OBJECT
public:
    explicit TVelquistPreviewForm(QWidget *parent = nullptr);
    ~TVelquistPreviewForm() override;

    // Attaches the job to the preview and shows the window, modeless.
    void ShowPreview(report::PrintJob *job);
    // Routes a report's preview to this window.
    void attachTo(report::Report &report);

    QFrame *Panel1;
    QToolBar *ToolBar1;
    QToolButton *TLBtnTotal;
    QToolButton *TLBtn100;
    QToolButton *TLBtnWidth;
    QToolButton *TLBtnFirst;
    QToolButton *TLBtnPrev;
    QToolButton *TLBtnNext;
    QToolButton *TLBtnLast;
    QPushButton *CloseBitBtn;
    report::PageView *QRPreview1;
    TStatusProgressBar *StatusProgressBar1;

    int highestPage() const { return m_highestPage; }
    QString pageCounterText() const;

    void TLBtnTotalClick();
    void TLBtn100Click();
    void TLBtnWidthClick();
    void TLBtnFirstClick();
    void TLBtnPrevClick();
    void TLBtnNextClick();
    void TLBtnLastClick();
    void CloseBitBtnClick();
    // What the report announces.
    void QRPreview1PageAvailable(int pageNumber);
    void QRPreview1ProgressUpdate(int progress);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdatePageCounter();
    QToolButton *addButton(const char *name, const QString &hint, int icon);

    QPointer<report::PrintJob> m_job;
    int m_highestPage = 0;
};
