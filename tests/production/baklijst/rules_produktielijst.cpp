// Building the production list and the list per route from the orders of a
// span of delivery dates and one batch: every status counts, the batch is
// compared as text, the dough fails per line without stopping the list, the
// route must exist, and a failed build leaves its work tables empty.

#include "../produktiefixture.h"

#include "production/baklijst/produktielijst.h"

#include <stdexcept>
#include <vector>

namespace {

using baklijst::Selectie;

// Seven orders around one selection of two days and batch 1. Orders 1, 3 and 5 fall inside it; 2,
// 4, 6 and 7 each miss on a single point, with quantities of 100 so that a line wrongly counted
// stands out.
class Productielijst : public produktiefixture::Bedrijf
{
protected:
    void SetUp() override
    {
        Bedrijf::SetUp();
        BroodEnBanket();
        Artikel(1, "Wit", "BR", 0, 0, 40, 2.0);
        Artikel(10, "Doos bollen", "BR", 20, 0.5);
        Artikel(20, "Bol", "BK", 0, 0, 30);
        Voeg("gsn", {"MEEL", "Tarwebloem", 87, 1000, 2.5});
        Voeg("gsn", {"WATER", "Water", 0, QVariant(), QVariant()});
        // Of the articles here just number 1 gets a recipe. Article 20 and its group BANKET have
        // none, which the dough tests start from and then change.
        Voeg("rec", {1, 0});
        Voeg("recign", {1, 1, 100, "MEEL"});
        Voeg("recign", {1, 2, 60, "WATER"});
        // Route 0 is a real row, so an order on it counts in the list per route. Route 7 is left
        // out for order 5.
        Voeg("rts", {0, "Afhalen"});
        Voeg("rts", {1, "Noord"});
        Voeg("rts", {2, "Zuid"});
        // Order, delivery date, status, batch, route.
        Order(1, "2026-12-17", 4, 1, 1);
        Regel(1, 1, 1, "N", "B", 2, QVariant());
        Regel(1, 2, 1, "N", "C", 3, QVariant());
        Regel(1, 3, 10, "N", "B", 6, QVariant());
        Regel(1, 4, 0, "T", "B", 1, QVariant());
        Order(2, "2026-12-17", 1, 2, 1); // another batch
        Regel(2, 1, 1, "N", "B", 100, QVariant());
        Order(3, "2026-12-18", 1, 1, 2);
        Regel(3, 1, 1, "N", "B", 1.5, "gesneden");
        // Two lines of 0.333 under one key make the rounded list and the unrounded list per route
        // come out differently.
        Regel(3, 2, 1, "N", "B", 0.333, QVariant());
        Regel(3, 3, 1, "N", "B", 0.333, QVariant());
        Order(4, "2026-12-22", 1, 1, 1); // after the span
        Regel(4, 1, 1, "N", "B", 100, QVariant());
        Order(5, "2026-12-17", 2, 1, 7); // a route that does not exist
        Regel(5, 1, 1, "N", "B", 1, QVariant());
        Order(6, "2026-12-17", 3, QVariant(), 1); // no batch
        Regel(6, 1, 1, "N", "B", 100, QVariant());
        Order(7, "2026-12-16", 3, 1, 0); // before the span
        Regel(7, 1, 1, "N", "B", 100, QVariant());
        selectie = {QDate(2026, 12, 17), QDate(2026, 12, 18), QStringLiteral("1"),
                    {QStringLiteral("   "), QStringLiteral("zzzzzzzz")}};
        // Both work tables stay open during the builds, which write through these objects.
        baklst.open();
        bklgrdst.open();
    }

    void Order(int nummer, const char *datum, int status, const QVariant &batch, int route)
    {
        Voeg("ordhg", {nummer, QString::fromLatin1(datum), status, batch, route});
    }
    // The article group is BR on every line, also for article 10; that its booking lands under
    // BANKET comes from the contained article.
    void Regel(int order, int regel, int artikel, const char *type, const char *brc, double aantal,
               const QVariant &opmerking)
    {
        Voeg("ordrg", {order, regel, artikel, QString::fromLatin1(type), QString::fromLatin1(brc), aantal,
                       QStringLiteral("Regel %1").arg(artikel), "BR", opmerking});
    }

