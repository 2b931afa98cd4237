#include "fixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;
using db::FieldType;

namespace {

struct TableTest : ::testing::Test
{
    Env env{QStringLiteral("table")};
    void SetUp() override
    {
        env.database->createTable(customers());
        db::Table t(env.database.get(), QStringLiteral("debavl.DB"));
        t.open();
        addCustomer(t, 3, "BAK", "AMS", "Bakker Amsterdam");
        addCustomer(t, 1, "bak", "ROT", "Bakker Rotterdam");
        addCustomer(t, 2, "VIS", "", "Visser");
        addCustomer(t, 5, "BAL", "AMS", "Bal");
        addCustomer(t, 4, "", "UTR", "Zonder zoekveld");
    }
};

TEST_F(TableTest, WalksInPrimaryOrderBothWays)
{
    db::Table t(env.database.get(), "Debavl.db");
    t.open();
    EXPECT_EQ(column(t, "DebiteurNummer"), QStringList({"1", "2", "3", "4", "5"}));
    t.last();
    EXPECT_TRUE(t.eof());
    QStringList back;
    while (!t.bof()) {
        back << t.fieldByName("DebiteurNummer").asString();
        t.prior();
    }
    EXPECT_EQ(back, QStringList({"5", "4", "3", "2", "1"}));
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(TableTest, SmallBlocksWalkTheSameAsOneBlock)
{
    db::Table t(env.database.get(), "debavl");
    t.setBlockSize(2);
    t.setIndexFieldNames("Zoekveld1;Zoekveld2");
    t.open();
    // Blank first (lowest), then without regard to case, ties by row order.
    const QStringList expect{"4", "3", "1", "5", "2"};
    EXPECT_EQ(column(t, "DebiteurNummer"), expect);
    t.last();
    QStringList back;
    while (!t.bof()) {
        back.prepend(t.fieldByName("DebiteurNummer").asString());
        t.prior();
    }
    EXPECT_EQ(back, expect);
    t.first();
    t.next();
    t.next();
    EXPECT_EQ(t.recNo(), 3);
}

TEST_F(TableTest, RangeOnFirstOfTwoIndexFields)
{
    db::Table t(env.database.get(), "debavl");
    t.setIndexFieldNames("ZoekVeld1;ZoekVeld2");
    t.open();
    t.setRange({"BA"}, {"BAzzzzzzzzzzzz"});
    EXPECT_EQ(column(t, "DebiteurNummer"), QStringList({"3", "1", "5"}));
    EXPECT_EQ(t.recordCount(), 3);
    t.setFilter("Zoekveld2 = 'A*'");
    t.setFiltered(true);
    EXPECT_EQ(column(t, "DebiteurNummer"), QStringList({"3", "5"}));
    t.cancelRange();
    EXPECT_EQ(column(t, "DebiteurNummer"), QStringList({"3", "5"}));
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(TableTest, KeyViolationOnPostKeepsTheInsert)
{
    db::Table t(env.database.get(), "debavl");
    t.open();
    t.insert();
    t.fieldByName("DebiteurNummer").setAsInteger(3);
    try {
        t.post();
        FAIL() << "no key violation";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::KeyViolation);
        EXPECT_EQ(e.message(), "Key violation.");
    }
    EXPECT_EQ(t.state(), db::DatasetState::Insert);
    t.fieldByName("DebiteurNummer").setAsInteger(9);
    t.post();
    EXPECT_EQ(t.recordCount(), 6);
    EXPECT_EQ(t.fieldByName("DebiteurNummer").asInteger(), 9);
}

TEST_F(TableTest, EditPostAndCancel)
{
    db::Table t(env.database.get(), "debavl");
    t.open();
    ASSERT_TRUE(t.findKey({2}));
    t.edit();
    t.fieldByName("DebiteurNaam").setAsString("Visser en Zn");
    t.post();
    t.edit();
    t.fieldByName("DebiteurNaam").setAsString("weg");
    t.cancel();
    db::Table other(env.database.get(), "debavl");
    other.open();
    ASSERT_TRUE(other.locate("DebiteurNummer", 2));
    EXPECT_EQ(other.fieldByName("DebiteurNaam").asString(), "Visser en Zn");
    EXPECT_EQ(t.fieldByName("DebiteurNaam").asString(), "Visser en Zn");
}

TEST_F(TableTest, MissingTableSaysSoAtTheStart)
{
    db::Table t(env.database.get(), "nergens.DB");
    try {
        t.open();
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::TableNotFound);
        EXPECT_TRUE(e.message().startsWith("Table does not exist")) << e.message().toStdString();
    }
    EXPECT_FALSE(t.active());
}

} // namespace
