// Writes of a transaction whose writes are batched, made one after another
// through the same statement (rows appended, records posted with the same
// fields changed), store what the same writes store one by one: every value
// as it was given (quotes, backslashes, separators, blanks, the extremes of
// each type), a row refused for its key left out and counted, a refusal of
// the server thrown with the error the write has alone, after which the
// rollback leaves nothing of the transaction behind. On a server such
// writes go as one statement over arrays; on SQLite each runs as it is
// sent, and the results are the same.

#include "fixtures.h"
#include "platform/db/appender.h"
#include "platform/db/tableops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace db;

namespace {

TableDef waarden(const QString &naam)
{
    TableDef d;
    d.name = naam;
    d.fields = {fields::integer(QStringLiteral("Nr"), true), fields::text(QStringLiteral("Tekst"), 40),
                fields::memo(QStringLiteral("Memo")),        fields::smallInt(QStringLiteral("Klein")),
                fields::integer(QStringLiteral("Getal")),    fields::real(QStringLiteral("Bedrag")),
                fields::field(QStringLiteral("Datum"), FieldType::Date), fields::boolean(QStringLiteral("Vlag"))};
    d.primaryKey = {QStringLiteral("Nr")};
    return d;
}

// One row's values; a blank optional is a field left blank.
struct Rij {
    const char *tekst;
    const char *memo;
    std::optional<int> klein, getal;
    std::optional<double> bedrag;
    QDate datum;
    std::optional<bool> vlag;
};

const Rij rijen[] = {
    {"O'Brien", "zei \"ja\"", 1, 2, 0.1 + 0.2, QDate(2026, 1, 1), true},
    {"back\\slash", "\\\"", -1, -2, -0.5, QDate(1900, 1, 1), false},
    {"a,b", "{x,y}", 32767, std::numeric_limits<int>::max(), 1e308, QDate(9999, 12, 31), {}},
    {"{}", "}{", -32768, std::numeric_limits<int>::min(), -1e-300, {}, true},
    {"NULL", "null", 0, 0, 0, QDate(2000, 2, 29), false},
    {" spaties ", "regel\nregel\ttab", {}, {}, {}, {}, {}},
    {"", "", 7, 8, 123456789.123456789, QDate(2026, 12, 31), true},
    {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "(\"\\\\\")", 5, 6, std::numeric_limits<double>::denorm_min(),
     QDate(2026, 6, 15), {}},
};

// Every stored cell of the table, as text (null told apart), by number.
QStringList cellen(Database &d, const QString &tabel)
{
    Table t(&d, tabel);
    t.setIndexFieldNames(QStringLiteral("Nr"));
    t.open();
    QStringList r;
    for (t.first(); !t.eof(); t.next()) {
        QStringList rij;
        for (int i = 0; i < t.fieldCount(); ++i) {
            const Field &f = t.field(i);
            rij << (f.isNull() ? QStringLiteral("<null>")
                    : f.dataType() == FieldType::Float ? QString::number(f.asFloat(), 'g', 17)
                                                       : f.asString());
        }
        r << rij.join(u'|');
    }
    return r;
}

class MergedWrites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db().createTable(waarden(QStringLiteral("een")));
        db().createTable(waarden(QStringLiteral("samen")));
    }
    Database &db() { return *env.database; }

    // The rows appended (with a read of the table after every `lezen` rows
    // when not 0), then every record posted with its text and memo
    // enclosed in quotes, separators and backslashes and its number fields
    // negated, in one transaction.
    void Schrijf(const QString &tabel, Database::Writes writes, int lezen = 0)
    {
        Table t(&db(), tabel);
        t.setIndexFieldNames(QStringLiteral("Nr"));
        t.open();
        db().startTransaction(writes);
        {
            Appender a(t, {QStringLiteral("Nr"), QStringLiteral("Tekst"), QStringLiteral("Memo"), QStringLiteral("Klein"),
                           QStringLiteral("Getal"), QStringLiteral("Bedrag"), QStringLiteral("Datum"),
                           QStringLiteral("Vlag")});
            int nr = 0;
            for (const Rij &r : rijen) {
                a.setInteger(0, ++nr);
                a.setString(1, QString::fromUtf8(r.tekst));
                a.setString(2, QString::fromUtf8(r.memo));
                if (r.klein)
                    a.setInteger(3, *r.klein);
                if (r.getal)
                    a.setInteger(4, *r.getal);
                if (r.bedrag)
                    a.setFloat(5, *r.bedrag);
                if (r.datum.isValid())
                    a.setDate(6, r.datum);
                if (r.vlag)
                    a.setValue(7, *r.vlag);
                a.append();
                if (lezen && nr % lezen == 0)
                    EXPECT_EQ(Aantal(tabel), nr);
            }
            EXPECT_EQ(a.refused(), 0);
            overRijen = OverRijen(tabel);
        }
        t.refresh();
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            Field &tekst = t.fieldByName(QStringLiteral("Tekst"));
            Field &memo = t.fieldByName(QStringLiteral("Memo"));
            tekst.setAsString(u'\'' + tekst.asString() + u',');
            memo.setAsString(u'"' + memo.asString() + u'\\');
            Field &getal = t.fieldByName(QStringLiteral("Getal"));
            if (!getal.isNull() && getal.asInteger() != std::numeric_limits<int>::min())
                getal.setAsInteger(-getal.asInteger());
            Field &bedrag = t.fieldByName(QStringLiteral("Bedrag"));
            if (!bedrag.isNull())
                bedrag.setAsFloat(-bedrag.asFloat());
            t.post();
        }
        db().commit();
    }
    int Aantal(const QString &tabel)
    {
        Query q(&db(), QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(tabel));
        q.open();
        return q.fieldByName(QStringLiteral("n")).asInteger();
    }
    // On a server, the merged inserts into `tabel` prepared over the
    // table's rows (a run of rows after the first in a transaction goes
    // so); -1 on SQLite. Those of other tables may stay prepared beside
    // them, kept for a next run.
    int OverRijen(const QString &tabel)
    {
        if (!dbtest::onServer())
            return -1;
        Query q(&db(), QStringLiteral("SELECT COUNT(*) AS n FROM pg_prepared_statements WHERE statement LIKE"
                                      " '%INSERT INTO%' || :tabel || '%unnest($1)%AS \\_\\_r%'"));
        q.paramByName(QStringLiteral("tabel")).setAsString(tabel);
        q.open();
        return q.fieldByName(QStringLiteral("n")).asInteger();
    }
    int overRijen = 0; // OverRijen of Schrijf's table once its rows were appended
    dbtest::Env env{QStringLiteral("mergedwrites")};
};

