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
    m_pages.append(page);
    m_pages.last().number = int(m_pages.size());
    emit pageAdded(int(m_pages.size()));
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
