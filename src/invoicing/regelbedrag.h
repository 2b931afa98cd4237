#pragma once
// The net amount of an invoice line: the amount without VAT, after the line
// discount, with the discount amount beside it. One rule in three places
// where lines are held: an order line, a row of the per-article invoice and
// a row of the week invoice. The printed invoices, the statistics, the
// register and the bookkeeping transfer all take their line amounts here.
// Nothing is rounded: whoever stores or posts an amount rounds it to cents
// (OpCentenAfgerond).

#include <QString>

#include <optional>

namespace invoicing {

// What the company constants say about prices.
struct PrijsKonstanten {
    QString PrijsExclusiefBTWKeuze; // "N": the sales prices include VAT
    double BTWHoog = 0;             // the high and the low VAT rate, in percent
    double BTWLaag = 0;
};

// One line as the rule reads it. A missing price or quantity is 0; a
// discount field that holds no value is empty (no discount at all).
struct FaktuurRegel {
    double Prijs = 0;
    double Aantal = 0;               // the per-article row's Aantal, the week row's AantalTotaal
    QString BTW;                     // "H", "L", "N"; text lines carry "T"
    std::optional<double> Korting;   // percent
    QString BRCKode;                 // order lines only: "C" a credit line
};

struct RegelBedrag {
    double Netto = 0;
    double Korting = 0; // the discount amount; 0 when the line got none
    bool operator==(const RegelBedrag &) const = default;
};

// A price that includes VAT taken back to the price without it: by the
// high or the low rate for "H" and "L", as it stands for "N"; none for any
// other code (a text line, an empty code), which has nothing to invoice.
// The per-order invoice prints it, the net amounts below start from it.
std::optional<double> PrijsZonderBTW(double prijs, const QString &btw, double hoog, double laag);

// An order line of an order whose KortingKeuze is `kortingKeuze` ("J": the
// order grants line discounts). A credit line counts negative.
RegelBedrag NettoRegelBedrag(const PrijsKonstanten &konstanten, const QString &kortingKeuze, const FaktuurRegel &regel);

// A row of the per-article invoice: its Aantal already holds the credit
// lines negative, so BRCKode is not looked at.
RegelBedrag NettoRegelBedragPerArtikel(const PrijsKonstanten &konstanten, const QString &kortingKeuze,
                                       const FaktuurRegel &regel);

// A row of the week invoice: as per article, with price, quantity, VAT rate
// and discount first rounded to four decimals, as the week invoice holds
// them.
RegelBedrag NettoRegelBedragWeek(const PrijsKonstanten &konstanten, const QString &kortingKeuze,
                                 const FaktuurRegel &regel);

// Throws LoopWeigering, naming the order and the line, when the line's
// quantity, price or discount is not a finite number (NaN or infinite, from
// a damaged or imported table): its amounts would be empty or wrong in
// every place they go. The run asks before it writes anything.
//   "Order 4, regel 2: het aantal is geen geldig getal (nan). Er is niets gewijzigd; verbeter eerst de regel."
void ControleerGetallen(int orderNummer, int regelNummer, const FaktuurRegel &regel);

// Rounded to cents: two decimals, a half away from zero, as the amount is
// written (fmt::roundAsWritten, the rounding of the "0.00" mask). A value
// that cannot be rounded (not a number, infinite) stays as it is.
double OpCentenAfgerond(double bedrag);

} // namespace invoicing