TEST_F(MergedWrites, StoreEveryValueAsTheWritesOneByOneStoreIt)
{
    Schrijf(QStringLiteral("een"), Database::WritesOneByOne);
    const QStringList een = cellen(db(), QStringLiteral("een"));
    ASSERT_EQ(een.size(), int(std::size(rijen)));
    // Merged in one run, and in runs parted by reads: on a server the runs
    // after the first go over the table's rows.
    const struct {
        const char *tabel;
        int lezen;
        int overRijen;
    } gevallen[] = {{"samen", 0, 0}, {"delen", 3, 1}, {"paren", 2, 1}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.tabel);
        const QString tabel = QString::fromUtf8(g.tabel);
        if (!db().tableExists(tabel))
            db().createTable(waarden(tabel));
        Schrijf(tabel, Database::WritesBatched, g.lezen);
        EXPECT_EQ(cellen(db(), tabel), een);
        EXPECT_EQ(overRijen, dbtest::onServer() ? g.overRijen : -1);
    }
    // The values themselves, not only alike on both sides.
    EXPECT_EQ(een[0], QStringLiteral("1|'O'Brien,|\"zei \"ja\"\\|1|-2|-0.30000000000000004|01-01-2026|True"));
    EXPECT_EQ(een[1], QStringLiteral("2|'back\\slash,|\"\\\"\\|-1|2|0.5|01-01-1900|False"));
    EXPECT_EQ(een[2], QStringLiteral("3|'a,b,|\"{x,y}\\|32767|-2147483647|-1e+308|31-12-9999|<null>"));
    EXPECT_EQ(een[3], QStringLiteral("4|'{},|\"}{\\|-32768|-2147483648|1e-300|<null>|True"));
    EXPECT_EQ(een[4], QStringLiteral("5|'NULL,|\"null\\|0|0|0|29-02-2000|False"));
    EXPECT_EQ(een[5], QStringLiteral("6|' spaties ,|\"regel\nregel\ttab\\|<null>|<null>|<null>|<null>|<null>"));
    EXPECT_EQ(een[6], QStringLiteral("7|',|\"\\|7|-8|-123456789.12345679|31-12-2026|True"));
    EXPECT_EQ(een[7].section(u'|', 1, 2), QString::fromUtf8("'\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80,|\"(\"\\\\\")\\"));
}

