/*
 * Exercises Table as a cursor over stored rows: walking, ranges, filters, key search, editing,
 * master and detail, the definition read back, typed values and locate. Two fixtures fill small
 * tables whose rows go in out of key order, so that an answer in insertion order shows up as
 * wrong. Tests open their own Table objects on that data, and often use a second Table or a Query
 * to see what was really stored. The walk tests take the database's own ORDER BY as the measure
 * for a table that reads in small blocks.
 */
#include "platform/db/fields.h"
#include "fixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;
using db::FieldType;

namespace {

// Five customers, stored in the order 3, 1, 2, 5, 4. Key order, row order and the order on the two
// search fields all differ, and BAK and bak differ only in case, so each test can tell which order
// it got. The table used for filling is local to SetUp; the tests start with tables of their own.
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
    // bof() turns true only when prior() finds nothing before the first record, so the loop still
    // takes record 1 and takes each record once.
    while (!t.bof()) {
        back << t.fieldByName("DebiteurNummer").asString();
        t.prior();
    }
    EXPECT_EQ(back, QStringList({"5", "4", "3", "2", "1"}));
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(TableTest, OpenedOnTheLastRecordItStandsThereAsAfterOpenAndLast)
{
    db::Table t(env.database.get(), "debavl.DB");
    int opened = 0, scrolled = 0;
    t.afterOpen = [&](db::Dataset &) { ++opened; };
    t.afterScroll = [&](db::Dataset &) { ++scrolled; };
    // The filter takes away customer 5, so the last record is 4. A jump to the end that ignored
    // the filter would show here.
    t.setFilter(QStringLiteral("DebiteurNummer < 5"));
    t.setFiltered(true);
    t.openOnLast();
    EXPECT_EQ(opened, 1);
    // One scroll in all: the table goes straight to its last record instead of reporting the first
    // one and then the last.
    EXPECT_EQ(scrolled, 1);
    EXPECT_EQ(t.fieldByName("DebiteurNummer").asInteger(), 4);
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.bof());
    QStringList back;
    while (!t.bof()) {
        back << t.fieldByName("DebiteurNummer").asString();
        t.prior();
    }
    EXPECT_EQ(back, QStringList({"4", "3", "2", "1"}));
    // Open already: to the last record.
    t.first();
    // On an open table this is just a move. The count of openings stays at 1, which shows that the
    // table was not closed and opened behind the caller's back.
    t.openOnLast();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(t.fieldByName("DebiteurNummer").asInteger(), 4);
    // Nothing to stand on.
    t.close();
    // No customer has a number above 5. An empty table is at its beginning and its end at once, so
    // loops on eof() and on bof() both stop directly.
    t.setFilter(QStringLiteral("DebiteurNummer > 5"));
    t.openOnLast();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
}

TEST_F(TableTest, SmallBlocksWalkTheSameAsOneBlock)
{
    db::Table t(env.database.get(), "debavl");
    // With two records to a block, five records take three blocks, so the walk crosses a block
    // border in both directions.
    t.setBlockSize(2);
    t.setIndexFieldNames("Zoekveld1;Zoekveld2");
    t.open();
    // Blank first (lowest), then without regard to case, ties by row order.
    const QStringList expect{"4", "3", "1", "5", "2"};
    // Customer 4 has no Zoekveld1. BAK and bak count as equal, so Zoekveld2 decides there: 3 (AMS)
    // before 1 (ROT). Then come 5 (BAL) and 2 (VIS).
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
    // Record numbers start at 1: the first record and two steps make 3, also when those steps went
    // over a block border.
    EXPECT_EQ(t.recNo(), 3);
}

TEST_F(TableTest, RangeOnFirstOfTwoIndexFields)
{
    db::Table t(env.database.get(), "debavl");
    t.setIndexFieldNames("ZoekVeld1;ZoekVeld2");
    t.open();
    // Bounds on the first index field only. The row of z's makes the upper bound lie above any
    // stored code that begins with BA, and case does not count: BAK, bak and BAL are in, the blank
    // one and VIS are out.
    t.setRange({"BA"}, {"BAzzzzzzzzzzzz"});
    EXPECT_EQ(column(t, "DebiteurNummer"), QStringList({"3", "1", "5"}));
    EXPECT_EQ(t.recordCount(), 3);
    // The star stands for any rest of the text. Within the range AMS passes for 3 and 5, and ROT
    // drops customer 1.
    t.setFilter("Zoekveld2 = 'A*'");
    t.setFiltered(true);
    EXPECT_EQ(column(t, "DebiteurNummer"), QStringList({"3", "5"}));
    // Range and filter are separate. With the range gone the filter still holds, and of the two
    // customers that come back neither UTR nor a blank begins with A, so the result stays 3 and 5.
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
    // The refused record is still being entered, so a free number is all it needs before the next
    // post.
    EXPECT_EQ(t.state(), db::DatasetState::Insert);
    t.fieldByName("DebiteurNummer").setAsInteger(9);
    t.post();
    EXPECT_EQ(t.recordCount(), 6);
    // After the post the table stands on the new record, at its place in key order.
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
    // A second table reads what is stored, which has to be the posted name. The table that did the
    // editing must agree: its cancel goes back to the last post, not to the name from the fixture.
    ASSERT_TRUE(other.locate("DebiteurNummer", 2));
    EXPECT_EQ(other.fieldByName("DebiteurNaam").asString(), "Visser en Zn");
    EXPECT_EQ(t.fieldByName("DebiteurNaam").asString(), "Visser en Zn");
}

