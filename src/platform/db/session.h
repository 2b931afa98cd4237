#pragma once
// Session and databases. A database is a folder; the folder holds one SQLite
// file (database file name below) with every table of that folder. A table
// named like a file of the old tables ("art.DB", "Debavl.db") is the table
// "art" / "debavl" in it; names match without regard to case.
//
//   db::Session session;                       // aliases from aliases.ini
//   db::Database zarn(&session, "ZarnDatabase", "ZarnDatabase");
//   zarn.setParams({"PATH=" + folder});        // or leave empty: alias path
//   zarn.open();
//   db::Table art(&zarn); art.setTableName("art.DB"); art.open();

#include "platform/db/aliases.h"
#include "platform/db/backend.h"
#include "platform/db/schema.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace db {

// Whether an alias's value or a PATH names a server database rather than a folder.
bool isServerLocation(const QString &location);

// The program's own fill factor of its tables (see TableDef::fillFactor),
// by table name without regard to case; set once at start. A table is
// made with it whenever the definition it is made from gives none, as one
// read from a folder, a backup or an update file does (SQLite keeps none):
// so a table on a server is alike however it came there.
void setProgramFillFactors(const QHash<QString, int> &byTable);
int programFillFactor(const QString &table);

class Database;
class Dataset;
class LockManager;
class UpdateCache;

// Why a database lets go of the statements its readers keep stepping.
enum class ReadRelease {
    Write,     // a transaction starts or ends, or a write of its own (also DDL)
    RowWrite,  // a row of a named table is written inside the transaction
    FreshRead, // a read that must see what other processes wrote
};

// Something that keeps a statement stepping on a database's connection
// between calls: a cursor's forward walk, a query's result. The database
// releases every one before it writes (so a write never meets a read
// snapshot older than the data, nor a walk the rows written under it) and
// before a fresh read. Each decides what the reason asks of it.
class OpenReader
{
public:
    virtual void releaseRead(ReadRelease why) = 0;

protected:
    ~OpenReader() = default;
};

class Session : public QObject
{
    Q_OBJECT
public:
    // Without an alias configuration the session reads IniAliasConfig's file.
    explicit Session(std::unique_ptr<AliasConfig> aliases = {}, QObject *parent = nullptr);
    ~Session() override;

    // The first session created and not yet destroyed; datasets that name
    // their database by text look it up here unless given a session.
    static Session *defaultSession();

    QString sessionName() const { return m_name; }
    void setSessionName(const QString &name) { m_name = name; }

    AliasConfig &aliases() { return *m_aliases; }
    const AliasConfig &aliases() const { return *m_aliases; }

    void open() { m_active = true; }
    // Closes every database of the session.
    void close();
    bool active() const { return m_active; }

    // A database of this session by its database name, without regard to
    // case; nullptr when there is none.
    Database *findDatabase(const QString &name) const;
    // As findDatabase, but a name that is only an alias gets a database of
    // its own (owned by the session), as the old engine did; throws
    // DbError(DatabaseNotFound) for a name that is neither.
    Database *openDatabase(const QString &name);
    QList<Database *> databases() const;

    // Record locks and exclusive opens (none by default).
    void setLockManager(LockManager *locks) { m_locks = locks; }
    LockManager *lockManager() const { return m_locks; }

    // How long a write waits for another writer before failing.
    void setBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }
    int busyTimeoutMs() const { return m_busyTimeoutMs; }

private:
    friend class Database;
    void attach(Database *db);
    void detach(Database *db);

    QString m_name = QStringLiteral("Default");
    std::unique_ptr<AliasConfig> m_aliases;
    QList<Database *> m_databases;
    QList<Database *> m_owned;
    LockManager *m_locks = nullptr;
    int m_busyTimeoutMs = 10000;
    bool m_active = true;
};

