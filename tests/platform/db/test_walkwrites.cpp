// Walks that write the records they pass: renumbered, moved up from the
// back, deleted, renamed under a case-insensitive order, a record found and
// its neighbours; on plain and cached tables, with small and ordinary
// blocks. Each record is met once and the walk goes on where it should.

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

struct Soort {
    const char *naam;
    bool cached;
    int block;
};

const Soort kSoorten[] = {{"plain, blocks of 2", false, 2}, {"plain", false, 200},
                          {"cached, blocks of 2", true, 2}, {"cached", true, 200}};

class WalkWrites : public ::testing::TestWithParam<Soort> {
protected:
    void SetUp() override
    {
        TableDef d;
        d.name = QStringLiteral("lijn");
        d.fields = {fields::field("Nr", FieldType::Integer, 0, true), fields::field("Code", FieldType::String, 10, true),
                    fields::field("Naam", FieldType::String, 10), fields::field("Aantal", FieldType::Float)};
        d.primaryKey = {QStringLiteral("Nr"), QStringLiteral("Code")};
        IndexDef ix;
        ix.name = QStringLiteral("OpNaam");
        ix.fields = {QStringLiteral("Naam")};
        ix.caseInsensitive = true;
        d.indexes = {ix};
        db().createTable(d);
    }
    Database &db() { return *env.database; }
    void vul(int n)
    {
        for (int i = 1; i <= n; ++i)
            db().execSql(QStringLiteral("INSERT INTO lijn VALUES (?, 'A', ?, ?)"), {10 * i, QStringLiteral("n%1").arg(i), i});
    }
    void open(Table &t, const QString &order = QStringLiteral("Nr;Code"))
    {
        t.setTableName(QStringLiteral("lijn"));
        t.setIndexFieldNames(order);
        t.setBlockSize(GetParam().block);
        t.setCachedUpdates(GetParam().cached);
        t.open();
    }
    // What is stored once the table's changes are in.
    QStringList opgeslagen(Table &t, const QString &veld = QStringLiteral("Nr"))
    {
        if (GetParam().cached) {
            db().startTransaction();
            t.applyUpdates();
            db().commit();
            t.commitUpdates();
        }
        QStringList out;
        auto st = db().connection().prepare(QStringLiteral("SELECT %1 FROM lijn ORDER BY Nr, Code").arg(veld));
        while (st->step())
            out << st->columnText(0);
        return out;
    }
    static QStringList reeks(int van, int tot, int stap)
    {
        QStringList out;
        for (int i = van; stap > 0 ? i <= tot : i >= tot; i += stap)
            out << QString::number(i);
        return out;
    }
    dbtest::Env env{QStringLiteral("walkwrites")};
    Table t{env.database.get()};
};

TEST_P(WalkWrites, RenumberingOnTheWayVisitsEveryRecordOnce)
{
    vul(60);
    open(t);
    QStringList gezien;
    int k = 0;
    for (t.first(); !t.eof(); t.next()) {
        gezien << t.fieldByName("Nr").asString();
        t.edit();
        t.fieldByName("Nr").setAsInteger(++k);
        t.post();
    }
    EXPECT_EQ(gezien, reeks(10, 600, 10));
    EXPECT_EQ(opgeslagen(t), reeks(1, 60, 1));
}

TEST_P(WalkWrites, MovingEveryRecordUpFromTheBackVisitsEachOnce)
{
    vul(60);
    open(t);
    QStringList gezien;
    for (t.last(); !t.bof(); t.prior()) {
        const int nr = t.fieldByName("Nr").asInteger();
        gezien << QString::number(nr);
        t.edit();
        t.fieldByName("Nr").setAsInteger(nr + 1);
        t.post();
    }
    EXPECT_EQ(gezien, reeks(600, 10, -10));
    EXPECT_EQ(opgeslagen(t), reeks(11, 601, 10));
}

TEST_P(WalkWrites, DeletingOnTheWayVisitsEveryRecordOnce)
{
    vul(60);
    open(t);
    QStringList gezien;
    for (t.first(); !t.eof();) {
        const int nr = t.fieldByName("Nr").asInteger();
        gezien << QString::number(nr);
        if (nr % 20 == 0 || nr > 550)
            t.deleteRecord();
        else
            t.next();
    }
    EXPECT_EQ(gezien, reeks(10, 600, 10));
    EXPECT_EQ(opgeslagen(t), reeks(10, 550, 20));
}

