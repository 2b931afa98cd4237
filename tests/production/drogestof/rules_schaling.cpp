// Scaling a recipe by dry matter: the dry matter of the recipe, the yeast
// loss and then the weighing allowance, the grams per part, grams rounded
// half to even, the cost, and the totals the calculation windows show.

#include "production/drogestof/schaling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace drogestof;

// Checks the arithmetic of scaling without a database. DrogeStof adds up a recipe's dry matter,
// NaVerliezen takes the article's losses off, Factor turns what is left into grams per part, and
// Schaal applies that to one raw material. BerekenTotalen then works on the scaled lines. The raw
// materials here carry a name, a percentage of dry matter, a number of grams and the price for
// those grams.
const Grondstof meel{QStringLiteral("Meel"), 87, 1000, 2.5};
const Grondstof water{QStringLiteral("Water"), 0, std::nullopt, std::nullopt};

TEST(Schaling, TheWorkedExampleOfFlourAndWaterWithTwoPercentYeastLoss)
{
    // 40 grams of dry matter per piece, 2 % yeast loss and no weighing allowance.
    const Artikel artikel{40, 2.0, std::nullopt};
    // 100 x 87 % + 60 x 0 % = 87.
    const double d = DrogeStof({{100, 87}, {60, 0}});
    EXPECT_DOUBLE_EQ(d, 87);
    const double naVerlies = NaVerliezen(d, artikel);
    EXPECT_DOUBLE_EQ(naVerlies, 85.26);
    // 40 x 10 / 85.26: the dry matter wanted for ten pieces over what one recipe keeps.
    const std::optional<double> f = Factor(artikel, 10, naVerlies);
    ASSERT_TRUE(f);
    EXPECT_NEAR(*f, 4.6915, 1e-4);
    const Uitkomst bloem = Schaal(100, *f, meel);
    EXPECT_EQ(bloem.grammenDeeg, 469);
    EXPECT_EQ(bloem.grammenDrogeStof, 408);
    EXPECT_DOUBLE_EQ(bloem.prijs, 469.0 / 1000 * 2.5);
    const Uitkomst nat = Schaal(60, *f, water);
    EXPECT_EQ(nat.grammenDeeg, 281);
    EXPECT_EQ(nat.grammenDrogeStof, 0);
    EXPECT_EQ(nat.prijs, 0);
}

TEST(Schaling, TheLossComesOffFirstAndTheAllowanceOffWhatIsLeft)
{
    // The percentages are taken one after the other, not added: 50 and 50 leave 87 x 0.5 x 0.5 =
    // 21.75, where adding them would leave nothing. A missing percentage counts as 0.
    const struct {
        std::optional<double> gist, afweeg;
        double d;
    } gevallen[] = {
        {2.0, 1.0, 87 * 0.98 * 0.99},
        {std::nullopt, 1.0, 87 * 0.99},
        {2.0, std::nullopt, 87 * 0.98},
        {std::nullopt, std::nullopt, 87},
        {0.0, 0.0, 87},
        {50.0, 50.0, 21.75},
    };
    for (const auto &g : gevallen) {
        const Artikel artikel{40, g.gist, g.afweeg};
        EXPECT_NEAR(NaVerliezen(87, artikel), g.d, 1e-9);
        // The dough grows by the inverse.
        EXPECT_NEAR(*Factor(artikel, 10, NaVerliezen(87, artikel)), 400 / g.d, 1e-9);
    }
}

TEST(Schaling, GramsRoundHalfToTheEvenNeighbour)
{
    const Grondstof half{QStringLiteral("Half"), 50, std::nullopt, std::nullopt};
    // Dry matter is rounded in its turn: 5 grams give 2.5, so 2, and 7 give 3.5, so 4. The dough
    // 468.5 goes down to 468 and 469.5 up to 470.
    const struct {
        double verhouding, factor;
        qint64 deeg, drogeStof;
    } gevallen[] = {
        {1, 468.5, 468, 234}, {1, 469.5, 470, 235}, {1, 5, 5, 2}, {1, 7, 7, 4}, {2.5, 1, 2, 1}, {0, 10, 0, 0},
    };
    for (const auto &g : gevallen) {
        const Uitkomst u = Schaal(g.verhouding, g.factor, half);
        EXPECT_EQ(u.grammenDeeg, g.deeg) << g.factor;
        EXPECT_EQ(u.grammenDrogeStof, g.drogeStof) << g.factor;
    }
}

TEST(Schaling, ARecipeWithoutDryMatterCannotBeScaled)
{
    const Artikel artikel{40, std::nullopt, std::nullopt};
    EXPECT_FALSE(Factor(artikel, 10, DrogeStof({})));
    EXPECT_FALSE(Factor(artikel, 10, DrogeStof({{60, 0}})));
    // A loss of 100 % leaves 0 to divide by, so there is no factor here either.
    EXPECT_FALSE(Factor(artikel, 10, NaVerliezen(87, Artikel{40, 100.0, std::nullopt})));
    // No pieces is no dough, not a failure.
    EXPECT_EQ(Factor(artikel, 0, 87), 0);
}

