#pragma once
// Tables of the orders: headers and lines, standard orders, the auction
// import's line items and the clock customers.

namespace core { class TableCatalog; }

namespace orders {

void registerOrderTables(core::TableCatalog &catalog);

} // namespace orders
