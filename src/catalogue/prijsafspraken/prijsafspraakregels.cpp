/*
 * Works out the net price, the difference and the clean-up decision from plain values, without
 * reading any table.
 */
#include "catalogue/prijsafspraken/prijsafspraakregels.h"

namespace prijsafspraken {

double NieuwePrijs(double prijs, double korting, double standaardPrijs)
{
    // With prijs 0, korting 10 and standaardPrijs 50 this is 0.9 * 50 = 45, and Verschil is 5.
    return (1 - korting / 100) * (prijs != 0 ? prijs : standaardPrijs);
}

double Verschil(double prijs, double korting, double standaardPrijs)
{
    // Negative when the customer pays more than the standard price.
    return standaardPrijs - NieuwePrijs(prijs, korting, standaardPrijs);
}

bool OpruimenBijOpslaan(double prijs, double korting, bool artikelBestaat)
{
    return !artikelBestaat || (prijs == 0 && korting == 0);
}

} // namespace prijsafspraken
