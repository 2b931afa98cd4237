#pragma once
// What the delivery-note and order-form dialogs share: the checks of the
// order range and the date, and a run: the selection, its empty message,
// printing or previewing, and the status step after it.

#include "core/vensters/afdrukdialoog.h"
#include "production/bonnen/bonselectie.h"

#include <functional>

namespace db {
class Query;
}

namespace bonnen {

// The four checks of the order range, in order.
QList<InvoerControle> OrderBereikControles(QLineEdit *van, QLineEdit *totEnMet);
// The check of the delivery date.
InvoerControle AfleverdatumControle(controls::DatePair *datum);

// The whole number a checked edit holds.
int Getal(const QLineEdit *edit);
// The selection of the date and the order range as typed (checked before).
BonSelectie DatumEnOrders(const controls::DatePair *datum, const QLineEdit *van, const QLineEdit *totEnMet);

// Prints (by `druk`, which makes the layout over the headers and prints or
// previews it, answering whether it went out) the notes of the selection;
// an empty one gives `leegMelding` and nothing more. After a print or
// preview that went out the printed orders at 1 move on; an order that
// cannot be moved (a line held elsewhere) is shown as an error and stops
// the step there.
void DrukBonnen(const BonSelectie &selectie, const QString &leegMelding,
                const std::function<bool(db::Query &hoofden, const BonBedrijf &bedrijf)> &druk);

} // namespace bonnen
