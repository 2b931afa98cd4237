/*
 * These tests drive db::Query against a real database and compare the rows, field types, errors
 * and signals that come back. A base fixture fills three small tables, and a second fixture builds
 * on it with a table of 3000 numbered rows for queries that are still being read while something
 * else happens. A typical test sets parameters or a filter, opens the query, moves its cursor and
 * reads fields at the current row. Expected values follow from the inserted rows, so changing the
 * fixture data changes the results the tests must name.
 */
#include "platform/db/fields.h"
#include "fixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;
using db::FieldType;

namespace {

// The rows are chosen for their gaps: customer 3 has no prices, article 11 has no date, and
// article 10 is priced for two customers. Joins, null handling and grouping below rest on these.
struct QueryTest : ::testing::Test
{
    Env env{QStringLiteral("query")};
    void SetUp() override
    {
        env.database->createTable(customers());
        db::TableDef a;
        a.name = "art";
        a.fields = {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 30),
                    db::fields::field("Verkoopprijs", FieldType::Currency), db::fields::field("Datum", FieldType::Date)};
        a.primaryKey = {"Kode"};
        env.database->createTable(a);
        db::TableDef k;
        k.name = "debkrtar";
        k.fields = {db::fields::field("DebiteurNummer", FieldType::Integer, 0, true), db::fields::field("ArtikelKode", FieldType::Integer, 0, true),
                    db::fields::field("Prijs", FieldType::Currency)};
        k.primaryKey = {"DebiteurNummer", "ArtikelKode"};
        env.database->createTable(k);
        // The doubled quote is SQL's escape, so the stored name of customer 2 holds one
        // apostrophe. Several tests use it to check quoting.
        env.database->execSql("INSERT INTO debavl VALUES (1, 'BAK', 'AMS', 'Bakker'), (2, 'VIS', 'ROT', 'O''Brien'),"
                              " (3, 'BAL', 'UTR', 'Bal')");
        env.database->execSql("INSERT INTO art VALUES (10, 'Brood', 2.5, '2024-01-05'), (11, 'Bol', 0.4, NULL),"
                              " (12, 'Taart', 12, '2024-02-01')");
        env.database->execSql("INSERT INTO debkrtar VALUES (1, 10, 2.0), (1, 11, 0.35), (2, 10, 2.2), (2, 12, 11)");
    }
};

TEST_F(QueryTest, FileStyleNamesJoinsAndResultTypes)
{
    db::Query q(env.database.get());
    // Tables are named here with a file suffix, in another case and once in quotes, and must still
    // resolve to the tables created in SetUp. Customers 1 and 2 each have two prices, so the join
    // gives four rows and DISTINCT brings them down to two.
    q.setSql("SELECT DISTINCT d.DebiteurNummer AS Debnr, d.DebiteurNaam AS Naam\n"
             "FROM Debavl.db d JOIN \"Debkrtar.DB\" k ON k.DebiteurNummer = d.DebiteurNummer\n"
             "ORDER BY d.DebiteurNaam");
    q.open();
    EXPECT_EQ(column(q, "Naam").join(','), "Bakker,O'Brien");
    EXPECT_EQ(q.fieldByName("Debnr").dataType(), FieldType::Integer);
    EXPECT_EQ(q.fieldByName("Naam").dataType(), FieldType::String);
    EXPECT_EQ(q.fieldByName("Naam").size(), 30);
    EXPECT_EQ(q.recordCount(), 2);

    db::Query g(env.database.get(), "SELECT ArtikelKode, count(*) AS N, sum(Prijs) AS Totaal FROM debkrtar.db"
                                    " GROUP BY ArtikelKode ORDER BY ArtikelKode");
    g.open();
    EXPECT_EQ(column(g, "N").join(','), "2,1,1");
    // The totals are checked on the first group, so the cursor is put back there after the column
    // was read. Article 10 comes first with 2.0 + 2.2 = 4.2.
    g.first();
    EXPECT_DOUBLE_EQ(g.fieldByName("Totaal").asFloat(), 4.2);
    EXPECT_EQ(g.fieldByName("N").dataType(), FieldType::Integer);

    db::Query d(env.database.get(), "Select Kode, Datum From art.db Order by Omschrijving");
    d.open();
    EXPECT_EQ(d.fieldByName("Datum").dataType(), FieldType::Date);
    // Sorted by description the rows are Bol, Brood, Taart. Bol has a NULL date, which reads as
    // empty text and gives the leading comma; the others read as day-month-year.
    EXPECT_EQ(column(d, "Datum").join(','), ",05-01-2024,01-02-2024");
}

