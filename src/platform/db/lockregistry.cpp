/*
 * Keeps record locks, table opens and a folder-wide gate for several processes in one SQLite file,
 * registry.db, inside the folder's "locks" directory. A registry object is one session: a row in
 * sessions plus an .ses file that it keeps under flock, so the kernel frees that file when the
 * process ends, however it ends. Whoever meets a row of another session tests that file through
 * isAlive() and, if it is free, deletes the session's rows and goes on. Changes to locks, opens
 * and the gate run between begin() and commit(), with rollback() on an exception. Three plain
 * files of fixed-size records mirror the tables and are rewritten from them inside the
 * transaction.
 */
#include "platform/db/lockregistry.h"
#include "platform/db/diskspace.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>
#include <QUuid>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace db {

namespace {

// Already trimmed; empty means that the login name is used.
QString g_configuredUser;

// Indexes both kSql and m_stmts, so a new entry must stand at the same position here and in kSql,
// before StmtCount.
enum Stmt {
    SelLock,
    InsLock,
    DelLock,
    SelOtherOpens,
    InsOpen,
    DelOpen,
    DelHolderLocks,
    MirrorSessions,
    MirrorOpens,
    MirrorLocks,
    Begin,
    Commit,
    Rollback,
    CountLocks,
    CountOpens,
    SelGate,
    SelTableLocks,
    StmtCount
};

static_assert(StmtCount <= 24, "LockRegistry::m_stmts has room for 24 statements");

// Queries whose rows go to holderAt() must keep session, user, host and pid in columns 0, 2, 3 and
// 4. The left joins keep a lock or open visible when its session row is gone; the user is then
// null.
const char *const kSql[StmtCount] = {
    "SELECT l.session, l.holder, s.user, s.host, s.pid FROM locks l"
    " LEFT JOIN sessions s ON s.id = l.session WHERE l.tbl = ?1 AND l.key = ?2",
    "INSERT OR REPLACE INTO locks(tbl, key, session, holder) VALUES(?1, ?2, ?3, ?4)",
    "DELETE FROM locks WHERE tbl = ?1 AND key = ?2 AND session = ?3 AND holder = ?4",
    "SELECT o.session, MAX(o.exclusive), s.user, s.host, s.pid FROM opens o"
    " LEFT JOIN sessions s ON s.id = o.session WHERE o.tbl = ?1 AND o.session <> ?2"
    " GROUP BY o.session",
    "INSERT OR REPLACE INTO opens(tbl, session, holder, exclusive) VALUES(?1, ?2, ?3, ?4)",
    "DELETE FROM opens WHERE tbl = ?1 AND session = ?2 AND holder = ?3",
    "DELETE FROM locks WHERE tbl = ?1 AND session = ?2 AND holder = ?3",
    "SELECT user, host, pid FROM sessions ORDER BY started, id",
    "SELECT o.tbl, o.exclusive, s.user FROM opens o LEFT JOIN sessions s ON s.id = o.session"
    " ORDER BY o.tbl",
    "SELECT l.tbl, l.key, s.user FROM locks l LEFT JOIN sessions s ON s.id = l.session"
    " ORDER BY l.tbl, l.key",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SELECT COUNT(*) FROM locks",
    "SELECT COUNT(*) FROM opens",
    "SELECT g.session, 0, s.user, s.host, s.pid FROM gate g LEFT JOIN sessions s ON s.id = g.session"
    " WHERE g.session <> ?1",
    "SELECT l.session, l.holder, s.user, s.host, s.pid, l.key FROM locks l"
    " LEFT JOIN sessions s ON s.id = l.session WHERE l.tbl = ?1",
};

// The primary key of locks allows one holder per record in the whole folder. In opens the holder
// is part of the key, so one session may have the same table open several times. The script runs
// at each start, hence IF NOT EXISTS.
const char *const kSchema =
    "CREATE TABLE IF NOT EXISTS sessions(id TEXT PRIMARY KEY, user TEXT, host TEXT,"
    " pid INTEGER, started TEXT);"
    "CREATE TABLE IF NOT EXISTS locks(tbl TEXT NOT NULL, key TEXT NOT NULL,"
    " session TEXT NOT NULL, holder INTEGER NOT NULL, PRIMARY KEY(tbl, key));"
    "CREATE INDEX IF NOT EXISTS locks_session ON locks(session);"
    "CREATE TABLE IF NOT EXISTS opens(tbl TEXT NOT NULL, session TEXT NOT NULL,"
    " holder INTEGER NOT NULL, exclusive INTEGER NOT NULL,"
    " PRIMARY KEY(tbl, session, holder));"
    "CREATE TABLE IF NOT EXISTS gate(session TEXT PRIMARY KEY);";

// Mirror files: which registry table each one counts.
enum Mirror { MirrorOfSessions, MirrorOfOpens, MirrorOfLocks };
// Indexed by Mirror, so the order must stay that of the enum.
const char *const kMirrorFile[3] = {"Pdoxusrs.net", "Paradox.lck", "Pdoxusrs.lck"};
// Bytes per mirror record, newline included: the file size divided by 128 is the number of rows.
constexpr int kBlock = 128;

// Gives one spelling per table, so that " Klant.DB " and "klant" meet on the same rows. The suffix
// test comes after lowering and trimming, which is why it needs no other case.
QString normalTable(const QString &table)
{
    QString t = table.trimmed().toLower();
    if (t.endsWith(QLatin1String(".db")))
        t.chop(3);
    return t;
}

void bindText(sqlite3_stmt *s, int i, const QString &v)
{
    const QByteArray b = v.toUtf8();
    // SQLite must copy the bytes here, because b is gone before the statement is stepped.
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

QString colText(sqlite3_stmt *s, int i)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    // An SQL NULL becomes a null string. The byte count is asked after the text, so that it is the
    // length of the UTF-8 form.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(s, i)) : QString();
}

// Asks the account database for the effective user first, since USER is only an environment
// setting; the result is never empty, "?" being the last resort.
QString loginName()
{
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString env = qEnvironmentVariable("USER");
    return env.isEmpty() ? QStringLiteral("?") : env;
}

// The holder named by a row of session id, (holder), user, host, pid.
LockHolder holderAt(sqlite3_stmt *s)
{
    // Column 1 is skipped: it carries the holder or the exclusive flag, and queries without either
    // select a 0 there to keep the positions. The strings are copies and outlive the row.
    return LockHolder{colText(s, 0), colText(s, 2), colText(s, 3), sqlite3_column_int64(s, 4)};
}

// Resets a statement when it leaves scope, whatever path is taken.
struct Reset {
    sqlite3_stmt *s;
    // The statements are cached, so a SELECT left on a row would keep its read open after the
    // method returns, and old bindings would stay for the next user. During an exception this runs
    // before the catch block's rollback().
    ~Reset() { sqlite3_reset(s); sqlite3_clear_bindings(s); }
};

} // namespace

