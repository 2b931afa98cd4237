#pragma once
// Shared by the table-definition tests: a fresh company folder with one
// subsystem's tables, and appending rows that may be refused.

#include "core/programroot.h"
#include "core/tablecatalog.h"
#include "platform/db/db.h"

#include "testenv.h"

#include <memory>

namespace tablefixture {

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
