// The table catalogue and the core's own tables.

#include "core/tabellen/kerntabellen.h"
#include "core/tabellen/tabelcatalogus.h"

#include "tablefixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace core;
using namespace core::fields;

using CoreTables = tablefixture::SubsystemTables<registerCoreTables>;

// Asking for a table ignores case and a ".DB" extension, and the definition found keeps the name
// it was added with.
TEST(TableCatalog, FindsTablesByNameOrFileNameWithoutRegardToCase)
{
    TableCatalog c;
    c.addTable("catalogue", TableFolder::Company, table("art", {integer("Kode")}, "Kode"));
    for (const char *name : {"art", "Art", "art.DB", "Art.db", "ART.DB"}) {
        ASSERT_NE(c.table(name), nullptr) << name;
        EXPECT_EQ(c.table(name)->name, "art");
    }
    // The whole name has to match: neither a longer name that starts with "art" nor a part of it
    // finds the table.
    EXPECT_EQ(c.table("artgpn"), nullptr);
    EXPECT_EQ(c.table("ar"), nullptr);
}

// Tables and work tables share one set of names, compared without regard to case. The three
// refusals cover a table against a table, a work table against a table, and a table against a work
// table.
TEST(TableCatalog, RefusesATableOrWorkTableNamedTwice)
{
    TableCatalog c;
    c.addTable("catalogue", TableFolder::Company, table("art", {integer("Kode")}, "Kode"));
    c.addWorkTable("catalogue", TableFolder::Company, "TmpKtag");
    EXPECT_THROW(c.addTable("orders", TableFolder::Company, table("ART", {integer("Kode")}, "Kode")),
                 std::logic_error);
    EXPECT_THROW(c.addWorkTable("orders", TableFolder::Company, "Art"), std::logic_error);
    EXPECT_THROW(c.addTable("orders", TableFolder::Company, table("tmpktag", {integer("Kode")}, "Kode")),
                 std::logic_error);
    // A refused addition leaves the catalogue as it was.
    EXPECT_EQ(c.tables().size(), 1);
    EXPECT_EQ(c.workTables().size(), 1);
}

TEST(TableCatalog, WorkTablesAreListedByNameOnly)
{
    TableCatalog c;
    c.addWorkTable("production", TableFolder::Company, "TmpEtike");
    // A work table has no definition in the catalogue, so table() does not find it;
    // findWorkTable() does, again ignoring case and extension.
    EXPECT_EQ(c.table("TmpEtike.db"), nullptr);
    ASSERT_NE(c.findWorkTable("tmpetike.DB"), nullptr);
    EXPECT_EQ(c.findWorkTable("tmpetike.DB")->owner, "production");
    ASSERT_EQ(c.workTables().size(), 1);
    EXPECT_EQ(c.workTables().first().name, "TmpEtike");
    EXPECT_EQ(c.workTables().first().folder, TableFolder::Company);
}

TEST(TableCatalog, ReportsFaultyDefinitions)
{
    // Each definition has exactly one fault, so the count of one also shows that a fault is not
    // reported twice or under a second heading.
    struct Case {
        const char *what;
        db::TableDef def;
        const char *expected; // part of the one problem reported
    } cases[] = {
        {"key field missing", table("a", {integer("Kode")}, "Nummer"), "key field Nummer"},
        {"index field missing", table("b", {integer("Kode")}, "Kode", {index("OpNaam", "Naam")}),
         "missing field Naam"},
        {"text without size", table("c", {integer("Kode"), text("Naam", 0)}, "Kode"), "without size"},
        {"field twice", table("d", {integer("Kode"), real("kode")}, "Kode"), "twice"},
        {"index twice", table("e", {integer("Kode")}, "Kode", {index("X", "Kode"), index("x", "Kode")}),
         "named twice"},
    };
    for (const Case &c : cases) {
        // A new catalogue for each case keeps the problems of one definition out of the next.
        TableCatalog cat;
        cat.addTable("core", TableFolder::Company, c.def);
        const QStringList problems = cat.problems();
        // Guards problems[0] below; a failure here ends the test, so later cases are not tried.
        ASSERT_EQ(problems.size(), 1) << c.what << ": " << problems.join(" | ").toStdString();
        EXPECT_TRUE(problems[0].contains(c.expected)) << c.what << ": " << problems[0].toStdString();
    }
}

