// Splitting an auction line item: the checks of the split window, the line
// item rewritten for the first clock customer and new ones for the others
// with scaled quantities, amounts and containers, and the numbers a split
// may take.

#include "veiling/vbafixture.h"

#include "orders/veiling/vbasplitsing.h"

#include <gtest/gtest.h>

using namespace vbasplitsing;

namespace {

// Each test stores auction lines with Regel, splits one through Splits and reads the outcome back
// with Rij or Items, so the checks look at what stands in VBAFact and not at what is left in
// memory.
class VBASplitsing : public VBAFixture {
protected:
    // 10 packages of 50 at 0,20 with one container of 10 at 2,50.
    void Regel(int regelNr, double aantEenh = 10)
    {
        // Bedrag is stored as 99 although 500 x 0,2 is 100. The 60 and 40 expected after a split
        // in 6 and 4 therefore come from quantity times price; scaling the stored 99 would give
        // 59,4 and 39,6.
        Item(regelNr, QString(), "12345", "ROSA", aantEenh * 50, 0.2,
             Waarden{{"AantEenh", aantEenh}, {"AantPerEenh", 50.0}, {"Bedrag", 99.0}} +
                 Fust(1, "AH", "Deense kar", 10, 2.5) + Fust(2, "AS", "Hoes", 0, 7));
    }

    bool Splits(int regelNr, const QList<SplitsRij> &rijen)
    {
        db::Table t(&Zarn(), "VBAFact.DB");
        t.open();
        // An EXPECT, since gtest allows ASSERT only in functions returning void; the split is
        // still called when the row is missing.
        EXPECT_TRUE(t.locate("RegelNr", regelNr));
        const bool goed = vbasplitsing::Splits(t, rijen);
        // After new rows are inserted, or the split is refused, the table must still stand on the
        // row that was split.
        EXPECT_EQ(t.fieldByName("RegelNr").asInteger(), regelNr);
        return goed;
    }

    // Returns an empty map when the number does not exist; its fields then read as null and 0.
    QVariantMap Rij(int regelNr)
    {
        for (const QVariantMap &m : Items())
            if (m["RegelNr"].toInt() == regelNr)
                return m;
        return {};
    }

