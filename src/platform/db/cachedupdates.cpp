#include "platform/db/cachedupdates.h"

#include "platform/db/backend.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/values.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <vector>

namespace db {

namespace {

enum Op { Changed = 0, Inserted = 1, Deleted = 2, InsertedBefore = 3 };

QString mask(const QVector<bool> &changed, int n, const QString &before = {})
{
    QString m(n, QLatin1Char('0'));
    for (int i = 0; i < n; ++i)
        if (changed.value(i) || (i < before.size() && before[i] == QLatin1Char('1')))
            m[i] = QLatin1Char('1');
    return m;
}

} // namespace

QString UpdateCache::signature(const TableDef &def)
{
    QStringList parts{def.name.toLower(), def.primaryKey.join(QLatin1Char(';')).toLower()};
    for (const FieldDef &f : def.fields)
        parts << QStringLiteral("%1:%2:%3").arg(f.name.toLower()).arg(int(f.type)).arg(f.size);
    for (const IndexDef &ix : def.indexes)
        parts << QStringLiteral("ix:%1:%2").arg(ix.fields.join(QLatin1Char(';')).toLower()).arg(ix.caseInsensitive);
    return parts.join(QLatin1Char('|'));
}

UpdateCache::UpdateCache(Database &db, const TableDef &def)
    : m_db(db), m_def(def), m_signature(signature(def)), m_reusable(!db.inTransaction())
{
    static std::atomic<int> counter{0};
    backend::Connection &c = db.connection();
    const backend::Dialect &d = c.dialect();
    // Temporary tables are made and dropped only beside no running read.
    db.releaseReaders();
    c.prepareTempTables();
    const int number = ++counter;
    const QString name = QStringLiteral("cached_%1_%2").arg(def.name).arg(number);
    m_cache = d.tempTable(c.quoteIdentifier(name));
    QStringList cols, decl;
    for (const FieldDef &f : def.fields) {
        cols << c.quoteIdentifier(f.name);
        decl << c.quoteIdentifier(f.name) + QLatin1Char(' ') + d.columnType(f);
    }
    m_columns = cols.join(QStringLiteral(", "));
    QStringList marks, sets;
    for (const QString &col : cols) {
        marks << QStringLiteral("?");
        sets << col + QStringLiteral(" = ?");
    }
    m_marks = marks.join(QStringLiteral(", "));
    m_sets = sets.join(QStringLiteral(", "));
    // __rid: the stored row's id, or a negative id of a row inserted into
    // the cache; __stored: the id such a row got when it was applied.
    exec(QStringLiteral("CREATE TEMP TABLE %1 (__rid %2, __op INTEGER NOT NULL, __chg TEXT, __stored %3, %4)")
             .arg(c.quoteIdentifier(name), d.rowIdKey(), d.rowIdType(), decl.join(QStringLiteral(", "))));
    // The delta indexed as the table is, so that the cursor's seeks and
    // orders cost no scan of it however many rows it holds.
    QList<QPair<QStringList, bool>> orders{{def.primaryKey, false}};
    for (const IndexDef &ix : def.indexes)
        orders.append({ix.fields, ix.caseInsensitive});
    int n = 0;
    for (const auto &[fields, nocase] : orders) {
        QStringList parts;
        for (const QString &f : fields) {
            const FieldDef *fd = def.field(f);
            if (!fd)
                continue;
            parts << d.indexTerm(c.quoteIdentifier(fd->name), nocase && values::isText(fd->type));
        }
        if (!parts.isEmpty())
            exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                     .arg(d.tempIndex(c.quoteIdentifier(name + QStringLiteral("_%1").arg(++n))), c.quoteIdentifier(name),
                          parts.join(QStringLiteral(", "))));
    }
    m_together = !(d.integerKeyIsRowId() && def.primaryKey.size() == 1 && def.field(def.primaryKey.front()) &&
                   def.field(def.primaryKey.front())->type == FieldType::Integer);
    for (const FieldDef &f : def.fields)
        if (f.type == FieldType::AutoInc)
            m_together = false;
    exec(QStringLiteral("CREATE INDEX %1 ON %2 (__stored)")
             .arg(d.tempIndex(c.quoteIdentifier(name + QStringLiteral("_stored"))), c.quoteIdentifier(name)));
    const QString reserve = c.rowIdReservationSql(
        def.name, QStringLiteral("SELECT count(*) FROM %1 WHERE __op = %2 AND __stored IS NULL").arg(m_cache).arg(int(Inserted)));
    if (!reserve.isEmpty()) {
        m_reserve = c.prepare(reserve);
        // The new rows stored under the ids reserved for them, the
        // reservation evaluated once (one per row would waste the ids). The
        // base comes back, so that the stored ids are known, and is kept in
        // a setting of the session, which a rollback takes back with the
        // rows; the cache's rows are marked as stored from it only when a
        // read needs the marks (see apply), most often never: the cache is
        // emptied after the commit.
        const QString setting = QStringLiteral("fact.cache_%1").arg(number);
        m_insertNewReserved =
            QStringLiteral("WITH b(k, s) AS MATERIALIZED (SELECT r.k, set_config('%7', r.k::text, false) FROM (%1) AS r(k))"
                           " INSERT INTO %2 (%3, %4) SELECT (SELECT k FROM b) - __rid, %4 FROM %5"
                           " WHERE __op = %6 AND __stored IS NULL ORDER BY __rid DESC RETURNING (SELECT k FROM b)")
                .arg(reserve, c.dialect().storedTable(c.quoteIdentifier(def.name)), c.rowIdColumn(), m_columns, m_cache)
                .arg(int(Inserted))
                .arg(setting);
        m_markStored = QStringLiteral("UPDATE %1 SET __stored = current_setting('%2', true)::bigint - __rid"
                                      " WHERE __op = %3 AND __stored IS NULL")
                           .arg(m_cache, setting)
                           .arg(int(Inserted));
    }
    const QString table = c.quoteIdentifier(def.name);
    const QString stored = d.storedTable(table);
    const QString rid = c.rowIdColumn();
    // A stored row is left out when the delta holds it, looked up by its id
    // (a seek per stored row read, not a list of the whole delta per read).
    m_from = QStringLiteral("(SELECT %1 AS %1, %2 FROM %3 WHERE NOT EXISTS (SELECT 1 FROM %4 WHERE __rid = %3.%1)"
                            " AND NOT EXISTS (SELECT 1 FROM %4 WHERE __stored = %3.%1)"
                            " UNION ALL SELECT __rid, %2 FROM %4 WHERE __op <> %5) AS %6")
                 .arg(rid, m_columns, stored, m_cache)
                 .arg(int(Deleted))
                 .arg(table);
}

