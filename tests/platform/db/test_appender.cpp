// Rows appended through an Appender are stored as a record inserted and
// posted through the table with the same values is: converted and checked
// the same way, refused the same way, and seen by the table's datasets at
// their next move.

#include "fixtures.h"
#include "platform/db/appender.h"
#include "platform/db/tableops.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace db;

namespace {

TableDef soorten(const QString &naam)
{
    TableDef d;
    d.name = naam;
    FieldDef standaard = fields::text(QStringLiteral("Standaard"), 3);
    standaard.defaultValue = QStringLiteral("Ja");
    d.fields = {fields::integer(QStringLiteral("Nr"), true),
                fields::text(QStringLiteral("Tekst"), 5),
                fields::field(QStringLiteral("Memo"), FieldType::Memo),
                fields::smallInt(QStringLiteral("Klein")),
                fields::integer(QStringLiteral("Getal")),
                fields::real(QStringLiteral("Bedrag")),
                fields::currency(QStringLiteral("Geld")),
                fields::field(QStringLiteral("Datum"), FieldType::Date),
                fields::field(QStringLiteral("Vlag"), FieldType::Boolean),
                standaard};
    d.primaryKey = {QStringLiteral("Nr")};
    return d;
}

// Every stored cell of the table, as SQL literals (types told apart).
QStringList cellen(Database &d, const QString &tabel)
{
    const TableDef def = d.tableDef(tabel);
    QStringList kolommen;
    for (const FieldDef &f : def.fields)
        kolommen << (dbtest::onServer()
                         // SQLite's quote(): text quoted, numbers as they are.
                         ? QStringLiteral("coalesce(CASE WHEN pg_typeof(\"%1\") = 'text'::regtype THEN quote_literal(\"%1\")"
                                          " ELSE CAST(\"%1\" AS text) END, 'NULL')")
                         : QStringLiteral("quote(\"%1\")"))
                            .arg(f.name);
    auto st = d.connection().prepare(
        QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY Nr").arg(kolommen.join(QStringLiteral(", ")), tabel));
    QStringList r;
    while (st->step()) {
        QStringList rij;
        for (int i = 0; i < st->columnCount(); ++i)
            rij << st->columnText(i);
        r << rij.join(u'|');
    }
    return r;
}

// The table's rows as "Nr:Tekst", by number.
QStringList nrEnTekst(Database &d, const QString &tabel)
{
    Query q(&d, QStringLiteral("SELECT Nr, Tekst FROM %1 ORDER BY Nr").arg(tabel));
    QStringList r;
    for (q.open(); !q.eof(); q.next())
        r << q.fieldByName(QStringLiteral("Nr")).asString() + u':' + q.fieldByName(QStringLiteral("Tekst")).asString();
    return r;
}

class Appending : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db().createTable(soorten(QStringLiteral("a")));
        db().createTable(soorten(QStringLiteral("p")));
    }
    Database &db() { return *env.database; }
    dbtest::Env env{QStringLiteral("appender")};
};

const QStringList velden = {QStringLiteral("Nr"),    QStringLiteral("Tekst"),  QStringLiteral("Memo"),
                            QStringLiteral("Klein"), QStringLiteral("Getal"),  QStringLiteral("Bedrag"),
                            QStringLiteral("Geld"),  QStringLiteral("Datum"), QStringLiteral("Vlag")};

// One value of one field, set on an appender and on a field the same way.
struct Zet {
    int veld;
    std::function<void(Appender &, int)> op;
    std::function<void(Field &)> alsVeld;
};

