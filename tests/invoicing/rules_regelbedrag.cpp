// The net amount of an invoice line in its three places: prices with and
// without VAT, the VAT codes, credit lines, the order's discount choice, an
// empty discount and the week invoice's four decimals.

#include "invoicing/regelbedrag.h"
#include "invoicing/loopweigering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace invoicing;

// Feeds one table of invoice lines to three net-amount functions and compares the net and discount
// they return. The Plaats of a case picks the function, so the same line can be shown to give
// different results in different places. The tests after it take the steps around that sum apart:
// rounding to cents, taking VAT out of a price, and refusing numbers that are not finite. No
// database or window is involved; every input is built in place.
const PrijsKonstanten InclusiefBTW{QStringLiteral("N"), 21, 9};
const PrijsKonstanten ExclusiefBTW{QStringLiteral("J"), 21, 9};
const PrijsKonstanten KeuzeLeeg{QString(), 21, 9};

enum class Plaats { Order, PerArtikel, Week };

// A case is filled by position, so the order of the fields matters. In verwacht the net amount
// comes first and the discount second: {90, 10} is 90 net after 10 discount.
struct Geval {
    const char *naam;
    Plaats plaats;
    PrijsKonstanten konstanten;
    const char *kortingKeuze;
    FaktuurRegel regel;
    RegelBedrag verwacht;
};

// Leaving korting out gives an empty optional, which is a different input from a discount of 0;
// the table has a case for both. The default code "B" leaves the sign alone, while "C" turns it in
// the order's function.
FaktuurRegel R(double prijs, double aantal, const char *btw, std::optional<double> korting = {},
               const char *brc = "B")
{
    return {prijs, aantal, QString::fromLatin1(btw), korting, QString::fromLatin1(brc)};
}

// Most rows rest on one sum: 12.10 / 1.21 = 10, times 10 pieces = 100. A granted discount of 10
// percent splits that into 90 and 10, and credit code "C" turns both signs, to -90 and -10. In the
// week function 0.12346 first becomes 0.1235, so 100 pieces give 12.35 instead of 12.346.
const Geval gevallen[] = {
    // Prices that include VAT are taken back to the amount without it.
    {"high rate, prices with VAT", Plaats::Order, InclusiefBTW, "N", R(12.10, 10, "H"), {100, 0}},
    {"low rate, prices with VAT", Plaats::Order, InclusiefBTW, "N", R(10.90, 10, "L"), {100, 0}},
    {"no VAT, prices with VAT", Plaats::Order, InclusiefBTW, "N", R(12.10, 10, "N"), {121, 0}},
    {"text line, prices with VAT", Plaats::Order, InclusiefBTW, "N", R(12.10, 10, "T"), {0, 0}},
    {"empty code, prices with VAT", Plaats::Order, InclusiefBTW, "N", R(12.10, 10, ""), {0, 0}},
    {"lower-case code, prices with VAT", Plaats::Order, InclusiefBTW, "N", R(12.10, 10, "h"), {0, 0}},
    // Prices without VAT: the code does not matter.
    {"high rate, prices without VAT", Plaats::Order, ExclusiefBTW, "N", R(12.10, 10, "H"), {121, 0}},
    {"no VAT, prices without VAT", Plaats::Order, ExclusiefBTW, "N", R(12.10, 10, "N"), {121, 0}},
    {"text line, prices without VAT", Plaats::Order, ExclusiefBTW, "N", R(12.10, 10, "T"), {121, 0}},
    {"an empty price choice is without VAT", Plaats::Order, KeuzeLeeg, "N", R(12.10, 10, "H"), {121, 0}},
    // Credit lines.
    {"credit line", Plaats::Order, InclusiefBTW, "N", R(12.10, 10, "H", {}, "C"), {-100, 0}},
    {"credit line with discount", Plaats::Order, InclusiefBTW, "J", R(12.10, 10, "H", 10, "C"), {-90, -10}},
    {"code R is no credit", Plaats::Order, InclusiefBTW, "N", R(12.10, 10, "H", {}, "R"), {100, 0}},
    // The order's discount choice and the line's discount.
    {"discount granted", Plaats::Order, InclusiefBTW, "J", R(12.10, 10, "H", 10), {90, 10}},
    {"discount not granted", Plaats::Order, InclusiefBTW, "N", R(12.10, 10, "H", 10), {100, 0}},
    {"choice empty grants none", Plaats::Order, InclusiefBTW, "", R(12.10, 10, "H", 10), {100, 0}},
    {"lower-case choice grants none", Plaats::Order, InclusiefBTW, "j", R(12.10, 10, "H", 10), {100, 0}},
    {"empty discount", Plaats::Order, InclusiefBTW, "J", R(12.10, 10, "H"), {100, 0}},
    {"discount 0", Plaats::Order, InclusiefBTW, "J", R(12.10, 10, "H", 0), {100, 0}},
    {"discount 100", Plaats::Order, ExclusiefBTW, "J", R(2.5, 4, "L", 100), {0, 10}},
    {"missing price and quantity", Plaats::Order, InclusiefBTW, "J", R(0, 0, "H", 10), {0, 0}},
    // The work-table rows hold credit quantities negative already.
    {"per article ignores the credit code", Plaats::PerArtikel, InclusiefBTW, "N", R(12.10, 10, "H", {}, "C"),
     {100, 0}},
    {"per article, negative quantity", Plaats::PerArtikel, InclusiefBTW, "J", R(12.10, -10, "H", 10), {-90, -10}},
    {"per article, no VAT code", Plaats::PerArtikel, InclusiefBTW, "N", R(12.10, 10, "T"), {0, 0}},
    {"week ignores the credit code", Plaats::Week, InclusiefBTW, "N", R(12.10, 10, "H", {}, "C"), {100, 0}},
    // The week row computes with four decimals.
    {"week price of five decimals", Plaats::Week, ExclusiefBTW, "N", R(0.12346, 100, "H"), {12.35, 0}},
    {"week quantity of five decimals", Plaats::Week, ExclusiefBTW, "N", R(1, 2.00005, "H"), {2.0001, 0}},
    {"week discount of five decimals", Plaats::Week, ExclusiefBTW, "J", R(1, 100, "H", 7.55555), {92.4444, 7.5556}},
    {"week VAT rate of five decimals", Plaats::Week, PrijsKonstanten{QStringLiteral("N"), 21.00004, 9}, "N",
     R(12.10, 10, "H"), {100, 0}},
    {"the same price per article keeps its decimals", Plaats::PerArtikel, ExclusiefBTW, "N", R(0.12346, 100, "H"),
     {12.346, 0}},
};