TEST_F(TableTest, EveryReceiverHearsTheMovesAndChangesHoweverOthersComeAndGo)
{
    // A dataset leaves out the signals nobody receives; receivers that come
    // and go (a grid closed, another window opened on the same table) must
    // still hear every one.
    db::Table t(env.database.get(), "debavl");
    t.open();
    int moves = 0, states = 0, fields = 0, updates = 0;
    QObject first, second;
    QObject::connect(&t, &db::Dataset::recordChanged, &first, [&] { ++moves; });
    QObject::connect(&t, &db::Dataset::stateChanged, &first, [&] { ++states; });
    {
        // This receiver dies at the end of the block, and Qt then drops its connections. What is
        // kept about listeners to recordChanged must not fall to none, for first is still
        // connected.
        QObject gone;
        QObject::connect(&t, &db::Dataset::recordChanged, &gone, [] {});
        QObject::connect(&t, &db::Dataset::fieldChanged, &gone, [] {});
    }
    const auto c = QObject::connect(&t, &db::Dataset::fieldChanged, &second, [&] { ++fields; });
    QObject::connect(&t, &db::Dataset::updateData, &second, [&] { ++updates; });
    // A null signal takes away all of second's connections, the one kept in c included. Both are
    // then made anew, so fields and updates should count once per event, not twice.
    QObject::disconnect(&t, nullptr, &second, nullptr); // all of second at once
    QObject::connect(&t, &db::Dataset::fieldChanged, &second, [&] { ++fields; });
    QObject::connect(&t, &db::Dataset::updateData, &second, [&] { ++updates; });
    // Disconnecting what is already disconnected does nothing in Qt. A count of receivers lowered
    // here all the same would silence the new fieldChanged connection.
    QObject::disconnect(c); // already gone
    t.next();
    EXPECT_EQ(moves, 1);
    t.edit();
    t.fieldByName("DebiteurNaam").setAsString(QStringLiteral("Visser en Zn"));
    t.post();
    EXPECT_EQ(states, 2);  // edit, browse
    EXPECT_EQ(fields, 1);
    // The post asks once for input not yet written into the record; the edit does not ask.
    EXPECT_EQ(updates, 1);
    EXPECT_GE(moves, 3);   // the move, the edit and the post
    // From here nobody counts moves. The table must still move, only without a call to the removed
    // receiver.
    QObject::disconnect(&t, &db::Dataset::recordChanged, &first, nullptr);
    const int before = moves;
    t.next();
    EXPECT_EQ(moves, before);
}

TEST_F(TableTest, MissingTableSaysSoAtTheStart)
{
    db::Table t(env.database.get(), "nergens.DB");
    try {
        t.open();
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::TableNotFound);
        // Only the beginning of the message is fixed, so further details may follow it.
        EXPECT_TRUE(e.message().startsWith("Table does not exist")) << e.message().toStdString();
    }
    EXPECT_FALSE(t.active());
}

} // namespace

