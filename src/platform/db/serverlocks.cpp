/*
 * Keeps table opens and record locks on a PostgreSQL server as advisory locks of the database's
 * own connection. A request turns the table into a server key, asks for the lock without queueing
 * for it, and on a refusal looks up the holder's name and throws. The server grants a session
 * again what it already holds, so conflicts between cursors on the same connection are found in
 * the record map kept here, and the maps also tell which lock a close must release. A gate lock,
 * together with a presence lock per connection, lets one program keep the others out. The last
 * functions list sessions and locks for display.
 */
#include "platform/db/serverlocks.h"

#include "platform/db/backend.h"
#include "platform/db/errors.h"
#include "platform/db/lockregistry.h"
#include "platform/db/session.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QSysInfo>
#include <QThread>

namespace db {

namespace {

constexpr qint32 kOpenClass = ServerLockManager::kOpenClass;
// How long a refused lock is asked again (see tryLock).
constexpr qint64 kSettleMs = 100;

// Guards g_ownPids and is held only while the set is changed or copied; no query runs under it.
QMutex g_pidsMutex;
QSet<int> g_ownPids; // the server processes of this process's connections

// The connection's address in hex and a slash, such as "7f10/", so that the same table reached
// through two connections gets separate entries in the maps.
QString connKey(Database &db) { return QString::number(quintptr(&db.connection()), 16) + QLatin1Char('/'); }

} // namespace

// pg_locks shows the two halves of an advisory key as unsigned; hashtext
// gives them signed.
const char *const kUnsignedHash = "(hashtext(%1)::bigint & 4294967295)";

ServerLockManager &ServerLockManager::instance()
{
    static ServerLockManager manager;
    return manager;
}

// Cuts at the last @, so a user name that contains one stays whole: "a@b@PC" gives "a@b". A name
// without @, or with it only at the front, comes back unchanged.
QString ServerLockManager::userOf(const QString &holder)
{
    const qsizetype at = holder.lastIndexOf(QLatin1Char('@'));
    return at > 0 ? holder.left(at) : holder;
}

// userOf takes this apart again, so the @ must stay between the two parts. The user stands first,
// so a name longer than 63 characters loses the end of the PC's name before it loses any of the
// user's.
QString ServerLockManager::holderName()
{
    return (currentUserName() + QLatin1Char('@') + QSysInfo::machineHostName()).left(63);
}

// Prefix of the map entries, such as "7f10/art"; a record adds a slash and its row, "7f10/art/12".
// Lowercasing makes "Art" and "art" the same table.
QString ServerLockManager::scope(Database &db, const QString &table) const
{
    return connKey(db) + Database::tableNameOf(table).toLower();
}

// The server computes the hash, so programs in the same schema arrive at the same key for a table.
// It is asked once per connection and table and then answered from the map, which relies on the
// connection staying in its schema.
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

// Puts the table's key in the high half and the low 32 bits of the row in the low half. Going
// through quint32 stops a negative value from spreading its sign bits: table -1 and row 5 give
// 0xFFFFFFFF00000005, not a key whose table part has been overwritten.
qint64 ServerLockManager::recordKey(qint32 table, qint64 rowId)
{
    return qint64((quint64(quint32(table)) << 32) | quint64(quint32(rowId)));
}

// Runs a statement whose first column is a yes or no; no row counts as no. The statement is cached
// and shared between calls, so it is reset before returning.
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
        // Checked after an attempt, so the lock is asked for at least once. The calling thread
        // sleeps between attempts, which makes a refusal cost about kSettleMs plus the queries,
        // while a free lock costs one query.
        if (since.elapsed() >= kSettleMs)
            return false;
        QThread::msleep(2);
    }
}

// The ids are those pg_locks shows, unsigned. subId is 1 for a lock taken with one 64-bit key and
// 2 for one taken with two 32-bit keys. Of several shared holders the lowest pid is named. The
// name is empty when the holder has let go between the refusal and this query.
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
    // While another program keeps the others out, nothing opens. The gate
    // is asked for this statement only, so it never waits on us.
    if (!m_gate && !tryLock(db, QStringLiteral("SELECT pg_try_advisory_xact_lock_shared(?, 1)"), {kGateClass})) {
        const QString user = holder(db, quint32(kGateClass), 1, 2);
        throw DbError(ErrorKind::TableInUse, LockRegistry::tableBusyMessage(table, user), user);
    }
    // Shared opens go together; an exclusive one is refused while another connection has the table
    // open, and refuses the others in turn. A refusal throws before m_opens is touched, so there
    // is nothing to undo.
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
    // The new lock is taken before the old one is released, and the release uses the mode recorded
    // at the earlier open. Going from shared to exclusive takes the exclusive lock, then gives
    // back the shared one, so the table is not left unlocked in between.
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
            // The server counts repeated locks of a session, so one unlock here gives back this
            // cursor's share and leaves those of other cursors on the connection.
            it->remove(owner);
        }
        if (it->isEmpty())
            m_opens.erase(it);
    }
    // The cursor's record locks go with it.
    const QString prefix = s + QLatin1Char('/');
    // The slash at the end of the prefix keeps "7f10/art/" from matching rows of a table "art2".
    // The row id is read back from the rest of the entry: "7f10/art/12" gives 12.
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

