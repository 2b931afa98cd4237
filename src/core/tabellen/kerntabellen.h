#pragma once
// Tables of the application core: the company list and the sibling program's
// system table.

namespace core {

class TableCatalog;

// Adds bdrksn (company list folder) and Systeem (QelReken).
void registerCoreTables(TableCatalog &catalog);

} // namespace core
