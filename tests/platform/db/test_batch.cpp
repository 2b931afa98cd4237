// Long walks and batches: a forward walk that others write into, record
// locks of edits inside a transaction, and a batch killed half-way.

#include "platform/db/fields.h"
#include "peer.h"

#include "fixtures.h"
#include "platform/db/registrylocks.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace db;

namespace {

class Batch : public ::testing::Test {
protected:
    void SetUp() override
    {
        setConfiguredUserName(QStringLiteral("Kees"));
        env.session->setLockManager(&RegistryLockManager::instance());
        createTable(QStringLiteral("art"),
                    {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 30)},
                    {QStringLiteral("Kode")});
    }
    Database &db() { return *env.database; }
    // A line of a table with the fields Nummer and Artikel.
    static void appendLine(Table &t, int nummer, const QString &artikel)
    {
        t.append();
        t.fieldByName("Nummer").setAsInteger(nummer);
        t.fieldByName("Artikel").setAsString(artikel);
        t.post();
    }
    void createTable(const QString &name, const QList<FieldDef> &fields, const QStringList &key)
    {
        TableDef d;
        d.name = name;
        d.fields = fields;
        d.primaryKey = key;
        db().createTable(d);
    }
    // Rows with the even keys 2 .. 2n.
    void fill(int n)
    {
        Table t(&db(), QStringLiteral("art"));
        t.open();
        db().startTransaction();
        for (int i = 1; i <= n; ++i) {
            t.append();
            t.fieldByName("Kode").setAsInteger(2 * i);
            t.fieldByName("Omschrijving").setAsString(QStringLiteral("Brood"));
            t.post();
        }
        db().commit();
    }
    int count(const QString &where = {})
    {
        auto st = db().connection().prepare(QStringLiteral("SELECT COUNT(*) FROM art") +
                                            (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        return st->step() ? int(st->columnInt64(0)) : -1;
    }
    std::unique_ptr<Peer> peer(const QString &user) { return startPeer(user, QStringLiteral("db ") + env.folder); }
    template <typename F>
    static DbError errorOf(F &&f) { return dbtest::errorOf(std::forward<F>(f)); }

    dbtest::Env env{QStringLiteral("batch")};
};

TEST_F(Batch, AWalkThatOthersWriteIntoNeitherSkipsNorRepeats)
{
    constexpr int N = 3000;
    fill(N);
    auto jan = peer(QStringLiteral("Jan"));
    struct Case { const char *what; int blockSize; const char *filter; };
    const Case cases[] = {{"whole table", 10, ""}, {"large blocks", 200, ""}, {"filtered", 10, "Kode > 100"}};
    int extra = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Table t(&db(), QStringLiteral("art"));
        t.setBlockSize(c.blockSize);
        if (*c.filter) {
            t.setFilter(QString::fromLatin1(c.filter));
            t.setFiltered(true);
        }
        t.open();
        std::set<int> deleted; // by the peer during the walk
        std::vector<int> seen;
        for (t.first(); !t.eof(); t.next()) {
            const int k = t.fieldByName("Kode").asInteger();
            seen.push_back(k);
            if (seen.size() % 97 != 0)
                continue;
            // Between two moves the peer inserts behind and ahead of us,
            // changes a record ahead and deletes one ahead.
            for (int key : {k - 1, k + 301})
                ASSERT_EQ(jan->ask(QStringLiteral("insert art %1 Omschrijving erbij %2").arg(key).arg(extra++)),
                          QStringLiteral("ok"));
            if (jan->ask(QStringLiteral("edit art %1").arg(k + 40)) == QLatin1String("ok")) {
                ASSERT_EQ(jan->ask(QStringLiteral("set art Omschrijving Krentenbrood")), QStringLiteral("ok"));
                ASSERT_EQ(jan->ask(QStringLiteral("post art")), QStringLiteral("ok"));
            }
            if (jan->ask(QStringLiteral("delete art %1").arg(k + 100)) == QLatin1String("ok"))
                deleted.insert(k + 100);
        }
        for (size_t i = 1; i < seen.size(); ++i)
            ASSERT_LT(seen[i - 1], seen[i]) << "at " << i;
        // Every record that was there all the walk long was seen.
        const std::set<int> got(seen.begin(), seen.end());
        for (int k = 2; k <= 2 * N; k += 2) {
            if (deleted.count(k) || (*c.filter && k <= 100))
                continue;
            if (!got.count(k)) {
                ADD_FAILURE() << "skipped " << k;
                break;
            }
        }
        t.close();
        db().execSql(QStringLiteral("DELETE FROM art WHERE Kode % 2 = 1"));
        db().execSql(QStringLiteral("UPDATE art SET Omschrijving = 'Brood'"));
        for (int k : deleted)
            db().execSql(QStringLiteral("INSERT INTO art VALUES (?, 'Brood')"), {k});
    }
}

TEST_F(Batch, AWalkKeepsItsRecordAcrossWritesAndAtItsEnd)
{
    constexpr int N = 600;
    fill(N);
    createTable(QStringLiteral("log"),
                {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Tekst", FieldType::String, 30)},
                {QStringLiteral("Kode")});
    Table t(&db(), QStringLiteral("art"));
    Table log(&db(), QStringLiteral("log"));
    t.open();
    log.open();
    // Each record read, then another table written and every third record
    // changed: what the record shows stays what it is.
    db().startTransaction();
    int n = 0;
    for (t.first(); !t.eof(); t.next(), ++n) {
        const int k = t.fieldByName("Kode").asInteger();
        ASSERT_EQ(k, 2 * (n + 1));
        log.append();
        log.fieldByName("Kode").setAsInteger(k);
        log.fieldByName("Tekst").setAsString(t.fieldByName("Omschrijving").asString());
        log.post();
        ASSERT_EQ(t.fieldByName("Kode").asInteger(), k);
        ASSERT_EQ(t.fieldByName("Omschrijving").asString(), QStringLiteral("Brood"));
        if (n % 3 == 0) {
            t.edit();
            t.fieldByName("Omschrijving").setAsString(QStringLiteral("Bol %1").arg(k));
            t.post();
            ASSERT_EQ(t.fieldByName("Omschrijving").asString(), QStringLiteral("Bol %1").arg(k));
            ASSERT_EQ(t.fieldByName("Kode").asInteger(), k);
        }
    }
    // At the end the last record stays current, and the walk goes back.
    EXPECT_EQ(n, N);
    EXPECT_EQ(t.fieldByName("Kode").asInteger(), 2 * N);
    EXPECT_EQ(t.fieldByName("Omschrijving").asString(), QStringLiteral("Brood"));
    t.prior();
    EXPECT_EQ(t.fieldByName("Kode").asInteger(), 2 * N - 2);
    EXPECT_EQ(t.fieldByName("Omschrijving").asString(), QStringLiteral("Brood"));
    t.prior();
    EXPECT_EQ(t.fieldByName("Omschrijving").asString(), QStringLiteral("Bol %1").arg(2 * N - 4));
    db().commit();
    EXPECT_EQ(count(), N);
    auto st = db().connection().prepare(QStringLiteral("SELECT COUNT(*) FROM log"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnInt64(0), N);
    EXPECT_EQ(count(QStringLiteral("Omschrijving LIKE 'Bol %'")), N / 3);
}

TEST_F(Batch, ARangeWalkWithKeyLookupsElsewhereGivesEveryRecordOnceInOrder)
{
    // Standard orders: customer and article, a few with a blank article.
    fill(50);
    createTable(QStringLiteral("stdbst"),
                {db::fields::field("Nummer", FieldType::Integer, 0, true), db::fields::field("Artikel", FieldType::String, 10)},
                {QStringLiteral("Nummer"), QStringLiteral("Artikel")});
    using Rec = std::pair<int, QString>;
    std::vector<Rec> all;
    {
        Table t(&db(), QStringLiteral("stdbst"));
        t.open();
        db().startTransaction();
        for (int klant = 1; klant <= 400; ++klant)
            for (int a = 0; a < 12; ++a) {
                // Stored out of key order, as entries come in.
                const QString art = a == 0 && klant % 7 == 0 ? QString() : QStringLiteral("A%1").arg((a * 5) % 12, 2, 10, QLatin1Char('0'));
                if (a == 0 && klant % 7 != 0)
                    continue;
                appendLine(t, klant, art);
                all.push_back({klant, art});
            }
        db().commit();
    }
    std::sort(all.begin(), all.end());
    struct Case { QVariantList start, end; int from, to; QString article; };
    const std::vector<Case> cases = {
        {{50}, {350}, 50, 350, {}},
        {{QVariant()}, {120}, 1, 120, {}},
        {{}, {399}, 1, 399, {}},
        {{7, QStringLiteral("A03")}, {385}, 7, 385, QStringLiteral("A03")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        Table t(&db(), QStringLiteral("stdbst"));
        t.setIndexFieldNames(QStringLiteral("Nummer;Artikel"));
        Table art(&db(), QStringLiteral("art"));
        t.open();
        art.open();
        t.setRange(c.start, c.end);
        std::vector<Rec> seen;
        for (t.first(); !t.eof(); t.next()) {
            const int klant = t.fieldByName("Nummer").asInteger();
            seen.push_back({klant, t.fieldByName("Artikel").asString()});
            ASSERT_TRUE(art.findKey({2 * (klant % 50 + 1)}));
            ASSERT_EQ(art.fieldByName("Kode").asInteger(), 2 * (klant % 50 + 1));
        }
        std::vector<Rec> want;
        for (const Rec &r : all)
            if (r.first >= c.from && r.first <= c.to && (r.first > c.from || r.second >= c.article))
                want.push_back(r);
        ASSERT_GT(want.size(), size_t(1000));
        EXPECT_EQ(seen, want);
    }
}

TEST_F(Batch, AWalkThatPausesReadsOnAfreshAndSeesWhatAnotherUserAddedAhead)
{
    // A grid scrolled now and then: the walk stops early in a block, another
    // user adds a record some way ahead, and after a pause the walk goes on
    // to the end: every record once, and the new one among them (what the
    // walk reads after its pause is read afresh).
    constexpr int N = 100;
    fill(N);
    auto jan = peer(QStringLiteral("Jan"));
    Table t(&db(), QStringLiteral("art"));
    t.setBlockSize(10);
    t.open();
    std::vector<int> seen;
    for (t.first(); !t.eof() && seen.size() < 15; t.next())
        seen.push_back(t.fieldByName("Kode").asInteger());
    constexpr int Added = 121; // between the 60th and the 61st record
    ASSERT_EQ(jan->ask(QStringLiteral("insert art %1 Omschrijving Erbij").arg(Added)), QStringLiteral("ok"));
    QThread::msleep(400);
    for (; !t.eof(); t.next())
        seen.push_back(t.fieldByName("Kode").asInteger());
    std::vector<int> expected;
    for (int i = 1; i <= N; ++i)
        expected.push_back(2 * i);
    expected.insert(std::lower_bound(expected.begin(), expected.end(), Added), Added);
    EXPECT_EQ(seen, expected);
}

TEST_F(Batch, KeyLookupsDuringAWalkSeeWhatOthersCommittedAndTheWalkStaysWhole)
{
    // A walk with a find-key per record on another table: long stretches in
    // which nobody writes (the walk keeps its statement), and now and then
    // another process, or another connection of this one, commits into both
    // tables between two look-ups.
    constexpr int N = 3000;
    constexpr int Klanten = 50;
    fill(N);
    createTable(QStringLiteral("klant"),
                {db::fields::field("Nr", FieldType::Integer, 0, true), db::fields::field("Naam", FieldType::String, 30)},
                {QStringLiteral("Nr")});
    std::map<int, QString> names;
    {
        Table k(&db(), QStringLiteral("klant"));
        k.open();
        for (int i = 0; i < Klanten; ++i) {
            k.append();
            k.fieldByName("Nr").setAsInteger(i);
            k.fieldByName("Naam").setAsString(QStringLiteral("Klant %1").arg(i));
            k.post();
            names[i] = QStringLiteral("Klant %1").arg(i);
        }
    }
    auto jan = peer(QStringLiteral("Jan"));
    Database other(env.session.get(), QStringLiteral("Ander"));
    other.setPath(env.folder);
    other.open();
    Table otherKlant(&other, QStringLiteral("klant"));
    otherKlant.open();

    Table t(&db(), QStringLiteral("art"));
    t.setBlockSize(10); // most look-ups meet the walk's statement stepping
    Table k(&db(), QStringLiteral("klant"));
    t.open();
    k.open();
    std::set<int> deleted;
    std::vector<int> seen;
    int extra = 1, changes = 0;
    for (t.first(); !t.eof(); t.next()) {
        const int key = t.fieldByName("Kode").asInteger();
        seen.push_back(key);
        const int nr = key % Klanten;
        ASSERT_TRUE(k.findKey({nr}));
        ASSERT_EQ(k.fieldByName("Naam").asString(), names[nr]) << "at " << key;
        if (seen.size() % 211 != 0)
            continue;
        // Another process renames a customer, adds one, and inserts and
        // deletes records of the walked table behind and ahead of us.
        const int renamed = (nr + 7) % Klanten;
        names[renamed] = QStringLiteral("Jan %1").arg(++changes);
        ASSERT_EQ(jan->ask(QStringLiteral("edit klant %1").arg(renamed)), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("set klant Naam ") + names[renamed]), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("post klant")), QStringLiteral("ok"));
        const int added = 1000 + changes;
        ASSERT_EQ(jan->ask(QStringLiteral("insert klant %1 Naam Nieuw %1").arg(added)), QStringLiteral("ok"));
        for (int at : {key - 1, key + 301})
            ASSERT_EQ(jan->ask(QStringLiteral("insert art %1 Omschrijving erbij %2").arg(at).arg(extra++)),
                      QStringLiteral("ok"));
        if (jan->ask(QStringLiteral("delete art %1").arg(key + 100)) == QLatin1String("ok"))
            deleted.insert(key + 100);
        ASSERT_TRUE(k.findKey({renamed}));
        EXPECT_EQ(k.fieldByName("Naam").asString(), names[renamed]);
        ASSERT_TRUE(k.findKey({added}));
        EXPECT_EQ(k.fieldByName("Naam").asString(), QStringLiteral("Nieuw %1").arg(added));
        // The same through a second connection of this process.
        const int byOther = (nr + 13) % Klanten;
        names[byOther] = QStringLiteral("Ander %1").arg(changes);
        ASSERT_TRUE(otherKlant.findKey({byOther}));
        otherKlant.edit();
        otherKlant.fieldByName("Naam").setAsString(names[byOther]);
        otherKlant.post();
        ASSERT_TRUE(k.findKey({byOther}));
        EXPECT_EQ(k.fieldByName("Naam").asString(), names[byOther]);
    }
    ASSERT_GT(changes, 10);
    for (size_t i = 1; i < seen.size(); ++i)
        ASSERT_LT(seen[i - 1], seen[i]) << "at " << i;
    const std::set<int> got(seen.begin(), seen.end());
    for (int key = 2; key <= 2 * N; key += 2)
        if (!deleted.count(key) && !got.count(key)) {
            ADD_FAILURE() << "skipped " << key;
            break;
        }
}

TEST_F(Batch, ABatchEditSeesAnotherDatasetsWriteAndLeavesKeptValuesAlone)
{
    fill(4);
    Table t(&db(), QStringLiteral("art"));
    Table other(&db(), QStringLiteral("art"));
    t.open();
    other.open();
    db().startTransaction();
    // A value taken from the edit buffer stays as it was while the buffer
    // goes on to the next records.
    QStringList kept;
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        const int k = t.fieldByName("Kode").asInteger();
        kept << t.fieldByName("Omschrijving").asString();
        t.fieldByName("Omschrijving").setAsString(QStringLiteral("Bol %1").arg(k));
        kept << t.fieldByName("Omschrijving").asString();
        t.post();
        kept << t.fieldByName("Omschrijving").asString();
    }
    EXPECT_EQ(kept, (QStringList{"Brood", "Bol 2", "Bol 2", "Brood", "Bol 4", "Bol 4", "Brood", "Bol 6", "Bol 6",
                                 "Brood", "Bol 8", "Bol 8"}));
    // Another dataset writes the record the batch stands on: its edit reads
    // that, not what it held.
    ASSERT_TRUE(t.findKey({4}));
    ASSERT_TRUE(other.findKey({4}));
    other.edit();
    other.fieldByName("Omschrijving").setAsString(QStringLiteral("Mik"));
    other.post();
    t.edit();
    EXPECT_EQ(t.fieldByName("Omschrijving").asString(), QStringLiteral("Mik"));
    t.fieldByName("Kode").setAsInteger(5);
    t.post();
    t.next();
    t.edit();
    EXPECT_EQ(t.fieldByName("Kode").asInteger(), 6);
    EXPECT_EQ(t.fieldByName("Omschrijving").asString(), QStringLiteral("Bol 6"));
    t.cancel();
    db().commit();
    EXPECT_EQ(count(QStringLiteral("Kode = 5 AND Omschrijving = 'Mik'")), 1);
    EXPECT_EQ(count(QStringLiteral("Omschrijving LIKE 'Bol %'")), 3);
}

TEST_F(Batch, ARangeFromBlankGoesOnFromItsKeyAfterWritesAndBackIntoTheBlanks)
{
    // Lines ordered by article, some without one; the range runs from the
    // blank articles up to an article, and a write between moves makes the
    // walk go on from its key (past the blanks) again and again.
    fill(20);
    createTable(QStringLiteral("regel"),
                {db::fields::field("Nummer", FieldType::Integer, 0, true), db::fields::field("Artikel", FieldType::String, 10)},
                {QStringLiteral("Nummer")});
    using Rec = std::pair<QString, int>;
    std::vector<Rec> all;
    {
        Table t(&db(), QStringLiteral("regel"));
        t.open();
        db().startTransaction();
        for (int n = 1; n <= 3000; ++n) {
            const QString art = n % 9 == 0 ? QString() : QStringLiteral("A%1").arg((n * 7) % 40, 2, 10, QLatin1Char('0'));
            appendLine(t, n, art);
            all.push_back({art, n});
        }
        db().commit();
    }
    std::sort(all.begin(), all.end()); // blank first, then by article and number
    struct Case { const char *what; QVariantList start; QString upTo; bool inclusive; };
    const Case cases[] = {{"from blank", {QVariant()}, QStringLiteral("A25"), true},
                          {"open start", {}, QStringLiteral("A25"), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Table t(&db(), QStringLiteral("regel"));
        t.setIndexFieldNames(QStringLiteral("Artikel;Nummer"));
        t.setBlockSize(10);
        t.open();
        t.setRange(c.start, {c.upTo});
        std::vector<Rec> want;
        for (const Rec &r : all)
            if (r.first <= c.upTo)
                want.push_back(r);
        std::vector<Rec> seen;
        for (t.first(); !t.eof(); t.next()) {
            seen.push_back({t.fieldByName("Artikel").asString(), t.fieldByName("Nummer").asInteger()});
            if (seen.size() % 37 == 0)
                db().execSql(QStringLiteral("UPDATE art SET Omschrijving = ? WHERE Kode = 2"), {QString::number(seen.size())});
        }
        ASSERT_GT(want.size(), size_t(1500));
        EXPECT_EQ(seen, want);
        // Back from the end, into the blanks, to the first record.
        std::vector<Rec> back;
        for (t.last(); !t.bof(); t.prior()) {
            back.push_back({t.fieldByName("Artikel").asString(), t.fieldByName("Nummer").asInteger()});
            if (back.size() % 41 == 0)
                db().execSql(QStringLiteral("UPDATE art SET Omschrijving = 'x' WHERE Kode = 4"));
        }
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, want);
    }
}

TEST_F(Batch, TwoTablesSettingTheSameRangesAgainAndAgainWalkApart)
{
    // Each range gives its walk fresh statements of the same text as the
    // last range's; two walks at once must never step one statement.
    fill(600);
    Table a(&db(), QStringLiteral("art"));
    Table b(&db(), QStringLiteral("art"));
    Table writer(&db(), QStringLiteral("art"));
    for (Table *t : {&a, &b}) {
        t->setBlockSize(4);
        t->open();
    }
    writer.open();
    std::set<int> keys;
    for (int k = 2; k <= 1200; k += 2)
        keys.insert(k);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const int lo = 100 + round * 90, hi = lo + 400;
        if (round == 3) {
            // A write between the ranges is seen by both walks.
            ASSERT_TRUE(writer.findKey({lo + 200}));
            writer.deleteRecord();
            keys.erase(lo + 200);
        }
        a.setRange({lo}, {hi});
        b.setRange({lo}, {hi});
        std::vector<int> seenA, seenB;
        while (!a.eof() || !b.eof()) {
            for (auto [t, seen] : {std::pair{&a, &seenA}, std::pair{&b, &seenB}})
                if (!t->eof()) {
                    seen->push_back(t->fieldByName("Kode").asInteger());
                    t->next();
                }
        }
        const std::vector<int> want(keys.lower_bound(lo), keys.upper_bound(hi));
        EXPECT_EQ(seenA, want);
        EXPECT_EQ(seenB, want);
    }
}

