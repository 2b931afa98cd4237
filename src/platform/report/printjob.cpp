/*
 * Stores the pages of one print as the keep mode asks and signals their arrival. Packed pages go
 * to a temporary file first and, from the first failed write on, to memory, so page() can tell
 * from the number alone where a page lies. The keep mode has to be set before the first page, as
 * both addPage() and page() go by it.
 */
#include "platform/report/printjob.h"

#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryFile>

namespace report {

PrintJob::PrintJob(QObject *parent)
    : QObject(parent),
      m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)
{
}

PrintJob::~PrintJob() = default;

// With packed pages the reference points at m_unpacked, so it holds until a page with another
// number is asked for. Offsets {0, 100, 250} mean two pages in the file: page 2 is the 150 bytes
// from 100, and page 3 is m_packed[0].
const Page &PrintJob::page(int number) const
{
    static const Page empty;
    const int spilled = m_offsets.isEmpty() ? 0 : int(m_offsets.size()) - 1;
    if (m_keep == Keep::Packed && number >= 1 && number <= spilled + m_packed.size()) {
        if (m_unpacked.number != number) {
            if (number <= spilled) {
                const qint64 at = m_offsets[number - 1];
                m_spill->seek(at);
                m_unpacked = unpackPage(m_spill->read(m_offsets[number] - at));
            } else {
                m_unpacked = unpackPage(m_packed[number - spilled - 1]);
            }
        }
        return m_unpacked;
    }
    if (number < 1 || number > m_pages.size())
        return empty;
    return m_pages[number - 1];
}

QImage PrintJob::pageImage(int number, double dpi) const
{
    return report::pageImage(page(number), m_layout, dpi);
}

void PrintJob::addPage(const Page &page)
{
    ++m_count;
    switch (m_keep) {
    case Keep::All:
        m_pages.append(page);
        m_pages.last().number = m_count;
        break;
    case Keep::Packed: {
        Page numbered = page;
        // Numbered before packing, because page() compares this number to see whether the page is
        // already unpacked.
        numbered.number = m_count;
        const QByteArray bytes = packPage(numbered);
        // Into the spill file while it takes them; once it cannot (no
        // temporary file, a full disk) the pages from there on stay in memory.
        if (m_packed.isEmpty()) {
            if (!m_spill) {
                auto spill = std::make_unique<QTemporaryFile>();
                if (spill->open()) {
                    m_spill = std::move(spill);
                    m_offsets = {0};
                }
            }
            // The seek is needed because page() moves the file position when it reads. A failed
            // write adds no offset, so its leftover bytes are not read as a page.
            if (m_spill && m_spill->seek(m_offsets.last()) && m_spill->write(bytes) == bytes.size() && m_spill->flush()) {
                m_offsets.append(m_offsets.last() + bytes.size());
                break;
            }
        }
        m_packed.append(bytes);
        break;
    }
    case Keep::None:
        break;
    }
    emit pageAdded(m_count);
}

void PrintJob::setProgress(int percent)
{
    m_progress = percent;
    emit progressChanged(percent);
}

void PrintJob::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}

void PrintJob::close()
{
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

void PrintJob::waitClosed()
{
    // A job closed earlier would not signal again, and the loop below would not end.
    if (m_closed || dlg::Script::current())
        return;
    QEventLoop loop;
    connect(this, &PrintJob::closed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace report
