// A table reads with each block only the fields asked for by name or
// number; the others are read when a record's value is asked. Every field
// reads its stored value all the same, also one first asked in the middle
// of a walk and one another process wrote.

#include "peer.h"

#include "fixtures.h"
#include "statementlog.h"
#include "platform/db/readwatch.h"
#include "platform/db/registrylocks.h"
#include "platform/db/values.h"

#include <gtest/gtest.h>

#include <QThread>

#include <functional>
#include <map>
#include <vector>

using namespace db;

namespace {

constexpr int N = 60;

// The stored values of record k: every third text blank, every fifth price
// blank, so null and empty cells are among the fields left out.
QString naam(int k) { return k % 3 == 0 ? QString() : QStringLiteral("Artikel %1").arg(k); }
QVariant prijs(int k) { return k % 5 == 0 ? QVariant() : QVariant(k * 1.25); }
int aantal(int k) { return k * 7 - 100; }

class ReadWhatIsUsed : public ::testing::Test {
protected:
    void SetUp() override
    {
        setConfiguredUserName(QStringLiteral("Kees"));
        env.session->setLockManager(&RegistryLockManager::instance());
        TableDef d;
        d.name = QStringLiteral("art");
        d.fields = {fields::field(QStringLiteral("Kode"), FieldType::Integer, 0, true),
                    fields::field(QStringLiteral("Omschrijving"), FieldType::String, 30),
                    fields::field(QStringLiteral("Prijs"), FieldType::Float),
                    fields::field(QStringLiteral("Aantal"), FieldType::Integer)};
        d.primaryKey = {QStringLiteral("Kode")};
        db().createTable(d);
        Table t(&db(), QStringLiteral("art"));
        t.open();
        db().startTransaction();
        for (int k = 1; k <= N; ++k) {
            t.append();
            t.field(0).setAsInteger(k);
            t.field(1).setAsString(naam(k));
            t.field(2).setValue(prijs(k));
            t.field(3).setAsInteger(aantal(k));
            t.post();
        }
        db().commit();
    }
    Database &db() { return *env.database; }
    dbtest::Env env{QStringLiteral("usedfields")};
};

// Every read of a field against the stored value, through the fast reads
// (isNull, asString, asInteger, asFloat) and value().
void expectStored(Table &t, int index, const QVariant &stored, int k)
{
    Field &f = t.field(index);
    EXPECT_EQ(f.isNull(), stored.isNull()) << f.fieldName().toStdString() << " at " << k;
    EXPECT_EQ(f.value(), stored) << f.fieldName().toStdString() << " at " << k;
    if (f.dataType() == FieldType::String) {
        EXPECT_EQ(f.asString(), stored.toString()) << "at " << k;
    } else if (f.dataType() == FieldType::Float) {
        EXPECT_DOUBLE_EQ(f.asFloat(), stored.toDouble()) << "at " << k;
    } else {
        EXPECT_EQ(f.asInteger(), stored.toInt()) << "at " << k;
        EXPECT_DOUBLE_EQ(f.asFloat(), stored.toDouble()) << "at " << k;
    }
}

QVariant storedValue(int index, int k)
{
    switch (index) {
    case 1: return naam(k).isEmpty() ? QVariant() : QVariant(naam(k));
    case 2: return prijs(k);
    default: return aantal(k);
    }
}

// What a record holds besides its key, and every record as the fixture stores them.
struct Stored
{
    QVariant naam, prijs;
    int aantal;
};
std::map<int, Stored> storedRecords()
{
    std::map<int, Stored> now;
    for (int k = 1; k <= N; ++k)
        now[k] = {storedValue(1, k), prijs(k), aantal(k)};
    return now;
}

} // namespace

TEST_F(ReadWhatIsUsed, AFieldFirstAskedForInTheMiddleOfAWalkReadsItsStoredValueOnEveryRecord)
{
    struct Case
    {
        int field;
        int firstAt; // the record at which it is first asked for
        bool byName;
    };
    const Case cases[] = {{1, 1, true}, {1, 15, true}, {2, 15, false}, {3, 40, true}, {2, 10, false}, {3, 11, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " from " << c.firstAt);
        Table t(&db(), QStringLiteral("art"));
        t.setBlockSize(10);
        t.open();
        int k = 0;
        for (t.first(); !t.eof(); t.next()) {
            k = t.fieldByName(QStringLiteral("Kode")).asInteger();
            if (k < c.firstAt)
                continue;
            if (c.byName)
                t.fieldByName(t.fieldDefs()[c.field].name);
            expectStored(t, c.field, storedValue(c.field, k), k);
        }
        EXPECT_EQ(k, N);
        // Back over the blocks read before the field was asked for.
        for (t.last(); !t.bof(); t.prior()) {
            k = t.field(0).asInteger();
            for (int f = 1; f <= 3; ++f)
                expectStored(t, f, storedValue(f, k), k);
        }
        EXPECT_EQ(k, 1);
    }
}

TEST_F(ReadWhatIsUsed, TheWholeRecordNowAndThenInAWalkThatReadsOnlyItsKeyIsAlwaysItsOwn)
{
    // currentRow() reads a record's other fields into its block row; the
    // next blocks, read into the same memory, must not take that for their
    // own rows' values.
    struct Case
    {
        int blockSize;
        int every; // currentRow() on every so many records
    };
    for (const Case c : {Case{5, 3}, Case{5, 2}, Case{10, 7}, Case{3, 1}}) {
        SCOPED_TRACE(testing::Message() << "blocks of " << c.blockSize << ", every " << c.every);
        Table t(&db(), QStringLiteral("art"));
        t.setBlockSize(c.blockSize);
        t.open();
        const Field &kode = t.fieldByName(QStringLiteral("Kode"));
        const auto check = [&](int k) {
            if (k % c.every != 0)
                return;
            const Row *r = t.currentRow();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->values.value(0).toInt(), k);
            for (int f = 1; f <= 3; ++f)
                EXPECT_EQ(r->values.value(f), storedValue(f, k)) << "field " << f << " at " << k;
        };
        int k = 0;
        for (t.first(); !t.eof(); t.next()) {
            EXPECT_EQ(kode.asInteger(), ++k);
            check(k);
        }
        EXPECT_EQ(k, N);
        for (t.last(); !t.bof(); t.prior(), --k) {
            EXPECT_EQ(kode.asInteger(), k);
            check(k);
        }
        EXPECT_EQ(k, 0);
    }
}

