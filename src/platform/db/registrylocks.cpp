#include "platform/db/registrylocks.h"

#include "platform/db/backend.h"
#include "platform/db/errors.h"
#include "platform/db/serverlocks.h"
#include "platform/db/session.h"
#include "platform/db/values.h"

#include <QDir>

namespace db {

namespace {

std::uint64_t holderOf(const void *owner) { return std::uint64_t(reinterpret_cast<quintptr>(owner)); }

// The locks an owner holds on a table are kept under this prefix + row id.
QString heldPrefix(const void *owner, const QString &table)
{
    return QString::number(quintptr(owner), 16) + QLatin1Char('/') + table.toLower() + QLatin1Char('/');
}

QString heldKey(const void *owner, const QString &table, qint64 rowId)
{
    return heldPrefix(owner, table) + QString::number(rowId);
}

// Registry failures reach callers as the engine's own errors.
template <typename F>
auto guarded(F &&f)
{
    try {
        return f();
    } catch (const LockRegistryError &e) {
        throw DbError(e.kind(), QString::fromUtf8(e.what()));
    }
}

} // namespace

RegistryLockManager &RegistryLockManager::instance()
{
    static RegistryLockManager manager;
    return manager;
}

std::shared_ptr<LockRegistry> RegistryLockManager::registryOf(Database &db)
{
    registryRef(db);
    return m_last.registry;
}

LockRegistry &RegistryLockManager::registryRef(Database &db)
{
    // The folder asked about last, again: while connected the very text
    // held last (a batch locks record after record).
    const QString &open = db.openDirectory();
    if (m_last.registry && !open.isEmpty() && open.constData() == m_last.dir.constData() &&
        open.size() == m_last.dir.size())
        return *m_last.registry;
    const QString dir = db.directory();
    if (m_last.registry && m_last.dir == dir)
        return *m_last.registry;
    // The registry is a folder's; a server database's locks are the
    // server's (ServerLockManager), never a registry beside a "folder".
    if (isServerLocation(dir))
        throw DbError(ErrorKind::General, QStringLiteral("No lock registry for a server database: ") +
                                              (db.aliasName().isEmpty() ? db.databaseName() : db.aliasName()));
    const QString folder = QDir::cleanPath(QDir(dir).absolutePath());
    auto it = m_registries.find(folder);
    if (it == m_registries.end())
        it = m_registries.insert(folder, guarded([&] { return LockRegistry::forFolder(folder); }));
    m_last = Last{dir, *it};
    return **it;
}

void RegistryLockManager::tableOpened(Database &db, const QString &table, bool exclusive, const void *owner)
{
    if (db.isServer())
        return ServerLockManager::instance().tableOpened(db, table, exclusive, owner);
    auto reg = registryOf(db);
    // A table may have been created anew with other keys since we looked.
    m_primaryKeys.remove(reg->folder() + QLatin1Char('/') + table.toLower());
    LockHolder who;
    if (!guarded([&] { return reg->openTable(table, exclusive, holderOf(owner), &who); }))
        throw DbError(ErrorKind::TableInUse, LockRegistry::tableBusyMessage(table, who.user), who.user).withTable(table);
    ++m_localWrites;
    if (exclusive)
        m_exclusive.insert(qMakePair(owner, tableId(table)));
}

int RegistryLockManager::tableId(const QString &table)
{
    // A batch asks about one table record after record.
    if (m_lastTableId && table == m_lastTable)
        return m_lastTableId;
    if (const auto it = m_tableIds.constFind(table); it != m_tableIds.cend()) {
        m_lastTable = table;
        m_lastTableId = *it;
        return *it;
    }
    const QString lower = table.toLower();
    auto l = m_tableIdsLower.find(lower);
    if (l == m_tableIdsLower.end())
        l = m_tableIdsLower.insert(lower, int(m_tableIdsLower.size()) + 1);
    m_tableIds.insert(table, *l);
    return *l;
}

void RegistryLockManager::tableClosed(Database &db, const QString &table, const void *owner)
{
    if (db.isServer())
        return ServerLockManager::instance().tableClosed(db, table, owner);
    auto reg = registryOf(db);
    guarded([&] { reg->closeTable(table, holderOf(owner)); });
    ++m_localWrites;
    const QString prefix = heldPrefix(owner, table);
    const int id = tableId(table);
    m_exclusive.remove(qMakePair(owner, id));
    for (auto it = m_held.begin(); it != m_held.end();)
        it = it.key().startsWith(prefix) ? m_held.erase(it) : std::next(it);
    std::erase_if(m_quiet, [&](const QuietLock &q) { return q.table == id && q.owner == owner; });
}

QString RegistryLockManager::keyOf(Database &db, const QString &table, qint64 rowId)
{
    const QString cacheKey = registryOf(db)->folder() + QLatin1Char('/') + table.toLower();
    auto pk = m_primaryKeys.find(cacheKey);
    if (pk == m_primaryKeys.end())
        pk = m_primaryKeys.insert(cacheKey, db.tableDef(table).primaryKey);
    // A table without a primary key locks by row.
    const QString byRow = QStringLiteral("#") + QString::number(rowId);
    if (pk->isEmpty())
        return byRow;
    backend::Connection &c = db.connection();
    QStringList cols;
    for (const QString &f : *pk)
        cols << c.quoteIdentifier(f);
    auto st = c.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(cols.join(QStringLiteral(", ")), c.quoteIdentifier(Database::tableNameOf(table)),
                                 c.rowIdColumn()));
    st->bindInt64(1, rowId);
    if (!st->step())
        return byRow;
    QVariantList values;
    for (int i = 0; i < pk->size(); ++i)
        values << st->column(i);
    return LockRegistry::keyText(values);
}

