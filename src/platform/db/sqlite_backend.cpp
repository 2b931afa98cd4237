// The SQLite backend: one connection per database folder, prepared
// statements, WAL, write transactions that take the write lock at once.

#include "platform/db/backend.h"
#include "platform/db/defaults.h"
#include "platform/db/dialectops.h"
#include "platform/db/diskspace.h"
#include "platform/db/errors.h"
#include "platform/db/readwatch.h"
#include "platform/db/values.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <unordered_map>

namespace db::backend {

namespace {

// Waits for a lock another connection holds, up to the connection's busy
// time. SQLite's own timeout sleeps ever longer between tries (up to 100 ms
// a time), so a connection that takes the lock again straight after each of
// its commits, as a run of short transactions does, can keep a waiting one
// out until its time is up; trying every millisecond gives the waiter its
// turn in the gap between two of those transactions.
struct BusyWait
{
    int timeoutMs = 0;
    std::chrono::steady_clock::time_point since;

    static int retry(void *self, int tries)
    {
        BusyWait &w = *static_cast<BusyWait *>(self);
        const auto now = std::chrono::steady_clock::now();
        if (tries == 0)
            w.since = now;
        if (now - w.since >= std::chrono::milliseconds(w.timeoutMs))
            return 0;
        sqlite3_sleep(1);
        return 1;
    }
};

// Tells whether other connections committed since the connection's open read
// began, without ending that read: every commit in WAL mode rewrites the
// header at the start of the WAL index, which the unix VFS keeps in the -shm
// file and SQLite maps. The index is the VFS's affair, not part of SQLite's
// database file format, so the header is only trusted while it carries the
// version and init flag it has today; anything else makes the watch answer
// "cannot tell" and the caller begin a fresh read. The header is taken before
// a statement starts a read and compared later. Beginning a fresh read
// instead costs a lock and an unlock of the index (system calls, about 5 us
// here), which a walk with a look-up per record would pay per record.
class ReadWatch
{
public:
    static constexpr int kHeaderBytes = 48; // one copy; a second copy follows
    // After the connection has read in WAL mode: its WAL index is mapped
    // then, and SQLite keeps the index's first page mapped at one place
    // until the connection leaves WAL mode or closes, so the place is taken
    // once. Leaving WAL (or changing the locking mode, which can move the
    // index to the heap) goes through a PRAGMA, which the connection's
    // authorizer sees when the statement is prepared: the watch is switched
    // off then, before the mapping can go (see modeMayChange).
    void enable(sqlite3 *h)
    {
        disable();
        const volatile unsigned char *index = h ? mapIndex(h) : nullptr;
        if (!index)
            return;
        m_h = h;
        m_index = index;
        m_on = true;
    }
    void disable()
    {
        m_on = false;
        m_valid = false;
        m_h = nullptr;
        m_index = nullptr;
    }
    bool on() const { return m_on; }
    // A copy of the header as it is now; false when the watch cannot tell.
    // Every commit, by anyone, writes a new header.
    bool snapshot(unsigned char *out) const { return m_on && header(out); }
    // Before a statement's first step: when no read is open, the step may
    // begin one, so the header as it is now is older than that read.
    void beforeStep()
    {
        if (m_on && sqlite3_txn_state(m_h, nullptr) == SQLITE_TXN_NONE)
            m_valid = header(m_taken);
    }
    bool readIsCurrent() const
    {
        if (!m_on || !m_valid || sqlite3_txn_state(m_h, nullptr) != SQLITE_TXN_READ)
            return false;
        unsigned char now[kHeaderBytes];
        return header(now) && std::memcmp(now, m_taken, kHeaderBytes) == 0;
    }
    // The authorizer's view of a PRAGMA being prepared: setting the journal
    // or the locking mode may unmap the index.
    void pragmaPrepared(const char *name, const char *value)
    {
        if (value && name &&
            (sqlite3_stricmp(name, "journal_mode") == 0 || sqlite3_stricmp(name, "locking_mode") == 0))
            disable();
    }

private:
    static constexpr quint32 kIndexVersion = 3007000; // the WAL index's format as SQLite writes it
    static constexpr int kInitFlag = 12;               // offset of isInit in the header