// Works for registries made afterwards: the constructor copies the name into m_user, so a session
// already registered keeps its old one. A blank name brings the login name back.
void setConfiguredUserName(const QString &name) { g_configuredUser = name.trimmed(); }

QString currentUserName() { return g_configuredUser.isEmpty() ? loginName() : g_configuredUser; }

QString LockRegistry::lockFolder(const QString &databaseFolder)
{
    return QDir(databaseFolder).filePath(QStringLiteral("locks"));
}

// Gives callers in this process the same registry for the same folder, and so one session. The map
// holds weak pointers: the registry ends with its last user, and a later call finds the expired
// entry and replaces it.
std::shared_ptr<LockRegistry> LockRegistry::forFolder(const QString &folder)
{
    static QHash<QString, std::weak_ptr<LockRegistry>> registries;
    // The folder must exist before the next step, because canonicalFilePath() is empty for a
    // missing path. With it, two paths that reach the folder through a link give one key.
    QDir().mkpath(folder);
    QString canon = QFileInfo(folder).canonicalFilePath();
    if (canon.isEmpty())
        canon = QFileInfo(folder).absoluteFilePath();
    if (auto existing = registries.value(canon).lock())
        return existing;
    std::shared_ptr<LockRegistry> r(new LockRegistry(canon));
    registries.insert(canon, r);
    return r;
}