TEST_F(Batch, EditsInATransactionLeaveNoRegistryEntryAndRespectOthersLocks)
{
    fill(5);
    auto registry = RegistryLockManager::instance().registryOf(db());
    auto jan = peer(QStringLiteral("Jan Bakker"));
    ASSERT_EQ(jan->ask(QStringLiteral("edit art 6")), QStringLiteral("ok"));
    ASSERT_EQ(registry->recordLockCount(), 1);

    Table t(&db(), QStringLiteral("art"));
    t.open();
    Table second(&db(), QStringLiteral("art"));
    second.open();
    db().startTransaction();
    ASSERT_TRUE(t.findKey({2}));
    t.edit();
    EXPECT_EQ(registry->recordLockCount(), 1);
    // Another cursor of this process still cannot edit it, and the peer's
    // record stays refused, with its holder's name.
    ASSERT_TRUE(second.findKey({2}));
    EXPECT_EQ(errorOf([&] { second.edit(); }).kind(), ErrorKind::RecordLocked);
    ASSERT_TRUE(second.findKey({6}));
    const DbError e = errorOf([&] { second.edit(); });
    EXPECT_EQ(e.kind(), ErrorKind::RecordLocked);
    EXPECT_TRUE(e.message().endsWith(QStringLiteral("User: Jan Bakker"))) << e.message().toStdString();
    t.fieldByName("Omschrijving").setAsString(QStringLiteral("Volkoren"));
    t.post();
    // Once posted, the record is free for the other cursor.
    ASSERT_TRUE(second.findKey({2}));
    second.edit();
    second.cancel();
    db().commit();
    EXPECT_EQ(count(QStringLiteral("Omschrijving = 'Volkoren'")), 1);
    ASSERT_EQ(jan->ask(QStringLiteral("cancel art")), QStringLiteral("ok"));

    // Outside a transaction an edit takes its entry, as before.
    ASSERT_TRUE(t.findKey({4}));
    t.edit();
    EXPECT_EQ(registry->recordLockCount(), 1);
    EXPECT_EQ(jan->ask(QStringLiteral("edit art 4")),
              QStringLiteral("refused ") + LockRegistry::recordLockedMessage(QStringLiteral("art"), QStringLiteral("Kees")));
    t.cancel();
    EXPECT_EQ(registry->recordLockCount(), 0);
}

