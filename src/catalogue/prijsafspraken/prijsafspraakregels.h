#pragma once
// The price agreements per customer per article (debkrtar): what the grid
// computes beside the agreed price and discount, and which rows a save
// clears away.

namespace prijsafspraken {

// The price the customer pays: the agreed price less the discount, or the
// standard price less the discount when no price is agreed (0).
double NieuwePrijs(double prijs, double korting, double standaardPrijs);
// The standard price less that price.
double Verschil(double prijs, double korting, double standaardPrijs);
// A row that agrees nothing (price and discount both 0, empty counting as
// 0), or whose article does not exist, goes when the user asks at save.
bool OpruimenBijOpslaan(double prijs, double korting, bool artikelBestaat);

} // namespace prijsafspraken
