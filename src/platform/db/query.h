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
// The result rows are read when the query opens; a filter on the query
// narrows them like a table's. Parameters that have no value are taken from
// the master data source's current record (field of the same name), and the
// query runs again when the master moves.

#include "platform/db/backend.h"
#include "platform/db/dataset.h"

namespace db {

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

class Query : public Dataset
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
    void doRefresh() override;
    int doCount() override;
    int doRecNo() override;
    Row doReadForEdit() override;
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

    QString m_sql;
    std::vector<Param> m_params;
    std::vector<Row> m_rows;
    int m_pos = -1;
    int m_rowsAffected = 0;
    QPointer<DataSource> m_master;
    QMetaObject::Connection m_masterConn;
};

} // namespace db