    static const volatile unsigned char *mapIndex(sqlite3 *h)
    {
        sqlite3_file *f = nullptr;
        if (sqlite3_file_control(h, nullptr, SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
            f->pMethods->iVersion < 2 || !f->pMethods->xShmMap)
            return nullptr;
        volatile void *region = nullptr;
        constexpr int kIndexPage = 32768; // the WAL index's page size
        if (f->pMethods->xShmMap(f, 0, kIndexPage, 0, &region) != SQLITE_OK || !region)
            return nullptr;
        return static_cast<const volatile unsigned char *>(region);
    }
    // A consistent copy of the header (both copies alike; a writer writes
    // the second copy first, with a barrier between, as SQLite reads it),
    // in the format and state the watch knows.
    bool header(unsigned char *out) const
    {
        unsigned char second[kHeaderBytes];
        std::memcpy(out, const_cast<const unsigned char *>(m_index), kHeaderBytes);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        std::memcpy(second, const_cast<const unsigned char *>(m_index + kHeaderBytes), kHeaderBytes);
        if (std::memcmp(out, second, kHeaderBytes) != 0)
            return false;
        quint32 version = 0;
        std::memcpy(&version, out, sizeof version);
        return version == kIndexVersion && out[kInitFlag] == 1;
    }

    sqlite3 *m_h = nullptr;
    const volatile unsigned char *m_index = nullptr;
    bool m_on = false;
    bool m_valid = false;
    unsigned char m_taken[kHeaderBytes] = {};
};

// Appends n bytes (not overlapping the array) to b: the cells of a block
// of rows keep their text side by side.
inline void appendBytes(QByteArray &b, const char *p, int n)
{
    const qsizetype at = b.size();
    b.resize(at + n);
    if (n > 0)
        std::memcpy(b.data() + at, p, size_t(n));
}

[[noreturn]] void fail(sqlite3 *h, int rc, const QString &what)
{
    const int ext = h ? sqlite3_extended_errcode(h) : rc;
    const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_UNIQUE)
        throw DbError(ErrorKind::KeyViolation, QStringLiteral("Key violation."));
    if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        // "NOT NULL constraint failed: art.Kode"
        QString field = msg.section(QLatin1Char('.'), -1);
        throw DbError(ErrorKind::RequiredField, QStringLiteral("Field '%1' must have a value").arg(field), field);
    }
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw DbError(ErrorKind::Busy, QStringLiteral("Database is busy: ") + msg);
    const QString tekst = what.isEmpty() ? msg : what + QStringLiteral(": ") + msg;
    if ((ext & 0xff) == SQLITE_READONLY)
        throw DbError(ErrorKind::ReadOnly, tekst);
    if ((ext & 0xff) == SQLITE_FULL)
        throw DbError(ErrorKind::DiskFull, tekst);
    // A journal or shared-memory file that cannot be made on a full disk
    // comes as an I/O error: the file system says whether that is the cause.
    if ((ext & 0xff) == SQLITE_IOERR && h) {
        const char *file = sqlite3_db_filename(h, "main");
        if (file && *file && diskFull(QString::fromUtf8(file)))
            throw DbError(ErrorKind::DiskFull, tekst);
    }
    if (msg.startsWith(QLatin1String("no such table")))
        throw DbError(ErrorKind::TableNotFound,
                      QStringLiteral("Table does not exist: ") + msg.section(QLatin1Char(':'), 1).trimmed());
    throw DbError(ErrorKind::General, tekst);
}

// SQLite's spelling: NOCASE folds A-Z only and compares by code point; a
// blank (null) sorts first ascending and last descending by itself.
class SqliteDialect final : public Dialect
{
public:
    QString compare(const QString &lhs, const char *op, const QString &rhs, bool nocase) const override
    {
        if (std::strcmp(op, kEqualTerm) == 0)
            op = "IS"; // SQLite's IS is served by an index
        QString s = lhs + QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ') + rhs;
        if (nocase)
            s += QLatin1String(" COLLATE NOCASE");
        return s;
    }
    QString orderTerm(const QString &expr, bool nocase, bool desc) const override
    {
        QString s = expr;
        if (nocase)
            s += QLatin1String(" COLLATE NOCASE");
        if (desc)
            s += QLatin1String(" DESC");
        return s;
    }
    QString indexTerm(const QString &column, bool nocase) const override
    {
        return nocase ? column + QLatin1String(" COLLATE NOCASE") : column;
    }
    QString trueCondition() const override { return QStringLiteral("1"); }
    QString falseCondition() const override { return QStringLiteral("0"); }
    QString textPrefixEquals(const QString &expr, int n) const override
    {
        return QStringLiteral("substr(CAST(%1 AS TEXT), 1, %2) = ?").arg(expr).arg(n);
    }
    QString derivedTable(const QString &sql) const override { return QLatin1Char('(') + sql + QLatin1Char(')'); }
    QString tempTable(const QString &name) const override { return QLatin1String("temp.") + name; }
    QString tempIndex(const QString &name) const override { return QLatin1String("temp.") + name; }
    QString storedTable(const QString &name) const override { return QLatin1String("main.") + name; }
    QString columnType(const FieldDef &f) const override { return values::declType(f); }
    QString rowIdType() const override { return QStringLiteral("INTEGER"); }
    QString rowIdKey() const override { return QStringLiteral("INTEGER PRIMARY KEY"); } // the rowid itself
    bool integerKeyIsRowId() const override { return true; }
};

const SqliteDialect kSqliteDialect;

class SqliteStatement final : public Statement
{
public:
    SqliteStatement(sqlite3 *h, sqlite3_stmt *st, ReadWatch *watch) : m_h(h), m_st(st), m_watch(watch) {}
    ~SqliteStatement() override { sqlite3_finalize(m_st); }

