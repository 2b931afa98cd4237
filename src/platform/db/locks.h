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
};

} // namespace db