TEST_P(WalkWrites, ARecordMovedPastItsNeighboursIsFollowed)
{
    vul(10);
    open(t);
    QStringList gezien;
    for (t.first(); !t.eof(); t.next()) {
        gezien << t.fieldByName("Nr").asString();
        if (t.fieldByName("Nr").asInteger() == 50) {
            t.edit();
            t.fieldByName("Nr").setAsInteger(1000);
            t.post();
        }
    }
    EXPECT_EQ(gezien, reeks(10, 50, 10));
    EXPECT_EQ(dbtest::column(t, QStringLiteral("Nr")), reeks(10, 40, 10) + reeks(60, 100, 10) + QStringList{"1000"});
}

TEST_P(WalkWrites, ANameChangedKeepsItsPlaceOnlyWhereItStillSortsWithoutRegardToCase)
{
    for (const auto &[nr, naam] : {std::pair{1, "a1"}, {2, "B2"}, {3, "c3"}, {4, "D4"}, {5, "e5"}})
        db().execSql(QStringLiteral("INSERT INTO lijn VALUES (?, 'A', ?, 1)"), {nr, QString::fromLatin1(naam)});
    open(t, QStringLiteral("Naam"));
    QStringList gezien;
    for (t.first(); !t.eof() && gezien.size() < 20; t.next()) {
        const QString naam = t.fieldByName("Naam").asString();
        gezien << naam;
        const QString nieuw = naam == QLatin1String("B2") ? QStringLiteral("b9") : naam == QLatin1String("D4") ? QStringLiteral("A0") : QString();
        if (!nieuw.isEmpty()) {
            t.edit();
            t.fieldByName("Naam").setAsString(nieuw);
            t.post();
        }
    }
    // "b9" still stands between "a1" and "c3"; "A0" goes before them all,
    // and the walk goes on from there.
    EXPECT_EQ(gezien, (QStringList{"a1", "B2", "c3", "D4", "a1", "b9", "c3", "e5"}));
    EXPECT_EQ(dbtest::column(t, QStringLiteral("Naam")), (QStringList{"A0", "a1", "b9", "c3", "e5"}));
}

TEST_P(WalkWrites, ADeleteAfterAnotherDatasetWroteShowsWhatIsStored)
{
    vul(5);
    open(t);
    Table ander(env.database.get(), QStringLiteral("lijn"));
    ander.setIndexFieldNames(QStringLiteral("Nr;Code"));
    ander.open();
    t.first();
    ASSERT_TRUE(ander.findKey({20, QStringLiteral("A")}));
    ander.edit();
    ander.fieldByName("Aantal").setAsFloat(99);
    ander.post();
    t.deleteRecord();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 20);
    EXPECT_EQ(t.fieldByName("Aantal").asFloat(), 99);
}

TEST_P(WalkWrites, TheNeighboursOfAFoundOrWrittenRecord)
{
    vul(60);
    open(t);
    ASSERT_TRUE(t.locate(QStringLiteral("Nr"), 300));
    t.next();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 310);
    ASSERT_TRUE(t.locate(QStringLiteral("Nr"), 300));
    t.prior();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 290);
    t.append();
    t.fieldByName("Nr").setAsInteger(305);
    t.fieldByName("Code").setAsString(QStringLiteral("A"));
    t.post();
    t.next();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 310);
    t.prior();
    t.prior();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 300);
    ASSERT_TRUE(t.locate(QStringLiteral("Nr"), 600));
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 600);
    ASSERT_TRUE(t.locate(QStringLiteral("Nr"), 10));
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 10);
}

