// An order line on the production lists: which lines count, their groups
// (the unknown group "ONBKND"), a contained article one level deep, the range
// of production groups, and the sums in the list (to cents) and in the list
// per route (as they are).

#include "../produktiefixture.h"

#include "production/baklijst/orderregelboeking.h"

#include <vector>

namespace {

using baklijst::Boeking;
using baklijst::Orderregel;

// Adds to the bread and pastry groups the rows that go wrong in one way each: a group without
// department, without production group or in other case, and boxes whose contained article is
// missing, has no group or has count 0.
class Boeken : public produktiefixture::Bedrijf
{
protected:
    void SetUp() override
    {
        Bedrijf::SetUp();
        BroodEnBanket();
        // An artgpn row holds the article group, its production group and its description. PIET
        // gets no department here, so the booking keeps PIET as code but takes the unknown group's
        // description.
        Voeg("artgpn", {"PX", "PIET", "Piet zonder afdeling"});
        Voeg("artgpn", {"LG", QVariant(), "Zonder produktiegroep"});
        // The production group is in lower case on purpose: the booking keeps "brood" as written,
        // yet finds the description Broodafdeling.
        Voeg("artgpn", {"KL", "brood", "Klein brood"});
        Artikel(1, "Wit", "BR");
        // The last two arguments are the contained article and how many of it go in one box: 6
        // boxes of article 10 become 6 * 0.5 = 3 of article 20.
        Artikel(10, "Doos bollen", "BR", 20, 0.5);
        Artikel(20, "Bol", "BK");
        // Article 99 is not added, so a line for this box is booked as the box itself, with its
        // own quantity.
        Artikel(30, "Doos van niets", "BR", 99, 2);
        Artikel(40, "Doos klein", "BR", 41, 3);
        // The group "br" differs in case from "BR". On an order line that still finds the group,
        // but taken from a contained article it does not, and the booking falls to ONBKND.
        Artikel(41, "Klein", "br");
        Artikel(50, "Niet gevuld", "BR", 20, 0);
        Artikel(60, "Doos zonder groep", "BR", 61, 2);
        Artikel(61, "Groeploos", QVariant());
    }
};

// The defaults make a line that is booked, so a test names just the property it varies.
Orderregel Regel(int artikel, const QString &groep, double aantal = 2, const QString &type = QStringLiteral("N"),
                 const QString &brc = QStringLiteral("B"))
{
    Orderregel r;
    r.type = type;
    r.aantal = aantal;
    r.brcKode = brc;
    r.artikelKode = artikel;
    r.artikelOmschrijving = QStringLiteral("Regel %1").arg(artikel);
    r.artikelGroepKode = groep;
    r.opmerking = QStringLiteral("opm");
    return r;
}

TEST_F(Boeken, EachLineIsBookedUnderItsGroupsOrTheContainedArticleOrNotAtAll)
{
    // The widest range used here. Three blanks as lower bound still shut out an empty production
    // group, which is how the line with group LG drops out.
    const baklijst::Produktiegroepen alles{QStringLiteral("   "), QStringLiteral("zzzzzzzz")};
    // For a line that is not booked the expected texts and numbers are fillers: the loop goes on
    // to the next case before comparing them.
    const struct {
        const char *geval;
        Orderregel regel;
        bool geboekt;
        const char *pg, *ag;
        int artikel;
        const char *oms, *pgOms, *agOms;
        double aantal;
    } gevallen[] = {
        {"an article", Regel(1, "BR"), true, "BROOD", "BR", 1, "Regel 1", "Broodafdeling", "Brood", 2},
        {"group in other case", Regel(1, "br"), true, "BROOD", "br", 1, "Regel 1", "Broodafdeling", "Brood", 2},
        {"production group in other case", Regel(1, "KL"), true, "brood", "KL", 1, "Regel 1", "Broodafdeling",
         "Klein brood", 2},
        {"sorting", Regel(1, "BR", 2, "S"), false, "", "", 0, "", "", "", 0},
        {"text line", Regel(1, "BR", 2, "T"), false, "", "", 0, "", "", "", 0},
        {"sorting component", Regel(1, "BR", 2, "B"), true, "BROOD", "BR", 1, "Regel 1", "Broodafdeling", "Brood", 2},
        {"credit line", Regel(1, "BR", 2, "N", "C"), false, "", "", 0, "", "", "", 0},
        {"third code", Regel(1, "BR", 2, "N", "R"), true, "BROOD", "BR", 1, "Regel 1", "Broodafdeling", "Brood", 2},
        {"lower-case credit code", Regel(1, "BR", 2, "N", "c"), true, "BROOD", "BR", 1, "Regel 1", "Broodafdeling",
         "Brood", 2},
        {"quantity 0", Regel(1, "BR", 0), false, "", "", 0, "", "", "", 0},
        {"quantity below 0", Regel(1, "BR", -1), false, "", "", 0, "", "", "", 0},
        {"unknown article group", Regel(1, "ZZ"), true, "ONBKND", "ZZ", 1, "Regel 1", "Onbekende produktiegroep",
         "Onbekende artikelgroep", 2},
        {"unknown production group", Regel(1, "PX"), true, "PIET", "PX", 1, "Regel 1", "Onbekende produktiegroep",
         "Piet zonder afdeling", 2},
        {"no production group, below three blanks", Regel(1, "LG"), false, "", "", 0, "", "", "", 0},
        {"contained article", Regel(10, "BR", 6), true, "BANKET", "BK", 20, "Bol", "Banketafdeling", "Banket", 3},
        {"contained article missing", Regel(30, "BR", 6), true, "BROOD", "BR", 30, "Regel 30", "Broodafdeling",
         "Brood", 6},
        {"contained article's group exact", Regel(40, "BR", 2), true, "ONBKND", "br", 41, "Klein",
         "Onbekende produktiegroep", "Onbekende artikelgroep", 6},
        {"contained count 0", Regel(50, "BR", 2), true, "BROOD", "BR", 50, "Regel 50", "Broodafdeling", "Brood", 2},
        {"contained article without group", Regel(60, "BR", 2), true, "ONBKND", "ONBKND", 61, "Groeploos",
         "Onbekende produktiegroep", "Onbekende artikelgroep", 4},
        {"unknown article", Regel(77, "BK", 1.5), true, "BANKET", "BK", 77, "Regel 77", "Banketafdeling", "Banket",
         1.5},
    };
    // One object books the whole table of cases, so anything it carried over from one line to the
    // next would show up as a wrong group or description.
    baklijst::OrderregelBoeking boeking(zarn);
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.geval);
        const std::optional<Boeking> b = boeking.Boek(g.regel, alles);
        // Fatal, because the comparisons below read through b.
        ASSERT_EQ(b.has_value(), g.geboekt);
        if (!b)
            continue;
        EXPECT_EQ(b->produktiegroepKode, QString::fromUtf8(g.pg));
        EXPECT_EQ(b->artikelgroepKode, QString::fromUtf8(g.ag));
        EXPECT_EQ(b->artikelKode, g.artikel);
        EXPECT_EQ(b->artikelOmschrijving, QString::fromUtf8(g.oms));
        EXPECT_EQ(b->pgOmschrijving, QString::fromUtf8(g.pgOms));
        EXPECT_EQ(b->agOmschrijving, QString::fromUtf8(g.agOms));
        // The remark comes from the order line, also where the article and its description come
        // from the contained article.
        EXPECT_EQ(b->opmerking, QStringLiteral("opm"));
        EXPECT_DOUBLE_EQ(b->aantal, g.aantal);
    }
}