TEST_F(ReadWhatIsUsed, AnEditAndAPostKeepTheFieldsThatWereNotRead)
{
    Table t(&db(), QStringLiteral("art"));
    t.setBlockSize(10);
    t.open();
    ASSERT_TRUE(t.findKey({12}));
    t.edit();
    t.fieldByName(QStringLiteral("Aantal")).setAsInteger(5);
    t.post();
    t.close();
    Table all(&db(), QStringLiteral("art"));
    all.open();
    ASSERT_TRUE(all.findKey({12}));
    expectStored(all, 1, storedValue(1, 12), 12);
    expectStored(all, 2, storedValue(2, 12), 12);
    EXPECT_EQ(all.field(3).asInteger(), 5);
}

// Inside a write transaction an edit takes the fields its block read; a
// field it left out shows its stored value when asked in edit state, and
// every field not set keeps its stored value: a walk that sets one field,
// a record whose key the edit changes, a record whose field is read only
// now and then.
TEST_F(ReadWhatIsUsed, AnEditInATransactionShowsAndKeepsTheFieldsItsBlockLeftOut)
{
    Table t(&db(), QStringLiteral("art"));
    t.setBlockSize(10);
    t.open();
    db().startTransaction();
    Field &aantalVeld = t.fieldByName(QStringLiteral("Aantal"));
    for (t.first(); !t.eof(); t.next()) {
        const int k = t.field(0).asInteger();
        t.edit();
        aantalVeld.setAsInteger(k);
        if (k % 20 == 7) // asked in edit state only: the block did not read it
            EXPECT_EQ(t.fieldValue(1), storedValue(1, k)) << k;
        t.post();
    }
    ASSERT_TRUE(t.findKey({12}));
    t.edit();
    t.field(0).setAsInteger(1012);
    t.post();
    EXPECT_EQ(t.fieldValue(2), storedValue(2, 12));
    EXPECT_EQ(t.fieldValue(1), storedValue(1, 12));
    db().commit();
    t.close();
    Table all(&db(), QStringLiteral("art"));
    all.open();
    for (int k = 1; k <= N; ++k) {
        ASSERT_TRUE(all.findKey({k == 12 ? 1012 : k})) << k;
        expectStored(all, 1, storedValue(1, k), k);
        expectStored(all, 2, storedValue(2, k), k);
        EXPECT_EQ(all.field(3).asInteger(), k);
    }
}

// An edit in a transaction that blanks a required field is refused, as
// outside one; one that leaves it unread posts.
TEST_F(ReadWhatIsUsed, AnEditInATransactionChecksTheRequiredFieldsItSets)
{
    TableDef d;
    d.name = QStringLiteral("klant");
    d.fields = {fields::field(QStringLiteral("Nummer"), FieldType::Integer, 0, true),
                fields::field(QStringLiteral("Naam"), FieldType::String, 30, true),
                fields::field(QStringLiteral("Saldo"), FieldType::Float)};
    d.primaryKey = {QStringLiteral("Nummer")};
    db().createTable(d);
    db().execSql(QStringLiteral("INSERT INTO klant (Nummer, Naam, Saldo) VALUES (1, 'Jan', 5)"));
    Table t(&db(), QStringLiteral("klant"));
    t.open();
    db().startTransaction();
    t.first();
    t.edit();
    t.fieldByName(QStringLiteral("Saldo")).setAsFloat(6);
    t.post();
    t.edit();
    t.fieldByName(QStringLiteral("Naam")).setAsString(QString());
    try {
        t.post();
        ADD_FAILURE() << "posted without its required name";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::RequiredField);
    }
    t.cancel();
    db().commit();
    t.refresh();
    EXPECT_EQ(t.fieldByName(QStringLiteral("Naam")).asString(), QStringLiteral("Jan"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Saldo")).asFloat(), 6);
}

// A walk that edits its records in a transaction begun after its first
// block was read (the table opened before it): with nobody writing in
// between, that block is what the transaction holds, so no record is read
// again by its row id and no field the walk never asked for is read with
// the blocks after it. With another process writing in between, the
// records show what it wrote.
TEST_F(ReadWhatIsUsed, AWalkEditingInATransactionBegunAfterItsFirstBlockReadsNoRecordAgain)
{
    DBTEST_SQLITE_ONLY("counts the statements SQLite runs");
    for (const bool peerWrites : {false, true}) {
        SCOPED_TRACE(peerWrites ? "another process wrote record 3" : "nobody wrote");
        StatementLog log;
        Database d(env.session.get(), QStringLiteral("ZarnDatabase"), QStringLiteral("ZarnDatabase"));
        d.open();
        Table t(&d, QStringLiteral("art"));
        t.setBlockSize(10);
        t.open();
        std::unique_ptr<Peer> jan;
        if (peerWrites) {
            jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
            ASSERT_EQ(jan->ask(QStringLiteral("edit art 3")), QStringLiteral("ok"));
            ASSERT_EQ(jan->ask(QStringLiteral("set art Omschrijving Jan 3")), QStringLiteral("ok"));
            ASSERT_EQ(jan->ask(QStringLiteral("post art")), QStringLiteral("ok"));
        }
        log.clear();
        d.startTransaction();
        int k = 0;
        for (t.first(); !t.eof(); t.next()) {
            k = t.field(0).asInteger();
            t.edit();
            t.fieldByName(QStringLiteral("Aantal")).setAsInteger(k + 1000); // first asked here, as a batch does
            if (peerWrites && k == 3)
                EXPECT_EQ(t.field(1).asString(), QStringLiteral("Jan 3"));
            t.post();
        }
        d.commit();
        EXPECT_EQ(k, N);
        if (!peerWrites) {
            int byRowId = 0, omschrijving = 0;
            for (const QString &s : log.texts)
                if (s.startsWith(QLatin1String("SELECT"))) {
                    byRowId += s.contains(QLatin1String("WHERE rowid = ?")) ? 1 : 0;
                    omschrijving += s.contains(QLatin1String("\"Omschrijving\"")) ? 1 : 0;
                }
            EXPECT_EQ(byRowId, 0) << log.texts.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(omschrijving, 0) << log.texts.join(QLatin1Char('\n')).toStdString();
        }
        t.close();
        Table all(&db(), QStringLiteral("art"));
        all.open();
        for (int r = 1; r <= N; ++r) {
            ASSERT_TRUE(all.findKey({r})) << r;
            expectStored(all, 1, peerWrites && r == 3 ? QVariant(QStringLiteral("Jan 3")) : storedValue(1, r), r);
            expectStored(all, 2, storedValue(2, r), r);
            EXPECT_EQ(all.field(3).asInteger(), r + 1000);
        }
    }
}

TEST_F(ReadWhatIsUsed, AFieldNotReadWithTheBlockShowsWhatAnotherProcessWrote)
{
    Table t(&db(), QStringLiteral("art"));
    t.setBlockSize(10);
    t.open();
    ASSERT_EQ(t.fieldByName(QStringLiteral("Kode")).asInteger(), 1);
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    for (int k : {1, 4, 25}) {
        ASSERT_EQ(jan->ask(QStringLiteral("edit art %1").arg(k)), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("set art Omschrijving Jan %1").arg(k)), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("post art")), QStringLiteral("ok"));
    }
    // A fresh read shows the stored row, whether or not its field came with
    // the block.
    t.refresh();
    EXPECT_EQ(t.field(1).asString(), QStringLiteral("Jan 1"));
    ASSERT_TRUE(t.findKey({4}));
    EXPECT_EQ(t.field(1).asString(), QStringLiteral("Jan 4"));
    EXPECT_DOUBLE_EQ(t.field(2).asFloat(), 5.0);
    Table other(&db(), QStringLiteral("art"));
    other.setBlockSize(10);
    other.open();
    ASSERT_TRUE(other.findKey({20}));
    int k = 20;
    for (; !other.eof() && k <= 30; other.next(), ++k) {
        ASSERT_EQ(other.field(0).asInteger(), k);
        if (k == 25)
            EXPECT_EQ(other.field(1).asString(), QStringLiteral("Jan 25"));
        else
            expectStored(other, 1, storedValue(1, k), k);
    }
}

