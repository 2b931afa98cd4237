#pragma once
// Tables of invoicing and statistics: the invoice work tables, the invoice
// register, the turnover statistics, hours per sales table, and the linked
// bookkeeping program's transfer and customer tables.

namespace core { class TableCatalog; }

namespace invoicing {

void registerInvoiceTables(core::TableCatalog &catalog);

} // namespace invoicing