Zet geheel(int veld, qint64 v)
{
    return {veld, [=](Appender &a, int i) { a.setInteger(i, v); }, [=](Field &f) { f.setValue(qlonglong(v)); }};
}
Zet drijvend(int veld, double v) { return {veld, [=](Appender &a, int i) { a.setFloat(i, v); }, [=](Field &f) { f.setAsFloat(v); }}; }
Zet tekst(int veld, const QString &v) { return {veld, [=](Appender &a, int i) { a.setString(i, v); }, [=](Field &f) { f.setAsString(v); }}; }
Zet datum(int veld, const QDate &v) { return {veld, [=](Appender &a, int i) { a.setDate(i, v); }, [=](Field &f) { f.setAsDate(v); }}; }
Zet waarde(int veld, const QVariant &v) { return {veld, [=](Appender &a, int i) { a.setValue(i, v); }, [=](Field &f) { f.setValue(v); }}; }

TEST_F(Appending, StoresWhatAPostedRecordStores)
{
    const std::vector<std::vector<Zet>> rijen = {
        // Each kind on its own setter: text cut to its size, a long memo.
        {geheel(0, 1), tekst(1, QStringLiteral("Bakkerij")), tekst(2, QString(300, u'm')), geheel(3, 12),
         geheel(4, 2000000000), drijvend(5, 1.25), drijvend(6, 3.5), datum(7, QDate(2027, 1, 15)),
         waarde(8, true)},
        // Blank: empty text, an invalid date, an invalid value; a default overwritten.
        {geheel(0, 2), tekst(1, QString()), tekst(2, QString()), datum(7, QDate()), waarde(4, QVariant()),
         waarde(9, QStringLiteral("Nee"))},
        // Nothing set but the key: the default and blanks.
        {geheel(0, 3)},
        // Values of another kind, converted as a field converts them.
        {geheel(0, 4), tekst(5, QStringLiteral("12,5")), drijvend(4, 7.0), tekst(7, QStringLiteral("16-12-2026")),
         geheel(5, 3), geheel(6, -2), tekst(3, QStringLiteral("41")), drijvend(3, 2), waarde(8, 0)},
        // Set twice: the last counts; a year before 1000 and a leap day.
        {geheel(0, 5), tekst(1, QStringLiteral("a")), tekst(1, QStringLiteral("bb")), datum(7, QDate(999, 3, 1)),
         geheel(4, -2147483647 - 1)},
        {geheel(0, 6), datum(7, QDate(2028, 2, 29)), drijvend(5, -0.0), tekst(2, QStringLiteral(" spatie "))},
    };
    Table a(&db(), QStringLiteral("a"));
    a.open();
    QStringList namen = velden;
    namen << QStringLiteral("Standaard");
    Appender rij(a, namen);
    Table p(&db(), QStringLiteral("p"));
    p.open();
    for (const auto &zetten : rijen) {
        p.insert();
        for (const Zet &z : zetten) {
            z.op(rij, z.veld);
            z.alsVeld(p.field(z.veld));
        }
        rij.append();
        p.post();
    }
    EXPECT_EQ(cellen(db(), QStringLiteral("a")), cellen(db(), QStringLiteral("p")));
    EXPECT_EQ(cellen(db(), QStringLiteral("a")).size(), 6);
    EXPECT_EQ(cellen(db(), QStringLiteral("a"))[0], QStringLiteral("1|'Bakke'|'%1'|12|2000000000|1.25|3.5|'2027-01-15'|1|'Ja'")
                                                        .arg(QString(300, u'm')));
    EXPECT_EQ(cellen(db(), QStringLiteral("a"))[2], QStringLiteral("3|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|'Ja'"));
}

