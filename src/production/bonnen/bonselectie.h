#pragma once
// The orders that the delivery notes and order forms of one delivery date
// print, and the company constants they print with them.

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Database;
class Query;
} // namespace db

namespace bonnen {

struct BonSelectie {
    QDate afleverDatum;      // compared as a date
    int orderVan = 1;
    int orderTotEnMet = 99999999;
    std::optional<int> klantVan;          // delivery notes: a customer range
    std::optional<int> klantTotEnMet;
    std::optional<double> produktieNummer;  // order forms: one batch
    bool alleenBestelbonKlanten = false;    // order forms: BestelBonKeuze "J"
    QList<int> statussen{1};
};

// The statuses asked for: 1 alone unless the printed ones are included
// ("Ja"): 1, 2 and 3, and with `verwerkte` 4 as well.
QList<int> BonStatussen(bool afgewerkte, bool verwerkte);

// The headers of the selection in OrderNummer order, each with the
// description of its route (RouteOmschrijving, empty when the route does not
// exist) and its customer's AfleverTelefoon. Open, on its first row.
std::unique_ptr<db::Query> BonHoofden(db::Database &zarn, const BonSelectie &selectie);

// The order numbers of the headers, walked from the first (left on the
// first again).
QList<int> OrderNummers(db::Query &hoofden);

// What the notes print of the company.
struct BonBedrijf {
    QString Naam, Adres, Postcode, Woonplaats, TelefoonNummer, FaxNummer;
    QString FaktuurBankGiro, FaktuurGiroBank;
    QString PrijsExclusiefBTWKeuze;
    double BTWHoog = 0;
    double BTWLaag = 0;
};
// The company's constants by its number, from the company list; empty
// when it is not there.
BonBedrijf LeesBonBedrijf(db::Database &bedrijven, int nummer);

} // namespace bonnen
