#include "platform/db/cursor.h"

#include "platform/db/session.h"
#include "platform/db/values.h"

#include <algorithm>

namespace db {

QVariant readTyped(const backend::Statement &st, int c, FieldType type)
{
    if (st.columnIsNull(c))
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString s = st.columnText(c);
        return s.isEmpty() ? QVariant() : QVariant(std::move(s));
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: return int(st.columnInt64(c));
    case FieldType::Float:
    case FieldType::Currency: return st.columnDouble(c);
    case FieldType::Boolean: return st.columnInt64(c) != 0;
    case FieldType::Bytes: return st.columnBlob(c);
    default: return values::fromStorage(type, st.columnText(c));
    }
}

KeysetCursor::KeysetCursor(Database &db, const QString &table, const QList<FieldDef> &fields,
                           std::vector<OrderColumn> order, Condition base, int blockSize, const QString &fromSql)
    : m_db(db), m_conn(db.connection()), m_table(table),
      m_from(fromSql.isEmpty() ? m_conn.quoteIdentifier(table) : fromSql), m_fields(fields), m_order(std::move(order)),
      m_base(std::move(base)), m_blockSize(std::max(2, blockSize))
{
    if (m_order.empty() || m_order.back().field != -1)
        m_order.push_back(OrderColumn{});
    QStringList cols{m_conn.rowIdColumn()};
    for (const FieldDef &f : m_fields)
        cols << m_conn.quoteIdentifier(f.name);
    m_select = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), m_from);
    m_seen = m_db.changeCount();
}

QString KeysetCursor::columnSql(const OrderColumn &c) const
{
    return c.field < 0 ? m_conn.rowIdColumn() : m_conn.quoteIdentifier(m_fields[c.field].name);
}

QString KeysetCursor::orderSql(bool forward) const
{
    QStringList parts;
    for (const OrderColumn &c : m_order) {
        QString p = columnSql(c);
        if (c.nocase)
            p += m_conn.caseInsensitiveCollation();
        if (c.desc == forward)
            p += QStringLiteral(" DESC");
        parts << p;
    }
    return parts.join(QStringLiteral(", "));
}

backend::Statement &KeysetCursor::stmt(const QString &sql)
{
    auto it = m_stmts.find(sql);
    if (it == m_stmts.end())
        it = m_stmts.emplace(sql, m_conn.prepare(sql)).first;
    it->second->reset();
    return *it->second;
}

