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

#include <QHash>
#include <QString>

#include <memory>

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

    // The registry of a database's folder (created on first use).
    std::shared_ptr<LockRegistry> registryOf(Database &db);

private:
    struct Held {
        std::shared_ptr<LockRegistry> registry;
        QString table;
        QString key;
    };
    QString keyOf(Database &db, const QString &table, qint64 rowId);

    QHash<QString, std::shared_ptr<LockRegistry>> m_registries; // by folder
    QHash<QString, QStringList> m_primaryKeys;                   // by folder + table
    QHash<QString, Held> m_held;                                 // by owner + table + row
};

} // namespace db