// Inside a write transaction a range read to its end in its first block
// ends there, unless the table was written meanwhile: a record another
// dataset adds after the last one is the walk's next, and a record the walk
// itself writes in its place leaves the end where it was.
TEST_P(WalkWrites, ARangeReadToItsEndInATransactionStillMeetsWhatIsAddedAfterIt)
{
    vul(10);
    open(t);
    Table ander(env.database.get(), QStringLiteral("lijn"));
    ander.open(); // writes at once, also beside a cached walk
    db().startTransaction();
    t.setRange({20}, {40});
    QStringList gezien;
    for (; !t.eof(); t.next()) {
        gezien << t.fieldByName("Nr").asString() + t.fieldByName("Code").asString();
        t.edit();
        t.fieldByName("Aantal").setAsFloat(-1);
        t.post();
        if (gezien.size() == 3) {
            ander.append();
            ander.fieldByName("Nr").setAsInteger(40);
            ander.fieldByName("Code").setAsString(QStringLiteral("B"));
            ander.post();
        }
    }
    EXPECT_EQ(gezien, QStringList({QStringLiteral("20A"), QStringLiteral("30A"), QStringLiteral("40A"),
                                   QStringLiteral("40B")}));
    if (GetParam().cached)
        t.applyUpdates();
    db().commit();
    if (GetParam().cached)
        t.commitUpdates();
    EXPECT_EQ(opgeslagen(t, QStringLiteral("CAST(coalesce(Aantal, 0) AS INTEGER)")),
              QStringList({"1", "-1", "-1", "-1", "-1", "5", "6", "7", "8", "9", "10"}));
}

// In a write transaction an edit takes the fields as its block holds them:
// read before or after a field is set, with the record completed for a
// key that changes, each shows the stored value or the one set, and the
// post writes what was set and keeps the rest.
TEST_P(WalkWrites, AnEditInATransactionShowsTheStoredFieldsAndKeepsThem)
{
    vul(30);
    open(t);
    db().startTransaction();
    QStringList namen, codes;
    int k = 0;
    for (t.first(); !t.eof(); t.next(), ++k) {
        t.edit();
        switch (k % 3) {
        case 0: // a field read, another set
            namen << t.fieldByName("Naam").asString();
            t.fieldByName("Aantal").setAsFloat(t.fieldByName("Nr").asInteger() + 0.5);
            break;
        case 1: // set first, then every field read
            t.fieldByName("Aantal").setAsFloat(t.fieldByName("Aantal").asFloat() * 2);
            namen << t.fieldByName("Naam").asString();
            EXPECT_EQ(t.fieldByName("Aantal").asFloat(), (k + 1) * 2.0);
            break;
        default: // a key field changed, the record read after
            t.fieldByName("Code").setAsString(QStringLiteral("B"));
            namen << t.fieldByName("Naam").asString();
            break;
        }
        codes << t.fieldByName("Code").asString();
        t.post();
    }
    if (GetParam().cached)
        t.applyUpdates();
    db().commit();
    if (GetParam().cached)
        t.commitUpdates();
    QStringList wantNamen, wantCodes, wantAantal;
    for (int i = 1; i <= 30; ++i) {
        wantNamen << QStringLiteral("n%1").arg(i);
        wantCodes << ((i - 1) % 3 == 2 ? QStringLiteral("B") : QStringLiteral("A"));
        const int j = (i - 1) % 3;
        wantAantal << QString::number(j == 0 ? 100 * i + 5 : j == 1 ? 20 * i : 10 * i); // tenths
    }
    EXPECT_EQ(namen, wantNamen);
    EXPECT_EQ(codes, wantCodes);
    EXPECT_EQ(opgeslagen(t, QStringLiteral("Naam")), wantNamen);
    EXPECT_EQ(opgeslagen(t, QStringLiteral("Code")), wantCodes);
    EXPECT_EQ(opgeslagen(t, QStringLiteral("CAST(round(Aantal * 10) AS INTEGER)")), wantAantal);
}

// A cancelled edit leaves the record as stored, and the next edit of it in
// the transaction reads it so.
TEST_P(WalkWrites, AnEditCancelledAndEditedAgainReadsTheStoredRecord)
{
    vul(5);
    open(t);
    db().startTransaction();
    t.first();
    t.next();
    t.edit();
    t.fieldByName("Naam").setAsString(QStringLiteral("weg"));
    t.cancel();
    EXPECT_EQ(t.fieldByName("Naam").asString(), QStringLiteral("n2"));
    t.edit();
    EXPECT_EQ(t.fieldByName("Naam").asString(), QStringLiteral("n2"));
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 20);
    t.fieldByName("Aantal").setAsFloat(7);
    t.post();
    EXPECT_EQ(t.fieldByName("Naam").asString(), QStringLiteral("n2"));
    EXPECT_EQ(t.fieldByName("Aantal").asFloat(), 7.0);
    if (GetParam().cached)
        t.applyUpdates();
    db().commit();
    if (GetParam().cached)
        t.commitUpdates();
    EXPECT_EQ(opgeslagen(t, QStringLiteral("Naam")), QStringList({"n1", "n2", "n3", "n4", "n5"}));
    EXPECT_EQ(opgeslagen(t, QStringLiteral("CAST(Aantal AS INTEGER)")), QStringList({"1", "7", "3", "4", "5"}));
}

