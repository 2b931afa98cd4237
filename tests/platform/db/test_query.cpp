#include "fixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;
using db::FieldType;

namespace {

struct QueryTest : ::testing::Test
{
    Env env{QStringLiteral("query")};
    void SetUp() override
    {
        env.database->createTable(customers());
        db::TableDef a;
        a.name = "art";
        a.fields = {fld("Kode", FieldType::Integer, 0, true), fld("Omschrijving", FieldType::String, 30),
                    fld("Verkoopprijs", FieldType::Currency), fld("Datum", FieldType::Date)};
        a.primaryKey = {"Kode"};
        env.database->createTable(a);
        db::TableDef k;
        k.name = "debkrtar";
        k.fields = {fld("DebiteurNummer", FieldType::Integer, 0, true), fld("ArtikelKode", FieldType::Integer, 0, true),
                    fld("Prijs", FieldType::Currency)};
        k.primaryKey = {"DebiteurNummer", "ArtikelKode"};
        env.database->createTable(k);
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
    g.first();
    EXPECT_DOUBLE_EQ(g.fieldByName("Totaal").asFloat(), 4.2);
    EXPECT_EQ(g.fieldByName("N").dataType(), FieldType::Integer);

    db::Query d(env.database.get(), "Select Kode, Datum From art.db Order by Omschrijving");
    d.open();
    EXPECT_EQ(d.fieldByName("Datum").dataType(), FieldType::Date);
    EXPECT_EQ(column(d, "Datum").join(','), ",05-01-2024,01-02-2024");
}

TEST_F(QueryTest, ParametersAreAlwaysBound)
{
    db::Query q(env.database.get(), "SELECT DebiteurNummer FROM debavl WHERE DebiteurNaam = :naam OR DebiteurNummer >= :van");
    ASSERT_EQ(q.paramCount(), 2);
    q.paramByName("NAAM").setAsString("O'Brien");
    q.paramByName("van").setAsInteger(3);
    q.open();
    EXPECT_EQ(column(q, "DebiteurNummer").join(','), "2,3");
    q.close();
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
    q.setFilter("(Zoekveld1='ba*')");
    q.setFiltered(true);
    EXPECT_EQ(column(q, "Debnr").join(','), "1,3");
    q.setFilter("Naam = 'o''brien'");
    EXPECT_EQ(column(q, "Debnr").join(','), "2");
    EXPECT_THROW(q.setFilter("Naam = 'o'brien'"), db::DbError);
    q.setFiltered(false);
    EXPECT_TRUE(q.locate("Naam", "bal", db::LocateCaseInsensitive));
    EXPECT_EQ(q.fieldByName("Debnr").asInteger(), 3);
    EXPECT_FALSE(q.locate("Naam", "Visser"));
    EXPECT_THROW(q.edit(), db::DbError);
}

TEST_F(QueryTest, ParametersFromAMasterDataSource)
{
    db::Table debs(env.database.get(), "debavl");
    db::DataSource debsDS(&debs);
    db::Query prices(env.database.get(), "SELECT ArtikelKode FROM debkrtar WHERE DebiteurNummer = :DebiteurNummer"
                                         " ORDER BY ArtikelKode");
    prices.setDataSource(&debsDS);
    debs.open();
    prices.open();
    EXPECT_EQ(column(prices, "ArtikelKode").join(','), "10,11");
    debs.next();
    EXPECT_EQ(column(prices, "ArtikelKode").join(','), "10,12");
    debs.next();
    EXPECT_TRUE(prices.isEmpty());
}

TEST_F(QueryTest, ExecSqlAndErrors)
{
    db::Query upd(env.database.get(), "UPDATE art.db SET Verkoopprijs = Verkoopprijs * :f WHERE Kode >= :k");
    upd.paramByName("f").setAsFloat(2);
    upd.paramByName("k").setAsInteger(11);
    upd.execSql();
    EXPECT_EQ(upd.rowsAffected(), 2);
    db::Table art(env.database.get(), "art");
    art.open();
    ASSERT_TRUE(art.findKey({12}));
    EXPECT_EQ(art.fieldByName("Verkoopprijs").asFloat(), 24.0);

    db::Query missing(env.database.get(), "SELECT * FROM nergens.db");
    try {
        missing.open();
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::TableNotFound);
        EXPECT_TRUE(e.message().startsWith("Table does not exist")) << e.message().toStdString();
    }
    db::Query bad(env.database.get(), "SELEKT 1");
    EXPECT_THROW(bad.open(), db::DbError);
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
    QObject::connect(&ds, &db::DataSource::updateData, [&] {
        ++updates;
        t.fieldByName("DebiteurNaam").setAsString("Uit de control");
    });
    t.open();
    EXPECT_EQ(states, QList<db::DatasetState>{db::DatasetState::Browse});
    EXPECT_GE(records, 1);
    records = 0;
    t.next();
    EXPECT_EQ(records, 1);

    ds.setAutoEdit(false);
    EXPECT_FALSE(ds.edit());
    EXPECT_EQ(t.state(), db::DatasetState::Browse);
    ds.setAutoEdit(true);
    EXPECT_TRUE(ds.edit());
    EXPECT_EQ(t.state(), db::DatasetState::Edit);
    t.fieldByName("Zoekveld2").setAsString("XX");
    EXPECT_EQ(fields, 1);
    t.post();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(t.fieldByName("DebiteurNaam").asString(), "Uit de control");
    EXPECT_EQ(states.last(), db::DatasetState::Browse);
    EXPECT_TRUE(states.contains(db::DatasetState::Edit));
}

} // namespace
