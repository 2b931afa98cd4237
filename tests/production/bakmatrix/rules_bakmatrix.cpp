// Building the bake matrix: which customers get a column and in which
// order, which lines add to which cell, the groups a row is filed under,
// the column limit and what stays of the work table when a build fails.

#include "bakmatrixfixture.h"

namespace {

using bakmatrix::BouwBakmatrix;

// The tests book customers, orders and lines through the fixture, run BouwBakmatrix on zarn and
// selectie, and compare the work table as text. A row reads as production group, article group and
// article, then the total, then one cell per column. A cell nobody booked in is empty, one that
// was booked back to nothing shows 0. The comma separates cells but is also the decimal sign, so
// "3,5," means 3,5 followed by an empty cell.
class Bakmatrix : public bakmatrixfixture::Bedrijf {};

TEST_F(Bakmatrix, CustomersBecomeColumnsInAscendingNumberWhateverTheOrderOfTheOrders)
{
    for (int n : {30, 10, 20})
        Klant(n);
    Order(1, 30);
    Order(2, 10);
    Order(3, 20);
    Order(4, 10); // a second order adds no column
    // Customers 40 and 50 must stay out: order 5 is for the next day and order 6 has production
    // number 2, so neither matches the selection.
    Order(5, 40, Dag.addDays(1));
    Order(6, 50, Dag, 2.0);
    Regel(1, 1, 1, 3);
    Regel(2, 1, 1, 1);
    Regel(3, 1, 2, 2);
    // Article 1 gets 1 from order 2 and 4 from order 4, both of customer 10, which gives the 5 in
    // the first cell. Customer 20 has none and customer 30 has 3, hence "5,,3" and total 8.
    Regel(4, 1, 1, 4);
    const QList<bakmatrix::Klant> k = BouwBakmatrix(zarn, selectie);
    EXPECT_EQ(Nummers(k), (QList<int>{10, 20, 30}));
    EXPECT_EQ(k[0].zoekveld1, QStringLiteral("Z10"));
    EXPECT_EQ(k[0].zoekveld2, QStringLiteral("Y10"));
    EXPECT_EQ(Matrix(), (QStringList{"BROOD BR 1 | 8 | 5,,3", "BROOD BR 2 | 2 | ,2,"}));
}

// Column and quantities are checked apart because "C" gives a column whose quantities are not
// booked. A customer without a record is treated as "J", but an empty code is treated as "N".
// Outside the range neither appears, and both bounds belong to the range.
TEST_F(Bakmatrix, OpBakmatrixAndTheCustomerRangeDecideColumnAndQuantities)
{
    struct Geval {
        const char *naam;
        QVariant opBakmatrix; // invalid: no customer record
        int klant;
        bool kolom;
        bool aantallen;
    };
    const QVariant geen;
    const Geval gevallen[] = {
        {"J inside", "J", 150, true, true},        {"C inside", "C", 150, true, false},
        {"N inside", "N", 150, false, false},      {"empty inside", "", 150, false, false},
        {"missing inside", geen, 150, true, true}, {"J outside", "J", 250, false, false},
        {"C outside", "C", 250, false, false},     {"missing outside", geen, 250, false, false},
        {"J on the lower bound", "J", 100, true, true}, {"J on the upper bound", "J", 200, true, true},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The cases share one database, so customers, orders and lines of the previous case must
        // go first. Otherwise a leftover customer record would spoil the "missing" cases.
        zarn.execSql(QStringLiteral("DELETE FROM debavl"));
        zarn.execSql(QStringLiteral("DELETE FROM ordhg"));
        zarn.execSql(QStringLiteral("DELETE FROM ordrg"));
        if (g.opBakmatrix.isValid())
            Klant(g.klant, g.opBakmatrix);
        Order(1, g.klant);
        Regel(1, 1, 1, 3);
        selectie.klantVan = 100;
        selectie.klantTotEnMet = 200;
        const QList<bakmatrix::Klant> k = BouwBakmatrix(zarn, selectie);
        EXPECT_EQ(Nummers(k), g.kolom ? QList<int>{g.klant} : QList<int>{});
        EXPECT_EQ(Matrix(), g.aantallen ? QStringList{"BROOD BR 1 | 3 | 3"} : QStringList{});
    }
}

TEST_F(Bakmatrix, ARowOfACustomerWithoutAColumnHasTotalZeroAndIsFilteredOut)
{
    Order(1, 250); // no customer record: booked, but outside the range
    Regel(1, 1, 1, 3);
    selectie.klantTotEnMet = 200;
    EXPECT_TRUE(BouwBakmatrix(zarn, selectie).isEmpty());
    // Matrix(false) also shows rows whose total is zero, which makes the booked row visible. Its
    // cell part is empty because there is no column at all.
    EXPECT_EQ(Matrix(false), (QStringList{"BROOD BR 1 | 0 | "}));
    EXPECT_EQ(Matrix(), QStringList{});
}

TEST_F(Bakmatrix, CellsAddUpCancelOutAndKeepTheirSign)
{
    Klant(1);
    Klant(2);
    Order(1, 1);
    Order(2, 2);
    Order(3, 1);
    Regel(1, 1, 1, 2);
    Regel(1, 2, 1, 1.5);   // two lines of one customer in one cell
    Regel(3, 1, 2, 3);
    // 3 and -3 leave a 0 in the cell, not an empty one, so the row for article 2 reads "0,4".
    Regel(3, 2, 2, -3);    // cancelled out: stored as 0
    Regel(2, 1, 2, 4);
    // The filter drops totals of zero, not negative ones: the row with total -2 stays.
    Regel(2, 2, 20, -2);   // a negative quantity is booked
    BouwBakmatrix(zarn, selectie);
    EXPECT_EQ(Matrix(), (QStringList{"BANKET BK 20 | -2 | ,-2", "BROOD BR 1 | 3,5 | 3,5,", "BROOD BR 2 | 4 | 0,4"}));
}

// Each quantity is a different power of ten, so the digits of the sum tell which lines counted: 1
// + 10 + 100000 = 100011. A missing credit code counts as a normal line.
TEST_F(Bakmatrix, OnlyNormalLinesAndComponentsOfSomeQuantityCount)
{
    Klant(1);
    Order(1, 1);
    Regel(1, 1, 1, 1);
    Regel(1, 2, 1, 10, "B");             // component
    Regel(1, 3, 1, 100, "N", "C");       // credit
    Regel(1, 4, 1, 1000, "S");           // sorting
    Regel(1, 5, 1, 10000, "T");          // text
    Regel(1, 6, 1, 0);
    Regel(1, 7, 1, 100000, "N", QVariant()); // no credit code
    BouwBakmatrix(zarn, selectie);
    EXPECT_EQ(Matrix(), (QStringList{"BROOD BR 1 | 100011 | 100011"}));
}

// Two of article 30 are booked as 12 of article 31, six to each. Article 30 itself gets no row.
TEST_F(Bakmatrix, AContainedArticleIsBookedAsItselfUnderItsOwnGroup)
{
    Klant(1);
    Order(1, 1);
    Regel(1, 1, 30, 2);
    BouwBakmatrix(zarn, selectie);
    EXPECT_EQ(Matrix(), (QStringList{"BANKET BK 31 | 12 | 12"}));
}

// The two lines of article 1 carry different groups, yet they share one row. The line of order 1
// comes first and files it under BK, so the 2 of order 2 lands there as well.
TEST_F(Bakmatrix, TheArticleNumberAloneIdentifiesARowWhoseFirstLineGivesItsGroups)
{
    Klant(1);
    Klant(2);
    Order(1, 1);
    Order(2, 2);
    Regel(1, 1, 1, 1, "N", "B", "BK");
    Regel(2, 1, 1, 2);
    BouwBakmatrix(zarn, selectie);
    EXPECT_EQ(Matrix(), (QStringList{"BANKET BK 1 | 3 | 1,2"}));
}

TEST_F(Bakmatrix, UnknownAndEmptyGroupsGoUnderTheUnknownGroupWhateverTheBounds)
{
    Voeg("artgpn", {"LEEG", QVariant(), "Zonder produktiegroep"});
    Klant(1);
    Order(1, 1);
    Regel(1, 1, 1, 1, "N", "B", "XX");      // group not found
    Regel(1, 2, 2, 2, "N", "B", QVariant()); // no group
    Regel(1, 3, 20, 3, "N", "B", "LEEG");    // group without production group
    Regel(1, 4, 31, 4);                      // BANKET: outside the bounds
    // The bounds are given in lower case with spaces around them and still match BROOD. ONBKND
    // lies beyond the upper bound, so its rows show that unknown groups escape the selection,
    // while BANKET is dropped.
    selectie.produktiegroepen = {QStringLiteral(" broo "), QStringLiteral("BROOD")};
    BouwBakmatrix(zarn, selectie);
    // A group code that was not found stays visible as XX or LEEG; a line without any code gets
    // ONBKND as its article group too.
    EXPECT_EQ(Matrix(), (QStringList{"ONBKND LEEG 20 | 3 | 3", "ONBKND ONBKND 2 | 2 | 2", "ONBKND XX 1 | 1 | 1"}));
    db::Table t(&zarn, bakmatrix::TabelNaam);
    t.open();
    EXPECT_EQ(t.lookup(QStringLiteral("ArtikelNummer"), 1, QStringLiteral("PgOmschrijving")).toString(),
              QStringLiteral("Onbekende produktiegroep"));
    EXPECT_EQ(t.lookup(QStringLiteral("ArtikelNummer"), 1, QStringLiteral("AgOmschrijving")).toString(),
              QStringLiteral("Onbekende artikelgroep"));
}

TEST_F(Bakmatrix, EveryBuildDefinesTheTableAnewWithOneFieldPerColumn)
{
    Klant(1);
    Klant(2);
    Order(1, 1);
    Order(2, 2);
    Regel(1, 1, 1, 1);
    BouwBakmatrix(zarn, selectie);
    // Seven fixed fields plus one quantity field per customer: 7 + 2 = 9, and 8 after customer 2
    // has lost its order.
    EXPECT_EQ(zarn.tableDef(bakmatrix::TabelNaam).fields.size(), 9);
    zarn.execSql(QStringLiteral("DELETE FROM ordhg WHERE OrderNummer = 2"));
    BouwBakmatrix(zarn, selectie);
    const db::TableDef def = zarn.tableDef(bakmatrix::TabelNaam);
    ASSERT_EQ(def.fields.size(), 8);
    EXPECT_EQ(def.fields.last().name, QStringLiteral("Aantal1"));
    EXPECT_EQ(def.primaryKey, (QStringList{"PgKode", "AgKode", "ArtikelNummer"}));
    EXPECT_EQ(Matrix(), (QStringList{"BROOD BR 1 | 1 | 1"}));
    // No orders: no columns, no rows.
    zarn.execSql(QStringLiteral("DELETE FROM ordhg"));
    // The line of order 1 is still in ordrg here, but without its header it adds no row.
    EXPECT_TRUE(BouwBakmatrix(zarn, selectie).isEmpty());
    EXPECT_EQ(Matrix(false), QStringList{});
}

// The orders have no customer records, which still gives a column for each customer inside the
// range. The limit is 1992 customers, and the definition then has 7 + 1992 = 1999 fields.
TEST_F(Bakmatrix, AsManyCustomersAsOneTableHoldsAndOneMoreIsRefusedBeforeAnythingChanges)
{
    const int maximum = bakmatrix::MaxKlanten();
    EXPECT_EQ(bakmatrix::TeveelKlantenMelding(maximum),
              QStringLiteral("De bakmatrix kan niet meer dan 1992 klanten bevatten. Kies een kleinere klantselectie."));
    zarn.startTransaction();
    for (int n = 1; n <= maximum; ++n)
        Order(n, n);
    zarn.commit();
    Regel(maximum, 1, 1, 7);
    const QList<bakmatrix::Klant> k = BouwBakmatrix(zarn, selectie);
    ASSERT_EQ(k.size(), maximum);
    // Just the last customer ordered something, so the row must end in empty cells followed by 7.
    // That proves the last column can be written and read.
    EXPECT_EQ(Matrix().value(0).right(8), QStringLiteral(",,,,,,,7"));

    Order(maximum + 1, maximum + 1);
    try {
        BouwBakmatrix(zarn, selectie);
        ADD_FAILURE() << "not refused";
    } catch (const bakmatrix::TeveelKlanten &e) {
        EXPECT_EQ(e.melding, bakmatrix::TeveelKlantenMelding(maximum));
    }
    // A refused build leaves no transaction open, and the table still has the fields of the
    // previous, successful build.
    EXPECT_FALSE(zarn.inTransaction());
    EXPECT_EQ(zarn.tableDef(bakmatrix::TabelNaam).fields.size(), 7 + maximum);
}

} // namespace
