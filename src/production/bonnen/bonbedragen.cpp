/*
 * Works out the amounts for the two kinds of form: delivery notes take a net or stored line amount
 * in cents, order forms a running total of stored prices.
 */
#include "production/bonnen/bonbedragen.h"

#include "platform/format/format.h"

namespace bonnen {

namespace {

bool Is(const QString &tekst, char letter) { return tekst.size() == 1 && tekst.front() == QLatin1Char(letter); }

} // namespace

double BerekenBedrag(const invoicing::PrijsKonstanten &konstanten, const BonOrder &order,
                     const invoicing::FaktuurRegel &regel)
{
    const double bedrag = Is(order.PrijsOpABKeuze, 'B')
                              ? regel.Aantal * regel.Prijs
                              : invoicing::NettoRegelBedragPerArtikel(konstanten, order.KortingKeuze, regel).Netto;
    return invoicing::OpCentenAfgerond(bedrag);
}

double BerekenPrijs(const invoicing::PrijsKonstanten &konstanten, const BonOrder &order,
                    const invoicing::FaktuurRegel &regel)
{
    // Rounded for one piece, so price times quantity can differ from the line amount: with "B", 3
    // x 0.333 prints as 1.00 but the unit price as 0.33.
    invoicing::FaktuurRegel stuk = regel;
    stuk.Aantal = 1;
    return BerekenBedrag(konstanten, order, stuk);
}

bool PrijzenOpBon(const BonOrder &order) { return !Is(order.PrijsOpABKeuze, 'N'); }

void BonTotalen::Tel(double bedrag, const QString &opmerking)
{
    Totaal += bedrag;
    bool gemerkt = false;
    // A remark with two markers counts in both categories, so these can add up to more than
    // Totaal.
    auto merk = [&](const char *teken, double &categorie) {
        if (opmerking.contains(QLatin1String(teken))) {
            categorie += bedrag;
            gemerkt = true;
        }
    };
    merk("(Huur)", Huur);
    merk("(Eenmalig)", Eenmalig);
    merk("(Statiegeld)", Statiegeld);
    if (!gemerkt)
        Bloemen += bedrag;
}

namespace {
double VierDecimalen(double waarde) { return fmt::roundAsWritten(waarde, 4).value_or(waarde); }
} // namespace

void BestelbonTotaal::Tel(double prijs, double aantal) { Totaal = VierDecimalen(Totaal + VierDecimalen(prijs * aantal)); }

// Totaal includes the VAT: 109 at 9% gives 109 * 9 / 109 = 9.
double BestelbonTotaal::BTW(double btwLaag) const { return VierDecimalen(Totaal * btwLaag / (100 + btwLaag)); }

// Exact comparison works here: without marked lines both sums took the same additions.
bool BonTotalen::CategorieenTonen() const { return Bloemen != Totaal; }

} // namespace bonnen
