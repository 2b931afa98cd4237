#pragma once
// The transfer of processed orders from the company's outbox (fkrlum) to
// the bookkeeping folder: every outbox order not yet in the ledger DoorbFkt
// adds its customer row to DoorbDeb (when its gross amount is not 0) and its
// journal postings to DoorbGbr, and gets its ledger row, all in one
// transaction of the bookkeeping database; the rows are summed per row they
// go to first. Only after that commit is the outbox cleared. The company's
// write transaction is held throughout, so the outbox cannot grow between
// the read and the clearing.
//
// The two databases cannot commit together; the ledger makes the transfer
// safe to repeat after a failure or a kill at any point: an order is added
// once, keyed on its invoice number and order number (the orders of one
// invoice may be processed in different runs).
//
//   invoicing::OverboekenNaarLum(*ZarnDatabase, *lum.LumDataBase());

#include <QString>

#include <functional>

namespace db { class Database; }

namespace invoicing {

// Answers the orders added to the bookkeeping tables. Throws db::DbError
// with nothing added (bookkeeping side) or with the outbox left for the next
// time (company side). `naLumCommit`: after the bookkeeping commit, before
// the outbox is cleared (a test breaks there).
int OverboekenNaarLum(db::Database &bedrijf, db::Database &lum, const std::function<void()> &naLumCommit = {});

// The memo line of a transfer that failed for `reden`.
QString OverboekenMisluktTekst(const QString &reden);

} // namespace invoicing
