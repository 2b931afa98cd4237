#include "platform/db/serverlocks.h"

#include "platform/db/backend.h"
#include "platform/db/errors.h"
#include "platform/db/lockregistry.h"
#include "platform/db/session.h"

#include <QElapsedTimer>
#include <QSysInfo>
#include <QThread>

namespace db {

namespace {

// Advisory lock classes of the two-key form (pg_locks: objsubid 2); the
// write lock of the backend is 0x46414354 ("FACT").
constexpr qint32 kOpenClass = 0x46414355; // "FACU": table opens
// How long a refused lock is asked again (see tryLock).
constexpr qint64 kSettleMs = 100;

QString connKey(Database &db) { return QString::number(quintptr(&db.connection()), 16) + QLatin1Char('/'); }

QString userOf(const QString &applicationName)
{
    const qsizetype at = applicationName.lastIndexOf(QLatin1Char('@'));
    return at > 0 ? applicationName.left(at) : applicationName;
}

} // namespace

ServerLockManager &ServerLockManager::instance()
{
    static ServerLockManager manager;
    return manager;
}

QString ServerLockManager::holderName()
{
    return (currentUserName() + QLatin1Char('@') + QSysInfo::machineHostName()).left(63);
}

QString ServerLockManager::scope(Database &db, const QString &table) const
{
    return connKey(db) + Database::tableNameOf(table).toLower();
}

qint32 ServerLockManager::tableKey(Database &db, const QString &table)
{
    const QString k = scope(db, table);
    const auto it = m_tableKeys.constFind(k);
    if (it != m_tableKeys.cend())
        return *it;
    backend::Statement &st = db.cachedStatement(QStringLiteral("SELECT hashtext(current_schema() || '.' || ?)"));
    st.bind(1, Database::tableNameOf(table).toLower());
    const qint32 key = st.step() ? qint32(st.columnInt64(0)) : 0;
    st.reset();
    m_tableKeys.insert(k, key);
    return key;
}

qint64 ServerLockManager::recordKey(qint32 table, qint64 rowId)
{
    return qint64((quint64(quint32(table)) << 32) | quint64(quint32(rowId)));
}

bool ServerLockManager::run(Database &db, const QString &sql, const QVariantList &values)
{
    backend::Statement &st = db.cachedStatement(sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
    const bool got = st.step() && st.columnInt64(0) != 0;
    st.reset();
    return got;
}

bool ServerLockManager::tryLock(Database &db, const QString &sql, const QVariantList &values)
{
    // A holder whose program was just killed keeps its locks until the
    // server has seen its connection close, which takes it a moment: a
    // refusal is asked again for a short while before it stands.
    QElapsedTimer since;
    since.start();
    for (;;) {
        if (run(db, sql, values))
            return true;
        if (since.elapsed() >= kSettleMs)
            return false;
        QThread::msleep(2);
    }
}

QString ServerLockManager::holder(Database &db, qint64 classId, qint64 objId, int subId)
{
    backend::Statement &st = db.cachedStatement(QStringLiteral(
        "SELECT a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'advisory'"
        " AND l.granted AND l.pid <> pg_backend_pid() AND l.database = (SELECT oid FROM pg_database WHERE datname ="
        " current_database()) AND l.classid = CAST(? AS bigint)::oid AND l.objid = CAST(? AS bigint)::oid AND l.objsubid = ?"
        " ORDER BY l.pid LIMIT 1"));
    st.bind(1, classId);
    st.bind(2, objId);
    st.bind(3, subId);
    const QString name = st.step() ? st.columnText(0) : QString();
    st.reset();
    return userOf(name);
}

void ServerLockManager::refuseRecord(const QString &table, const QString &user)
{
    throw DbError(ErrorKind::RecordLocked, LockRegistry::recordLockedMessage(table, user), user);
}

void ServerLockManager::tableOpened(Database &db, const QString &table, bool exclusive, const void *owner)
{
    const qint32 key = tableKey(db, table);
    const bool got = tryLock(db,
                         exclusive ? QStringLiteral("SELECT pg_try_advisory_lock(?, ?)")
                                   : QStringLiteral("SELECT pg_try_advisory_lock_shared(?, ?)"),
                         {kOpenClass, key});
    if (!got) {
        const QString user = holder(db, quint32(kOpenClass), quint32(key), 2);
        // Named as the registry names it, so the refusal says which data is held.
        throw DbError(ErrorKind::TableInUse, LockRegistry::tableBusyMessage(table, user), user).withTable(table);
    }
    auto &owners = m_opens[scope(db, table)];
    if (owners.contains(owner)) {
        // Opened again without a close: one lock is enough.
        run(db,
            owners[owner].exclusive ? QStringLiteral("SELECT pg_advisory_unlock(?, ?)")
                                    : QStringLiteral("SELECT pg_advisory_unlock_shared(?, ?)"),
            {kOpenClass, key});
    }
    owners[owner] = Open{exclusive};
}

void ServerLockManager::tableClosed(Database &db, const QString &table, const void *owner)
{
    if (!db.connected()) {
        // Its locks went with the connection.
        forget(owner);
        return;
    }
    const QString s = scope(db, table);
    const qint32 key = tableKey(db, table);
    auto it = m_opens.find(s);
    if (it != m_opens.end()) {
        const auto o = it->constFind(owner);
        if (o != it->cend()) {
            run(db,
                o->exclusive ? QStringLiteral("SELECT pg_advisory_unlock(?, ?)")
                             : QStringLiteral("SELECT pg_advisory_unlock_shared(?, ?)"),
                {kOpenClass, key});
            it->remove(owner);
        }
        if (it->isEmpty())
            m_opens.erase(it);
    }
    // The cursor's record locks go with it.
    const QString prefix = s + QLatin1Char('/');
    for (auto r = m_records.begin(); r != m_records.end();) {
        if (r.value() == owner && r.key().startsWith(prefix)) {
            const qint64 rowId = r.key().mid(prefix.size()).toLongLong();
            run(db, QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS bigint))"), {recordKey(key, rowId)});
            r = m_records.erase(r);
        } else {
            ++r;
        }
    }
}

void ServerLockManager::forget(const void *owner)
{
    for (auto r = m_records.begin(); r != m_records.end();)
        r = r.value() == owner ? m_records.erase(r) : std::next(r);
    for (auto o = m_opens.begin(); o != m_opens.end();) {
        o->remove(owner);
        o = o->isEmpty() ? m_opens.erase(o) : std::next(o);
    }
}

void ServerLockManager::lockRecord(Database &db, const QString &table, qint64 rowId, const void *owner)
{
    const QString k = scope(db, table) + QLatin1Char('/') + QString::number(rowId);
    const auto it = m_records.constFind(k);
    if (it != m_records.cend()) {
        if (*it != owner)
            refuseRecord(table, currentUserName()); // another cursor of this program
        return;
    }
    const qint32 key = tableKey(db, table);
    const qint64 rk = recordKey(key, rowId);
    if (!tryLock(db, QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS bigint))"), {rk}))
        refuseRecord(table, holder(db, qint64(quint64(rk) >> 32), qint64(quint64(rk) & 0xffffffffu), 1));
    m_records.insert(k, owner);
}

void ServerLockManager::holdRecord(Database &db, const QString &table, qint64 rowId, const void *owner)
{
    lockRecord(db, table, rowId, owner);
}

void ServerLockManager::unlockRecord(Database &db, const QString &table, qint64 rowId, const void *owner)
{
    if (!db.connected()) {
        forget(owner);
        return;
    }
    const QString k = scope(db, table) + QLatin1Char('/') + QString::number(rowId);
    const auto it = m_records.find(k);
    if (it == m_records.end() || *it != owner)
        return;
    m_records.erase(it);
    run(db, QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS bigint))"), {recordKey(tableKey(db, table), rowId)});
}

