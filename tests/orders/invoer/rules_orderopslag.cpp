// Saving an order: the lines tidied (quantity 0 and component lines gone,
// numbered 1..n whatever their numbers were, every sorting split anew) and
// header and lines stored in one transaction, all or nothing, the caches
// kept after a failure.

#include "opgeslagenrijen.h"

#include "orders/invoer/orderopslag.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using namespace db::fields;

// One order line as the tests give it, without an order number: Bewaar and Typ both write to order
// 5. The quantity is a double because a sorting can hold a fraction such as 2.5.
struct Lijn {
    int nummer;
    int artikel;
    const char *type;
    double aantal;
};

// Every test gets its own database in a temporary directory. Order 5 is the one edited and saved;
// order 6 is there to show that a save stays within its order.
class OrderOpslaan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        database.setPath(map.path());
        database.open();
        database.createTable(table("ordhg", {integer("OrderNummer"), smallInt("Status")}, "OrderNummer"));
        // Line number and article are both in the key, so lines of one order may share a number as
        // long as their articles differ. Component lines rely on this: they carry the number of
        // their sorting.
        database.createTable(table("ordrg",
                                   {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode"),
                                    text("BRCKode", 1), real("Aantal"), text("Type", 1), real("Prijs")},
                                   "OrderNummer;RegelNummer;ArtikelKode"));
        database.execSql(QStringLiteral("INSERT INTO ordhg VALUES (5, 1), (6, 1)"));
        // Another order's lines are never touched.
        database.execSql(QStringLiteral("INSERT INTO ordrg VALUES (6, 1, 10, 'B', 0, 'N', 1), (6, 3, 11, 'B', 2, 'B', 1)"));
    }

    // Writes straight to the database with SQL, past the cached tables, so it comes before Open in
    // each test. Every line gets BRCKode B and price 1.
    void Bewaar(const std::vector<Lijn> &lijnen)
    {
        for (const Lijn &l : lijnen)
            database.execSql(QStringLiteral("INSERT INTO ordrg VALUES (5, %1, %2, 'B', %3, '%4', 1)")
                                 .arg(l.nummer)
                                 .arg(l.artikel)
                                 .arg(l.aantal)
                                 .arg(QString::fromLatin1(l.type)));
    }

    void Open()
    {
        hoofd.setTableName(QStringLiteral("ordhg"));
        hoofd.setIndexFieldNames(QStringLiteral("OrderNummer"));
        hoofd.setCachedUpdates(true);
        hoofd.open();
        // Leaves hoofd on the header of order 5, so a test can call hoofd.edit() right after Open.
        ASSERT_TRUE(hoofd.findKey({5}));
        regels.setTableName(QStringLiteral("ordrg"));
        regels.setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
        regels.setCachedUpdates(true);
        // Component lines (type B) are hidden here as well, yet the tidying has to remove them.
        // The tests therefore store some and look for them in the database afterwards.
        regels.setFilter(QStringLiteral("Type = 'N' OR Type = 'S' OR Type = 'T'"));
        regels.setFiltered(true);
        regels.open();
        regels.setRange({5}, {5});
    }

    // Typed into the cache, as order entry adds a line.
    void Typ(const Lijn &l)
    {
        regels.append();
        regels.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(5);
        regels.fieldByName(QStringLiteral("RegelNummer")).setAsInteger(l.nummer);
        regels.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(l.artikel);
        regels.fieldByName(QStringLiteral("Type")).setAsString(QString::fromLatin1(l.type));
        regels.fieldByName(QStringLiteral("Aantal")).setAsFloat(l.aantal);
        regels.fieldByName(QStringLiteral("BRCKode")).setAsString(QStringLiteral("B"));
        // The post reaches the cache only; the line is not in the database until SlaOrderOp has
        // written it.
        regels.post();
    }

    // Stands for the sorting explosion: two component lines of the sorting's
    // quantity (articles 10 x the sorting + 1 and + 2) and price 7.
    orders::SorteringSplitser Splitser()
    {
        return [this](int k, int order, int artikel, qint64 aantal, const QString &brc) {
            // Each call is recorded before anything changes, so tests can check which sortings
            // were split, in what order and with which values.
            gesplitst.push_back({k, order, artikel, aantal, brc});
            for (int deel : {1, 2}) {
                regels.append();
                regels.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(order);
                // The components share the sorting's number and differ from it by article: sorting
                // 20 under number 1 gives 1/201 and 1/202.
                regels.fieldByName(QStringLiteral("RegelNummer")).setAsInteger(k);
                regels.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(artikel * 10 + deel);
                regels.fieldByName(QStringLiteral("Type")).setAsString(QStringLiteral("B"));
                regels.fieldByName(QStringLiteral("Aantal")).setAsFloat(double(aantal));
                regels.post();
            }
            // Appending moved the cursor to the new component, so the sorting has to be found
            // again by its number and article before its price can be set.
            regels.locate(QStringLiteral("RegelNummer;ArtikelKode"), QVariantList{k, artikel});
            regels.edit();
            regels.fieldByName(QStringLiteral("Prijs")).setAsFloat(7);
            regels.post();
            regels.last();  // wherever: the save must not rely on it
        };
    }

    QStringList Opgeslagen(int order = 5) { return OpgeslagenRegels(&database, order); }

    // Reads with a query of its own instead of through hoofd, so it gives the stored status even
    // while hoofd holds a pending change.
    int HoofdStatus()
    {
        db::Query q(&database, QStringLiteral("SELECT Status FROM ordhg WHERE OrderNummer = 5"));
        q.open();
        return q.field(0).asInteger();
    }

    // The order of these members matters: each is built from those above it, and destruction runs
    // the other way, so the tables go before the database and the directory goes last.
    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("Zarn")};
    db::Table hoofd{&database};
    db::Table regels{&database};
    std::vector<std::tuple<int, int, int, qint64, QString>> gesplitst;
};

