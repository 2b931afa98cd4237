#pragma once
// The rules of the mass price change, apart from its window: reading the
// change, the new price of one article, the range of groups to tick, and
// the run over all articles in one transaction.

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace db {
class Database;
}

namespace prijswijziging {

enum class Richting { Verhoging, Verlaging };
enum class Soort { Bedrag, Percentage };

struct Mutatie {
    Richting richting = Richting::Verhoging;
    Soort soort = Soort::Bedrag;
    int decimalen = 3;      // 2 or 3
    double waarde = 0;      // the amount, or the percentage
};

// The change as typed in the two fields, for the chosen kind. Returns the
// message to show when it cannot be read: both fields empty, or the field
// of the chosen kind empty or no number.
inline const char *const kGeenMutatieMelding = "Geef het mutatiebedrag of een mutatiepercentage op!";
inline const char *const kBedragOngeldigMelding = "Het mutatiebedrag is geen geldig getal!";
inline const char *const kPercentageOngeldigMelding = "Het mutatiepercentage is geen geldig getal!";
std::optional<QString> LeesMutatie(const QString &bedrag, const QString &percentage, Soort soort, double &waarde);

// The new price of an article whose price is `prijs` (empty counts 0), or
// empty when it stays: a lowering only when the price exceeds the change
// and the rounded result is above 0. The percentage is taken of the price
// itself. The result is rounded to the chosen decimals as it is written
// ("0.00" / "0.000").
std::optional<double> NieuwePrijs(std::optional<double> prijs, const Mutatie &mutatie);

// "Van" and "T/m" as the range button reads them: the positions (from 0, in
// the list's order) of the first description equal to each text (case
// counts); a text that matches none takes the position found before it, or
// the first line. Lower first. Empty for an empty list.
std::optional<std::pair<int, int>> Bereik(const QStringList &omschrijvingen, const QString &van, const QString &totEnMet);

// The run: every article of art.DB whose Artikelgroepkode is one of
// `groepen` (exact, case counts) gets its new price, each once, all in one
// transaction of `database`. `voortgang(n, totaal)` is called after each
// article. Returns the number of changed articles, or the message when
// nothing was changed: "Artikel <n> is in gebruik; er zijn geen prijzen
// gewijzigd." for an article another user holds, else the error's own text.
struct Uitkomst {
    int gewijzigd = 0;
    QString fout;   // empty: done
};
Uitkomst VoerUit(db::Database &database, const QSet<QString> &groepen, const Mutatie &mutatie,
                 const std::function<void(int, int)> &voortgang = {});
QString InGebruikMelding(int artikel);

} // namespace prijswijziging