// Ids start at 1 and are unique within this process only, so rows are matched on session and
// holder together.
std::uint64_t LockRegistry::newHolderId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Builds the text that identifies a record in locks, its parts joined by tabs: the values 12.0 and
// "ab" give "12", a tab, "ab". A null gives an empty part and so keeps its place. Different
// processes must get the same text for the same record, so numbers and dates are written in fixed
// forms, without the locale. A fraction gets up to 17 significant digits, enough to tell any two
// doubles apart.
QString LockRegistry::keyText(const QVariantList &keyValues)
{
    QStringList parts;
    for (const QVariant &v : keyValues) {
        if (v.isNull()) {
            parts << QString();
            continue;
        }
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            parts << QString::number(v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
        case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
            parts << QString::number(v.toLongLong());
            break;
        case QMetaType::Double: case QMetaType::Float: {
            // A whole number keys the same whether it came as integer or real.
            const double d = v.toDouble();
            if (d == double(qint64(d)) && d > -9e15 && d < 9e15)
                parts << QString::number(qint64(d));
            else
                parts << QString::number(d, 'g', 17);
            break;
        }
        case QMetaType::QDate:
            parts << v.toDate().toString(Qt::ISODate);
            break;
        case QMetaType::QDateTime:
            parts << v.toDateTime().toString(Qt::ISODateWithMs);
            break;
        default:
            parts << v.toString();
        }
    }
    return parts.join(QLatin1Char('\t'));
}

QString LockRegistry::recordLockedMessage(const QString &table, const QString &user)
{
    return QStringLiteral("Record is in gebruik bij een andere gebruiker.\rTabel: ") + table +
           QStringLiteral("\rUser: ") + user;
}

QString LockRegistry::tableBusyMessage(const QString &table, const QString &user)
{
    return QStringLiteral("Tabel ") + table +
           QStringLiteral(" is exclusief in gebruik bij een andere gebruiker.\rTabel: ") + table +
           QStringLiteral("\rUser: ") + user;
}

LockRegistry::LockRegistry(const QString &folder)
    : m_folder(folder),
      m_lockDir(lockFolder(folder)),
      m_sessionId(QUuid::createUuid().toString(QUuid::Id128)),
      m_user(currentUserName())
{
    open();
}

LockRegistry::~LockRegistry()
{
    try {
        // A failure must not leave a destructor. Closing the session file further down frees its
        // flock even then, which marks the session as dead to others.
        close();
    } catch (...) {
        // The rows go with the next look at this session: its file is free.
    }
    // Statements go before the connection: sqlite3_close() refuses to close while one is still
    // prepared.
    for (sqlite3_stmt *&s : m_stmts) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    if (m_db)
        sqlite3_close(m_db);
    for (int &fd : m_mirrorFd)
        if (fd >= 0)
            ::close(fd);
    if (m_sessionFd >= 0)
        ::close(m_sessionFd);
}

// Throws in every case. The message and code are read before the ROLLBACK, which would replace
// them on the connection. Because the transaction ends here, a rollback() in a caller's catch
// block finds nothing left to do. Without a connection, as when the folder cannot be made, the
// error keeps the general kind.
void LockRegistry::fail(const char *what)
{
    QString msg = QStringLiteral("Vergrendelingen in %1: %2").arg(m_lockDir, QString::fromUtf8(what));
    ErrorKind kind = ErrorKind::General;
    if (m_db) {
        msg += QStringLiteral(" (%1)").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // The kind as the engine gives it for its own database, so that a
        // full disk or a busy registry is told as such.
        switch (sqlite3_extended_errcode(m_db) & 0xff) {
        case SQLITE_FULL: kind = ErrorKind::DiskFull; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: kind = ErrorKind::Busy; break;
        case SQLITE_READONLY: kind = ErrorKind::ReadOnly; break;
        case SQLITE_IOERR:
            if (diskFull(m_lockDir))
                kind = ErrorKind::DiskFull;
            break;
        default: break;
        }
    }
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw LockRegistryError(msg.toStdString(), kind);
}