// Rows whose key is taken (by a stored row, by a row before them in the
// same run or in a run before it) are left out and counted; the others go
// in with their values. The runs are parted by a read after some rows.
TEST_F(MergedWrites, ARowWhoseKeyIsTakenIsLeftOutAndCounted)
{
    const struct {
        const char *naam;
        int lezenNa; // rows, then a read; 0: none
    } gevallen[] = {
        {"one run", 0}, {"a run of the row before", 1}, {"runs of two", 2}, {"the taken one in the first run", 4}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        emptyTable(db(), QStringLiteral("samen"));
        Table t(&db(), QStringLiteral("samen"));
        t.setIndexFieldNames(QStringLiteral("Nr"));
        t.open();
        Appender a(t, {QStringLiteral("Nr"), QStringLiteral("Tekst")});
        a.setInteger(0, 4);
        a.setString(1, QStringLiteral("er al"));
        a.append();
        db().startTransaction(Database::WritesBatched);
        int n = 0;
        for (const int nr : {1, 2, 3, 4, 5, 2, 6}) {
            a.setInteger(0, nr);
            a.setString(1, QStringLiteral("r%1'").arg(nr));
            a.append();
            if (g.lezenNa && ++n % g.lezenNa == 0)
                Aantal(QStringLiteral("samen"));
        }
        EXPECT_EQ(a.refused(), 2);
        db().commit();
        t.refresh();
        EXPECT_EQ(dbtest::column(t, QStringLiteral("Tekst")),
                  QStringList({"r1'", "r2'", "r3'", "er al", "r5'", "r6'"}));
    }
}

