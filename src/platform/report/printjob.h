#pragma once
// A running or finished print: the pages a report has produced so far, with
// signals as pages arrive and as the report progresses. A preview window
// attaches to it and may look at the pages while the report still runs.
// What a job keeps of its pages depends on where they go: a job for the
// printer or a file keeps none (they are handed over as they are made), a
// preview keeps each page packed small and unpacks the one it shows, a
// prepared job (for tests and callers that read the pages) keeps them all.
// A preview's packed pages lie in a temporary file of the job, not in
// memory, so a long preview takes no more memory than a short one.

#include "platform/report/document.h"

#include <QObject>
#include <QPageLayout>

#include <memory>

class QTemporaryFile;

namespace report {

class PrintJob : public QObject {
    Q_OBJECT
public:
    enum class Keep { All, Packed, None };
    explicit PrintJob(QObject *parent = nullptr);
    ~PrintJob() override;

    Keep keep() const { return m_keep; }
    void setKeep(Keep keep) { m_keep = keep; }

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    const QPageLayout &pageLayout() const { return m_layout; }
    void setPageLayout(const QPageLayout &layout) { m_layout = layout; }

    int pageCount() const { return m_count; }
    // 1-based; an empty page when the job did not keep it.
    const Page &page(int number) const;
    // Every page, for a job that keeps them all (empty otherwise).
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
    Keep m_keep = Keep::All;
    int m_count = 0;
    QList<Page> m_pages;
    // Packed pages: in the spill file at their offsets (each ends where the
    // next begins), or in memory when no temporary file can be made.
    std::unique_ptr<QTemporaryFile> m_spill;
    QList<qint64> m_offsets;
    QList<QByteArray> m_packed;
    mutable Page m_unpacked;
    int m_progress = 0;
    bool m_finished = false;
    bool m_closed = false;
};

} // namespace report
