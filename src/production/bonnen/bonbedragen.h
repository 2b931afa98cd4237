#pragma once
// What a delivery note prints of a line: its unit price and its amount,
// by the invoice's net line amount with the note's own differences, and
// the order's totals per category of remark.

#include "invoicing/regelbedrag.h"

#include <QString>

namespace bonnen {

// The order's choices that the amounts follow.
struct BonOrder {
    QString KortingKeuze;    // "J": the order grants line discounts
    QString PrijsOpABKeuze;  // "N" no prices, "B" the stored prices, otherwise net prices
};

// The line amount: the net line amount (VAT taken out when prices include
// it, the discount when the order grants it), except with PrijsOpABKeuze
// "B": Aantal x Prijs as stored. Never negated for a credit line (credit
// lines do not print). Rounded to cents.
double BerekenBedrag(const invoicing::PrijsKonstanten &konstanten, const BonOrder &order,
                     const invoicing::FaktuurRegel &regel);
// The unit price: the same for one piece.
double BerekenPrijs(const invoicing::PrijsKonstanten &konstanten, const BonOrder &order,
                    const invoicing::FaktuurRegel &regel);

// Whether the note shows prices and amounts at all.
bool PrijzenOpBon(const BonOrder &order);

// The totals of one order: the whole and the four categories by the
// markers in a line's remark. "Bloemen" takes what holds none of them.
struct BonTotalen {
    double Totaal = 0;
    double Bloemen = 0;
    double Statiegeld = 0;
    double Huur = 0;
    double Eenmalig = 0;

    // Adds a printed line's amount (cents, as printed) once to the whole
    // and to each category its remark names.
    void Tel(double bedrag, const QString &opmerking);
    // The category boxes print only when something else than "Bloemen"
    // was counted.
    bool CategorieenTonen() const;
};

// The running total of an order form: Prijs x Aantal of each line as
// stored (no VAT out, no discount), kept to four decimals.
struct BestelbonTotaal {
    double Totaal = 0;
    void Tel(double prijs, double aantal);
    // The VAT in the total at the low rate (the form states no other).
    double BTW(double btwLaag) const;
};

} // namespace bonnen