TEST_F(QueryTest, ParametersAreAlwaysBound)
{
    db::Query q(env.database.get(), "SELECT DebiteurNummer FROM debavl WHERE DebiteurNaam = :naam OR DebiteurNummer >= :van");
    ASSERT_EQ(q.paramCount(), 2);
    // Parameter names are matched without regard to case: NAAM finds :naam.
    q.paramByName("NAAM").setAsString("O'Brien");
    q.paramByName("van").setAsInteger(3);
    q.open();
    EXPECT_EQ(column(q, "DebiteurNummer").join(','), "2,3");
    q.close();
    // Only the text parameter is set again; van keeps its 3 across the close. Bound as a value,
    // this string equals no name, so just customer 3 is left. Pasted into the SQL it would have
    // matched all the customers.
    q.paramByName("naam").setAsString("x' OR 1=1 --");
    q.open();
    EXPECT_EQ(column(q, "DebiteurNummer").join(','), "3");
    EXPECT_THROW(q.paramByName("onbekend"), db::DbError);
    // Text that only looks like a parameter is left alone.
    db::Query t(env.database.get(), "SELECT '10:30' AS Tijd FROM debavl WHERE DebiteurNummer = :nr");
    EXPECT_EQ(t.paramCount(), 1);
    t.paramByName("nr").setValue(1);
    t.open();
    EXPECT_EQ(t.fieldByName("Tijd").asString(), "10:30");
}

TEST_F(QueryTest, FilterOnTheRowsAndLocate)
{
    db::Query q(env.database.get(), "SELECT DebiteurNummer AS Debnr, DebiteurNaam AS Naam, Zoekveld1 FROM debavl.db"
                                    " ORDER BY Zoekveld1");
    q.setFilterOptions(db::FilterCaseInsensitive);
    q.open();
    // The trailing asterisk matches by prefix, and the case option lets ba match BAK and BAL. The
    // order on Zoekveld1 then gives customers 1 and 3.
    q.setFilter("(Zoekveld1='ba*')");
    q.setFiltered(true);
    EXPECT_EQ(column(q, "Debnr").join(','), "1,3");
    // Filtering is already on, so the new expression takes effect at once, without a reopen.
    // Quotes inside filter text are doubled as in SQL, and the undoubled form below is refused by
    // setFilter itself.
    q.setFilter("Naam = 'o''brien'");
    EXPECT_EQ(column(q, "Debnr").join(','), "2");
    EXPECT_THROW(q.setFilter("Naam = 'o'brien'"), db::DbError);
    // The filter must be off before the search: customer 3 does not pass the last valid filter.
    q.setFiltered(false);
    EXPECT_TRUE(q.locate("Naam", "bal", db::LocateCaseInsensitive));
    EXPECT_EQ(q.fieldByName("Debnr").asInteger(), 3);
    EXPECT_FALSE(q.locate("Naam", "Visser"));
    // This query's result cannot be edited, so edit() throws instead of changing state.
    EXPECT_THROW(q.edit(), db::DbError);
}

TEST_F(QueryTest, ParametersFromAMasterDataSource)
{
    db::Table debs(env.database.get(), "debavl");
    db::DataSource debsDS(&debs);
    db::Query prices(env.database.get(), "SELECT ArtikelKode FROM debkrtar WHERE DebiteurNummer = :DebiteurNummer"
                                         " ORDER BY ArtikelKode");
    // The parameter carries the name of a field in the master and takes its value from the
    // master's current row; no test code sets it. The master is opened first so that there is a
    // row to read when the query opens.
    prices.setDataSource(&debsDS);
    debs.open();
    prices.open();
    EXPECT_EQ(column(prices, "ArtikelKode").join(','), "10,11");
    debs.next();
    EXPECT_EQ(column(prices, "ArtikelKode").join(','), "10,12");
    // Customer 3 has no prices, so the detail follows to an empty result instead of keeping the
    // rows of customer 2.
    debs.next();
    EXPECT_TRUE(prices.isEmpty());
}

