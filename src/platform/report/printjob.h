#pragma once
// A running or finished print: the pages a report has produced so far, with
// signals as pages arrive and as the report progresses. A preview window
// attaches to it and may look at the pages while the report still runs.

#include "platform/report/document.h"

#include <QObject>
#include <QPageLayout>

namespace report {

class PrintJob : public QObject {
    Q_OBJECT
public:
    explicit PrintJob(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    const QPageLayout &pageLayout() const { return m_layout; }
    void setPageLayout(const QPageLayout &layout) { m_layout = layout; }

    int pageCount() const { return int(m_pages.size()); }
    const Page &page(int number) const;       // 1-based
    const QList<Page> &pages() const { return m_pages; }
    QImage pageImage(int number, double dpi) const;
    int progress() const { return m_progress; }
    bool isFinished() const { return m_finished; }
    bool isClosed() const { return m_closed; }

    // Used by the report while it runs.
    void addPage(const Page &page);
    void setProgress(int percent);
    void finish();
    // Told by the preview when the user closes it.
    void close();
    // Waits until the preview closed the job; returns at once when it is
    // closed already or when the dialog layer is scripted (tests).
    void waitClosed();

signals:
    void pageAdded(int number);
    void progressChanged(int percent);
    void finished();
    void closed();

private:
    QString m_title;
    QPageLayout m_layout;
    QList<Page> m_pages;
    int m_progress = 0;
    bool m_finished = false;
    bool m_closed = false;
};

} // namespace report