class Database : public QObject
{
    Q_OBJECT
public:
    // File name of the SQLite database inside a folder.
    static QString databaseFileName() { return QStringLiteral("data.sqlite"); }
    // The files SQLite keeps beside it ("data.sqlite-wal", "-shm",
    // "-journal"): part of the database, never to meet another copy of it.
    static QStringList databaseSideFileNames()
    {
        const QString f = databaseFileName();
        return {f + QStringLiteral("-wal"), f + QStringLiteral("-shm"), f + QStringLiteral("-journal")};
    }
    // "art.DB" -> "art": the table name of a file-style name.
    static QString tableNameOf(const QString &fileStyleName);

    Database(Session *session, const QString &databaseName, const QString &aliasName = {},
             QObject *parent = nullptr);
    ~Database() override;

    Session *session() const { return m_session; }
    // The session's lock manager; nullptr when there is none.
    LockManager *lockManager() const { return m_session ? m_session->lockManager() : nullptr; }
    QString databaseName() const { return m_name; }
    QString aliasName() const { return m_alias; }
    void setAliasName(const QString &alias);

    // Parameter lines such as "PATH=/data/3"; a non-empty PATH overrides the
    // alias's folder. Changing them takes effect at the next open.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &params) { m_params = params; }
    void setPath(const QString &folder) { m_params = {QStringLiteral("PATH=") + folder}; }
    // The folder in use: while connected the one opened (the lock manager
    // asks on every record lock), else PATH, else the alias's folder.
    QString directory() const;
    // The folder opened, without a copy; empty while not connected.
    const QString &openDirectory() const { return m_openDirectory; }
    // Whether the database is on a server: its folder is "postgresql:"
    // and a libpq connection string (no password: those come from the
    // service file or ~/.pgpass).
    // While connected, what was opened (asked on every record lock).
    bool isServer() const { return m_conn ? m_openIsServer : isServerLocation(directory()); }

    // Opening fails with DbError(DatabaseNotFound) when the folder does not
    // exist. Closing closes every dataset of the database first.
    void open();
    void close();
    bool connected() const { return m_conn && m_conn->isOpen(); }
    void setConnected(bool on) { on ? open() : close(); }
    // close(), setPath(folder), open().
    void reconnect(const QString &folder);

    // Transactions around several writes (cached updates are applied in one).
    // With WritesBatched, for work that any refusal rolls back whole: on a
    // server the rows posted and appended in the transaction go to it
    // together, a batch with the read that follows them (which sees them)
    // or at commit, instead of a round trip each. A refusal among them
    // (the post's or append's own error, as it would have thrown it) is
    // then thrown by that later call, a move, read, write or the commit,
    // and leaves the transaction only to be rolled back. On SQLite both
    // are the same.
    // With BeginWithFirstStatement, for work that does nothing but
    // statements on this database until its first one: on a server the
    // begin and the writer's lock go with that statement, in its round trip,
    // and a busy server is told by it (where SQLite's startTransaction
    // itself fails). Otherwise the lock is held when startTransaction
    // returns, before work on another database that it must order.
    enum Writes { WritesOneByOne, WritesBatched };
    enum Begin { BeginNow, BeginWithFirstStatement };
    void startTransaction(Writes writes = WritesOneByOne, Begin begin = BeginNow);
    bool writesBatched() const { return m_writesBatched; }
    void commit();
    void rollback();
    bool inTransaction() const { return m_conn && m_conn->inTransaction(); }

    bool tableExists(const QString &name);
    QStringList tableNames();
    // Structure facts as stored: fields in order with type, size, required
    // flag and default; the primary index's fields; each named index.
    // Throws "Table does not exist: <name>" for a missing table.
    TableDef tableDef(const QString &name);
    // Creates the table with its indexes; an existing table of that name is
    // an error. A definition without a fill factor takes the program's.
    void createTable(const TableDef &def);
    void dropTable(const QString &name);

    // Runs one statement (no result rows) with bound values.
    void execSql(const QString &sql, const QVariantList &values = {});

