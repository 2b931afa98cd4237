#pragma once
// A recipe states its raw materials in parts. Scaled by dry matter: the dough
// is made so large that its dry matter, after the yeast loss and the weighing
// allowance, is the article's dry matter per piece times the pieces; per raw
// material the grams of dough, of dry matter, and what they cost. Used by
// the production list and by the calculation windows, which also show the
// totals below.

#include <QString>

#include <optional>
#include <vector>

namespace drogestof {

// What the scaling reads of an article (art).
struct Artikel {
    qint64 drogestof = 0;                // grams of dry matter per piece
    std::optional<double> gistverlies;   // percent; empty is not 0 in the totals
    std::optional<double> afweegspeling; // percent
};

// What it reads of a raw material (gsn).
struct Grondstof {
    QString omschrijving;
    double percentageDrogeStof = 0;
    std::optional<double> gram;  // grams per purchase unit
    std::optional<double> prijs; // price per purchase unit
};

// One recipe line with its raw material.
struct Deel {
    double verhouding = 0;
    double percentageDrogeStof = 0;
};

// The dry matter in grams of a dough of one gram per part.
double DrogeStof(const std::vector<Deel> &recept);
// Less the yeast loss, then less the weighing allowance on what is left; an
// empty percentage takes nothing off.
double NaVerliezen(double drogeStof, const Artikel &artikel);
// Grams of dough per part for that many pieces; none when the dry matter of
// the recipe is 0 (no lines, or none with dry matter).
std::optional<double> Factor(const Artikel &artikel, double aantal, double drogeStof);

// One line scaled.
struct Uitkomst {
    qint64 grammenDeeg = 0;
    qint64 grammenDrogeStof = 0;
    double prijs = 0;
    // False when the raw material has a price but no grams per unit: its
    // cost cannot be computed and stands at 0.
    bool prijsBekend = true;
};
// Grams rounded half to even. A raw material without a price costs nothing,
// whatever its grams.
Uitkomst Schaal(double verhouding, double factor, const Grondstof &grondstof);

// The totals of a calculation over its scaled lines. A loss or allowance
// whose percentage is empty is none (shown blank), not 0.
struct Totalen {
    qint64 deeg = 0;          // sum of the grams of dough
    qint64 drogeStof = 0;     // sum of the grams of dry matter
    double grondstofKosten = 0; // each line's cost rounded to cents, summed
    std::optional<qint64> verliesDeeg;
    qint64 totaalDeeg = 0;
    std::optional<qint64> verliesDrogeStof;
    qint64 tweedeDrogeStof = 0;
    std::optional<qint64> afweegspeling;
    qint64 totaalDrogeStof = 0;
    // Total dry matter per piece's dry matter (about the pieces asked for),
    // none when the article has no dry matter (shown as "0").
    std::optional<double> controleStuks;
    // Grams of dough to weigh out per piece; none for no pieces.
    std::optional<double> afweeggewicht;
};
Totalen BerekenTotalen(const std::vector<Uitkomst> &regels, const Artikel &artikel, double aantal);

} // namespace drogestof