TEST_F(Batch, AWalkEditingInATransactionStillMeetsTheLocksOfOthers)
{
    fill(5);
    auto jan = peer(QStringLiteral("Jan Bakker"));
    Table t(&db(), QStringLiteral("art"));
    t.open();
    Table second(&db(), QStringLiteral("art"));
    second.open();
    // Nobody holds a record of the table: edit after edit, and each record
    // the walk holds is refused to the other cursor, then free once posted.
    db().startTransaction();
    int edited = 0;
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        ASSERT_TRUE(second.findKey({t.fieldByName("Kode").asInteger()}));
        EXPECT_EQ(errorOf([&] { second.edit(); }).kind(), ErrorKind::RecordLocked);
        t.fieldByName("Omschrijving").setAsString(QStringLiteral("Mik"));
        t.post();
        second.edit();
        second.cancel();
        ++edited;
    }
    db().commit();
    EXPECT_EQ(edited, 5);
    EXPECT_EQ(count(QStringLiteral("Omschrijving = 'Mik'")), 5);

    // A record the peer locked since is refused to the next transaction's
    // walk, with its holder's name; the records before it were edited.
    ASSERT_EQ(jan->ask(QStringLiteral("edit art 8")), QStringLiteral("ok"));
    db().startTransaction();
    int before = 0;
    DbError refused(ErrorKind::General, QString());
    try {
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName("Omschrijving").setAsString(QStringLiteral("Bol"));
            t.post();
            ++before;
        }
    } catch (const DbError &e) {
        refused = e;
    }
    db().commit();
    EXPECT_EQ(refused.kind(), ErrorKind::RecordLocked);
    EXPECT_TRUE(refused.message().endsWith(QStringLiteral("User: Jan Bakker"))) << refused.message().toStdString();
    EXPECT_EQ(before, 3);
    EXPECT_EQ(count(QStringLiteral("Omschrijving = 'Bol'")), 3);
    ASSERT_EQ(jan->ask(QStringLiteral("cancel art")), QStringLiteral("ok"));
}