// Rows appended in runs parted by reads: each read sees the rows before
// it, also those that go over the table's rows on a server; the rollback
// leaves none of them.
TEST_F(MergedWrites, RowsAppendedInRunsAreSeenByTheReadsBetweenAndTheRollbackLeavesNone)
{
    Table t(&db(), QStringLiteral("samen"));
    t.setIndexFieldNames(QStringLiteral("Nr"));
    t.open();
    Appender a(t, {QStringLiteral("Nr"), QStringLiteral("Tekst"), QStringLiteral("Bedrag")});
    a.setInteger(0, 100);
    a.append();
    t.refresh();
    const QStringList voor = cellen(db(), QStringLiteral("samen"));
    const auto opGetal = [](const QString &x, const QString &y) { return x.toInt() < y.toInt(); };
    for (const bool bekend : {false, true}) {
        SCOPED_TRACE(bekend ? "keys known" : "keys asked");
        db().startTransaction(Database::WritesBatched);
        if (bekend) {
            emptyTable(db(), QStringLiteral("samen"));
            a.keysKnown();
        }
        QStringList verwacht = bekend ? QStringList() : QStringList({QStringLiteral("100")});
        for (int run = 0; run < 4; ++run) {
            for (int i = 1; i <= 5; ++i) {
                const int nr = run * 10 + i;
                a.setInteger(0, nr);
                a.setString(1, QStringLiteral("r%1").arg(nr));
                a.setFloat(2, nr / 4.0);
                a.append();
                verwacht << QString::number(nr);
            }
            std::sort(verwacht.begin(), verwacht.end(), opGetal);
            t.refresh();
            EXPECT_EQ(dbtest::column(t, QStringLiteral("Nr")), verwacht);
            ASSERT_TRUE(t.findKey({run * 10 + 3}));
            EXPECT_EQ(t.fieldByName(QStringLiteral("Tekst")).asString(), QStringLiteral("r%1").arg(run * 10 + 3));
            EXPECT_EQ(t.fieldByName(QStringLiteral("Bedrag")).asFloat(), (run * 10 + 3) / 4.0);
        }
        EXPECT_EQ(a.refused(), 0);
        // The merged insert of each (with and without asking for keys).
        EXPECT_EQ(OverRijen(QStringLiteral("samen")), dbtest::onServer() ? (bekend ? 2 : 1) : -1);
        // The rows' ids in the order they were appended, and a record
        // posted after them gets one of its own after theirs (on SQLite an
        // integer key is the row id).
        t.insert();
        t.fieldByName(QStringLiteral("Nr")).setAsInteger(99);
        t.post();
        Query opId(&db(), QStringLiteral("SELECT Nr FROM samen ORDER BY rowid"));
        opId.open();
        QStringList opVolgorde;
        for (; !opId.eof(); opId.next())
            opVolgorde << opId.fieldByName(QStringLiteral("Nr")).asString();
        QStringList gezet = bekend ? QStringList() : QStringList({QStringLiteral("100")});
        for (int run = 0; run < 4; ++run)
            for (int i = 1; i <= 5; ++i)
                gezet << QString::number(run * 10 + i);
        gezet << QStringLiteral("99");
        if (!dbtest::onServer())
            std::sort(gezet.begin(), gezet.end(), opGetal);
        EXPECT_EQ(opVolgorde, gezet);
        db().rollback();
        t.refresh();
        EXPECT_EQ(cellen(db(), QStringLiteral("samen")), voor);
    }
}

// A post among many refused by the server (a text another record holds)
// is thrown with the error it has alone, at the next read; the rollback
// leaves every record as it was, also those posted before it.
TEST_F(MergedWrites, ARefusedPostAmongManyKeepsItsErrorAndTheRollbackLeavesAll)
{
    TableDef def = waarden(QStringLiteral("uniek"));
    def.indexes.append(IndexDef{QStringLiteral("OpTekst"), {QStringLiteral("Tekst")}, false, true});
    db().createTable(def);
    Table t(&db(), QStringLiteral("uniek"));
    t.setIndexFieldNames(QStringLiteral("Nr"));
    t.open();
    {
        Appender a(t, {QStringLiteral("Nr"), QStringLiteral("Tekst")});
        for (int nr = 1; nr <= 12; ++nr) {
            a.setInteger(0, nr);
            a.setString(1, nr == 12 ? QStringLiteral("bezet") : QStringLiteral("r%1").arg(nr));
            a.append();
        }
    }
    t.refresh();
    const QStringList voor = cellen(db(), QStringLiteral("uniek"));
    const auto zet = [&](int nr, const QString &tekst) {
        ASSERT_TRUE(t.findKey({nr}));
        t.edit();
        t.fieldByName(QStringLiteral("Tekst")).setAsString(tekst);
        t.post();
    };
    db().startTransaction();
    const DbError alleen = dbtest::errorOf([&] { zet(6, QStringLiteral("bezet")); });
    t.cancel();
    db().rollback();
    ASSERT_EQ(alleen.kind(), ErrorKind::KeyViolation);

    db().startTransaction(Database::WritesBatched);
    const DbError samen = dbtest::errorOf([&] {
        for (t.first(); !t.eof() && t.fieldByName(QStringLiteral("Nr")).asInteger() < 12; t.next()) {
            const int nr = t.fieldByName(QStringLiteral("Nr")).asInteger();
            t.edit();
            t.fieldByName(QStringLiteral("Tekst")).setAsString(nr == 6 ? QStringLiteral("bezet") : QStringLiteral("n%1").arg(nr));
            t.post();
        }
        cellen(db(), QStringLiteral("uniek"));
    });
    t.cancel();
    EXPECT_EQ(samen.kind(), alleen.kind());
    EXPECT_EQ(QString::fromUtf8(samen.what()), QString::fromUtf8(alleen.what()));
    db().rollback();
    EXPECT_EQ(cellen(db(), QStringLiteral("uniek")), voor);
}

