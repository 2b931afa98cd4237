#include "app/alltables.h"

#include "catalogue/catalogtables.h"
#include "core/coretables.h"
#include "invoicing/invoicetables.h"
#include "orders/ordertables.h"
#include "production/productiontables.h"
#include "recipes/recipetables.h"

namespace app {

void registerAllTables(core::TableCatalog &catalog)
{
    core::registerCoreTables(catalog);
    catalogue::registerCatalogueTables(catalog);
    orders::registerOrderTables(catalog);
    invoicing::registerInvoiceTables(catalog);
    production::registerProductionTables(catalog);
    recipes::registerRecipeTables(catalog);
}

const core::TableCatalog &allTables()
{
    static const core::TableCatalog catalog = [] {
        core::TableCatalog c;
        registerAllTables(c);
        return c;
    }();
    return catalog;
}

} // namespace app