TEST_F(Boeken, TheRangeComparesInCapitalsAndLetsTheUnknownGroupPastTheUpperBound)
{
    // A longer text sorts after its own beginning, so BROOD lies above the upper bound "B". ONBKND
    // skips the upper bound but not the lower one: from "O" it is in, from "P" it is out. The
    // exception holds for the code in capitals; "onbknd" is compared like other groups and falls
    // above "A".
    const struct {
        const char *groep, *van, *tot;
        bool binnen;
    } gevallen[] = {
        {"BROOD", "   ", "zzzzzzzz", true},
        {"", "   ", "zzzzzzzz", false},
        {"", "", "zzzzzzzz", true},
        {"brood", "BROOD", "BROOD", true},
        {"BROOD", "brood", "brood", true},
        {"BANKET", "brood", "zzzzzzzz", false},
        {"BROOD", "A", "B", false},
        {"ONBKND", "   ", "zzzzzzzz", true},
        {"ONBKND", "   ", "A", true},
        {"ONBKND", "P", "zzzzzzzz", false},
        {"ONBKND", "O", "A", true},
        {"onbknd", "   ", "A", false},
        {"\xc3\xa9", "   ", "zzzzzzzz", false}, // only a to z are capitalised: é stays above Z
    };
    for (const auto &g : gevallen) {
        const baklijst::Produktiegroepen bereik{QString::fromUtf8(g.van), QString::fromUtf8(g.tot)};
        EXPECT_EQ(bereik.Bevat(QString::fromUtf8(g.groep)), g.binnen) << g.groep << " " << g.van << " " << g.tot;
    }
}