// On a server, an update among many that changes no record (here a trigger
// drops it) tells the post of that record alone that it changed nothing:
// its record is told gone, and the rollback leaves every record as it was.
TEST_F(MergedWrites, OnAServerARecordThatAMergedUpdateMissesIsToldGone)
{
    if (!dbtest::onServer())
        GTEST_SKIP() << "A trigger that drops an update is the server's";
    Table t(&db(), QStringLiteral("samen"));
    t.setIndexFieldNames(QStringLiteral("Nr"));
    t.open();
    {
        Appender a(t, {QStringLiteral("Nr"), QStringLiteral("Tekst")});
        for (int nr = 1; nr <= 10; ++nr) {
            a.setInteger(0, nr);
            a.setString(1, QStringLiteral("r%1").arg(nr));
            a.append();
        }
    }
    db().execSql(QStringLiteral("CREATE FUNCTION mis() RETURNS trigger LANGUAGE plpgsql AS "
                                "'BEGIN IF NEW.nr = 7 THEN RETURN NULL; END IF; RETURN NEW; END'"));
    db().execSql(QStringLiteral("CREATE TRIGGER mis BEFORE UPDATE ON samen FOR EACH ROW EXECUTE FUNCTION mis()"));
    t.refresh();
    const QStringList voor = cellen(db(), QStringLiteral("samen"));
    // Ten updates go as one statement; the one of record 7 alone goes as it
    // is, its count judged before the commit that waits behind it runs.
    for (const int vanaf : {1, 7}) {
        SCOPED_TRACE(vanaf);
        db().startTransaction(Database::WritesBatched);
        int geplaatst = 0;
        const DbError fout = dbtest::errorOf([&] {
            for (t.first(); !t.eof(); t.next()) {
                if (t.fieldByName(QStringLiteral("Nr")).asInteger() < vanaf)
                    continue;
                t.edit();
                t.fieldByName(QStringLiteral("Tekst")).setAsString(QStringLiteral("nieuw"));
                t.post();
                ++geplaatst;
                if (vanaf == 7)
                    break;
            }
            db().commit();
        });
        EXPECT_EQ(geplaatst, vanaf == 1 ? 10 : 1); // told when the writes reached the server
        EXPECT_EQ(QString::fromUtf8(fout.what()), QStringLiteral("Record/Key deleted."));
        if (db().inTransaction())
            db().rollback();
        EXPECT_EQ(cellen(db(), QStringLiteral("samen")), voor);
        t.refresh();
    }
}