namespace {

// Orders: header and lines, for master-detail.
struct OrderTest : ::testing::Test
{
    Env env{QStringLiteral("orders")};
    void SetUp() override
    {
        db::TableDef h;
        h.name = "ordhg";
        h.fields = {db::fields::field("OrderNummer", FieldType::Integer, 0, true), db::fields::field("DebiteurNummer", FieldType::Integer)};
        h.primaryKey = {"OrderNummer"};
        env.database->createTable(h);
        db::TableDef r;
        r.name = "ordrg";
        r.fields = {db::fields::field("OrderNummer", FieldType::Integer, 0, true), db::fields::field("RegelNummer", FieldType::SmallInt, 0, true),
                    db::fields::field("ArtikelKode", FieldType::Integer, 0, true), db::fields::field("Aantal", FieldType::Float)};
        r.primaryKey = {"OrderNummer", "RegelNummer", "ArtikelKode"};
        env.database->createTable(r);
        env.database->execSql("INSERT INTO ordhg VALUES (10, 1), (11, 2), (12, 3)");
        // The lines of order 12 go in as 2, 1, 3. In key order their articles read 301, 300, 302,
        // so a walk by insertion would be noticed.
        env.database->execSql("INSERT INTO ordrg VALUES (10, 1, 100, 1), (10, 2, 101, 2), (11, 1, 100, 5),"
                              " (12, 2, 300, 1), (12, 1, 301, 1), (12, 3, 302, 1)");
    }
};

TEST_F(OrderTest, DetailFollowsTheMaster)
{
    db::Table hdr(env.database.get(), "ordhg.DB");
    // The lines know the header table only through this source, which passes its moves on. It is
    // declared before lines and thus destroyed after it.
    db::DataSource hdrDS(&hdr);
    db::Table lines(env.database.get(), "ordrg.DB");
    // The master field is matched with the leading field of this index; the other two fields put
    // the lines of one order in sequence.
    lines.setIndexFieldNames("OrderNummer;RegelNummer;ArtikelKode");
    lines.setMasterSource(&hdrDS);
    lines.setMasterFields("OrderNummer");
    hdr.open();
    lines.open();
    EXPECT_EQ(column(lines, "ArtikelKode").join(','), "100,101");
    hdr.next();
    EXPECT_EQ(column(lines, "ArtikelKode").join(','), "100");
    hdr.last();
    EXPECT_EQ(column(lines, "ArtikelKode").join(','), "301,300,302");
    EXPECT_EQ(lines.recordCount(), 3);
    // A new line takes the master's key.
    lines.append();
    lines.fieldByName("RegelNummer").setAsInteger(4);
    lines.fieldByName("ArtikelKode").setAsInteger(303);
    lines.post();
    // The test never filled in OrderNummer for this line. The 12 comes from the header the table
    // stood on when the line was appended.
    EXPECT_EQ(lines.fieldByName("OrderNummer").asInteger(), 12);
    EXPECT_EQ(lines.recordCount(), 4);
    hdr.first();
    EXPECT_EQ(lines.recordCount(), 2);
    // While the master's controls are disabled the detail stays put.
    hdr.disableControls();
    // The header is already on order 11 while the lines still show 10. enableControls() makes them
    // catch up, so a loop over headers need not reread the lines at each step.
    hdr.next();
    EXPECT_EQ(lines.fieldByName("OrderNummer").asInteger(), 10);
    hdr.enableControls();
    EXPECT_EQ(lines.fieldByName("OrderNummer").asInteger(), 11);
}

TEST_F(OrderTest, DeleteInALoopEndsAtTheLastRecord)
{
    db::Table lines(env.database.get(), "ordrg");
    lines.open();
    lines.first();
    int deleted = 0;
    while (!lines.eof()) {
        // Deleting puts the table on the record that follows, so next() is called only when the
        // record is kept. Calling it after a delete as well would skip a line.
        if (lines.fieldByName("OrderNummer").asInteger() != 11) {
            lines.deleteRecord();
            ++deleted;
        } else {
            lines.next();
        }
    }
    EXPECT_EQ(deleted, 5);
    EXPECT_EQ(column(lines, "OrderNummer").join(','), "11");
    // Standing at the end, the table still has its last record as the current one, so this removes
    // the single line of order 11 and leaves the table empty.
    lines.deleteRecord();
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(lines.bof() && lines.eof());
}

TEST_F(OrderTest, RangesOnCompositeKeys)
{
    db::Table lines(env.database.get(), "ordrg");
    lines.open();
    // A bound may name fewer fields than the key, and then takes in every line that agrees on
    // those. An empty list leaves that side open.
    struct Case { QVariantList from, to; const char *keys; };
    const Case cases[] = {
        {{12}, {12}, "301,300,302"},
        {{10}, {11}, "100,101,100"},
        {{10, 2}, {12, 1}, "101,100,301"},
        {{11}, {}, "100,301,300,302"},
        {{}, {10}, "100,101"},
        {{13}, {20}, ""},
    };
    for (const Case &c : cases) {
        lines.setRange(c.from, c.to);
        EXPECT_EQ(column(lines, "ArtikelKode").join(','), QString::fromUtf8(c.keys));
    }
    lines.cancelRange();
    EXPECT_EQ(lines.recordCount(), 6);
}

TEST_F(OrderTest, FindKeyNearestAndTheKeyBuffer)
{
    db::Table lines(env.database.get(), "ordrg");
    lines.open();
    EXPECT_TRUE(lines.findKey({12, 3}));
    EXPECT_EQ(lines.fieldByName("ArtikelKode").asInteger(), 302);
    EXPECT_FALSE(lines.findKey({12, 9}));
    EXPECT_EQ(lines.fieldByName("ArtikelKode").asInteger(), 302); // stays put
    lines.findNearest({11, 5});
    EXPECT_EQ(lines.fieldByName("ArtikelKode").asInteger(), 301);
    // Beyond all keys there is nothing higher. The table then stands on the last line and reports
    // the end.
    lines.findNearest({99});
    EXPECT_EQ(lines.fieldByName("ArtikelKode").asInteger(), 302);
    EXPECT_TRUE(lines.eof());
    lines.setKey();
    EXPECT_EQ(lines.state(), db::DatasetState::SetKey);
    // In this state a field value goes into the search key and not into a record, so no edit is
    // needed and nothing is stored. With only OrderNummer filled in, gotoKey() finds the first
    // line of order 11, the third of the table.
    lines.fieldByName("OrderNummer").setAsInteger(11);
    EXPECT_TRUE(lines.gotoKey());
    EXPECT_EQ(lines.state(), db::DatasetState::Browse);
    EXPECT_EQ(lines.fieldByName("ArtikelKode").asInteger(), 100);
    EXPECT_EQ(lines.fieldByName("OrderNummer").asInteger(), 11);
    EXPECT_EQ(lines.recNo(), 3);
}

TEST_F(OrderTest, AnotherDatasetsWriteIsSeenAtTheNextMove)
{
    db::Table a(env.database.get(), "ordrg");
    db::Table b(env.database.get(), "ordrg");
    a.open();
    b.open();
    ASSERT_TRUE(b.findKey({10, 2}));
    b.edit();
    b.fieldByName("Aantal").setAsFloat(7.5);
    b.post();
    a.next();
    EXPECT_EQ(a.fieldByName("Aantal").asFloat(), 7.5);
    // This deletes the very line that a stands on. Going back and forward again, a must pass over
    // the gap and come to order 11.
    b.deleteRecord();
    a.prior();
    a.next();
    EXPECT_EQ(a.fieldByName("ArtikelKode").asInteger(), 100);
    EXPECT_EQ(a.fieldByName("OrderNummer").asInteger(), 11);
}

TEST(TableNames, MatchWithoutRegardToCase)
{
    Env env("names");
    env.database->createTable(customers());
    // Case, the suffix and a folder in front are all left out of account when a table is looked
    // up.
    const char *names[] = {"debavl", "Debavl.db", "debavl.DB", "DEBAVL", "/elders/Debavl.Db"};
    for (const char *n : names) {
        // Made without a database: the table has to find it through the session by name, here
        // written in other case as well, and must end up with the same object.
        db::Table t;
        t.setDatabaseName("Zarndatabase");
        t.setSession(env.session.get());
        t.setTableName(QString::fromUtf8(n));
        t.open();
        EXPECT_EQ(t.database(), env.database.get()) << n;
        // A field can be asked for in any case, but it gives its name as it was defined.
        EXPECT_EQ(t.fieldByName("zoekveld1").fieldName(), "Zoekveld1");
        EXPECT_TRUE(env.database->tableExists(QString::fromUtf8(n)));
    }
    db::Table t(env.database.get(), "debavl");
    // Choosing an index by name makes its fields the order, and they come back in the spelling of
    // the table.
    t.setIndexName("zoekindex");
    t.open();
    EXPECT_EQ(t.orderFields(), QStringList({"Zoekveld1", "Zoekveld2"}));
}

TEST(TableStructure, ReadsBackAsDefined)
{
    Env env("structure");
    db::TableDef d;
    d.name = "Art.DB";
    // One field of each type used here, with and without required and default. What the engine
    // cannot express in its own column types must still survive the trip through the stored table.
    d.fields = {db::fields::field("Kode", FieldType::Integer, 0, true),
                db::fields::field("Omschrijving", FieldType::String, 30, true),
                db::fields::field("Groep", FieldType::SmallInt),
                db::fields::withDefault(db::fields::field("Prijs", FieldType::Currency, 0, false), 1.5),
                db::fields::field("Gewicht", FieldType::Float),
                db::fields::field("Datum", FieldType::Date),
                db::fields::field("Tijd", FieldType::Time),
                db::fields::field("Gewijzigd", FieldType::DateTime),
                db::fields::withDefault(db::fields::field("Actief", FieldType::Boolean, 0, false), true),
                db::fields::field("Memo", FieldType::Memo),
                db::fields::field("Plaatje", FieldType::Bytes),
                db::fields::field("Volgnr", FieldType::AutoInc),
                db::fields::withDefault(db::fields::field("BTW", FieldType::String, 1, false), "H")};
    d.primaryKey = {"Kode"};
    db::IndexDef byName;
    byName.name = "OpOmschrijving";
    byName.fields = {"Omschrijving"};
    byName.caseInsensitive = true;
    db::IndexDef byGroup;
    byGroup.name = "OpGroep";
    byGroup.fields = {"Groep", "Kode"};
    byGroup.unique = true;
    d.indexes = {byName, byGroup};
    env.database->createTable(d);

    db::Table t(env.database.get(), "art.db");
    const db::TableDef got = t.structure();
    // The suffix given at creation is dropped and the capital is kept, though the table was asked
    // for in lower case.
    EXPECT_EQ(got.name, "Art");
    ASSERT_EQ(got.fields.size(), d.fields.size());
    for (int i = 0; i < d.fields.size(); ++i) {
        EXPECT_EQ(got.fields[i].name, d.fields[i].name);
        EXPECT_EQ(got.fields[i].type, d.fields[i].type) << i;
        // Only text has a length that is stored. For the other types the size read back is 0.
        EXPECT_EQ(got.fields[i].size, d.fields[i].type == FieldType::String ? d.fields[i].size : 0) << i;
        EXPECT_EQ(got.fields[i].required, d.fields[i].required) << i;
    }
    EXPECT_EQ(got.field("Prijs")->defaultValue.toDouble(), 1.5);
    EXPECT_EQ(got.field("BTW")->defaultValue.toString(), "H");
    EXPECT_EQ(got.primaryKey, QStringList({"Kode"}));
    ASSERT_EQ(got.indexes.size(), 2);
    EXPECT_EQ(got.indexes[0].name, "OpOmschrijving");
    EXPECT_EQ(got.indexes[0].fields, QStringList({"Omschrijving"}));
    EXPECT_TRUE(got.indexes[0].caseInsensitive);
    EXPECT_EQ(got.indexes[1].name, "OpGroep");
    EXPECT_EQ(got.indexes[1].fields, QStringList({"Groep", "Kode"}));
    EXPECT_TRUE(got.indexes[1].unique);
    EXPECT_EQ(t.indexNames(), QStringList({"OpOmschrijving", "OpGroep"}));

    // Defaults, auto-increment and the cut of a too long text on a new record.
    t.open();
    // Two records, to see the automatic number count on: Volgnr is 1 and then 2, without being
    // filled in. The defaults must be there straight after insert(), before any post.
    for (int i = 0; i < 2; ++i) {
        t.insert();
        EXPECT_EQ(t.fieldByName("Prijs").asFloat(), 1.5);
        EXPECT_TRUE(t.fieldByName("Actief").asBoolean());
        t.fieldByName("Kode").setAsInteger(i + 1);
        t.fieldByName("Omschrijving").setAsString("Een omschrijving die langer is dan dertig tekens");
        t.fieldByName("BTW").setAsString("Laag");
        t.post();
    }
    // Cut at exactly 30 characters, the size of the field, without an error. In the same way Laag
    // becomes L in the field of one character.
    EXPECT_EQ(t.fieldByName("Omschrijving").asString(), "Een omschrijving die langer is");
    EXPECT_EQ(t.fieldByName("BTW").asString(), "L");
    EXPECT_EQ(t.fieldByName("Volgnr").asInteger(), 2);
    t.insert();
    // Only the key is filled in, so Omschrijving is the required field that stays blank. BTW and
    // the others have a default or may be empty.
    t.fieldByName("Kode").setAsInteger(3);
    try {
        t.post();
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::RequiredField);
        EXPECT_EQ(e.message(), "Field 'Omschrijving' must have a value");
    }
    // The refused record is still open for input and has to be dropped before the table is used
    // for something else.
    t.cancel();
    // The table exists already, under another spelling. Creating it again must fail and not
    // replace the rows.
    EXPECT_THROW(db::Table(env.database.get(), "art").createTable(d), db::DbError);
}