TEST_F(Appending, AValueTheFieldCannotTakeIsRefusedAsByTheField)
{
    Table a(&db(), QStringLiteral("a"));
    a.open();
    Appender rij(a, velden);
    const struct {
        Zet zet;
        const char *tekst;
    } gevallen[] = {
        {geheel(3, 40000), "40000"},                 // beyond a small integer
        {geheel(4, 3000000000LL), "3000000000"},     // beyond an integer
        {drijvend(4, 1.5), "1.5"},                   // not whole
        {tekst(5, QStringLiteral("twee")), "twee"},  // no number
        {tekst(7, QStringLiteral("31-02-2027")), "31-02-2027"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.tekst);
        const DbError viaRij = dbtest::errorOf([&] { g.zet.op(rij, g.zet.veld); });
        Table p(&db(), QStringLiteral("p"));
        p.open();
        p.insert();
        const DbError viaVeld = dbtest::errorOf([&] { g.zet.alsVeld(p.field(g.zet.veld)); });
        p.cancel();
        EXPECT_EQ(viaRij.kind(), ErrorKind::InvalidValue);
        EXPECT_EQ(viaRij.kind(), viaVeld.kind());
        EXPECT_EQ(QString::fromUtf8(viaRij.what()), QString::fromUtf8(viaVeld.what()));
    }
}

TEST_F(Appending, ARefusedRowIsLeftOutAndTheNextGoesIn)
{
    Table a(&db(), QStringLiteral("a"));
    a.open();
    Appender rij(a, velden);
    rij.setInteger(0, 1);
    rij.setString(1, QStringLiteral("een"));
    rij.append();

    // The key is there already: refused as a post is.
    rij.setInteger(0, 1);
    rij.setString(1, QStringLiteral("twee"));
    const DbError dubbel = dbtest::errorOf([&] { rij.append(); });
    Table p(&db(), QStringLiteral("a"));
    p.open();
    p.insert();
    p.fieldByName(QStringLiteral("Nr")).setAsInteger(1);
    const DbError gepost = dbtest::errorOf([&] { p.post(); });
    p.cancel();
    EXPECT_EQ(dubbel.kind(), gepost.kind());
    EXPECT_EQ(QString::fromUtf8(dubbel.what()), QString::fromUtf8(gepost.what()));

    // A required field left blank; the values of the refused row are gone.
    const DbError verplicht = dbtest::errorOf([&] { rij.append(); });
    EXPECT_EQ(verplicht.kind(), ErrorKind::RequiredField);
    EXPECT_EQ(QString::fromUtf8(verplicht.what()), QStringLiteral("Field 'Nr' must have a value"));

    // A row dropped before it is appended.
    rij.setInteger(0, 7);
    rij.discard();
    rij.setInteger(0, 3);
    rij.append();
    EXPECT_EQ(cellen(db(), QStringLiteral("a")),
              QStringList({QStringLiteral("1|'een'|NULL|NULL|NULL|NULL|NULL|NULL|NULL|'Ja'"),
                           QStringLiteral("3|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|'Ja'")}));
}

TEST_F(Appending, TheTableAndItsOtherDatasetsSeeTheRowsAtTheirNextMove)
{
    Table a(&db(), QStringLiteral("a"));
    a.open();
    Table ander(&db(), QStringLiteral("a"));
    ander.open();
    EXPECT_TRUE(ander.eof());
    Appender rij(a, {QStringLiteral("Nr"), QStringLiteral("Tekst")});
    for (int nr = 1; nr <= 3; ++nr) {
        rij.setInteger(0, nr);
        rij.setString(1, QStringLiteral("r%1").arg(nr));
        rij.append();
    }
    EXPECT_EQ(dbtest::column(a, QStringLiteral("Tekst")), QStringList({"r1", "r2", "r3"}));
    EXPECT_EQ(dbtest::column(ander, QStringLiteral("Nr")), QStringList({"1", "2", "3"}));

    // Inside a transaction the rows go with it.
    db().startTransaction();
    rij.setInteger(0, 4);
    rij.append();
    EXPECT_EQ(dbtest::column(ander, QStringLiteral("Nr")), QStringList({"1", "2", "3", "4"}));
    db().rollback();
    EXPECT_EQ(dbtest::column(ander, QStringLiteral("Nr")), QStringList({"1", "2", "3"}));
    EXPECT_EQ(dbtest::column(a, QStringLiteral("Nr")), QStringList({"1", "2", "3"}));
}