void LockRegistry::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

// Prepares on first use and keeps the statement until the destructor. A caller must reset it after
// use, usually through Reset, and must not use the same one in two nested places.
sqlite3_stmt *LockRegistry::stmt(int which)
{
    if (!m_stmts[which] &&
        sqlite3_prepare_v3(m_db, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &m_stmts[which], nullptr) != SQLITE_OK)
        fail(kSql[which]);
    return m_stmts[which];
}

// BEGIN IMMEDIATE takes the write lock at once, so what a method reads afterwards cannot be
// changed by another process before it writes. It waits up to the busy timeout of 15 seconds.
// Transactions do not nest: a method that calls this must not run inside another one's
// transaction.
void LockRegistry::begin()
{
    sqlite3_stmt *s = stmt(Begin);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        fail("BEGIN");
}

void LockRegistry::commit()
{
    sqlite3_stmt *s = stmt(Commit);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        fail("COMMIT");
}

void LockRegistry::rollback()
{
    // Autocommit is on when no transaction is open, for instance after fail() or when SQLite has
    // rolled back by itself.
    if (sqlite3_get_autocommit(m_db))
        return;
    sqlite3_stmt *s = stmt(Rollback);
    sqlite3_step(s);
    sqlite3_reset(s);
}

// Order matters: database and journal mode first, then, in one write transaction, the schema, the
// session file with its flock, the session row, the clean-up and the mirrors. Other processes see
// the new session only once its file is locked.
void LockRegistry::open()
{
    if (!QDir().mkpath(m_lockDir))
        fail("map kan niet worden gemaakt");
    const QByteArray path = QDir(m_lockDir).filePath(QStringLiteral("registry.db")).toLocal8Bit();
    if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail("registry.db");
    sqlite3_busy_timeout(m_db, 15000);
    // Two processes may create the file at the same moment; the switch to
    // WAL then meets a busy database once and succeeds on the next try.
    for (int attempt = 0;; ++attempt) {
        if (sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK)
            break;
        // After 50 waits of 20 ms, one second of sleep in all, the failure is taken as lasting.
        if (attempt == 50)
            fail("PRAGMA journal_mode");
        usleep(20000);
    }
    // The registry needs no durability: after a power loss every session in
    // it is dead anyway.
    exec("PRAGMA synchronous=NORMAL");

    for (int i = 0; i < 3; ++i) {
        const QByteArray f = QDir(m_lockDir).filePath(QString::fromLatin1(kMirrorFile[i])).toLocal8Bit();
        // A descriptor may stay negative here; writeMirror() then skips that file and locking
        // works without it.
        m_mirrorFd[i] = ::open(f.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    }

    begin();
    if (sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("schema");
    // The session file is created and locked inside the registry's write
    // transaction, so a cleaner never mistakes a session being born for a
    // dead one.
    const QByteArray sesPath = QDir(m_lockDir).filePath(m_sessionId + QStringLiteral(".ses")).toLocal8Bit();
    // O_EXCL insists on a new file for the fresh id. O_CLOEXEC matters for the life test: a
    // program started from here would otherwise inherit the descriptor and hold the flock after
    // this process has ended.
    m_sessionFd = ::open(sesPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_sessionFd < 0 || flock(m_sessionFd, LOCK_EX | LOCK_NB) != 0)
        fail("sessiebestand");
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, "INSERT INTO sessions(id, user, host, pid, started) VALUES(?1, ?2, ?3, ?4, ?5)",
                               -1, &s, nullptr) != SQLITE_OK)
            fail("sessions");
        bindText(s, 1, m_sessionId);
        bindText(s, 2, m_user);
        bindText(s, 3, QSysInfo::machineHostName());
        sqlite3_bind_int64(s, 4, getpid());
        bindText(s, 5, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            fail("sessions");
    }
    // Runs after the own row is in, so that this session is among the known ids.
    purgeDeadSessions();
    writeMirrors();
    commit();
}

