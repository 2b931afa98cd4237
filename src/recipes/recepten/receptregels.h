#pragma once
// The rules of editing a recipe (of an article or of a production group),
// apart from its window: what a code or ratio typed in a row does to the
// row's line, the total of the ratios, the limit of the preparation text,
// and saving and deleting a recipe with its lines.

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Database;
class Table;
} // namespace db

namespace recepten {

// A row's code changed: with the code of an existing raw material the row's
// line is changed (it keeps its ratio) or added (without a ratio); with an
// empty or unknown code the row's line goes, when it has one.
enum class CodeActie { Geen, Wijzig, VoegToe, Verwijder };
CodeActie BijCodeWijziging(bool bekendeGrondstof, bool regelBestaat);

// The writes of a row into the recipe's lines: `regels` holds the lines of
// the current recipe only (a detail of the header, in cached updates), the
// row shows the line whose VolgNr is `volgNr`. Both leave the table on the
// line written, and throw what the table throws.
//
// A code typed: the line changed, added or deleted as BijCodeWijziging says;
// returns what was done (after Verwijder and Geen the row has no ratio).
CodeActie SchrijfCode(db::Table &regels, int volgNr, const QString &code, bool bekendeGrondstof);
// A ratio typed: stored in the row's line, or cleared when there is none
// (an emptied field); false, and nothing stored, when the row has no line.
bool SchrijfVerhouding(db::Table &regels, int volgNr, std::optional<double> verhouding);

// Each ratio rounded to a whole number, a half to the even neighbour, and
// added; an empty ratio counts 0 (12,5 + 13,5 + 1 gives 12 + 14 + 1 = 27).
qint64 Totaal(const std::vector<std::optional<double>> &verhoudingen);
// The same over the lines of a line table as it holds them (its cached
// changes included); the table is left on its first line.
qint64 Totaal(db::Table &regels, const QString &verhoudingVeld = QStringLiteral("Verhouding"));

// The preparation text holds at most 390 characters and 13 lines. The
// moment it reaches 14 lines the 14th goes (the focus then moves on to
// "&Opslaan"): the text to keep, or none when the text may stay.
inline constexpr int MaxBereidingsTekens = 390;
inline constexpr int MaxBereidingsRegels = 13;
std::optional<QString> BegrensBereidingswijze(const QString &tekst);

// "&Opslaan": the header (being changed, or being added under `sleutel`)
// gets the total and the preparation text, then the header and the cached
// line changes are written in one transaction of `database`. A DbError
// leaves both as they were stored: the header is back in its edit or insert
// state with the values given and the line cache is kept, so the user can
// save again or cancel.
struct Kop {
    QString sleutelVeld;
    QVariant sleutel;
    qint64 totaal = 0;
    QString bereidingsWijze;
};
void SlaOp(db::Database &database, db::Table &kop, db::Table &regels, const Kop &waarden);

// "&Verwijderen": the current header and its own lines (the detail table
// holds only those), in one transaction; on failure nothing goes.
void Verwijder(db::Database &database, db::Table &kop, db::Table &regels);

} // namespace recepten