TEST(TableValues, TypedGetAndSetWithNullAndText)
{
    Env env("values");
    db::TableDef d;
    d.name = "v";
    d.fields = {db::fields::field("Nr", FieldType::Integer), db::fields::field("Naam", FieldType::String, 10), db::fields::field("Bedrag", FieldType::Currency),
                db::fields::field("Datum", FieldType::Date), db::fields::field("Moment", FieldType::DateTime), db::fields::field("Ja", FieldType::Boolean)};
    env.database->createTable(d);
    db::Table t(env.database.get(), "v");
    t.open();
    EXPECT_THROW(t.fieldByName("Nr").setAsInteger(1), db::DbError); // browse state
    EXPECT_THROW(t.fieldByName("Bestaatniet"), db::DbError);
    t.insert();
    t.fieldByName("Nr").setAsString("42");
    t.fieldByName("Naam").setAsString("");
    // Amounts are typed with a decimal comma. The number kept is 12.5, and read back as text it is
    // 12,5 without the last zero.
    t.fieldByName("Bedrag").setAsString("12,50");
    t.fieldByName("Datum").setAsString("05-01-2024");
    t.fieldByName("Moment").setAsDateTime(QDateTime(QDate(2024, 1, 5), QTime(13, 45, 10)));
    t.fieldByName("Ja").setAsBoolean(true);
    // Text that is no number, or a day that does not exist, is refused at the assignment and not
    // at the post. The values set earlier remain: 42 and 5 January are read back below.
    EXPECT_THROW(t.fieldByName("Nr").setAsString("abc"), db::DbError);
    EXPECT_THROW(t.fieldByName("Datum").setAsString("31-02-2024"), db::DbError);
    t.post();
    // Closed and opened again so that the values come from the database and not from the record
    // just posted.
    t.close();
    t.open();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 42);
    // Empty text is stored as null. Asking for it as text gives an empty string again, so callers
    // that only want text need no test for null.
    EXPECT_TRUE(t.fieldByName("Naam").isNull());
    EXPECT_EQ(t.fieldByName("Naam").asString(), "");
    EXPECT_EQ(t.fieldByName("Bedrag").asFloat(), 12.5);
    EXPECT_EQ(t.fieldByName("Bedrag").asString(), "12,5");
    EXPECT_EQ(t.fieldByName("Datum").asDate(), QDate(2024, 1, 5));
    EXPECT_EQ(t.fieldByName("Datum").asString(), "05-01-2024");
    EXPECT_EQ(t.fieldByName("Moment").asDateTime(), QDateTime(QDate(2024, 1, 5), QTime(13, 45, 10)));
    EXPECT_TRUE(t.fieldByName("Ja").asBoolean());
    // Stored as the engine documents it: ISO dates, 0/1, null for empty text.
    db::Query q(env.database.get(), "SELECT Datum, Ja, Naam IS NULL AS Leeg FROM v");
    q.open();
    EXPECT_EQ(q.fieldByName("Datum").asString(), "05-01-2024");
    EXPECT_EQ(q.field(1).asInteger(), 1);
    EXPECT_EQ(q.field(2).asInteger(), 1);
    t.close();
    // A closed table has no current record, so reading a value and moving both throw instead of
    // giving an empty answer.
    EXPECT_THROW(t.fieldByName("Nr").asInteger(), db::DbError);
    EXPECT_THROW(t.next(), db::DbError);
}

