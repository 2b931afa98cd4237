#pragma once
// Tables of the production documents: the production list's work table and
// the dry-matter tables it fills.

#include "platform/db/schema.h"

namespace core { class TableCatalog; }

namespace production {

// Adds baklst, Bklgrdst and drgstf, and lists the work tables TempTab,
// bakmtrx and TmpEtike.
void registerProductionTables(core::TableCatalog &catalog);

// The work table of the production list per route, made anew for every run:
// one row per route, production group, article group, article and remark
// (the primary index "Werkindex").
db::TableDef TempTabDefinitie();

} // namespace production
