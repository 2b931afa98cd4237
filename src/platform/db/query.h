#pragma once
// A local SQL query. Table names may be written as files ("art.db",
// "Debavl.DB", "\"ordhg.DB\""); ":name" parameters are always bound, never
// pasted into the text.
//
//   db::Query q(&zarn);
//   q.setSql("SELECT Kode, Omschrijving FROM art.db WHERE Kode >= :van ORDER BY Omschrijving");
//   q.paramByName("van").setValue(10);
//   q.open();
//
// The result rows are read as they are walked, from one statement that
// steps forward; a window of recent rows is kept, so stepping back a little
// costs nothing and stepping back far runs the statement again up to that
// row. Before anything writes through the same database, the rest of the
// result is read, so the walk still sees the rows as they were when it
// opened. Past its first rows a result read for some of its fields only is
// read on for those (see the db README, "Queries"). A filter on the query narrows the rows like a table's. Parameters that have no value are taken from
// the master data source's current record (field of the same name), and the
// query runs again when the master moves.

#include "platform/db/backend.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"

#include <vector>

namespace db {

// The rows a query holds, oldest first, in a ring: a row is found by its
// number with a mask (a walk asks for the current row per field read). A
// slot let go keeps its row's storage for the next row pushed.
template <typename T>
class RowRing
{
public:
    size_t size() const { return m_size; }
    T &operator[](size_t i) { return m_slots[(m_head + i) & m_mask]; }
    const T &operator[](size_t i) const { return m_slots[(m_head + i) & m_mask]; }
    T &front() { return m_slots[m_head]; }
    void pop_front()
    {
        m_head = (m_head + 1) & m_mask;
        --m_size;
    }
    // The slot the next push fills, with what it held (its storage).
    T &recycled()
    {
        if (m_size == m_slots.size())
            grow();
        return m_slots[(m_head + m_size) & m_mask];
    }
    // Takes the slot recycled() gave.
    void pushRecycled() { ++m_size; }
    void clear()
    {
        // A result drained into memory lets its rows go.
        if (m_slots.size() > 1024)
            m_slots = {};
        m_mask = m_slots.empty() ? 0 : m_slots.size() - 1;
        m_head = m_size = 0;
    }
    void release()
    {
        m_slots = {};
        m_mask = m_head = m_size = 0;
    }

private:
    void grow()
    {
        std::vector<T> next(m_slots.empty() ? 16 : 2 * m_slots.size());
        for (size_t i = 0; i < m_size; ++i)
            next[i] = std::move((*this)[i]);
        m_slots = std::move(next);
        m_mask = m_slots.size() - 1;
        m_head = 0;
    }
    std::vector<T> m_slots; // a power of two of them
    size_t m_mask = 0;
    size_t m_head = 0;
    size_t m_size = 0;
};

class DataSource;

class Param
{
public:
    explicit Param(const QString &name = {}) : m_name(name) {}
    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }
    bool bound() const { return m_bound; }
    void setValue(const QVariant &v) { m_value = v; m_bound = true; }
    void setAsString(const QString &s) { setValue(s); }
    void setAsInteger(int v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsDate(const QDate &d) { setValue(d); }
    void setAsBoolean(bool b) { setValue(b); }
    void clear() { m_value = QVariant(); m_bound = false; }

private:
    QString m_name;
    QVariant m_value;
    bool m_bound = false;
};

class Query : public Dataset, private OpenReader
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    explicit Query(Database *db, const QString &sql = {}, QObject *parent = nullptr);
    ~Query() override;

    // Setting the text closes the query and re-reads its parameters (values
    // of parameters that stay are kept).
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    void addSql(const QString &line); // appends a line
    void clearSql() { setSql(QString()); }

    int paramCount() const { return int(m_params.size()); }
    Param &param(int i) { return m_params[size_t(i)]; }
    // Throws DbError(General) "Parameter 'x' not found".
    Param &paramByName(const QString &name);

    // Runs a statement that returns no rows (INSERT, UPDATE, DELETE ...).
    void execSql();
    int rowsAffected() const { return m_rowsAffected; }

    // Parameters from a master data source.
    void setDataSource(DataSource *master);
    DataSource *dataSource() const { return m_master; }

