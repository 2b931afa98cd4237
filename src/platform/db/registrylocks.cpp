#include "platform/db/registrylocks.h"

#include "platform/db/backend.h"
#include "platform/db/errors.h"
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
        throw DbError(ErrorKind::General, QString::fromUtf8(e.what()));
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
    const QString folder = QDir::cleanPath(QDir(db.directory()).absolutePath());
    auto it = m_registries.find(folder);
    if (it == m_registries.end())
        it = m_registries.insert(folder, guarded([&] { return LockRegistry::forFolder(folder); }));
    return *it;
}

void RegistryLockManager::tableOpened(Database &db, const QString &table, bool exclusive, const void *owner)
{
    auto reg = registryOf(db);
    // A table may have been created anew with other keys since we looked.
    m_primaryKeys.remove(reg->folder() + QLatin1Char('/') + table.toLower());
    LockHolder who;
    if (!guarded([&] { return reg->openTable(table, exclusive, holderOf(owner), &who); }))
        throw DbError(ErrorKind::TableInUse, LockRegistry::tableBusyMessage(table, who.user));
}

void RegistryLockManager::tableClosed(Database &db, const QString &table, const void *owner)
{
    auto reg = registryOf(db);
    guarded([&] { reg->closeTable(table, holderOf(owner)); });
    const QString prefix = heldPrefix(owner, table);
    for (auto it = m_held.begin(); it != m_held.end();)
        it = it.key().startsWith(prefix) ? m_held.erase(it) : std::next(it);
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

void RegistryLockManager::lockRecord(Database &db, const QString &table, qint64 rowId, const void *owner)
{
    auto reg = registryOf(db);
    const QString key = keyOf(db, table, rowId);
    LockHolder who;
    if (!guarded([&] { return reg->lockRecord(table, key, holderOf(owner), &who); }))
        throw DbError(ErrorKind::RecordLocked, LockRegistry::recordLockedMessage(table, who.user));
    // The key is kept: the edit may change it before the lock is released.
    m_held.insert(heldKey(owner, table, rowId), Held{reg, table, key});
}

void RegistryLockManager::unlockRecord(Database &, const QString &table, qint64 rowId, const void *owner)
{
    const auto it = m_held.find(heldKey(owner, table, rowId));
    if (it == m_held.end())
        return;
    const Held held = *it;
    m_held.erase(it);
    guarded([&] { held.registry->unlockRecord(held.table, held.key, holderOf(owner)); });
}

} // namespace db
