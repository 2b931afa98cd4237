#pragma once
// Showing a print job on screen: a page view that windows embed (zoom, page
// number), and the standard preview, a dialog over a job's pages.

#include <QPointer>
#include <QScrollArea>

class QLabel;

namespace report {

class PrintJob;

class PageView : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { Percent, WholePage, PageWidth };

    explicit PageView(QWidget *parent = nullptr);

    // Attaches a job (nullptr detaches). The view follows pages as they
    // arrive.
    void setJob(PrintJob *job);
    PrintJob *job() const { return m_job; }

    int pageNumber() const { return m_page; }
    void setPageNumber(int page);     // clipped to 1 .. pages produced
    int pageCount() const;

    int zoom() const { return m_zoom; }           // percent
    void setZoom(int percent);
    void zoomToFit();                              // whole page in the window
    void zoomToWidth();                            // page width fills the window
    ZoomMode zoomMode() const { return m_mode; }

signals:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    double effectiveZoom() const;

    QPointer<PrintJob> m_job;
    QLabel *m_label;
    int m_page = 1;
    int m_zoom = 100;
    ZoomMode m_mode = ZoomMode::Percent;
};

// The standard preview over a finished job: a dialog over a page view with
// page and zoom buttons, from which the user may also print (to the given
// printer, from its own tray; a print that cannot start names the kind of
// document and where its printer is chosen). Only the page shown is painted.
void showStandardPreview(PrintJob &job, const QString &printer = QString(), const QString &kind = QString(),
                         const QString &whereChosen = QString());

} // namespace report