    struct Rij {
        int route;
        QString pg;
        int artikel;
        QString opmerking;
        double aantal;
        // Compares the doubles exactly, so an expected quantity must be the very value the build
        // arrives at.
        bool operator==(const Rij &) const = default;
    };
    std::vector<Rij> Rijen(const QString &tabel)
    {
        // Reads through a table object of its own, so the cursors of the fixture's tables stay
        // where they are.
        db::Table t(&zarn, tabel);
        t.open();
        // The same reader serves both lists: without a RouteKode column the route is given as -1.
        const bool perRoute = t.findField(QStringLiteral("RouteKode")) != nullptr;
        std::vector<Rij> uit;
        for (; !t.eof(); t.next())
            uit.push_back({perRoute ? t.fieldByName(QStringLiteral("RouteKode")).asInteger() : -1,
                           t.fieldByName(QStringLiteral("ProduktiegroepKode")).asString(),
                           t.fieldByName(QStringLiteral("ArtikelKode")).asInteger(),
                           t.fieldByName(QStringLiteral("Opmerking")).asString(),
                           t.fieldByName(QStringLiteral("Aantal")).asFloat()});
        return uit;
    }
    int Aantal(const char *tabel)
    {
        db::Table t(&zarn, QString::fromLatin1(tabel));
        t.open();
        return t.recordCount();
    }

    Selectie selectie;
    db::Table baklst{&zarn, QStringLiteral("baklst")};
    db::Table bklgrdst{&zarn, QStringLiteral("Bklgrdst")};
    std::vector<QString> meldingen;
    // Collects the texts and returns normally, so the build goes on after a message.
    drogestof::Melder melder = [this](drogestof::MeldingSoort, const QString &t) { meldingen.push_back(t); };
};

TEST_F(Productielijst, TheOrdersOfTheSpanAndBatchAddUpPerGroupArticleAndRemarkToCents)
{
    // Without a dough table there is no dough report to print, and the result is false although
    // the list itself was built.
    EXPECT_FALSE(baklijst::BouwProductielijst(zarn, selectie, baklst, nullptr));
    // Article 1 without remark adds up as 2, then 2.333 to 2.33, 2.663 to 2.66, and 1 more makes
    // 3.66. Rounding once at the end would give 3.67. Order 5 is included: its missing route does
    // not matter here.
    const std::vector<Rij> verwacht = {
        {-1, QStringLiteral("BANKET"), 20, QString(), 3},
        {-1, QStringLiteral("BROOD"), 1, QString(), 3.66},
        {-1, QStringLiteral("BROOD"), 1, QStringLiteral("gesneden"), 1.5},
    };
    EXPECT_EQ(Rijen(QStringLiteral("baklst")), verwacht);
    EXPECT_EQ(Aantal("Bklgrdst"), 0);
}

TEST_F(Productielijst, TheBatchIsComparedAsText)
{
    const struct {
        const char *batch;
        int rijen;
    } gevallen[] = {{"1", 3}, {"01", 0}, {"2", 1}, {"", 1}, {"1,0", 0}}; // "" is the order without batch
    // The builds follow each other on the same table, so the counts also show that a build
    // replaces the rows of the one before.
    for (const auto &g : gevallen) {
        selectie.batch = QString::fromLatin1(g.batch);
        baklijst::BouwProductielijst(zarn, selectie, baklst, nullptr);
        EXPECT_EQ(Aantal("baklst"), g.rijen) << g.batch;
    }
}

TEST_F(Productielijst, ALineWithoutRecipeIsToldOnceAndOnlyTheDoughReportIsLost)
{
    // False because one line had no dough, while the list below is complete.
    EXPECT_FALSE(baklijst::BouwProductielijst(zarn, selectie, baklst, &bklgrdst, melder));
    EXPECT_EQ(Aantal("baklst"), 3);
    // Article 20 (one line, from the box of rolls) has no recipe, nor has its group.
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_EQ(meldingen[0],
              QStringLiteral("Van artikelkode 20 bestaat geen recept!\rDe Droge stof berekening kan niet worden uitgevoerd"));
    // The ingredients MEEL and WATER of BROOD are there even so; the return value, not an empty
    // table, tells that the report must not print.
    EXPECT_EQ(Aantal("Bklgrdst"), 2);

    // With a recipe for the group the dough report may print.
    Voeg("recp", {"BANKET", 0});
    // Article 20 has no recipe of its own and now falls back on that of its group, which adds one
    // row: BANKET with MEEL.
    Voeg("recpign", {"BANKET", 1, "MEEL", 100});
    meldingen.clear();
    EXPECT_TRUE(baklijst::BouwProductielijst(zarn, selectie, baklst, &bklgrdst, melder));
    EXPECT_TRUE(meldingen.empty());
    EXPECT_EQ(Aantal("Bklgrdst"), 3);
    db::Table t(&zarn, QStringLiteral("Bklgrdst"));
    t.open();
    ASSERT_TRUE(t.findKey({QStringLiteral("BROOD"), QStringLiteral("MEEL")}));
    // Five lines of article 1: 2, 1.5, 0.333, 0.333 and 1 pieces, unrounded.
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("Aantal")).asFloat(), 2 + 1.5 + 0.333 + 0.333 + 1);
}