// The rows are deleted and committed while the session file is still locked. If that throws, the
// file stays and the session counts as dead as soon as its descriptor is closed. A second call
// returns at once because m_sessionFd is then -1.
void LockRegistry::close()
{
    if (!m_db || m_sessionFd < 0)
        return;
    begin();
    removeSession(m_sessionId);
    writeMirrors();
    commit();
    const QByteArray sesPath = QDir(m_lockDir).filePath(m_sessionId + QStringLiteral(".ses")).toLocal8Bit();
    ::unlink(sesPath.constData());
    ::close(m_sessionFd);
    m_sessionFd = -1;
}

// Tells whether a session's process still runs by trying to lock its file without waiting: success
// means that no one holds it. It also removes the file of a dead session, so the call has a side
// effect. If the caller then rolls back, nothing is lost: the rows remain, and the missing file
// gives "dead" again next time.
bool LockRegistry::isAlive(const QString &sessionId)
{
    if (sessionId == m_sessionId)
        return true;
    // The id becomes a file name in the lock folder; an empty one, or one with a slash, cannot
    // name a session file there.
    if (sessionId.isEmpty() || sessionId.contains(QLatin1Char('/')))
        return false;
    const QByteArray path = QDir(m_lockDir).filePath(sessionId + QStringLiteral(".ses")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT; // unreadable: better treat it as alive
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Nobody holds it: its process has gone. The file goes now, while
        // we hold it; the rows go in the caller's transaction.
        ::unlink(path.constData());
        ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Needs the caller's transaction, so that the four deletes take effect together. A session without
// rows is no error.
void LockRegistry::removeSession(const QString &sessionId)
{
    static const char *const sql[] = {"DELETE FROM locks WHERE session = ?1",
                                      "DELETE FROM opens WHERE session = ?1",
                                      "DELETE FROM gate WHERE session = ?1",
                                      "DELETE FROM sessions WHERE id = ?1"};
    for (const char *q : sql) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, q, -1, &s, nullptr) != SQLITE_OK)
            fail(q);
        bindText(s, 1, sessionId);
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            fail(q);
    }
}

// Must run inside the write transaction. A starting session makes its file and its row under that
// same lock, so a file without a row seen here is not one halfway through its start.
void LockRegistry::purgeDeadSessions()
{
    QStringList ids;
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT id FROM sessions", -1, &s, nullptr) != SQLITE_OK)
            fail("sessions");
        // The ids are collected first, so that no read of sessions is open while rows are deleted
        // from it.
        while (sqlite3_step(s) == SQLITE_ROW)
            ids << colText(s, 0);
        sqlite3_finalize(s);
    }
    for (const QString &id : ids)
        if (!isAlive(id))
            removeSession(id);
    // Rows whose session row is gone (a session removed by an older run).
    exec("DELETE FROM locks WHERE session NOT IN (SELECT id FROM sessions);"
         "DELETE FROM opens WHERE session NOT IN (SELECT id FROM sessions);"
         "DELETE FROM gate WHERE session NOT IN (SELECT id FROM sessions);");
    // Files of processes that died before their session row was written.
    const QStringList files = QDir(m_lockDir).entryList({QStringLiteral("*.ses")}, QDir::Files);
    // Called for its side effect: isAlive() removes the file if nobody holds it and leaves it if
    // someone does. The id is the file name without the four characters of ".ses".
    for (const QString &f : files) {
        const QString id = f.chopped(4);
        if (!ids.contains(id))
            isAlive(id);
    }
}

void LockRegistry::writeMirrors()
{
    for (int which : {MirrorOfSessions, MirrorOfOpens, MirrorOfLocks})
        writeMirror(which);
}

