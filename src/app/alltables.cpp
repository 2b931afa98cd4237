/*
 * Fills the program's table catalogue from core and five subsystems.
 */
#include "app/alltables.h"

#include "catalogue/catalogtables.h"
#include "core/tabellen/kerntabellen.h"
#include "invoicing/invoicetables.h"
#include "orders/ordertables.h"
#include "production/productiontables.h"
#include "recipes/recipetables.h"

namespace app {

const core::TableCatalog &allTables()
{
    // A function-local static, so the lambda runs on the first call only, and callers may keep the
    // address, as setProgramTables is given it.
    static const core::TableCatalog catalog = [] {
        core::TableCatalog c;
        core::registerCoreTables(c);
        catalogue::registerCatalogueTables(c);
        orders::registerOrderTables(c);
        invoicing::registerInvoiceTables(c);
        production::registerProductionTables(c);
        recipes::registerRecipeTables(c);
        return c;
    }();
    return catalog;
}

} // namespace app