    void reset() override { sqlite3_reset(m_st); }
    void clearBindings() override { sqlite3_clear_bindings(m_st); }
    int parameterCount() const override { return sqlite3_bind_parameter_count(m_st); }
    QString parameterName(int index) const override
    {
        const char *n = sqlite3_bind_parameter_name(m_st, index);
        return n ? QString::fromUtf8(n) : QString();
    }
    void bind(int index, const QVariant &v) override
    {
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m_st, index);
        } else {
            switch (v.metaType().id()) {
            // The kinds the engine's typed values have, read in place.
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(m_st, index, *static_cast<const qlonglong *>(v.constData()));
                break;
            case QMetaType::Int:
                rc = sqlite3_bind_int64(m_st, index, *static_cast<const int *>(v.constData()));
                break;
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_st, index, v.toLongLong());
                break;
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_st, index, qint64(v.toULongLong()));
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(m_st, index, *static_cast<const double *>(v.constData()));
                break;
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_st, index, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(m_st, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
            case QMetaType::QTime:
            case QMetaType::QDateTime: {
                const FieldType t = v.metaType().id() == QMetaType::QDate ? FieldType::Date
                                    : v.metaType().id() == QMetaType::QTime ? FieldType::Time
                                                                             : FieldType::DateTime;
                bindText(index, values::toStorage(t, v).toString(), rc);
                break;
            }
            case QMetaType::QString:
                bindText(index, *static_cast<const QString *>(v.constData()), rc);
                break;
            default:
                bindText(index, v.toString(), rc);
            }
        }
        if (rc != SQLITE_OK)
            fail(m_h, rc, QStringLiteral("bind"));
    }
    void bindInt64(int index, qint64 v) override { sqlite3_bind_int64(m_st, index, v); }
    void bindDouble(int index, double v) override
    {
        if (const int rc = sqlite3_bind_double(m_st, index, v); rc != SQLITE_OK)
            fail(m_h, rc, QStringLiteral("bind"));
    }
    bool step() override
    {
        if (!sqlite3_stmt_busy(m_st))
            m_watch->beforeStep();
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        sqlite3_reset(m_st);
        fail(m_h, rc, QString());
    }
    int columnCount() const override { return sqlite3_column_count(m_st); }
    QString columnName(int c) const override { return QString::fromUtf8(sqlite3_column_name(m_st, c)); }
    QString columnDeclType(int c) const override
    {
        const char *d = sqlite3_column_decltype(m_st, c);
        return d ? QString::fromUtf8(d) : QString();
    }
    bool columnIsNull(int c) const override { return sqlite3_column_type(m_st, c) == SQLITE_NULL; }
    qint64 columnInt64(int c) const override { return sqlite3_column_int64(m_st, c); }
    double columnDouble(int c) const override { return sqlite3_column_double(m_st, c); }
    QString columnText(int c) const override
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
        const int n = sqlite3_column_bytes(m_st, c);
        return p ? QString::fromUtf8(p, n) : QString();
    }
    QByteArray columnBlob(int c) const override
    {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(m_st, c));
        const int n = sqlite3_column_bytes(m_st, c);
        return p ? QByteArray(p, n) : QByteArray();
    }
    QVariant column(int c) const override
    {
        switch (sqlite3_column_type(m_st, c)) {
        case SQLITE_INTEGER: return qint64(sqlite3_column_int64(m_st, c));
        case SQLITE_FLOAT: return sqlite3_column_double(m_st, c);
        case SQLITE_TEXT: return columnText(c);
        case SQLITE_BLOB: return columnBlob(c);
        default: return {};
        }
    }

    void readTyped(int first, const FieldType *types, int n, QVariant *out) const override
    {
        // Rows are recycled block to block: a cell that already holds a
        // value of the right type is overwritten in place, which spares
        // QVariant's construction and destruction on long scans.
        for (int i = 0; i < n; ++i) {
            const int c = first + i;
            QVariant &o = out[i];
            const int st = sqlite3_column_type(m_st, c);
            if (st == SQLITE_NULL) {
                if (o.isValid())
                    o = QVariant();
                continue;
            }
            switch (types[i]) {
            case FieldType::String:
            case FieldType::Memo: {
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
                const int len = sqlite3_column_bytes(m_st, c);
                if (len == 0)
                    o = QVariant();
                else if (o.metaType().id() == QMetaType::QString)
                    *static_cast<QString *>(o.data()) = QString::fromUtf8(p, len);
                else
                    o = QVariant(QString::fromUtf8(p, len));
                break;
            }
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::AutoInc: {
                values::setNumber(o, int(sqlite3_column_int64(m_st, c)));
                break;
            }
            case FieldType::Float:
            case FieldType::Currency: {
                values::setNumber(o, sqlite3_column_double(m_st, c));
                break;
            }
            case FieldType::Boolean: o = QVariant(sqlite3_column_int64(m_st, c) != 0); break;
            case FieldType::Bytes: o = QVariant(columnBlob(c)); break;
            default: o = values::fromStorage(types[i], columnText(c)); break;
            }
        }
    }

    void readCells(int first, int n, Cell *out, QByteArray &bytes) const override
    {
        // One column call per value; the value accessors that follow skip
        // the per-call bookkeeping of the column accessors. The connection
        // is used by one thread only, which makes this safe. Text and bytes
        // are copied once the row's lengths are known: one resize a row
        // (SQLite keeps each value where it is until the next step).
        constexpr int kSpan = 64;
        const char *from[kSpan];
        const bool gather = n <= kSpan;
        const qsizetype at = bytes.size();
        qsizetype end = at;
        for (int i = 0; i < n; ++i) {
            sqlite3_value *v = sqlite3_column_value(m_st, first + i);
            Cell &o = out[i];
            const int type = sqlite3_value_type(v);
            switch (type) {
            case SQLITE_INTEGER: o.kind = 1; o.i = sqlite3_value_int64(v); break;
            case SQLITE_FLOAT: o.kind = 2; o.d = sqlite3_value_double(v); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const auto *p = type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_value_text(v))
                                                    : static_cast<const char *>(sqlite3_value_blob(v));
                const int len = sqlite3_value_bytes(v);
                o.kind = type == SQLITE_TEXT ? 3 : 4;
                o.off = quint32(end);
                o.len = quint32(len);
                if (gather)
                    from[i] = p;
                else
                    appendBytes(bytes, p, len);
                end += len;
                break;
            }
            default: o.kind = 0;
            }
        }
        if (!gather || end == at)
            return;
        bytes.resize(end);
        char *d = bytes.data();
        for (int i = 0; i < n; ++i) {
            const Cell &o = out[i];
            if ((o.kind == 3 || o.kind == 4) && o.len > 0)
                std::memcpy(d + o.off, from[i], o.len);
        }
    }

    int readRows(int limit, int n, qint64 *ids, Cell *cells, QByteArray &bytes) override
    {
        if (limit <= 0)
            return 0;
        if (!sqlite3_stmt_busy(m_st))
            m_watch->beforeStep();
        int got = 0;
        while (got < limit) {
            const int rc = sqlite3_step(m_st);
            if (rc == SQLITE_ROW) {
                ids[got] = sqlite3_column_int64(m_st, 0);
                readCells(1, n, cells + size_t(got) * size_t(n), bytes);
                ++got;
                continue;
            }
            if (rc == SQLITE_DONE)
                break;
            sqlite3_reset(m_st);
            fail(m_h, rc, QString());
        }
        return got;
    }

    void send(std::function<void(int changes)> done) override
    {
        // Nothing to gain by sending together in-process: a write runs now,
        // a read when it is stepped. (A savepoint counts as read-only.)
        if (sqlite3_stmt_readonly(m_st) && sqlite3_column_count(m_st) > 0)
            return;
        runNow(done);
    }
    void sendWrite(void (*done)(int changes)) override { runNow(done); }