// Rewrites one mirror from its table, one record per row. Called inside the transaction, it sees
// the rows as they will be after the commit.
void LockRegistry::writeMirror(int which)
{
    const int fd = m_mirrorFd[which];
    if (fd < 0)
        return;
    sqlite3_stmt *s = stmt(which == MirrorOfSessions ? MirrorSessions
                           : which == MirrorOfOpens ? MirrorOpens
                                                    : MirrorLocks);
    Reset reset{s};
    std::string out;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QString line;
        if (which == MirrorOfSessions)
            line = colText(s, 0) + QLatin1Char(' ') + colText(s, 1) + QLatin1Char(' ') +
                   QString::number(sqlite3_column_int64(s, 2));
        else if (which == MirrorOfOpens)
            line = colText(s, 0) + (sqlite3_column_int(s, 1) ? QStringLiteral(" X ") : QStringLiteral(" - ")) +
                   colText(s, 2);
        else
            line = colText(s, 0) + QLatin1Char(' ') + colText(s, 1).replace(QLatin1Char('\t'), QLatin1Char(';')) +
                   QLatin1Char(' ') + colText(s, 2);
        // Cut to 127 bytes, padded with spaces to 127 and ended by a newline, so a record is 128
        // bytes whatever the names are; three locks give a file of 384 bytes.
        std::string rec = line.toUtf8().left(kBlock - 1).toStdString();
        rec.resize(kBlock - 1, ' ');
        rec += '\n';
        out += rec;
    }
    // A mirror that cannot be written only shows a wrong size.
    if (!out.empty() && pwrite(fd, out.data(), out.size(), 0) != ssize_t(out.size()))
        return;
    (void)ftruncate(fd, off_t(out.size()));
}

// Takes the lock, or returns false with the live holder in other. Asking again for a lock already
// held by the same session and holder gives true and changes nothing. Another holder in this same
// session is refused like a stranger, since isAlive() is true for the own session.
bool LockRegistry::lockRecord(const QString &table, const QString &key, std::uint64_t holder, LockHolder *other)
{
    const QString tbl = normalTable(table);
    begin();
    try {
        // Loops because a dead session's lock is removed and the record then looked up again; it
        // ends on a free record, the own lock or a live holder.
        for (;;) {
            sqlite3_stmt *s = stmt(SelLock);
            Reset reset{s};
            bindText(s, 1, tbl);
            bindText(s, 2, key);
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                fail("locks");
            const LockHolder who = holderAt(s);
            // Both columns must be read before the reset below, after which the row is no longer
            // available.
            const bool mine = who.sessionId == m_sessionId &&
                              std::uint64_t(sqlite3_column_int64(s, 1)) == holder;
            sqlite3_reset(s);
            if (mine) {
                rollback();
                return true;
            }
            if (isAlive(who.sessionId)) {
                rollback();
                if (other)
                    *other = who;
                return false;
            }
            removeSession(who.sessionId);
            writeMirror(MirrorOfSessions);
            writeMirror(MirrorOfOpens);
        }
        sqlite3_stmt *ins = stmt(InsLock);
        Reset reset{ins};
        bindText(ins, 1, tbl);
        bindText(ins, 2, key);
        bindText(ins, 3, m_sessionId);
        sqlite3_bind_int64(ins, 4, sqlite3_int64(holder));
        if (sqlite3_step(ins) != SQLITE_DONE)
            fail("locks");
        sqlite3_reset(ins);
        writeMirror(MirrorOfLocks);
        commit();
        return true;
    } catch (...) {
        rollback();
        throw;
    }
}

