// A sorting line's quantity divided over its components in whole numbers.

#include "orders/invoer/sorteringuitsplitsing.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using orders::SorteringAantallen;
using sorteringen::Regel;

struct Geval {
    const char *naam;
    std::vector<Regel> regels;
    double totaal;
    double aantal;
    std::vector<std::pair<QString, qint64>> verwacht;
    bool uitgesplitst = true;
    bool totaalNul = false;
};

// Components numbered 1, 2, 3 ... with these articles and ratios.
std::vector<Regel> R(std::vector<std::pair<QString, double>> delen)
{
    std::vector<Regel> regels;
    int nr = 0;
    for (auto &[kode, v] : delen)
        regels.push_back({++nr, kode, v});
    return regels;
}

TEST(SorteringUitsplitsen, QuantitiesAsATableOfCases)
{
    const Geval gevallen[] = {
        // 3,33 each rounds down; the one missing goes to the earliest largest.
        {"thirds up", R({{"10", 1}, {"11", 1}, {"12", 1}}), 3, 10, {{"10", 4}, {"11", 3}, {"12", 3}}},
        // 1,67 each rounds up; the largest was rounded up and gives the excess.
        {"thirds down", R({{"10", 1}, {"11", 1}, {"12", 1}}), 3, 5, {{"10", 1}, {"11", 2}, {"12", 2}}},
        // 1,5 to 2 and 0,5 to 0: the halves go to the even side, no correction.
        {"halves to even", R({{"10", 3}, {"11", 1}}), 4, 2, {{"10", 2}, {"11", 0}}},
        {"largest gets the rest", R({{"10", 1}, {"11", 2}, {"12", 1}}), 4, 10, {{"10", 2}, {"11", 6}, {"12", 2}}},
        // 3, 1,5 and 1,5: the largest was not rounded up, so the earliest of
        // the smallest gives the excess.
        {"smallest gives the excess", R({{"10", 2}, {"11", 1}, {"12", 1}}), 4, 6,
         {{"10", 3}, {"11", 1}, {"12", 2}}},
        {"exact", R({{"10", 2}, {"11", 1}, {"12", 1}}), 4, 8, {{"10", 4}, {"11", 2}, {"12", 2}}},
        // The quantity and the total as whole numbers, a half to even.
        {"quantity 2,5 is 2", R({{"10", 1}, {"11", 1}}), 2, 2.5, {{"10", 1}, {"11", 1}}},
        {"quantity 3,5 is 4", R({{"10", 1}, {"11", 1}}), 2, 3.5, {{"10", 2}, {"11", 2}}},
        {"total 2,5 is 2", R({{"10", 1}, {"11", 1}}), 2.5, 4, {{"10", 2}, {"11", 2}}},
        {"total 3,5 is 4", R({{"10", 1}, {"11", 1}}), 3.5, 4, {{"10", 3}, {"11", 1}}},
        // Ratios with decimals divide as they are; the largest is compared whole.
        {"decimal ratios", R({{"10", 1.4}, {"11", 1.6}}), 3, 3, {{"10", 1}, {"11", 2}}},
        // Taken in VolgNr order, whatever order they come in.
        {"VolgNr order", {{3, "12", 1}, {1, "10", 1}, {2, "11", 1}}, 3, 10, {{"10", 4}, {"11", 3}, {"12", 3}}},
        // One line per article, with the quantities of both components.
        {"repeated article", R({{"10", 1}, {"20", 1}, {"10", 2}}), 4, 8, {{"10", 6}, {"20", 2}}},
        {"repeated article, corrected", R({{"10", 1}, {"20", 1}, {"010", 1}}), 3, 10, {{"10", 7}, {"20", 3}}},
        // Components without an article number make no line; a first one
        // without starts the largest as none, the next one with a ratio wins.
        {"empty article numbers", R({{"", 1}, {"5", 1}, {" ", 4}, {"6", 1}}), 3, 10, {{"5", 7}, {"6", 3}}},
        {"no ratio counts 0", {{1, "10", std::nullopt}, {2, "11", 2}}, 2, 5, {{"10", 0}, {"11", 5}}},
        // 3, 2, 2 and 0: the smallest has nothing to give, so the excess
        // comes from the smallest that has some, the earlier one first.
        {"ratio 0 gives nothing", R({{"10", 2}, {"11", 1}, {"12", 1}, {"13", 0}}), 4, 6,
         {{"10", 3}, {"11", 1}, {"12", 2}, {"13", 0}}},
        {"no ratio gives nothing", {{1, "10", 2}, {2, "11", 1}, {3, "12", 1}, {4, "13", std::nullopt}}, 4, 6,
         {{"10", 3}, {"11", 1}, {"12", 2}, {"13", 0}}},
        // A total below the ratios' sum: 4, 2, 2, 2, 0, 3 is 4 too many; the
        // earliest of the smallest gives all it has, then the next.
        {"excess above the smallest line", R({{"10", 6}, {"11", 2}, {"12", 2}, {"13", 2}, {"14", 0}, {"15", 4}}), 12, 9,
         {{"10", 4}, {"11", 0}, {"12", 0}, {"13", 2}, {"14", 0}, {"15", 3}}},
        // The largest was rounded up but holds less than the excess.
        {"excess above the largest line", R({{"10", 1.6}, {"11", 1}, {"12", 1}}), 1, 1,
         {{"10", 0}, {"11", 0}, {"12", 1}}},
        // Nothing happens without a quantity: the line keeps its price.
        {"quantity 0", R({{"10", 1}}), 1, 0, {}, false},
        {"quantity 0,5 is 0", R({{"10", 1}}), 1, 0.5, {}, false},
        {"total 0", R({{"10", 1}, {"11", 1}}), 0, 10, {}, true, true},
        {"total 0,4 is 0", R({{"10", 1}}), 0.4, 10, {}, true, true},
        // No components: no lines and the price becomes 0, nothing to report.
        {"no components", {}, 3, 10, {}},
        {"no article numbers", R({{"", 1}, {"x", 2}}), 3, 10, {}},
    };
    for (const Geval &g : gevallen) {
        const orders::Uitsplitsing u = SorteringAantallen(QStringLiteral("900"), g.regels, g.totaal, g.aantal);
        std::vector<std::pair<QString, qint64>> gekregen;
        for (const orders::BestanddeelAantal &r : u.regels)
            gekregen.emplace_back(r.artikelKode, r.aantal);
        EXPECT_EQ(gekregen, g.verwacht) << g.naam;
        EXPECT_EQ(u.uitgesplitst, g.uitgesplitst) << g.naam;
        EXPECT_EQ(u.melding, g.totaalNul ? QStringLiteral("Sortering 900 kan niet worden uitgesplitst: het totaal van "
                                                          "de verhoudingen is 0.")
                                         : QString())
            << g.naam;
    }
}