// A case: bewaard is in the database before the tables open, getypt is added through the cache,
// and verwacht lists the stored lines as number/article/type/quantity in key order.
struct Geval {
    const char *naam;
    std::vector<Lijn> bewaard, getypt;
    QStringList verwacht;
};

TEST_F(OrderOpslaan, LinesAreNumberedOneToNWithoutZeroQuantitiesAndComponents)
{
    // The hard cases are those where a new key is still held by a stored line. With 1/10 and 2/10
    // stored and 0/10 typed, the typed line becomes 1/10, the old 1/10 becomes 2/10 and the old
    // 2/10 becomes 3/10, so writing them one by one in rising order would run into existing keys.
    // Lines that share a number are ordered by article: 1/12, 1/10, 1/11 end as articles 10, 11,
    // 12.
    const Geval gevallen[] = {
        {"gaps after deletions", {{1, 10, "N", 2}, {3, 11, "N", 1}, {7, 12, "N", 4}}, {}, {"1/10/N/2", "2/11/N/1", "3/12/N/4"}},
        {"already 1..n", {{1, 10, "N", 2}, {2, 11, "T", 1}}, {}, {"1/10/N/2", "2/11/T/1"}},
        {"quantity 0 goes, a text line stays",
         {{1, 10, "N", 0}, {2, 0, "T", 1}, {3, 11, "N", 2}},
         {},
         {"1/0/T/1", "2/11/N/2"}},
        {"a sorting of 0 goes with its components",
         {{1, 20, "S", 0}, {1, 201, "B", 3}, {1, 202, "B", 2}, {2, 10, "N", 1}},
         {},
         {"1/10/N/1"}},
        {"old components go, a sorting is split under its new number",
         {{2, 20, "S", 4}, {2, 55, "B", 4}, {5, 10, "N", 1}, {5, 66, "B", 0}},
         {},
         {"1/20/S/4", "1/201/B/4", "1/202/B/4", "2/10/N/1"}},
        {"lines of one number keep their order", {{1, 12, "N", 1}, {1, 10, "N", 1}, {1, 11, "N", 1}}, {},
         {"1/10/N/1", "2/11/N/1", "3/12/N/1"}},
        {"number 0 and below", {{-2, 12, "N", 1}, {0, 10, "N", 1}, {4, 11, "N", 1}}, {}, {"1/12/N/1", "2/10/N/1", "3/11/N/1"}},
        {"a typed line before the stored ones takes their keys",
         {{1, 10, "N", 1}, {2, 10, "N", 2}},
         {{0, 10, "N", 3}},
         {"1/10/N/3", "2/10/N/1", "3/10/N/2"}},
        {"a typed line between two stored ones", {{3, 10, "N", 1}, {5, 10, "N", 2}}, {{4, 11, "N", 3}},
         {"1/10/N/1", "2/11/N/3", "3/10/N/2"}},
        {"a typed sorting in the middle", {{1, 10, "N", 1}, {2, 11, "N", 2}}, {{1, 30, "S", 2}, {1, 31, "N", 0}},
         {"1/10/N/1", "2/30/S/2", "2/301/B/2", "2/302/B/2", "3/11/N/2"}},
        {"nothing left", {{1, 10, "N", 0}}, {{2, 11, "N", 0}}, {}},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The cases share one fixture, so the lines of the previous case go first; order 6 stays.
        database.execSql(QStringLiteral("DELETE FROM ordrg WHERE OrderNummer = 5"));
        Bewaar(g.bewaard);
        Open();
        for (const Lijn &l : g.getypt)
            Typ(l);
        // The tidying changes only the cache; SlaOrderOp then writes the result. The filter must
        // be on again in between, or the component lines would show up among the order's lines.
        orders::RuimRegelsOp(regels, Splitser());
        EXPECT_TRUE(regels.filtered());
        orders::SlaOrderOp(database, hoofd, regels);
        EXPECT_EQ(Opgeslagen(), g.verwacht);
        // Order 6 has a line of quantity 0, a gap in its numbers and a component line, so tidying
        // that strayed outside order 5 would show here.
        EXPECT_EQ(Opgeslagen(6), (QStringList{"1/10/N/0", "3/11/B/2"}));
        EXPECT_FALSE(regels.updatesPending());
        regels.close();
        hoofd.close();
    }
}

