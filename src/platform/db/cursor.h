#pragma once
// Internal: the keyset cursor behind Table. Rows are read in blocks in the
// order of the index columns plus the row id; the next block continues
// after the last row seen, by index-range conditions that treat null (a
// blank) as the smallest value. Nothing reads the whole table.

#include "platform/db/backend.h"
#include "platform/db/dataset.h"

#include <map>
#include <optional>
#include <vector>

namespace db {

class Database;

struct OrderColumn
{
    int field = -1;      // index into the fields; -1 for the row id
    bool nocase = false; // compare and sort without regard to case
    bool desc = false;
};

struct Condition
{
    QString sql;          // empty for none
    QVariantList values;  // typed values for its ? placeholders
    void add(const QString &s, const QVariantList &v = {})
    {
        if (s.isEmpty())
            return;
        sql = sql.isEmpty() ? s : sql + QStringLiteral(" AND ") + s;
        values += v;
    }
};

// Reads one column of a row into the field type's typed value.
QVariant readTyped(const backend::Statement &st, int column, FieldType type);

class KeysetCursor
{
public:
    // fromSql, when given, is selected from in place of the table (a
    // subquery under the table's name: the cached-updates view).
    KeysetCursor(Database &db, const QString &table, const QList<FieldDef> &fields,
                 std::vector<OrderColumn> order, Condition base, int blockSize, const QString &fromSql = {});

    bool first();
    bool last();
    bool next();
    bool prior();
    const Row *current() const { return m_pos >= 0 && m_pos < int(m_block.size()) ? &m_block[size_t(m_pos)] : nullptr; }
    int count();
    int recNo();
    // Re-reads from the current record on (or the first when it is gone).
    void refresh();
    // Makes `row` the current record (a block of one; neighbours are read
    // when the cursor moves).
    void setCurrent(const Row &row);
    // The first row in order that also meets `extra`.
    std::optional<Row> findFirst(const Condition &extra);
    // The first row whose first key.size() order values are at or after key.
    std::optional<Row> findNearest(const QVariantList &key);
    std::optional<Row> readRow(qint64 rowId);
    // After the current row was deleted: stand on its successor (true), or
    // on the new last row (false; also when empty).
    bool removedCurrent();
    void clear() { m_block.clear(); m_pos = -1; }
    // Called after a write through this cursor's own dataset.
    void sawOwnWrite();
    QString selectList() const { return m_select; }
    QString orderSql(bool forward) const;
    QString columnSql(const OrderColumn &c) const;

private:
    backend::Statement &stmt(const QString &sql);
    std::vector<Row> fetch(const QVariantList *key, bool inclusive, bool forward, int limit);
    int countSegments(const QVariantList &key, bool forward);
    QVariantList keyOf(const Row &r) const;
    Row read(backend::Statement &st) const;
    void checkStale();
    struct Segment
    {
        QString where;
        QVariantList values;
    };
    std::vector<Segment> segments(const QVariantList *key, bool inclusive, bool forward) const;

    Database &m_db;
    backend::Connection &m_conn;
    QString m_table;
    QString m_from;
    QList<FieldDef> m_fields;
    std::vector<OrderColumn> m_order; // ends with the row id
    Condition m_base;
    int m_blockSize;
    QString m_select;
    std::vector<Row> m_block;
    int m_pos = -1;
    quint64 m_seen = 0;
    int m_count = -1;
    quint64 m_countSeen = 0;
    std::map<QString, std::unique_ptr<backend::Statement>> m_stmts;
};

} // namespace db