TEST(NettoRegelBedrag, GivesTheNetAmountAndTheDiscountOfEachCase)
{
    for (const Geval &g : gevallen) {
        // Adds the case's name to a failure, since the assertions below are shared by the whole
        // table.
        SCOPED_TRACE(g.naam);
        const QString keuze = QString::fromLatin1(g.kortingKeuze);
        RegelBedrag uit;
        // The functions take the same three arguments; what differs is the credit code, which the
        // order's function alone acts on, and the four decimals of the week's.
        switch (g.plaats) {
        case Plaats::Order: uit = NettoRegelBedrag(g.konstanten, keuze, g.regel); break;
        case Plaats::PerArtikel: uit = NettoRegelBedragPerArtikel(g.konstanten, keuze, g.regel); break;
        case Plaats::Week: uit = NettoRegelBedragWeek(g.konstanten, keuze, g.regel); break;
        }
        // The margin absorbs binary fractions such as 12.10 / 1.21, yet is far smaller than the
        // 0.004 between 12.35 and 12.346, so a rounding in the wrong place still fails.
        EXPECT_NEAR(uit.Netto, g.verwacht.Netto, 1e-9);
        EXPECT_NEAR(uit.Korting, g.verwacht.Korting, 1e-9);
    }
}

TEST(NettoRegelBedrag, IsNotRounded)
{
    // 3 x 1/3 of a price with VAT: the amount keeps every decimal.
    const RegelBedrag b = NettoRegelBedrag(InclusiefBTW, QStringLiteral("N"), R(1.0, 1, "H"));
    // 1.0 / 1.21 is 0.8264462..., so an amount cut to cents (0.83) or to four decimals (0.8264)
    // would fail this near-exact comparison.
    EXPECT_DOUBLE_EQ(b.Netto, 1.0 / 1.21);
}

