// A query read for some of its fields reads on, past its first rows, only
// those; every field still reads what the query as written gives, in the
// same order and from one snapshot, also one first asked in the middle of
// the walk or at its end, and after a write or another process's commit.

#include "peer.h"

#include "fixtures.h"
#include "statementlog.h"
#include "platform/db/values.h"

#include <gtest/gtest.h>

#include <vector>

using namespace db;

namespace {

constexpr int N = 1500;

// Descriptions in code order for the first 100 articles, in reverse after
// them: a walk of the description index gives the first rows of the code
// order and then others.
QString omschrijving(int k)
{
    return k <= 100 ? QStringLiteral("A%1").arg(k, 4, 10, QLatin1Char('0'))
                    : QStringLiteral("B%1").arg(N - k, 4, 10, QLatin1Char('0'));
}

class QueryFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableDef a;
        a.name = QStringLiteral("art");
        a.fields = {fields::field(QStringLiteral("Kode"), FieldType::Integer, 0, true),
                    fields::field(QStringLiteral("Omschrijving"), FieldType::String, 30),
                    fields::field(QStringLiteral("Groep"), FieldType::String, 6),
                    fields::field(QStringLiteral("Prijs"), FieldType::Float),
                    fields::field(QStringLiteral("Aantal"), FieldType::Integer),
                    fields::field(QStringLiteral("Datum"), FieldType::Date),
                    fields::field(QStringLiteral("Actief"), FieldType::Boolean),
                    fields::field(QStringLiteral("Eenheid"), FieldType::String, 10)};
        a.primaryKey = {QStringLiteral("Kode")};
        IndexDef oms;
        oms.name = QStringLiteral("OpOmschrijving");
        oms.fields = {QStringLiteral("Omschrijving")};
        oms.caseInsensitive = true;
        IndexDef groep;
        groep.name = QStringLiteral("OpGroep");
        groep.fields = {QStringLiteral("Groep")};
        a.indexes = {oms, groep};
        db().createTable(a);
        TableDef g;
        g.name = QStringLiteral("grp");
        g.fields = {fields::field(QStringLiteral("Groep"), FieldType::String, 6, true),
                    fields::field(QStringLiteral("Omschrijving"), FieldType::String, 30)};
        g.primaryKey = {QStringLiteral("Groep")};
        db().createTable(g);
        db().execSql(QStringLiteral("INSERT INTO grp VALUES ('BR', 'Brood'), ('BK', 'Banket'), ('TA', 'Taart'), ('VL', 'Vlaai')"));
        Table t(&db(), QStringLiteral("art"));
        t.open();
        const char *groepen[] = {"BR", "BK", "TA", "VL"};
        db().startTransaction();
        for (int k = 1; k <= N; ++k) {
            t.append();
            t.field(0).setAsInteger(k);
            t.field(1).setAsString(omschrijving(k));
            t.field(2).setAsString(QString::fromLatin1(groepen[k % 4]));
            if (k % 7 != 0)
                t.field(3).setAsFloat((k % 37) * 0.25);
            t.field(4).setAsInteger(k % 50 - 5);
            if (k % 5 != 0)
                t.field(5).setAsDate(QDate(2024, 1, 1).addDays(k % 300));
            t.field(6).setAsBoolean(k % 3 == 0);
            if (k % 4 != 1)
                t.field(7).setAsString(k % 4 == 2 ? QStringLiteral("stuk") : QStringLiteral("doos"));
            t.post();
        }
        db().commit();
    }
    Database &db() { return *env.database; }
    dbtest::Env env{QStringLiteral("queryfields")};
};

// One shape of query: its text, parameter values, a filter, the fields a
// walk reads (by number) and the one it asks later.
struct Shape
{
    const char *name;
    const char *sql;
    std::vector<std::pair<const char *, QVariant>> params;
    const char *filter;
    std::vector<int> reads;
    int later;
};

