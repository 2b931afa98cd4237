#pragma once
// The rules of composing a sorting, apart from its window: the number it is
// stored under, the checks of a new number, the total order entry divides
// by, and the renumbering of its lines when it is saved.

#include <QString>

#include <optional>
#include <vector>

namespace db {
class Database;
class Table;
} // namespace db

namespace sorteringen {

// A sorting's number as it is stored in str.db and strign.DB and as order
// entry looks it up: the plain decimal text of the typed whole number ("007"
// gives "7"). Empty when the text (trimmed) is no whole number >= 0.
QString OpgeslagenNummer(const QString &getypt);

// The checks of a new sorting's number, in their order.
enum class NummerFout {
    Geen,
    Leeg,        // "U moet een artikelnummer opgegeven."
    Ongeldig,    // "U heeft een ongeldige artikelnummer opgegeven."
    InGebruik,   // "Dit artikelnummer is al in gebruik.\rVul een ander artikelnummer in."
};
QString Melding(NummerFout fout);
// `inGebruik` is asked only when the number is valid, with the stored
// number: true when a sorting or an article has that number.
template <typename InGebruik>
NummerFout ControleerNieuwNummer(const QString &getypt, InGebruik inGebruik)
{
    if (getypt.trimmed().isEmpty())
        return NummerFout::Leeg;
    const QString nummer = OpgeslagenNummer(getypt);
    if (nummer.isEmpty())
        return NummerFout::Ongeldig;
    return inGebruik(nummer) ? NummerFout::InGebruik : NummerFout::Geen;
}

// One component line of a sorting.
struct Regel {
    int volgNr = 0;
    QString artikelKode;
    std::optional<double> verhouding;   // empty: no ratio typed
};

// A ratio rounded to a whole number, a half to the even neighbour (2,5
// gives 2, 3,5 gives 4); empty counts 0.
qint64 AfgerondeVerhouding(std::optional<double> verhouding);
// The sum of the rounded ratios: what order entry divides by.
qint64 Totaal(const std::vector<Regel> &regels);

// A total of 0 cannot be split by order entry, so it is not saved.
inline const char *const kTotaalNulMelding =
    "Het totaal van de verhoudingen is 0.\rKan de sortering zo niet opslaan!";

// A line without a ratio above 0 makes a component that order entry cannot
// give a share of the quantity, so such a sorting is not saved: the first
// such line in VolgNr order, or none.
std::optional<Regel> ZonderVerhouding(const std::vector<Regel> &regels);
// "Artikelnummer <n> heeft geen verhouding groter dan 0.\r..."
QString GeenVerhoudingMelding(const QString &artikelKode);

// The lines as they are saved: lines whose article number is no whole
// number dropped, then, in VolgNr order, every repeat of an article number
// dropped (the first one stays, with its own ratio) and the lines kept
// numbered 1, 2, 3 ... The repeated numbers are listed in the order they
// were met, one entry per dropped line.
struct Hernummering {
    std::vector<Regel> regels;
    std::vector<QString> herhaald;
    // The number each kept line had (by position in `regels`), and the
    // numbers of the dropped lines.
    std::vector<int> oudVolgNr;
    std::vector<int> vervallen;
};
Hernummering Hernummer(std::vector<Regel> regels);
// "Artikelnummer <n> mag maar één keer voorkomen!\rDit wordt nu gecorrigeerd!\r..."
QString HerhalingMelding(const QString &artikelKode);

// The same on the lines of a sorting as its (cached) detail table on
// strign.DB holds them: dropped lines are deleted and kept ones renumbered
// in the cache, nothing is stored. Gives the repeated numbers.
std::vector<QString> Hernummer(db::Table &regels);
// The lines of the sorting as the detail table holds them, in VolgNr order.
std::vector<Regel> LeesRegels(db::Table &regels);
// The detail table follows the key that its master's new record got (a
// typed key is no move of the master, which is what it follows otherwise).
void VolgSortering(db::Table &regels);

// "&Opslaan": the sorting's article row, its str.db row and its cached
// lines, stored in one transaction of `database`. `sortering` is in insert
// state (a new sorting) or in edit state; `artikel` (a table on art.DB) is
// in edit state on the sorting's article row, or browsing when there is
// none yet, which is then made (Type "S", BTW "L", THTEtiket "J"). A
// DbError leaves nothing stored: the rows are back in their state and the
// cache holds the lines, so the user can mend and save again.
struct Sortering {
    QString nummer;         // the stored number (OpgeslagenNummer)
    QString omschrijving;   // cut to 30 characters
    qint64 totaal = 0;
};
void SlaOp(db::Database &database, db::Table &artikel, db::Table &sortering, db::Table &regels, const Sortering &s);

// "&Verwijderen": the current sorting of `sortering`, its lines and its own
// article row (when there is one), in one transaction.
void Verwijder(db::Database &database, db::Table &artikel, db::Table &sortering, db::Table &regels);

// A new sorting's article number that another article (or sorting) has.
inline const char *const kBestaatAlMelding = "Er bestaat al een artikel met de door u opgegeven artikelnummer!";

} // namespace sorteringen
