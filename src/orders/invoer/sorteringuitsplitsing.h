#pragma once
// The quantities of a sorting line's component lines: the ordered quantity
// divided over the components by their ratios in whole numbers that add up
// to it. The lines themselves (prices, article data, the cache) are order
// entry's; this is only the arithmetic.

#include "catalogue/sorteringen/sorteringregels.h"

#include <QString>

#include <vector>

namespace orders {

// One component line to make, under the sorting line.
struct BestanddeelAantal {
    QString artikelKode;   // the stored article number ("007" gives "7")
    qint64 aantal = 0;
};

struct Uitsplitsing {
    // False when the quantity is 0: nothing is split and the sorting line
    // keeps its price. Otherwise the line's price becomes the value of
    // `regels` (0 when there are none).
    bool uitgesplitst = false;
    // In VolgNr order, one line per article: a sorting that names an article
    // twice gives one line with both quantities. None is below 0.
    std::vector<BestanddeelAantal> regels;
    // Not empty when the sorting cannot be split (its total is 0).
    QString melding;
};

// `regels` are the sorting's components in any order (components without a
// whole article number are passed over), `totaal` its stored total and
// `aantal` the sorting line's quantity; both are taken as whole numbers,
// a half to the even neighbour. `sortering` names the sorting in the message.
Uitsplitsing SorteringAantallen(const QString &sortering, std::vector<sorteringen::Regel> regels, double totaal,
                                double aantal);

// "Sortering <n> kan niet worden uitgesplitst: het totaal van de verhoudingen is 0."
QString TotaalNulMelding(const QString &sortering);

} // namespace orders