// In a transaction whose writes are batched the rows appended and the
// records posted go to a server with what follows, and a read sees them. A
// row whose key is there already is left out without an error, and
// counted. A post the server refuses is told with the error it gives when
// it is sent alone (on SQLite by the post, on a server by the call that
// sends it, at the latest the next read); rolled back, nothing is stored.
TEST_F(Appending, InABatchedTransactionAReadSeesTheWritesAndARefusalKeepsItsError)
{
    TableDef def = soorten(QStringLiteral("u"));
    def.indexes.append(IndexDef{QStringLiteral("OpTekst"), {QStringLiteral("Tekst")}, false, true});
    db().createTable(def);
    Table u(&db(), QStringLiteral("u"));
    u.setIndexFieldNames(QStringLiteral("Nr"));
    u.open();
    Appender rij(u, {QStringLiteral("Nr"), QStringLiteral("Tekst")});
    for (int nr = 1; nr <= 3; ++nr) {
        rij.setInteger(0, nr);
        rij.setString(1, QStringLiteral("r%1").arg(nr));
        rij.append();
    }
    const auto rijen = [&] { return nrEnTekst(db(), QStringLiteral("u")); };
    const auto zet = [&](int nr, const char *tekst) {
        ASSERT_TRUE(u.findKey({nr}));
        u.edit();
        u.fieldByName(QStringLiteral("Tekst")).setAsString(QString::fromUtf8(tekst));
        u.post();
    };
    // Refused alone: the text of another record.
    const DbError alleen = dbtest::errorOf([&] { zet(2, "r3"); });
    u.cancel();
    ASSERT_EQ(alleen.kind(), ErrorKind::KeyViolation);

    db().startTransaction(Database::WritesBatched);
    rij.setInteger(0, 4);
    rij.setString(1, QStringLiteral("r4"));
    rij.append();
    rij.setInteger(0, 1);
    rij.setString(1, QStringLiteral("dubbel"));
    rij.append();
    zet(1, "een");
    EXPECT_EQ(rijen(), QStringList({"1:een", "2:r2", "3:r3", "4:r4"}));
    EXPECT_EQ(rij.refused(), 1);

    const DbError samen = dbtest::errorOf([&] {
        zet(2, "r3");
        rijen();
    });
    u.cancel();
    EXPECT_EQ(samen.kind(), alleen.kind());
    EXPECT_EQ(QString::fromUtf8(samen.what()), QString::fromUtf8(alleen.what()));
    db().rollback();
    EXPECT_EQ(rijen(), QStringList({"1:r1", "2:r2", "3:r3"}));

    // Outside it the next transaction is as any: a refused post is thrown
    // by the post, and the transaction goes on.
    db().startTransaction();
    EXPECT_EQ(dbtest::errorOf([&] { zet(2, "r3"); }).kind(), ErrorKind::KeyViolation);
    u.cancel();
    zet(1, "een");
    db().commit();
    EXPECT_EQ(rijen(), QStringList({"1:een", "2:r2", "3:r3"}));
}

