// The catalogue's table definitions.

#include "catalogue/catalogtables.h"

#include "tablefixture.h"

#include <gtest/gtest.h>

using namespace core;
using namespace tablefixture;

using CatalogueTables = SubsystemTables<catalogue::registerCatalogueTables>;

// Checks the table definitions that the catalogue registers, and then the keys of real tables made
// from them. Most tests only read the definitions in c: folder, owner, field order, keys and
// indexes. The last two open a table in a fresh folder and add rows, to show that a primary key
// really refuses a second row.
TEST_F(CatalogueTables, AreSoundAndLiveInTheCompanyFolder)
{
    expectSound(c);
    // With an empty list the loop below would pass without checking a single table.
    EXPECT_FALSE(c.tables().isEmpty());
    for (const CatalogTable &t : c.tables()) {
        EXPECT_EQ(t.folder, TableFolder::Company) << t.def.name.toStdString();
        EXPECT_EQ(t.owner, "catalogue");
        EXPECT_FALSE(t.def.primaryKey.isEmpty()) << t.def.name.toStdString();
    }
}

TEST_F(CatalogueTables, ArticlesHave47FieldsKeyKodeAndTheDescriptionIndex)
{
    const db::TableDef *art = c.table("Art.DB");
    // The lines below dereference the pointer, so a missing table has to end the test here.
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->fields.size(), 47);
    EXPECT_EQ(art->primaryKey, QStringList{"Kode"});
    const db::IndexDef *byName = art->index("OpOmschrijving");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->fields, QStringList{"Omschrijving"});
    // Field names with a percent sign are part of the record as the original kept it.
    EXPECT_NE(art->field("DiverseKosten%"), nullptr);
    EXPECT_NE(art->field("WinstOpslag%"), nullptr);
}

TEST_F(CatalogueTables, CustomersHave47FieldsInTheirNumberedOrder)
{
    const db::TableDef *debavl = c.table("DEBAVL.DB");
    ASSERT_NE(debavl, nullptr);
    // Ends the test on a wrong count, because fields[46] below exists only with 47 fields. The
    // list counts from 1 and the array from 0, so number 18 is fields[17].
    ASSERT_EQ(debavl->fields.size(), 47);
    EXPECT_EQ(debavl->primaryKey, QStringList{"DebiteurNummer"});
    // Fixed points of the numbered list: 1, 18, 31, 32..41, 42, 47.
    EXPECT_EQ(debavl->fields[0].name, "DebiteurNummer");
    EXPECT_EQ(debavl->fields[17].name, "RouteKode");
    EXPECT_EQ(debavl->fields[30].name, "OpBakmatrix");
    EXPECT_EQ(debavl->fields[31].name, "SelectieVeld1");
    EXPECT_EQ(debavl->fields[40].name, "SelectieVeld10");
    EXPECT_EQ(debavl->fields[41].name, "PrijsNiveau");
    EXPECT_EQ(debavl->fields[46].name, "CommissiePerc");
}

// What the windows and reports order, range or link these tables on.
TEST_F(CatalogueTables, ServeTheIndexesTheirReadersAskFor)
{
    // Each pair is a table and the fields it is read by, in order. "Zoekveld2" is asked for
    // separately because an index that starts with Zoekveld1 does not order rows by Zoekveld2
    // alone.
    expectServed(c, {
        {"art.DB", "Kode"},
        {"art.DB", "Omschrijving"},
        {"prdgpn.DB", "Kode"},
        {"artgpn.db", "Kode"},
        {"rts.db", "Kode"},
        {"str.db", "Kode"},
        {"strign.DB", "SorteringKode;VolgNr"},
        {"debavl.DB", "DebiteurNummer"},
        {"debavl.DB", "Zoekveld1;Zoekveld2"},
        {"debavl.DB", "Zoekveld2"},
        {"Aanvdeb.db", "Debiteurnummer"},
        {"titaan.db", "Kode"},
        {"debkrtar.db", "DebiteurNummer;ArtikelKode"},
        {"debkrtag.db", "DebiteurNummer;ArtikelgroepKode"},
        {"artprsnv.db", "ArtikelKode;PrijsNiveau"},
        {"artprsac.db", "ArtikelKode"},
    });
}

TEST_F(CatalogueTables, TheGroupDiscountWorkTableIsListedNotDefined)
{
    EXPECT_EQ(c.table("TmpKtag.db"), nullptr);
    // The work table is found through its own lookup, while table() above returns null for it.
    ASSERT_NE(c.findWorkTable("TmpKtag.db"), nullptr);
    EXPECT_EQ(c.findWorkTable("TmpKtag.db")->folder, TableFolder::Company);
}

TEST_F(CatalogueTables, ASecondArticleWithTheSameCodeIsAKeyViolation)
{
    FreshFolder folder("art", c);
    db::Table art(&folder.database, "art.DB");
    art.open();
    addRow(art, {{"Kode", 1}, {"Omschrijving", "Tarwebrood"}});
    // The description differs, so only the repeated code can be the reason for the refusal. The
    // same description passes under code 2.
    EXPECT_TRUE(refusedAsKeyViolation(art, {{"Kode", 1}, {"Omschrijving", "Witbrood"}}));
    addRow(art, {{"Kode", 2}, {"Omschrijving", "Witbrood"}});
    EXPECT_EQ(art.recordCount(), 2);
}

TEST_F(CatalogueTables, OnePriceAgreementPerCustomerPerArticle)
{
    FreshFolder folder("debkrtar", c);
    db::Table agreements(&folder.database, "Debkrtar.db");
    agreements.open();
    addRow(agreements, {{"DebiteurNummer", 10}, {"ArtikelKode", 1}, {"Prijs", 1.25}});
    addRow(agreements, {{"DebiteurNummer", 10}, {"ArtikelKode", 2}, {"Prijs", 1.5}});
    addRow(agreements, {{"DebiteurNummer", 11}, {"ArtikelKode", 1}, {"Korting", 5.0}});
    // The key is the pair of customer and article: (10, 1), (10, 2) and (11, 1) each share a value
    // and are accepted, but a second (10, 1) is refused whatever its price.
    EXPECT_TRUE(refusedAsKeyViolation(agreements, {{"DebiteurNummer", 10}, {"ArtikelKode", 1}, {"Prijs", 2.0}}));
}