TEST_F(ReadWhatIsUsed, ARecordIsNeverPartlyFromBeforeAndPartlyFromAfterAnotherProcessCommitted)
{
    // What each record holds as the peer leaves it, by key.
    std::map<int, Stored> now = storedRecords();
    // The walk stands at `at` while the peer changes a record ahead of it in
    // the fields the block read and in one it did not, deletes one and
    // gives one another key; the fields not read come after the commit, in
    // a read of their own (after the walk's block was read by a look-up, or
    // after another table's look-up let go of the walk's running read).
    struct Case
    {
        const char *what;
        int at, changed, deleted, moved, movedTo;
        bool otherLooksUp;
    };
    const Case cases[] = {{"block of a look-up", 1, 4, 7, 9, 100, false},
                          {"running walk let go", 15, 18, 21, 24, 101, true}};
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    auto ask = [&](const QString &command) { ASSERT_EQ(jan->ask(command), QStringLiteral("ok")) << command.toStdString(); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Table t(&db(), QStringLiteral("art"));
        t.setBlockSize(10);
        t.open();
        t.fieldByName(QStringLiteral("Prijs")); // read with each block; Omschrijving and Aantal are not
        Table other(&db(), QStringLiteral("art"));
        other.open();
        std::vector<int> seen;
        bool after = false;
        for (t.first(); !t.eof(); t.next()) {
            // The field not read first: the record is complete from here on.
            const QVariant naam = after ? t.field(1).value() : QVariant();
            const int k = t.field(0).asInteger();
            seen.push_back(k);
            if (!after) {
                t.field(2).asFloat();
                if (k != c.at)
                    continue;
                ask(QStringLiteral("edit art %1").arg(c.changed));
                ask(QStringLiteral("set art Omschrijving Jan %1").arg(c.changed));
                ask(QStringLiteral("set art Prijs 99,5"));
                ask(QStringLiteral("post art"));
                now[c.changed].naam = QStringLiteral("Jan %1").arg(c.changed);
                now[c.changed].prijs = 99.5;
                ask(QStringLiteral("delete art %1").arg(c.deleted));
                now.erase(c.deleted);
                ask(QStringLiteral("edit art %1").arg(c.moved));
                ask(QStringLiteral("set art Kode %1").arg(c.movedTo));
                ask(QStringLiteral("post art"));
                now[c.movedTo] = now[c.moved];
                now.erase(c.moved);
                if (c.otherLooksUp) {
                    ASSERT_TRUE(other.findKey({50}));
                }
                after = true;
                continue;
            }
            ASSERT_TRUE(now.count(k)) << "record " << k << " shown, which is gone";
            EXPECT_EQ(naam, now[k].naam) << "at " << k;
            EXPECT_EQ(t.field(2).value(), now[k].prijs) << "at " << k;
            EXPECT_EQ(t.field(3).asInteger(), now[k].aantal) << "at " << k;
        }
        // Every record once, in order.
        std::vector<int> keys;
        for (const auto &[k, s] : now)
            keys.push_back(k);
        EXPECT_EQ(seen, keys);
    }
}