private:
    template <typename Done>
    void runNow(const Done &done)
    {
        if (sqlite3_stmt_busy(m_st))
            reset();
        while (step()) {
        }
        reset();
        if (done)
            done(sqlite3_changes(m_h));
    }
    void bindText(int index, const QString &s, int &rc)
    {
        // Short plain ASCII (a code looked up per record) needs no UTF-8
        // copy of its own; SQLite copies the bytes as it does any text.
        constexpr qsizetype kShort = 64;
        const qsizetype n = s.size();
        if (n <= kShort) {
            char ascii[kShort];
            const QChar *p = s.constData();
            qsizetype k = 0;
            for (; k < n && p[k].unicode() < 0x80; ++k)
                ascii[k] = char(p[k].unicode());
            if (k == n) {
                rc = sqlite3_bind_text64(m_st, index, ascii, sqlite3_uint64(n), SQLITE_TRANSIENT, SQLITE_UTF8);
                return;
            }
        }
        const QByteArray u = s.toUtf8();
        rc = sqlite3_bind_text64(m_st, index, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    sqlite3 *m_h;
    sqlite3_stmt *m_st;
    ReadWatch *m_watch;
};

class SqliteConnection : public Connection
{
public:
    ~SqliteConnection() override { close(); }

    void open(const QString &file, int busyTimeoutMs) override
    {
        close();
        sqlite3 *h = nullptr;
        const int rc = sqlite3_open_v2(file.toUtf8().constData(), &h,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(h);
            throw DbError(ErrorKind::DatabaseNotFound, QStringLiteral("Cannot open database %1: %2").arg(file, msg));
        }
        m_h = h;
        m_file = file;
        sqlite3_set_authorizer(m_h, &SqliteConnection::authorize, &m_watch);
        sqlite3_extended_result_codes(m_h, 1);
        m_busy.timeoutMs = busyTimeoutMs;
        if (busyTimeoutMs > 0)
            sqlite3_busy_handler(m_h, &BusyWait::retry, &m_busy);
        // Setting WAL needs the write lock once; a busy file keeps its mode.
        try {
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        } catch (const DbError &) {
        }
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // Room for a large transaction without spilling pages mid-way.
        exec(QStringLiteral("PRAGMA cache_size=-16384"));
        m_dataVersionStmt = prepare(QStringLiteral("PRAGMA data_version"));
        // A first read opens the WAL index, which the watch reads from then on.
        dataVersion();
        if (journalMode() == QLatin1String("wal"))
            m_watch.enable(m_h);
    }
    void close() override
    {
        m_watch.disable();
        m_versionKnown = false;
        m_dataVersionStmt.reset();
        m_highestRowId.clear();
        m_schemaVersionStmt.reset();
        m_defs.clear();
        if (m_h) {
            sqlite3_close_v2(m_h);
            m_h = nullptr;
        }
    }
    bool isOpen() const override { return m_h != nullptr; }
    QString file() const override { return m_file; }

    std::unique_ptr<Statement> prepare(const QString &sql) override
    {
        sqlite3_stmt *st = nullptr;
        const QByteArray u = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(m_h, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK)
            fail(m_h, rc, QString());
        if (!st)
            throw DbError(ErrorKind::General, QStringLiteral("Empty SQL statement"));
        return std::make_unique<SqliteStatement>(m_h, st, &m_watch);
    }
    void exec(const QString &sql) override
    {
        char *err = nullptr;
        const int rc = sqlite3_exec(m_h, sql.toUtf8().constData(), nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            fail(m_h, rc, QString());
    }
    qint64 lastInsertRowId() const override { return sqlite3_last_insert_rowid(m_h); }
    qint64 reserveRowIds(const QString &table, qint64) override
    {
        // A row inserted without an id gets one above the highest in use.
        // The statement is kept per table: a cached table asks at every save.
        std::unique_ptr<Statement> &st = m_highestRowId[table];
        if (!st)
            st = prepare(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM main.%1").arg(quoteIdentifier(table)));
        st->reset();
        const qint64 highest = st->step() ? st->columnInt64(0) : 0;
        st->reset();
        return highest;
    }
    QString rowIdReservationSql(const QString &, const QString &) override { return {}; }
    void execBeforeNext(const QString &sql) override { exec(sql); }
    void execBeforeRead(const QString &sql) override { exec(sql); }
    bool withdrawBeforeRead(const QString &) override { return false; }
    void prepareTempTables() override
    {
        // Kept in memory. Switching the setting drops temporary tables, so
        // it is only switched while it is not yet in force.
        auto st = prepare(QStringLiteral("PRAGMA temp_store"));
        if (!st->step() || st->columnInt64(0) != 2) {
            st.reset();
            exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        }
    }
    int changes() const override { return sqlite3_changes(m_h); }
    void deferWrites() override {}
    void sendDeferredWrites() override {}
    void beginBatch() override {}
    void sendBatch() override {}
    quint64 dataVersion() override
    {
        // Nobody committed since the last ask when the WAL index header is
        // the one taken before it: the version is the same, and asking would
        // begin and end a read. The header is taken before asking, so a
        // commit in between makes the next ask run.
        unsigned char now[ReadWatch::kHeaderBytes];
        const bool watched = m_watch.snapshot(now);
        if (watched && m_versionKnown && std::memcmp(now, m_versionHeader, sizeof now) == 0)
            return m_version;
        m_versionKnown = false;
        m_dataVersionStmt->reset();
        m_dataVersionStmt->step();
        const quint64 v = quint64(m_dataVersionStmt->columnInt64(0));
        m_dataVersionStmt->reset();
        if (watched) {
            std::memcpy(m_versionHeader, now, sizeof now);
            m_version = v;
            m_versionKnown = true;
        }
        return v;
    }
    bool readIsCurrent() override { return sqlite3_get_autocommit(m_h) && m_watch.readIsCurrent(); }

    void beginWrite(bool, bool) override
    {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    void commit() override
    {
        exec(QStringLiteral("COMMIT"));
    }
    void rollback() override
    {
        if (!sqlite3_get_autocommit(m_h))
            exec(QStringLiteral("ROLLBACK"));
    }
    bool inTransaction() const override { return m_h && !sqlite3_get_autocommit(m_h); }

    QStringList tableNames() override
    {
        QStringList out;
        auto st = prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (st->step())
            out << st->columnText(0);
        return out;
    }
    bool tableExists(const QString &table) override { return !storedName(table).isEmpty(); }

    QString storedName(const QString &table)
    {
        auto st = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"));
        st->bind(1, table);
        return st->step() ? st->columnText(0) : QString();
    }

    // A table's structure as last read, while the schema is as it was then
    // (any connection's change to any table moves the schema's version): a
    // walk opens its tables anew each time, and reading a table with its
    // indexes takes a dozen statements.
    TableDef readTableDef(const QString &table) override
    {
        if (!m_schemaVersionStmt)
            m_schemaVersionStmt = prepare(QStringLiteral("PRAGMA schema_version"));
        m_schemaVersionStmt->reset();
        const qint64 version = m_schemaVersionStmt->step() ? m_schemaVersionStmt->columnInt64(0) : -1;
        m_schemaVersionStmt->reset();
        if (version != m_defsVersion) {
            m_defs.clear();
            m_defsVersion = version;
        }
        const QString key = table.toLower();
        if (auto it = m_defs.find(key); it != m_defs.end())
            return it->second;
        TableDef def = readTableDefFromSchema(table);
        if (m_defs.size() >= 256)
            m_defs.clear();
        m_defs.emplace(key, def);
        return def;
    }

    TableDef readTableDefFromSchema(const QString &table)
    {
        TableDef def;
        def.name = storedName(table);
        if (def.name.isEmpty())
            throw DbError(ErrorKind::TableNotFound, QStringLiteral("Table does not exist: ") + table, table);
        const QString q = quoteIdentifier(def.name);
        {
            auto st = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(q));
            QList<QPair<int, QString>> pk;
            while (st->step()) {
                FieldDef f;
                f.name = st->columnText(1);
                values::fromDeclType(st->columnText(2), f);
                f.required = st->columnInt64(3) != 0;
                if (!st->columnIsNull(4))
                    f.defaultValue = parseDefault(f, st->columnText(4));
                const int pkPos = int(st->columnInt64(5));
                if (pkPos > 0)
                    pk.append({pkPos, f.name});
                def.fields.append(f);
            }
            std::sort(pk.begin(), pk.end());
            for (const auto &p : pk)
                def.primaryKey << p.second;
        }
        auto list = prepare(QStringLiteral("PRAGMA index_list(%1)").arg(q));
        while (list->step()) {
            const QString name = list->columnText(1);
            const QString origin = list->columnText(3);
            if (origin != QLatin1String("c"))
                continue; // the primary key's own index
            IndexDef ix;
            ix.name = name.startsWith(def.name + QLatin1Char('.'), Qt::CaseInsensitive) ? name.mid(def.name.size() + 1)
                                                                                        : name;
            ix.unique = list->columnInt64(2) != 0;
            auto info = prepare(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteIdentifier(name)));
            while (info->step()) {
                if (info->columnInt64(5) == 0)
                    continue; // not a key column (the row id)
                ix.fields << info->columnText(2);
                if (info->columnInt64(3) != 0)
                    ix.descending = true;
                if (info->columnText(4).compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0)
                    ix.caseInsensitive = true;
            }
            def.indexes.append(ix);
        }
        // Creation order, which PRAGMA index_list does not keep.
        std::map<QString, qint64> seq;
        for (const IndexDef &ix : std::as_const(def.indexes))
            seq[ix.name] = indexSeq(def.name, ix.name);
        std::stable_sort(def.indexes.begin(), def.indexes.end(),
                         [&](const IndexDef &a, const IndexDef &b) { return seq[a.name] < seq[b.name]; });
        return def;
    }

    void createTable(const TableDef &def) override
    {
        QStringList cols;
        for (const FieldDef &f : def.fields) {
            QString c = quoteIdentifier(f.name) + QLatin1Char(' ') + values::declType(f);
            if (f.required)
                c += QStringLiteral(" NOT NULL");
            if (!f.defaultValue.isNull())
                c += QStringLiteral(" DEFAULT ") + literal(values::toStorage(f.type, values::coerce(f.type, f.size, f.defaultValue)));
            cols << c;
        }
        if (!def.primaryKey.isEmpty()) {
            QStringList pk;
            for (const QString &k : def.primaryKey)
                pk << quoteIdentifier(k);
            cols << QStringLiteral("PRIMARY KEY (%1)").arg(pk.join(QStringLiteral(", ")));
        }
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(def.name), cols.join(QStringLiteral(", "))));
        for (const IndexDef &ix : def.indexes) {
            QStringList parts;
            for (const QString &f : ix.fields) {
                QString p = quoteIdentifier(f);
                const FieldDef *fd = def.field(f);
                if (ix.caseInsensitive && fd && values::isText(fd->type))
                    p += QStringLiteral(" COLLATE NOCASE");
                if (ix.descending)
                    p += QStringLiteral(" DESC");
                parts << p;
            }
            exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(),
                          quoteIdentifier(def.name + QLatin1Char('.') + ix.name), quoteIdentifier(def.name),
                          parts.join(QStringLiteral(", "))));
        }
    }
    void dropTable(const QString &table) override
    {
        const QString name = storedName(table);
        if (name.isEmpty())
            throw DbError(ErrorKind::TableNotFound, QStringLiteral("Table does not exist: ") + table, table);
        exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(name)));
    }

    QString quoteIdentifier(const QString &name) const override
    {
        QString n = name;
        n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + n + QLatin1Char('"');
    }
    QString rowIdColumn() const override { return QStringLiteral("rowid"); }
    const Dialect &dialect() const override { return kSqliteDialect; }

    bool readWatchOn() const { return m_watch.on(); }

