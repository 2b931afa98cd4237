#pragma once
// Small tables built in code for the engine's tests.

#include "platform/db/fields.h"
#include "platform/db/db.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include <memory>

namespace dbtest {

// The engine's tests run on the embedded SQLite and, with FACT_DB_BACKEND=
// postgres (the "_pg" copy of each test program), on the PostgreSQL server
// whose libpq connection string FACT_TEST_PG gives (scripts/test.sh starts
// one for the run).
inline bool onServer() { return qgetenv("FACT_DB_BACKEND") == "postgres"; }
inline QString serverConnection() { return QString::fromLocal8Bit(qgetenv("FACT_TEST_PG")); }

// Without a server the PostgreSQL copy of a test program skips every test.
class ServerCheck : public testing::Environment
{
public:
    void SetUp() override
    {
        if (onServer() && serverConnection().isEmpty())
            GTEST_SKIP() << "No PostgreSQL server for the tests (FACT_TEST_PG is not set; scripts/test.sh starts one)";
    }
};
inline testing::Environment *const serverCheck = testing::AddGlobalTestEnvironment(new ServerCheck);

// For a test of what only SQLite has (its files, its plans, its storage
// classes) or of what the server backend does not do yet: why, in words.
#define DBTEST_SQLITE_ONLY(why)                                                                                       \
    do {                                                                                                               \
        if (dbtest::onServer())                                                                                        \
            GTEST_SKIP() << "SQLite only: " << (why);                                                                  \
    } while (0)

// The alias value of the test server's own database (schema public).
inline QString serverLocation() { return QLatin1String(db::backend::kServerPrefix) + serverConnection(); }

// One database of a session of its own under an alias with the value given,
// not yet opened (by default the test server's own, for what a test does
// outside its schema: schemas and databases made and dropped, a
// connection ended).
struct AliasDatabase
{
    explicit AliasDatabase(const QString &alias = QStringLiteral("Beheer"), const QString &value = serverLocation())
        : session(aliasesOf(alias, value)), database(&session, alias, alias)
    {
    }
    static std::unique_ptr<db::AliasConfig> aliasesOf(const QString &alias, const QString &value)
    {
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        aliases->setPath(alias, value);
        return aliases;
    }
    db::Session session;
    db::Database database;
};

// A fresh, empty schema on the test server for one test; the alias value
// that reaches it.
inline QString freshSchema(const QString &name)
{
    QString schema = QStringLiteral("t_%1_%2").arg(name.toLower(), QString::number(QCoreApplication::applicationPid()));
    schema.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    schema = schema.left(60);
    AliasDatabase admin;
    admin.database.open();
    admin.database.execSql(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    admin.database.execSql(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    return serverLocation() + QStringLiteral(" options='-csearch_path=%1'").arg(schema);
}

// Where a test's database lies: the folder, or on the server a fresh schema.
inline QString freshLocation(const QString &folder, const QString &name)
{
    return onServer() ? freshSchema(name) : folder;
}

// A session with an in-memory alias list and one database on a fresh folder
// (on the server: a fresh schema; the folder is made all the same).
struct Env
{
    explicit Env(const QString &name)
    {
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        folder = testenv::freshDir(name);
        location = freshLocation(folder, name);
        aliases->setPath(QStringLiteral("ZarnDatabase"), location);
        session = std::make_unique<db::Session>(std::move(aliases));
        database = std::make_unique<db::Database>(session.get(), QStringLiteral("ZarnDatabase"),
                                                  QStringLiteral("ZarnDatabase"));
        database->open();
    }
    QString folder;
    QString location; // the alias's value: the folder, or the server's connection string
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
};

// Customers: number, two search keys (case-insensitive index), name.
inline db::TableDef customers()
{
    db::TableDef d;
    d.name = QStringLiteral("debavl");
    d.fields = {db::fields::field("DebiteurNummer", db::FieldType::Integer, 0, true), db::fields::field("Zoekveld1", db::FieldType::String, 6),
                db::fields::field("Zoekveld2", db::FieldType::String, 6), db::fields::field("DebiteurNaam", db::FieldType::String, 30)};
    d.primaryKey = {QStringLiteral("DebiteurNummer")};
    db::IndexDef ix;
    ix.name = QStringLiteral("ZoekIndex");
    ix.fields = {QStringLiteral("Zoekveld1"), QStringLiteral("Zoekveld2")};
    ix.caseInsensitive = true;
    d.indexes = {ix};
    return d;
}

inline void addCustomer(db::Table &t, int nr, const QString &z1, const QString &z2, const QString &naam)
{
    t.append();
    t.fieldByName("DebiteurNummer").setAsInteger(nr);
    t.fieldByName("Zoekveld1").setAsString(z1);
    t.fieldByName("Zoekveld2").setAsString(z2);
    t.fieldByName("DebiteurNaam").setAsString(naam);
    t.post();
}

// Walks the dataset from the first record and collects one field as text.
inline QStringList column(db::Dataset &ds, const QString &field)
{
    QStringList out;
    ds.first();
    while (!ds.eof()) {
        out << ds.fieldByName(field).asString();
        ds.next();
    }
    return out;
}

// The error an operation throws, or an empty one.
template <typename F>
db::DbError errorOf(F &&f)
{
    try {
        f();
    } catch (const db::DbError &e) {
        return e;
    }
    return db::DbError(db::ErrorKind::General, QString());
}

} // namespace dbtest