TEST_F(QueryTest, ExecSqlAndErrors)
{
    db::Query upd(env.database.get(), "UPDATE art.db SET Verkoopprijs = Verkoopprijs * :f WHERE Kode >= :k");
    upd.paramByName("f").setAsFloat(2);
    upd.paramByName("k").setAsInteger(11);
    upd.execSql();
    // The condition Kode >= 11 covers articles 11 and 12. Article 12 goes from 12 to 24, which a
    // double holds exactly.
    EXPECT_EQ(upd.rowsAffected(), 2);
    db::Table art(env.database.get(), "art");
    art.open();
    ASSERT_TRUE(art.findKey({12}));
    EXPECT_EQ(art.fieldByName("Verkoopprijs").asFloat(), 24.0);

    db::Query missing(env.database.get(), "SELECT * FROM nergens.db");
    try {
        // An unknown table is reported when the query opens, not when it is constructed. FAIL()
        // leaves the test if no exception comes.
        missing.open();
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::TableNotFound);
        EXPECT_TRUE(e.message().startsWith("Table does not exist")) << e.message().toStdString();
    }
    db::Query bad(env.database.get(), "SELEKT 1");
    EXPECT_THROW(bad.open(), db::DbError);
    // A failed open must leave the query closed.
    EXPECT_FALSE(bad.active());
}

TEST_F(QueryTest, DataSourceSignalsAndAutoEdit)
{
    db::Table t(env.database.get(), "debavl");
    db::DataSource ds(&t);
    int records = 0, fields = 0, updates = 0;
    QList<db::DatasetState> states;
    QObject::connect(&ds, &db::DataSource::dataChanged, [&] { ++records; });
    QObject::connect(&ds, &db::DataSource::fieldChanged, [&](db::Field *) { ++fields; });
    QObject::connect(&ds, &db::DataSource::stateChanged, [&](db::DatasetState s) { states << s; });
    // This handler stands in for a control that hands over its text late. It runs during post(),
    // while the record can still be changed, so what it writes becomes part of the posted row.
    QObject::connect(&ds, &db::DataSource::updateData, [&] {
        ++updates;
        t.fieldByName("DebiteurNaam").setAsString("Uit de control");
    });
    t.open();
    EXPECT_EQ(states, QList<db::DatasetState>{db::DatasetState::Browse});
    // Opening may announce the record more than once, so only a minimum is checked. The counter is
    // then cleared to prove that one move gives exactly one signal.
    EXPECT_GE(records, 1);
    records = 0;
    t.next();
    EXPECT_EQ(records, 1);

    ds.setAutoEdit(false);
    // With auto edit off, edit() answers false and the table stays in Browse; with it on, the same
    // call starts editing.
    EXPECT_FALSE(ds.edit());
    EXPECT_EQ(t.state(), db::DatasetState::Browse);
    ds.setAutoEdit(true);
    EXPECT_TRUE(ds.edit());
    EXPECT_EQ(t.state(), db::DatasetState::Edit);
    t.fieldByName("Zoekveld2").setAsString("XX");
    // Counted before post(), because the updateData handler assigns a field too.
    EXPECT_EQ(fields, 1);
    t.post();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(t.fieldByName("DebiteurNaam").asString(), "Uit de control");
    EXPECT_EQ(states.last(), db::DatasetState::Browse);
    EXPECT_TRUE(states.contains(db::DatasetState::Edit));
}

} // namespace

