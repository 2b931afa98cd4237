#pragma once
// Record locks and exclusive opens of a database on a PostgreSQL server:
// session advisory locks, taken on the database's own connection, so that
// they belong to it. A program that ends, is killed or loses its
// connection lets go of them at once; nobody cleans up after it.
//
// RegistryLockManager hands the calls for a server database to this one,
// so a session sets one manager for folders and servers alike. Refusals
// throw the registry's errors and messages (RecordLocked, TableInUse,
// ending with "User: " and the holder's name); the holder is read from the
// server (pg_locks and the holder's application_name, "user@PC") only on a
// refusal.
//
// Keys: a record is its table (a hash of schema and table name) and its
// row id (__rid, which a key change leaves as it is); an open is a shared
// lock on the table's key in a class of its own, an exclusive open the
// same lock exclusive. Within the process the locks re-enter, so which
// cursor holds what is kept here, as the registry manager keeps it.

#include "platform/db/locks.h"

#include <QHash>
#include <QString>

namespace db {

class Database;

class ServerLockManager : public LockManager
{
public:
    static ServerLockManager &instance();

    void tableOpened(Database &db, const QString &table, bool exclusive, const void *owner) override;
    void tableClosed(Database &db, const QString &table, const void *owner) override;
    void lockRecord(Database &db, const QString &table, qint64 rowId, const void *owner) override;
    void unlockRecord(Database &db, const QString &table, qint64 rowId, const void *owner) override;
    void holdRecord(Database &db, const QString &table, qint64 rowId, const void *owner) override;
    void requireRecordsFree(Database &db, const QString &table, const QList<qint64> &rowIds,
                            const void *owner) override;

    // The name others see as the holder of this process's locks on a server:
    // the user and the PC, as the connection's application_name.
    static QString holderName();

private:
    struct Open {
        bool exclusive = false;
    };
    // The table's key on the database's connection (asked of the server once).
    qint32 tableKey(Database &db, const QString &table);
    static qint64 recordKey(qint32 table, qint64 rowId);
    // Who else holds an advisory lock (class/object/subid as pg_locks shows it).
    QString holder(Database &db, qint64 classId, qint64 objId, int subId);
    bool run(Database &db, const QString &sql, const QVariantList &values);
    bool tryLock(Database &db, const QString &sql, const QVariantList &values);
    // What a cursor held on a connection that is gone.
    void forget(const void *owner);
    [[noreturn]] void refuseRecord(const QString &table, const QString &user);

    QString scope(Database &db, const QString &table) const;

    QHash<QString, qint32> m_tableKeys;                 // by connection + table
    QHash<QString, const void *> m_records;             // connection + table + row -> owner
    QHash<QString, QHash<const void *, Open>> m_opens;  // connection + table -> owners
};

} // namespace db