// Deletes only a row of this session and this holder, so unlocking something not held, or held by
// another, does nothing. The mirror is rewritten only if a row went.
void LockRegistry::unlockRecord(const QString &table, const QString &key, std::uint64_t holder)
{
    begin();
    try {
        sqlite3_stmt *s = stmt(DelLock);
        Reset reset{s};
        bindText(s, 1, normalTable(table));
        bindText(s, 2, key);
        bindText(s, 3, m_sessionId);
        sqlite3_bind_int64(s, 4, sqlite3_int64(holder));
        if (sqlite3_step(s) != SQLITE_DONE)
            fail("locks");
        if (sqlite3_changes(m_db) > 0)
            writeMirror(MirrorOfLocks);
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

// Looks without a transaction, so the common case takes no write lock; one is begun only to clear
// away a dead session. The answer holds for that moment only: lockRecord() is what decides who
// gets the record.
bool LockRegistry::recordLockedByOther(const QString &table, const QString &key, std::uint64_t holder,
                                       LockHolder *other)
{
    LockHolder who;
    {
        sqlite3_stmt *s = stmt(SelLock);
        Reset reset{s};
        bindText(s, 1, normalTable(table));
        bindText(s, 2, key);
        if (sqlite3_step(s) != SQLITE_ROW)
            return false;
        who = holderAt(s);
        if (who.sessionId == m_sessionId && std::uint64_t(sqlite3_column_int64(s, 1)) == holder)
            return false;
    }
    if (isAlive(who.sessionId)) {
        if (other)
            *other = who;
        return true;
    }
    begin();
    try {
        removeSession(who.sessionId);
        writeMirrors();
        commit();
    } catch (...) {
        rollback();
        throw;
    }
    return false;
}

// Registers an open after checking the gate and then the opens of other sessions. Opens of this
// session itself are not compared, whatever their holder. The same holder opening again replaces
// its row and with it the exclusive flag.
bool LockRegistry::openTable(const QString &table, bool exclusive, std::uint64_t holder, LockHolder *other)
{
    const QString tbl = normalTable(table);
    begin();
    try {
        // While another session keeps the folder to itself, nothing opens.
        for (;;) {
            sqlite3_stmt *g = stmt(SelGate);
            Reset reset{g};
            bindText(g, 1, m_sessionId);
            if (sqlite3_step(g) != SQLITE_ROW)
                break;
            const LockHolder who = holderAt(g);
            sqlite3_reset(g);
            if (isAlive(who.sessionId)) {
                rollback();
                if (other)
                    *other = who;
                return false;
            }
            removeSession(who.sessionId);
        }
        struct Other { QString session; bool exclusive; LockHolder who; };
        // Gathered before any check, because removeSession() deletes from the table being read.
        std::vector<Other> others;
        {
            sqlite3_stmt *s = stmt(SelOtherOpens);
            Reset reset{s};
            bindText(s, 1, tbl);
            bindText(s, 2, m_sessionId);
            while (sqlite3_step(s) == SQLITE_ROW) {
                others.push_back(Other{colText(s, 0), sqlite3_column_int(s, 1) != 0, holderAt(s)});
            }
        }
        bool purged = false;
        for (const Other &o : others) {
            // Two shared opens never conflict, so such a session is not even tested for life. With
            // A shared and B exclusive, a shared request looks only at B, an exclusive one at
            // both.
            if (!exclusive && !o.exclusive)
                continue;
            if (isAlive(o.session)) {
                if (other)
                    *other = o.who;
                // The open is refused, but dead sessions found earlier in the loop are already
                // deleted; committing keeps that work.
                if (purged) {
                    writeMirrors();
                    commit();
                } else {
                    rollback();
                }
                return false;
            }
            removeSession(o.session);
            purged = true;
        }
        sqlite3_stmt *ins = stmt(InsOpen);
        Reset reset{ins};
        bindText(ins, 1, tbl);
        bindText(ins, 2, m_sessionId);
        sqlite3_bind_int64(ins, 3, sqlite3_int64(holder));
        sqlite3_bind_int(ins, 4, exclusive ? 1 : 0);
        if (sqlite3_step(ins) != SQLITE_DONE)
            fail("opens");
        if (purged)
            writeMirrors();
        else
            writeMirror(MirrorOfOpens);
        commit();
        return true;
    } catch (...) {
        rollback();
        throw;
    }
}

// Also drops the record locks that this holder still has on the table, in the same transaction, so
// none outlives its open. Other holders in the session keep theirs.
void LockRegistry::closeTable(const QString &table, std::uint64_t holder)
{
    const QString tbl = normalTable(table);
    begin();
    try {
        for (int which : {int(DelOpen), int(DelHolderLocks)}) {
            sqlite3_stmt *s = stmt(which);
            Reset reset{s};
            bindText(s, 1, tbl);
            bindText(s, 2, m_sessionId);
            sqlite3_bind_int64(s, 3, sqlite3_int64(holder));
            if (sqlite3_step(s) != SQLITE_DONE)
                fail("opens");
        }
        writeMirror(MirrorOfOpens);
        writeMirror(MirrorOfLocks);
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

// Cleans up first, so the list holds sessions that were alive at that moment, oldest first and
// this one included.
QList<LockHolder> LockRegistry::sessions()
{
    begin();
    QList<LockHolder> out;
    try {
        purgeDeadSessions();
        writeMirrors();
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT id, 0, user, host, pid FROM sessions ORDER BY started, id", -1, &s,
                               nullptr) != SQLITE_OK)
            fail("sessions");
        while (sqlite3_step(s) == SQLITE_ROW) {
            out << holderAt(s);
        }
        sqlite3_finalize(s);
        commit();
    } catch (...) {
        rollback();
        throw;
    }
    return out;
}

// For SQL with the session id as its one parameter; must be called inside a transaction.
void LockRegistry::execForSession(const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
        fail(sql);
    bindText(s, 1, m_sessionId);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        fail(sql);
}

// Closes the gate only if no other session is alive; otherwise returns false and lists them. Check
// and insert share one write transaction, so no session can register in between. A session that
// starts later can still register, but openTable() refuses it. The gate opens through
// letOthersIn(), or when this session's rows are removed.
bool LockRegistry::shutOthersOut(QList<LockHolder> *others)
{
    begin();
    try {
        purgeDeadSessions();
        QList<LockHolder> found;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT id, 0, user, host, pid FROM sessions WHERE id <> ?1 ORDER BY started, id",
                               -1, &s, nullptr) != SQLITE_OK)
            fail("sessions");
        bindText(s, 1, m_sessionId);
        while (sqlite3_step(s) == SQLITE_ROW)
            found << holderAt(s);
        sqlite3_finalize(s);
        if (found.isEmpty())
            execForSession("INSERT OR REPLACE INTO gate(session) VALUES(?1)");
        writeMirrors();
        commit();
        if (others)
            *others = found;
        return found.isEmpty();
    } catch (...) {
        rollback();
        throw;
    }
}