private:
    // Every statement is prepared through here, also what callers run on
    // the connection themselves: the watch hears of mode changes.
    static int authorize(void *watch, int action, const char *a, const char *b, const char *, const char *)
    {
        if (action == SQLITE_PRAGMA)
            static_cast<ReadWatch *>(watch)->pragmaPrepared(a, b);
        return SQLITE_OK;
    }
    QString journalMode()
    {
        auto st = prepare(QStringLiteral("PRAGMA journal_mode"));
        return st->step() ? st->columnText(0).toLower() : QString();
    }
    qint64 indexSeq(const QString &table, const QString &ix)
    {
        auto st = prepare(QStringLiteral("SELECT rowid FROM sqlite_master WHERE type='index' AND name = ? COLLATE NOCASE"));
        st->bind(1, table + QLatin1Char('.') + ix);
        return st->step() ? st->columnInt64(0) : 0;
    }
    static QString literal(const QVariant &v)
    {
        if (v.isNull())
            return QStringLiteral("NULL");
        switch (v.metaType().id()) {
        case QMetaType::LongLong: return QString::number(v.toLongLong());
        case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
        case QMetaType::QByteArray: return QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex()) + QLatin1Char('\'');
        default: {
            QString s = v.toString();
            s.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QLatin1Char('\'') + s + QLatin1Char('\'');
        }
        }
    }
    sqlite3 *m_h = nullptr;
    QString m_file;
    std::unique_ptr<Statement> m_dataVersionStmt;
    std::unique_ptr<Statement> m_schemaVersionStmt;
    std::unordered_map<QString, TableDef> m_defs; // by lower-case name, of schema version m_defsVersion
    qint64 m_defsVersion = -1;
    std::unordered_map<QString, std::unique_ptr<Statement>> m_highestRowId; // reserveRowIds, per table
    ReadWatch m_watch;
    BusyWait m_busy;
    // The last data version asked and the WAL index header taken before it.
    unsigned char m_versionHeader[ReadWatch::kHeaderBytes] = {};
    quint64 m_version = 0;
    bool m_versionKnown = false;
};

} // namespace

std::unique_ptr<Connection> createSqliteConnection() { return std::make_unique<SqliteConnection>(); }

bool readWatchOn(const Connection &c)
{
    const auto *s = dynamic_cast<const SqliteConnection *>(&c);
    return s && s->readWatchOn();
}

} // namespace db::backend
