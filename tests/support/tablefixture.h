#pragma once
// Shared by the table-definition tests: one subsystem's catalogue, checks on
// its definitions, a fresh company folder with its tables, and appending rows
// that may be refused.

#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"

#include "testenv.h"

#include <memory>

#include <gtest/gtest.h>

namespace tablefixture {

using RegisterTables = void (*)(core::TableCatalog &);

// A test suite over the catalogue that one subsystem's register function fills:
//   using CatalogueTables = tablefixture::SubsystemTables<catalogue::registerCatalogueTables>;
//   TEST_F(CatalogueTables, ...) { ... c.table("art.DB") ... }
template <RegisterTables Register>
class SubsystemTables : public ::testing::Test {
protected:
    static core::TableCatalog make()
    {
        core::TableCatalog catalog;
        Register(catalog);
        return catalog;
    }
    const core::TableCatalog c = make();
};

// The definitions have none of the faults TableCatalog::problems() finds.
inline void expectSound(const core::TableCatalog &catalog)
{
    EXPECT_TRUE(catalog.problems().isEmpty()) << catalog.problems().join("\n").toStdString();
}

// What a window or report orders, ranges or links a table on.
struct IndexNeed {
    const char *table;
    const char *fields;
};

// Each table exists and its primary key or a named index begins with the fields.
inline void expectServed(const core::TableCatalog &catalog, std::initializer_list<IndexNeed> needs)
{
    for (const IndexNeed &n : needs) {
        const db::TableDef *t = catalog.table(n.table);
        if (!t) {
            ADD_FAILURE() << "no table " << n.table;
            continue;
        }
        EXPECT_TRUE(core::servesIndexFields(*t, n.fields)) << n.table << " on " << n.fields;
    }
}

// A fresh company folder holding this subsystem's tables.
struct FreshFolder {
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("Fresh")};
    FreshFolder(const char *name, const core::TableCatalog &catalog)
    {
        database.setPath(testenv::freshDir(name));
        database.open();
        core::createMissingTables(database, catalog, core::TableFolder::Company);
    }
};

// The values of one field over every record of a table or query, first to
// last.
inline QStringList kolom(db::Dataset &d, const QString &veld)
{
    QStringList uit;
    for (d.first(); !d.eof(); d.next())
        uit << d.fieldByName(veld).asString();
    return uit;
}

// Appends one row; a refused post is cancelled and its error passed on.
inline void addRow(db::Table &t, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    t.append();
    for (const auto &[name, value] : values)
        t.fieldByName(name).setValue(value);
    try {
        t.post();
    } catch (...) {
        t.cancel();
        throw;
    }
}

inline bool refusedAsKeyViolation(db::Table &t, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    try {
        addRow(t, values);
    } catch (const db::DbError &e) {
        return e.kind() == db::ErrorKind::KeyViolation;
    }
    return false;
}

} // namespace tablefixture