// Harmless when the gate is not held by this session. No mirror is written, since none shows the
// gate.
void LockRegistry::letOthersIn()
{
    begin();
    try {
        execForSession("DELETE FROM gate WHERE session = ?1");
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

// Lists the table's locks, those of this session included, minus those of dead sessions. Reading
// and testing need no transaction; one is begun only when dead sessions have to be removed.
QList<LockRegistry::RecordLock> LockRegistry::recordLocks(const QString &table)
{
    QList<RecordLock> out;
    QStringList dead;
    {
        sqlite3_stmt *s = stmt(SelTableLocks);
        Reset reset{s};
        bindText(s, 1, normalTable(table));
        // Kept outside the loop to tell the end of the rows from an error, which would otherwise
        // look like a shorter list.
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            out.append(RecordLock{colText(s, 5), std::uint64_t(sqlite3_column_int64(s, 1)), holderAt(s)});
        if (rc != SQLITE_DONE)
            fail("locks");
    }
    // Each other session is asked once whether it still lives.
    QHash<QString, bool> alive;
    for (auto it = out.begin(); it != out.end();) {
        const QString id = it->who.sessionId;
        auto a = alive.find(id);
        if (a == alive.end())
            a = alive.insert(id, isAlive(id));
        if (*a) {
            ++it;
        } else {
            if (!dead.contains(id))
                dead << id;
            // erase() returns the next element, so the iterator is advanced in only one of the two
            // branches.
            it = out.erase(it);
        }
    }
    if (!dead.isEmpty()) {
        begin();
        try {
            for (const QString &id : dead)
                removeSession(id);
            writeMirrors();
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }
    return out;
}

// Counts the rows of the whole folder as they stand, without testing sessions for life, so locks
// of a dead session count until someone clears them.
int LockRegistry::recordLockCount()
{
    sqlite3_stmt *s = stmt(CountLocks);
    Reset reset{s};
    return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
}

int LockRegistry::openCount()
{
    sqlite3_stmt *s = stmt(CountOpens);
    Reset reset{s};
    return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
}

} // namespace db
