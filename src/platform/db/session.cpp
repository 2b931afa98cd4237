/*
 * Finds a database by name, opens its SQLite file or server connection, and runs writes on it so
 * that cursors learn their rows are stale. Databases attach themselves to their session when
 * constructed, and the session looks them up there. Opening works out a location, picks the
 * backend from it and creates the connection that table calls, statement caches and transactions
 * then share. Writes go through startTransaction or a WriteScope: readers are let go first, then
 * the backend begins, and a change counter moves at the end. Closing undoes this in reverse, with
 * the connection last.
 */
#include "platform/db/session.h"

#include "platform/db/cachedupdates.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <QDir>

#include <cstring>
#include <QFileInfo>

namespace db {

namespace {
QList<Session *> &sessions()
{
    static QList<Session *> list;
    return list;
}
} // namespace

Session::Session(std::unique_ptr<AliasConfig> aliases, QObject *parent)
    : QObject(parent), m_aliases(aliases ? std::move(aliases) : std::make_unique<IniAliasConfig>())
{
    // Appending keeps creation order, which is what makes the first entry the oldest living
    // session for defaultSession().
    sessions().append(this);
}

Session::~Session()
{
    close();
    qDeleteAll(m_owned);
    m_owned.clear();
    // Databases created by the caller outlive us only by mistake; forget them.
    for (Database *db : m_databases)
        db->m_session = nullptr;
    sessions().removeAll(this);
}

Session *Session::defaultSession() { return sessions().isEmpty() ? nullptr : sessions().first(); }

// The databases stay attached, so findDatabase still finds them and they can be opened again.
void Session::close()
{
    for (Database *db : m_databases)
        db->close();
    m_active = false;
}

Database *Session::findDatabase(const QString &name) const
{
    for (Database *db : m_databases)
        if (db->databaseName().compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

// The returned database may still be unconnected; the caller opens it. A new one gets the name as
// its alias too, so directory() can ask the alias configuration for its path. Its constructor
// attaches it, so a second call with the same name returns the same object.
Database *Session::openDatabase(const QString &name)
{
    if (Database *db = findDatabase(name))
        return db;
    if (!m_aliases->contains(name))
        throw DbError(ErrorKind::DatabaseNotFound, QStringLiteral("Unknown database: ") + name);
    auto *db = new Database(this, name, name);
    m_owned.append(db);
    return db;
}

QList<Database *> Session::databases() const { return m_databases; }

void Session::attach(Database *db) { m_databases.append(db); }
void Session::detach(Database *db)
{
    m_databases.removeAll(db);
    m_owned.removeAll(db);
}

// " /data/3/art.DB " is trimmed, cut to "art.DB" and then to "art". Another ending stays, and so
// does the letter case, so callers that use the result as a key lower it themselves.
QString Database::tableNameOf(const QString &fileStyleName)
{
    QString n = QFileInfo(fileStyleName.trimmed()).fileName();
    if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        n.chop(3);
    return n;
}

Database::Database(Session *session, const QString &databaseName, const QString &aliasName, QObject *parent)
    : QObject(parent), m_session(session), m_name(databaseName), m_alias(aliasName)
{
    if (m_session)
        m_session->attach(this);
}

Database::~Database()
{
    close();
    if (m_session)
        m_session->detach(this);
}

void Database::setAliasName(const QString &alias) { m_alias = alias; }

QString Database::directory() const
{
    if (m_conn)
        return m_openDirectory;
    for (const QString &p : m_params) {
        const int eq = p.indexOf(QLatin1Char('='));
        // Position 0 (no name) and -1 (no '=') are both passed over. Splitting at the first '='
        // keeps later ones in the value, as a server's connection string needs. An empty PATH does
        // not end the search.
        if (eq > 0 && p.left(eq).trimmed().compare(QLatin1String("PATH"), Qt::CaseInsensitive) == 0) {
            const QString v = p.mid(eq + 1).trimmed();
            if (!v.isEmpty())
                return v;
        }
    }
    return m_session && !m_alias.isEmpty() ? m_session->aliases().path(m_alias) : QString();
}

void Database::open()
{
    if (connected())
        return;
    const QString dir = directory();
    if (dir.isEmpty())
        throw DbError(ErrorKind::DatabaseNotFound, QStringLiteral("No folder for database ") + m_name);
    const int busyMs = m_session ? m_session->busyTimeoutMs() : 10000;
    // Held locally until its open succeeds: if that throws, m_conn is still null and the database
    // counts as not connected.
    std::unique_ptr<backend::Connection> conn;
    if (isServerLocation(dir)) {
        // The rest is a libpq connection string.
        conn = backend::createPostgresConnection(m_alias.isEmpty() ? m_name : m_alias);
        conn->open(dir.mid(qsizetype(std::strlen(backend::kServerPrefix))).trimmed(), busyMs);
    } else {
        if (!QFileInfo(dir).isDir())
            throw DbError(ErrorKind::DatabaseNotFound, QStringLiteral("Directory does not exist: ") + dir);
        conn = backend::createSqliteConnection();
        conn->open(QDir(dir).filePath(databaseFileName()), busyMs);
    }
    m_conn = std::move(conn);
    m_openDirectory = dir;
    m_openIsServer = isServerLocation(dir);
    // The starting point for othersChanged(): only commits after this one count as changes by
    // others.
    m_dataVersion = m_conn->dataVersion();
    ++m_changeCount;
    emit connectedChanged(true);
}

void Database::close()
{
    if (!m_conn)
        return;
    // Loops over a copy, because a dataset that unregisters while closing would change m_datasets
    // under the loop.
    const auto datasets = m_datasets;
    for (const QPointer<Dataset> &ds : datasets)
        if (ds)
            ds->close();
    m_datasets.clear();
    // Work not committed by now is given up, not saved.
    if (m_conn->inTransaction())
        m_conn->rollback();
    m_txnSerial = 0;
    // The connection takes the spare caches' temporary tables with it.
    for (const auto &cache : m_spareCaches)
        cache->forgetTable();
    m_spareCaches.clear();
    // Statements go before the connection they were prepared on; the SQLite ones hold pointers
    // into it.
    m_stmtCache.clear();
    m_parked.clear();
    m_conn.reset();
    m_openDirectory.clear();
    m_openIsServer = false;
    emit connectedChanged(false);
}

bool isServerLocation(const QString &location)
{
    // Asked on every record lock and unlock: a folder (a path, which does
    // not begin with the prefix's first letter) is told apart at once.
    if (location.isEmpty() || (location.front() != QLatin1Char('p') && location.front() != QLatin1Char('P')))
        return false;
    return location.startsWith(QLatin1String(backend::kServerPrefix), Qt::CaseInsensitive);
}

void Database::reconnect(const QString &folder)
{
    // Has to come first, since open() does nothing while connected. setPath then replaces the
    // whole parameter list, so other parameters are lost.
    close();
    setPath(folder);
    open();
}

void Database::notConnectedError() const
{
    throw DbError(ErrorKind::General, QStringLiteral("Database %1 is not connected").arg(m_name));
}

// The reference lasts only until the cache is cleared, which a later call with a new text can do.
// On SQLite a reset keeps the old bound values, so bind every parameter again.
backend::Statement &Database::cachedStatement(const QString &sql)
{
    auto it = m_stmtCache.find(sql);
    if (it == m_stmtCache.end()) {
        // Filters typed in search windows make new texts now and then; keep
        // the cache from growing without end.
        if (m_stmtCache.size() > 400)
            m_stmtCache.clear();
        it = m_stmtCache.emplace(sql, connection().prepare(sql)).first;
    }
    it->second->reset();
    return *it->second;
}

// Ownership moves to the caller and the entry goes, so two walks of the same text never step one
// statement. Several may be parked under one text, hence the multimap.
std::unique_ptr<backend::Statement> Database::takeParkedStatement(const QString &sql)
{
    auto it = m_parked.find(sql);
    if (it == m_parked.end())
        return nullptr;
    std::unique_ptr<backend::Statement> st = std::move(it->second);
    m_parked.erase(it);
    return st;
}

void Database::parkStatement(const backend::Connection *of, const QString &sql, std::unique_ptr<backend::Statement> st)
{
    // The connection pointer is only compared. A statement left from an earlier connection is
    // destroyed on return instead of being handed to a walk on the new one.
    if (!st || !m_conn || of != m_conn.get())
        return;
    // A few walks' worth; filters typed in search windows make new texts.
    if (m_parked.size() >= 64)
        m_parked.clear();
    st->reset();
    m_parked.emplace(sql, std::move(st));
}

std::unique_ptr<UpdateCache> Database::takeSpareCache(const TableDef &def)
{
    if (!connected())
        return nullptr;
    const QString signature = UpdateCache::signature(def);
    for (auto it = m_spareCaches.begin(); it != m_spareCaches.end(); ++it)
        if ((*it)->signature() == signature) {
            std::unique_ptr<UpdateCache> cache = std::move(*it);
            m_spareCaches.erase(it);
            return cache;
        }
    return nullptr;
}

void Database::keepSpareCache(std::unique_ptr<UpdateCache> cache)
{
    if (!cache || !connected() || inTransaction() || !cache->reusable())
        return; // dropped with its table
    // Failing to empty the cache costs only its reuse: it is destroyed here and the caller sees no
    // error.
    try {
        cache->empty();
    } catch (...) {
        return;
    }
    // A few tables' worth: windows of order entry, recipes and the like.
    constexpr size_t kSpare = 8;
    // With eight kept, the one at the front, the oldest, makes room for the ninth at the back.
    if (m_spareCaches.size() >= kSpare)
        m_spareCaches.erase(m_spareCaches.begin());
    m_spareCaches.push_back(std::move(cache));
}

void Database::startTransaction(Writes writes, Begin begin)
{
    if (inTransaction())
        throw DbError(ErrorKind::General, QStringLiteral("A transaction is already active"));
    emit aboutToWrite();
    backend::Connection &c = connection();
    releaseReaders();
    c.beginWrite(false, begin == BeginWithFirstStatement);
    if (writes == WritesBatched)
        c.deferWrites();
    m_writesBatched = writes == WritesBatched;
    // Numbered across the process, so a number never names two.
    static quint64 serials = 0;
    // Set only once the begin has succeeded. The first number is 1, as 0 stands for no
    // transaction.
    m_txnSerial = ++serials;
}

void Database::commit()
{
    backend::Connection &c = connection();
    releaseReaders();
    // If this throws, the serial and the batch flag stay as they were, so the caller can still
    // roll back.
    c.commit();
    m_writesBatched = false;
    m_txnSerial = 0;
    noteChange();
}

void Database::rollback()
{
    backend::Connection &c = connection();
    releaseReaders();
    c.rollback();
    m_writesBatched = false;
    m_txnSerial = 0;
    // Cursors may have read rows that the rollback has just taken away, so they must re-read as
    // after a commit.
    noteChange();
}

// "Art.DB" and "art" share the counter "art". A first request creates it at zero, and the map
// never moves its nodes, so the pointer can be kept.
quint64 *Database::tableChangeCounter(const QString &table) { return &m_tableChanges[tableNameOf(table).toLower()]; }

void Database::addReader(OpenReader *r) { m_readers.push_back(r); }

void Database::removeReader(OpenReader *r) { std::erase(m_readers, r); }

bool Database::tableExists(const QString &name) { return connection().tableExists(tableNameOf(name)); }
QStringList Database::tableNames() { return connection().tableNames(); }
TableDef Database::tableDef(const QString &name) { return connection().readTableDef(tableNameOf(name)); }

namespace {
QHash<QString, int> &programFillFactors()
{
    static QHash<QString, int> byTable;
    return byTable;
}
} // namespace

// Replaces the former set as a whole. Keys are reduced as in programFillFactor, so "Art.DB" here
// answers for "art" there.
void setProgramFillFactors(const QHash<QString, int> &byTable)
{
    QHash<QString, int> &f = programFillFactors();
    f.clear();
    for (auto it = byTable.begin(); it != byTable.end(); ++it)
        f.insert(Database::tableNameOf(it.key()).toLower(), it.value());
}

// Gives 0 for a table not in the set, which createTable treats the same as no fill factor.
int programFillFactor(const QString &table)
{
    return programFillFactors().value(Database::tableNameOf(table).toLower());
}

void Database::createTable(const TableDef &defIn)
{
    TableDef def = defIn;
    def.name = tableNameOf(def.name);
    if (def.fillFactor == 0)
        def.fillFactor = programFillFactor(def.name);
    // Outside a transaction the table and its indexes come together: if one index fails, the
    // scope's destructor rolls back the table as well.
    WriteScope w(*this);
    connection().createTable(def);
    w.commit();
}

void Database::dropTable(const QString &name)
{
    WriteScope w(*this);
    connection().dropTable(tableNameOf(name));
    w.commit();
}

void Database::execSql(const QString &sql, const QVariantList &values)
{
    WriteScope w(*this);
    // Declared after the scope and so destroyed before it: when a step throws, the statement is
    // gone before the rollback runs.
    auto st = connection().prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        st->bind(i + 1, values[i]);
    while (st->step()) {
    }
    w.commit();
}

// Remembers the version it saw, so one outside change is reported once; a second call straight
// after gives false. The raised change count is what makes cursors re-read.
bool Database::othersChanged()
{
    if (!connected())
        return false;
    const quint64 v = m_conn->dataVersion();
    if (v == m_dataVersion)
        return false;
    m_dataVersion = v;
    ++m_changeCount;
    return true;
}

QList<Dataset *> Database::datasets() const
{
    QList<Dataset *> out;
    for (const QPointer<Dataset> &ds : m_datasets)
        if (ds)
            out << ds.data();
    return out;
}

void Database::registerDataset(Dataset *ds)
{
    if (!m_datasets.contains(ds))
        m_datasets.append(ds);
}

void Database::unregisterDataset(Dataset *ds) { m_datasets.removeAll(ds); }

// If the constructor throws, say because the database is busy, the destructor does not run, so
// nothing is rolled back or counted.
WriteScope::WriteScope(Database &db, quint64 *tableChanges) : m_db(db), m_tableChanges(tableChanges)
{
    // Inside a transaction the write was announced when the transaction
    // began (a batch posts record after record).
    const bool inside = db.inTransaction();
    if (!inside)
        emit db.aboutToWrite();
    backend::Connection &c = db.connection();
    // A write of any kind (a table dropped, a statement of the caller's)
    // may not run beside a running read; a row written inside the
    // transaction may run beside a cursor's walk, which re-reads what its
    // table's counter says changed.
    db.releaseReaders(tableChanges && inside ? ReadRelease::RowWrite : ReadRelease::Write);
    if (!inside) {
        c.beginWrite(true, true); // its statement comes next
        m_own = true;
    }
}

// Called from the destructor, perhaps while another exception is on its way; a second one escaping
// would end the program.
void WriteScope::rollbackOwn() noexcept
{
    try {
        m_db.connection().rollback();
    } catch (...) {
    }
}

// When this throws, commit() has not yet set m_done, so the destructor still rolls back.
void WriteScope::commitOwn() { m_db.connection().commit(); }

} // namespace db