TEST_F(Boeken, ALineOutsideTheRangeIsNotBookedAndTheUnknownGroupFollowsItsRule)
{
    baklijst::OrderregelBoeking boeking(zarn);
    // From P upwards PIET is in. BROOD and ONBKND both sort below P, and the unknown group has no
    // exception at that end.
    const baklijst::Produktiegroepen vanafP{QStringLiteral("P"), QStringLiteral("zzzzzzzz")};
    EXPECT_FALSE(boeking.Boek(Regel(1, "ZZ"), vanafP));
    EXPECT_FALSE(boeking.Boek(Regel(1, "BR"), vanafP));
    EXPECT_TRUE(boeking.Boek(Regel(1, "PX"), vanafP));
    // Both BROOD and ONBKND sort after A, but the unknown group is let past the upper bound.
    const baklijst::Produktiegroepen totA{QStringLiteral("   "), QStringLiteral("A")};
    EXPECT_TRUE(boeking.Boek(Regel(1, "ZZ"), totA));
    EXPECT_FALSE(boeking.Boek(Regel(1, "BR"), totA));
    // The range takes the group as booked: the contained article's.
    const baklijst::Produktiegroepen banket{QStringLiteral("BANKET"), QStringLiteral("BANKET")};
    // Going by the line's own group BR this would be BROOD and fall outside; the contained article
    // 20 makes it BANKET.
    EXPECT_TRUE(boeking.Boek(Regel(10, "BR", 6), banket));
    EXPECT_FALSE(boeking.Boek(Regel(1, "BR"), banket));
}

TEST(Centen, RoundHalvesAwayFromZeroAsWritten)
{
    // Values such as 1.005 and 2.675 are held in a double as slightly less than written, so
    // rounding the bare binary value would give 1.00 and 2.67. The expected results follow the
    // decimal notation, and negative halves go away from zero too.
    const struct {
        double waarde, centen;
    } gevallen[] = {{0.125, 0.13}, {0.015, 0.02}, {2.675, 2.68}, {1.005, 1.01}, {-0.125, -0.13},
                    {0.666, 0.67}, {3, 3},        {0.004, 0}};
    for (const auto &g : gevallen)
        EXPECT_DOUBLE_EQ(baklijst::OpCenten(g.waarde), g.centen) << g.waarde;
}

// The group and article codes are fixed, so two bookings fall on the same row of the list exactly
// when their remarks are equal. The description can differ without making a new row.
Boeking Geboekt(const QString &opmerking, double aantal, const QString &oms = QStringLiteral("Wit"))
{
    Boeking b;
    b.produktiegroepKode = QStringLiteral("BROOD");
    b.artikelgroepKode = QStringLiteral("BR");
    b.artikelKode = 1;
    b.opmerking = opmerking;
    b.artikelOmschrijving = oms;
    b.pgOmschrijving = QStringLiteral("Broodafdeling");
    b.agOmschrijving = QStringLiteral("Brood");
    b.aantal = aantal;
    return b;
}

// What the list tests compare of a row; route stays 0 for the list that has no route.
struct Rij {
    QString opmerking, oms;
    double aantal;
    int route = 0;
};