// Orders longer than a block of the walk: numbers with gaps, and numbers
// out of order (repeated, zero, below zero), with sortings, old component
// lines and lines of quantity 0 among them. What is stored is what the key
// order gives: the lines in their order numbered 1..n, each sorting split
// under its number.
TEST_F(OrderOpslaan, LongOrdersAreNumberedInTheirOrderWhateverTheirNumbers)
{
    struct Lang {
        const char *naam;
        int (*nummer)(int i);
    };
    // The first rule gives 2, 5, 8 and so on. The second gives -5, 32, 19 and so on, staying
    // within -5 to 44; over 150 lines each of those 50 numbers comes up three times.
    const Lang gevallen[] = {
        {"rising with gaps", [](int i) { return 3 * i + 2; }},
        {"out of order", [](int i) { return (i * 37) % 50 - 5; }},
    };
    for (const Lang &g : gevallen) {
        SCOPED_TRACE(g.naam);
        database.execSql(QStringLiteral("DELETE FROM ordrg WHERE OrderNummer = 5"));
        // The splitter's record lasts for the whole test, so it is emptied for each case.
        gesplitst.clear();
        std::vector<Lijn> lijnen;
        struct Verwacht {
            int nummer, artikel;
            const char *type;
            int aantal;
        };
        std::vector<Verwacht> blijft;
        for (int i = 0; i < 150; ++i) {
            const int artikel = 1000 + i;
            const char *type = i % 7 == 3 ? "S" : "N";
            const int aantal = i % 11 == 5 ? 0 : 1 + i % 3;
            lijnen.push_back({g.nummer(i), artikel, type, double(aantal)});
            // An old component under the same number as line i. It never enters blijft, because
            // tidying must drop it whatever its quantity.
            if (i % 13 == 0)
                lijnen.push_back({g.nummer(i), 9000 + i, "B", 2});
            if (aantal != 0)
                blijft.push_back({g.nummer(i), artikel, type, aantal});
        }
        Bewaar(lijnen);
        Open();
        orders::RuimRegelsOp(regels, Splitser());
        orders::SlaOrderOp(database, hoofd, regels);
        std::sort(blijft.begin(), blijft.end(),
                  [](const Verwacht &a, const Verwacht &b) { return std::pair(a.nummer, a.artikel) < std::pair(b.nummer, b.artikel); });
        QStringList verwacht;
        std::vector<int> sorteringen;
        for (size_t k = 0; k < blijft.size(); ++k) {
            const Verwacht &v = blijft[k];
            const int n = int(k) + 1;
            verwacht << QStringLiteral("%1/%2/%3/%4").arg(n).arg(v.artikel).arg(QString::fromLatin1(v.type)).arg(v.aantal);
            if (QLatin1String(v.type) == QLatin1String("S")) {
                sorteringen.push_back(n);
                // Components come right after their sorting in key order, since ten times the
                // article plus 1 or 2 is always the larger article: 1003 is followed by 10031 and
                // 10032.
                for (int deel : {1, 2})
                    verwacht << QStringLiteral("%1/%2/B/%3").arg(n).arg(v.artikel * 10 + deel).arg(v.aantal);
            }
        }
        EXPECT_EQ(Opgeslagen(), verwacht);
        std::vector<int> gesplitsteRegels;
        for (const auto &s : gesplitst)
            gesplitsteRegels.push_back(std::get<0>(s));
        // Equal lists mean that each remaining sorting was split exactly once, under its new
        // number and in rising order.
        EXPECT_EQ(gesplitsteRegels, sorteringen);
        regels.close();
        hoofd.close();
    }
}