void prepare(Query &q, const Shape &s)
{
    for (const auto &[name, value] : s.params)
        q.paramByName(QString::fromLatin1(name)).setValue(value);
    if (s.filter) {
        q.setFilter(QString::fromLatin1(s.filter));
        q.setFiltered(true);
    }
}

// Every row of the shape with every field, read by a query that reads
// every field of every row.
std::vector<QVector<QVariant>> allRows(Database &db, const Shape &s)
{
    Query q(&db, QString::fromLatin1(s.sql));
    prepare(q, s);
    q.open();
    std::vector<QVector<QVariant>> rows;
    for (; !q.eof(); q.next()) {
        QVector<QVariant> r;
        for (int i = 0; i < q.fieldCount(); ++i)
            r << q.field(i).value();
        rows.push_back(r);
    }
    return rows;
}

// The field read every way a caller reads one, against the value expected.
void expectField(Query &q, int i, const QVariant &want, const std::string &where)
{
    Field &f = q.field(i);
    ASSERT_EQ(f.value(), want) << f.fieldName().toStdString() << " " << where;
    ASSERT_EQ(f.isNull(), want.isNull()) << f.fieldName().toStdString() << " " << where;
    switch (f.dataType()) {
    case FieldType::String:
        ASSERT_EQ(f.asString(), want.toString()) << where;
        break;
    case FieldType::Float:
        ASSERT_DOUBLE_EQ(f.asFloat(), want.toDouble()) << where;
        break;
    case FieldType::Integer:
        ASSERT_EQ(f.asInteger(), want.toInt()) << where;
        ASSERT_DOUBLE_EQ(f.asFloat(), want.toDouble()) << where;
        break;
    case FieldType::Date:
        ASSERT_EQ(f.asDate(), want.toDate()) << where;
        ASSERT_EQ(f.asString(), values::toText(FieldType::Date, want)) << where;
        break;
    case FieldType::Boolean:
        ASSERT_EQ(f.asBoolean(), want.toBool()) << where;
        break;
    default:
        break;
    }
}

void expectRow(Query &q, const std::vector<QVector<QVariant>> &rows, const std::vector<int> &fields,
               const std::string &where)
{
    const int at = q.recNo() - 1;
    ASSERT_GE(at, 0) << where;
    ASSERT_LT(at, int(rows.size())) << where;
    for (int i : fields)
        expectField(q, i, rows[size_t(at)][i], where + " row " + std::to_string(at + 1));
}

std::vector<int> every(const Query &q)
{
    std::vector<int> out;
    for (int i = 0; i < q.fieldCount(); ++i)
        out.push_back(i);
    return out;
}

const std::vector<Shape> &shapes()
{
    static const std::vector<Shape> s = {
        {"code order", "SELECT * FROM art ORDER BY Kode", {}, nullptr, {0, 3}, 7},
        {"no order", "SELECT * FROM art", {}, nullptr, {0, 7, 4}, 5},
        // Read for the description alone, the description index covers the
        // query and walks it in another order.
        {"covering index", "SELECT * FROM art", {}, nullptr, {1}, 3},
        {"indexed where", "SELECT * FROM art WHERE Groep >= :g ORDER BY Groep, Kode", {{"g", QStringLiteral("BR")}}, nullptr,
         {2, 1}, 6},
        {"parameters", "SELECT * FROM art.db WHERE Kode >= :van AND Aantal <> :niet", {{"van", 20}, {"niet", 7}}, nullptr,
         {0, 4}, 3},
        {"ties in a sort", "SELECT * FROM art ORDER BY Prijs", {}, nullptr, {0, 3}, 5},
        {"filter", "SELECT * FROM art ORDER BY Omschrijving DESC", {}, "Aantal > 20 or Groep = 'TA'", {1, 4}, 0},
        // Two fields named Omschrijving: the second is the group's.
        {"duplicate names", "SELECT * FROM art a JOIN grp g ON g.Groep = a.Groep ORDER BY a.Kode", {}, nullptr, {0, 9}, 3},
        {"join", "SELECT a.Kode, g.Omschrijving AS GroepNaam, a.Prijs, a.Datum FROM art a JOIN grp g ON g.Groep = a.Groep"
                 " ORDER BY g.Omschrijving, a.Kode",
         {}, nullptr, {1, 0}, 3},
        {"expressions", "SELECT Kode, Prijs * Aantal AS Bedrag, Eenheid || '!' AS Tekst, Datum, Kode % 3 FROM art"
                        " ORDER BY Groep, Kode",
         {}, nullptr, {0, 1, 2}, 4},
        {"grouped", "SELECT Aantal, Groep, Actief, COUNT(*) AS N, MIN(Omschrijving) AS Eerste FROM art"
                    " GROUP BY Aantal, Groep, Actief",
         {}, nullptr, {0, 3}, 4},
    };
    return s;
}

} // namespace

