#pragma once
// Tables of the catalogue: articles, groups, routes, sortings, customers,
// titles, prices and discounts.

namespace core { class TableCatalog; }

namespace catalogue {

// Adds the catalogue's company tables and lists its work table TmpKtag.
void registerCatalogueTables(core::TableCatalog &catalog);

} // namespace catalogue