QString UpdateCache::sqlOf(Which w) const
{
    backend::Connection &c = m_db.connection();
    const QString table = c.dialect().storedTable(c.quoteIdentifier(m_def.name));
    const QString rid = c.rowIdColumn();
    switch (w) {
    case InsertNew:
        return QStringLiteral("INSERT INTO %1 (__rid, __op, __chg, %2) VALUES (?, %3, NULL, %4)")
            .arg(m_cache, m_columns)
            .arg(int(Inserted))
            .arg(m_marks);
    case InsertChanged:
        return QStringLiteral("INSERT INTO %1 (__rid, __op, __chg, %2) VALUES (?, %3, ?, %4)")
            .arg(m_cache, m_columns)
            .arg(int(Changed))
            .arg(m_marks);
    case UpdateRow: return QStringLiteral("UPDATE %1 SET __chg = ?, %2 WHERE __rid = ?").arg(m_cache, m_sets);
    case Find: return QStringLiteral("SELECT __op, __chg, __stored IS NOT NULL FROM %1 WHERE __rid = ?").arg(m_cache);
    case Forget: return QStringLiteral("DELETE FROM %1 WHERE __rid = ?").arg(m_cache);
    case MarkDeleted:
        return QStringLiteral("INSERT INTO %1 (__rid, __op) VALUES (?, %2) ON CONFLICT (__rid) DO UPDATE SET __op = %2")
            .arg(m_cache)
            .arg(int(Deleted));
    case DeleteMarked:
        return QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT coalesce(__stored, __rid) FROM %3 WHERE __op = %4)")
            .arg(table, rid, m_cache)
            .arg(int(Deleted));
    case ChangedEntries:
        return QStringLiteral("SELECT __rid, __chg, __stored, %1 FROM %2 WHERE __op = %3 ORDER BY __rid")
            .arg(m_columns, m_cache)
            .arg(int(Changed));
    case NewEntries:
        return QStringLiteral("SELECT __rid, __chg, __stored, %1 FROM %2 WHERE __op = %3 ORDER BY __rid")
            .arg(m_columns, m_cache)
            .arg(int(Inserted));
    case NewEntriesStored:
        return QStringLiteral("SELECT __rid, __chg, __stored, %1 FROM %2 WHERE __op = %3 AND __stored IS NOT NULL ORDER BY __rid")
            .arg(m_columns, m_cache)
            .arg(int(Inserted));
    case Counts:
        // The new rows not yet given an id (how many, their highest and
        // lowest cache id), and the rows to delete.
        return QStringLiteral("SELECT sum(CASE WHEN __op = %2 AND __stored IS NULL THEN 1 ELSE 0 END),"
                              " sum(CASE WHEN __op = %3 THEN 1 ELSE 0 END),"
                              " max(CASE WHEN __op = %2 AND __stored IS NULL THEN __rid END),"
                              " min(CASE WHEN __op = %2 AND __stored IS NULL THEN __rid END) FROM %1")
            .arg(m_cache)
            .arg(int(Inserted))
            .arg(int(Deleted));
    case NumberNew:
        return QStringLiteral("UPDATE %1 SET __stored = n.k FROM (SELECT __rid AS r, ?1 + row_number() OVER (ORDER BY __rid DESC)"
                              " AS k FROM %1 WHERE __op = %2 AND __stored IS NULL) AS n WHERE __rid = n.r")
            .arg(m_cache)
            .arg(int(Inserted));
    case NumberRun:
        // Each new row not yet numbered gets ?1 minus its cache id.
        return QStringLiteral("UPDATE %1 SET __stored = ?1 - __rid WHERE __op = %2 AND __stored IS NULL")
            .arg(m_cache)
            .arg(int(Inserted));
    case InsertNewByCacheId:
        // The new rows numbered as NumberRun numbers them from ?1, in the
        // order of the cache's own ids: no look-up of each by its stored id.
        return QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?1 - __rid, %3 FROM %4 WHERE __op = %5 ORDER BY __rid DESC")
            .arg(table, rid, m_columns, m_cache)
            .arg(int(Inserted));
    case InsertNumbered:
        return QStringLiteral("INSERT INTO %1 (%2, %3) SELECT __stored, %3 FROM %4 WHERE __op = %5 AND __stored > ?1"
                              " ORDER BY __stored")
            .arg(table, rid, m_columns, m_cache)
            .arg(int(Inserted));
    case SelectStored: return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(m_columns, table, rid);
    case DeleteStored: return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, rid);
    case InsertStoredWithId:
        return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, %4)").arg(table, rid, m_columns, m_marks);
    case InsertStored: return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, m_columns, m_marks);
    case NoteStored: return QStringLiteral("UPDATE %1 SET __stored = ? WHERE __rid = ?").arg(m_cache);
    case StoredIds:
        return QStringLiteral("SELECT coalesce(__stored, __rid) FROM %1 WHERE __rid > 0 OR __stored IS NOT NULL")
            .arg(m_cache);
    case Savepoint: return QStringLiteral("SAVEPOINT cached_apply");
    case Release: return QStringLiteral("RELEASE cached_apply");
    case Clear: return QStringLiteral("DELETE FROM ") + m_cache;
    case Statements: break;
    }
    return {};
}