bool RegistryLockManager::refuseHeldByOthers(Database &db, LockRegistry &reg, const QString &table, int tableId,
                                            std::span<const qint64> rowIds, const void *owner, bool fresh)
{
    // Read once per transaction (and again after this process changed the
    // registry): locks others take meanwhile cannot be posted before the
    // transaction ends anyway.
    const auto key = qMakePair(static_cast<const LockRegistry *>(&reg), tableId);
    if (!m_lastTableLocks || m_lastTableLocksKey != key) {
        m_lastTableLocks = &m_tableLocks[key]; // kept until the next entry is made
        m_lastTableLocksKey = key;
    }
    TableLocks &tl = *m_lastTableLocks;
    const quint64 serial = db.transactionSerial();
    if (fresh || tl.db != &db || tl.serial != serial || serial == 0 || tl.localWrites != m_localWrites) {
        tl.locks = guarded([&] { return reg.recordLocks(table); });
        m_quick.db = nullptr; // to be seen again
        tl.db = &db;
        tl.serial = serial;
        tl.localWrites = m_localWrites;
    }
    if (tl.locks.isEmpty())
        return true;
    for (const qint64 rowId : rowIds) {
        const QString key = keyOf(db, table, rowId);
        for (const LockRegistry::RecordLock &l : tl.locks)
            if (l.key == key && !(l.who.sessionId == reg.sessionId() && l.holder == holderOf(owner)))
                throw DbError(ErrorKind::RecordLocked, LockRegistry::recordLockedMessage(table, l.who.user), l.who.user);
    }
    return false;
}

bool RegistryLockManager::refuseQuietlyHeld(LockRegistry &reg, const QString &table, int tableId, qint64 rowId,
                                           const void *owner)
{
    for (const QuietLock &q : m_quiet)
        if (q.row == rowId && q.table == tableId && q.registry == &reg) {
            if (q.owner != owner)
                throw DbError(ErrorKind::RecordLocked, LockRegistry::recordLockedMessage(table, reg.userName()),
                              reg.userName());
            return true;
        }
    return false;
}

