#pragma once
// Record locks and table opens shared by every process that works on one
// folder. The registry is a small SQLite database of its own in
// <folder>/locks/ (sessions, record locks, table opens), written in short
// transactions so that a lock is visible to everyone at once and never waits
// for a user's transaction on the folder's data. Each session holds a flock
// on its own file in that folder; whoever meets a row of a session whose
// file is no longer locked knows that its process has died and removes the
// rows, so no lock outlives a crash or a kill.
//
// The folder also carries three files whose size, in blocks of 128 bytes,
// counts what the registry holds: "Pdoxusrs.net" one block per live session,
// "Paradox.lck" one per open table, "Pdoxusrs.lck" one per record lock.

#include "platform/db/errors.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The user name that others see as the holder of a lock: the configured
// name when one is set, else the login name.
void setConfiguredUserName(const QString &name);
QString currentUserName();

// Who holds a lock or an open.
struct LockHolder {
    QString sessionId;
    QString user;
    QString host;
    qint64 pid = 0;
};

// The registry itself failed (folder not writable, disk full, database
// damaged); kind() tells which as the engine's errors do.
class LockRegistryError : public std::runtime_error {
public:
    explicit LockRegistryError(const std::string &what, ErrorKind kind = ErrorKind::General)
        : std::runtime_error(what), m_kind(kind)
    {
    }
    ErrorKind kind() const { return m_kind; }

private:
    ErrorKind m_kind;
};

class LockRegistry {
public:
    // One registry per folder and process: every database object of the
    // process on that folder shares it, so they form one session.
    static std::shared_ptr<LockRegistry> forFolder(const QString &folder);
    // The folder beside a database that holds its sessions' lock files:
    // <folder>/locks. Whoever removes or copies a database folder asks this.
    static QString lockFolder(const QString &databaseFolder);

    // A fresh number for one cursor; record locks belong to a cursor, so two
    // cursors of one process cannot both edit a record.
    static std::uint64_t newHolderId();

    // The text under which a record's primary key is registered.
    static QString keyText(const QVariantList &keyValues);

    // Message texts of the refusals. They end with "User: " and the holder's
    // name, which the program reads back to tell the user who it is.
    static QString recordLockedMessage(const QString &table, const QString &user);
    static QString tableBusyMessage(const QString &table, const QString &user);

    ~LockRegistry();
    LockRegistry(const LockRegistry &) = delete;
    LockRegistry &operator=(const LockRegistry &) = delete;

    QString folder() const { return m_folder; }
    QString lockDir() const { return m_lockDir; }
    QString sessionId() const { return m_sessionId; }
    QString userName() const { return m_user; }

    // Takes the lock on a record for `holder`; true when taken (or already
    // held by it). False when another cursor holds it; *other then names it.
    bool lockRecord(const QString &table, const QString &key, std::uint64_t holder,
                    LockHolder *other = nullptr);
    void unlockRecord(const QString &table, const QString &key, std::uint64_t holder);
    // The record locks on a table that live sessions hold (this one's
    // included), read at once; rows of dead sessions are removed.
    struct RecordLock {
        QString key;
        std::uint64_t holder = 0;
        LockHolder who;
    };
    QList<RecordLock> recordLocks(const QString &table);

    // Whether someone other than `holder` holds the record now.
    bool recordLockedByOther(const QString &table, const QString &key, std::uint64_t holder,
                             LockHolder *other = nullptr);

    // Registers an open of a table. An exclusive open fails while another
    // session has the table open; any open fails while another session has
    // it open exclusively.
    bool openTable(const QString &table, bool exclusive, std::uint64_t holder,
                   LockHolder *other = nullptr);
    // Ends the open and drops every record lock of `holder` on the table.
    void closeTable(const QString &table, std::uint64_t holder);

    // Keeps the folder to this session: when no other live session is on
    // it, every later table open of another session is refused (as by an
    // exclusive open) until letOthersIn, or until this process ends. False,
    // with the others in *others, while another session is on the folder.
    bool shutOthersOut(QList<LockHolder> *others = nullptr);
    void letOthersIn();

    // The live sessions on this folder (dead ones are removed first).
    QList<LockHolder> sessions();
    int recordLockCount();
    int openCount();

private:
    explicit LockRegistry(const QString &folder);

    void open();
    void close();
    void exec(const char *sql);
    void execForSession(const char *sql);   // ?1 is this session's id
    sqlite3_stmt *stmt(int which);
    void begin();
    void commit();
    void rollback();
    bool isAlive(const QString &sessionId);
    void removeSession(const QString &sessionId);
    void purgeDeadSessions();
    void writeMirror(int which);
    void writeMirrors();
    [[noreturn]] void fail(const char *what);

    QString m_folder;
    QString m_lockDir;
    QString m_sessionId;
    QString m_user;
    int m_sessionFd = -1;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmts[24] = {};
    int m_mirrorFd[3] = {-1, -1, -1};
};

} // namespace db
