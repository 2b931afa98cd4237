#pragma once
// The rules of the article window, apart from the window: the number a new
// article gets, the gross profit it shows and the steps of its price
// buttons.

#include <QString>

#include <optional>

namespace db {
class Database;
}
namespace prijsregel {
struct BTWInstellingen;
}

namespace artikelen {

// The lowest article number from 1 up that no article of art.DB in the
// database has, so that the numbers of deleted articles are given again
// first. The numbers are read in order from 1 up to that gap, and nothing
// else of the articles.
int LaagsteVrijeNummer(db::Database &database);

// A price as the window shows or the user types it ("11,90", "1.234,50"):
// empty for blank text or text that is no number.
std::optional<double> LeesPrijs(const QString &tekst);

// The gross profit in percent of the sales price without VAT. The sales
// price includes VAT at the company's rate of its code: high for "H", low
// for "L", none for "N" or no code. An empty sales price gives 0; an empty
// cost price 100 (0 when the sales price is 0); a cost price of 0 gives 100,
// a sales price of 0 gives 0.
struct BrutoWinst {
    double procent = 0;
    QString tekst;          // "##0.00": "50,00", "-20,00"
    bool negatief = false;  // shown in white on red
};
BrutoWinst BerekenBrutoWinst(std::optional<double> verkoopprijs, std::optional<double> kostprijs, const QString &btw,
                             const prijsregel::BTWInstellingen &tarieven);

// One step of a price button, 0,05 up or down: up from empty gives 0,05,
// down from empty 0,00; down from exactly 0 does nothing (empty result);
// every other value moves by 0,05, rounded to two decimals (0,03 down gives
// -0,02).
inline constexpr double kPrijsStap = 0.05;
std::optional<double> PrijsStap(std::optional<double> waarde, bool omhoog);
// A price as the buttons write it: "##0.00".
QString PrijsTekst(double waarde);

} // namespace artikelen