TEST_F(ReadWhatIsUsed, AQueryRowIsNeverPartlyFromBeforeAndPartlyFromAfterAnotherProcessCommitted)
{
    // A query walk reads one field; another process then changes records
    // ahead of it (a field read and one not read yet, in one commit) and
    // deletes one. The fields first read after that, also on records
    // stepped back to, are those of the walk's own rows: the result as it
    // was when the query opened. A refresh shows the commit.
    struct Case
    {
        const char *what;
        int at;
        bool otherLooksUp; // another table's look-up lets go of the query's running read
    };
    const Case cases[] = {{"query read running", 5, false}, {"query read let go", 12, true}};
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    auto ask = [&](const QString &command) { ASSERT_EQ(jan->ask(command), QStringLiteral("ok")) << command.toStdString(); };
    int round = 0;
    std::map<int, Stored> stored = storedRecords();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // What the query's rows hold: the records as they were at its open.
        const std::map<int, Stored> before = stored;
        std::map<int, Stored> now = before;
        Query q(&db(), QStringLiteral("SELECT * FROM art ORDER BY Kode"));
        q.open();
        Table other(&db(), QStringLiteral("art"));
        other.open();
        const auto expectRow = [&](const Query &r, const std::map<int, Stored> &want) {
            const int k = r.fieldByName(QStringLiteral("Kode")).asInteger();
            ASSERT_TRUE(want.count(k)) << "record " << k << " shown, which is not in the result";
            EXPECT_EQ(r.fieldByName(QStringLiteral("Omschrijving")).value(), want.at(k).naam) << "at " << k;
            EXPECT_EQ(r.fieldByName(QStringLiteral("Omschrijving")).asString(), want.at(k).naam.toString()) << "at " << k;
            EXPECT_EQ(r.fieldByName(QStringLiteral("Prijs")).value(), want.at(k).prijs) << "at " << k;
            EXPECT_EQ(r.fieldByName(QStringLiteral("Prijs")).isNull(), want.at(k).prijs.isNull()) << "at " << k;
            EXPECT_EQ(r.fieldByName(QStringLiteral("Aantal")).asInteger(), want.at(k).aantal) << "at " << k;
        };
        std::vector<int> seen;
        for (; !q.eof(); q.next()) {
            const int k = q.fieldByName(QStringLiteral("Kode")).asInteger();
            seen.push_back(k);
            if (k < c.at || (k > c.at && k < c.at + 8))
                continue;
            if (k == c.at) {
                ++round;
                ask(QStringLiteral("edit art %1").arg(c.at + 3));
                ask(QStringLiteral("set art Omschrijving Jan %1").arg(round));
                ask(QStringLiteral("set art Prijs 99,5"));
                ask(QStringLiteral("set art Aantal %1").arg(1000 + round));
                ask(QStringLiteral("post art"));
                now[c.at + 3] = {QStringLiteral("Jan %1").arg(round), 99.5, 1000 + round};
                ask(QStringLiteral("delete art %1").arg(c.at + 6));
                now.erase(c.at + 6);
                if (c.otherLooksUp) {
                    ASSERT_TRUE(other.findKey({50}));
                }
                continue;
            }
            if (k == c.at + 8) {
                // Back over the changed and the deleted record: the fields
                // besides the code are read there for the first time.
                for (int i = 0; i < 7; ++i)
                    q.prior();
                for (int i = 0; i < 7; ++i, q.next())
                    expectRow(q, before);
            }
            expectRow(q, before);
        }
        std::vector<int> all;
        for (const auto &[k, s] : before)
            all.push_back(k);
        EXPECT_EQ(seen, all);
        q.refresh();
        std::vector<int> keys, shown;
        for (const auto &[k, s] : now)
            keys.push_back(k);
        for (q.first(); !q.eof(); q.next()) {
            shown.push_back(q.fieldByName(QStringLiteral("Kode")).asInteger());
            expectRow(q, now);
        }
        EXPECT_EQ(shown, keys);
        stored = now;
    }
}

