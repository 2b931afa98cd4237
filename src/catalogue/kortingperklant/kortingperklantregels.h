#pragma once
// The rules of the two single-record windows for what a customer pays: one
// price agreement per article (debkrtar) or one discount per article group
// (debkrtag) at a time. How their values are shown, the price preview, the
// search filter over name and place, and finding a customer's first row.
// No window in here: the windows ask and show.

#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Table;
} // namespace db

namespace kortingperklant {

// A stored value with that many decimals and the decimal comma ("12,500"),
// empty for an empty field.
QString WaardeTekst(const QVariant &waarde, int decimalen);
// A typed number shown again with that many decimals; a text that is no
// number is left as it is, an empty one stays empty.
QString HerschrijfGetal(const QString &tekst, int decimalen);
// A preview value: three decimals, rounded to at most six significant digits
// first ("1234,570" for 1234.5678).
QString VoorbeeldTekst(double waarde);

// The typed text as a stored value: none (an empty field) for an empty
// text, a db::DbError (InvalidValue, "'<text>' is not a valid float value")
// for one that is no number.
QVariant LeesWaarde(const QString &tekst);

// The new price of a shown agreement: both texts given p/100*(100-k), only
// the price p, no price V/100*(100-k). Texts that are no number count as 0.
double GetoondePrijs(const QString &prijs, const QString &korting, double verkoopprijs);
// The new price while the user types: with a discount k other than 0 it
// applies to the typed price when there is one other than 0, else to the
// sales price; without one the typed price (0 when empty). None when both
// texts are empty: nothing to show.
std::optional<double> TypendePrijs(const QString &prijs, const QString &korting, double verkoopprijs);

// The filter of the searches: the names and places that begin with the
// texts (without regard to case, the texts taken literally), both joined by
// " AND "; empty when both are empty.
QString ZoekFilter(const QString &naam, const QString &plaats);

// The rows table (ordered on DebiteurNummer, then its second key): moves to
// the customer's first row (lowest second key) and gives true, or stays and
// gives false when the customer has none.
bool NaarEersteRij(db::Table &rijen, int klant);

} // namespace kortingperklant