Row KeysetCursor::read(backend::Statement &st) const
{
    Row r;
    r.rowId = st.columnInt64(0);
    r.values.resize(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        r.values[i] = readTyped(st, i + 1, m_fields[i].type);
    return r;
}

QVariantList KeysetCursor::keyOf(const Row &r) const
{
    QVariantList k;
    for (const OrderColumn &c : m_order)
        k << (c.field < 0 ? QVariant(r.rowId) : r.values.value(c.field));
    return k;
}

// The walk from a key is a run of index ranges: rows with the same first
// L values and a later (L+1)-th value, for L from the deepest level up.
// A blank sorts first in an ascending column and last in a descending one.
std::vector<KeysetCursor::Segment> KeysetCursor::segments(const QVariantList *key, bool inclusive, bool forward) const
{
    std::vector<Segment> out;
    if (!key || key->isEmpty()) {
        out.push_back(Segment{});
        return out;
    }
    const int k = int(key->size());
    for (int level = k - 1; level >= 0; --level) {
        const bool incl = inclusive && level == k - 1;
        Segment prefix;
        QStringList eq;
        for (int j = 0; j < level; ++j) {
            const OrderColumn &c = m_order[size_t(j)];
            eq << columnSql(c) + QStringLiteral(" IS ?") + (c.nocase ? m_conn.caseInsensitiveCollation() : QString());
            prefix.values << key->at(j);
        }
        prefix.where = eq.join(QStringLiteral(" AND "));
        const OrderColumn &c = m_order[size_t(level)];
        const QString col = columnSql(c);
        const QString coll = c.nocase ? m_conn.caseInsensitiveCollation() : QString();
        const QVariant v = key->at(level);
        const bool vNull = v.isNull();
        // "later" means later in the walk's direction.
        const bool later = forward != c.desc; // true: larger values come next
        QList<QPair<QString, bool>> subs;     // condition, uses the value
        if (later) {
            // Walking towards larger values, blanks (smallest) are behind us.
            if (vNull)
                subs << qMakePair(incl ? QString() : col + QStringLiteral(" IS NOT NULL"), false);
            else
                subs << qMakePair(col + (incl ? QStringLiteral(" >= ?") : QStringLiteral(" > ?")) + coll, true);
        } else {
            // Walking towards smaller values, then the blanks.
            if (vNull) {
                if (incl)
                    subs << qMakePair(col + QStringLiteral(" IS NULL"), false);
            } else {
                subs << qMakePair(col + (incl ? QStringLiteral(" <= ?") : QStringLiteral(" < ?")) + coll, true);
                if (c.field >= 0)
                    subs << qMakePair(col + QStringLiteral(" IS NULL"), false);
            }
        }
        for (const auto &s : subs) {
            Segment seg = prefix;
            if (!s.first.isEmpty())
                seg.where = seg.where.isEmpty() ? s.first : seg.where + QStringLiteral(" AND ") + s.first;
            if (s.second)
                seg.values << v;
            out.push_back(seg);
        }
    }
    return out;
}

std::vector<Row> KeysetCursor::fetch(const QVariantList *key, bool inclusive, bool forward, int limit)
{
    std::vector<Row> rows;
    const QString order = orderSql(forward);
    for (const Segment &seg : segments(key, inclusive, forward)) {
        Condition c = m_base;
        c.add(seg.where, seg.values);
        QString sql = m_select;
        if (!c.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + c.sql;
        sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT ?");
        backend::Statement &st = stmt(sql);
        int i = 1;
        for (const QVariant &v : c.values)
            st.bind(i++, v);
        st.bindInt64(i, limit - int(rows.size()));
        while (st.step())
            rows.push_back(read(st));
        st.reset();
        if (int(rows.size()) >= limit)
            break;
    }
    return rows;
}

void KeysetCursor::checkStale()
{
    if (m_seen == m_db.changeCount())
        return;
    m_seen = m_db.changeCount();
    const Row *cur = current();
    if (!cur)
        return;
    const QVariantList k = keyOf(*cur);
    m_block = fetch(&k, true, true, m_blockSize);
    m_pos = m_block.empty() ? -1 : 0;
}

void KeysetCursor::sawOwnWrite()
{
    m_db.noteChange();
    m_seen = m_db.changeCount();
}

bool KeysetCursor::first()
{
    m_db.othersChanged();
    m_seen = m_db.changeCount();
    m_block = fetch(nullptr, false, true, m_blockSize);
    m_pos = m_block.empty() ? -1 : 0;
    return m_pos >= 0;
}

bool KeysetCursor::last()
{
    m_db.othersChanged();
    m_seen = m_db.changeCount();
    m_block = fetch(nullptr, false, false, m_blockSize);
    std::reverse(m_block.begin(), m_block.end());
    m_pos = int(m_block.size()) - 1;
    return m_pos >= 0;
}

bool KeysetCursor::next()
{
    const Row *before = current();
    if (!before)
        return false;
    const qint64 id = before->rowId;
    checkStale();
    if (!current())
        return false;
    if (current()->rowId != id)
        return true; // the current row went away; its successor is next
    if (m_pos + 1 < int(m_block.size())) {
        ++m_pos;
        return true;
    }
    m_db.othersChanged();
    m_seen = m_db.changeCount();
    const QVariantList k = keyOf(*current());
    std::vector<Row> rows = fetch(&k, false, true, m_blockSize);
    if (rows.empty())
        return false;
    m_block = std::move(rows);
    m_pos = 0;
    return true;
}

bool KeysetCursor::prior()
{
    if (!current())
        return false;
    checkStale();
    if (!current())
        return false;
    if (m_pos > 0) {
        --m_pos;
        return true;
    }
    m_db.othersChanged();
    m_seen = m_db.changeCount();
    const QVariantList k = keyOf(*current());
    std::vector<Row> rows = fetch(&k, false, false, m_blockSize);
    if (rows.empty())
        return false;
    std::reverse(rows.begin(), rows.end());
    m_block = std::move(rows);
    m_pos = int(m_block.size()) - 1;
    return true;
}

int KeysetCursor::count()
{
    m_db.othersChanged();
    if (m_count >= 0 && m_countSeen == m_db.changeCount())
        return m_count;
    QString sql = QStringLiteral("SELECT count(*) FROM ") + m_from;
    if (!m_base.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_base.sql;
    backend::Statement &st = stmt(sql);
    int i = 1;
    for (const QVariant &v : m_base.values)
        st.bind(i++, v);
    st.step();
    m_count = int(st.columnInt64(0));
    st.reset();
    m_countSeen = m_db.changeCount();
    return m_count;
}

int KeysetCursor::countSegments(const QVariantList &key, bool forward)
{
    int n = 0;
    for (const Segment &seg : segments(&key, false, forward)) {
        Condition c = m_base;
        c.add(seg.where, seg.values);
        QString sql = QStringLiteral("SELECT count(*) FROM ") + m_from;
        if (!c.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + c.sql;
        backend::Statement &st = stmt(sql);
        int i = 1;
        for (const QVariant &v : c.values)
            st.bind(i++, v);
        st.step();
        n += int(st.columnInt64(0));
        st.reset();
    }
    return n;
}

int KeysetCursor::recNo()
{
    checkStale();
    const Row *cur = current();
    if (!cur)
        return 0;
    return countSegments(keyOf(*cur), false) + 1;
}

void KeysetCursor::refresh()
{
    m_db.othersChanged();
    m_seen = m_db.changeCount();
    m_count = -1;
    const Row *cur = current();
    if (!cur) {
        first();
        return;
    }
    const QVariantList k = keyOf(*cur);
    m_block = fetch(&k, true, true, m_blockSize);
    if (m_block.empty()) {
        last();
        return;
    }
    m_pos = 0;
}

void KeysetCursor::setCurrent(const Row &row)
{
    m_block.clear();
    m_block.push_back(row);
    m_pos = 0;
}

std::optional<Row> KeysetCursor::findFirst(const Condition &extra)
{
    m_db.othersChanged();
    Condition c = m_base;
    c.add(extra.sql, extra.values);
    QString sql = m_select;
    if (!c.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.sql;
    sql += QStringLiteral(" ORDER BY ") + orderSql(true) + QStringLiteral(" LIMIT 1");
    backend::Statement &st = stmt(sql);
    int i = 1;
    for (const QVariant &v : c.values)
        st.bind(i++, v);
    std::optional<Row> out;
    if (st.step())
        out = read(st);
    st.reset();
    return out;
}

std::optional<Row> KeysetCursor::findNearest(const QVariantList &key)
{
    m_db.othersChanged();
    std::vector<Row> rows = fetch(&key, true, true, 1);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<Row> KeysetCursor::readRow(qint64 rowId)
{
    backend::Statement &st = stmt(m_select + QStringLiteral(" WHERE ") + m_conn.rowIdColumn() + QStringLiteral(" = ?"));
    st.bindInt64(1, rowId);
    std::optional<Row> out;
    if (st.step())
        out = read(st);
    st.reset();
    return out;
}

bool KeysetCursor::removedCurrent()
{
    m_seen = m_db.changeCount();
    m_count = -1;
    const Row *cur = current();
    if (!cur)
        return false;
    const QVariantList k = keyOf(*cur);
    std::vector<Row> rows = fetch(&k, false, true, m_blockSize);
    if (!rows.empty()) {
        m_block = std::move(rows);
        m_pos = 0;
        return true;
    }
    rows = fetch(&k, false, false, m_blockSize);
    std::reverse(rows.begin(), rows.end());
    m_block = std::move(rows);
    m_pos = int(m_block.size()) - 1;
    return false;
}

} // namespace db
