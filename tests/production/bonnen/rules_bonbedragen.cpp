// A delivery note's unit price, line amount and totals per remark marker.

#include "production/bonnen/bonbedragen.h"

#include <gtest/gtest.h>

namespace {

using bonnen::BonOrder;
using invoicing::FaktuurRegel;
using invoicing::PrijsKonstanten;

// Runs one table of cases through both functions, so that the price and the amount of a line are
// checked under the same conditions.
TEST(BonBedragen, PriceAndAmountOverVatDiscountAndPriceChoice)
{
    // The first value is the choice for prices excluding VAT, followed by the high and the low
    // rate. With "N" the VAT is taken out of the price: 1.19 at 19 % gives 1.00. An empty choice
    // counts as "J".
    const PrijsKonstanten inclusief{QStringLiteral("N"), 19, 6};
    const PrijsKonstanten exclusief{QStringLiteral("J"), 19, 6};
    const PrijsKonstanten leeg{QString(), 19, 6};
    // A discount needs both "J" on the order and a percentage on the line: 2.50 less 10 % is 2.25,
    // times 4 is 9.00. Price choice "B" skips discount and VAT alike. The amount comes from the
    // unrounded price: 3 x 0.335 = 1.005 gives 1.01, where 3 x 0.34 would give 1.02.
    const struct {
        const char *naam;
        PrijsKonstanten k;
        const char *korting;
        const char *prijsOpAB;
        double aantal;
        double prijs;
        const char *btw;
        // Left empty, the line has no discount value, and the price stays whole even if the order
        // grants discount.
        std::optional<double> procent;
        double verwachtPrijs;
        double verwachtBedrag;
    } cases[] = {
        {"high rate incl. VAT", inclusief, "N", "J", 1, 1.19, "H", {}, 1.00, 1.00},
        {"low rate incl. VAT", inclusief, "N", "J", 2, 1.06, "L", {}, 1.00, 2.00},
        {"no VAT incl. VAT", inclusief, "N", "J", 2, 1.25, "N", {}, 1.25, 2.50},
        {"unknown code incl. VAT", inclusief, "N", "J", 2, 1.25, "T", {}, 0, 0},
        {"excl. VAT", exclusief, "N", "J", 3, 1.19, "H", {}, 1.19, 3.57},
        {"empty choice is excl.", leeg, "N", "J", 3, 1.19, "H", {}, 1.19, 3.57},
        {"discount granted", exclusief, "J", "J", 4, 2.50, "L", 10, 2.25, 9.00},
        {"discount not granted", exclusief, "N", "J", 4, 2.50, "L", 10, 2.50, 10.00},
        {"no discount value", exclusief, "J", "J", 4, 2.50, "L", {}, 2.50, 10.00},
        {"discount with VAT out", inclusief, "J", "J", 1, 2.38, "H", 50, 1.00, 1.00},
        {"stored prices", inclusief, "J", "B", 3, 2.50, "H", 10, 2.50, 7.50},
        {"stored prices, unknown code", inclusief, "N", "B", 3, 2.50, "T", {}, 2.50, 7.50},
        {"rounded to cents", exclusief, "N", "J", 3, 0.335, "L", {}, 0.34, 1.01},
        {"a half away from zero", exclusief, "N", "J", 1, 0.125, "L", {}, 0.13, 0.13},
    };
    for (const auto &c : cases) {
        const BonOrder order{QString::fromLatin1(c.korting), QString::fromLatin1(c.prijsOpAB)};
        FaktuurRegel r;
        r.Aantal = c.aantal;
        r.Prijs = c.prijs;
        r.BTW = QString::fromLatin1(c.btw);
        r.Korting = c.procent;
        EXPECT_DOUBLE_EQ(bonnen::BerekenPrijs(c.k, order, r), c.verwachtPrijs) << c.naam;
        EXPECT_DOUBLE_EQ(bonnen::BerekenBedrag(c.k, order, r), c.verwachtBedrag) << c.naam;
    }
}

// The amount of a credit line stays positive, 2 x 1.50 = 3.00, so a caller that wants credits left
// out or subtracted has to look at BRCKode itself.
TEST(BonBedragen, ACreditLineIsNotNegated)
{
    FaktuurRegel r;
    r.Aantal = 2;
    r.Prijs = 1.5;
    r.BTW = QStringLiteral("N");
    r.BRCKode = QStringLiteral("C");
    EXPECT_DOUBLE_EQ(bonnen::BerekenBedrag({QStringLiteral("J"), 19, 6}, {QStringLiteral("N"), QStringLiteral("J")}, r),
                     3.0);
}

// Only a capital "N" hides the prices; the comparison is case-sensitive, so "n" still shows them,
// as does an empty choice.
TEST(BonBedragen, PricesShowUnlessTheChoiceIsN)
{
    EXPECT_FALSE(bonnen::PrijzenOpBon({QString(), QStringLiteral("N")}));
    for (const char *keuze : {"J", "B", "", "n"})
        EXPECT_TRUE(bonnen::PrijzenOpBon({QString(), QString::fromLatin1(keuze)})) << keuze;
}

// Totaal takes an amount once, but a remark with two markers adds it to both categories. Here the
// four categories come to 16.50 against a total of 15.50, so their sum is no check on Totaal.
TEST(BonBedragen, TotalsPerRemarkMarker)
{
    bonnen::BonTotalen t;
    t.Tel(10.00, QString());
    t.Tel(2.50, QStringLiteral("Kist (Statiegeld)"));
    t.Tel(1.25, QStringLiteral("Fust (Huur)"));
    t.Tel(0.75, QStringLiteral("Doos (Eenmalig)"));
    t.Tel(1.00, QStringLiteral("(Huur) en (Statiegeld)"));   // two markers: both
    EXPECT_DOUBLE_EQ(t.Totaal, 15.50);
    EXPECT_DOUBLE_EQ(t.Bloemen, 10.00);
    EXPECT_DOUBLE_EQ(t.Statiegeld, 3.50);
    EXPECT_DOUBLE_EQ(t.Huur, 2.25);
    EXPECT_DOUBLE_EQ(t.Eenmalig, 0.75);
    EXPECT_TRUE(t.CategorieenTonen());

    // A remark without a marker counts as no remark at all, and the categories stay hidden.
    bonnen::BonTotalen zonder;
    zonder.Tel(12345.67, QStringLiteral("gesneden"));
    zonder.Tel(0.01, QString());
    EXPECT_DOUBLE_EQ(zonder.Totaal, 12345.68) << "cents kept from 10 000 on";
    EXPECT_FALSE(zonder.CategorieenTonen());
}

} // namespace

TEST(BestelbonTotaal, PricesAsStoredAndTheLowRateVat)
{
    bonnen::BestelbonTotaal t;
    t.Tel(1.25, 2);
    t.Tel(0.50, 1);
    EXPECT_DOUBLE_EQ(t.Totaal, 3.00);
    bonnen::BestelbonTotaal btw;
    // The amount includes the VAT, so the tax is 10.60 x 6 / 106 = 0.60 and not 6 % of 10.60.
    btw.Tel(10.60, 1);
    EXPECT_DOUBLE_EQ(btw.BTW(6), 0.60);
    bonnen::BestelbonTotaal vier;
    // 3 x 0.33335 = 1.00005, which becomes 1.0001.
    vier.Tel(0.33335, 3);   // kept to four decimals
    EXPECT_DOUBLE_EQ(vier.Totaal, 1.0001);
}
