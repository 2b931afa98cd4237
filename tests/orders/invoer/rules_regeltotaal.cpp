// The order window's total as a running sum: after every kind of change of
// the lines (typed, changed, deleted, cancelled, renumbered, sortings with
// their components, text lines, credit lines) it is exactly the total a
// walk over every line counts.

#include "orders/invoer/regelbewerking.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace db::fields;

// Keeps one order's lines in a real table in a temporary directory and checks the running total of
// RegelBewerking against a full count. SetUp opens the table with cached updates, a type filter
// and a range on order 5, and then has the total counted afresh. The helpers type, change and find
// lines through the same table object that bewerking watches, so the total has to follow changes
// it did not make itself. The members are public because the steps in Stap reach them from outside
// the class.
class RegelTotaal : public ::testing::Test
{
public:
    void SetUp() override
    {
        // A failed ASSERT here also keeps the test body from running, so no test works on a table
        // that was never made.
        ASSERT_TRUE(map.isValid());
        database.setPath(map.path());
        database.open();
        // ArtikelKode belongs to the key because a sorting's components carry the line number of
        // the sorting itself: 5/20 is the sorting, 5/201 and 5/202 its components.
        database.createTable(table("ordrg",
                                   {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode"),
                                    text("BRCKode", 1), real("Aantal"), text("Type", 1), real("Prijs"), real("Korting")},
                                   "OrderNummer;RegelNummer;ArtikelKode"));
        // A stored line of the order and one of another order.
        database.execSql(QStringLiteral("INSERT INTO ordrg VALUES (5, 1, 10, 'B', 3, 'N', 0.1, 10), "
                                        "(6, 1, 10, 'B', 100, 'N', 100, 0)"));
        regels.setTableName(QStringLiteral("ordrg"));
        regels.setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
        // Typed lines stay in the cache until applied, which is what lets a later step drop them
        // with cancelUpdates.
        regels.setCachedUpdates(true);
        // Components (type B) and the type "n" match none of these, so they are hidden from the
        // window; the comparison has to tell "n" from "N".
        regels.setFilter(QStringLiteral("Type = 'N' OR Type = 'S' OR Type = 'T'"));
        regels.setFiltered(true);
        regels.open();
        // Keeps the line of order 6 out; with it the total would be 100 x 100 = 10000 too high.
        regels.setRange({5}, {5});
        bewerking.TelTotaalOpnieuw(); // another order shown, as the window says
    }

    void Regel(int nummer, int artikel, const char *type, double aantal, double prijs, double korting = 0,
               const char *brc = "B")
    {
        // The order number is fixed at 5, inside the range set in SetUp, and the line takes part
        // in the total once it is posted.
        regels.append();
        regels.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(5);
        regels.fieldByName(QStringLiteral("RegelNummer")).setAsInteger(nummer);
        regels.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(artikel);
        regels.fieldByName(QStringLiteral("Type")).setAsString(QString::fromLatin1(type));
        regels.fieldByName(QStringLiteral("Aantal")).setAsFloat(aantal);
        regels.fieldByName(QStringLiteral("Prijs")).setAsFloat(prijs);
        regels.fieldByName(QStringLiteral("Korting")).setAsFloat(korting);
        regels.fieldByName(QStringLiteral("BRCKode")).setAsString(QString::fromLatin1(brc));
        regels.post();
    }
    // Components stand outside the window's filter.
    void Bestanddeel(int nummer, int artikel, double aantal, double prijs)
    {
        // The filter is lifted just for the posting and put back at once, so the steps after it
        // see the lines as the window does.
        regels.setFiltered(false);
        Regel(nummer, artikel, "B", aantal, prijs);
        regels.setFiltered(true);
    }
    void Zet(int nummer, const char *veld, const QVariant &waarde)
    {
        // ZoekRegel makes the line the current record, which edit() then works on. A failed ASSERT
        // leaves this helper but not the calling test.
        ASSERT_TRUE(bewerking.ZoekRegel(nummer));
        regels.edit();
        regels.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        regels.post();
    }

    // The order of these members matters: each one is built on those above it and destroyed before
    // them, so bewerking goes before the table and the directory goes last.
    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("Zarn")};
    db::Table regels{&database};
    orders::RegelBewerking bewerking{database, regels};
};

// One named change of the lines; the name is what a failure reports.
struct Stap {
    const char *wat;
    std::function<void(RegelTotaal &)> doe;
};