// Clears the maps only and sends nothing, since the server has already dropped the locks of a
// closed connection. Entries left behind would make later lockRecord calls refuse other cursors
// for a lock that no longer exists.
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
    // Must come before the server is asked, because the server would grant the same connection the
    // lock a second time. The owner asking again returns without a second lock, so a single
    // unlockRecord is enough however often it was locked.
    if (it != m_records.cend()) {
        if (*it != owner)
            refuseRecord(table, currentUserName()); // another cursor of this program
        return;
    }
    const qint32 key = tableKey(db, table);
    const qint64 rk = recordKey(key, rowId);
    // For the lookup the key is split as pg_locks shows it: the table in the high half as classid,
    // the row in the low half as objid, with objsubid 1. Shifting as quint64 keeps the table part
    // unsigned.
    if (!tryLock(db, QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS bigint))"), {rk}))
        refuseRecord(table, holder(db, qint64(quint64(rk) >> 32), qint64(quint64(rk) & 0xffffffffu), 1));
    m_records.insert(k, owner);
}

// A held record is an ordinary record lock here, with the same refusals and the same release.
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
    // Only the cursor that took the lock releases it. A call for a row that is not locked, or is
    // locked by another cursor, does nothing, so callers may unlock without checking first.
    if (it == m_records.end() || *it != owner)
        return;
    m_records.erase(it);
    run(db, QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS bigint))"), {recordKey(tableKey(db, table), rowId)});
}

