#pragma once
// The order search's rules apart from its window: the list of orders not yet
// processed with its sort order per search field, the narrowing by one field
// compared with a typed value, and the user's defaults in Zarn.ini.

#include <QString>
#include <QStringList>

namespace orderzoeken {

// The search fields in list order (sorted: the item numbers are fixed):
// "Adres", "AfleverDatum", "Klantnaam", "OrderNummer", "Woonplaats",
// "Zoekveld1", "Zoekveld2".
QStringList ZoekveldItems();
// ">", ">=", "=", "<", "<=".
QStringList Vergelijkingen();

enum Zoekveld { Adres, AfleverDatum, Klantnaam, OrderNummer, Woonplaats, Zoekveld1, Zoekveld2 };

// The field of the list that a search field narrows; empty outside the list.
QString FilterVeld(int zoekveld);
// What the search text accepts: a date, a number, or any text.
enum class Invoer { Tekst, Datum, Nummer };
Invoer InvoerVan(int zoekveld);

// The query over every order below status 4 with its customer's search keys,
// one row per order, in the sort order of the search field (the one of
// "Klantnaam" for an item outside the list). Five lines; the last, the sort
// order, depends on the field, and so does the second, the join order, for
// "Zoekveld1".
QString ZoekSql(int zoekveld);

// The filter on the list for a typed text: empty (no filter, the whole list)
// when the text is empty, when either item is outside its list, or when the
// text is no value of the field (a date typed in part, no whole number).
// Text is bound as typed: quotes and "*" match themselves; the window sets
// the filter case-insensitive without partial compare.
QString Filter(int zoekveld, int vergelijking, const QString &tekst);

// Zarn.ini, section "Zoeken Orders": "idx1" the search field, "idx2" the
// comparison, both 0 when absent.
inline const QString IniSectie = QStringLiteral("Zoeken Orders");
struct Standaard {
    int zoekveld = 0;
    int vergelijking = 0;
};
Standaard LeesStandaard(const QString &iniBestand);
// False when the file could not be written.
bool SchrijfStandaard(const QString &iniBestand, const Standaard &standaard);

} // namespace orderzoeken
