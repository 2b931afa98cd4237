#pragma once
// What the engine needs of a storage backend. Everything SQLite-specific
// (connection, prepared statements, catalog, a few dialect bits) lives behind
// these classes: sqlite_backend.cpp (the embedded default, a file per
// folder) and postgres_backend.cpp (a PostgreSQL server through libpq).
//
// Values cross this interface as "storage" QVariants: null, qint64, double,
// QString or QByteArray. Field types are mapped to and from them by the
// engine (see values.h), not by the backend.

#include "platform/db/schema.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace db::backend {

// One stored value as read, without conversion: kind 0 null, 1 integer,
// 2 real, 3 text, 4 bytes; text and bytes lie in a buffer at off/len.
// Kind Absent: not read with its row; the value is fetched when asked.
struct Cell
{
    static constexpr quint8 Absent = 5;
    qint64 i = 0;
    double d = 0;
    quint32 off = 0;
    quint32 len = 0;
    quint8 kind = 0;
};

// Where the current record's cells lie while a cursor stands on a record
// it holds as cells: row points at its first field's cell, bytes at the
// buffer that off/len refer to. row is null when there is no such record.
// serial counts the times it was set, so that one who took note of it
// knows whether the cells are still the ones it saw.
struct CellView
{
    const Cell *row = nullptr;
    const char *bytes = nullptr;
    quint64 serial = 0;
    void set(const Cell *r, const char *b)
    {
        row = r;
        bytes = b;
        ++serial;
    }
};

// What the engine writes that the SQL dialects spell differently. The
// engine's own texts are put together from these, so that a condition or
// an order means the same on every backend: blank (null) is the smallest
// value, case-insensitive text folds A-Z only, and comparisons of text go
// by code point.
class Dialect
{
public:
    virtual ~Dialect() = default;
    // lhs op rhs, op one of "IS" (equal, blank equal to blank), "IS NOT",
    // "<", "<=", ">", ">=", "="; nocase: text compared with A-Z folded.
    virtual QString compare(const QString &lhs, const char *op, const QString &rhs, bool nocase) const = 0;
    // One ORDER BY term: blank first ascending, last descending.
    virtual QString orderTerm(const QString &expr, bool nocase, bool desc) const = 0;
    // One column of an index the engine makes (ascending).
    virtual QString indexTerm(const QString &column, bool nocase) const = 0;
    // Conditions that always and never hold.
    virtual QString trueCondition() const = 0;
    virtual QString falseCondition() const = 0;
    // The first n characters of a value written as text equal a parameter.
    virtual QString textPrefixEquals(const QString &expr, int n) const = 0;
    // A subquery in a FROM clause (some dialects want it named).
    virtual QString derivedTable(const QString &sql) const = 0;
    // A (quoted) name qualified as the connection's own temporary table, as
    // a temporary table's index, and as a stored table beside them.
    virtual QString tempTable(const QString &name) const = 0;
    virtual QString tempIndex(const QString &name) const = 0;
    virtual QString storedTable(const QString &name) const = 0;
    // The declared type of a column that holds a field's values as the
    // backend stores them (a temporary table's column beside the stored one),
    // of a column of row ids, and of such a column as a table's key.
    virtual QString columnType(const FieldDef &f) const = 0;
    virtual QString rowIdType() const = 0;
    virtual QString rowIdKey() const = 0;
    // Whether a table's single integer key is its row id (so that a row
    // inserted without an id of its own takes the next number as its key).
    virtual bool integerKeyIsRowId() const = 0;
};