// Only looks and takes no lock, so a row found free can be locked by someone else right after. It
// throws at the first held row in the order given.
void ServerLockManager::requireRecordsFree(Database &db, const QString &table, const QList<qint64> &rowIds,
                                           const void *owner)
{
    if (rowIds.isEmpty())
        return;
    const QString s = scope(db, table) + QLatin1Char('/');
    for (const qint64 rowId : rowIds) {
        // The query below leaves out this connection's own locks, so those of its other cursors
        // have to be found here. They are refused at once, with no settling time, as they do not
        // come from a program that has ended.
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
            // pg_locks shows the row as the unsigned low half of the key, so the row id is cut the
            // same way as in recordKey before the two are compared.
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

// Without its pid in the set, a second connection of this process would count as another program
// in othersHolding and make shutOthersOut fail.
void ServerLockManager::connectionOpened(int backendPid)
{
    QMutexLocker lock(&g_pidsMutex);
    g_ownPids.insert(backendPid);
}

void ServerLockManager::connectionClosed(int backendPid)
{
    QMutexLocker lock(&g_pidsMutex);
    g_ownPids.remove(backendPid);
}

QStringList ServerLockManager::othersHolding(Database &db, qint32 classId, qint32 key)
{
    QSet<int> own;
    {
        QMutexLocker lock(&g_pidsMutex);
        // Working on a copy lets the query run without the mutex, so a slow server does not hold
        // up connections being opened or closed in the meantime.
        own = g_ownPids;
    }
    backend::Statement &st = db.cachedStatement(QStringLiteral(
        "SELECT l.pid, a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid"
        " WHERE l.locktype = 'advisory' AND l.granted AND l.pid <> pg_backend_pid() AND l.database = (SELECT oid FROM"
        " pg_database WHERE datname = current_database()) AND l.classid = CAST(? AS bigint)::oid"
        " AND l.objid = CAST(? AS bigint)::oid AND l.objsubid = 2 ORDER BY a.backend_start, l.pid"));
    st.bind(1, qint64(quint32(classId)));
    st.bind(2, qint64(quint32(key)));
    QStringList found;
    while (st.step()) {
        const QString user = userOf(st.columnText(1));
        // Several connections of one user give one name. The list therefore tells who is there,
        // not how many programs are.
        if (!own.contains(int(st.columnInt64(0))) && !found.contains(user))
            found << user;
    }
    st.reset();
    return found;
}

// May be called again by the database that already holds the gate: the lock is not taken twice,
// and only the check for others is repeated.
bool ServerLockManager::shutOthersOut(Database &db, QStringList *others)
{
    // The gate first, then who is there: a program that comes after the
    // gate closed is refused at its first open, one that came before is
    // seen here.
    if (m_gate != &db) {
        if (!tryLock(db, QStringLiteral("SELECT pg_try_advisory_lock(?, 1)"), {kGateClass})) {
            if (others)
                *others = {holder(db, quint32(kGateClass), 1, 2)};
            return false;
        }
        m_gate = &db;
    }
    // Key 0 is the presence lock that connections hold while open; key 1, used above, is the gate
    // itself.
    const QStringList found = othersHolding(db, kGateClass, 0);
    if (others)
        *others = found;
    if (found.isEmpty())
        return true;
    // The gate is given back before reporting failure, so a refused attempt does not keep the
    // others' tables from opening.
    letOthersIn(db);
    return false;
}

void ServerLockManager::letOthersIn(Database &db)
{
    // Only the database that holds the gate lets go of it (a refused second
    // attempt of this process leaves the first one's gate as it is).
    if (m_gate != &db)
        return;
    // Cleared even when the connection is gone, as the server dropped the gate with it. From here
    // on this process's own opens ask for the gate again.
    m_gate = nullptr;
    if (db.connected())
        run(db, QStringLiteral("SELECT pg_advisory_unlock(?, 1)"), {kGateClass});
}

// Limited to client backends, which leaves out the server's own background processes.
QList<ServerSession> ServerLockManager::sessions(Database &db)
{
    backend::Statement &st = db.cachedStatement(QStringLiteral(
        "SELECT pid, coalesce(application_name, ''), coalesce(host(client_addr), ''),"
        " to_char(backend_start, 'YYYY-MM-DD\"T\"HH24:MI:SS'), coalesce(state, ''), pid = pg_backend_pid()"
        " FROM pg_stat_activity WHERE datname = current_database() AND backend_type = ?"
        " ORDER BY backend_start, pid"));
    st.bind(1, QStringLiteral("client backend"));
    QList<ServerSession> out;
    while (st.step())
        out << ServerSession{int(st.columnInt64(0)), st.columnText(1), st.columnText(2),
                             QDateTime::fromString(st.columnText(3), Qt::ISODate), st.columnText(4),
                             st.columnInt64(5) != 0};
    st.reset();
    return out;
}

QList<ServerLock> ServerLockManager::locks(Database &db)
{
    // A record's table is found by its key (the hash of "schema.table" in
    // the high half); an open's in the low half; the write lock's schema by
    // the hash of its name.
    const QString table = QString::fromLatin1(kUnsignedHash).arg(QStringLiteral("n.nspname || '.' || lower(c.relname)"));
    const QString schema = QString::fromLatin1(kUnsignedHash).arg(QStringLiteral("n.nspname"));
    backend::Statement &st = db.cachedStatement(QStringLiteral(
        "SELECT l.pid, coalesce(a.application_name, ''), l.objsubid, l.classid::bigint, l.objid::bigint,"
        " l.mode = 'ExclusiveLock', l.granted,"
        " CASE WHEN l.objsubid = 1 OR l.classid::bigint = CAST(? AS bigint) THEN"
        "  (SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
        "   WHERE c.relkind IN ('r', 'p') AND %1 = CASE WHEN l.objsubid = 1 THEN l.classid::bigint ELSE l.objid::bigint END"
        "   ORDER BY 1 LIMIT 1)"
        " WHEN l.classid::bigint = CAST(? AS bigint) THEN"
        "  (SELECT n.nspname FROM pg_namespace n WHERE %2 = l.objid::bigint ORDER BY 1 LIMIT 1)"
        " END"
        " FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid"
        " WHERE l.locktype = 'advisory' AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"
        " ORDER BY a.backend_start, l.pid, l.objsubid DESC, l.classid, l.objid")
                                                    .arg(table, schema));
    st.bind(1, qint64(quint32(kOpenClass)));
    st.bind(2, qint64(quint32(kWriteLockClass)));
    QList<ServerLock> out;
    while (st.step()) {
        ServerLock l;
        l.pid = int(st.columnInt64(0));
        l.holder = st.columnText(1);
        const int sub = int(st.columnInt64(2));
        const qint64 classId = st.columnInt64(3);
        const bool exclusive = st.columnInt64(5) != 0;
        l.granted = st.columnInt64(6) != 0;
        l.table = st.columnText(7);
        // Tested before the classes, because a record's classid is a table hash and could happen
        // to equal one of the class numbers. A lock in a class not named below keeps the kind
        // Other.
        if (sub == 1) {
            l.kind = ServerLock::Kind::Record;
            l.rowId = st.columnInt64(4);
        } else if (classId == qint64(quint32(kOpenClass))) {
            l.kind = exclusive ? ServerLock::Kind::ExclusiveOpen : ServerLock::Kind::Open;
        } else if (classId == qint64(quint32(kWriteLockClass))) {
            l.kind = ServerLock::Kind::Write;
        } else if (classId == qint64(quint32(kGateClass))) {
            if (st.columnInt64(4) == 0)
                continue; // present on the database: every connection is
            l.kind = ServerLock::Kind::Gate;
        }
        out << l;
    }
    st.reset();
    return out;
}

} // namespace db