TEST(OpCentenAfgerond, RoundsAsTheAmountIsWrittenAHalfAwayFromZero)
{
    // Rounding the binary value itself would turn 1.005 into 1.00, because it is held just below
    // the half. The expected values follow the decimal notation instead, and a negative half moves
    // away from zero: -0.125 becomes -0.13.
    const struct {
        double in, uit;
    } gevallen[] = {
        {1.005, 1.01},   // held as 1.00499999..., written 1,005
        {0.015, 0.02},   {0.125, 0.13}, {-0.125, -0.13}, {2.675, 2.68}, {1.155, 1.16},
        {-0.004, 0.0},   {100, 100},    {123456789.125, 123456789.13},  // more than ten digits
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.in);
        EXPECT_DOUBLE_EQ(OpCentenAfgerond(g.in), g.uit);
    }
    // The comparison above treats -0.0 and 0.0 as equal, so the sign needs a check of its own:
    // -0.004 must not come out as a negative zero.
    EXPECT_FALSE(std::signbit(OpCentenAfgerond(-0.004)));
    // Infinity has no cents to round; it has to come through as infinite.
    EXPECT_TRUE(std::isinf(OpCentenAfgerond(std::numeric_limits<double>::infinity())));
}

// The VAT taken out of a price that includes it, by the line's code.
TEST(RegelBedrag, PriceWithoutVatByTheLinesCode)
{
    // The star presumes that a price came back, which holds for the codes H and L: 12.10 / 1.21
    // and 10.90 / 1.09 both give 10.
    EXPECT_DOUBLE_EQ(*PrijsZonderBTW(12.10, QStringLiteral("H"), 21, 9), 10);
    EXPECT_DOUBLE_EQ(*PrijsZonderBTW(10.90, QStringLiteral("L"), 21, 9), 10);
    // Code N carries no VAT, so the price returns unchanged. Comparing the optional itself also
    // proves that it holds a value.
    EXPECT_EQ(PrijsZonderBTW(10, QStringLiteral("N"), 21, 9), 10);
    EXPECT_EQ(PrijsZonderBTW(10, QStringLiteral("T"), 21, 9), std::nullopt);
    EXPECT_EQ(PrijsZonderBTW(10, QString(), 21, 9), std::nullopt);
    // "HH" shows that the whole code is compared and not just its first letter.
    EXPECT_EQ(PrijsZonderBTW(10, QStringLiteral("HH"), 21, 9), std::nullopt);
}

// A quantity, price or discount that is no finite number is refused,
// naming the order and the line; finite ones pass.
TEST(RegelBedrag, AnAmountThatIsNoFiniteNumberIsRefusedNamingOrderAndLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The last row has two bad numbers: 1e308 * 10 overflows to infinity and the quantity is nan.
    // Its message names the quantity, which fixes the order of the checks: quantity before price.
    const struct {
        FaktuurRegel regel;
        const char *melding; // null: accepted
    } gevallen[] = {
        {R(1.5, 2, "L"), nullptr},
        {R(1.5, 2, "L", 10), nullptr},
        {R(1.5, nan, "L"), "Order 4, regel 2: het aantal is geen geldig getal (nan)."},
        {R(inf, 2, "L"), "Order 4, regel 2: de prijs is geen geldig getal (inf)."},
        {R(-inf, 2, "L"), "Order 4, regel 2: de prijs is geen geldig getal (-inf)."},
        {R(1.5, 2, "L", nan), "Order 4, regel 2: de korting is geen geldig getal (nan)."},
        {R(1e308 * 10, nan, "L"), "Order 4, regel 2: het aantal is geen geldig getal (nan)."},
    };
    for (const auto &g : gevallen) {
        try {
            ControleerGetallen(4, 2, g.regel);
            // Reached when nothing was thrown, so a row that expects a message fails here.
            EXPECT_EQ(g.melding, nullptr) << "accepted";
        } catch (const LoopWeigering &e) {
            // Stops at an unexpected refusal and shows its text, before the missing expected
            // message is used to build a string.
            ASSERT_NE(g.melding, nullptr) << e.what();
            EXPECT_EQ(e.Melding, QString::fromLatin1(g.melding) + QStringLiteral(" Er is niets gewijzigd; verbeter eerst de regel."));
        }
    }
}

} // namespace