// Two cursors of the process each hold a record in a transaction: a third
// is refused both, and stays on its record as stored; each record is free
// again once its holder posted, whichever posts first.
TEST_F(Batch, RecordsHeldInATransactionAreFreedByTheirOwnPostsInAnyOrder)
{
    fill(4);
    Table a(&db(), QStringLiteral("art")), b(&db(), QStringLiteral("art")), c(&db(), QStringLiteral("art"));
    for (Table *t : {&a, &b, &c})
        t->open();
    db().startTransaction();
    ASSERT_TRUE(a.findKey({2}));
    a.edit();
    ASSERT_TRUE(b.findKey({4}));
    b.edit();
    const auto refused = [&](int kode) {
        EXPECT_TRUE(c.findKey({kode}));
        const DbError e = errorOf([&] { c.edit(); });
        EXPECT_EQ(e.kind(), ErrorKind::RecordLocked) << kode;
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("User: Kees"))) << e.message().toStdString();
        EXPECT_EQ(c.state(), DatasetState::Browse);
        EXPECT_EQ(c.fieldByName("Kode").asInteger(), kode);
        EXPECT_EQ(c.fieldByName("Omschrijving").asString(), QStringLiteral("Brood"));
    };
    refused(2);
    refused(4);
    a.fieldByName("Omschrijving").setAsString(QStringLiteral("Mik"));
    a.post(); // the first lock taken goes first
    ASSERT_TRUE(c.findKey({2}));
    c.edit();
    EXPECT_EQ(c.fieldByName("Omschrijving").asString(), QStringLiteral("Mik"));
    c.cancel();
    refused(4);
    b.post(); // nothing set: nothing written, the lock let go all the same
    ASSERT_TRUE(c.findKey({4}));
    c.edit();
    c.fieldByName("Omschrijving").setAsString(QStringLiteral("Bol"));
    c.post();
    db().commit();
    EXPECT_EQ(count(QStringLiteral("Omschrijving = 'Mik' AND Kode = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("Omschrijving = 'Bol' AND Kode = 4")), 1);
    EXPECT_EQ(count(QStringLiteral("Omschrijving = 'Brood'")), 2);
}

TEST_F(Batch, AnExclusiveTableLocksItsRecordsWithinTheProcess)
{
    fill(3);
    auto registry = RegistryLockManager::instance().registryOf(db());
    Table t(&db(), QStringLiteral("art"));
    t.setExclusive(true);
    t.open();
    Table second(&db(), QStringLiteral("art"));
    second.open();
    ASSERT_TRUE(t.findKey({4}));
    t.edit();
    EXPECT_EQ(registry->recordLockCount(), 0);
    ASSERT_TRUE(second.findKey({4}));
    EXPECT_EQ(errorOf([&] { second.edit(); }).kind(), ErrorKind::RecordLocked);
    t.fieldByName("Omschrijving").setAsString(QStringLiteral("Mik"));
    t.post();
    second.edit();
    EXPECT_EQ(second.fieldByName("Omschrijving").asString(), QStringLiteral("Mik"));
    second.cancel();
}

TEST_F(Batch, KillDuringABatchLeavesAllOrNothing)
{
    fill(2000);
    {
        // Killed before the commit: nothing of either kind of batch.
        Peer p;
        ASSERT_EQ(p.ask(QStringLiteral("db ") + env.folder), QStringLiteral("ok"));
        ASSERT_EQ(p.ask(QStringLiteral("batchappend art 5001 3000 hold")), QStringLiteral("ok"));
        p.kill();
        EXPECT_EQ(count(), 2000);
    }
    {
        Peer p;
        ASSERT_EQ(p.ask(QStringLiteral("db ") + env.folder), QStringLiteral("ok"));
        ASSERT_EQ(p.ask(QStringLiteral("batchedit art Omschrijving Half hold")), QStringLiteral("ok"));
        p.kill();
        EXPECT_EQ(count(QStringLiteral("Omschrijving = 'Half'")), 0);
    }
    // Killed at some moment of the batch or its commit: one or the other.
    int total = 2000;
    int from = 10001;
    for (int delayMs : {0, 3, 8, 15, 30, 60}) {
        SCOPED_TRACE(delayMs);
        {
            Peer p;
            ASSERT_EQ(p.ask(QStringLiteral("db ") + env.folder), QStringLiteral("ok"));
            p.send(QStringLiteral("batchappend art %1 20000").arg(from));
            QThread::msleep(delayMs);
            p.kill();
            const int n = count();
            EXPECT_TRUE(n == total || n == total + 20000) << n;
            total = n;
            from += 20000;
        }
        {
            Peer p;
            ASSERT_EQ(p.ask(QStringLiteral("db ") + env.folder), QStringLiteral("ok"));
            const QString text = QStringLiteral("Ronde%1").arg(delayMs);
            p.send(QStringLiteral("batchedit art Omschrijving ") + text);
            QThread::msleep(delayMs);
            p.kill();
            const int n = count(QStringLiteral("Omschrijving = '%1'").arg(text));
            EXPECT_TRUE(n == 0 || n == total) << n << " of " << total;
        }
    }
}

} // namespace
