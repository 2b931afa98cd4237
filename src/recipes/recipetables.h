#pragma once
// Tables of recipes, raw materials and purchasing.

namespace core { class TableCatalog; }

namespace recipes {

void registerRecipeTables(core::TableCatalog &catalog);

} // namespace recipes