// Posts one after another that set other fields, or the same ones in
// another order, twice, back to what was stored, or none: each writes what
// it set last and shows it, in a transaction and outside one.
TEST_P(WalkWrites, EachPostWritesTheFieldsItSetLastWhateverTheOrder)
{
    struct Zet {
        const char *veld;
        QVariant waarde;
    };
    struct Geval {
        const char *wat;
        std::vector<Zet> zetten;
        const char *naam;  // what the record then holds
        double aantal;
    };
    // The records hold n<i> and i before.
    const Geval gevallen[] = {
        {"nothing set", {}, "n1", 1},
        {"two fields, the later one first", {{"Aantal", 2.5}, {"Naam", QStringLiteral("twee")}}, "twee", 2.5},
        {"the same two in field order", {{"Naam", QStringLiteral("drie")}, {"Aantal", 3.5}}, "drie", 3.5},
        {"one field twice", {{"Aantal", 9.0}, {"Aantal", 4.5}}, "n4", 4.5},
        {"set and back to what was stored", {{"Naam", QStringLiteral("anders")}, {"Naam", QStringLiteral("n5")}, {"Aantal", 5.5}},
         "n5", 5.5},
        {"the other field alone", {{"Naam", QStringLiteral("zes")}}, "zes", 6},
        {"both again, the later one first", {{"Aantal", 7.5}, {"Naam", QStringLiteral("zeven")}}, "zeven", 7.5},
        {"nothing set again", {}, "n8", 8},
    };
    constexpr int n = int(std::size(gevallen));
    for (const bool inTransactie : {true, false}) {
        SCOPED_TRACE(inTransactie ? "in a transaction" : "outside a transaction");
        db().execSql(QStringLiteral("DELETE FROM lijn"));
        vul(n);
        open(t);
        if (inTransactie)
            db().startTransaction();
        int k = 0;
        for (t.first(); !t.eof(); t.next(), ++k) {
            ASSERT_LT(k, n);
            const Geval &g = gevallen[k];
            SCOPED_TRACE(g.wat);
            t.edit();
            for (const Zet &z : g.zetten) {
                if (z.waarde.typeId() == QMetaType::Double)
                    t.fieldByName(QString::fromLatin1(z.veld)).setAsFloat(z.waarde.toDouble());
                else
                    t.fieldByName(QString::fromLatin1(z.veld)).setAsString(z.waarde.toString());
            }
            t.post();
            EXPECT_EQ(t.state(), DatasetState::Browse);
            EXPECT_EQ(t.fieldByName("Nr").asInteger(), 10 * (k + 1));
            EXPECT_EQ(t.fieldByName("Naam").asString(), QString::fromLatin1(g.naam));
            EXPECT_EQ(t.fieldByName("Aantal").asFloat(), g.aantal);
        }
        EXPECT_EQ(k, n);
        if (inTransactie) {
            if (GetParam().cached)
                t.applyUpdates();
            db().commit();
            if (GetParam().cached)
                t.commitUpdates();
        }
        QStringList wantNamen, wantAantal;
        for (const Geval &g : gevallen) {
            wantNamen << QString::fromLatin1(g.naam);
            wantAantal << QString::number(int(g.aantal * 10));
        }
        EXPECT_EQ(opgeslagen(t, QStringLiteral("Naam")), wantNamen);
        EXPECT_EQ(opgeslagen(t, QStringLiteral("CAST(round(Aantal * 10) AS INTEGER)")), wantAantal);
        t.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Soorten, WalkWrites, ::testing::ValuesIn(kSoorten),
                         [](const auto &info) {
                             QString n = QString::fromLatin1(info.param.naam);
                             n.remove(QLatin1Char(' ')).remove(QLatin1Char(','));
                             return n.toStdString();
                         });

} // namespace
