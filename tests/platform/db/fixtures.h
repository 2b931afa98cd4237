#pragma once
// Small tables built in code for the engine's tests.

#include "platform/db/fields.h"
#include "platform/db/db.h"
#include "testenv.h"

#include <memory>

namespace dbtest {

// A session with an in-memory alias list and one database on a fresh folder.
struct Env
{
    explicit Env(const QString &name)
    {
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        folder = testenv::freshDir(name);
        aliases->setPath(QStringLiteral("ZarnDatabase"), folder);
        session = std::make_unique<db::Session>(std::move(aliases));
        database = std::make_unique<db::Database>(session.get(), QStringLiteral("ZarnDatabase"),
                                                  QStringLiteral("ZarnDatabase"));
        database->open();
    }
    QString folder;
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