TEST_F(OrderOpslaan, EachSortingIsSplitOnceWithItsNewNumberAndWholeQuantity)
{
    // The halves show how a quantity becomes whole: 2.5 reaches the splitter as 2 and 3.5 as 4,
    // each going to the even neighbour. Cutting off would give 3 for the second, rounding up 3 for
    // the first.
    Bewaar({{4, 20, "S", 2.5}, {6, 10, "N", 1}, {9, 21, "S", 3.5}});
    Open();
    // The first line is sorting 20. Its BRCKode is changed in the cache only, so the C expected
    // below proves that the splitter gets the pending value and not the stored B.
    regels.first();
    regels.edit();
    regels.fieldByName(QStringLiteral("BRCKode")).setAsString(QStringLiteral("C"));
    regels.post();
    orders::RuimRegelsOp(regels, Splitser());
    using T = std::tuple<int, int, int, qint64, QString>;
    EXPECT_EQ(gesplitst, (std::vector<T>{T{1, 5, 20, 2, "C"}, T{3, 5, 21, 4, "B"}}));
    orders::SlaOrderOp(database, hoofd, regels);
    // Bewaar stored price 1 for both sortings, so a 7 shows that the splitter's own edit of the
    // sorting line is saved too.
    db::Query q(&database, QStringLiteral("SELECT Prijs FROM ordrg WHERE OrderNummer = 5 AND Type = 'S'"));
    q.open();
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 7);
}

TEST_F(OrderOpslaan, AFailedLineWriteStoresNothingAndKeepsBothCaches)
{
    Bewaar({{1, 10, "N", 1}, {3, 11, "N", 2}});
    // Only the insert of article 99 is refused. RAISE(ABORT) undoes that one statement and leaves
    // the transaction open, so ending it is up to SlaOrderOp, as checked below.
    database.execSql(QStringLiteral(
        "CREATE TRIGGER weiger BEFORE INSERT ON ordrg WHEN NEW.ArtikelKode = 99 BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    Open();
    hoofd.edit();
    hoofd.fieldByName(QStringLiteral("Status")).setAsInteger(2);
    hoofd.post();
    Typ({5, 99, "N", 4});
    orders::RuimRegelsOp(regels, Splitser());
    EXPECT_THROW(orders::SlaOrderOp(database, hoofd, regels), std::exception);
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(HoofdStatus(), 1);
    EXPECT_EQ(Opgeslagen(), (QStringList{"1/10/N/1", "3/11/N/2"}));
    // The caches still hold the order: shown as tidied, stored once allowed.
    EXPECT_TRUE(hoofd.updatesPending());
    EXPECT_TRUE(regels.updatesPending());
    EXPECT_EQ(hoofd.fieldByName(QStringLiteral("Status")).asInteger(), 2);
    QStringList getoond;
    for (regels.first(); !regels.eof(); regels.next())
        getoond << regels.fieldByName(QStringLiteral("RegelNummer")).asString() + u'/'
                       + regels.fieldByName(QStringLiteral("ArtikelKode")).asString();
    EXPECT_EQ(getoond, (QStringList{"1/10", "2/11", "3/99"}));
    database.execSql(QStringLiteral("DROP TRIGGER weiger"));
    // Saved again from the same caches, without a second tidying or any retyping.
    orders::SlaOrderOp(database, hoofd, regels);
    EXPECT_EQ(HoofdStatus(), 2);
    EXPECT_EQ(Opgeslagen(), (QStringList{"1/10/N/1", "2/11/N/2", "3/99/N/4"}));
}

TEST_F(OrderOpslaan, AFailedHeaderWriteStoresNoLinesEither)
{
    Bewaar({{2, 10, "N", 1}});
    database.execSql(QStringLiteral(
        "CREATE TRIGGER weiger BEFORE UPDATE ON ordhg BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    Open();
    // The header needs a pending change, since without an update the trigger would not fire.
    hoofd.edit();
    hoofd.fieldByName(QStringLiteral("Status")).setAsInteger(2);
    hoofd.post();
    // There is no sorting in this order, so an empty splitter will do.
    orders::RuimRegelsOp(regels, {});
    EXPECT_THROW(orders::SlaOrderOp(database, hoofd, regels), std::exception);
    EXPECT_EQ(HoofdStatus(), 1);
    // The line keeps its stored number 2; its new number 1 exists only in the cache, which still
    // has it pending.
    EXPECT_EQ(Opgeslagen(), QStringList{"2/10/N/1"});
    EXPECT_TRUE(regels.updatesPending());
}

} // namespace