TEST(Schaling, ARawMaterialWithoutPriceCostsNothingAndOneWithoutGramsCannotBePriced)
{
    // The dough is 500 grams in each case, so 2.5 per 1000 gives 1.25. Only a price that has no
    // grams to go with it is unknown; price 0 is known whatever the grams.
    const struct {
        std::optional<double> gram, prijs;
        double kosten;
        bool bekend;
    } gevallen[] = {
        {1000, 2.5, 1.25, true},  {std::nullopt, std::nullopt, 0, true}, {0, 0, 0, true},
        {1000, 0, 0, true},       {0, 2.5, 0, false},                    {std::nullopt, 2.5, 0, false},
        {500, 1, 1, true},
    };
    for (const auto &g : gevallen) {
        const Uitkomst u = Schaal(100, 5, Grondstof{QStringLiteral("X"), 10, g.gram, g.prijs});
        EXPECT_EQ(u.grammenDeeg, 500);
        EXPECT_DOUBLE_EQ(u.prijs, g.kosten);
        EXPECT_EQ(u.prijsBekend, g.bekend);
    }
}

TEST(Schaling, TheTotalsTakeTheLossesOffAndShowAnEmptyOneBlank)
{
    // The costs are rounded to cents per line before they are added: 1.17, 0 and 0.13. The 0.125
    // goes up, unlike grams, which would go to the even neighbour.
    const std::vector<Uitkomst> regels = {{469, 408, 1.1725, true}, {281, 0, 0.004, true}, {250, 125, 0.125, true}};
    // First case: 2 % of 1000 is 20 and of 533 is 10.66, so 11, leaving 522; 1 % of that is 5.22,
    // so 5, leaving 517. A percentage that is absent gives no amount at all, while 0 gives the
    // amount 0.
    const struct {
        std::optional<double> gist, afweeg;
        std::optional<qint64> verliesDeeg, verliesDrogeStof, afweegspeling;
        qint64 totaalDeeg, tweede, totaalDrogeStof;
    } gevallen[] = {
        // dough 1000, dry matter 533
        {2.0, 1.0, 20, 11, 5, 980, 522, 517},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1000, 533, 533},
        {0.0, 0.0, 0, 0, 0, 1000, 533, 533},
        {std::nullopt, 3.0, std::nullopt, std::nullopt, 16, 1000, 533, 517},
        {2.5, std::nullopt, 25, 13, std::nullopt, 975, 520, 520}, // 13.325 and 25 exactly
    };
    for (const auto &g : gevallen) {
        const Totalen t = BerekenTotalen(regels, Artikel{52, g.gist, g.afweeg}, 10);
        EXPECT_EQ(t.deeg, 1000);
        EXPECT_EQ(t.drogeStof, 533);
        EXPECT_DOUBLE_EQ(t.grondstofKosten, 1.17 + 0 + 0.13);
        EXPECT_EQ(t.verliesDeeg, g.verliesDeeg);
        // Only the yeast loss comes off the dough; the allowance of 3 % alone leaves it at 1000.
        EXPECT_EQ(t.totaalDeeg, g.totaalDeeg);
        EXPECT_EQ(t.verliesDrogeStof, g.verliesDrogeStof);
        EXPECT_EQ(t.tweedeDrogeStof, g.tweede);
        EXPECT_EQ(t.afweegspeling, g.afweegspeling);
        EXPECT_EQ(t.totaalDrogeStof, g.totaalDrogeStof);
        ASSERT_TRUE(t.controleStuks);
        // The pieces the dry matter suffices for, to two decimals: 517 / 52 = 9.94.
        EXPECT_DOUBLE_EQ(*t.controleStuks, std::round(double(g.totaalDrogeStof) / 52 * 100) / 100);
        ASSERT_TRUE(t.afweeggewicht);
        EXPECT_DOUBLE_EQ(*t.afweeggewicht, double(g.totaalDeeg) / 10);
    }
}

TEST(Schaling, ChecksThatCannotBeComputedAreNone)
{
    const std::vector<Uitkomst> regels = {{100, 50, 0, true}};
    // No dry matter per piece and no pieces: both checks would divide by 0, so both stay empty.
    const Totalen t = BerekenTotalen(regels, Artikel{0, std::nullopt, std::nullopt}, 0);
    EXPECT_FALSE(t.controleStuks);
    EXPECT_FALSE(t.afweeggewicht);
    EXPECT_EQ(BerekenTotalen({}, Artikel{40, 2.0, 1.0}, 10).totaalDeeg, 0);
}

} // namespace