TEST(TableValues, FieldByNameGoesByTheTextWhereverItLies)
{
    // A name is found again by where its text lies; the same buffer holding
    // another name, or the name in other case, must still give its own field.
    Env env("names");
    db::TableDef d;
    d.name = "v";
    d.fields = {db::fields::field("Nr", FieldType::Integer), db::fields::field("Naam", FieldType::String, 10),
                db::fields::field("Ja", FieldType::Boolean)};
    env.database->createTable(d);
    db::Table t(env.database.get(), "v");
    t.open();
    t.insert();
    t.fieldByName("Nr").setAsInteger(7);
    t.fieldByName("Naam").setAsString("Bakker");
    t.fieldByName("Ja").setAsBoolean(true);
    t.post();
    // One buffer for all names. Its characters are overwritten in place, so each name lies at the
    // same address as the one before, which would mislead a lookup that trusted the address alone.
    QString name(2, QLatin1Char(' '));
    const QChar *at = name.constData();
    struct Case { const char *text; int field; };
    for (const Case &c : {Case{"Nr", 0}, Case{"Ja", 2}, Case{"Nr", 0}, Case{"ja", 2}, Case{"nR", 0}, Case{"Ja", 2}}) {
        name[0] = QLatin1Char(c.text[0]);
        name[1] = QLatin1Char(c.text[1]);
        // If QString had moved its data, the loop would no longer test the same address, so this
        // stops the test.
        ASSERT_EQ(name.constData(), at);
        // Compares the addresses of the field objects, not their values: the lookup must give the
        // table's own field.
        EXPECT_EQ(&t.fieldByName(name), &t.field(c.field)) << c.text;
    }
    // The buffer last held Ja, a name that was found. Nx does not exist yet, so the lookup has to
    // throw and not return the former field.
    name[0] = QLatin1Char('N');
    name[1] = QLatin1Char('x');
    EXPECT_THROW(t.fieldByName(name), db::DbError);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Nr")).asInteger(), 7);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Naam")).asString(), "Bakker");
    EXPECT_TRUE(t.fieldByName(QStringLiteral("Ja")).asBoolean());
    // Fields defined anew (a calculated field added while closed) are found
    // anew: nothing from before is handed out.
    t.close();
    t.addCalculatedField(db::fields::field("Nx", FieldType::Integer));
    t.open();
    // The same buffer with the same text that failed before now has to find the new field, which
    // comes after the three stored ones. A failed lookup may not be remembered across the
    // reopening.
    EXPECT_EQ(&t.fieldByName(name), &t.field(3));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Nr")).asInteger(), 7);
}

