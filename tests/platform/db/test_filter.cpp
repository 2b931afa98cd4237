#include "platform/db/fields.h"
#include "fixtures.h"

#include "platform/db/filter.h"

#include <gtest/gtest.h>

using namespace dbtest;
using db::FieldType;

namespace {

// Articles with a quote in one description, a blank one, numbers and dates.
struct FilterTest : ::testing::Test
{
    Env env{QStringLiteral("filter")};
    std::unique_ptr<db::Table> t;
    void SetUp() override
    {
        db::TableDef d;
        d.name = "art";
        d.fields = {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 30),
                    db::fields::field("Prijs", FieldType::Currency), db::fields::field("Datum", FieldType::Date), db::fields::field("Actief", FieldType::Boolean)};
        d.primaryKey = {"Kode"};
        env.database->createTable(d);
        t = std::make_unique<db::Table>(env.database.get(), "art.DB");
        t->open();
        struct R { int kode; const char *oms; double prijs; QDate datum; bool actief; };
        const R rows[] = {
            {1, "Brood", 2.5, QDate(2024, 1, 5), true},
            {2, "broodje", 0.75, QDate(2024, 2, 1), true},
            {3, "Bol", 0.4, QDate(2023, 12, 31), false},
            {4, "O'Brien taart", 12.0, QDate(2024, 3, 1), true},
            {5, "", 1.0, QDate(), false},
            {6, "Croissant", 1.25, QDate(2024, 1, 5), true},
        };
        for (const R &r : rows) {
            t->append();
            t->fieldByName("Kode").setAsInteger(r.kode);
            t->fieldByName("Omschrijving").setAsString(QString::fromUtf8(r.oms));
            t->fieldByName("Prijs").setAsFloat(r.prijs);
            if (r.datum.isValid())
                t->fieldByName("Datum").setAsDate(r.datum);
            t->fieldByName("Actief").setAsBoolean(r.actief);
            t->post();
        }
    }
    QStringList codes(const QString &filter, db::FilterOptions o)
    {
        t->setFiltered(false);
        t->setFilterOptions(o);
        t->setFilter(filter);
        t->setFiltered(true);
        return column(*t, "Kode");
    }
};

constexpr db::FilterOptions CI = db::FilterCaseInsensitive;

TEST_F(FilterTest, SelectsTheRowsTheExpressionNames)
{
    struct Case { const char *filter; db::FilterOptions options; const char *codes; };
    const Case cases[] = {
        {"Omschrijving = 'Brood'", 0, "1"},
        {"Omschrijving = 'brood'", 0, ""},
        {"Omschrijving = 'brood'", CI, "1"},
        {"Omschrijving = 'Brood*'", 0, "1"},
        {"Omschrijving = 'brood*'", CI, "1,2"},
        {"Omschrijving <> 'Brood*'", 0, "2,3,4,5,6"},
        {"Omschrijving = 'O''Brien taart'", 0, "4"},
        {"Omschrijving = 'O''Brien*'", 0, "4"},
        {"Omschrijving = ''", 0, "5"},
        {"Omschrijving <> ''", 0, "1,2,3,4,6"},
        {"Omschrijving = null", 0, "5"},
        {"Kode = 3", 0, "3"},
        {"Kode >= 4", 0, "4,5,6"},
        {"Kode < 3 or Kode > 5", 0, "1,2,6"},
        {"(Kode < 3 or Kode > 5) and Actief = true", 0, "1,2,6"},
        {"not (Kode <= 4)", 0, "5,6"},
        {"not Omschrijving = 'Bol'", 0, "1,2,4,5,6"},
        {"Prijs > 1.0 AND Prijs < 12", 0, "1,6"},
        {"Prijs = 0,75", 0, "2"},
        {"Datum = '05-01-2024'", 0, "1,6"},
        {"Datum < '2024-01-01'", 0, "3,5"},
        {"Actief = false", 0, "3,5"},
        {"3 = Kode", 0, "3"},
        {"2 < Kode and [Kode] <= 3", 0, "3"},
        {"Omschrijving < 'C'", 0, "1,3,5"},
        {"Omschrijving = 'x*'", db::FilterNoPartialCompare, ""},
        {"Omschrijving = '*'", 0, "1,2,3,4,5,6"},
        {"", 0, "1,2,3,4,5,6"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(c.filter, c.options).join(','), QString::fromUtf8(c.codes)) << c.filter;
}

TEST_F(FilterTest, BadFiltersAreRefusedAndLeaveTheTableAsItWas)
{
    const char *bad[] = {
        "Omschrijving = 'O'Brien*'",   // an unpaired quote
        "Omschrijving = 'open",
        "Onbekend = 1",
        "Kode =",
        "Kode 3",
        "(Kode = 1",
        "Kode = 1)",
        "Kode = 'abc'",
        "1 = 2",
        "Kode = 1 and",
        "Kode > ''",
        "Kode = 1; DROP TABLE art",
        "Datum = '31-02-2024'",
    };
    t->setFilter("Kode <= 2");
    t->setFiltered(true);
    for (const char *f : bad) {
        try {
            t->setFilter(QString::fromUtf8(f));
            ADD_FAILURE() << "accepted: " << f;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::BadFilter) << f;
            EXPECT_TRUE(e.message().startsWith("Invalid filter: ")) << e.message().toStdString();
        }
        EXPECT_EQ(t->filter(), "Kode <= 2");
        EXPECT_EQ(column(*t, "Kode").join(','), "1,2") << f;
    }
    EXPECT_TRUE(env.database->tableExists("art"));
}

TEST_F(FilterTest, ValuesAreBoundNeverPasted)
{
    const QList<db::FieldDef> defs = t->fieldDefs();
    auto tree = db::filter::parse("Omschrijving = 'x'') OR 1=1 --' or Kode = 7", defs);
    const auto sql = db::filter::toSql(tree.get(), defs, 0, [](const QString &n) { return '"' + n + '"'; },
                                       " COLLATE NOCASE");
    EXPECT_FALSE(sql.where.contains("1=1"));
    EXPECT_EQ(sql.values, QVariantList({QString("x') OR 1=1 --"), qint64(7)}));
    EXPECT_EQ(codes("Omschrijving = 'x'') OR 1=1 --'", 0).join(','), "");
}

TEST_F(FilterTest, FilterAppliesFromOpenAndToWalksBothWays)
{
    db::Table u(env.database.get(), "art");
    u.setFilter("Actief = true");
    u.setFiltered(true);
    u.setBlockSize(2);
    u.open();
    EXPECT_EQ(column(u, "Kode").join(','), "1,2,4,6");
    EXPECT_EQ(u.recordCount(), 4);
    u.last();
    u.prior();
    EXPECT_EQ(u.fieldByName("Kode").asInteger(), 4);
    EXPECT_EQ(u.recNo(), 3);
    EXPECT_TRUE(u.locate("Kode", 6));
    EXPECT_FALSE(u.locate("Kode", 3));
}

} // namespace
