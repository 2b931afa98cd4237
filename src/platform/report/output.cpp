#include "platform/report/output.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace report {

void prepareHeapForPdf()
{
#ifdef __GLIBC__
    // The PDF engine compresses every page through two fresh 10 MB buffers.
    // glibc takes blocks that size from the top of its heap and, once the
    // free top passes twice the largest block freed so far, gives it back to
    // the system at once: page faults and page tables made and dropped on
    // every page, a third of a long job's time. Freeing one larger block
    // first lets glibc raise those limits itself (as it does after any such
    // block), so the buffers stay and are reused; what it keeps is bounded
    // by the new limit, not by the job.
    static const bool ready = [] {
        void *volatile block = std::malloc(24 << 20);
        std::free(block);
        return true;
    }();
    (void)ready;
#endif
}

void pdfPageDone(int pages)
{
    // The buffers are taken at other places of the kept heap from page to
    // page; unless given back now and then, each page of it would in time
    // be in memory.
    if (pages % 64 == 0)
        releaseHeapAfterPdf();
}

void releaseHeapAfterPdf()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

QString pdfWriteError(const QString &path)
{
    return QStringLiteral("Het PDF-bestand %1 kon niet worden geschreven: de schijf is vol of de map is niet "
                          "beschrijfbaar.")
        .arg(QDir::toNativeSeparators(path));
}

// Passes the writer's bytes on to the target and remembers a write that
// did not go through; the PDF writer itself does not look.
class PdfSink::Guard : public QIODevice {
public:
    explicit Guard(QIODevice *target) : m_target(target) { open(QIODevice::WriteOnly); }
    bool failed() const
    {
        if (m_failed)
            return true;
        auto *file = qobject_cast<QFileDevice *>(m_target);
        return file && file->error() != QFileDevice::NoError;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_failed)
            return -1;
        if (m_target->write(data, len) != len) {
            m_failed = true;
            return -1;
        }
        return len;
    }

private:
    QIODevice *m_target;
    bool m_failed = false;
};

PdfSink::PdfSink(QIODevice *device, const QPageLayout &layout, const QString &title, const QString &name)
    : m_guard(std::make_unique<Guard>(device)), m_writer(std::make_unique<QPdfWriter>(m_guard.get())),
      m_painter(std::make_unique<QPainter>()), m_name(name)
{
    prepareHeapForPdf();
    m_writer->setTitle(title);
    // The program's name as it shows it to the user.
    const QString program = QGuiApplication::applicationDisplayName();
    m_writer->setCreator(program.isEmpty() ? QCoreApplication::applicationName() : program);
    m_writer->setResolution(300);
    QPageLayout full = layout;
    full.setMode(QPageLayout::FullPageMode);
    full.setMargins(QMarginsF(0, 0, 0, 0));
    m_writer->setPageLayout(full);
}

PdfSink::~PdfSink()
{
    if (m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    releaseHeapAfterPdf();
}

bool PdfSink::failed(QString *error) const
{
    if (!m_guard->failed())
        return false;
    if (error)
        *error = pdfWriteError(m_name);
    return true;
}

bool PdfSink::addPage(const Page &page, QString *error)
{
    if (m_pages == 0) {
        if (!m_painter->begin(m_writer.get())) {
            if (error)
                *error = pdfWriteError(m_name);
            return false;
        }
    } else {
        m_writer->newPage();
    }
    m_pagePainter.paint(*m_painter, page);
    ++m_pages;
    pdfPageDone(m_pages);
    return !failed(error);
}

bool PdfSink::finish(QString *error)
{
    if (m_painter->isActive())
        m_painter->end();
    return !failed(error);
}

PdfFileSink::PdfFileSink(const QString &path, const QPageLayout &layout, const QString &title, DeviceFilter through)
    : m_path(path), m_layout(layout), m_title(title), m_through(std::move(through))
{
}

PdfFileSink::~PdfFileSink() { abort(); }

void PdfFileSink::abort()
{
    // Without a finish the temporary file goes; the name stays as it was.
    m_pdf.reset();
    m_filter.reset();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

bool PdfFileSink::open(QString *error)
{
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        if (error)
            *error = pdfWriteError(m_path);
        return false;
    }
    QIODevice *target = m_file.get();
    if (m_through) {
        m_filter = m_through(m_file.get());
        target = m_filter.get();
    }
    m_pdf = std::make_unique<PdfSink>(target, m_layout, m_title, m_path);
    return true;
}

bool PdfFileSink::addPage(const Page &page, QString *error)
{
    if (!m_pdf && !open(error))
        return false;
    ++m_pages;
    return m_pdf->addPage(page, error);
}

bool PdfFileSink::finish(QString *error)
{
    if (!m_pdf)
        return true;
    if (!m_pdf->finish(error))
        return false;
    m_pdf.reset();
    m_filter.reset();
    if (!m_file->commit()) {
        if (error)
            *error = pdfWriteError(m_path);
        m_file.reset();
        return false;
    }
    m_file.reset();
    return true;
}

} // namespace report