// Updates by a column that several records share, sent one after another
// (as the invoicing run moves an order's lines): each is told how many
// records it changed, one that reaches none is told 0, and what is stored
// is what the updates one by one store.
TEST_F(MergedWrites, AnUpdateOfSeveralRecordsIsToldHowManyItChanged)
{
    {
        Table t(&db(), QStringLiteral("samen"));
        t.open();
        Appender a(t, {QStringLiteral("Nr"), QStringLiteral("Getal")});
        for (int nr = 1; nr <= 12; ++nr) {
            a.setInteger(0, nr);
            a.setInteger(1, (nr + 2) / 3); // groups 1-4 of three records
            a.append();
        }
    }
    db().execSql(QStringLiteral("UPDATE samen SET Getal = 9 WHERE Nr = 5")); // group 2 now has two
    db().startTransaction(Database::WritesBatched);
    backend::Statement &st = db().cachedStatement(QStringLiteral("UPDATE samen SET Tekst = ? WHERE Getal = ?"));
    std::vector<int> verteld;
    for (const int groep : {1, 2, 7, 4}) {
        st.bind(1, QStringLiteral("g%1").arg(groep));
        st.bindInt64(2, groep);
        st.send([&verteld](int changes) { verteld.push_back(changes); });
    }
    st.reset();
    db().commit();
    EXPECT_EQ(verteld, (std::vector<int>{3, 2, 0, 3}));
    QStringList teksten;
    Query q(&db(), QStringLiteral("SELECT Nr, Tekst FROM samen ORDER BY Nr"));
    for (q.open(); !q.eof(); q.next())
        teksten << q.fieldByName(QStringLiteral("Tekst")).asString();
    EXPECT_EQ(teksten, QStringList({QStringLiteral("g1"), QStringLiteral("g1"), QStringLiteral("g1"), QStringLiteral("g2"),
                                    QString(), QStringLiteral("g2"), QString(), QString(), QString(),
                                    QStringLiteral("g4"), QStringLiteral("g4"), QStringLiteral("g4")}));
}

// A transaction's first run of appends: on a server it goes over the
// table's rows when their columns were read in a transaction before and
// the table, looked at in this one, is as it was then; one made anew by
// another connection in between (the same columns, another row type) is
// asked again. Each run stores every value in its own column.
TEST_F(MergedWrites, AFirstRunGoesOverRowsKnownFromBeforeOnlyWhileTheTableIsAsItWas)
{
    const auto ronde = [&](int van) {
        db().startTransaction(Database::WritesBatched);
        Table t(&db(), QStringLiteral("samen"));
        t.open();
        {
            Appender a(t, {QStringLiteral("Nr"), QStringLiteral("Tekst"), QStringLiteral("Bedrag")});
            for (int nr = van; nr < van + 3; ++nr) {
                a.setInteger(0, nr);
                a.setString(1, QStringLiteral("r%1").arg(nr));
                a.setFloat(2, nr / 4.0);
                a.append();
            }
            EXPECT_EQ(a.refused(), 0);
        }
        const int over = OverRijen(QStringLiteral("samen"));
        db().commit();
        return over;
    };
    // The rows numbered from `van` as a round stores them (see cellen).
    const auto rijen = [](std::initializer_list<int> van) {
        QStringList r;
        for (const int v : van)
            for (int nr = v; nr < v + 3; ++nr)
                r << QStringLiteral("%1|r%1|<null>|<null>|<null>|%2|<null>|<null>").arg(nr).arg(nr / 4.0);
        return r;
    };
    const int server = dbtest::onServer() ? 1 : -1;
    EXPECT_EQ(ronde(1), server < 0 ? -1 : 0); // the columns are asked behind this run
    EXPECT_EQ(ronde(11), server);             // and known for this one
    EXPECT_EQ(cellen(db(), QStringLiteral("samen")), rijen({1, 11}));
    {
        Database ander(env.session.get(), QStringLiteral("Ander"));
        ander.setPath(env.location);
        ander.open();
        ander.dropTable(QStringLiteral("samen"));
        ander.createTable(waarden(QStringLiteral("samen")));
    }
    ronde(21);
    ronde(31);
    EXPECT_EQ(cellen(db(), QStringLiteral("samen")), rijen({21, 31}));
}

} // namespace