TEST_F(RegelTotaal, AfterEveryChangeTheRunningTotalIsTheCountedOne)
{
    // Amounts that do not add up exactly in binary: the order of adding counts.
    const std::vector<Stap> stappen = {
        {"a stored line", [](RegelTotaal &) {}},
        {"a line typed", [](RegelTotaal &t) { t.Regel(2, 11, "N", 7, 0.7, 0); }},
        {"a line before the others", [](RegelTotaal &t) { t.Regel(0, 12, "N", 1, 1.0 / 3); }},
        {"a credit line", [](RegelTotaal &t) { t.Regel(3, 13, "N", 2, 0.3, 0, "C"); }},
        {"a text line counts nothing", [](RegelTotaal &t) { t.Regel(4, 0, "T", 1, 99); }},
        {"a sorting and its components",
         [](RegelTotaal &t) {
             // Starts at price 0 and gets its price of 8 after the components are there, as when a
             // sorting is priced from them. Its amount is 8 less 5%, not times the quantity 4.
             t.Regel(5, 20, "S", 4, 0, 5);
             t.Bestanddeel(5, 201, 4, 1.1);
             t.Bestanddeel(5, 202, 8, 0.45);
             t.Zet(5, "Prijs", 8.0);
         }},
        {"a line of another type stays out", [](RegelTotaal &t) { t.Regel(6, 14, "n", 1, 50); }},
        {"quantity changed", [](RegelTotaal &t) { t.Zet(2, "Aantal", 9.0); }},
        {"discount changed", [](RegelTotaal &t) { t.Zet(2, "Korting", 12.5); }},
        {"credit flag changed", [](RegelTotaal &t) { t.Zet(1, "BRCKode", QStringLiteral("C")); }},
        {"a line becomes a text line", [](RegelTotaal &t) { t.Zet(3, "Type", QStringLiteral("T")); }},
        {"a text line becomes an ordinary one", [](RegelTotaal &t) { t.Zet(3, "Type", QStringLiteral("N")); }},
        {"an edit cancelled",
         [](RegelTotaal &t) {
             // The price of 1000 is never posted, so a total that already followed the typing
             // would show here.
             ASSERT_TRUE(t.bewerking.ZoekRegel(2));
             t.regels.edit();
             t.regels.fieldByName(QStringLiteral("Prijs")).setAsFloat(1000);
             t.regels.cancel();
         }},
        {"an insert cancelled",
         [](RegelTotaal &t) {
             // An appended record that is cancelled had no amount before, so nothing may be taken
             // off the total for it either.
             t.regels.append();
             t.regels.fieldByName(QStringLiteral("RegelNummer")).setAsInteger(9);
             t.regels.fieldByName(QStringLiteral("Type")).setAsString(QStringLiteral("N"));
             t.regels.fieldByName(QStringLiteral("Aantal")).setAsFloat(1);
             t.regels.fieldByName(QStringLiteral("Prijs")).setAsFloat(1000);
             t.regels.cancel();
         }},
        {"room made before line 2", [](RegelTotaal &t) { t.bewerking.RegelInvoegen(2); }},
        {"a line in the room", [](RegelTotaal &t) { t.Regel(2, 15, "N", 3, 0.15); }},
        {"room made before the sorting", [](RegelTotaal &t) { t.bewerking.RegelInvoegen(6); }},
        {"the sorting's components deleted", [](RegelTotaal &t) { t.bewerking.VerwijderSorteringRegels(7); }},
        {"a line deleted", [](RegelTotaal &t) { t.bewerking.VerwijderRegel(3); }},
        {"the sorting deleted", [](RegelTotaal &t) { t.bewerking.VerwijderRegel(7); }},
        {"a line renumbered", [](RegelTotaal &t) { t.Zet(0, "RegelNummer", 20); }},
        {"the cached changes dropped",
         [](RegelTotaal &t) {
             t.regels.cancelUpdates();
             t.bewerking.TelTotaalOpnieuw();
         }},
        {"typed again after dropping", [](RegelTotaal &t) { t.Regel(2, 11, "N", 7, 0.7, 0); }},
        {"the table refreshed", [](RegelTotaal &t) { t.regels.refresh(); }},
        {"the table closed and opened",
         [](RegelTotaal &t) {
             // Unlike after cancelUpdates, no recount is asked for here: the total has to come out
             // right after closing, opening and setting the range again.
             t.regels.close();
             t.regels.open();
             t.regels.setRange({5}, {5});
         }},
        {"the last line deleted",
         [](RegelTotaal &t) {
             // Takes the higher number first and ends with the stored line, so the total is also
             // compared for an order being emptied.
             t.bewerking.VerwijderRegel(2);
             t.bewerking.VerwijderRegel(1);
         }},
    };
    for (const Stap &stap : stappen) {
        SCOPED_TRACE(stap.wat);
        stap.doe(*this);
        // Read before GeteldTotaal walks the lines, so the walk cannot have influenced it. The
        // comparison is exact, without a tolerance: a running sum that adds and subtracts in
        // another order than the walk could differ in the last bits.
        const double lopend = bewerking.Totaal();
        EXPECT_EQ(lopend, bewerking.GeteldTotaal());
    }
}

TEST_F(RegelTotaal, TheTotalCountsEachKindOfLineAsBefore)
{
    Regel(2, 11, "N", 7, 0.7);
    Regel(3, 13, "N", 2, 0.3, 0, "C");
    Regel(4, 0, "T", 1, 99);
    Regel(5, 20, "S", 4, 8, 5);
    // Its 4 x 1.1 must not be added: a sorting counts by its own price. The text line's 99 stays
    // out as well, which leaves 12.17.
    Bestanddeel(5, 201, 4, 1.1);
    // 3 x 0.1 less 10% + 7 x 0.7 - 2 x 0.3 + 8 less 5%
    EXPECT_NEAR(bewerking.Totaal(), 0.27 + 4.9 - 0.6 + 7.6, 1e-9);
}

TEST_F(RegelTotaal, RoomIsMadeFromTheGivenLineOnWithTheComponents)
{
    Regel(2, 11, "N", 1, 1);
    Regel(3, 20, "S", 1, 1);
    Bestanddeel(3, 201, 1, 1);
    Bestanddeel(3, 202, 1, 1);
    bewerking.RegelInvoegen(2);
    // Without the filter the walk below meets the components too; the range still holds, or "1/10"
    // of order 6 would be listed as well.
    regels.setFiltered(false);
    QStringList lijnen;
    for (regels.first(); !regels.eof(); regels.next())
        lijnen << QStringLiteral("%1/%2").arg(regels.fieldByName(QStringLiteral("RegelNummer")).asInteger())
                      .arg(regels.fieldByName(QStringLiteral("ArtikelKode")).asInteger());
    // The extra parentheses keep the macro from taking the commas between the braces as separators
    // of its arguments.
    EXPECT_EQ(lijnen, (QStringList{"1/10", "3/11", "4/20", "4/201", "4/202"}));
}

} // namespace