std::vector<Rij> Rijen(db::Table &t, bool perRoute)
{
    std::vector<Rij> uit;
    // Starts with first() because adding up may have left the table on another row. The rows come
    // in the table's own order, which the tests rely on when they index the result.
    for (t.first(); !t.eof(); t.next())
        uit.push_back({t.fieldByName(QStringLiteral("Opmerking")).asString(),
                       t.fieldByName(QStringLiteral("ArtikelOmschrijving")).asString(),
                       t.fieldByName(QStringLiteral("Aantal")).asFloat(),
                       perRoute ? t.fieldByName(QStringLiteral("RouteKode")).asInteger() : 0});
    return uit;
}

TEST_F(Boeken, TheListSumsPerKeyToCentsWithTheFirstLinesDescriptions)
{
    db::Table baklst(&zarn, QStringLiteral("baklst"));
    baklst.open();
    // Each addition is rounded before it is stored: 0.333 becomes 0.33, and 0.33 + 0.333 = 0.663
    // becomes 0.66. Rounding just the total of 0.666 would give 0.67.
    baklijst::TelOp(baklst, Geboekt(QString(), 0.333));
    baklijst::TelOp(baklst, Geboekt(QString(), 0.333, QStringLiteral("Later")));
    baklijst::TelOp(baklst, Geboekt(QStringLiteral("gesneden"), 1.005));
    baklijst::TelOp(baklst, Geboekt(QStringLiteral("ongesneden"), 2));
    const std::vector<Rij> rijen = Rijen(baklst, false);
    ASSERT_EQ(rijen.size(), 3u);
    EXPECT_EQ(rijen[0].opmerking, QString());
    EXPECT_EQ(rijen[0].oms, QStringLiteral("Wit"));
    EXPECT_DOUBLE_EQ(rijen[0].aantal, 0.66); // 0.33, then 0.33 + 0.333
    EXPECT_EQ(rijen[1].opmerking, QStringLiteral("gesneden"));
    EXPECT_DOUBLE_EQ(rijen[1].aantal, 1.01);
    EXPECT_EQ(rijen[2].opmerking, QStringLiteral("ongesneden"));
    EXPECT_DOUBLE_EQ(rijen[2].aantal, 2);
}

TEST_F(Boeken, TheListPerRouteSumsPerRouteAsTheQuantitiesAre)
{
    db::Table tempTab(&zarn, QStringLiteral("TempTab"));
    // The table has to be made before the open below; constructing the db::Table above does not
    // need it to exist.
    db::recreateTable(zarn, production::TempTabDefinitie());
    tempTab.open();
    const baklijst::Route een{1, QStringLiteral("Noord")};
    const baklijst::Route twee{2, QStringLiteral("Zuid")};
    baklijst::TelOp(tempTab, een, Geboekt(QString(), 0.333));
    baklijst::TelOp(tempTab, een, Geboekt(QString(), 0.333, QStringLiteral("Later")));
    baklijst::TelOp(tempTab, twee, Geboekt(QString(), 0.333));
    // Added after the line of route 2 but expected before it: the rows follow the key, with the
    // route first, not the order of adding.
    baklijst::TelOp(tempTab, een, Geboekt(QStringLiteral("gesneden"), 1));
    const std::vector<Rij> rijen = Rijen(tempTab, true);
    ASSERT_EQ(rijen.size(), 3u);
    EXPECT_EQ(rijen[0].route, 1);
    EXPECT_EQ(rijen[0].oms, QStringLiteral("Wit"));
    // Written as a sum so that the expected value goes through the same arithmetic; to cents it
    // would be 0.67 or 0.66.
    EXPECT_DOUBLE_EQ(rijen[0].aantal, 0.333 + 0.333);
    EXPECT_EQ(rijen[1].route, 1);
    EXPECT_EQ(rijen[1].opmerking, QStringLiteral("gesneden"));
    EXPECT_EQ(rijen[2].route, 2);
    EXPECT_DOUBLE_EQ(rijen[2].aantal, 0.333);
    // The route alone is enough to find a row, as it leads the key.
    ASSERT_TRUE(tempTab.findKey({2}));
    EXPECT_EQ(tempTab.fieldByName(QStringLiteral("RouteOmschrijving")).asString(), QStringLiteral("Zuid"));
}

} // namespace