TEST_F(QueryFields, AFieldAskedLaterReadsWhatTheQueryGivesWhereverItIsAsked)
{
    for (const Shape &s : shapes()) {
        SCOPED_TRACE(s.name);
        const std::vector<QVector<QVariant>> rows = allRows(db(), s);
        ASSERT_GE(rows.size(), 200u);
        const int n = int(rows.size());
        std::vector<int> more = s.reads;
        more.push_back(s.later);

        // Asked in the middle of the walk, and read from then on.
        {
            Query q(&db(), QString::fromLatin1(s.sql));
            prepare(q, s);
            q.open();
            int seen = 0;
            for (; !q.eof(); q.next()) {
                ++seen;
                ASSERT_EQ(q.recNo(), seen);
                expectRow(q, rows, seen > 300 ? more : s.reads, "mid-walk");
            }
            ASSERT_EQ(seen, n);
            EXPECT_EQ(q.recordCount(), n);
        }
        // Asked at the end, then stepping back, last, count and locate.
        {
            Query q(&db(), QString::fromLatin1(s.sql));
            prepare(q, s);
            q.open();
            int seen = 0;
            for (; !q.eof(); q.next()) {
                ++seen;
                expectRow(q, rows, s.reads, "walk");
            }
            ASSERT_EQ(seen, n);
            ASSERT_EQ(q.recNo(), n);
            expectRow(q, rows, more, "at the end");
            for (int i = 0; i < 20; ++i) {
                q.prior();
                expectRow(q, rows, every(q), "back");
            }
            q.last();
            expectRow(q, rows, every(q), "last");
            EXPECT_EQ(q.recordCount(), n);
            // A row found by a field no walk read.
            const int target = n / 2;
            QString keys;
            QVariantList values;
            for (int i : every(q))
                if (q.field(i).dataType() == FieldType::Integer && !rows[size_t(target)][i].isNull()) {
                    keys = q.field(i).fieldName();
                    values << rows[size_t(target)][i];
                    break;
                }
            ASSERT_TRUE(q.locate(keys, values.value(0)));
            expectRow(q, rows, every(q), "located");
            q.first();
            EXPECT_EQ(q.moveBy(n - 2), n - 2);
            expectRow(q, rows, every(q), "moved");
        }
        // Stepping back further than the rows held, then a field asked.
        {
            Query q(&db(), QString::fromLatin1(s.sql));
            prepare(q, s);
            q.open();
            const int forward = std::min(900, n - 1), back = forward - 100;
            for (int i = 0; i < forward; ++i) {
                expectRow(q, rows, s.reads, "forward");
                q.next();
            }
            EXPECT_EQ(q.moveBy(-back), -back);
            expectRow(q, rows, s.reads, "far back");
            for (int i = 0; i < 100; ++i) {
                q.next();
                expectRow(q, rows, i < 50 ? s.reads : more, "again");
            }
            q.last();
            expectRow(q, rows, more, "last");
        }
        // Read whole by currentRow(), a master's field found by name.
        {
            Query q(&db(), QString::fromLatin1(s.sql));
            prepare(q, s);
            q.open();
            for (int i = 0; i < 400; ++i) {
                expectRow(q, rows, s.reads, "forward");
                q.next();
            }
            const Row *r = q.currentRow();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->values, rows[size_t(q.recNo() - 1)]);
            q.next();
            Field *f = q.findField(q.fieldNames().value(s.later));
            ASSERT_TRUE(f);
            EXPECT_EQ(f->value(), rows[size_t(q.recNo() - 1)][f->index()]);
        }
    }
}