backend::Statement &UpdateCache::prepared(Which w)
{
    std::unique_ptr<backend::Statement> &st = m_prepared[w];
    if (!st)
        st = m_db.connection().prepare(sqlOf(w));
    st->reset();
    return *st;
}

backend::Statement &UpdateCache::prepared(const QString &sql)
{
    std::shared_ptr<backend::Statement> &st = m_other[sql];
    if (!st)
        st = m_db.connection().prepare(sql);
    st->reset();
    return *st;
}

void UpdateCache::run(backend::Statement &st, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
    while (st.step()) {
    }
    st.reset();
}

UpdateCache::~UpdateCache()
{
    try {
        for (auto &st : m_prepared)
            st.reset();
        m_reserve.reset();
        m_other.clear();
        if (m_db.connected())
            withdrawMark(); // it would run on a table gone
        if (m_drop && m_db.connected()) {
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

bool UpdateCache::holds(qint64 rowId) const
{
    if (rowId < 0)
        return true;
    if (!m_knowsAll)
        return false;
    const auto it = m_known.constFind(rowId);
    return it != m_known.constEnd() && it->op != Deleted;
}

void UpdateCache::knowNothing()
{
    m_known.clear();
    m_knowsAll = false;
}

bool UpdateCache::inCache(qint64 rowId, int *op, QString *changed, bool *stored)
{
    if (m_knowsAll) {
        const auto it = m_known.constFind(rowId);
        if (it == m_known.constEnd())
            return false;
        *op = it->op;
        *changed = it->changed;
        if (stored)
            *stored = false; // known only from an empty cache on, until an apply marks any stored
        return true;
    }
    backend::Statement &st = prepared(Find);
    st.bindInt64(1, rowId);
    if (!st.step())
        return false;
    *op = int(st.columnInt64(0));
    *changed = st.columnText(1);
    if (stored)
        *stored = st.columnInt64(2) != 0;
    st.reset();
    return true;
}

void UpdateCache::post(bool inserting, Row &row, const QVector<bool> &changed)
{
    const int n = m_def.fields.size();
    int op = Changed;
    QString before;
    const auto bindRow = [&](backend::Statement &st, int first) {
        for (int i = 0; i < n; ++i)
            st.bind(first + i, row.values.value(i));
    };
    // A change (of a stored row or a new one) ends the run of new rows; a
    // new row continues it once it is in.
    const bool onlyNew = std::exchange(m_onlyNew, false);
    m_appliedBase.reset();
    if (m_db.inTransaction())
        knowNothing();
    if (inserting) {
        row.rowId = m_nextNew--;
        backend::Statement &st = prepared(InsertNew);
        st.bindInt64(1, row.rowId);
        bindRow(st, 2);
        run(st);
        m_onlyNew = onlyNew;
        if (m_knowsAll)
            m_known.insert(row.rowId, Known{Inserted, {}});
    } else if (inCache(row.rowId, &op, &before, nullptr)) {
        backend::Statement &st = prepared(UpdateRow);
        const QString now = op == Inserted ? QString() : mask(changed, n, before);
        st.bind(1, op == Inserted ? QVariant() : QVariant(now));
        bindRow(st, 2);
        st.bindInt64(n + 2, row.rowId);
        run(st);
        if (m_knowsAll)
            m_known[row.rowId].changed = now;
    } else {
        backend::Statement &st = prepared(InsertChanged);
        const QString now = mask(changed, n);
        st.bindInt64(1, row.rowId);
        st.bind(2, now);
        bindRow(st, 3);
        run(st);
        if (m_knowsAll)
            m_known.insert(row.rowId, Known{Changed, now});
    }
    m_pending = true;
}

void UpdateCache::remove(qint64 rowId)
{
    m_onlyNew = false;
    m_appliedBase.reset();
    int op = Changed;
    QString before;
    bool stored = false;
    if (m_db.inTransaction())
        knowNothing();
    const bool held = inCache(rowId, &op, &before, &stored);
    if (held && op == Inserted && !stored) {
        backend::Statement &st = prepared(Forget);
        st.bindInt64(1, rowId);
        run(st);
        m_known.remove(rowId);
    } else {
        backend::Statement &st = prepared(MarkDeleted);
        st.bindInt64(1, rowId);
        run(st);
        if (m_knowsAll)
            m_known[rowId].op = Deleted; // a row not held yet: no changes
    }
    m_pending = true;
}

QList<qint64> UpdateCache::storedRowIds()
{
    QList<qint64> out;
    if (m_onlyNew)
        return out;
    backend::Statement &st = prepared(StoredIds);
    while (st.step())
        out << st.columnInt64(0);
    st.reset();
    return out;
}

void UpdateCache::apply()
{
    // The apply writes the temporary table too (the stored ids), and a
    // failed one is taken back with its transaction.
    knowNothing();
    backend::Connection &c = m_db.connection();
    const QString table = c.dialect().storedTable(c.quoteIdentifier(m_def.name));
    const QString rid = c.rowIdColumn();
    const int n = m_def.fields.size();

    struct Entry {
        qint64 rid;
        QString changed;
        QVariant stored;
        QVariantList values; // storage values
    };
    // The entries a statement reads; new rows are stored in the order
    // they came (their ids run down from -1).
    auto entries = [&](backend::Statement &st, bool inserted) {
        std::vector<Entry> out;
        while (st.step()) {
            Entry e{st.columnInt64(0), st.columnText(1), st.column(2), {}};
            e.values.reserve(n);
            for (int i = 0; i < n; ++i)
                e.values << st.column(3 + i);
            out.push_back(std::move(e));
        }
        st.reset();
        if (inserted)
            std::reverse(out.begin(), out.end());
        return out;
    };
    // What the writes of changed rows need (not those of new rows alone):
    // a "field = ?" per field, and which fields belong to a unique key.
    QStringList allSets;
    QVector<bool> unique;
    const auto prepareChanges = [&] {
        for (const FieldDef &f : m_def.fields)
            allSets << c.quoteIdentifier(f.name) + QStringLiteral(" = ?");
        // Rows whose changes touch a unique key (the primary key or a
        // unique index) are taken out first and put back with their new
        // keys after the other changes, each under its own row id: keys may
        // be swapped or shifted (lines renumbered) as long as they are
        // unique at the end.
        unique.fill(false, n);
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
    };
    auto touchesKey = [&](const QString &changed) {
        for (int i = 0; i < n && i < changed.size(); ++i)
            if (changed[i] == QLatin1Char('1') && unique[i])
                return true;
        return false;
    };

    // Its new rows are stored rows from now on, until the cache is emptied.
    const bool onlyNew = std::exchange(m_onlyNew, false);
    m_appliedBase.reset();
    WriteScope w(m_db, m_db.tableChangeCounter(m_def.name));
    // The writes go to a server together, in as few round trips as what
    // they need to know allows: the delta is read in one, the ids of new
    // rows are asked in one, and the writes are sent in one, inside the
    // savepoint taken with the first of them. A refused write (or a row
    // found deleted) fails the apply at that write, as one sent alone
    // would, and the savepoint takes back the rest.
    bool batching = false;
    bool saved = false;
    const auto begin = [&] {
        if (!batching) {
            c.beginBatch();
            batching = true;
        }
        if (!saved) {
            saved = true;
            prepared(Savepoint).send();
        }
    };
    const auto write = [&](backend::Statement &st, std::function<void(int)> done = {}) {
        begin();
        st.send(std::move(done));
    };
    const auto send = [&] {
        if (batching) {
            batching = false;
            c.sendBatch();
        }
    };
    try {
        bool together = m_together;
        // Only rows posted new, one after another (an order entered and
        // saved): nothing needs reading first. They are inserted under the
        // ids reserved for them by one statement, in one round trip.
        const bool fast = onlyNew && together && !m_insertNewReserved.isEmpty();
        // The same where the ids are asked in no round trip of their own
        // (SQLite): the delta holds rows -1 down to m_nextNew + 1 and nothing
        // else, so it is not read first; they are numbered from the highest
        // id in use and inserted.
        const bool known = onlyNew && together && m_insertNewReserved.isEmpty();
        const qint64 knownNew = known ? -1 - m_nextNew : 0;
        std::optional<qint64> knownBase;
        if (knownNew > 0) {
            const qint64 base = c.reserveRowIds(m_def.name, knownNew);
            if (base <= std::numeric_limits<qint64>::max() - knownNew)
                knownBase = base;
        }
        // Statements are prepared before a batch, not in it.
        const auto prepare = [this](std::initializer_list<Which> which) {
            for (const Which st : which)
                prepared(st);
        };
        prepare({Savepoint, Release});
        if (fast) {
            backend::Statement &in = prepared(m_insertNewReserved);
            // The base of the ids, once the rows were stored.
            const auto stored = [this, &in](int) {
                if (in.step())
                    m_appliedBase = in.columnInt64(0);
                in.reset();
            };
            if (m_nextNew < -1 && m_db.writesBatched()) {
                // A transaction that any refusal rolls back whole: no
                // savepoint, it waits for what follows (the next table's
                // writes, the commit) and goes with it.
                in.send(stored);
            } else if (m_nextNew < -1) {
                write(in, stored);
            }
        } else if (known && (knownNew == 0 || knownBase)) {
            if (knownBase) {
                // Row -k gets base + k, as NumberRun numbers a run whose
                // highest cache id is -1; the rows are inserted in the
                // order of their cache ids (the temporary table's own),
                // without a look-up of each by its stored id.
                backend::Statement &ids = prepared(NumberRun);
                ids.bindInt64(1, *knownBase);
                backend::Statement &in = prepared(InsertNewByCacheId);
                in.bindInt64(1, *knownBase);
                write(ids);
                write(in);
            }
        } else {
            prepare({ChangedEntries, NewEntries, NewEntriesStored, Counts, DeleteMarked, DeleteStored, InsertStoredWithId,
                     NumberNew, NumberRun, InsertNumbered});
            prepareChanges();
            c.beginBatch();
            batching = true;
            backend::Statement &changedSt = prepared(ChangedEntries);
            changedSt.send();
            backend::Statement &newSt = prepared(together ? NewEntriesStored : NewEntries);
            newSt.send();
            backend::Statement &counts = prepared(Counts);
            counts.send();
            if (together && m_reserve) {
                m_reserve->reset();
                m_reserve->send();
            }
            send();
            std::vector<Entry> changedRows = entries(changedSt, false);
            std::vector<Entry> inserted = entries(newSt, true);
            counts.step();
            const qint64 nieuw = counts.columnInt64(0);
            const bool deletes = counts.columnInt64(1) > 0;
            const qint64 highest = counts.columnInt64(2), lowest = counts.columnInt64(3);
            counts.reset();
            std::optional<qint64> reserved;
            if (together && m_reserve) {
                if (nieuw > 0 && m_reserve->step())
                    reserved = m_reserve->columnInt64(0);
                m_reserve->reset();
            }

            struct Moved {
                qint64 rowId;
                QVariantList values;
            };
            std::vector<Moved> moved;
            for (const Entry &e : changedRows) {
                if (!touchesKey(e.changed))
                    continue;
                // The stored row with the changed fields laid over it.
                backend::Statement &st = prepared(SelectStored);
                st.bindInt64(1, e.rid);
                if (!st.step())
                    throw recordDeleted();
                QVariantList values;
                for (int i = 0; i < n; ++i)
                    values << (i < e.changed.size() && e.changed[i] == QLatin1Char('1') ? e.values[i] : st.column(i));
                st.reset();
                moved.push_back(Moved{e.rid, std::move(values)});
            }

            // One statement per set of changed fields, kept for the next row;
            // prepared before the writes are sent.
            const auto update = [&](const Entry &e, QVariantList *vals) -> backend::Statement * {
                if (touchesKey(e.changed))
                    return nullptr;
                QStringList sets;
                for (int i = 0; i < n; ++i)
                    if (i < e.changed.size() && e.changed[i] == QLatin1Char('1')) {
                        sets << allSets[i];
                        if (vals)
                            *vals << e.values[i];
                    }
                if (sets.isEmpty())
                    return nullptr;
                return &prepared(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), rid));
            };
            for (const Entry &e : changedRows)
                update(e, nullptr);

            if (deletes)
                write(prepared(DeleteMarked));
            const auto takeOut = [&](qint64 rowId) {
                backend::Statement &st = prepared(DeleteStored);
                st.bindInt64(1, rowId);
                write(st, requireChanged);
            };
            for (const Moved &m : moved)
                takeOut(m.rowId);
            for (const Entry &e : changedRows) {
                QVariantList vals;
                backend::Statement *st = update(e, &vals);
                if (!st)
                    continue;
                vals << e.rid;
                for (int i = 0; i < vals.size(); ++i)
                    st->bind(i + 1, vals[i]);
                write(*st, requireChanged);
            }
            // Applied before, without the cache being cleared since: rewritten whole.
            for (const Entry &e : inserted)
                if (!e.stored.isNull()) {
                    takeOut(e.stored.toLongLong());
                    moved.push_back(Moved{e.stored.toLongLong(), e.values});
                }
            for (const Moved &m : moved) {
                backend::Statement &st = prepared(InsertStoredWithId);
                st.bindInt64(1, m.rowId);
                for (int i = 0; i < n; ++i)
                    st.bind(i + 2, m.values[i]);
                write(st);
            }

            // New rows go in with one statement when the row id they get is not
            // theirs to choose (no single integer key, which would be the row id
            // itself) and no auto-increment field needs a number of its own.
            if (together && nieuw > 0) {
                // Each new row gets the id a row inserted on its own would get
                // (one above the highest in use), in the order the rows came.
                if (!reserved) {
                    send();
                    reserved = c.reserveRowIds(m_def.name, nieuw);
                }
                const qint64 base = *reserved;
                if (base > std::numeric_limits<qint64>::max() - nieuw) {
                    together = false;
                    send();
                    inserted = entries(prepared(NewEntries), true);
                } else {
                    // Rows posted one after another, none of them taken out of
                    // the cache again, have the ids -k, -k-1, ... -k-n+1: each
                    // one's number is its place in that run, without a window
                    // function over them all (a third of a save of 400 lines).
                    const bool inRun = highest - lowest + 1 == nieuw;
                    backend::Statement &ids = prepared(inRun ? NumberRun : NumberNew);
                    ids.bindInt64(1, inRun ? base + 1 + highest : base);
                    write(ids);
                    backend::Statement &in = prepared(InsertNumbered);
                    in.bindInt64(1, base);
                    write(in);
                }
            }

            if (!together && std::any_of(inserted.begin(), inserted.end(), [](const Entry &e) { return e.stored.isNull(); })) {
                // One by one, each insert's id asked after it: these wait for
                // the writes before them.
                begin();
                send();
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
                    run(prepared(InsertStored), e.values);
                    backend::Statement &note = prepared(NoteStored);
                    note.bindInt64(1, c.lastInsertRowId());
                    note.bindInt64(2, e.rid);
                    run(note);
                }
            }
        }
        if (saved)
            write(prepared(Release));
        send();
        if (knownBase)
            m_appliedBase = *knownBase;
        // The rows stay in the cache, now as stored ones; until it is
        // emptied a read of it (or its next apply) needs them marked with
        // their stored ids. The mark waits for such a read, in its round
        // trip, and is dropped with the cache's rows or a rollback.
        if (fast && m_nextNew < -1) {
            c.execBeforeRead(m_markStored);
            m_markWaits = true;
        }
    } catch (...) {
        m_appliedBase.reset();
        try {
            if (batching)
                c.sendBatch();
        } catch (...) {
            // What it held is taken back with the savepoint.
        }
        if (saved) {
            try {
                c.exec(QStringLiteral("ROLLBACK TO cached_apply"));
                c.exec(QStringLiteral("RELEASE cached_apply"));
            } catch (...) {
                // The transaction itself is gone; its rollback restores the cache.
            }
        }
        throw;
    }
    w.commit();
}

void UpdateCache::empty()
{
    if (m_pending)
        commit();
}

void UpdateCache::withdrawMark()
{
    if (std::exchange(m_markWaits, false))
        m_db.connection().withdrawBeforeRead(m_markStored);
}

std::optional<qint64> UpdateCache::storedIdAfterApply(qint64 rowId) const
{
    if (!m_appliedBase)
        return std::nullopt;
    if (rowId > 0)
        return rowId; // a stored row the apply left alone
    if (rowId < 0 && rowId > m_nextNew)
        return *m_appliedBase - rowId;
    return std::nullopt;
}

void UpdateCache::commit()
{
    // On a server the delta is cleared in the round trip of the next
    // statement (the table's re-read after a save); marks that still wait
    // are not needed then.
    withdrawMark();
    if (m_reserve)
        m_db.connection().execBeforeNext(sqlOf(Clear));
    else
        run(prepared(Clear));
    m_pending = false;
    m_onlyNew = true;
    m_nextNew = -1;
    m_appliedBase.reset();
    m_known.clear();
    m_knowsAll = true;
}

} // namespace db
