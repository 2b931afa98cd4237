#pragma once
// The step after delivery notes or order forms went out (printed or
// previewed): every order that still stands at 1 moves on, its header and
// all its lines, to 2 (ready for invoicing) or to 3 (no invoice).

#include <QList>
#include <QString>

#include <functional>

namespace db {
class Database;
}

namespace bonnen {

// 2 when the order gets an invoice (its FaktuurKode, trimmed, is neither
// empty nor "0"), else 3.
int StatusNaBonAfdruk(const QString &faktuurKode);

// Told after each line written: the order and how many of its lines so far.
using RegelGeschreven = std::function<void(int orderNummer, int regels)>;

// Moves each order of `orderNummers` whose header stands at 1: the header
// and every line of the order (sorting components and credit lines too)
// get StatusNaBonAfdruk. Orders at 2, 3 or 4 are passed over. Each order is
// one transaction: a failure (a line another user holds) rolls that order
// back and is passed on, the orders before it stay moved and the rest stay
// at 1. Returns how many orders moved.
int ZetStatusNaBonAfdruk(db::Database &zarn, const QList<int> &orderNummers, const RegelGeschreven &naRegel = {});

} // namespace bonnen