TEST_F(ReadWhatIsUsed, EachSearchKeystrokeShowsWhatIsStoredAlsoAfterAnotherProcessCommitted)
{
    // A search sets its filter keystroke by keystroke (the same filter with
    // another text) and reads the rows from the first; another process
    // commits before a keystroke, or between the filter set and the read.
    std::map<int, Stored> now = storedRecords();
    struct Step
    {
        const char *prefix;
        QStringList before, after; // the peer's commands before the filter is set, and after
        bool readAantal;           // a field asked for the first time
    };
    const Step steps[] = {
        {"Artikel 1", {}, {}, false},
        {"Artikel 2", {"edit art 20", "set art Omschrijving Artikel 2 Jan", "set art Prijs 7,5", "post art"}, {}, false},
        {"Artikel 3", {}, {"edit art 31", "set art Prijs 8,5", "post art"}, false},
        {"Artikel 3", {}, {}, true},
        {"Artikel 4", {}, {"delete art 41", "edit art 44", "set art Omschrijving Iets anders", "post art"}, true},
        {"Artikel 1", {"delete art 10"}, {}, true},
    };
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    auto ask = [&](const QStringList &commands) {
        for (const QString &command : commands)
            ASSERT_EQ(jan->ask(command), QStringLiteral("ok")) << command.toStdString();
    };
    int editing = 0;
    auto apply = [&](const QStringList &commands) {
        for (const QString &command : commands) {
            const QStringList w = command.split(QLatin1Char(' '));
            if (w[0] == QLatin1String("edit"))
                editing = w[2].toInt();
            else if (w[0] == QLatin1String("delete"))
                now.erase(w[2].toInt());
            else if (w[0] == QLatin1String("set") && w[2] == QLatin1String("Prijs"))
                now[editing].prijs = QString(w[3]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            else if (w[0] == QLatin1String("set"))
                now[editing].naam = w.mid(3).join(QLatin1Char(' '));
        }
    };
    Table t(&db(), QStringLiteral("art"));
    t.setBlockSize(10);
    t.open();
    t.setFiltered(true);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.prefix);
        ask(s.before);
        apply(s.before);
        t.setFilter(QStringLiteral("Omschrijving = '%1*'").arg(QLatin1String(s.prefix)));
        ask(s.after);
        apply(s.after);
        std::vector<int> seen, expected;
        for (const auto &[k, st] : now)
            if (st.naam.toString().startsWith(QLatin1String(s.prefix)))
                expected.push_back(k);
        for (t.first(); !t.eof(); t.next()) {
            const int k = t.fieldByName(QStringLiteral("Kode")).asInteger();
            seen.push_back(k);
            ASSERT_TRUE(now.count(k)) << "record " << k << " shown, which is gone";
            EXPECT_EQ(t.fieldByName(QStringLiteral("Omschrijving")).value(), now[k].naam) << "at " << k;
            EXPECT_EQ(t.fieldByName(QStringLiteral("Prijs")).value(), now[k].prijs) << "at " << k;
            if (s.readAantal) {
                EXPECT_EQ(t.fieldByName(QStringLiteral("Aantal")).asInteger(), now[k].aantal) << "at " << k;
            }
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(ReadWhatIsUsed, AFilterOrRangeSetShowsWhatAnotherProcessCommittedBeforeTheTableIsLookedAt)
{
    // Setting a filter or a range reads nothing by itself: the table is read
    // when it is first looked at (first(), eof(), a field), and that read
    // shows what another process committed before it, also after the set.
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    Table byFilter(&db(), QStringLiteral("art"));
    byFilter.open();
    byFilter.setFiltered(true);
    Table byRange(&db(), QStringLiteral("art"));
    byRange.open();
    const struct
    {
        const char *set;  // "filter" or "range"
        const char *when; // the peer's commit: "before" or "after" the set
        const char *look; // "first", "eof" or "field"
    } cases[] = {
        {"filter", "before", "first"}, {"filter", "after", "first"}, {"filter", "after", "eof"},
        {"filter", "after", "field"},  {"range", "before", "first"}, {"range", "after", "first"},
        {"range", "after", "eof"},     {"range", "after", "field"},
    };
    int key = 100;
    for (const auto &c : cases) {
        ++key;
        SCOPED_TRACE(testing::Message() << c.set << ", the commit " << c.when << " it, then " << c.look);
        const QString name = QStringLiteral("Nieuw %1").arg(key);
        const QString insert = QStringLiteral("insert art %1 Omschrijving %2").arg(key).arg(name);
        const bool filter = QLatin1String(c.set) == QLatin1String("filter");
        Table &t = filter ? byFilter : byRange;
        if (QLatin1String(c.when) == QLatin1String("before")) {
            ASSERT_EQ(jan->ask(insert), QStringLiteral("ok"));
        }
        if (filter)
            t.setFilter(QStringLiteral("Omschrijving = '%1*'").arg(name));
        else
            t.setRange({key}, {key});
        if (QLatin1String(c.when) == QLatin1String("after")) {
            ASSERT_EQ(jan->ask(insert), QStringLiteral("ok"));
        }
        if (QLatin1String(c.look) == QLatin1String("first"))
            t.first();
        if (QLatin1String(c.look) != QLatin1String("field")) {
            ASSERT_FALSE(t.eof());
        }
        EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asInteger(), key);
        EXPECT_EQ(t.fieldByName(QStringLiteral("Omschrijving")).asString(), name);
        t.next();
        EXPECT_TRUE(t.eof());
    }
}

TEST_F(ReadWhatIsUsed, ASearchKeystrokeFollowedByFirstReadsTheServerOnce)
{
    // A filter or range set and the first() a window calls after it are one
    // read, not two: on the server nothing cheap tells that nobody
    // committed between them, so a read at the set would be made again.
    if (!dbtest::onServer())
        GTEST_SKIP() << "counts the statements a server connection runs";
    Table t(&db(), QStringLiteral("art"));
    t.setBlockSize(10);
    t.open();
    const backend::Connection &conn = db().connection();
    const struct
    {
        const char *what;
        std::function<void()> set;
    } cases[] = {
        {"the filter on",
         [&] {
             t.setFilter(QStringLiteral("Omschrijving = 'Artikel 2*'"));
             t.setFiltered(true);
         }},
        {"a key more", [&] { t.setFilter(QStringLiteral("Omschrijving = 'Artikel 4*'")); }},
        {"the filter off", [&] { t.setFiltered(false); }},
        {"a range", [&] { t.setRange({10}, {20}); }},
        {"the range cancelled", [&] { t.cancelRange(); }},
    };
    // The first round prepares the statements, the second counts.
    for (int round = 0; round < 2; ++round)
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            const quint64 before = backend::serverStatementsRun(conn);
            c.set();
            t.first();
            int k = 0;
            for (; !t.eof() && k < 5; t.next())
                k += t.fieldByName(QStringLiteral("Kode")).asInteger() > 0;
            EXPECT_EQ(k, 5);
            if (round == 1) {
                EXPECT_EQ(backend::serverStatementsRun(conn) - before, 1u);
            }
        }
}

