#pragma once
// The rules of the printed catalogue lists, apart from their dialogs and
// layouts: the selection line, how a text falls inside a range of texts,
// the number bounds of the price lists, and the texts the customer list
// works out per customer.

#include <QString>
#include <QVariant>

namespace lijstregels {

// "SELECTIE  van  " + from + "  tot en met  " + to, both exactly as typed.
QString SelectieTekst(const QString &van, const QString &totEnMet);

// A text for comparing without regard to case or accents: accents dropped,
// capitals. The engine's case rule folds A-Z only, so "appel" and "Éclair"
// would fall outside the usual bounds of blanks to "ZZZZZZ".
QString Gevouwen(const QString &tekst);
// Whether the text lies from `van` up to and including `totEnMet`, compared
// folded. An empty (null) text lies below every bound made of blanks.
bool InBereik(const QString &tekst, const QString &van, const QString &totEnMet);

// A bound of the price-level and action-price lists: the text as a whole
// number, or 2147483647 when it is none (so a bad from-value gives an empty
// list and a bad to-value no upper bound).
int GrensOfHoogste(const QString &tekst);

// The customer list's texts of a customer.
QString FaktuurTekst(const QVariant &faktuurKode);
QString KontantTekst(const QVariant &kontantKeuze);
QString KortingTekst(const QVariant &kortingKeuze);
// The route code as a whole number; false when it is none (then no route
// description is printed).
bool RouteNummer(const QVariant &routeKode, int *nummer);

} // namespace lijstregels
