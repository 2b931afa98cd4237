#pragma once
// What the engine needs of a storage backend. Everything SQLite-specific
// (connection, prepared statements, catalog, a few dialect bits) lives behind
// these two classes; sqlite_backend.cpp is the one implementation.
//
// Values cross this interface as "storage" QVariants: null, qint64, double,
// QString or QByteArray. Field types are mapped to and from them by the
// engine (see values.h), not by the backend.

#include "platform/db/schema.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace db::backend {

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
    virtual int changes() const = 0;
    // Changes by other connections since the last call are visible when the
    // number differs from the one returned before.
    virtual quint64 dataVersion() = 0;

    // Transactions: a write transaction takes the write lock at its start,
    // waiting up to the busy timeout for another writer.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Catalog.
    virtual QStringList tableNames() = 0;
    virtual bool tableExists(const QString &table) = 0;
    virtual TableDef readTableDef(const QString &table) = 0; // name as stored
    virtual void createTable(const TableDef &def) = 0;
    virtual void dropTable(const QString &table) = 0;

    // Dialect.
    virtual QString quoteIdentifier(const QString &name) const = 0;
    virtual QString rowIdColumn() const = 0;           // unique row identity
    virtual QString caseInsensitiveCollation() const = 0; // appended after an operand
};

std::unique_ptr<Connection> createSqliteConnection();

} // namespace db::backend
