// A key look-up keeps its statement in the table's cursor, so a look-up per
// record of a walk prepares and searches nothing. Each look-up still sees
// what is stored when it is made: after another process committed, after
// the table was dropped and made again, after the database was reconnected
// to another folder, after the database's statement cache was emptied, and
// after the fields the table reads changed.

#include "peer.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Raw materials: a text key, a description and a percentage.
TableDef grondstoffen()
{
    TableDef d;
    d.name = QStringLiteral("gsn");
    // The sizes matter to the tests: keys are cut at 80 characters and descriptions at 30.
    d.fields = {fields::field(QStringLiteral("Kode"), FieldType::String, 80, true),
                fields::field(QStringLiteral("Omschrijving"), FieldType::String, 30),
                fields::field(QStringLiteral("Percentage"), FieldType::Float),
                fields::field(QStringLiteral("Gram"), FieldType::Integer)};
    d.primaryKey = {QStringLiteral("Kode")};
    return d;
}

// Stores one record per key through a table of its own. The numbers follow the position in the
// list: the third key gets 4.5 and 300. The description is the given prefix plus the key, so a
// look-up shows which filling of the table it read.
void vul(Database &db, const QStringList &kodes, const QString &voorvoegsel)
{
    Table t(&db, QStringLiteral("gsn"));
    t.open();
    // One transaction around all the rows, so they are committed together.
    db.startTransaction();
    int n = 0;
    for (const QString &kode : kodes) {
        t.append();
        t.field(0).setAsString(kode);
        t.field(1).setAsString(voorvoegsel + kode);
        // The counter goes up here, before the next line uses it, so the first record gets 1.5 and
        // 100.
        t.field(2).setAsFloat(++n * 1.5);
        t.field(3).setAsInteger(n * 100);
        t.post();
    }
    db.commit();
}

// The description of key `kode`, or "-" when there is none.
QString omschrijving(Table &t, const QVariant &kode)
{
    // The field is read only after a successful look-up. A failed one leaves the table on the
    // record it was on, whose description would otherwise be taken for the answer.
    return t.findKey({kode}) ? t.fieldByName(QStringLiteral("Omschrijving")).asString() : QStringLiteral("-");
}

// The order is used by the walk at the end, which picks a key by the remainder of the line number.
const QStringList kKodes{QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3"), QStringLiteral("G4")};

class FindKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().createTable(grondstoffen());
        vul(db(), kKodes, QStringLiteral("Grondstof "));
    }
    Database &db() { return *env.database; }
    dbtest::Env env{QStringLiteral("findkey")};
};

} // namespace

TEST_F(FindKey, ALookUpAfterTheTableWasDroppedAndMadeAgainReadsTheNewTable)
{
    Table t(&db(), QStringLiteral("gsn"));
    t.open();
    // The first look-up makes the statement that the later ones would reuse. It is an assertion
    // because the rest means nothing without it.
    ASSERT_EQ(omschrijving(t, QStringLiteral("G2")), QStringLiteral("Grondstof G2"));
    // Made again by this database, then by another connection to the folder.
    db().dropTable(QStringLiteral("gsn"));
    db().createTable(grondstoffen());
    // The new table shares G2 with the old one under another description, has G9 extra and lacks
    // G1. Old rows would show in any of the three look-ups below.
    vul(db(), {QStringLiteral("G2"), QStringLiteral("G9")}, QStringLiteral("Nieuw "));
    EXPECT_EQ(omschrijving(t, QStringLiteral("G2")), QStringLiteral("Nieuw G2"));
    EXPECT_EQ(omschrijving(t, QStringLiteral("G9")), QStringLiteral("Nieuw G9"));
    EXPECT_EQ(omschrijving(t, QStringLiteral("G1")), QStringLiteral("-"));

    // A second database object on the same location has a connection of its own, so t is not told
    // of the change through the database it belongs to.
    Database ander(env.session.get(), QStringLiteral("Ander"));
    ander.setPath(env.location);
    ander.open();
    ander.dropTable(QStringLiteral("gsn"));
    ander.createTable(grondstoffen());
    vul(ander, {QStringLiteral("G1")}, QStringLiteral("Ander "));
    EXPECT_EQ(omschrijving(t, QStringLiteral("G1")), QStringLiteral("Ander G1"));
    EXPECT_EQ(omschrijving(t, QStringLiteral("G2")), QStringLiteral("-"));
    // The failed look-up of G2 did not move the table. It is still on G1, the first and only key
    // stored by the other database, hence 1.5.
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("Percentage")).asFloat(), 1.5);
}

