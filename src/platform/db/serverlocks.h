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

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace db {

class Database;

// A connection of a program to the server database, as the server sees it.
struct ServerSession {
    int pid = 0;           // the server process of the connection
    QString holder;        // "user@PC", the holder name of its locks
    QString address;       // the PC's address; empty over a local socket
    QDateTime since;
    QString state;         // the server's word: "active", "idle", ...
    bool own = false;      // the connection asked through
};

// A lock the server holds for a connection: a record lock, a table open,
// the write lock of a transaction, or the gate that keeps the others out
// (each connection's presence is no lock of interest and is left out).
struct ServerLock {
    enum class Kind { Record, Open, ExclusiveOpen, Write, Gate, Other };
    int pid = 0;
    QString holder;
    Kind kind = Kind::Other;
    QString table;         // "schema.table"; for Write the schema
    qint64 rowId = 0;      // Record: the record's row identity
    bool granted = true;   // false: still waiting for it
};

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
    // The user of a holder name as the server shows it: "jan@PC" -> "jan".
    static QString userOf(const QString &holder);

    // What the server shows of the programs on db's server database: every
    // connection, and every lock of the kinds above, in the order of the
    // connections' start.
    static QList<ServerSession> sessions(Database &db);
    static QList<ServerLock> locks(Database &db);

    // Every advisory lock class the program uses, here together so that no
    // two uses share one. The backend's write lock (one per schema, held for
    // a write transaction):
    static constexpr qint32 kWriteLockClass = 0x46414354; // "FACT"
    // Table opens (two keys: table, holder):
    static constexpr qint32 kOpenClass = 0x46414355; // "FACU"
    // The programs' presence on a server database (key 0, shared, held by
    // every connection while it is open) and its gate (key 1, held
    // exclusively by a program that keeps the others out):
    static constexpr qint32 kGateClass = 0x46414356; // "FACV"
    // A company shut by work that replaces its tables, and a program working
    // in a company (the key is the schema's hash):
    static constexpr qint32 kCompanyShutClass = 0x46414357; // "FACW"
    static constexpr qint32 kCompanyWorkClass = 0x46414358; // "FACX"

    // Every connection of this process to a server database, by its server
    // process, from its open (where it takes its presence) to its close.
    static void connectionOpened(int backendPid);
    static void connectionClosed(int backendPid);

    // The users of the other programs (not this process's connections) that
    // hold the advisory lock (classId, key) of the two-key form on db's
    // server database, each once, in the order their connections began.
    static QStringList othersHolding(Database &db, qint32 classId, qint32 key);

    // Keeps every other program out of db's server database (every schema
    // in it): true when no other program is connected to it; from then on
    // the others' table opens are refused, naming this program's user,
    // until letOthersIn or until db's connection goes. False, nobody kept
    // out, with the others' users (in the order they came) in *others.
    bool shutOthersOut(Database &db, QStringList *others);
    void letOthersIn(Database &db);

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
    // The database whose connection holds the gate; while one does, this
    // process's own opens pass it.
    const Database *m_gate = nullptr;
};

} // namespace db