    static QList<SplitsRij> Rijen(std::initializer_list<SplitsRij> r)
    {
        QList<SplitsRij> l(r);
        // Filled up with empty rows to AantalRijen, so a test names only the rows it uses.
        while (l.size() < AantalRijen)
            l << SplitsRij{};
        return l;
    }
};

TEST(VBASplitsControle, ChecksTheSumFirstThenEachRowsCode)
{
    struct Geval {
        double aantEenh;
        QList<SplitsRij> rijen;
        QString melding;
        int rij;
    };
    // The row is counted from 0 and is -1 when no single row is to blame. In the fourth case 6 + 0
    // + 4 makes 10, CD without packages is accepted, and row 2 has packages but no code.
    const Geval gevallen[] = {
        {10, {{"AB", 6}, {"CD", 4}, {}, {}, {}}, QString(), -1},
        {10, {{"AB", 6}, {"CD", 3}, {}, {}, {}}, NietVolledigMelding, -1},
        // The sum comes first, even with a code missing.
        {10, {{"AB", 6}, {"", 3}, {}, {}, {}}, NietVolledigMelding, -1},
        {10, {{"AB", 6}, {"CD", 0}, {"", 4}, {}, {}}, NaamNietIngevuldMelding, 2},
        {10, {{"", 10}, {}, {}, {}, {}}, NaamNietIngevuldMelding, 0},
        // Packages that are no whole number cannot be split.
        {2.5, {{"AB", 2}, {}, {}, {}, {}}, NietVolledigMelding, -1},
        {0, {{}, {}, {}, {}, {}}, QString(), -1},
    };
    for (const Geval &g : gevallen) {
        const Controle c = Controleer(g.aantEenh, g.rijen);
        EXPECT_EQ(c.melding, g.melding) << g.aantEenh << " " << g.rijen[0].eenheden;
        EXPECT_EQ(c.rij, g.rij) << g.aantEenh << " " << g.rijen[0].eenheden;
    }
    EXPECT_FALSE(HeeftEenheden({{}, {}, {}, {}, {}}));
    EXPECT_TRUE(HeeftEenheden({{}, {"AB", 1}, {}, {}, {}}));
}

TEST_F(VBASplitsing, TheLineItemBecomesTheFirstCustomersAndANewOneTheSecondsWithScaledContainers)
{
    Regel(10);
    Regel(20);
    ASSERT_TRUE(Splits(10, Rijen({{"AB", 6}, {"CD", 4}})));

    const QList<QVariantMap> items = Items();
    ASSERT_EQ(items.size(), 3);
    const QVariantMap a = Rij(10), b = Rij(11);
    EXPECT_EQ(a["Klant"].toString(), "AB");
    EXPECT_DOUBLE_EQ(a["AantEenh"].toDouble(), 6);
    EXPECT_DOUBLE_EQ(a["AantTot"].toDouble(), 300);
    EXPECT_DOUBLE_EQ(a["Bedrag"].toDouble(), 60);
    // 10 containers x 6/10 gives 6, which at 2,50 is 15; the other part gets 4 and 10, so together
    // they keep the original 25.
    EXPECT_DOUBLE_EQ(a["FustAantal1"].toDouble(), 6);
    EXPECT_DOUBLE_EQ(a["FustTotaal1"].toDouble(), 15);
    // A container without quantity keeps its values on the row itself.
    EXPECT_DOUBLE_EQ(a["FustTotaal2"].toDouble(), 0);

    EXPECT_EQ(b["Klant"].toString(), "CD");
    EXPECT_DOUBLE_EQ(b["AantEenh"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(b["AantTot"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(b["Bedrag"].toDouble(), 40);
    EXPECT_DOUBLE_EQ(b["FustAantal1"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(b["FustTotaal1"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(b["FustAantal2"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(b["FustTotaal2"].toDouble(), 0);
    for (const char *veld : {"FactDatum", "FactTijd", "Factuur-ID", "KlokNr", "Tijd", "ArtKode", "ArtOmschr",
                             "AantPerEenh", "Prijs", "Btw", "FustCode", "FustCode1", "FustOmschr1", "FustPrijs1",
                             "FustCode2", "FustOmschr2", "FustPrijs2"})
        EXPECT_EQ(b[veld], a[veld]) << veld;
    // The next line item is left alone.
    EXPECT_DOUBLE_EQ(Rij(20)["AantEenh"].toDouble(), 10);
    EXPECT_TRUE(Rij(20)["Klant"].isNull());
}

TEST_F(VBASplitsing, RowsWithoutPackagesTakeNoNumber)
{
    Regel(10);
    // EF has no packages and is skipped without leaving a gap: CD takes 11 and GH takes 12.
    ASSERT_TRUE(Splits(10, Rijen({{"AB", 5}, {"CD", 2}, {"EF", 0}, {"GH", 3}})));
    EXPECT_EQ(Items().size(), 3);
    EXPECT_EQ(Rij(11)["Klant"].toString(), "CD");
    EXPECT_EQ(Rij(12)["Klant"].toString(), "GH");
    EXPECT_DOUBLE_EQ(Rij(12)["AantEenh"].toDouble(), 3);
}

TEST_F(VBASplitsing, AFirstRowWithoutPackagesKeepsItsPlaceAndTheNewRowCarriesEverything)
{
    Regel(10);
    ASSERT_TRUE(Splits(10, Rijen({{"", 0}, {"CD", 10}})));
    // The empty first row is not deleted: row 10 stays, with null as its code and zero quantities.
    EXPECT_TRUE(Rij(10)["Klant"].isNull());
    EXPECT_DOUBLE_EQ(Rij(10)["AantEenh"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(Rij(10)["FustAantal1"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(Rij(11)["AantEenh"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(Rij(11)["Bedrag"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(Rij(11)["FustTotaal1"].toDouble(), 25);
}

TEST_F(VBASplitsing, ASplitRowTakesTheFreeNumbersBelowTheNextTenOrIsRefused)
{
    Regel(10);
    ASSERT_TRUE(Splits(10, Rijen({{"AB", 8}, {"CD", 2}})));
    // Row 11 split again, and row 10 once more: the free numbers after each.
    ASSERT_TRUE(Splits(11, Rijen({{"CD", 1}, {"EF", 1}})));
    EXPECT_EQ(Rij(12)["Klant"].toString(), "EF");
    // Row 10 now holds 8 packages, split as 4 + 2 + 2. Numbers 11 and 12 are taken by the earlier
    // splits, so the new rows get 13 and 14.
    ASSERT_TRUE(Splits(10, Rijen({{"AB", 4}, {"GH", 2}, {"IJ", 2}})));
    EXPECT_EQ(Rij(13)["Klant"].toString(), "GH");
    EXPECT_EQ(Rij(14)["Klant"].toString(), "IJ");
    EXPECT_EQ(Items().size(), 5);

    db::Table t(&Zarn(), "VBAFact.DB");
    t.open();
    // 13 and 14 are in use and 20 opens the next ten, which leaves 15 to 19; after 19 nothing is
    // left.
    EXPECT_EQ(VrijeRegelNummers(t, 12), (QList<int>{15, 16, 17, 18, 19}));
    EXPECT_TRUE(VrijeRegelNummers(t, 19).isEmpty());
    t.close();

    // A row just below the next ten has no number left: nothing changes.
    Regel(19, 5);
    // The one new row needs a number after 19, so the shortage has to be found before row 19
    // itself is rewritten for AB.
    EXPECT_FALSE(Splits(19, Rijen({{"AB", 4}, {"CD", 1}})));
    EXPECT_DOUBLE_EQ(Rij(19)["AantEenh"].toDouble(), 5);
    EXPECT_TRUE(Rij(19)["Klant"].isNull());
    EXPECT_EQ(Items().size(), 6);
}

} // namespace