TEST(TableLocate, OptionsAndSeveralFields)
{
    Env env("locate");
    env.database->createTable(customers());
    db::Table t(env.database.get(), "debavl");
    t.open();
    addCustomer(t, 1, "BAK", "AMS", "Bakker");
    addCustomer(t, 2, "bakker", "ROT", "Bakkerij");
    addCustomer(t, 3, "VIS", "AMS", "Visser");
    // The last member is the number of the customer to be found, with 0 for none.
    struct Case { const char *fields; QVariant values; db::LocateOptions o; int found; };
    // Without options the whole text must match in its own case, so bak finds nothing. Ignoring
    // case gives BAK (1); a partial key alone gives bakker (2), as BAK is in capitals. BAKK with
    // both options is longer than BAK and so also gives 2.
    const Case cases[] = {
        {"Zoekveld1", "bak", 0, 0},
        {"Zoekveld1", "bak", db::LocateCaseInsensitive, 1},
        {"Zoekveld1", "bak", db::LocatePartialKey, 2},
        {"Zoekveld1", "BAKK", db::LocatePartialKey | db::LocateCaseInsensitive, 2},
        {"Zoekveld1;Zoekveld2", QVariantList{"VIS", "AMS"}, 0, 3},
        {"Zoekveld1;Zoekveld2", QVariantList{"VIS", "ROT"}, 0, 0},
        {"DebiteurNummer", "2", 0, 2},
        {"DebiteurNummer", "twee", 0, 0},
        {"DebiteurNaam", "O'Brien", 0, 0},
    };
    for (const Case &c : cases) {
        // Each search begins from the first record. After a failed one the table must still be
        // there, which the else branch checks as customer 1.
        t.first();
        const bool ok = t.locate(c.fields, c.values, c.o);
        EXPECT_EQ(ok, c.found != 0) << c.fields << " " << c.values.toString().toStdString();
        if (c.found)
            EXPECT_EQ(t.fieldByName("DebiteurNummer").asInteger(), c.found);
        else
            EXPECT_EQ(t.fieldByName("DebiteurNummer").asInteger(), 1);
    }
    EXPECT_EQ(t.lookup("Zoekveld1", "VIS", "DebiteurNaam").toString(), "Visser");
    // A lookup without a match gives null and no error, so a caller can tell it from a value that
    // was found.
    EXPECT_TRUE(t.lookup("Zoekveld1", "XYZ", "DebiteurNaam").isNull());
}