TEST_F(ReadWhatIsUsed, RecordsReadWhereOthersWereReadBeforeShowOnlyTheirOwnValues)
{
    // Each keystroke reads its records into the block the last one read; the
    // fields left out must read as this record's, whatever the record held
    // there before had (read whole, turned round by a walk back, taken over
    // by a cursor made anew, read with every field after an edit).
    const std::map<int, Stored> now = storedRecords();
    Table t(&db(), QStringLiteral("art"));
    t.setBlockSize(10);
    t.open();
    t.setFiltered(true);
    auto expectWhole = [&](const char *where) {
        SCOPED_TRACE(where);
        ASSERT_FALSE(t.isEmpty());
        const Row *r = t.currentRow();
        ASSERT_NE(r, nullptr);
        const int k = r->values.at(0).toInt();
        ASSERT_TRUE(now.count(k)) << k;
        const Stored &s = now.at(k);
        EXPECT_EQ(r->values.at(1), s.naam) << "at " << k;
        EXPECT_EQ(r->values.at(2), s.prijs) << "at " << k;
        EXPECT_EQ(r->values.at(3).toInt(), s.aantal) << "at " << k;
    };
    const struct
    {
        const char *filter;
        const char *then; // "": none; "last": a walk from the end; "edit": an edit cancelled
    } steps[] = {
        {"Omschrijving = 'Artikel 1*'", ""},     {"Omschrijving = 'Artikel 2*'", "last"},
        {"Omschrijving = 'Artikel 4*'", ""},     {"Kode > 30", ""},
        {"Kode > 50", ""},                       {"Omschrijving = 'Artikel 5*'", "edit"},
        {"Omschrijving = 'Artikel 1*'", ""},     {"Omschrijving = 'Artikel 2*'", ""},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.filter);
        t.setFilter(QString::fromUtf8(step.filter));
        t.first();
        for (int i = 0; i < 3 && !t.eof(); ++i, t.next()) {
            t.fieldByName(QStringLiteral("Kode")).asInteger();
            expectWhole("from the first");
        }
        if (QLatin1String(step.then) == QLatin1String("last")) {
            t.last();
            expectWhole("the last");
            t.prior();
            expectWhole("before the last");
        } else if (QLatin1String(step.then) == QLatin1String("edit")) {
            t.first();
            t.edit();
            t.cancel();
        }
    }
}

TEST_F(ReadWhatIsUsed, FirstAfterARefreshShowsWhatAnotherDatasetWroteMeanwhile)
{
    // The empty range is read, another dataset of the table writes into it,
    // and the refresh and the first() that follow show the new record.
    Table t(&db(), QStringLiteral("art"));
    t.open();
    t.setRange({1000}, {1000});
    ASSERT_TRUE(t.eof());
    Table other(&db(), QStringLiteral("art"));
    other.open();
    other.append();
    other.field(0).setAsInteger(1000);
    other.field(1).setAsString(QStringLiteral("Nieuw"));
    other.post();
    t.refresh();
    t.first();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.field(1).asString(), QStringLiteral("Nieuw"));
}

TEST(StoredCells, DatesAndBooleansReadFromTheBlockAsFromTheirTypedValues)
{
    DBTEST_SQLITE_ONLY("values of another kind than their column (SQLite keeps them as given)");
    // Whatever a cell holds (as the engine writes it, or not), the reads
    // give what the record's typed value gives.
    dbtest::Env env(QStringLiteral("storedcells"));
    TableDef d;
    d.name = QStringLiteral("dag");
    d.fields = {fields::field(QStringLiteral("Nr"), FieldType::Integer, 0, true),
                fields::field(QStringLiteral("Datum"), FieldType::Date),
                fields::field(QStringLiteral("Ja"), FieldType::Boolean)};
    d.primaryKey = {QStringLiteral("Nr")};
    env.database->createTable(d);
    // SQL literals of the stored cells.
    const char *const cells[][2] = {{"'2026-12-16'", "1"},        {"'1999-01-31'", "0"},  {"NULL", "NULL"},
                                    {"'2026-02-30'", "2"},        {"'0999-01-01'", "-1"}, {"'2026-1-5'", "0.5"},
                                    {"'2026-12-16 10:00'", "'J'"}, {"'abcd-ef-gh'", "'1'"}, {"'2024-02-29'", "''"},
                                    {"'1000-01-01'", "1.0"},       {"20261216", "X'01'"}};
    int n = 0;
    for (const auto &c : cells)
        env.database->connection().exec(
            QStringLiteral("INSERT INTO dag (Nr, Datum, Ja) VALUES (%1, %2, %3)").arg(++n).arg(QLatin1String(c[0]), QLatin1String(c[1])));
    // A table and a query over it hold the same cells.
    const auto check = [&](Dataset &t) {
        int seen = 0;
        for (t.first(); !t.eof(); t.next(), ++seen) {
            const Field &datum = t.fieldByName(QStringLiteral("Datum"));
            const Field &ja = t.fieldByName(QStringLiteral("Ja"));
            const int nr = t.fieldByName(QStringLiteral("Nr")).asInteger();
            // Fast reads first, then the typed value they must agree with.
            const QString text = datum.asString();
            const QDate date = datum.asDate();
            const bool yes = ja.asBoolean();
            const QVariant typedDate = datum.value();
            const QVariant typedYes = ja.value();
            EXPECT_EQ(text, values::toText(FieldType::Date, typedDate)) << "record " << nr;
            EXPECT_EQ(date, typedDate.isNull() ? QDate() : values::coerce(FieldType::Date, 0, typedDate).toDate()) << "record " << nr;
            EXPECT_EQ(yes, !typedYes.isNull() && typedYes.toBool()) << "record " << nr;
        }
        EXPECT_EQ(seen, n);
    };
    Query q(env.database.get(), QStringLiteral("SELECT * FROM dag ORDER BY Nr"));
    q.open();
    check(q);
    Table t(env.database.get(), QStringLiteral("dag"));
    t.open();
    check(t);
    ASSERT_TRUE(t.findKey({1}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Datum")).asString(), QStringLiteral("16-12-2026"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Datum")).asDate(), QDate(2026, 12, 16));
    EXPECT_TRUE(t.fieldByName(QStringLiteral("Ja")).asBoolean());
}

