#pragma once
// Every subsystem's tables in one catalogue. Only this library sees all
// subsystems; core and the subsystems see the catalogue through core.

#include "core/tabellen/tabelcatalogus.h"

namespace app {

// One catalogue holding the tables of core, catalogue, orders, invoicing,
// production and recipes, filled on first use.
const core::TableCatalog &allTables();

} // namespace app
