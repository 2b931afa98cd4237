// Invoicing's table definitions.

#include "invoicing/invoicetables.h"

#include "tablefixture.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace core;
using namespace tablefixture;

using InvoiceTables = SubsystemTables<invoicing::registerInvoiceTables>;

TEST_F(InvoiceTables, AreSound)
{
    // The fixture checks the whole catalogue in c here; the tests below pin down the names, keys
    // and folders that other invoicing code relies on.
    expectSound(c);
}

TEST_F(InvoiceTables, BookkeepingTablesLiveInTheBookkeepingFolder)
{
    // Names are lowered and sorted, so neither the order of registration nor the spelling matters.
    // The list is compared whole: one table more or one less in this folder fails the test.
    QStringList bookkeeping;
    for (const CatalogTable *t : c.tables(TableFolder::Bookkeeping))
        bookkeeping << t->def.name.toLower();
    bookkeeping.sort();
    EXPECT_EQ(bookkeeping, (QStringList{"debprs", "doorbdeb", "doorbfkt", "doorbgbr"}));
    const db::TableDef *debprs = c.table("Debprs.DB");
    EXPECT_TRUE(debprs->field("DebiteurNummer")->required);
    EXPECT_TRUE(debprs->field("Naam1")->required);
}

TEST_F(InvoiceTables, ServeTheIndexesTheirReadersAskFor)
{
    // Each pair is a table and the fields a reader sorts or searches on, in that order. Field
    // order counts, which is why Uren.DB is asked for twice: once by date and then table, once the
    // other way round.
    expectServed(c, {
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
        {"fkrlum", "Faktnr;OrderNummer"},
        {"DoorbFkt", "Faktnr;OrderNummer"},
    });
}

TEST_F(InvoiceTables, MergedInvoiceRowsAreKeyedByDiscountToo)
{
    // One row per invoice, article, price and discount: the key must let the
    // same article at the same price with two discounts make two rows.
    for (const char *name : {"fkrvrzpa", "fkrwk"}) {
        const db::TableDef *t = c.table(name);
        ASSERT_NE(t, nullptr);
        // This looks at the definition alone; OneArticleAtOnePriceWithTwoDiscountsMakesTwoRows
        // below tries the same key on stored rows.
        EXPECT_TRUE(t->primaryKey.contains("Korting")) << name;
    }
}

TEST_F(InvoiceTables, RunTimeWorkTablesAreListedNotDefined)
{
    // For these names table() gives null while findWorkTable() knows them, so code that creates
    // tables from the catalogue's definitions has nothing to create them from.
    for (const char *name : {"TempTaf.Db", "TmpKLLum.db"}) {
        EXPECT_EQ(c.table(name), nullptr) << name;
        EXPECT_NE(c.findWorkTable(name), nullptr) << name;
    }
}

TEST_F(InvoiceTables, OneArticleAtOnePriceWithTwoDiscountsMakesTwoRows)
{
    FreshFolder folder("fkrvrzpa", c);
    for (const char *name : {"fkrvrzpa.DB", "fkrwk.db"}) {
        SCOPED_TRACE(name);
        db::Table rows(&folder.database, name);
        rows.open();
        // The second row differs from the first in Korting alone, the third in Prijs. The fourth
        // repeats the second in all four fields, so it is refused and the count stays at 3.
        addRow(rows, {{"FaktuurNummer", 7}, {"ArtikelKode", 1}, {"Prijs", 1.25}, {"Korting", 0.0}});
        addRow(rows, {{"FaktuurNummer", 7}, {"ArtikelKode", 1}, {"Prijs", 1.25}, {"Korting", 5.0}});
        addRow(rows, {{"FaktuurNummer", 7}, {"ArtikelKode", 1}, {"Prijs", 1.3}, {"Korting", 0.0}});
        EXPECT_TRUE(refusedAsKeyViolation(rows, {{"FaktuurNummer", 7}, {"ArtikelKode", 1}, {"Prijs", 1.25},
                                                 {"Korting", 5.0}}));
        EXPECT_EQ(rows.recordCount(), 3);
    }
}

TEST_F(InvoiceTables, HoursHoldOneRowPerDateAndSalesTable)
{
    FreshFolder folder("uren", c);
    db::Table hours(&folder.database, "Uren.DB");
    hours.open();
    addRow(hours, {{"Datum", QDate(2024, 5, 3)}, {"TafelNr", 1}, {"Uren", 4.5}});
    addRow(hours, {{"Datum", QDate(2024, 5, 3)}, {"TafelNr", 2}, {"Uren", 3.0}});
    // Other hours do not make another row: date and TafelNr equal the first row's, so 1.0 is
    // refused beside the stored 4.5.
    EXPECT_TRUE(refusedAsKeyViolation(hours, {{"Datum", QDate(2024, 5, 3)}, {"TafelNr", 1}, {"Uren", 1.0}}));
}

TEST_F(InvoiceTables, TheNumberRecordAndTheOutboxLiveInTheCompanyFolder)
{
    for (const char *name : {"fkrnum", "fkrlum"}) {
        const CatalogTable *t = c.find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->folder, TableFolder::Company) << name;
    }
    const db::TableDef *fkrnum = c.table("fkrnum");
    // A fatal check, because the next lines read fields[0], which an empty list does not have.
    ASSERT_EQ(fkrnum->fields.size(), 1);
    EXPECT_EQ(fkrnum->fields[0].name, "LaatsteFaktuurNummer");
    EXPECT_EQ(fkrnum->fields[0].type, db::FieldType::Integer);
}

TEST_F(InvoiceTables, AnOrderIsTransferredOncePerInvoice)
{
    // The same order under two invoices is two transfers; twice under one is refused.
    FreshFolder folder("doorbfkt", c);
    // DoorbFkt belongs to the bookkeeping folder, and this test creates it before opening it,
    // unlike the tests on fkrvrzpa and Uren.DB.
    folder.database.createTable(*c.table("DoorbFkt"));
    db::Table ledger(&folder.database, "DoorbFkt");
    ledger.open();
    // Both rows carry order 7, so a key on OrderNummer alone would refuse the second.
    addRow(ledger, {{"Faktnr", 10}, {"OrderNummer", 7}});
    addRow(ledger, {{"Faktnr", 11}, {"OrderNummer", 7}});
    EXPECT_TRUE(refusedAsKeyViolation(ledger, {{"Faktnr", 10}, {"OrderNummer", 7}}));
}