TEST_F(FindKey, ALookUpAfterTheDatabaseWasReconnectedToAnotherFolderReadsThatFolder)
{
    const QString andereMap = dbtest::freshLocation(testenv::freshDir(QStringLiteral("findkey-ander")), QStringLiteral("findkey-ander"));
    {
        // The block closes this database again before the table's own database moves to its
        // folder.
        Database ander(env.session.get(), QStringLiteral("Ander"));
        ander.setPath(andereMap);
        ander.open();
        ander.createTable(grondstoffen());
        vul(ander, {QStringLiteral("G2"), QStringLiteral("G7")}, QStringLiteral("Elders "));
    }
    Table t(&db(), QStringLiteral("gsn"));
    t.open();
    // Done before the reconnect, so that there is a statement from the first folder that could
    // wrongly be used again.
    ASSERT_EQ(omschrijving(t, QStringLiteral("G2")), QStringLiteral("Grondstof G2"));
    db().reconnect(andereMap);
    // A reconnect closes the tables of the database, so t has to be opened again before each next
    // round of look-ups.
    EXPECT_FALSE(t.active());
    t.open();
    EXPECT_EQ(omschrijving(t, QStringLiteral("G2")), QStringLiteral("Elders G2"));
    EXPECT_EQ(omschrijving(t, QStringLiteral("G7")), QStringLiteral("Elders G7"));
    // G3 exists in the first folder only, so finding it here would mean reading the old one.
    EXPECT_EQ(omschrijving(t, QStringLiteral("G3")), QStringLiteral("-"));
    // Going back checks the other direction too: G3 must be found again.
    db().reconnect(env.location);
    t.open();
    EXPECT_EQ(omschrijving(t, QStringLiteral("G3")), QStringLiteral("Grondstof G3"));
}

TEST_F(FindKey, ALookUpAfterTheStatementCacheWasEmptiedStillFindsItsRecord)
{
    Table t(&db(), QStringLiteral("gsn"));
    t.open();
    ASSERT_EQ(omschrijving(t, QStringLiteral("G1")), QStringLiteral("Grondstof G1"));
    // More texts than the cache keeps: it is emptied on the way, and every
    // statement in it finalized.
    for (int i = 0; i < 450; ++i) {
        // The reference is used within this turn of the loop only, since a later call may empty
        // the cache and finalize the statement.
        backend::Statement &st = db().cachedStatement(QStringLiteral("SELECT %1").arg(i));
        ASSERT_TRUE(st.step());
        // Without the reset the statement would stay halfway its result, with its read still open.
        st.reset();
    }
    EXPECT_EQ(omschrijving(t, QStringLiteral("G1")), QStringLiteral("Grondstof G1"));
    EXPECT_EQ(omschrijving(t, QStringLiteral("G4")), QStringLiteral("Grondstof G4"));
    EXPECT_EQ(omschrijving(t, QStringLiteral("G5")), QStringLiteral("-"));
    // A table closed and opened again, and a second table on the same
    // statement text, each find their own records.
    t.close();
    t.open();
    Table tweede(&db(), QStringLiteral("gsn"));
    tweede.open();
    EXPECT_EQ(omschrijving(t, QStringLiteral("G2")), QStringLiteral("Grondstof G2"));
    EXPECT_EQ(omschrijving(tweede, QStringLiteral("G3")), QStringLiteral("Grondstof G3"));
    // The look-up in the second table must not have moved the first, although both use the same
    // statement text.
    EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("G2"));
}