    // The SQL as the backend runs it (file-style names resolved).
    QString resolvedSql() const;

protected:
    void doOpen() override;
    void doClose() override;
    bool doFirst() override;
    bool doLast() override;
    bool doNext() override;
    bool doPrior() override;
    const Row *doCurrent() const override;
    const Row *doCurrentFor(int index) const override;
    bool doHasCurrent() const override;
    void doRefresh() override;
    int doCount() override;
    int doRecNo() override;
    void doReadForEdit(Row &buffer) override;
    void doPost(bool inserting, Row &row, const QVector<bool> &changed) override;
    void doDelete() override;
    bool doLocate(const QVector<int> &fields, const QVariantList &values, LocateOptions o, bool move,
                  Row *found) override;
    void doFilterChanged() override;

private:
    void parseParams();
    void run();
    // Runs the query again and stands on its first row.
    void runFromFirst();
    void bindParams(backend::Statement &st) const;
    QVariant paramValue(const QString &name) const;
    // A fresh statement over the run's SQL with every value bound.
    std::unique_ptr<backend::Statement> prepareRun(const QString &sql);
    // Makes row `index` (0-based) one of the rows held; false when the
    // result has fewer rows.
    bool fetch(int index);
    bool stepOne();
    // Runs the statement again from the start, skipping `skip` rows.
    void restartAt(int skip);
    // Reads the rest of the result and lets go of the statement.
    void drain();
    // Past the first rows: reads on only the fields asked so far, when a
    // statement of those alone gives the same rows in the same order.
    void narrow();
    QStringList planOf(const QString &sql);
    // Every column again for the rows held (see narrow).
    void widen();
    const QString &stepSql() const { return m_narrowCols.empty() ? m_runSql : m_narrowSql; }
    void releaseStatement();
    void releaseRead(ReadRelease why) override;
    void stopReading();

    QString m_sql;
    std::vector<Param> m_params;
    // The run: its SQL (with the filter), filter values, field types.
    QString m_runSql;
    QVariantList m_filterValues;
    std::vector<FieldType> m_types;
    std::unique_ptr<backend::Statement> m_stmt;   // stepping forward; null when done
    // A result row as read: its stored cells, converted to typed values only
    // for the fields a caller reads. A value not of its field's kind (an
    // expression's) is read typed at once, as SQLite converts it, and its
    // cell marked Absent.
    struct HeldRow
    {
        std::vector<backend::Cell> cells;
        QByteArray bytes;
        std::vector<std::pair<int, QVariant>> typed;
        bool narrow = false; // cells of the narrowed columns only
    };
    void readRow(backend::Statement &st, HeldRow &r) const;
    void typedValue(const HeldRow &r, int field, QVariant &out) const;
    void typedRow(const HeldRow &r, Row &out) const;
    const HeldRow *held() const
    {
        if (m_pos < m_base || m_pos >= m_base + int(m_window.size()))
            return nullptr;
        return &m_window[size_t(m_pos - m_base)];
    }
    // Keeps the dataset's view of the current row's cells up to date.
    void publish();
    struct Publish
    {
        Query *q;
        ~Publish() { q->publish(); }
    };
    RowRing<HeldRow> m_window;                    // rows m_base .. m_base + size - 1
    std::vector<quint8> m_kinds;                  // per column: the cell kinds held as cells (bits)
    quint64 m_gen = 0;                            // changes when rows are read anew
    // The current row, typed as far as asked.
    mutable Row m_row;
    mutable std::vector<char> m_rowHas;
    mutable int m_rowPos = -1;
    mutable quint64 m_rowGen = ~0ull;
    int m_base = 0;
    bool m_atEnd = true;
    bool m_keepAll = false;   // drained: every row from m_base on is held
    int m_count = -1;         // rows of the run, -1 until known
    // Narrowed: the fields the statement reads, in its column order, and
    // per field its column (-1: not read); the current narrow row's cells
    // at their field numbers, for the fields' inline reads.
    std::vector<int> m_narrowCols;
    std::vector<int> m_colOf;
    QString m_narrowSql;
    std::vector<backend::Cell> m_fullCells;
    bool m_narrowTried = false;
    int m_pos = -1;
    QPointer<Database> m_readerOf; // where this query is an open reader
    int m_rowsAffected = 0;
    QPointer<DataSource> m_master;
    QMetaObject::Connection m_masterConn;
};

} // namespace db