// An appender that is told it knows every key of its table (emptied in
// the batched transaction) leaves out the same rows as the server leaves
// out for their key, and counts them: a key of any unique index stored
// already, text without regard to case where the index is so, numbers by
// value; a key with a blank field meets none. A row left out for one index
// leaves its other keys free. What it knew ends with the transaction.
TEST_F(Appending, KnownKeysLeaveOutTheRowsTheServerWouldLeaveOut)
{
    TableDef def = soorten(QStringLiteral("k"));
    def.indexes.append(IndexDef{QStringLiteral("OpTekst"), {QStringLiteral("Tekst")}, true, true});
    def.indexes.append(IndexDef{QStringLiteral("OpBedrag"), {QStringLiteral("Bedrag"), QStringLiteral("Klein")}, false, true});
    db().createTable(def);
    Table k(&db(), QStringLiteral("k"));
    k.open();
    Appender rij(k, {QStringLiteral("Nr"), QStringLiteral("Tekst"), QStringLiteral("Bedrag"), QStringLiteral("Klein")});
    struct Rij {
        int nr;
        const char *tekst; // null: blank
        std::optional<double> bedrag;
        int klein;
    };
    const struct Geval {
        const char *naam;
        std::vector<Rij> rijen;
        QStringList opgeslagen; // Nr:Tekst
        int weg;
        int lezen = 0; // a read of the table after every so many rows (0: none)
    } gevallen[] = {
        {"all new", {{1, "a", 1, 1}, {2, "b", 2, 1}}, {"1:a", "2:b"}, 0},
        {"the primary key twice", {{1, "a", 1, 1}, {1, "b", 2, 1}}, {"1:a"}, 1},
        {"a text without case", {{1, "abc", 1, 1}, {2, "ABC", 2, 1}, {3, "abd", 3, 1}}, {"1:abc", "3:abd"}, 1},
        {"blank texts meet none", {{1, nullptr, 1, 1}, {2, nullptr, 2, 1}}, {"1:", "2:"}, 0},
        {"0 and -0 meet", {{1, "a", 0.0, 1}, {2, "b", -0.0, 1}}, {"1:a"}, 1},
        {"a key of two fields", {{1, "a", 1.5, 1}, {2, "b", 1.5, 2}, {3, "c", 1.5, 1}}, {"1:a", "2:b"}, 1},
        {"a blank field in a key of two", {{1, "a", std::nullopt, 1}, {2, "b", std::nullopt, 1}}, {"1:a", "2:b"}, 0},
        // Runs parted by reads (on a server the later ones go over the
        // table's rows): keys of an earlier run are known.
        {"keys of the runs before",
         {{1, "a", 1, 1}, {2, "b", 2, 1}, {3, "c", 3, 1}, {4, "d", 4, 1}, {5, "e", 5, 1}, {6, "f", 6, 1},
          {7, "g", 7, 1}, {1, "x", 8, 1}, {8, "A", 9, 1}, {9, "h", 10, 1}},
         {"1:a", "2:b", "3:c", "4:d", "5:e", "6:f", "7:g", "9:h"},
         2,
         4},
        {"left out for one index, its other key stays free",
         {{1, "a", 1, 1}, {2, "a", 2, 1}, {3, "c", 2, 1}},
         {"1:a", "3:c"},
         1},
    };
    const auto rijen = [&] { return nrEnTekst(db(), QStringLiteral("k")); };
    int weg = 0;
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        db().startTransaction(Database::WritesBatched);
        emptyTable(db(), QStringLiteral("k"));
        rij.keysKnown();
        int n = 0;
        for (const Rij &r : g.rijen) {
            rij.setInteger(0, r.nr);
            if (r.tekst)
                rij.setString(1, QString::fromUtf8(r.tekst));
            if (r.bedrag)
                rij.setFloat(2, *r.bedrag);
            rij.setInteger(3, r.klein);
            rij.append();
            if (g.lezen && ++n % g.lezen == 0)
                EXPECT_EQ(rijen().size(), n - rij.refused() + weg);
        }
        weg += g.weg;
        EXPECT_EQ(rij.refused(), weg);
        db().commit();
        EXPECT_EQ(rijen(), g.opgeslagen);
    }

    // The next transaction asks the server again: the keys stored are there.
    db().startTransaction(Database::WritesBatched);
    rij.setInteger(0, 1);
    rij.setString(1, QStringLiteral("x"));
    rij.setFloat(2, 9);
    rij.append();
    rij.setInteger(0, 9);
    rij.setString(1, QStringLiteral("y"));
    rij.setFloat(2, 9);
    rij.append();
    EXPECT_EQ(rij.refused(), weg + 1);
    db().commit();
    EXPECT_EQ(rijen(), QStringList({"1:a", "3:c", "9:y"}));
}