class Statement
{
public:
    virtual ~Statement() = default;
    // Clear the last run so the statement can be stepped again; bindings stay.
    virtual void reset() = 0;
    virtual void clearBindings() = 0;
    // Parameters are numbered from 1.
    virtual int parameterCount() const = 0;
    virtual QString parameterName(int index) const = 0; // ":name", or empty for "?"
    virtual void bind(int index, const QVariant &storageValue) = 0;
    virtual void bindInt64(int index, qint64 v) = 0;
    virtual void bindDouble(int index, double v) { bind(index, QVariant(v)); }
    // Advance to the next row; false when there is none.
    virtual bool step() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QString columnDeclType(int column) const = 0; // empty for expressions
    virtual bool columnIsNull(int column) const = 0;
    virtual qint64 columnInt64(int column) const = 0;
    virtual double columnDouble(int column) const = 0;
    virtual QString columnText(int column) const = 0;
    virtual QByteArray columnBlob(int column) const = 0;
    virtual QVariant column(int column) const = 0; // storage value
    // Columns first .. first+n-1 into typed values of the given field types
    // (text as QString with empty as null, dates parsed, Booleans 0/1).
    virtual void readTyped(int first, const FieldType *types, int n, QVariant *out) const = 0;
    // Columns first .. first+n-1 as cells; text and bytes appended to bytes.
    virtual void readCells(int first, int n, Cell *out, QByteArray &bytes) const = 0;
    // Steps up to limit rows, each read as its column 0 (an integer, the
    // row id) into ids and columns 1 .. n as cells, n per row; returns the
    // rows read, fewer than limit when the statement has no more (reset it
    // before it is stepped again).
    virtual int readRows(int limit, int n, qint64 *ids, Cell *cells, QByteArray &bytes) = 0;
    // Runs the statement as part of the connection's batch (see
    // Connection::beginBatch) with its parameters as bound now; done, if
    // given, is told how many rows it changed, in the order sent, and may
    // throw to fail the batch there. A read's rows are stepped after the
    // batch is sent; a statement sent twice keeps the last run's rows. On a
    // backend that sends writes together, a write that returns rows
    // (RETURNING), batched or deferred, keeps them the same way, to be
    // stepped in its done (where writes run as they are sent they are gone).
    virtual void send(std::function<void(int changes)> done = {}) = 0;
    // A write (it returns no rows) sent as send() sends it, told to a plain
    // function (a batch posts record after record).
    virtual void sendWrite(void (*done)(int changes)) { send(done); }
    // A read, with its parameters as bound now, sent ahead while the
    // connection's writes are deferred (Connection::deferWrites), or while
    // the connection has no transaction: the server runs it behind the
    // writes sent before it, and it does not see those deferred after it
    // (outside a transaction it sees what was committed when it was sent);
    // its rows are stepped when asked, without a round trip of their own
    // once the server has answered. Where that gains nothing (in-process,
    // or in a transaction whose writes are not deferred) the read runs when
    // it is stepped. Reset, it is forgotten.
    virtual void sendAhead() {}
};

// Resets a statement when it leaves scope, also by an exception: no read
// stays open on it, and its next use binds at once. `keep()` leaves it as
// it stands (a read sent ahead on it, to be taken by its next use).
class ResetAtEnd
{
public:
    explicit ResetAtEnd(Statement &st) : m_st(&st) {}
    ResetAtEnd(const ResetAtEnd &) = delete;
    ResetAtEnd &operator=(const ResetAtEnd &) = delete;
    ~ResetAtEnd()
    {
        if (m_st)
            m_st->reset();
    }
    void keep() { m_st = nullptr; }

private:
    Statement *m_st;
};

class Connection
{
public:
    virtual ~Connection() = default;
    // Opens (and creates when missing) the database file.
    virtual void open(const QString &file, int busyTimeoutMs) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString file() const = 0;

    virtual std::unique_ptr<Statement> prepare(const QString &sql) = 0;
    virtual void exec(const QString &sql) = 0;
    virtual qint64 lastInsertRowId() const = 0;
    // For n rows inserted into a table with row ids of their own: the base
    // b such that b+1 .. b+n are above every id in use or handed out.
    virtual qint64 reserveRowIds(const QString &table, qint64 n) = 0;
    // The same reservation as a query of one column (the base, null when
    // it counts none) without parameters, for as many rows as countSql (a
    // query of one integer) counts when it runs, to be sent with other
    // statements. Empty where an answer costs no round trip (reserveRowIds
    // is asked then).
    virtual QString rowIdReservationSql(const QString &table, const QString &countSql) = 0;
    // Runs sql (no parameters, no rows) before the next statement on the
    // connection, in that statement's round trip where the backend can; a
    // failure of it is that statement's. A rollback of the transaction it
    // was asked in takes it back unrun.
    virtual void execBeforeNext(const QString &sql) = 0;
    // The same for a statement that only the connection's own later reads
    // need (a cache's rows marked as stored after an apply): it waits past
    // writes that wait to go together and past a commit, and runs before
    // the next other statement, in its round trip (at the latest before the
    // next transaction begins). A rollback of the transaction it was asked
    // in takes it back unrun, as does withdrawBeforeRead (false when it ran
    // already). A backend without round trips to save runs it at once.
    virtual void execBeforeRead(const QString &sql) = 0;
    virtual bool withdrawBeforeRead(const QString &sql) = 0;
    // Before the connection's temporary tables are made: where they are kept.
    virtual void prepareTempTables() = 0;
    virtual int changes() const = 0;
    // Changes by other connections since the last call are visible when the
    // number differs from the one returned before.
    virtual quint64 dataVersion() = 0;
    // Whether a read is open on the connection (a statement stepped and not
    // yet reset) and nobody else committed since it began, so that it sees
    // what a read begun now would see. False when that cannot be told.
    virtual bool readIsCurrent() = 0;

