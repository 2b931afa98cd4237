// What the printed invoices decide besides their totals: the day captions,
// the crate lines, the discount line, the closing lines, the surcharge
// caption, the moves of a block and the logo's place setting.

#include "invoicing/faktuurkeuzes.h"

#include <gtest/gtest.h>

namespace {

using namespace invoicing;

// Checks the small decisions behind a printed invoice as plain functions: values go in, a caption,
// line, offset or yes/no comes out. No database, window or fixture is involved, so the tests share
// no state and may run in any order. Most walk through a table of cases and add the input to the
// failure message.
TEST(DagKolomTitels, FollowTheWeekdaysUpToTheCutoff)
{
    // The seven captions end on the weekday of the cutoff: Friday 18 December 2026 gives "za"
    // first and "vr" last.
    const struct {
        QDate totEnMet;
        const char *titels;
    } gevallen[] = {
        {QDate(2021, 3, 14), "ma di wo do vr za zo"},  // a Sunday
        {QDate(2026, 12, 18), "za zo ma di wo do vr"}, // a Friday
        {QDate(2026, 12, 16), "do vr za zo ma di wo"}, // a Wednesday
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(DagKolomTitels(g.totEnMet).join(u' '), QString::fromLatin1(g.titels)) << g.titels;
}

TEST(IsFustRegel, KnowsTheThreeMarkers)
{
    // The markers are matched with their capitals, so "(huur)" is not a crate line although
    // "(Huur)" is.
    const struct {
        const char *omschrijving;
        bool fust;
    } gevallen[] = {
        {"Kratten (Huur)", true}, {"(Eenmalig)", true}, {"Krat (Statiegeld)", true},
        {"Brood", false},         {"(huur)", false},    {"", false},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(IsFustRegel(QString::fromLatin1(g.omschrijving)), g.fust) << g.omschrijving;
}

TEST(KortingsRegel, NeedsAllThreeConditions)
{
    // The total only has to differ from zero: -2 still shows the line, 0 does not.
    const struct {
        bool klant;
        double totaal;
        bool tonen;
        bool verwacht;
    } gevallen[] = {
        {true, 1.5, true, true},   {false, 1.5, true, false}, {true, 0, true, false},
        {true, 1.5, false, false}, {true, -2, true, true},    {false, 0, false, false},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(KortingsRegelTonen(g.klant, g.totaal, g.tonen), g.verwacht)
            << g.klant << " " << g.totaal << " " << g.tonen;
}

TEST(SlotRegels, TheCustomersOwnLineComesSecond)
{
    // With a line of the customer's own, the first line becomes empty and both standard texts are
    // dropped.
    EXPECT_EQ(BepaalSlotRegels("Bedankt, Jansen", "Tekst 1", "Tekst 2"), (SlotRegels{QString(), "Bedankt, Jansen"}));
    EXPECT_EQ(BepaalSlotRegels(QString(), "Tekst 1", "Tekst 2"), (SlotRegels{"Tekst 1", "Tekst 2"}));
}

TEST(ToeslagKop, CommissionCustomersGetComWithTheirRate)
{
    // "C" alone is not enough: with a rate of 0 or none the caption falls back to "vak" and the
    // amount passed in. A rate under another letter is ignored.
    const struct {
        const char *opBakMatrix;
        std::optional<double> commissie;
        ToeslagKop verwacht;
    } gevallen[] = {
        {"C", 10, {"com", "10,00"}},   {"C", 12.5, {"com", "12,50"}}, {"C", 0, {"vak", "2,75"}},
        {"C", {}, {"vak", "2,75"}},    {"J", 10, {"vak", "2,75"}},    {"N", {}, {"vak", "2,75"}},
    };
    for (const auto &g : gevallen) {
        TotaalKlant k;
        k.OpBakMatrix = QString::fromLatin1(g.opBakMatrix);
        k.CommissiePerc = g.commissie;
        EXPECT_EQ(BepaalToeslagKop(k, "2,75"), g.verwacht) << g.opBakMatrix;
    }
}

TEST(Vuilafvoerkosten, ReadWithADecimalComma)
{
    bool ok = false;
    EXPECT_EQ(LeesVuilafvoerkosten("2,75", &ok), 2.75);
    EXPECT_TRUE(ok);
    // Empty and unreadable input both give nullopt; only ok tells them apart.
    EXPECT_EQ(LeesVuilafvoerkosten("", &ok), std::nullopt);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LeesVuilafvoerkosten("abc", &ok), std::nullopt);
    EXPECT_FALSE(ok);
}

TEST(BlokVerschuiving, PutsTheAnchorThatFarFromThePapersEdge)
{
    // 25 mm from the edge, whatever the margin.
    EXPECT_DOUBLE_EQ(BlokVerschuiving(25, 10, 105), -90);
    // Margin 10 plus anchor 105 puts the block at 115 mm, so it moves by 25 - 115 = -90.
    EXPECT_DOUBLE_EQ(10 + 105 + BlokVerschuiving(25, 10, 105), 25);
    EXPECT_DOUBLE_EQ(15 + 0 + BlokVerschuiving(25, 15, 0), 25);
    // 0 or less leaves it.
    EXPECT_DOUBLE_EQ(BlokVerschuiving(0, 10, 105), 0);
    EXPECT_DOUBLE_EQ(BlokVerschuiving(-5, 10, 105), 0);
}

TEST(PlaatsingInMm, AnEmptyKeyCountsAsOneCentimetre)
{
    // The setting is in centimetres with a decimal comma, so "2,5" becomes 25 mm. Unreadable text
    // gives 0, unlike an empty key.
    EXPECT_DOUBLE_EQ(PlaatsingInMm("0"), 0);
    EXPECT_DOUBLE_EQ(PlaatsingInMm("2,5"), 25);
    EXPECT_DOUBLE_EQ(PlaatsingInMm(""), 10);
    EXPECT_DOUBLE_EQ(PlaatsingInMm("x"), 0);
}

} // namespace