// A report finds its fields once and reads them by value, numbers from
// their cells: those reads count as asked, so past the first rows the
// query reads on those fields alone, and never runs again to read every
// column.
TEST_F(QueryFields, FieldsFoundOnceAndReadByValueAreTheOnesReadOn)
{
    DBTEST_SQLITE_ONLY("counts the statements SQLite runs");
    const std::vector<QVector<QVariant>> rows = allRows(db(), shapes()[0]);
    StatementLog log;
    Database d(env.session.get(), QStringLiteral("ZarnDatabase"), QStringLiteral("ZarnDatabase"));
    d.open();
    const QString sql = QStringLiteral("SELECT * FROM art ORDER BY Kode");
    Query q(&d, sql);
    q.open();
    const std::vector<int> read{0, 3, 4, 1};
    std::vector<Field *> f;
    for (const int i : read)
        f.push_back(q.findField(q.fieldDefs()[i].name));
    int n = 0;
    for (; !q.eof(); q.next(), ++n)
        for (size_t j = 0; j < read.size(); ++j)
            ASSERT_EQ(f[j]->value(), rows[size_t(n)][read[j]]) << "row " << n + 1 << " field " << read[j];
    EXPECT_EQ(n, N);
    q.close();
    EXPECT_EQ(log.texts.count(sql), 1) << log.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.texts.count(QStringLiteral("SELECT \"Kode\", \"Omschrijving\", \"Prijs\", \"Aantal\" FROM (") + sql +
                              QLatin1Char(')')),
              1)
        << log.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(QueryFields, AWriteThroughTheSameDatabaseLeavesTheRowsWhole)
{
    const Shape &s = shapes()[0];
    const std::vector<QVector<QVariant>> rows = allRows(db(), s);
    Query q(&db(), QString::fromLatin1(s.sql));
    q.open();
    for (int i = 0; i < 200; ++i) {
        expectRow(q, rows, s.reads, "before");
        q.next();
    }
    // The rest is read before the write; every field of it is as it was.
    db().execSql(QStringLiteral("UPDATE art SET Omschrijving = 'nieuw', Prijs = 99, Datum = NULL"));
    db().execSql(QStringLiteral("DELETE FROM art WHERE Kode > 1000"));
    int seen = 200;
    for (; !q.eof(); q.next()) {
        ++seen;
        expectRow(q, rows, seen > 600 ? every(q) : s.reads, "after the write");
    }
    EXPECT_EQ(seen, N);
    q.last();
    expectRow(q, rows, every(q), "last");
    for (int i = 0; i < 300; ++i) {
        q.prior();
        expectRow(q, rows, every(q), "back");
    }
    EXPECT_EQ(q.recordCount(), N);
}