TEST(StoredCells, EachFieldReadOnItsOwnGivesItsOwnRecordsValue)
{
    DBTEST_SQLITE_ONLY("SQLite's blob literal X'..' in the test's SQL");
    // A record's typed values are made field by field as they are read: a
    // field read on one record and not on the next, or first read after
    // others, gives each record its own value, whatever its cell holds.
    dbtest::Env env(QStringLiteral("perfield"));
    TableDef d;
    d.name = QStringLiteral("mix");
    d.fields = {fields::field(QStringLiteral("Nr"), FieldType::Integer, 0, true),
                fields::field(QStringLiteral("Tekst"), FieldType::String, 20),
                fields::field(QStringLiteral("Getal"), FieldType::Integer),
                fields::field(QStringLiteral("Bedrag"), FieldType::Float),
                fields::field(QStringLiteral("Ja"), FieldType::Boolean),
                fields::field(QStringLiteral("Tijd"), FieldType::Time),
                fields::field(QStringLiteral("Moment"), FieldType::DateTime),
                fields::field(QStringLiteral("Datum"), FieldType::Date),
                fields::field(QStringLiteral("Notitie"), FieldType::Memo),
                fields::field(QStringLiteral("Data"), FieldType::Bytes)};
    d.primaryKey = {QStringLiteral("Nr")};
    env.database->createTable(d);
    // SQL literals of the stored cells: as the engine writes them, blank,
    // and of other kinds than the field's.
    const char *const rows[] = {
        "'een', 7, 1.5, 1, '06:30:00', '2026-03-14 06:30:00', '2026-03-14', 'memo een', X'0102'",
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "12, '42', 3, 0, '7:05', '2026-03-14T07:05:00', '2026-3-4', '', X''",
        "'\xc3\xa9\xc3\xa9n', 9, '2.5', 2, '23:59:59', '2026-02-30 10:00:00', 'abcd', 'twee', 'tekst'",
        "'', -3, 0, 'J', '25:00', 'x', '1999-12-31', '\xc3\xa9', 5",
        "'zes', 6, 6.25, 1, '12:00:00', '2000-01-01 00:00:00', '2000-01-01', 'zes', X'06'",
        "'zeven', 0, -0.5, 0, '00:00:00', '2026-12-16 23:59:59', '0999-01-01', 'zeven', NULL",
    };
    constexpr int rounds = 4; // the rows again, so that blocks hold several of each
    int n = 0;
    for (int r = 0; r < rounds; ++r)
        for (const char *row : rows)
            env.database->connection().exec(QStringLiteral("INSERT INTO mix VALUES (%1, %2)").arg(++n).arg(QString::fromUtf8(row)));
    const int fieldCount = int(d.fields.size());
    // What each record's fields are as typed values, made whole record by
    // whole record (another table, the record asked for whole first).
    std::vector<std::vector<QVariant>> want(size_t(n) + 1);
    {
        Table ref(env.database.get(), QStringLiteral("mix"));
        ref.open();
        for (ref.first(); !ref.eof(); ref.next()) {
            const Row *r = ref.currentRow();
            ASSERT_NE(r, nullptr);
            want[size_t(r->values.value(0).toInt())] = std::vector<QVariant>(r->values.begin(), r->values.end());
        }
    }
    for (int nr = 1; nr <= n; ++nr)
        ASSERT_EQ(want[size_t(nr)].size(), size_t(fieldCount)) << "record " << nr;
    const auto expectField = [&](const Field &f, int nr) {
        const QVariant &w = want[size_t(nr)][size_t(f.index())];
        EXPECT_EQ(f.value(), w) << f.fieldName().toStdString() << " of record " << nr;
        EXPECT_EQ(f.isNull(), w.isNull()) << f.fieldName().toStdString() << " of record " << nr;
        const QString text = w.metaType().id() == QMetaType::QString ? w.toString() : values::toText(f.dataType(), w);
        EXPECT_EQ(f.asString(), text) << f.fieldName().toStdString() << " of record " << nr;
    };
    struct Case
    {
        int blockSize;
        int skip; // field i is read on record k unless (k + i) % skip == 0
    };
    for (const Case c : {Case{3, 2}, Case{3, 3}, Case{5, 4}, Case{200, 3}}) {
        SCOPED_TRACE(testing::Message() << "blocks of " << c.blockSize << ", skip " << c.skip);
        Table t(env.database.get(), QStringLiteral("mix"));
        t.setBlockSize(c.blockSize);
        t.open();
        const auto readSome = [&](bool backwards) {
            const int nr = t.field(0).asInteger();
            for (int j = 1; j < fieldCount; ++j) {
                const int i = backwards ? fieldCount - j : j;
                if ((nr + i) % c.skip != 0)
                    expectField(t.field(i), nr);
            }
            // Now and then the whole record, after some of its fields.
            if (nr % 4 == 0) {
                const Row *r = t.currentRow();
                EXPECT_NE(r, nullptr) << "record " << nr;
                for (int i = 0; r && i < fieldCount; ++i)
                    EXPECT_EQ(r->values.value(i), want[size_t(nr)][size_t(i)]) << "field " << i << " of record " << nr;
            }
            return nr;
        };
        int seen = 0, nr = 0;
        for (t.first(); !t.eof(); t.next(), ++seen)
            EXPECT_EQ(nr = readSome(false), seen + 1);
        EXPECT_EQ(seen, n);
        for (t.last(); !t.bof(); t.prior(), --seen)
            EXPECT_EQ(nr = readSome(true), seen);
        EXPECT_EQ(nr, 1);
    }
}

