#include "platform/report/datasetcursor.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace report {

void DatasetCursor::first()
{
    m_backFromEnd = false;
    m_ds.first();
}

void DatasetCursor::next()
{
    if (m_backFromEnd) {
        m_backFromEnd = false;
        return;
    }
    m_ds.next();
}

void DatasetCursor::prior()
{
    if (m_ds.eof() && !m_backFromEnd) {
        if (!m_ds.isEmpty())
            m_backFromEnd = true;
        return;
    }
    m_ds.prior();
}

bool DatasetCursor::eof() const { return m_ds.eof() && !m_backFromEnd; }

QVariant DatasetCursor::value(const QString &field) const
{
    if (eof())
        return {};
    // Asked by name, as a window's code asks: the dataset's blocks then read
    // the field with every record instead of each record again by itself.
    const db::Field *f = m_ds.fieldByNameIfAny(field);
    if (!f || f->isNull())
        return {};
    return f->value();
}

int DatasetCursor::count() const { return m_ds.recordCount(); }

int DatasetCursor::recNo() const { return eof() ? 0 : m_ds.recNo(); }

} // namespace report
