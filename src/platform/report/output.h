#pragma once
// Where the pages of a job go as the report finishes them: a PDF on a
// device or in a file, a printer, the capture folder. A sink takes one page
// at a time and keeps none of them. A job that fails halfway hears it from
// addPage or finish (false, with a reason); a sink destroyed without a
// successful finish leaves nothing under its final name.

#include "platform/report/document.h"

#include <QIODevice>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class QPdfWriter;
class QPainter;
class QSaveFile;

namespace report {

class PageSink {
public:
    virtual ~PageSink() = default;
    virtual bool addPage(const Page &page, QString *error) = 0;
    virtual bool finish(QString *error) = 0;
    // The job failed: drop what was written.
    virtual void abort() {}
};

// Paints pages into a PDF on an open device as they come. A device that
// refuses a write fails the page on which it happened.
class PdfSink : public PageSink {
public:
    // `name` is what the messages call the target (a file name).
    PdfSink(QIODevice *device, const QPageLayout &layout, const QString &title, const QString &name);
    ~PdfSink() override;
    bool addPage(const Page &page, QString *error) override;
    bool finish(QString *error) override;

private:
    class Guard;
    bool failed(QString *error) const;
    std::unique_ptr<Guard> m_guard;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    PagePainter m_pagePainter;
    QString m_name;
    int m_pages = 0;
};

// A PDF file, written under a temporary name beside it and renamed into
// place when complete. `through` may put a device between the writer and
// the file (a test's failing disk).
using DeviceFilter = std::function<std::unique_ptr<QIODevice>(QIODevice *file)>;
class PdfFileSink : public PageSink {
public:
    PdfFileSink(const QString &path, const QPageLayout &layout, const QString &title,
                DeviceFilter through = {});
    ~PdfFileSink() override;
    bool addPage(const Page &page, QString *error) override;
    bool finish(QString *error) override;
    void abort() override;
    int pageCount() const { return m_pages; }

private:
    bool open(QString *error);
    QString m_path;
    QPageLayout m_layout;
    QString m_title;
    DeviceFilter m_through;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QIODevice> m_filter;
    std::unique_ptr<PdfSink> m_pdf;
    int m_pages = 0;
};

// The message for a PDF that could not be written.
QString pdfWriteError(const QString &path);

// Readies the heap for Qt's PDF engine (a PDF file, or a printer, which gets
// one too) before a job, and gives what the engine's buffers held back to the
// system every so many pages (`pages` done so far) and after the job, so
// that a long job's memory stays flat.
void prepareHeapForPdf();
void pdfPageDone(int pages);
void releaseHeapAfterPdf();

} // namespace report
