#include "platform/report/printjob.h"

#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace report {

PrintJob::PrintJob(QObject *parent)
    : QObject(parent),
      m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)
{
}

const Page &PrintJob::page(int number) const
{
    static const Page empty;
    if (m_keep == Keep::Packed && number >= 1 && number <= m_packed.size()) {
        if (m_unpacked.number != number)
            m_unpacked = unpackPage(m_packed[number - 1]);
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
        numbered.number = m_count;
        m_packed.append(packPage(numbered));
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
    if (m_closed || dlg::Script::current())
        return;
    QEventLoop loop;
    connect(this, &PrintJob::closed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace report
