/*
 * Walks a list of rows in memory, skipping those the filter refuses. m_pos indexes the full list,
 * not the filtered one, and equals the row count at the end. Moving tests rows through accepted,
 * and reading goes through rowValue, which answers null for an unknown field or a row too short to
 * hold it.
 */
#include "platform/report/cursor.h"

namespace report {

ListCursor::ListCursor(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

void ListCursor::setFields(const QStringList &fields) { m_fields = fields; }

void ListCursor::addRow(const QVariantList &row) { m_rows.append(row); }

void ListCursor::setFilter(std::function<bool(const ListCursor &, int)> filter)
{
    m_filter = std::move(filter);
    // Row 0 is not tested here, so first() must follow to land on an accepted row.
    m_pos = 0;
}

int ListCursor::column(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The filter should read the row it is given through rowValue: in prior and count that row is not
// the current one.
bool ListCursor::accepted(int row) const { return !m_filter || m_filter(*this, row); }

QVariant ListCursor::rowValue(int row, const QString &field) const
{
    const int c = column(field);
    if (row < 0 || row >= m_rows.size() || c < 0 || c >= m_rows[row].size())
        return {};
    return m_rows[row][c];
}

void ListCursor::first()
{
    m_pos = 0;
    while (m_pos < m_rows.size() && !accepted(m_pos))
        ++m_pos;
}

void ListCursor::next()
{
    if (eof())
        return;
    ++m_pos;
    while (m_pos < m_rows.size() && !accepted(m_pos))
        ++m_pos;
}

void ListCursor::prior()
{
    // Searches with a copy, so the position stays put when no earlier row is accepted. From the
    // end of three rows it starts at index 2, the last row.
    int p = m_pos - 1;
    while (p >= 0 && !accepted(p))
        --p;
    if (p >= 0)
        m_pos = p;
}

QVariant ListCursor::value(const QString &field) const
{
    if (eof())
        return {};
    return rowValue(m_pos, field);
}

int ListCursor::count() const
{
    if (!m_filter)
        return int(m_rows.size());
    int n = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        n += accepted(i) ? 1 : 0;
    return n;
}

} // namespace report
