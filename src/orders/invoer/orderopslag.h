#pragma once
// Saving an order of order entry. Until it is saved an order lives in the
// caches of two tables: its header and its lines (a detail of the header,
// showing the ordinary, sorting and text lines). Saving tidies the lines
// (quantity 0 and the component lines go, the others are numbered 1 to n
// and every sorting is split anew) and then stores header and lines
// together: either the whole order is stored or nothing of it, and after a
// failure both caches still hold the order, so that the user can try again
// or cancel.

#include <QString>

#include <functional>

namespace db {
class Database;
class Dataset;
} // namespace db

namespace orders {

// Rebuilds the component lines and the price of sorting line `regelNummer`
// (its number as saved); `aantal` is its quantity as a whole number. The
// line table may stand anywhere, and may be moved.
using SorteringSplitser =
    std::function<void(int regelNummer, int orderNummer, int artikelKode, qint64 aantal, const QString &brcKode)>;

// The first pass over every line of the order (the table's filter lifted)
// deletes the lines of quantity 0, whatever their type, and every component
// line; the second pass, over the lines the filter shows in the table's
// order, numbers them 1, 2, 3 ...; then each sorting line goes to
// `splitser` (when set), in the order of the lines. The filter is as before
// afterwards. Two lines of one number keep their order; nothing depends on
// the old numbers being small or without gaps.
void RuimRegelsOp(db::Dataset &regels, const SorteringSplitser &splitser);

// The cached changes of header and lines in one transaction of `database`,
// the header's first. On success both caches are cleared (which also ends
// the header's record lock). On an error the transaction is rolled back,
// nothing is stored, both caches keep what they held, and the error goes on.
void SlaOrderOp(db::Database &database, db::Dataset &hoofd, db::Dataset &regels);

} // namespace orders