void RegistryLockManager::lockRecord(Database &db, const QString &table, qint64 rowId, const void *owner)
{
    if (const Quick *q = quickFor(db, table)) {
        if (!refuseQuietlyHeld(*q->registry, table, q->tableId, rowId, owner))
            m_quiet.push_back(QuietLock{q->registry, q->tableId, rowId, owner});
        return;
    }
    if (db.isServer())
        return ServerLockManager::instance().lockRecord(db, table, rowId, owner);
    LockRegistry &reg = registryRef(db);
    const int id = tableId(table);
    const bool held = refuseQuietlyHeld(reg, table, id, rowId, owner);
    // A table opened exclusively, or a batch holding the write lock for its
    // whole transaction: no other process can write the record meanwhile,
    // so the lock is kept in this process only, after a look at what
    // others hold.
    const quint64 serial = db.transactionSerial();
    if (serial != 0 || (!m_exclusive.isEmpty() && m_exclusive.contains(qMakePair(owner, id)))) {
        const bool noneHeld = refuseHeldByOthers(db, reg, table, id, {&rowId, 1}, owner, false);
        if (!held)
            m_quiet.push_back(QuietLock{&reg, id, rowId, owner});
        if (noneHeld && serial != 0)
            m_quick = Quick{&db, serial, m_localWrites, table, &reg, id};
        return;
    }
    lockInRegistry(db, registryOf(db), table, rowId, owner);
}

void RegistryLockManager::holdRecord(Database &db, const QString &table, qint64 rowId, const void *owner)
{
    if (db.isServer())
        return ServerLockManager::instance().holdRecord(db, table, rowId, owner);
    auto reg = registryOf(db);
    refuseQuietlyHeld(*reg, table, tableId(table), rowId, owner);
    lockInRegistry(db, reg, table, rowId, owner);
}

void RegistryLockManager::lockInRegistry(Database &db, const std::shared_ptr<LockRegistry> &reg, const QString &table,
                                        qint64 rowId, const void *owner)
{
    const QString key = keyOf(db, table, rowId);
    LockHolder who;
    if (!guarded([&] { return reg->lockRecord(table, key, holderOf(owner), &who); }))
        throw DbError(ErrorKind::RecordLocked, LockRegistry::recordLockedMessage(table, who.user), who.user);
    ++m_localWrites;
    // The key is kept: the edit may change it before the lock is released.
    m_held.insert(heldKey(owner, table, rowId), Held{reg, table, key});
}

void RegistryLockManager::requireRecordsFree(Database &db, const QString &table, const QList<qint64> &rowIds,
                                            const void *owner)
{
    if (db.isServer())
        return ServerLockManager::instance().requireRecordsFree(db, table, rowIds, owner);
    if (rowIds.isEmpty())
        return;
    auto reg = registryOf(db);
    const int id = tableId(table);
    for (const qint64 rowId : rowIds)
        refuseQuietlyHeld(*reg, table, id, rowId, owner);
    refuseHeldByOthers(db, *reg, table, id, {rowIds.constData(), size_t(rowIds.size())}, owner, true);
}

bool RegistryLockManager::dropQuiet(const LockRegistry *reg, int tableId, qint64 rowId, const void *owner)
{
    // The one taken last first: a batch locks and unlocks record after record.
    for (auto q = m_quiet.rbegin(); q != m_quiet.rend(); ++q)
        if (q->row == rowId && q->table == tableId && q->registry == reg && q->owner == owner) {
            *q = m_quiet.back(); // order does not matter
            m_quiet.pop_back();
            return true;
        }
    return false;
}

void RegistryLockManager::unlockRecord(Database &db, const QString &table, qint64 rowId, const void *owner)
{
    // The table a transaction's edits lock quietly is a folder's.
    if (const Quick *quick = quickFor(db, table)) {
        if (dropQuiet(quick->registry, quick->tableId, rowId, owner))
            return;
    } else {
        if (db.isServer())
            return ServerLockManager::instance().unlockRecord(db, table, rowId, owner);
        if (!m_quiet.empty() && dropQuiet(&registryRef(db), tableId(table), rowId, owner))
            return;
    }
    const auto it = m_held.find(heldKey(owner, table, rowId));
    if (it == m_held.end())
        return;
    const Held held = *it;
    m_held.erase(it);
    ++m_localWrites;
    guarded([&] { held.registry->unlockRecord(held.table, held.key, holderOf(owner)); });
}

} // namespace db
