#pragma once
// Cached updates of one table: the changes a dataset posts are held in a
// temporary table of the database connection (on SQLite in memory, on a
// server the session's own; seen only by that dataset) until they are
// applied in a transaction, committed (dropped once stored) or cancelled.
//
//   db.startTransaction();
//   try { table.applyUpdates(); db.commit(); } catch (...) { db.rollback(); throw; }
//   table.commitUpdates();
//
// The cache is a delta: one row per changed, inserted or deleted record,
// with the fields that an edit changed. The dataset's cursor reads the
// stored rows with the delta laid over them (fromSql()), so ranges,
// filters, master links and orders work on it unchanged. Applying writes the
// delta in one savepoint: it either stores everything or, on any error,
// nothing, and the cache stays as it was so that the user can try again.

#include "platform/db/dataset.h"
#include "platform/db/schema.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

namespace db {

class Database;
namespace backend { class Statement; }

class UpdateCache
{
public:
    UpdateCache(Database &db, const TableDef &def);
    ~UpdateCache();
    UpdateCache(const UpdateCache &) = delete;
    UpdateCache &operator=(const UpdateCache &) = delete;

    // What a cursor selects from in place of the table: the stored rows with
    // the delta laid over them, under the table's own name, with a "rowid"
    // column (negative for rows inserted into the cache).
    QString fromSql() const { return m_from; }

    // A post into the cache. For an insert, row.rowId receives the cached
    // row's (negative) id.
    void post(bool inserting, Row &row, const QVector<bool> &changed);
    void remove(qint64 rowId);
    // Whether the row of this id in the cache's view is the cache's own (a
    // row posted new, or a stored row posted into it since it was emptied):
    // only this cache writes it, so nobody else can have changed it.
    bool holds(qint64 rowId) const;
    // The stored rows that applying would change or delete.
    QList<qint64> storedRowIds();

    // Writes the delta to the table, inside the database's transaction when
    // one is open, else in one of its own. Afterwards the cache still holds
    // the delta (now matching what is stored) until commit() or cancel().
    void apply();
    // After an apply of rows that were all posted new (and before commit()):
    // the stored id of the row with this id in the cache's view, where it
    // is known without a read; else nothing.
    std::optional<qint64> storedIdAfterApply(qint64 rowId) const;
    // Drops the delta: after a committed apply, or to discard the changes.
    void commit();
    void cancel() { commit(); }
    bool pending() const { return m_pending; }

    // A cache outlives the table that used it: the database keeps it for the
    // next open of a table of the same structure on its connection, so that
    // opening a window again makes no temporary table. What a table's
    // structure is to a cache (names, types, keys and indexes); whether the
    // temporary table can be kept (it was not made inside a transaction,
    // whose rollback would take it away); emptied for its next table.
    static QString signature(const TableDef &def);
    const QString &signature() const { return m_signature; }
    bool reusable() const { return m_reusable; }
    void empty();
    // The connection is closing and takes the temporary table with it.
    void forgetTable() { m_drop = false; }

private:
    // The statements a cache runs again and again, prepared once.
    enum Which {
        InsertNew, InsertChanged, UpdateRow, Find, Forget, MarkDeleted, DeleteMarked, ChangedEntries, NewEntries,
        NewEntriesStored, SelectStored, DeleteStored, InsertStoredWithId, InsertStored, NoteStored, StoredIds, Counts,
        NumberNew, NumberRun, InsertNumbered, InsertNewByCacheId, Savepoint, Release, Clear, Statements
    };
    backend::Statement &prepared(Which w);
    backend::Statement &prepared(const QString &sql);
    static void run(backend::Statement &st, const QVariantList &values = {});
    void exec(const QString &sql, const QVariantList &values = {});
    bool inCache(qint64 rowId, int *op, QString *changed, bool *stored);
    // What the temporary table holds of each row, as this cache wrote it:
    // nobody else writes it, so a post or delete asks it nothing. Kept from
    // an empty cache on while every write to it is one of post() and
    // remove() outside a transaction (whose rollback would take writes
    // back); given up at a write inside one and at apply(), until commit().
    struct Known {
        int op = 0;
        QString changed;
    };
    void knowNothing();
    QHash<qint64, Known> m_known;
    bool m_knowsAll = true;
    QString sqlOf(Which w) const;

    Database &m_db;
    TableDef m_def;
    QString m_signature;
    bool m_reusable = true;
    bool m_drop = true;
    QString m_cache; // the temporary table's qualified name
    QString m_from;
    QString m_columns;
    QString m_marks;   // one ? per field
    QString m_sets;    // every field = ?
    std::unique_ptr<backend::Statement> m_prepared[Statements];
    // On a server: the ids of the new rows reserved with the delta's read,
    // and the new rows stored under ids reserved in one statement.
    std::unique_ptr<backend::Statement> m_reserve;
    QString m_insertNewReserved;
    // The new rows marked as stored after that statement, when a read needs
    // it (see apply); whether it waits.
    QString m_markStored;
    bool m_markWaits = false;
    void withdrawMark();
    QHash<QString, std::shared_ptr<backend::Statement>> m_other; // by text: updates per set of fields
    qint64 m_nextNew = -1;
    // The base of the stored ids of the new rows, as the last apply
    // numbered them all (row -k became base + k); none after any other post.
    std::optional<qint64> m_appliedBase;
    bool m_together = true; // new rows are applied by one statement
    bool m_pending = false;
    // The cache holds the rows posted new since it was emptied and nothing
    // else: ids -1 down to m_nextNew + 1, none changed, removed or applied.
    bool m_onlyNew = true;
};

} // namespace db
