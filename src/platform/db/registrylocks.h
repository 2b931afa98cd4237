#pragma once
// The engine's lock manager on the lock registry: record locks by table and
// primary key, exclusive opens, shared by every process on a folder.
//
//   session.setLockManager(&db::RegistryLockManager::instance());
//
// A refused edit or delete throws DbError(RecordLocked) and a refused open
// DbError(TableInUse); both messages end with "User: <holder's name>".

#include "platform/db/lockregistry.h"
#include "platform/db/locks.h"
#include "platform/db/session.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

namespace db {

class RegistryLockManager : public LockManager
{
public:
    // The process's one manager.
    static RegistryLockManager &instance();

    void tableOpened(Database &db, const QString &table, bool exclusive, const void *owner) override;
    void tableClosed(Database &db, const QString &table, const void *owner) override;
    void lockRecord(Database &db, const QString &table, qint64 rowId, const void *owner) override;
    void unlockRecord(Database &db, const QString &table, qint64 rowId, const void *owner) override;
    void holdRecord(Database &db, const QString &table, qint64 rowId, const void *owner) override;
    void requireRecordsFree(Database &db, const QString &table, const QList<qint64> &rowIds,
                            const void *owner) override;

    // The registry of a database's folder (created on first use).
    std::shared_ptr<LockRegistry> registryOf(Database &db);

private:
    struct Held {
        std::shared_ptr<LockRegistry> registry;
        QString table;
        QString key;
    };
    // A row of a table of a folder locked within the process only, and by
    // whom. There are as many as datasets editing at once in transactions
    // or on exclusive tables: a few, searched in a list.
    struct QuietLock {
        const LockRegistry *registry;
        int table;
        qint64 row;
        const void *owner;
    };
    int tableId(const QString &table);
    // registryOf without a copy of the pointer (the registry lives as long
    // as the manager).
    LockRegistry &registryRef(Database &db);
    // What the registry holds on a table, as last read.
    struct TableLocks {
        const Database *db = nullptr;
        quint64 serial = 0; // the transaction they were read in
        quint64 localWrites = ~0ull;
        QList<LockRegistry::RecordLock> locks;
    };
    struct Last {
        QString dir;
        std::shared_ptr<LockRegistry> registry;
    };
    QString keyOf(Database &db, const QString &table, qint64 rowId);
    // Throws RecordLocked when another cursor elsewhere, or one of this
    // process through the registry, holds one of the rows. Unless `fresh`,
    // the registry is read again only when it may have changed.
    // Returns whether the registry holds no lock on the table at all.
    bool refuseHeldByOthers(Database &db, LockRegistry &reg, const QString &table, int tableId,
                            std::span<const qint64> rowIds, const void *owner, bool fresh);
    // The table a transaction's edit locked last, in the process only, when
    // the registry held no lock on it: the next edit there within the same
    // transaction, with nothing changed in the registry since, needs no
    // look at the registry (a batch edits record after record).
    struct Quick {
        const Database *db = nullptr;
        quint64 serial = 0;
        quint64 localWrites = 0;
        QString table;
        LockRegistry *registry = nullptr;
        int tableId = 0;
    };
    // The registry and table id of Quick when it serves db and table now.
    const Quick *quickFor(const Database &db, const QString &table) const
    {
        if (m_quick.db != &db || m_quick.localWrites != m_localWrites || m_quick.table != table)
            return nullptr;
        const quint64 serial = db.transactionSerial();
        return serial != 0 && serial == m_quick.serial ? &m_quick : nullptr;
    }
    // Drops the quiet lock of owner on the row, if it holds one.
    bool dropQuiet(const LockRegistry *reg, int tableId, qint64 rowId, const void *owner);
    // Throws RecordLocked when another cursor of this process holds the row
    // without a registry entry.
    // Returns whether `owner` holds it so itself.
    bool refuseQuietlyHeld(LockRegistry &reg, const QString &table, int tableId, qint64 rowId, const void *owner);
    // Takes the lock in the registry, where every process sees it.
    void lockInRegistry(Database &db, const std::shared_ptr<LockRegistry> &reg, const QString &table, qint64 rowId,
                        const void *owner);

    QHash<QString, std::shared_ptr<LockRegistry>> m_registries; // by folder
    QHash<QString, QStringList> m_primaryKeys;                   // by folder + table
    QHash<QString, Held> m_held;                                 // by owner + table + row
    std::vector<QuietLock> m_quiet;             // rows locked without a registry entry
    QSet<QPair<const void *, int>> m_exclusive; // owner and table opened exclusively
    QHash<QString, int> m_tableIds;             // by name as given
    QHash<QString, int> m_tableIdsLower;
    QString m_lastTable;                        // the name asked about last, and its id
    int m_lastTableId = 0;
    QHash<QPair<const LockRegistry *, int>, TableLocks> m_tableLocks; // by registry and table
    QPair<const LockRegistry *, int> m_lastTableLocksKey{nullptr, 0}; // the entry asked about last
    TableLocks *m_lastTableLocks = nullptr;
    quint64 m_localWrites = 0;                  // registry writes of this process
    Last m_last;
    Quick m_quick;
};

} // namespace db