// A statement that fails inside a transaction, its error let go by the
// caller: the commit stores what was written before it (SQLite, where the
// failure leaves the transaction whole) or says that nothing was stored
// (a server, where it ends the transaction); it never reports as stored
// what is not.
TEST_F(Appending, ACommitAfterAStatementThatFailedInTheTransactionStoresOrSaysSo)
{
    Table a(&db(), QStringLiteral("a"));
    a.open();
    Appender rij(a, velden);
    db().startTransaction();
    rij.setInteger(0, 1);
    rij.setString(1, QStringLiteral("voor"));
    rij.append();
    Query fout(&db(), QStringLiteral("SELECT Geen FROM a"));
    EXPECT_THROW(fout.open(), DbError);
    const DbError bijCommit = dbtest::errorOf([&] { db().commit(); });
    if (dbtest::onServer()) {
        EXPECT_EQ(bijCommit.kind(), ErrorKind::General);
        EXPECT_TRUE(QString::fromUtf8(bijCommit.what()).contains(QStringLiteral("kan alleen worden teruggedraaid")))
            << bijCommit.what();
        db().rollback();
        EXPECT_TRUE(cellen(db(), QStringLiteral("a")).isEmpty());
    } else {
        EXPECT_EQ(QString::fromUtf8(bijCommit.what()), QString());
        const QStringList opgeslagen = cellen(db(), QStringLiteral("a"));
        ASSERT_EQ(opgeslagen.size(), 1);
        EXPECT_TRUE(opgeslagen.first().startsWith(QStringLiteral("1|'voor'|"))) << opgeslagen.first().toStdString();
    }
}

TEST_F(Appending, RefusesWhatItDoesNotServe)
{
    Table dicht(&db(), QStringLiteral("a"));
    EXPECT_EQ(dbtest::errorOf([&] { Appender(dicht, velden); }).kind(), ErrorKind::General);

    Table a(&db(), QStringLiteral("a"));
    a.open();
    const DbError onbekend = dbtest::errorOf([&] { Appender(a, {QStringLiteral("Nr"), QStringLiteral("Geen")}); });
    EXPECT_EQ(onbekend.kind(), ErrorKind::FieldNotFound);
    EXPECT_EQ(QString::fromUtf8(onbekend.what()), QStringLiteral("Field 'Geen' not found"));
    Appender rij(a, {QStringLiteral("nr")}); // names without regard to case
    EXPECT_EQ(dbtest::errorOf([&] { rij.setInteger(1, 5); }).kind(), ErrorKind::FieldNotFound);
    a.close();
    rij.setInteger(0, 5);
    EXPECT_EQ(dbtest::errorOf([&] { rij.append(); }).kind(), ErrorKind::General);
    EXPECT_TRUE(cellen(db(), QStringLiteral("a")).isEmpty());

    Table gecached(&db(), QStringLiteral("a"));
    gecached.setCachedUpdates(true);
    gecached.open();
    EXPECT_EQ(dbtest::errorOf([&] { Appender(gecached, velden); }).kind(), ErrorKind::General);

    Table alleenLezen(&db(), QStringLiteral("a"));
    alleenLezen.setReadOnly(true);
    alleenLezen.open();
    EXPECT_EQ(dbtest::errorOf([&] { Appender(alleenLezen, velden); }).kind(), ErrorKind::General);

    TableDef teller;
    teller.name = QStringLiteral("teller");
    teller.fields = {fields::field(QStringLiteral("Id"), FieldType::AutoInc), fields::integer(QStringLiteral("X"))};
    teller.primaryKey = {QStringLiteral("Id")};
    db().createTable(teller);
    Table t(&db(), QStringLiteral("teller"));
    t.open();
    EXPECT_EQ(dbtest::errorOf([&] { Appender(t, {QStringLiteral("X")}); }).kind(), ErrorKind::General);
}

} // namespace
