#pragma once
// Tables of the production documents: the production list's work table and
// the dry-matter tables it fills.

#include "platform/db/schema.h"

#include <QStringList>

#include <functional>

namespace core { class TableCatalog; }
namespace db { class Database; }

namespace production {

// Adds baklst, Bklgrdst and drgstf, and lists the work tables TempTab,
// bakmtrx and TmpEtike.
void registerProductionTables(core::TableCatalog &catalog);

// The work table of the production list per route, made anew for every run:
// one row per route, production group, article group, article and remark
// (the primary index "Werkindex").
db::TableDef TempTabDefinitie();

// Work tables filled in one transaction: emptied, filled by `vul` and
// committed together. On any failure the transaction is rolled back, the
// tables are left empty and the error is passed on.
void VulInEenTransactie(db::Database &zarn, const QStringList &werktabellen, const std::function<void()> &vul);
// The same after `lees`, which reads and checks in the transaction before
// anything is emptied: what it reads is what is stored when the tables are
// filled, and a failure of `lees` leaves the tables as they were.
void VulInEenTransactie(db::Database &zarn, const QStringList &werktabellen, const std::function<void()> &lees,
                        const std::function<void()> &vul);

} // namespace production