    // The backend connection (open only while connected).
    backend::Connection &connection()
    {
        if (!connected())
            notConnectedError();
        return *m_conn;
    }
    // A prepared statement kept for reuse by every cursor of this database,
    // reset and ready to bind. A caller steps it to the end (or resets it)
    // before asking for another one.
    backend::Statement &cachedStatement(const QString &sql);
    // Statements a walk keeps stepping belong to that walk alone. When the
    // walk ends they are parked here (reset) for the next walk of the same
    // text, so that a table whose range is set again and again prepares
    // nothing: take one back (null when none), or park one. Parking is for
    // statements of the connection now open; others are finalized.
    std::unique_ptr<backend::Statement> takeParkedStatement(const QString &sql);
    void parkStatement(const backend::Connection *of, const QString &sql, std::unique_ptr<backend::Statement> st);
    // The caches of cached updates that closed tables left, emptied and kept
    // with their temporary tables for the next open of a table of the same
    // structure on this connection (null when there is none). Not kept: one
    // made or given back inside a transaction (a rollback would take away
    // its table or bring back its rows). Closing the database lets them go.
    std::unique_ptr<UpdateCache> takeSpareCache(const TableDef &def);
    void keepSpareCache(std::unique_ptr<UpdateCache> cache);
    // Increases with every write made through this database object; cursors
    // compare it to see whether their rows may be stale.
    quint64 changeCount() const { return m_changeCount; }
    void noteChange() { ++m_changeCount; }
    // The same per table: a write counts on its table's counter, so that
    // cursors of other tables need not re-read. A cursor's rows may be stale
    // when changeCount() + *tableChangeCounter(its table) moved. The
    // counter stays where it is while the database object lives.
    quint64 *tableChangeCounter(const QString &table);
    // Numbers the write transactions opened by startTransaction: nonzero
    // (and the same) while one is open, never the same for two. While one
    // is open, no other process can write.
    quint64 transactionSerial() const { return m_txnSerial != 0 && inTransaction() ? m_txnSerial : 0; }

    // Open readers (see OpenReader) register while they hold a statement.
    void addReader(OpenReader *r);
    void removeReader(OpenReader *r);
    void releaseReaders(ReadRelease why = ReadRelease::Write)
    {
        for (OpenReader *r : m_readers)
            r->releaseRead(why);
    }
    // Changes by other connections (other processes) since the last call.
    bool othersChanged();

    // Datasets register themselves while they are open.
    QList<Dataset *> datasets() const;
    void registerDataset(Dataset *ds);
    void unregisterDataset(Dataset *ds);

signals:
    void connectedChanged(bool connected);
    // A write is about to begin (a transaction, or a write outside one; the
    // writes inside a transaction come under its own notice), for those who
    // watch; readers on the connection are let go through OpenReader.
    void aboutToWrite();

private:
    friend class Session;
    [[noreturn]] void notConnectedError() const;
    Session *m_session;
    QString m_name;
    QString m_alias;
    QStringList m_params;
    std::unique_ptr<backend::Connection> m_conn;
    QString m_openDirectory; // directory() while m_conn is open
    bool m_openIsServer = false; // m_openDirectory names a server
    std::map<QString, std::unique_ptr<backend::Statement>> m_stmtCache;
    std::multimap<QString, std::unique_ptr<backend::Statement>> m_parked;
    std::vector<std::unique_ptr<UpdateCache>> m_spareCaches; // oldest first
    QList<QPointer<Dataset>> m_datasets;
    quint64 m_changeCount = 0;
    quint64 m_dataVersion = 0;
    quint64 m_txnSerial = 0;
    bool m_writesBatched = false; // see startTransaction
    std::map<QString, quint64> m_tableChanges; // by lower-case table name; nodes stay put
    std::vector<OpenReader *> m_readers;
};

// Runs a write in a write transaction of its own unless one is open. A
// write to one table counts on that table's counter; without one every
// cursor re-reads.
class WriteScope
{
public:
    explicit WriteScope(Database &db, quint64 *tableChanges = nullptr);
    ~WriteScope()
    {
        if (m_own && !m_done)
            rollbackOwn();
        if (m_tableChanges)
            ++*m_tableChanges;
        else
            m_db.noteChange();
    }
    void commit()
    {
        if (m_own && !m_done)
            commitOwn();
        m_done = true;
    }

private:
    void rollbackOwn() noexcept;
    void commitOwn();
    Database &m_db;
    quint64 *m_tableChanges;
    bool m_own = false;
    bool m_done = false;
};

} // namespace db