namespace {

// A query over many rows: 1 .. n in a table of their own.
struct LongQuery : QueryTest
{
    static constexpr int n = 3000;
    void SetUp() override
    {
        // The base tables come first; this fixture only adds to them.
        QueryTest::SetUp();
        db::TableDef r;
        r.name = "reeks";
        r.fields = {db::fields::field("Nr", FieldType::Integer, 0, true), db::fields::field("Tekst", FieldType::String, 20)};
        r.primaryKey = {"Nr"};
        env.database->createTable(r);
        // The recursive part stops once x reaches n, giving 1 to 3000 with the texts r1 to r3000.
        // Tests rely on number and text agreeing.
        env.database->execSql(QStringLiteral("WITH RECURSIVE t(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM t WHERE x < %1)"
                                             " INSERT INTO reeks SELECT x, 'r' || x FROM t")
                                  .arg(n));
    }
    static int nr(db::Query &q) { return q.fieldByName("Nr").asInteger(); }
};

} // namespace

TEST_F(LongQuery, WalksForwardAndBackAnyDistance)
{
    db::Query q(env.database.get(), "SELECT Nr, Tekst FROM reeks.db WHERE Nr >= :van ORDER BY Nr");
    q.paramByName("van").setAsInteger(1);
    q.open();
    EXPECT_EQ(q.recordCount(), n);   // counted without walking
    EXPECT_EQ(nr(q), 1);
    int seen = 0, sum = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++seen;
        sum += nr(q);
        EXPECT_EQ(q.recNo(), seen);
        // The detour ends where it began: 2000 back to 1999, by 150 to 1849, then 151 forward to
        // 2000. The loop's own next() therefore goes to 2001, and seen stays equal to recNo().
        if (seen == 2000) {
            // A report's group footer steps back one row, a grid a block.
            q.prior();
            EXPECT_EQ(nr(q), 1999);
            EXPECT_EQ(q.moveBy(-150), -150);
            EXPECT_EQ(nr(q), 1849);
            EXPECT_EQ(q.moveBy(151), 151);
        }
    }
    EXPECT_EQ(seen, n);
    // For 3000 rows this is 4501500, well within an int.
    EXPECT_EQ(sum, n * (n + 1) / 2);
    // Far back: the rows read long ago are found again.
    q.first();
    EXPECT_EQ(nr(q), 1);
    EXPECT_EQ(q.moveBy(10), 10);
    EXPECT_EQ(q.fieldByName("Tekst").asString(), "r11");
    q.last();
    EXPECT_EQ(nr(q), n);
    EXPECT_EQ(q.recNo(), n);
    q.prior();
    EXPECT_EQ(nr(q), n - 1);

    // Locate and lookup walk on their own; lookup leaves the row in place.
    EXPECT_EQ(q.lookup("Nr", 2500, "Tekst").toString(), "r2500");
    EXPECT_EQ(nr(q), n - 1);
    EXPECT_TRUE(q.locate("Tekst", "r2222"));
    EXPECT_EQ(nr(q), 2222);
    EXPECT_EQ(q.recNo(), 2222);
    // No row has the text r0, and a failed locate must leave the cursor on row 2222.
    EXPECT_FALSE(q.locate("Tekst", "r0"));
    EXPECT_EQ(nr(q), 2222);

    // New parameters: a new result from its first row.
    q.close();
    q.paramByName("van").setAsInteger(n - 1);
    q.open();
    EXPECT_EQ(column(q, "Nr").join(','), QStringLiteral("%1,%2").arg(n - 1).arg(n));
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(LongQuery, AWriteDuringTheWalkDoesNotChangeWhatItSees)
{
    db::Query q(env.database.get(), "SELECT Nr, Tekst FROM reeks ORDER BY Nr");
    q.open();
    // 99 steps from row 1 end on row 100, which leaves most of the result unread when the writes
    // come.
    for (int i = 1; i < 100; ++i)
        q.next();
    ASSERT_EQ(nr(q), 100);
    // A write through the same database while the query is half read: the
    // walk still sees the rows as they were, all of them, once.
    env.database->execSql("UPDATE reeks SET Tekst = 'nieuw' WHERE Nr > 50");
    env.database->execSql("DELETE FROM reeks WHERE Nr > 2000");
    env.database->execSql("INSERT INTO reeks VALUES (0, 'eerste')");
    int seen = 100;
    for (q.next(); !q.eof(); q.next()) {
        ++seen;
        ASSERT_EQ(nr(q), seen);
        ASSERT_EQ(q.fieldByName("Tekst").asString(), QStringLiteral("r%1").arg(seen));
    }
    EXPECT_EQ(seen, n);
    EXPECT_EQ(q.recordCount(), n);
    // Opened again it reads the new rows.
    q.close();
    q.open();
    // The delete leaves 1 to 2000 and the insert adds 0, so 2001 rows. Row 0 sorts first, hence
    // its text on opening.
    EXPECT_EQ(q.recordCount(), 2001);
    EXPECT_EQ(q.fieldByName("Tekst").asString(), "eerste");
    // A transaction begun while a query is open works as before.
    q.next();
    env.database->startTransaction();
    env.database->execSql("UPDATE reeks SET Tekst = 'weer' WHERE Nr = 2");
    env.database->commit();
    q.next();
    EXPECT_EQ(nr(q), 2);
    // Row 2 lay outside the earlier update of numbers above 50, so its text was still r2 when the
    // query was opened. The committed change does not show in the open result.
    EXPECT_EQ(q.fieldByName("Tekst").asString(), "r2");
}