// The keyset walk against the database's own ORDER BY, with blanks and
// duplicates in the index fields and blocks much smaller than the table.
// 300 rows with blanks and duplicates under two indexes: Op (A without
// regard to case, B) and Af (B, A descending).
void makeWalkTable(Env &env)
{
    db::TableDef d;
    d.name = "w";
    d.fields = {db::fields::field("Id", FieldType::Integer, 0, true), db::fields::field("A", FieldType::String, 5), db::fields::field("B", FieldType::Integer)};
    d.primaryKey = {"Id"};
    db::IndexDef up;
    up.name = "Op";
    up.fields = {"A", "B"};
    up.caseInsensitive = true;
    db::IndexDef down;
    down.name = "Af";
    down.fields = {"B", "A"};
    down.descending = true;
    d.indexes = {up, down};
    env.database->createTable(d);
    const char *as[] = {"", "a", "A", "b", "B", "c"};
    env.database->startTransaction();
    for (int i = 1; i <= 300; ++i) {
        // A goes through the six texts in turn, starting with a for row 1, and every sixth row is
        // blank. B is null in every fifth row and otherwise 0 to 3. The pattern repeats after 60
        // rows, so rows 1, 61 and 121 all have a and 1, and only the row order can separate them.
        const QString a = QString::fromUtf8(as[(i * 7) % 6]);
        QVariant b = (i % 5 == 0) ? QVariant() : QVariant((i * 13) % 4);
        // Blank text is passed as null, as a posted record would store it, so both ways of filling
        // give the same order.
        env.database->execSql("INSERT INTO w VALUES (?, ?, ?)", {i, a.isEmpty() ? QVariant() : QVariant(a), b});
    }
    env.database->commit();
}

TEST(TableWalk, MatchesSqlOrderWithBlanksAndDuplicates)
{
    Env env("walk");
    makeWalkTable(env);
    struct Case { const char *index; const char *order; };
    const Case cases[] = {
        {"Op", "A COLLATE NOCASE, B, rowid"},
        {"Af", "B DESC, A DESC, rowid"},
    };
    for (const Case &c : cases) {
        db::Query q(env.database.get(), QString("SELECT Id FROM w ORDER BY %1").arg(c.order));
        q.open();
        const QStringList expect = column(q, "Id");
        db::Table t(env.database.get(), "w");
        t.setIndexName(c.index);
        // Seven does not divide 300, so the last block is partly filled, and block borders fall in
        // the middle of groups with equal keys.
        t.setBlockSize(7);
        t.open();
        // Guards the comparison: two empty lists would be equal too.
        ASSERT_EQ(expect.size(), 300);
        EXPECT_EQ(column(t, "Id"), expect) << c.index;
        QStringList back;
        t.last();
        while (!t.bof()) {
            back.prepend(t.fieldByName("Id").asString());
            t.prior();
        }
        EXPECT_EQ(back, expect) << c.index;
        t.first();
        // From the first record 150 steps lead to record 151, which is element 150 in a list that
        // counts from 0. The return value is the number of steps really made.
        EXPECT_EQ(t.moveBy(150), 150);
        EXPECT_EQ(t.recNo(), 151) << c.index;
        EXPECT_EQ(t.fieldByName("Id").asString(), expect[150]);
    }
}