void ServerLockManager::requireRecordsFree(Database &db, const QString &table, const QList<qint64> &rowIds,
                                           const void *owner)
{
    if (rowIds.isEmpty())
        return;
    const QString s = scope(db, table) + QLatin1Char('/');
    for (const qint64 rowId : rowIds) {
        const auto it = m_records.constFind(s + QString::number(rowId));
        if (it != m_records.cend() && *it != owner)
            refuseRecord(table, currentUserName());
    }
    // What others hold on the table, read once for all the rows; a refusal
    // is read again for a short while, as tryLock asks again.
    const qint32 key = tableKey(db, table);
    backend::Statement &st = db.cachedStatement(QStringLiteral(
        "SELECT l.objid::bigint, a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid"
        " WHERE l.locktype = 'advisory' AND l.granted AND l.pid <> pg_backend_pid() AND l.database = (SELECT oid FROM"
        " pg_database WHERE datname = current_database()) AND l.classid = CAST(? AS bigint)::oid AND l.objsubid = 1"));
    QElapsedTimer since;
    since.start();
    for (;;) {
        st.bind(1, qint64(quint32(key)));
        QHash<qint64, QString> held;
        while (st.step())
            held.insert(st.columnInt64(0), st.columnText(1));
        st.reset();
        QString holder;
        bool refused = false;
        for (const qint64 rowId : rowIds) {
            const auto h = held.constFind(qint64(quint32(rowId)));
            if (h != held.cend()) {
                holder = *h;
                refused = true;
                break;
            }
        }
        if (!refused)
            return;
        if (since.elapsed() >= kSettleMs)
            refuseRecord(table, userOf(holder));
        QThread::msleep(2);
    }
}

} // namespace db
