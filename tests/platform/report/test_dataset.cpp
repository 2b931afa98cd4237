// A report straight over a table of the engine: grouping, footers on the
// group's last row, a range narrowing what prints.

#include "platform/db/fields.h"
#include "../db/fixtures.h"
#include "platform/report/datasetcursor.h"
#include "platform/report/report.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Standing orders of three customers.
struct Env : dbtest::Env {
    // Creates and fills the table through a db::Table of its own, which is gone when the
    // constructor ends; the tests then open theirs on the same database.
    Env() : dbtest::Env(QStringLiteral("db"))
    {
        db::TableDef d;
        d.name = QStringLiteral("stdbst");
        d.fields = {db::fields::field("DebiteurNummer", db::FieldType::Integer), db::fields::field("ArtikelKode", db::FieldType::Integer),
                    db::fields::field("Aantal", db::FieldType::Float)};
        // The key runs customer first, then article, so a customer's orders come out together. The
        // report starts a new group when the customer changes, and setRange() and findKey() take
        // their values in this same order.
        d.primaryKey = {QStringLiteral("DebiteurNummer"), QStringLiteral("ArtikelKode")};
        database->createTable(d);
        db::Table t(database.get(), QStringLiteral("stdbst"));
        t.open();
        const int rows[][3] = {{5, 100, 2}, {5, 150, 3}, {5, 300, 1}, {7, 100, 4}, {9, 120, 6}};
        for (const auto &r : rows) {
            t.append();
            t.fieldByName("DebiteurNummer").setAsInteger(r[0]);
            t.fieldByName("ArtikelKode").setAsInteger(r[1]);
            t.fieldByName("Aantal").setAsFloat(r[2]);
            t.post();
        }
    }
};

} // namespace

TEST(ReportOverTable, GroupsFootersAndRange)
{
    Env env;
    db::Table t(env.database.get(), QStringLiteral("stdbst"));
    t.open();
    DatasetCursor cursor(t);
    Report r;
    r.setDataSet(&cursor);
    Group *g = r.addGroup(QStringLiteral("Klant"), QStringLiteral("DebiteurNummer"), 5);
    // Each customer starts a page, so the rows for 5, 7 and 9 give the three pages counted below.
    g->header()->setForceNewPage(true);
    g->header()->addField("k", "DebiteurNummer", QRectF(0, 0, 20, 5))->setCaption("Klant ");
    r.addBand(BandType::Detail, QStringLiteral("Regel"), 5)->addField("a", "ArtikelKode", QRectF(0, 0, 20, 5));
    // The footer must show the group's last row, not the next customer's first. Customer 5 ends
    // with article 300 and sums 2 + 3 + 1 = 6,00.
    Band *f = g->addFooter(QStringLiteral("Voet"), 5);
    f->addField("l", "ArtikelKode", QRectF(0, 0, 20, 5))->setCaption("laatste ");
    f->addSum("s", "Aantal", QRectF(30, 0, 20, 5), "0.00");
    r.prepare();
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(r.pages()[0].text(), "Klant 5\n100\n150\n300\nlaatste 300\t6,00");
    EXPECT_EQ(r.pages()[1].text(), "Klant 7\n100\nlaatste 100\t4,00");
    EXPECT_EQ(r.pages()[2].text(), "Klant 9\n120\nlaatste 120\t6,00");

    // Customers 5 to 5 and articles 100 to 200.
    t.setRange({5, 100}, {5, 200});
    // The second run must start its sums afresh and see the narrowed table through the same
    // cursor. Article 300 now falls outside, so the last article is 150 and the sum 2 + 3 = 5,00.
    r.prepare();
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(r.text(), "Klant 5\n100\n150\nlaatste 150\t5,00");
}

TEST(ReportOverTable, FieldValuesAreTheTypedValuesAndBlankOrUnknownFieldsNone)
{
    Env env;
    db::Table t(env.database.get(), QStringLiteral("stdbst"));
    t.open();
    ASSERT_TRUE(t.findKey({7, 100}));
    t.edit();
    t.fieldByName("Aantal").clear();
    t.post();
    DatasetCursor cursor(t);
    const struct {
        int klant, artikel;
        QVariant aantal;
    } rows[] = {{5, 100, 2.0}, {5, 150, 3.0}, {5, 300, 1.0}, {7, 100, QVariant()}, {9, 120, 6.0}};
    cursor.first();
    for (const auto &r : rows) {
        ASSERT_FALSE(cursor.eof());
        EXPECT_EQ(cursor.value("DebiteurNummer"), QVariant(r.klant));
        // QVariant compares an int and a double by number, so the type needs a check of its own.
        EXPECT_EQ(cursor.value("DebiteurNummer").metaType().id(), QMetaType::Int);
        EXPECT_EQ(cursor.value("ArtikelKode"), QVariant(r.artikel));
        EXPECT_EQ(cursor.value("Aantal").isValid(), r.aantal.isValid()) << r.klant << " " << r.artikel;
        if (r.aantal.isValid()) {
            EXPECT_EQ(cursor.value("Aantal"), r.aantal);
            EXPECT_EQ(cursor.value("Aantal").metaType().id(), QMetaType::Double);
        }
        EXPECT_FALSE(cursor.value("Onbekend").isValid());
        cursor.next();
    }
    EXPECT_TRUE(cursor.eof());
    // Past the last row a known field has no value either, rather than keeping that of the last
    // row.
    EXPECT_FALSE(cursor.value("DebiteurNummer").isValid());
}
