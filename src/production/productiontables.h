#pragma once
// Tables of the production documents: the production list's work table and
// the dry-matter tables it fills.

namespace core { class TableCatalog; }

namespace production {

// Adds baklst, Bklgrdst and drgstf, and lists the work tables TempTab,
// bakmtrx and TmpEtike.
void registerProductionTables(core::TableCatalog &catalog);

} // namespace production