TEST(TableCatalog, IndexFieldsAreServedByAKeyOrIndexThatBeginsWithThem)
{
    // The fields asked for must be the first fields of the key or of one index, in the same order.
    // Here those are OrderNummer, RegelNummer for the key and ArtikelKode, OrderNummer for the
    // index.
    const db::TableDef t = table("ordrg", {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode")},
                                 "OrderNummer;RegelNummer", {index("OpArtikel", "ArtikelKode;OrderNummer")});
    EXPECT_TRUE(servesIndexFields(t, "OrderNummer"));
    EXPECT_TRUE(servesIndexFields(t, "ordernummer;regelnummer"));
    EXPECT_TRUE(servesIndexFields(t, "ArtikelKode"));
    // RegelNummer is in the key, but only in second place.
    EXPECT_FALSE(servesIndexFields(t, "RegelNummer"));
    // The key continues with RegelNummer after OrderNummer, and the index starts with ArtikelKode,
    // so neither begins with this pair.
    EXPECT_FALSE(servesIndexFields(t, "OrderNummer;ArtikelKode"));
    // Three fields are more than the key or the index has; the two are not combined.
    EXPECT_FALSE(servesIndexFields(t, "OrderNummer;RegelNummer;ArtikelKode"));
    EXPECT_FALSE(servesIndexFields(t, ""));
}

TEST_F(CoreTables, CompanyListAndSystemTableLiveInTheirOwnFolders)
{
    tablefixture::expectSound(c);

    const CatalogTable *bdrksn = c.find("bdrksn.DB");
    ASSERT_NE(bdrksn, nullptr);
    EXPECT_EQ(bdrksn->folder, TableFolder::CompanyList);
    EXPECT_EQ(bdrksn->def.primaryKey, QStringList{"Nummer"});
    // Every reader locates the company on Nummer = HuidigBedrijfsNummer.
    EXPECT_EQ(bdrksn->def.fields.first().name, "Nummer");
    EXPECT_EQ(bdrksn->def.fields.first().type, db::FieldType::Integer);

    const CatalogTable *systeem = c.find("Systeem.db");
    ASSERT_NE(systeem, nullptr);
    EXPECT_EQ(systeem->folder, TableFolder::QelReken);
    EXPECT_NE(systeem->def.field("Soort"), nullptr);

    // The core registers no tables for the company folder; a table added there by mistake fails
    // here.
    EXPECT_TRUE(c.tables(TableFolder::Company).isEmpty());
}

TEST_F(CoreTables, CompanyFieldsThatOtherSubsystemsReadAreThere)
{
    const db::TableDef *t = c.table("bdrksn");
    // Stops the test before t is dereferenced in the loop below.
    ASSERT_NE(t, nullptr);
    // A sample across the readers: counters, VAT, layout offsets, ledger
    // accounts, and the ten customer selection captions.
    for (const char *name : {"LaatsteFaktuurNummer", "LaatsteOrderNummer", "BTWHoog", "PrijsExclusiefBTWKeuze",
                             "BovenDebiteur", "GBNummerKas", "DebSelectieOmschrijving1",
                             "DebSelectieOmschrijving10", "BaklijstNewPageProdgrp"})
        EXPECT_NE(t->field(name), nullptr) << name;
    // The captions run from 1 to 10. This marks the upper end, so an eleventh one has to be a
    // deliberate change here too.
    EXPECT_EQ(t->field("DebSelectieOmschrijving11"), nullptr);
}
