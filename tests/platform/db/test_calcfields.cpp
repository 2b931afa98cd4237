// Calculated fields: set by onCalcFields for the record looked at, from its
// stored fields and from look-ups elsewhere; never stored, and following
// every move and every change of the edit buffer.

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;
using db::FieldType;

namespace {

db::FieldDef calc(const char *name, FieldType type, int size = 0)
{
    return db::fields::field(name, type, size);
}

struct CalcFields : ::testing::Test
{
    // The member order matters: env comes before table, so the database exists when table is
    // constructed and is destroyed after it. The table is only named here, since debavl.DB is not
    // created until SetUp.
    Env env{QStringLiteral("calcfields")};
    db::Table table{env.database.get(), QStringLiteral("debavl.DB")};
    int calls = 0;
    void SetUp() override
    {
        env.database->createTable(customers());
        // The rows are stored through a second table that has no handler, so storing them does not
        // touch the call counter.
        db::Table t(env.database.get(), QStringLiteral("debavl.DB"));
        t.open();
        addCustomer(t, 1, "BAK", "AMS", "Bakker");
        addCustomer(t, 2, "VIS", "", "Visser");
        addCustomer(t, 3, "BAL", "ROT", "Bal");
        // Both fields have to be added before the open at the end of SetUp, because an open
        // dataset refuses them.
        table.addCalculatedField(calc("Dubbel", FieldType::Integer));
        table.addCalculatedField(calc("Plaats", FieldType::String, 3));
        table.onCalcFields = [this](db::Dataset &ds) {
            ++calls;
            ds.fieldByName("Dubbel").setAsInteger(ds.fieldByName("DebiteurNummer").asInteger() * 2);
            ds.fieldByName("Plaats").setAsString(ds.fieldByName("Zoekveld2").asString() + "-x");
        };
        table.open();
    }
};

TEST_F(CalcFields, FollowTheStoredFieldsOfEachRecord)
{
    // Each key is doubled: 1, 2 and 3 give 2, 4 and 6.
    EXPECT_EQ(column(table, "Dubbel"), QStringList({"2", "4", "6"}));
    // Cut to the field's size like any text; an empty stored value reads as blank.
    EXPECT_EQ(column(table, "Plaats"), QStringList({"AMS", "-x", "ROT"}));
    // Four stored fields plus the two calculated ones, which come after the stored ones in the
    // order they were added.
    EXPECT_EQ(table.fieldCount(), 6);
    EXPECT_TRUE(table.fieldByName("Dubbel").calculated());
    EXPECT_FALSE(table.fieldByName("DebiteurNaam").calculated());
    EXPECT_EQ(table.fieldNames().mid(4), QStringList({"Dubbel", "Plaats"}));
}

TEST_F(CalcFields, AreComputedOncePerRecordLookedAt)
{
    table.first();
    // Reset after the move, so that a run made by opening or by first() is not counted.
    calls = 0;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.fieldByName("Dubbel").asInteger(), 2);
    EXPECT_EQ(calls, 1);
    // Two moves pass over record 2 without reading it. The count rises only when Dubbel is read on
    // record 3.
    table.next();
    table.next();
    EXPECT_EQ(calls, 1);  // nothing is computed for a record nobody read
    EXPECT_EQ(table.fieldByName("Dubbel").asInteger(), 6);
    EXPECT_EQ(calls, 2);
    table.moveBy(-2);
    EXPECT_EQ(table.fieldByName("Dubbel").asInteger(), 2);
}

TEST_F(CalcFields, FollowTheEditBufferAndAreNeverStored)
{
    table.first();
    table.edit();
    // The new key is not posted yet, so 20 can only come from the edit buffer.
    table.fieldByName("DebiteurNummer").setAsInteger(10);
    EXPECT_EQ(table.fieldByName("Dubbel").asInteger(), 20);
    // The post stores key 10 in place of 1, which makes record 2 the first one from here on.
    table.post();
    table.append();
    // A new record has no number to double yet, so both blank and zero are accepted.
    EXPECT_TRUE(table.fieldByName("Dubbel").isNull() || table.fieldByName("Dubbel").asInteger() == 0);
    table.fieldByName("DebiteurNummer").setAsInteger(7);
    EXPECT_EQ(table.fieldByName("Dubbel").asInteger(), 14);
    // Setting a calculated field marks nothing as changed.
    table.cancel();
    table.first();
    table.edit();
    table.fieldByName("Dubbel").setAsInteger(99);
    EXPECT_FALSE(table.modified());
    // The assigned 99 is read back, not the 4 that the handler gives for key 2.
    EXPECT_EQ(table.fieldByName("Dubbel").asInteger(), 99);
    table.cancel();

    // A table without calculated fields shows what was really stored: 1 became 10, and the
    // cancelled 7 left nothing.
    db::Table plain(env.database.get(), QStringLiteral("debavl.DB"));
    plain.open();
    EXPECT_EQ(column(plain, "DebiteurNummer"), QStringList({"2", "3", "10"}));
    EXPECT_EQ(plain.findField("Dubbel"), nullptr);
}

TEST_F(CalcFields, AreDefinedOnlyWhileClosed)
{
    // SetUp left the table open, which is what makes this call throw.
    const db::DbError e = errorOf([&] { table.addCalculatedField(calc("Nog", FieldType::Float)); });
    EXPECT_EQ(e.message(), QStringLiteral("Cannot add a calculated field to an open dataset"));
    table.close();
    table.clearCalculatedFields();
    table.open();
    EXPECT_EQ(table.findField("Dubbel"), nullptr);
    EXPECT_EQ(table.fieldCount(), 4);
}

TEST_F(CalcFields, CanLookUpAnotherTable)
{
    // A table of its own, so that findKey in the handler moves this cursor and not the one being
    // calculated. It is declared before t because the handler refers to it.
    db::Table other(env.database.get(), QStringLiteral("debavl.DB"));
    other.open();
    db::Table t(env.database.get(), QStringLiteral("debavl.DB"));
    t.addCalculatedField(calc("VolgendeNaam", FieldType::String, 30));
    t.onCalcFields = [&](db::Dataset &ds) {
        // Record 3 looks for key 4, which is not there. The field is then left unset and reads as
        // blank.
        if (other.findKey({ds.fieldByName("DebiteurNummer").asInteger() + 1}))
            ds.fieldByName("VolgendeNaam").setAsString(other.fieldByName("DebiteurNaam").asString());
    };
    t.open();
    EXPECT_EQ(column(t, "VolgendeNaam"), QStringList({"Visser", "Bal", ""}));
}

} // namespace