TEST(StoredCells, AQueryReadsAValueOfAnotherKindThanItsFieldAsSqliteConvertsIt)
{
    DBTEST_SQLITE_ONLY("SQLite's conversions of a value of another kind");
    // A result column's type comes from its first value; later rows may hold
    // values of another kind (an expression's), read as SQLite converts them.
    dbtest::Env env(QStringLiteral("querycells"));
    env.database->execSql(QStringLiteral("CREATE TABLE getallen (Nr INTEGER)"));
    env.database->execSql(QStringLiteral("INSERT INTO getallen VALUES (1), (2), (3), (4)"));
    Query q(env.database.get(),
            QStringLiteral("SELECT Nr, CASE Nr WHEN 1 THEN 7 WHEN 2 THEN 2.75 WHEN 3 THEN '12x' END AS Geheel,"
                           " CASE Nr WHEN 1 THEN 'tekst' WHEN 2 THEN 5 WHEN 3 THEN 2.5 ELSE '' END AS Tekst,"
                           " CASE Nr WHEN 1 THEN 1.5 WHEN 2 THEN 3 WHEN 3 THEN '4.25' END AS Bedrag FROM getallen ORDER BY Nr"));
    q.open();
    ASSERT_EQ(q.fieldByName(QStringLiteral("Geheel")).dataType(), FieldType::Integer);
    ASSERT_EQ(q.fieldByName(QStringLiteral("Tekst")).dataType(), FieldType::String);
    ASSERT_EQ(q.fieldByName(QStringLiteral("Bedrag")).dataType(), FieldType::Float);
    struct Want
    {
        QVariant geheel, tekst, bedrag;
    };
    const Want want[] = {{7, QStringLiteral("tekst"), 1.5}, {2, QStringLiteral("5"), 3.0}, {12, QStringLiteral("2.5"), 4.25}, {{}, {}, {}}};
    int r = 0;
    for (; !q.eof(); q.next(), ++r) {
        SCOPED_TRACE(r + 1);
        ASSERT_LT(r, 4);
        // The fast reads first, then the typed values.
        EXPECT_EQ(q.fieldByName(QStringLiteral("Geheel")).asInteger(), want[r].geheel.toInt());
        EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("Geheel")).asFloat(), want[r].geheel.toDouble());
        EXPECT_EQ(q.fieldByName(QStringLiteral("Tekst")).asString(), want[r].tekst.toString());
        EXPECT_EQ(q.fieldByName(QStringLiteral("Tekst")).isNull(), want[r].tekst.isNull());
        EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("Bedrag")).asFloat(), want[r].bedrag.toDouble());
        EXPECT_EQ(q.fieldByName(QStringLiteral("Geheel")).value(), want[r].geheel);
        EXPECT_EQ(q.fieldByName(QStringLiteral("Tekst")).value(), want[r].tekst);
        EXPECT_EQ(q.fieldByName(QStringLiteral("Bedrag")).value(), want[r].bedrag);
    }
    EXPECT_EQ(r, 4);
}

TEST_F(ReadWhatIsUsed, AWalkPastAShortFirstBlockAsksNothingMoreUnlessItPaused)
{
    // A first block that came back with fewer records than first() asked
    // for is the walk's end as that read saw it: the twelve rows of an
    // order of a few lines read nothing past its last line. What another
    // process committed shows at the next first(), and at the walk's next
    // step after a pause.
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    Table t(&db(), QStringLiteral("art"));
    t.open();
    t.setRange({N}, {N + 10});
    const backend::Connection &conn = db().connection();
    auto kode = [&t] { return t.fieldByName(QStringLiteral("Kode")).asInteger(); };

    t.first();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(kode(), N);
    ASSERT_EQ(jan->ask(QStringLiteral("insert art %1 Omschrijving Nieuw").arg(N + 1)), QStringLiteral("ok"));
    const quint64 before = backend::serverStatementsRun(conn);
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(backend::serverStatementsRun(conn) - before, 0u);

    t.first();
    t.next();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(kode(), N + 1);
    ASSERT_EQ(jan->ask(QStringLiteral("insert art %1 Omschrijving Nieuw").arg(N + 2)), QStringLiteral("ok"));
    QThread::msleep(300);
    t.next();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(kode(), N + 2);
    t.next();
    EXPECT_TRUE(t.eof());
}

TEST_F(ReadWhatIsUsed, LookUpsRangesAndMasterLinksWithAValueArePlannedOnceOnTheServer)
{
    // With a value, a key or a field held to it is compared plainly, so the
    // server keeps one plan for the statement; the blank-safe form was
    // planned anew each time it ran (custom plans), the more slowly the
    // more indexes the table has.
    if (!dbtest::onServer())
        GTEST_SKIP() << "reads the server's plan counts of the connection";
    Table t(&db(), QStringLiteral("art"));
    t.open();
    Table master(&db(), QStringLiteral("art"));
    master.open();
    DataSource masterDS(&master);
    Table detail(&db(), QStringLiteral("art"));
    detail.setMasterSource(&masterDS);
    detail.setMasterFields(QStringLiteral("Kode"));
    detail.open();
    const struct
    {
        const char *what;
        std::function<bool(int)> look;
    } cases[] = {
        {"findKey", [&](int k) { return t.findKey({k}); }},
        {"locate", [&](int k) { return t.locate(QStringLiteral("Kode"), k); }},
        {"range", [&](int k) {
             t.setRange({k}, {k});
             t.first();
             const bool found = !t.eof();
             t.cancelRange();
             return found;
         }},
        {"master link", [&](int k) {
             master.findKey({k});
             detail.first();
             return !detail.eof() && detail.fieldByName(QStringLiteral("Kode")).asInteger() == k;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 1; k <= 12; ++k)
            EXPECT_TRUE(c.look(k)) << k;
    }
    // Every statement of the connection on the key with a value.
    Query q(&db(), QStringLiteral("SELECT statement, generic_plans, custom_plans FROM pg_prepared_statements"));
    q.open();
    int plain = 0;
    for (; !q.eof(); q.next()) {
        const QString sql = q.field(0).asString();
        // (A text whose limit is a parameter runs as variants with the limit
        // written in, and never itself.)
        if (!sql.contains(QLatin1String("\"kode\" = $")) || sql.contains(QLatin1String("pg_prepared_statements")) ||
            q.field(1).asInteger() + q.field(2).asInteger() == 0)
            continue;
        ++plain;
        EXPECT_FALSE(sql.contains(QLatin1String("\"kode\" IS NULL AND"))) << sql.toStdString();
        EXPECT_GT(q.field(1).asInteger(), 0) << "planned anew each time: " << sql.toStdString();
    }
    EXPECT_GE(plain, 3);
}
