#pragma once
// A company folder with the catalogue's tables for a benchmark to fill, and
// filling a table with n rows in one go.

#include "catalogue/catalogtables.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"

#include <QDir>
#include <QString>

#include <functional>
#include <memory>

namespace bench {

// The folder (made when missing) opened, every catalogue table in it.
struct CatalogusMap {
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&sessie, QStringLiteral("Bedrijf")};
    explicit CatalogusMap(const QString &map)
    {
        QDir().mkpath(map);
        database.setPath(map);
        database.open();
        core::TableCatalog catalogus;
        catalogue::registerCatalogueTables(catalogus);
        core::createMissingTables(database, catalogus, core::TableFolder::Company);
    }
};

// Appends rows 1..n, `rij` filling row i.
inline void vul(db::Database &d, const QString &tabel, int n, const std::function<void(db::Table &, int)> &rij)
{
    db::Table t(&d, tabel);
    t.open();
    for (int i = 1; i <= n; ++i) {
        t.append();
        rij(t, i);
        t.post();
    }
}

} // namespace bench
