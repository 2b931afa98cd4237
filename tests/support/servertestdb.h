#pragma once
// Databases of their own on the throw-away PostgreSQL server of the test
// command (FACT_TEST_PG, which scripts/test.sh sets): made fresh for a test
// and dropped after it. Engine-only, for tests with and without windows.

#include "platform/db/db.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <memory>

namespace serverfixture {

inline QString testServer() { return qEnvironmentVariable("FACT_TEST_PG"); }

// The test server's own database (for making and dropping others).
inline QString adminPlace() { return QStringLiteral("postgresql:") + testServer(); }

// Runs one statement outside any transaction (CREATE and DROP DATABASE
// cannot run inside one).
inline void adminExec(const QString &sql)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Beheer"));
    d.setPath(adminPlace());
    d.open();
    d.connection().exec(sql);
}

// A fresh database (collation and ctype "C", as the server was made) named
// after the test and this process; the alias value that reaches it.
inline QString freshDatabase(const QString &name, QString *dbName = nullptr)
{
    QString n = QStringLiteral("f_%1_%2").arg(QString::number(QCoreApplication::applicationPid()), name.toLower());
    n.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    n = n.left(60);
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(n));
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C' ENCODING 'UTF8'").arg(n));
    if (dbName)
        *dbName = n;
    return adminPlace() + QStringLiteral(" dbname=") + n;
}

inline void dropDatabase(const QString &dbName)
{
    if (!dbName.isEmpty())
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dbName));
}

} // namespace serverfixture