TEST_F(Productielijst, AFailedBuildLeavesBothWorkTablesEmpty)
{
    Voeg("recp", {"BANKET", 0});
    // ZOUT is not among the ingredients added in SetUp, which gives the dough calculation
    // something to report.
    Voeg("recpign", {"BANKET", 1, "ZOUT", 100});
    // This build succeeds and fills both tables. Undoing the failed build alone would bring these
    // rows back, so the empty tables at the end take more than a rollback.
    baklijst::BouwProductielijst(zarn, selectie, baklst, &bklgrdst, melder);
    ASSERT_EQ(Aantal("baklst"), 3);
    ASSERT_GT(Aantal("Bklgrdst"), 0);
    // Throwing from the message callback breaks the build off halfway, while its rows are being
    // written.
    const drogestof::Melder faalt = [](drogestof::MeldingSoort, const QString &) {
        throw std::runtime_error("afgebroken");
    };
    EXPECT_THROW(baklijst::BouwProductielijst(zarn, selectie, baklst, &bklgrdst, faalt), std::runtime_error);
    // The exception must not leave a transaction open on the shared database.
    EXPECT_FALSE(zarn.inTransaction());
    EXPECT_EQ(Aantal("baklst"), 0);
    EXPECT_EQ(Aantal("Bklgrdst"), 0);
}

TEST_F(Productielijst, PerRouteOnlyExistingRoutesInTheRangeCountAndSumsStayUnrounded)
{
    const struct {
        const char *geval;
        baklijst::Routes routes;
        std::vector<Rij> rijen;
    } gevallen[] = {
        {"every route",
         {},
         {{1, QStringLiteral("BANKET"), 20, QString(), 3},
          {1, QStringLiteral("BROOD"), 1, QString(), 2},
          {2, QStringLiteral("BROOD"), 1, QString(), 0.333 + 0.333},
          {2, QStringLiteral("BROOD"), 1, QStringLiteral("gesneden"), 1.5}}},
        {"route 2", {2, 2}, {{2, QStringLiteral("BROOD"), 1, QString(), 0.333 + 0.333},
                             {2, QStringLiteral("BROOD"), 1, QStringLiteral("gesneden"), 1.5}}},
        {"routes 3 to 9", {3, 9}, {}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.geval);
        baklijst::BouwProductielijstPerRoute(zarn, selectie, g.routes);
        EXPECT_EQ(Rijen(QStringLiteral("TempTab")), g.rijen);
    }
    // Route 0 counts like any other.
    selectie.van = QDate(2026, 12, 16);
    // Starting a day earlier brings in order 7, with 100 pieces on route 0.
    baklijst::BouwProductielijstPerRoute(zarn, selectie, {});
    const std::vector<Rij> rijen = Rijen(QStringLiteral("TempTab"));
    ASSERT_FALSE(rijen.empty());
    // The brackets around Rij keep the macro from splitting its argument at the commas.
    EXPECT_EQ(rijen[0], (Rij{0, QStringLiteral("BROOD"), 1, QString(), 100}));
}

TEST_F(Productielijst, TheListPerRouteMakesItsTableAnew)
{
    // A table of the same name with other columns and a row in it: if the build reused it,
    // RouteKode and the rest would be missing.
    zarn.createTable(db::fields::table("TempTab", {db::fields::integer("Anders")}, "Anders"));
    zarn.execSql(QStringLiteral("INSERT INTO TempTab VALUES (1)"));
    baklijst::BouwProductielijstPerRoute(zarn, selectie, {});
    EXPECT_EQ(Rijen(QStringLiteral("TempTab")).size(), 4u);
    db::Table t(&zarn, QStringLiteral("TempTab"));
    t.open();
    ASSERT_TRUE(t.findKey({2}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("RouteOmschrijving")).asString(), QStringLiteral("Zuid"));
}

TEST(RouteMelding, NamesTheRowThatWasNotStored)
{
    baklijst::Boeking b;
    b.produktiegroepKode = QStringLiteral("BROOD");
    b.artikelgroepKode = QStringLiteral("BR");
    b.artikelKode = 12;
    b.agOmschrijving = QStringLiteral("Brood");
    // The text after the article number is the description of the article group, not of the
    // article, and the lines are parted by a bare \r.
    EXPECT_EQ(baklijst::RijNietOpgeslagen({3, QStringLiteral("Zuid")}, b),
              QStringLiteral("Er is een fout opgetreden!\rProduktiegroepkode BROOD\rArtikelgroepKode BR\r"
                             "ArtikelKode 12 Brood\rRoute 3 Zuid"));
}

} // namespace