TEST_F(LongQuery, ACachedTableOpenedAndClosedDuringTheWalkLeavesNothingBehindButTheCacheKept)
{
    db::Query q(env.database.get(), "SELECT Nr, Tekst FROM reeks ORDER BY Nr");
    q.open();
    for (int i = 1; i < 100; ++i)
        q.next();
    // The connection's temporary tables and their indexes.
    const auto temporary = [&] {
        auto st = env.database->connection().prepare(
            dbtest::onServer() ? QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relnamespace = pg_my_temp_schema()")
                               : QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master"));
        EXPECT_TRUE(st->step());
        return st->columnInt64(0);
    };
    // The half-read query makes no temporary objects of its own, so later counts come from the
    // cached tables alone.
    ASSERT_EQ(temporary(), 0);
    // The cache's temporary table is made beside the half-read query, and
    // kept by the database when the table closes.
    db::Table t(env.database.get(), "reeks");
    t.setCachedUpdates(true);
    t.open();
    const qint64 kept = temporary();
    EXPECT_GT(kept, 0);
    t.close();
    EXPECT_EQ(temporary(), kept);
    // One made inside a transaction is dropped at its close, beside the
    // half-read query: a table cannot be dropped while a statement still
    // reads.
    {
        db::Table u(env.database.get(), "reeks");
        u.setCachedUpdates(true);
        env.database->startTransaction();
        u.open();
        t.open();
        env.database->commit();
        // Two cached tables open at once need a set of temporary objects each, so the count is
        // double. After both close only the kept set remains.
        EXPECT_EQ(temporary(), 2 * kept);
        u.close();
    }
    t.close();
    EXPECT_EQ(temporary(), kept);
    int seen = 100;
    // The walk must go on from row 100 to the end, undisturbed by the tables made and dropped
    // beside it.
    for (q.next(); !q.eof(); q.next())
        ASSERT_EQ(nr(q), ++seen);
    EXPECT_EQ(seen, n);
}

TEST_F(LongQuery, FilterAndRefreshOnAStreamedResult)
{
    db::Query q(env.database.get(), "SELECT Nr, Tekst FROM reeks ORDER BY Nr DESC");
    q.open();
    q.setFilter("Tekst = 'r2*'");
    q.setFiltered(true);
    EXPECT_EQ(q.recordCount(), 1111);   // 2, 20-29, 200-299, 2000-2999
    EXPECT_EQ(nr(q), 2999);
    // In descending order the first 1000 matches are 2999 down to 2000, so 1000 steps from the
    // first land on match 1001, number 299.
    EXPECT_EQ(q.moveBy(1000), 1000);
    EXPECT_EQ(nr(q), 299);
    env.database->execSql("UPDATE reeks SET Tekst = 'x' WHERE Nr = 299");
    q.refresh();
    // Row 299 no longer passes the filter after the update. The refresh keeps the position, 1001,
    // and the next match, 298, has moved up into it.
    EXPECT_EQ(q.recNo(), 1001);
    EXPECT_EQ(nr(q), 298);
    EXPECT_EQ(q.recordCount(), 1110);
}
