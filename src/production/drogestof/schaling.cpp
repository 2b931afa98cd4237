/*
 * Turns recipe parts into whole grams and costs and adds them up, as plain arithmetic that keeps
 * no state. The dry matter of the recipe, less the losses, gives the factor; the factor scales
 * each line; the scaled lines give the totals. Grams are rounded per line, and the later steps
 * build on those rounded grams.
 */
#include "production/drogestof/schaling.h"

#include "core/algemeen/rekenregels.h"
#include "platform/format/format.h"

namespace drogestof {

namespace {

// Two decimals as the program rounds what it shows.
double TweeDecimalen(double waarde) { return fmt::roundAsWritten(waarde, 2, 10).value_or(0.0); }

} // namespace

double DrogeStof(const std::vector<Deel> &recept)
{
    double d = 0;
    for (const Deel &deel : recept)
        d += deel.verhouding / 100 * deel.percentageDrogeStof;
    return d;
}

double NaVerliezen(double drogeStof, const Artikel &artikel)
{
    // The second percentage applies to what the first leaves: 80 with 5% and 2% becomes 76 and
    // then 74.48.
    double d = drogeStof;
    if (artikel.gistverlies)
        d = d - *artikel.gistverlies * d / 100;
    if (artikel.afweegspeling)
        d = d - *artikel.afweegspeling * d / 100;
    return d;
}

std::optional<double> Factor(const Artikel &artikel, double aantal, double drogeStof)
{
    if (drogeStof == 0)
        return std::nullopt;
    return double(artikel.drogestof) * aantal / drogeStof;
}

Uitkomst Schaal(double verhouding, double factor, const Grondstof &grondstof)
{
    Uitkomst u;
    u.grammenDeeg = Afronden(verhouding * factor);
    u.grammenDrogeStof = Afronden(verhouding * factor / 100 * grondstof.percentageDrogeStof);
    const double prijs = grondstof.prijs.value_or(0);
    if (prijs == 0)
        return u;
    const double gram = grondstof.gram.value_or(0);
    if (gram == 0) {
        u.prijsBekend = false;
        return u;
    }
    // Costs follow the rounded grams: 5000 grams at 2.50 per 25000 grams cost 0.50.
    u.prijs = double(u.grammenDeeg) / gram * prijs;
    return u;
}

Totalen BerekenTotalen(const std::vector<Uitkomst> &regels, const Artikel &artikel, double aantal)
{
    Totalen t;
    for (const Uitkomst &u : regels) {
        t.deeg += u.grammenDeeg;
        t.drogeStof += u.grammenDrogeStof;
        // Rounding before adding makes two lines of 0.124 total 0.24, not 0.25.
        t.grondstofKosten += TweeDecimalen(u.prijs);
    }
    t.totaalDeeg = t.deeg;
    t.tweedeDrogeStof = t.drogeStof;
    if (artikel.gistverlies) {
        t.verliesDeeg = Afronden(*artikel.gistverlies * double(t.deeg) / 100);
        t.totaalDeeg = t.deeg - *t.verliesDeeg;
        t.verliesDrogeStof = Afronden(*artikel.gistverlies * double(t.drogeStof) / 100);
        t.tweedeDrogeStof = t.drogeStof - *t.verliesDrogeStof;
    }
    t.totaalDrogeStof = t.tweedeDrogeStof;
    if (artikel.afweegspeling) {
        // The allowance comes off the dry matter left after the yeast loss; the dough total is not
        // lowered by it.
        t.afweegspeling = Afronden(*artikel.afweegspeling * double(t.tweedeDrogeStof) / 100);
        t.totaalDrogeStof = t.tweedeDrogeStof - *t.afweegspeling;
    }
    if (artikel.drogestof != 0)
        t.controleStuks = TweeDecimalen(double(t.totaalDrogeStof) / double(artikel.drogestof));
    if (aantal != 0)
        t.afweeggewicht = TweeDecimalen(double(t.totaalDeeg) / aantal);
    return t;
}

} // namespace drogestof
