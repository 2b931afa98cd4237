// The rules of the mass price change on their own, without a window.

#include "catalogue/prijswijziging/prijswijzigingregels.h"
#include "platform/db/fields.h"
#include "platform/db/db.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace prijswijziging;

namespace {

// Tests the arithmetic and the run of the mass price change without opening a window. The first
// tests feed tables of values to the separate steps: computing a new price, reading the typed
// change and finding a range of groups. The fixture further down builds a small article table in a
// temporary folder, lets VoerUit change it and reads the prices back. An empty result from
// NieuwePrijs means that the price stays as it is, and the cases lean on that distinction
// throughout.
TEST(PrijsWijziging, NewPriceTable)
{
    const auto V = Richting::Verhoging;
    const auto L = Richting::Verlaging;
    const auto B = Soort::Bedrag;
    const auto P = Soort::Percentage;
    // A Mutatie is filled in the order direction, kind, decimals, value. The 1.005 case matters
    // because its binary value lies just below 1.005: multiplying by 100 and rounding would give
    // 1.00, while the expected result is 1.01. An article without a price is raised from zero, so
    // adding 0.5 gives 0.5.
    const struct {
        std::optional<double> prijs;
        Mutatie mutatie;
        std::optional<double> nieuw;
    } gevallen[] = {
        {1.234, {V, B, 2, 0.10}, 1.33},
        {1.234, {V, B, 3, 0.10}, 1.334},
        {1.50, {L, B, 2, 1.50}, std::nullopt},   // only when the price exceeds the change
        {1.51, {L, B, 2, 1.50}, 0.01},
        {1.00, {L, B, 2, 1.50}, std::nullopt},
        {1.504, {L, B, 2, 1.50}, std::nullopt},  // 0,004 is written as 0,00: the price stays
        {1.504, {L, B, 3, 1.50}, 0.004},
        {1.5049, {L, B, 3, 1.50}, 0.005},
        {1.5004, {L, B, 3, 1.50}, std::nullopt},  // 0,0004 is written as 0,000
        {2.00, {L, P, 2, 99.9}, std::nullopt},    // 0,002 is written as 0,00
        {2.00, {L, P, 3, 99.9}, 0.002},
        {2.00, {L, P, 2, 99.5}, 0.01},
        {2.50, {L, P, 2, 10}, 2.25},
        {2.50, {V, P, 2, 10}, 2.75},
        {2.50, {L, P, 2, 100}, std::nullopt},
        {2.50, {L, P, 2, 150}, std::nullopt},    // more than 100 %
        {2.50, {V, P, 3, 150}, 6.25},
        {1.005, {V, B, 2, 0}, 1.01},             // rounded as written, a half away from zero
        {std::nullopt, {V, B, 2, 0.5}, 0.5},
    };
    for (const auto &g : gevallen) {
        const auto n = NieuwePrijs(g.prijs, g.mutatie);
        // Has to be fatal and come before the comparison, since the expected value is dereferenced
        // below. A missing price is printed as -1.
        ASSERT_EQ(n.has_value(), g.nieuw.has_value()) << g.prijs.value_or(-1) << " " << g.mutatie.waarde;
        if (n) {
            EXPECT_DOUBLE_EQ(*n, *g.nieuw) << g.prijs.value_or(-1) << " " << g.mutatie.waarde;
        }
    }
}

// LeesMutatie returns a message when the change cannot be read and otherwise delivers the number
// through its last argument. Two blank fields give the general message whatever the kind; after
// that only the field of the chosen kind counts, so "10" as percentage does not help when an
// amount was chosen.
TEST(PrijsWijziging, ReadingTheChange)
{
    const struct {
        const char *bedrag, *percentage;
        Soort soort;
        const char *melding;   // nullptr: read
        double waarde;
    } gevallen[] = {
        {"", "", Soort::Bedrag, kGeenMutatieMelding, 0},
        {" ", "", Soort::Percentage, kGeenMutatieMelding, 0},
        {"", "10", Soort::Bedrag, kBedragOngeldigMelding, 0},
        {"1,2,3", "", Soort::Bedrag, kBedragOngeldigMelding, 0},
        {"0,5", "", Soort::Percentage, kPercentageOngeldigMelding, 0},
        {"", ",", Soort::Percentage, kPercentageOngeldigMelding, 0},
        {"0,10", "", Soort::Bedrag, nullptr, 0.10},
        {"", "12,5", Soort::Percentage, nullptr, 12.5},
    };
    for (const auto &g : gevallen) {
        // Starts at a value no case expects, so a successful read that forgot to store its result
        // would fail.
        double w = -1;
        const auto m = LeesMutatie(QString::fromUtf8(g.bedrag), QString::fromUtf8(g.percentage), g.soort, w);
        if (g.melding) {
            EXPECT_EQ(m, QString::fromUtf8(g.melding)) << g.bedrag << "|" << g.percentage;
        } else {
            EXPECT_FALSE(m) << m->toStdString();
            EXPECT_DOUBLE_EQ(w, g.waarde);
        }
    }
    // The cases above compare with the constants themselves, so only these lines fix the wording
    // the user sees.
    EXPECT_EQ(QString::fromUtf8(kBedragOngeldigMelding), QStringLiteral("Het mutatiebedrag is geen geldig getal!"));
    EXPECT_EQ(QString::fromUtf8(kPercentageOngeldigMelding), QStringLiteral("Het mutatiepercentage is geen geldig getal!"));
    EXPECT_EQ(QString::fromUtf8(kGeenMutatieMelding), QStringLiteral("Geef het mutatiebedrag of een mutatiepercentage op!"));
}

TEST(PrijsWijziging, RangeOfGroups)
{
    // "Gebak" stands at positions 1 and 3. The expected range 1 to 4 shows that the first
    // occurrence counts; the last would give 3 to 4.
    const QStringList lijst{"Brood", "Gebak", "Koek", "Gebak", "Taart"};
    const struct {
        const char *van, *tm;
        std::optional<std::pair<int, int>> bereik;
    } gevallen[] = {
        {"Gebak", "Taart", std::pair{1, 4}},
        {"Taart", "Gebak", std::pair{1, 4}},   // reversed
        {"Koek", "Koek", std::pair{2, 2}},
        {"koek", "Koek", std::pair{0, 2}},     // case counts; unmatched: the first line
        {"Koek", "Niets", std::pair{2, 2}},    // unmatched: the position found before
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(Bereik(lijst, QString::fromUtf8(g.van), QString::fromUtf8(g.tm)), g.bereik) << g.van << "|" << g.tm;
    // An empty list has no first line to fall back on, so there is no range at all.
    EXPECT_FALSE(Bereik({}, "a", "b"));
}

// The run over a table of articles.
class PrijsWijzigingRun : public ::testing::Test {
protected:
    // The folder, session and database depend on each other in this order, and are destroyed in
    // reverse.
    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("Regels")};

    void SetUp() override
    {
        database.setPath(map.path());
        database.open();
        const db::TableDef def = db::fields::table(QStringLiteral("art"), {db::fields::integer(QStringLiteral("Kode")),
            db::fields::text(QStringLiteral("Artikelgroepkode"), 6),
            db::fields::real(QStringLiteral("Verkoopprijs"))}, QStringLiteral("Kode"));
        database.createTable(def);
        db::Table art(&database, QStringLiteral("art.DB"));
        art.open();
        // Article 3 has the group in lower case and article 4 a group that is never ticked; both
        // must keep their price when "BR" and "GB" are changed.
        const std::tuple<int, const char *, double> rijen[] = {
            {1, "BR", 1.00}, {2, "GB", 2.00}, {3, "br", 3.00}, {4, "KK", 4.00}, {5, "BR", 5.00}};
        for (const auto &[kode, groep, prijs] : rijen) {
            art.append();
            art.fieldByName("Kode").setAsInteger(kode);
            art.fieldByName("Artikelgroepkode").setAsString(QString::fromUtf8(groep));
            art.fieldByName("Verkoopprijs").setAsFloat(prijs);
            art.post();
        }
    }

    // Reads through a new table object, so the result is what was stored and not what a cursor
    // still held.
    std::map<int, double> prijzen()
    {
        std::map<int, double> p;
        db::Table art(&database, QStringLiteral("art.DB"));
        art.open();
        for (art.first(); !art.eof(); art.next())
            p[art.fieldByName("Kode").asInteger()] = art.fieldByName("Verkoopprijs").asFloat();
        return p;
    }
};

// A second pass for the repeated "BR" would bring article 1 to 2.0 instead of 1.5. Three articles
// change, but the progress counts all five, because the run walks through the whole table.
TEST_F(PrijsWijzigingRun, ChangesTheTickedGroupsOnceEach)
{
    int stappen = 0, totaal = 0;
    // Two ticked lines with one description give the same code twice.
    const Uitkomst u = VoerUit(database, {"BR", "GB", "BR"}, {Richting::Verhoging, Soort::Bedrag, 2, 0.5},
                               [&](int n, int t) {
                                   stappen = n;
                                   totaal = t;
                               });
    EXPECT_TRUE(u.fout.isEmpty()) << u.fout.toStdString();
    EXPECT_EQ(u.gewijzigd, 3);
    EXPECT_EQ(stappen, 5);
    EXPECT_EQ(totaal, 5);
    EXPECT_EQ(prijzen(), (std::map<int, double>{{1, 1.5}, {2, 2.5}, {3, 3.0}, {4, 4.0}, {5, 5.5}}));
}

TEST_F(PrijsWijzigingRun, NoGroupChangesNothing)
{
    int stappen = 0;
    const Uitkomst u = VoerUit(database, {}, {Richting::Verhoging, Soort::Bedrag, 2, 0.5}, [&](int n, int) { stappen = n; });
    EXPECT_EQ(u.gewijzigd, 0);
    EXPECT_EQ(stappen, 5);   // the progress still runs over every article
    EXPECT_EQ(prijzen(), (std::map<int, double>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
}

} // namespace