TEST(TableWalk, AnOpenTableFollowsEveryChangeOfItsOrder)
{
    // One table kept open while its index changes, a filter set after each
    // change: every walk goes in the order of the index set last.
    Env env("order");
    makeWalkTable(env);
    db::Table t(env.database.get(), "w");
    t.setFilter("B <> null");
    t.setFiltered(true);
    t.open();
    struct Case { const char *index, *fields, *order; };
    // Each row sets either an index name or field names, in a sequence that goes from one kind to
    // the other and back. With both empty the table returns to its primary key, Id.
    const Case cases[] = {
        {"Op", "", "A COLLATE NOCASE, B, rowid"},
        {"Af", "", "B DESC, A DESC, rowid"},
        {"", "A;B", "A COLLATE NOCASE, B, rowid"},
        {"Op", "", "A COLLATE NOCASE, B, rowid"},
        {"", "", "Id"},
        {"Af", "", "B DESC, A DESC, rowid"},
    };
    for (const Case &c : cases) {
        if (*c.fields)
            t.setIndexFieldNames(c.fields);
        else
            t.setIndexName(c.index);
        // Two filters for each order, set on the open table, so that a new filter is tried both
        // just after a change of order and once more within it.
        for (const char *f : {"B <> null", "B <> null and Id > 100"}) {
            t.setFilter(f);
            // In SQL a comparison with NULL is not true for any row, so the filter's <> null is
            // rewritten as IS NOT NULL. The rest of the filter reads the same in both languages.
            db::Query q(env.database.get(), QString("SELECT Id FROM w WHERE %1 ORDER BY %2")
                                                .arg(QString(f).replace("<> null", "IS NOT NULL"), c.order));
            q.open();
            EXPECT_EQ(column(t, "Id"), column(q, "Id")) << c.index << c.fields << " " << f;
        }
    }
}

} // namespace

TEST_F(TableTest, AnAppendCancelledAfterAKeyChangeLeavesTheMovedRecordEditable)
{
    db::Table t(env.database.get(), "debavl");
    t.open();
    t.first();
    t.edit();
    // Customer 1 becomes 10, so the key by which the record was read is no longer the key under
    // which it is stored.
    t.fieldByName("DebiteurNummer").setAsInteger(10);
    t.post();
    t.append();
    // The cancel returns to the record the table stood on before the append. It must come back
    // under its new number 10; with the old one kept, the edit that follows would look for a
    // customer that is gone.
    t.cancel();
    EXPECT_EQ(t.fieldByName("DebiteurNummer").asInteger(), 10);
    t.edit();
    t.fieldByName("DebiteurNaam").setAsString("Bakker Tien");
    t.post();
    // A new record under the old number, then a change to the moved one:
    // each change reaches its own record.
    t.append();
    // Number 1 is free again and goes to a new customer. A change to the moved record that still
    // aimed at 1 would now hit this one without any error.
    t.fieldByName("DebiteurNummer").setAsInteger(1);
    t.fieldByName("DebiteurNaam").setAsString("Nieuw");
    t.post();
    ASSERT_TRUE(t.findKey({10}));
    t.edit();
    // The key changes a second time and is followed at once by another edit, so the table must
    // take up the new key after each post and not just after the first.
    t.fieldByName("DebiteurNummer").setAsInteger(11);
    t.post();
    t.edit();
    t.fieldByName("DebiteurNaam").setAsString("Bakker Elf");
    t.post();
    // A fresh table shows what is stored: six customers, with Nieuw under 1 and Bakker Elf under
    // 11, and nothing left under 10.
    db::Table check(env.database.get(), "debavl");
    check.open();
    EXPECT_EQ(column(check, "DebiteurNummer"), QStringList({"1", "2", "3", "4", "5", "11"}));
    ASSERT_TRUE(check.findKey({1}));
    EXPECT_EQ(check.fieldByName("DebiteurNaam").asString(), "Nieuw");
    ASSERT_TRUE(check.findKey({11}));
    EXPECT_EQ(check.fieldByName("DebiteurNaam").asString(), "Bakker Elf");
}