TEST(SorteringUitsplitsen, TheQuantitiesAddUpToTheOrderedQuantity)
{
    for (double aantal : {1.0, 7.0, 13.0, 100.0, 999.0})
        for (const auto &regels : {R({{"1", 5}, {"2", 3}, {"3", 1}}), R({{"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}}),
                                   R({{"1", 7}, {"2", 2}, {"3", 2}, {"4", 2}, {"5", 9}})}) {
            qint64 totaal = 0;
            for (const Regel &r : regels)
                totaal += sorteringen::AfgerondeVerhouding(r.verhouding);
            qint64 som = 0;
            for (const auto &r : SorteringAantallen(QStringLiteral("1"), regels, double(totaal), aantal).regels)
                som += r.aantal;
            EXPECT_EQ(som, qint64(aantal)) << aantal << " over " << regels.size();
        }
}

TEST(SorteringUitsplitsen, WithRatiosOfZeroNoQuantityIsNegative)
{
    const std::vector<std::vector<std::pair<QString, double>>> sorteringen = {
        {{"1", 2}, {"2", 1}, {"3", 1}, {"4", 0}},
        {{"1", 0}, {"2", 1}, {"3", 1}},
        {{"1", 6}, {"2", 2}, {"3", 2}, {"4", 2}, {"5", 0}, {"6", 4}},
        {{"1", 0}, {"2", 0}, {"3", 1}, {"4", 0}, {"5", 3}},
        {{"1", 1}, {"2", 0.4}, {"3", 0.4}, {"4", 0.4}},
    };
    for (const auto &delen : sorteringen)
        // Totals as stored, also ones that do not match the ratios.
        for (double totaal : {1.0, 2.0, 4.0, 12.0, 16.0})
            for (int aantal = 1; aantal <= 40; ++aantal) {
                qint64 som = 0;
                for (const auto &r : SorteringAantallen(QStringLiteral("1"), R(delen), totaal, aantal).regels) {
                    EXPECT_GE(r.aantal, 0) << aantal << " over " << totaal << ", article " << r.artikelKode.toStdString();
                    som += r.aantal;
                }
                EXPECT_EQ(som, aantal) << aantal << " over " << totaal << " with " << delen.size() << " components";
            }
}

TEST(SorteringUitsplitsen, MoreThanAThousandComponents)
{
    std::vector<std::pair<QString, double>> delen;
    for (int i = 1; i <= 1500; ++i)
        delen.emplace_back(QString::number(i), 1);
    const orders::Uitsplitsing u = SorteringAantallen(QStringLiteral("1"), R(delen), 1500, 3000);
    ASSERT_EQ(u.regels.size(), 1500u);
    for (const auto &r : u.regels)
        EXPECT_EQ(r.aantal, 2) << r.artikelKode.toStdString();
}

} // namespace
