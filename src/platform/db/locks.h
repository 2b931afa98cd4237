#pragma once
// Hook for record locks and exclusive opens across processes. The engine
// calls the session's lock manager, when one is set, from open/close,
// edit/post/cancel and delete; without one nothing is locked.

#include <QString>
#include <QVariantList>

namespace db {

class Database;

class LockManager
{
public:
    virtual ~LockManager() = default;
    // Throws DbError(TableInUse) when the open is refused.
    virtual void tableOpened(Database &db, const QString &table, bool exclusive, const void *owner) = 0;
    virtual void tableClosed(Database &db, const QString &table, const void *owner) = 0;
    // Throws DbError(RecordLocked) with a text ending in "User: <name>" when
    // another live session holds the record.
    virtual void lockRecord(Database &db, const QString &table, qint64 rowId, const void *owner) = 0;
    virtual void unlockRecord(Database &db, const QString &table, qint64 rowId, const void *owner) = 0;
    // As lockRecord, for a lock that outlives transactions (a cached table's
    // record, held until its changes are applied or dropped): other
    // processes see it even when it is taken inside a transaction. Released
    // with unlockRecord.
    virtual void holdRecord(Database &db, const QString &table, qint64 rowId, const void *owner) = 0;
    // Throws DbError(RecordLocked), naming the holder, when anyone but
    // `owner` holds one of the rows; takes nothing. What others hold on the
    // table is read once for all the rows.
    virtual void requireRecordsFree(Database &db, const QString &table, const QList<qint64> &rowIds,
                                    const void *owner) = 0;
};

} // namespace db
