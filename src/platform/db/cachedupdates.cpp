#include "platform/db/cachedupdates.h"

#include "platform/db/backend.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/values.h"

#include <atomic>
#include <vector>

namespace db {

namespace {

enum Op { Changed = 0, Inserted = 1, Deleted = 2 };

QString mask(const QVector<bool> &changed, int n, const QString &before = {})
{
    QString m(n, QLatin1Char('0'));
    for (int i = 0; i < n; ++i)
        if (changed.value(i) || (i < before.size() && before[i] == QLatin1Char('1')))
            m[i] = QLatin1Char('1');
    return m;
}

} // namespace

UpdateCache::UpdateCache(Database &db, const TableDef &def) : m_db(db), m_def(def)
{
    static std::atomic<int> counter{0};
    backend::Connection &c = db.connection();
    // Temporary tables are made and dropped only beside no running read.
    db.releaseReaders();
    // Keep the delta in memory. Switching the setting drops temporary
    // tables, so it is only switched while it is not yet in force.
    {
        auto st = c.prepare(QStringLiteral("PRAGMA temp_store"));
        if (!st->step() || st->columnInt64(0) != 2) {
            st.reset();
            c.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        }
    }
    const QString name = QStringLiteral("cached_%1_%2").arg(def.name).arg(++counter);
    m_cache = QStringLiteral("temp.") + c.quoteIdentifier(name);
    QStringList cols, decl;
    for (const FieldDef &f : def.fields) {
        cols << c.quoteIdentifier(f.name);
        decl << c.quoteIdentifier(f.name) + QLatin1Char(' ') + values::declType(f);
    }
    m_columns = cols.join(QStringLiteral(", "));
    // __rid: the stored row's id, or a negative id of a row inserted into
    // the cache; __stored: the id such a row got when it was applied.
    exec(QStringLiteral("CREATE TEMP TABLE %1 (__rid INTEGER PRIMARY KEY, __op INTEGER NOT NULL, __chg TEXT,"
                        " __stored INTEGER, %2)")
             .arg(c.quoteIdentifier(name), decl.join(QStringLiteral(", "))));
    const QString table = c.quoteIdentifier(def.name);
    const QString rid = c.rowIdColumn();
    m_from = QStringLiteral("(SELECT %1 AS %1, %2 FROM main.%3 WHERE %1 NOT IN (SELECT __rid FROM %4)"
                            " AND %1 NOT IN (SELECT __stored FROM %4 WHERE __stored IS NOT NULL)"
                            " UNION ALL SELECT __rid, %2 FROM %4 WHERE __op <> %5) AS %3")
                 .arg(rid, m_columns, table, m_cache)
                 .arg(int(Deleted));
}

UpdateCache::~UpdateCache()
{
    try {
        if (m_db.connected()) {
            m_db.releaseReaders();
            m_db.connection().exec(QStringLiteral("DROP TABLE IF EXISTS ") + m_cache);
        }
    } catch (...) {
        // A connection on its way out takes its temporary tables with it.
    }
}

void UpdateCache::exec(const QString &sql, const QVariantList &values)
{
    auto st = m_db.connection().prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        st->bind(i + 1, values[i]);
    while (st->step()) {
    }
}

bool UpdateCache::inCache(qint64 rowId, int *op, QString *changed, bool *stored)
{
    auto st = m_db.connection().prepare(
        QStringLiteral("SELECT __op, __chg, __stored IS NOT NULL FROM %1 WHERE __rid = ?").arg(m_cache));
    st->bindInt64(1, rowId);
    if (!st->step())
        return false;
    *op = int(st->columnInt64(0));
    *changed = st->columnText(1);
    if (stored)
        *stored = st->columnInt64(2) != 0;
    return true;
}

void UpdateCache::post(bool inserting, Row &row, const QVector<bool> &changed)
{
    const int n = m_def.fields.size();
    QVariantList vals;
    QStringList sets, marks;
    backend::Connection &c = m_db.connection();
    for (int i = 0; i < n; ++i) {
        vals << row.values.value(i);
        sets << c.quoteIdentifier(m_def.fields[i].name) + QStringLiteral(" = ?");
        marks << QStringLiteral("?");
    }
    int op = Changed;
    QString before;
    if (inserting) {
        row.rowId = m_nextNew--;
        exec(QStringLiteral("INSERT INTO %1 (__rid, __op, __chg, %2) VALUES (?, ?, NULL, %3)")
                 .arg(m_cache, m_columns, marks.join(QStringLiteral(", "))),
             QVariantList{row.rowId, int(Inserted)} + vals);
    } else if (inCache(row.rowId, &op, &before, nullptr)) {
        exec(QStringLiteral("UPDATE %1 SET __chg = ?, %2 WHERE __rid = ?").arg(m_cache, sets.join(QStringLiteral(", "))),
             QVariantList{op == Inserted ? QVariant() : QVariant(mask(changed, n, before))} + vals +
                 QVariantList{row.rowId});
    } else {
        exec(QStringLiteral("INSERT INTO %1 (__rid, __op, __chg, %2) VALUES (?, ?, ?, %3)")
                 .arg(m_cache, m_columns, marks.join(QStringLiteral(", "))),
             QVariantList{row.rowId, int(Changed), mask(changed, n)} + vals);
    }
    m_pending = true;
}

void UpdateCache::remove(qint64 rowId)
{
    int op = Changed;
    QString before;
    bool stored = false;
    if (!inCache(rowId, &op, &before, &stored))
        exec(QStringLiteral("INSERT INTO %1 (__rid, __op) VALUES (?, ?)").arg(m_cache), {rowId, int(Deleted)});
    else if (op == Inserted && !stored)
        exec(QStringLiteral("DELETE FROM %1 WHERE __rid = ?").arg(m_cache), {rowId});
    else
        exec(QStringLiteral("UPDATE %1 SET __op = ? WHERE __rid = ?").arg(m_cache), {int(Deleted), rowId});
    m_pending = true;
}

QList<qint64> UpdateCache::storedRowIds()
{
    QList<qint64> out;
    auto st = m_db.connection().prepare(
        QStringLiteral("SELECT coalesce(__stored, __rid) FROM %1 WHERE __rid > 0 OR __stored IS NOT NULL").arg(m_cache));
    while (st->step())
        out << st->columnInt64(0);
    return out;
}

void UpdateCache::apply()
{
    backend::Connection &c = m_db.connection();
    const QString table = QStringLiteral("main.") + c.quoteIdentifier(m_def.name);
    const QString rid = c.rowIdColumn();
    const int n = m_def.fields.size();

    struct Entry {
        qint64 rid;
        QString changed;
        QVariant stored;
        QVariantList values; // storage values
    };
    auto entries = [&](int op) {
        std::vector<Entry> out;
        auto st = c.prepare(QStringLiteral("SELECT __rid, __chg, __stored, %1 FROM %2 WHERE __op = ? ORDER BY __rid %3")
                                .arg(m_columns, m_cache, op == Inserted ? QStringLiteral("DESC") : QString()));
        st->bindInt64(1, op);
        while (st->step()) {
            Entry e{st->columnInt64(0), st->columnText(1), st->column(2), {}};
            for (int i = 0; i < n; ++i)
                e.values << st->column(3 + i);
            out.push_back(std::move(e));
        }
        return out;
    };
    QStringList allSets, marks;
    for (const FieldDef &f : m_def.fields) {
        allSets << c.quoteIdentifier(f.name) + QStringLiteral(" = ?");
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, m_columns, marks.join(QStringLiteral(", ")));

    // Rows whose changes touch a unique key (the primary key or a unique
    // index) are taken out first and put back with their new keys after
    // the other changes, each under its own row id: keys may be swapped or
    // shifted (lines renumbered) as long as they are unique at the end.
    QVector<bool> unique(n, false);
    auto markUnique = [&](const QStringList &keyFields) {
        for (const QString &k : keyFields)
            for (int i = 0; i < n; ++i)
                if (m_def.fields[i].name.compare(k, Qt::CaseInsensitive) == 0)
                    unique[i] = true;
    };
    markUnique(m_def.primaryKey);
    for (const IndexDef &ix : m_def.indexes)
        if (ix.unique)
            markUnique(ix.fields);
    auto touchesKey = [&](const QString &changed) {
        for (int i = 0; i < n && i < changed.size(); ++i)
            if (changed[i] == QLatin1Char('1') && unique[i])
                return true;
        return false;
    };
    const QString insertWithId = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, %4)")
                                     .arg(table, rid, m_columns, marks.join(QStringLiteral(", ")));
    const QString selectStored = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(m_columns, table, rid);
    const QString deleteOne = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, rid);
    auto deleted = [&] { return DbError(ErrorKind::General, QStringLiteral("Record/Key deleted.")); };

    WriteScope w(m_db, m_db.tableChangeCounter(m_def.name));
    c.exec(QStringLiteral("SAVEPOINT cached_apply"));
    try {
        exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT coalesce(__stored, __rid) FROM %3 WHERE __op = %4)")
                 .arg(table, rid, m_cache)
                 .arg(int(Deleted)));

        struct Moved {
            qint64 rowId;
            QVariantList values;
        };
        std::vector<Moved> moved;
        auto takeOut = [&](qint64 rowId, QVariantList values) {
            exec(deleteOne, {rowId});
            if (c.changes() == 0)
                throw deleted();
            moved.push_back(Moved{rowId, std::move(values)});
        };
        std::vector<Entry> changedRows = entries(Changed);
        for (const Entry &e : changedRows) {
            if (!touchesKey(e.changed))
                continue;
            // The stored row with the changed fields laid over it.
            auto st = c.prepare(selectStored);
            st->bindInt64(1, e.rid);
            if (!st->step())
                throw deleted();
            QVariantList values;
            for (int i = 0; i < n; ++i)
                values << (i < e.changed.size() && e.changed[i] == QLatin1Char('1') ? e.values[i] : st->column(i));
            st.reset();
            takeOut(e.rid, std::move(values));
        }
        for (const Entry &e : changedRows) {
            if (touchesKey(e.changed))
                continue;
            QStringList sets;
            QVariantList vals;
            for (int i = 0; i < n; ++i)
                if (i < e.changed.size() && e.changed[i] == QLatin1Char('1')) {
                    sets << allSets[i];
                    vals << e.values[i];
                }
            if (sets.isEmpty())
                continue;
            exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), rid),
                 vals + QVariantList{e.rid});
            if (c.changes() == 0)
                throw deleted();
        }

        std::vector<Entry> inserted = entries(Inserted);
        // Applied before, without the cache being cleared since: rewritten whole.
        for (const Entry &e : inserted)
            if (!e.stored.isNull())
                takeOut(e.stored.toLongLong(), e.values);
        for (const Moved &m : moved)
            exec(insertWithId, QVariantList{m.rowId} + m.values);

        for (Entry &e : inserted) {
            if (!e.stored.isNull())
                continue;
            for (int i = 0; i < n; ++i)
                if (m_def.fields[i].type == FieldType::AutoInc && e.values[i].isNull()) {
                    auto st = c.prepare(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2")
                                            .arg(c.quoteIdentifier(m_def.fields[i].name), table));
                    st->step();
                    e.values[i] = st->columnInt64(0);
                    exec(QStringLiteral("UPDATE %1 SET %2 WHERE __rid = ?").arg(m_cache, allSets[i]),
                         {e.values[i], e.rid});
                }
            exec(insert, e.values);
            exec(QStringLiteral("UPDATE %1 SET __stored = ? WHERE __rid = ?").arg(m_cache),
                 {c.lastInsertRowId(), e.rid});
        }
        c.exec(QStringLiteral("RELEASE cached_apply"));
    } catch (...) {
        try {
            c.exec(QStringLiteral("ROLLBACK TO cached_apply"));
            c.exec(QStringLiteral("RELEASE cached_apply"));
        } catch (...) {
            // The transaction itself is gone; its rollback restores the cache.
        }
        throw;
    }
    w.commit();
}

void UpdateCache::commit()
{
    exec(QStringLiteral("DELETE FROM ") + m_cache);
    m_pending = false;
    m_nextNew = -1;
}

} // namespace db