TEST_F(FindKey, AFieldFirstAskedForBetweenLookUpsIsReadWithTheNextOnes)
{
    Table t(&db(), QStringLiteral("gsn"));
    t.open();
    // Only Kode is read at first, then Omschrijving from G2 on and Gram from G3 on. A field must
    // give its value on the record where it is first asked for, and again after the next look-up.
    ASSERT_TRUE(t.findKey({QStringLiteral("G1")}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("G1"));
    ASSERT_TRUE(t.findKey({QStringLiteral("G2")}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("Grondstof G2"));
    ASSERT_TRUE(t.findKey({QStringLiteral("G3")}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("Grondstof G3"));
    // Gram was not read before, yet gives 300, the value of the third key.
    EXPECT_EQ(t.fieldByName(QStringLiteral("Gram")).value(), QVariant(300));
    ASSERT_TRUE(t.findKey({QStringLiteral("G4")}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("Grondstof G4"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Gram")).value(), QVariant(400));
    EXPECT_FALSE(t.findKey({QStringLiteral("G0")}));
    // A look-up that finds nothing leaves the record and its fields as they were.
    EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("G4"));
}

TEST_F(FindKey, TextKeysAreFoundAsStored)
{
    // A key of 70 characters, the same with one accented letter added, and one that fills the
    // field exactly.
    const QString lang = QStringLiteral("L").repeated(70);
    const QString cut = QStringLiteral("K").repeated(80);
    // The prefix takes 10 of the 30 characters of the description, so 20 characters of a long key
    // remain in it.
    vul(db(), {QStringLiteral("Crème"), QStringLiteral("Ü"), lang, lang + QStringLiteral("é"), cut, QStringLiteral("a b")},
        QStringLiteral("Bijzonder "));
    Table t(&db(), QStringLiteral("gsn"));
    t.open();
    // Keys are compared exactly: another case does not match, "a" does not find "a b", and an
    // empty key finds nothing instead of the first record.
    const struct {
        QString key, expected;
    } cases[] = {
        {QStringLiteral("Crème"), QStringLiteral("Bijzonder Crème")},
        {QStringLiteral("Ü"), QStringLiteral("Bijzonder Ü")},
        {QStringLiteral("ü"), QStringLiteral("-")},
        {QStringLiteral("g1"), QStringLiteral("-")},
        {lang, QStringLiteral("Bijzonder ") + lang.left(20)},
        {lang + QStringLiteral("é"), QStringLiteral("Bijzonder ") + lang.left(20)},
        // Longer than the field: cut to its size, as when it was stored.
        {cut + QStringLiteral("KKK"), QStringLiteral("Bijzonder ") + cut.left(20)},
        {QStringLiteral("a b"), QStringLiteral("Bijzonder a b")},
        {QStringLiteral("a"), QStringLiteral("-")},
        {QString(), QStringLiteral("-")},
        {QStringLiteral("G3"), QStringLiteral("Grondstof G3")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(omschrijving(t, c.key), c.expected) << c.key.toStdString();
        if (c.expected != QStringLiteral("-")) {
            // The cut to 80 changes only the key that is too long: of its 83 characters the stored
            // 80 are read back.
            EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asString(), c.key.left(80)) << c.key.toStdString();
        }
    }
    // The long keys are told apart by their last character.
    ASSERT_TRUE(t.findKey({lang + QStringLiteral("é")}));
    // Both descriptions are the same after the cut, so only the key shows which of the two records
    // was found.
    EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asString(), lang + QStringLiteral("é"));
    ASSERT_TRUE(t.findKey({lang}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asString(), lang);
}

TEST_F(FindKey, NumbersReadByValueAreTheTypedValues)
{
    Table t(&db(), QStringLiteral("gsn"));
    t.open();
    ASSERT_TRUE(t.findKey({QStringLiteral("G3")}));
    // The references are taken once and used through look-ups, edit and post. They follow the
    // table, so they show the current record and not the one they were taken on.
    const Field &pct = t.fieldByName(QStringLiteral("Percentage"));
    const Field &gram = t.fieldByName(QStringLiteral("Gram"));
    EXPECT_FALSE(pct.isNull());
    // The type is checked as well as the value: a number must come back as a double or an int, not
    // as text.
    EXPECT_EQ(pct.value().metaType().id(), QMetaType::Double);
    EXPECT_EQ(pct.value(), QVariant(4.5));
    EXPECT_FALSE(gram.isNull());
    EXPECT_EQ(gram.value().metaType().id(), QMetaType::Int);
    EXPECT_EQ(gram.value(), QVariant(300));
    // The edit buffer, not the stored cell, while editing; blank when cleared.
    t.edit();
    t.fieldByName(QStringLiteral("Gram")).setAsInteger(7);
    t.fieldByName(QStringLiteral("Percentage")).clear();
    EXPECT_EQ(gram.value(), QVariant(7));
    EXPECT_TRUE(pct.isNull());
    // A blank gives an invalid variant, not zero, so it can be told apart from a stored 0.
    EXPECT_FALSE(pct.value().isValid());
    t.post();
    // Looked up again after the post, so that the values come from the stored record and no longer
    // from the edit buffer.
    ASSERT_TRUE(t.findKey({QStringLiteral("G3")}));
    EXPECT_EQ(gram.value(), QVariant(7));
    EXPECT_TRUE(pct.isNull());
    EXPECT_FALSE(pct.value().isValid());
    ASSERT_TRUE(t.findKey({QStringLiteral("G4")}));
    // The blank of G3 must not linger: the fourth key gives 4 times 1.5.
    EXPECT_EQ(pct.value(), QVariant(6.0));
}

TEST_F(FindKey, EachLookUpInAWalkSeesWhatAnotherProcessCommittedBeforeIt)
{
    // A walk of one table with a look-up per record in another, as a list
    // prints a description per line; the walk keeps its read open between
    // records.
    TableDef regels;
    regels.name = QStringLiteral("recign");
    regels.fields = {fields::field(QStringLiteral("Nummer"), FieldType::Integer, 0, true),
                     fields::field(QStringLiteral("GrondstofKode"), FieldType::String, 80)};
    regels.primaryKey = {QStringLiteral("Nummer")};
    db().createTable(regels);
    {
        // The block closes this table before the walk begins, so nothing but the walk has it open.
        Table r(&db(), QStringLiteral("recign"));
        r.open();
        db().startTransaction();
        for (int i = 1; i <= 400; ++i) {
            r.append();
            r.field(0).setAsInteger(i);
            r.field(1).setAsString(kKodes.at(i % 4));
            r.post();
        }
        db().commit();
    }
    // Another process with the same database open, steered by text commands that it answers.
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    Table walk(&db(), QStringLiteral("recign"));
    walk.open();
    Table gsn(&db(), QStringLiteral("gsn"));
    gsn.open();
    int gezien = 0, nieuw = 0;
    for (walk.first(); !walk.eof(); walk.next()) {
        const int nr = walk.field(0).asInteger();
        const QString kode = walk.field(1).asString();
        const QString tekst = omschrijving(gsn, kode);
        ++gezien;
        if (nr <= 150) {
            EXPECT_EQ(tekst, QStringLiteral("Grondstof ") + kode) << nr;
        } else if (kode == QStringLiteral("G2")) {
            EXPECT_EQ(tekst, QStringLiteral("Jan G2")) << nr;
            ++nieuw;
        } else {
            EXPECT_EQ(tekst, QStringLiteral("Grondstof ") + kode) << nr;
        }
        if (nr == 150) {
            ASSERT_EQ(jan->ask(QStringLiteral("edit gsn G2")), QStringLiteral("ok"));
            ASSERT_EQ(jan->ask(QStringLiteral("set gsn Omschrijving Jan G2")), QStringLiteral("ok"));
            ASSERT_EQ(jan->ask(QStringLiteral("post gsn")), QStringLiteral("ok"));
        }
    }
    EXPECT_EQ(gezien, 400);
    // G2 belongs to the lines with remainder 1. After 150 these are 153, 157 and so on up to 397:
    // (397 - 153) / 4 + 1 = 62.
    EXPECT_EQ(nieuw, 62);
}