TEST_F(QueryFields, AWalkAtItsEndReadsAFieldFromTheQueryRunAgain)
{
    DBTEST_SQLITE_ONLY("a narrowed query rests on SQLite's query plan; on the server a query reads every column");
    // The walk ran to its end for some fields: a field asked then is read
    // by running the query again, which shows what others wrote since.
    const Shape &s = shapes()[0];
    const std::vector<QVector<QVariant>> rows = allRows(db(), s);
    Query q(&db(), QString::fromLatin1(s.sql));
    q.open();
    for (; !q.eof(); q.next())
        expectRow(q, rows, s.reads, "walk");
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    ASSERT_EQ(jan->ask(QStringLiteral("edit art %1").arg(N)), QStringLiteral("ok"));
    ASSERT_EQ(jan->ask(QStringLiteral("set art Omschrijving van Jan")), QStringLiteral("ok"));
    ASSERT_EQ(jan->ask(QStringLiteral("set art Prijs 5")), QStringLiteral("ok"));
    ASSERT_EQ(jan->ask(QStringLiteral("post art")), QStringLiteral("ok"));
    ASSERT_EQ(q.recNo(), N);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("van Jan"));
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("Prijs")).asFloat(), 5.0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Kode")).asInteger(), N);
    q.prior();
    expectRow(q, rows, every(q), "before the last");
}

TEST_F(QueryFields, AnotherProcessCommittingMidWalkChangesNothingTheWalkSees)
{
    const Shape &s = shapes()[0];
    const std::vector<QVector<QVariant>> rows = allRows(db(), s);
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    const auto change = [&](int k, const QString &text) {
        ASSERT_EQ(jan->ask(QStringLiteral("edit art %1").arg(k)), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("set art Omschrijving ") + text), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("set art Prijs 77")), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("post art")), QStringLiteral("ok"));
    };
    Query q(&db(), QString::fromLatin1(s.sql));
    q.open();
    for (int i = 0; i < 150; ++i) {
        expectRow(q, rows, s.reads, "before");
        q.next();
    }
    // Rows ahead of the walk, one behind it, one new: the walk's statements
    // read the snapshot they began in, also one that reads a field first
    // asked now.
    change(160, QStringLiteral("eerst"));
    change(700, QStringLiteral("eerst"));
    change(20, QStringLiteral("eerst"));
    ASSERT_EQ(jan->ask(QStringLiteral("insert art 5000 Omschrijving nieuw")), QStringLiteral("ok"));
    int seen = 150;
    for (; seen < 400; q.next()) {
        ++seen;
        expectRow(q, rows, seen > 300 ? every(q) : s.reads, "after the first commit");
    }
    // Again ahead, then a fresh read elsewhere on the database: the query
    // reads its rest whole first, as it was.
    change(900, QStringLiteral("daarna"));
    change(1400, QStringLiteral("daarna"));
    {
        Table t(&db(), QStringLiteral("art"));
        t.open();
        ASSERT_TRUE(t.findKey({900}));
        EXPECT_EQ(t.fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("daarna"));
    }
    for (; !q.eof(); q.next()) {
        ++seen;
        expectRow(q, rows, every(q), "after the fresh read");
    }
    EXPECT_EQ(seen, N);
    for (int i = 0; i < 200; ++i) {
        q.prior();
        expectRow(q, rows, every(q), "back");
    }
    // Opened again it reads what is there now.
    q.close();
    q.open();
    EXPECT_EQ(q.recordCount(), N + 1);
}

TEST_F(QueryFields, ASecondProcessCommitsWhileANarrowedWalkGoesOn)
{
    // Nothing reads elsewhere: the walk goes on from its statement, and a
    // field first asked long after the commit still reads the walk's
    // snapshot.
    const Shape &s = shapes()[1];
    const std::vector<QVector<QVariant>> rows = allRows(db(), s);
    auto jan = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.location);
    Query q(&db(), QString::fromLatin1(s.sql));
    q.open();
    for (int i = 0; i < 100; ++i) {
        expectRow(q, rows, s.reads, "before");
        q.next();
    }
    ASSERT_EQ(jan->ask(QStringLiteral("batchedit art Omschrijving weg")), QStringLiteral("ok"));
    int seen = 100;
    for (; !q.eof(); q.next()) {
        ++seen;
        expectRow(q, rows, seen > 1000 ? every(q) : s.reads, "after the commit");
    }
    EXPECT_EQ(seen, N);
}
