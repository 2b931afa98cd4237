// Invoicing's table definitions.

#include "invoicing/invoicetables.h"
#include "core/tablecatalog.h"

#include "core/programroot.h"
#include "platform/db/db.h"

#include "tablefixture.h"
#include "testenv.h"

#include <memory>

#include <QDate>
#include <gtest/gtest.h>

using namespace core;
using namespace tablefixture;

namespace {

TableCatalog invoiceCatalog()
{
    TableCatalog c;
    invoicing::registerInvoiceTables(c);
    return c;
}

} // namespace

TEST(InvoiceTables, AreSound)
{
    const TableCatalog c = invoiceCatalog();
    EXPECT_TRUE(c.problems().isEmpty()) << c.problems().join("\n").toStdString();
}

TEST(InvoiceTables, BookkeepingTablesLiveInTheBookkeepingFolder)
{
    const TableCatalog c = invoiceCatalog();
    QStringList bookkeeping;
    for (const CatalogTable *t : c.tables(TableFolder::Bookkeeping))
        bookkeeping << t->def.name.toLower();
    bookkeeping.sort();
    EXPECT_EQ(bookkeeping, (QStringList{"debprs", "doorbdeb", "doorbgbr"}));
    const db::TableDef *debprs = c.table("Debprs.DB");
    EXPECT_TRUE(debprs->field("DebiteurNummer")->required);
    EXPECT_TRUE(debprs->field("Naam1")->required);
}

TEST(InvoiceTables, ServeTheIndexesTheirReadersAskFor)
{
    const TableCatalog c = invoiceCatalog();
    const struct {
        const char *table;
        const char *fields;
    } needs[] = {
        {"fkrvrzpo.DB", "FaktuurNummer;OrderNummer;RegelNummer;ArtikelKode"},
        {"fkrvrzpa.DB", "FaktuurNummer;ArtikelKode;Prijs"},
        {"fkrwk.db", "FaktuurNummer;ArtikelKode;Prijs"},
        {"ftrrgr.DB", "FaktuurNummer"},
        {"omzstat.db", "DebiteurNummer;ArtikelgroepKode;Datum"},
        {"omzsum.db", "DebiteurNummer;ArtikelgroepKode"},
        {"Uren.DB", "Datum;TafelNr"},
        {"Uren.DB", "TafelNr;Datum"},
        {"DoorbDeb.db", "Faktnr"},
        {"DoorbGbr.db", "rekeningnummer;FaktDatum;periode;Boekjaar"},
        {"Debprs.DB", "DebiteurNummer"},
    };
    for (const auto &n : needs) {
        const db::TableDef *t = c.table(n.table);
        ASSERT_NE(t, nullptr) << n.table;
        EXPECT_TRUE(servesIndexFields(*t, n.fields)) << n.table << " on " << n.fields;
    }
}

TEST(InvoiceTables, MergedInvoiceRowsAreKeyedByDiscountToo)
{
    // One row per invoice, article, price and discount: the key must let the
    // same article at the same price with two discounts make two rows.
    const TableCatalog c = invoiceCatalog();
    for (const char *name : {"fkrvrzpa", "fkrwk"}) {
        const db::TableDef *t = c.table(name);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->primaryKey.contains("Korting")) << name;
    }
}

TEST(InvoiceTables, RunTimeWorkTablesAreListedNotDefined)
{
    const TableCatalog c = invoiceCatalog();
    for (const char *name : {"TempTaf.Db", "TmpKLLum.db"}) {
        EXPECT_EQ(c.table(name), nullptr) << name;
        EXPECT_NE(c.findWorkTable(name), nullptr) << name;
    }
}

TEST(InvoiceTables, OneArticleAtOnePriceWithTwoDiscountsMakesTwoRows)
{
    FreshFolder folder("fkrvrzpa", invoiceCatalog());
    for (const char *name : {"fkrvrzpa.DB", "fkrwk.db"}) {
        SCOPED_TRACE(name);
        db::Table rows(&folder.database, name);
        rows.open();
        addRow(rows, {{"FaktuurNummer", 7}, {"ArtikelKode", 1}, {"Prijs", 1.25}, {"Korting", 0.0}});
        addRow(rows, {{"FaktuurNummer", 7}, {"ArtikelKode", 1}, {"Prijs", 1.25}, {"Korting", 5.0}});
        addRow(rows, {{"FaktuurNummer", 7}, {"ArtikelKode", 1}, {"Prijs", 1.3}, {"Korting", 0.0}});
        EXPECT_TRUE(refusedAsKeyViolation(rows, {{"FaktuurNummer", 7}, {"ArtikelKode", 1}, {"Prijs", 1.25},
                                                 {"Korting", 5.0}}));
        EXPECT_EQ(rows.recordCount(), 3);
    }
}

TEST(InvoiceTables, HoursHoldOneRowPerDateAndSalesTable)
{
    FreshFolder folder("uren", invoiceCatalog());
    db::Table hours(&folder.database, "Uren.DB");
    hours.open();
    addRow(hours, {{"Datum", QDate(2024, 5, 3)}, {"TafelNr", 1}, {"Uren", 4.5}});
    addRow(hours, {{"Datum", QDate(2024, 5, 3)}, {"TafelNr", 2}, {"Uren", 3.0}});
    EXPECT_TRUE(refusedAsKeyViolation(hours, {{"Datum", QDate(2024, 5, 3)}, {"TafelNr", 1}, {"Uren", 1.0}}));
}
