#pragma once
// A program root for a benchmark: the company list holding company 1, the
// company's folder with the tables of the given catalogue, and the data
// module on it with company 1 current.

#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "core/tabellen/kerntabellen.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"

#include <QDir>
#include <QString>

#include <functional>
#include <memory>

namespace bench {

// The company list's tables on the open database `lijst`, with company 1
// (its constants filled by `konstanten`).
inline void MaakBedrijvenlijst(db::Database &lijst, const std::function<void(db::Table &)> &konstanten = {})
{
    core::TableCatalog c;
    core::registerCoreTables(c);
    core::createMissingTables(lijst, c, core::TableFolder::CompanyList);
    db::Table t(&lijst, QStringLiteral("bdrksn"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("Nummer")).setAsInteger(1);
    t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Bakkerij De Korenschoof"));
    if (konstanten)
        konstanten(t);
    t.post();
}

// Company 1 in the company list under `root` (its constants filled by
// `konstanten`), and its folder with the catalogue's tables, opened on `d`.
inline void MaakBedrijf(const QString &root, db::Database &d, const core::TableCatalog &tabellen,
                        const std::function<void(db::Table &)> &konstanten = {})
{
    {
        db::Database lijst(d.session(), QStringLiteral("Lijst"));
        QDir().mkpath(core::dataFolder(root));
        lijst.setPath(core::dataFolder(root));
        lijst.open();
        MaakBedrijvenlijst(lijst, konstanten);
    }
    const QString map = QDir(core::dataFolder(root)).filePath(QStringLiteral("1"));
    QDir().mkpath(map);
    QDir().mkpath(core::templateFolder(root));
    d.setPath(map);
    d.open();
    core::createMissingTables(d, tabellen, core::TableFolder::Company);
}

// The data module on the root, company 1 current.
inline void StartHoofdDataModule(const QString &root)
{
    auto aliases = std::make_unique<db::MemoryAliasConfig>();
    aliases->setPath(QStringLiteral("ZarnDatabase"), core::templateFolder(root));
    aliases->setPath(QStringLiteral("ZarnBedrijven"), core::dataFolder(root));
    HoofdDataModule = new THoofddatamodule(std::move(aliases));
    HoofdDataModule->ZetZarnDatabaseMap(QDir(core::dataFolder(root)).filePath(QStringLiteral("1")));
    HuidigBedrijfsNummer = 1;
}

} // namespace bench
