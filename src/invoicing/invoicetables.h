#pragma once
// Tables of invoicing and statistics: the invoice work tables, the invoice
// register, the turnover statistics, hours per sales table, the invoice
// number record and the outbox to the bookkeeping program, and the linked
// bookkeeping program's transfer and customer tables with the ledger of the
// orders transferred.

#include "platform/db/schema.h"

namespace core { class TableCatalog; }

namespace invoicing {

void registerInvoiceTables(core::TableCatalog &catalog);

// The company's invoice number record: one row, the last number used.
db::TableDef FaktuurNummerTabel();
// The bookkeeping rows of processed orders waiting for their transfer.
db::TableDef LumUitvoerTabel();
// In the bookkeeping folder, made by this program when missing: one row per
// order transferred (invoice and order number), written with its rows, so
// that no order is transferred twice. The bookkeeping program ignores it.
db::TableDef DoorbFktTabel();

} // namespace invoicing