    // Transactions: a write transaction takes the write lock at its start,
    // waiting up to the busy timeout for another writer. A statement that
    // fails inside it fails alone, the transaction stays; unless ownStatement:
    // the transaction is the one statement's own, rolled back when it fails.
    // withFirstStatement: where the backend can, the begin and the write
    // lock go with the transaction's first statement on this connection,
    // in its round trip (a wait for the lock, and a busy refusal, are that
    // statement's); for work that does nothing in between (on another
    // connection, say) that the lock must come before.
    virtual void beginWrite(bool ownStatement = false, bool withFirstStatement = false) = 0;
    // For the rest of the write transaction begun: a write sent outside a
    // batch (Statement::send) may wait and go to the server together with
    // whatever runs next on the connection (a read, in the read's round
    // trip), every few hundred writes, at sendDeferredWrites(), and at the
    // latest at commit; what runs next sees it. A refusal among them (the
    // statement's own or its done's) is thrown by the call that sent them,
    // with the error the write would have thrown itself, and ends the
    // transaction: it can only be rolled back. Where nothing is gained
    // (in-process) writes run as they are sent.
    virtual void deferWrites() = 0;
    virtual void sendDeferredWrites() = 0;
    // The deferred writes go to the server now without waiting for them:
    // it works on them while the caller goes on; their answers are taken
    // by the next call that waits (see deferWrites).
    virtual void pushDeferredWrites() {}
    // In a write transaction: a second connection to the same database,
    // in a read-only transaction that sees what this transaction saw when
    // it was asked (what was committed then, none of this transaction's own
    // writes), for a long walk's reads to run beside its writes. Reads sent
    // ahead on it (Statement::sendAhead) run while the caller works. It is
    // the caller's own, and ends with it. Null where the backend has no
    // such thing (in-process, a read costs no server) or outside a write
    // transaction; a DbError where the server refuses it (no connection
    // left, say): the caller then reads on this connection.
    virtual std::unique_ptr<Connection> openSnapshotReader() { return nullptr; }
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // A batch: the statements sent between beginBatch() and sendBatch()
    // (Statement::send) go to the server together, in one round trip, on a
    // backend that can; elsewhere each write runs as it is sent and each
    // read when stepped. Until sendBatch() nothing but sends may run on the
    // connection (statements are prepared before). sendBatch()
    // fails with the first error in the order sent (a statement's own or
    // its done's); what statements after that one wrote (on a server they
    // ran) is for the caller to roll back. It always ends the batch.
    virtual void beginBatch() = 0;
    virtual void sendBatch() = 0;

    // Catalog.
    virtual QStringList tableNames() = 0;
    virtual bool tableExists(const QString &table) = 0;
    virtual TableDef readTableDef(const QString &table) = 0; // name as stored
    // Whether the stored table may have a unique index that its definition
    // (readTableDef) does not tell, one made beside the engine's: unless
    // the backend knows better, it may.
    virtual bool mayHaveOtherUniqueIndexes(const QString &table)
    {
        (void)table;
        return true;
    }
    virtual void createTable(const TableDef &def) = 0;
    virtual void dropTable(const QString &table) = 0;

    // Dialect.
    virtual QString quoteIdentifier(const QString &name) const = 0;
    virtual QString rowIdColumn() const = 0;           // unique row identity
    virtual const Dialect &dialect() const = 0;
};

std::unique_ptr<Connection> createSqliteConnection();
// A connection to a PostgreSQL server; open() takes a libpq connection
// string. alias names the database in the messages of its errors.
std::unique_ptr<Connection> createPostgresConnection(const QString &alias);
// The prefix of an alias's value that names a server database; the rest is
// the libpq connection string.
inline constexpr const char *kServerPrefix = "postgresql:";

} // namespace db::backend
