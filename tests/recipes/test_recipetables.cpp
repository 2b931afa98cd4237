// Recipes' and purchasing's table definitions.

#include "recipes/recipetables.h"

#include "tablefixture.h"

#include <gtest/gtest.h>

using namespace core;
using namespace tablefixture;

using RecipeTables = SubsystemTables<recipes::registerRecipeTables>;

TEST_F(RecipeTables, AreSound)
{
    expectSound(c);
}

TEST_F(RecipeTables, ServeTheIndexesTheirReadersAskFor)
{
    // The order of fields within an entry matters: OpgeslagenLijnen and the recipe peer ask recign
    // for "ArtikelKode;VolgNr", and a range on ArtikelKode alone then yields one recipe's lines in
    // VolgNr order.
    expectServed(c, {
        {"gsn.DB", "Kode"},
        {"rec.db", "ArtikelKode"},
        {"recign.DB", "ArtikelKode;VolgNr"},
        {"recp.DB", "ProduktiegroepKode"},
        {"recpign.db", "ProduktiegroepKode;VolgNr"},
        {"grh.db", "GroothandelNummer"},
        {"inkgsn.db", "Grstvolgnr"},
        {"ass.db", "GroothandelNummer"},
        {"bsl.db", "BestVolgNr"},
        {"bsltot.db", "BestVolgNr"},
    });
}

TEST_F(RecipeTables, NamedIndexesLeadWithTheFieldsTheirNamesPromise)
{
    const struct {
        const char *table;
        const char *index;
        const char *firstField;
    } cases[] = {
        {"grh.db", "OpNaam", "Naam"},
        {"inkgsn.db", "OpGroothandel", "Grstgrhnd"},
        {"inkgsn.db", "OpGroothandelEnOms", "Grstgrhnd"},
        {"ass.db", "OpGroothandel", "GroothandelNummer"},
        {"ass.db", "OpGroothandelEnAssOms", "GroothandelNummer"},
        {"bsl.db", "bestelgrthnd", "BestGrhNr"},
        {"bestel.DB", "bordernridx", "BestOrdernr"},
        {"besttot.db", "btodernridx", "BesttOrdernr"},
    };
    // Only the leading field is compared, so OpGroothandel and OpGroothandelEnOms both pass with
    // Grstgrhnd first, whatever fields follow it.
    for (const auto &k : cases) {
        const db::TableDef *t = c.table(k.table);
        // ASSERT, not EXPECT, because the pointer is dereferenced next; a missing table or index
        // ends the whole test, while a wrong first field lets the remaining cases run.
        ASSERT_NE(t, nullptr) << k.table;
        const db::IndexDef *i = t->index(k.index);
        ASSERT_NE(i, nullptr) << k.table << " " << k.index;
        EXPECT_EQ(i->fields.first(), k.firstField) << k.table << " " << k.index;
    }
    // A wholesaler holds a raw material at most once.
    EXPECT_EQ(c.table("ass.db")->primaryKey.size(), 2);
}

TEST_F(RecipeTables, AWholesalerHoldsARawMaterialOnceAndCodesAreUnique)
{
    FreshFolder folder("ass", c);
    // Declared after the folder, so it is destroyed before the database it points to.
    db::Table assortment(&folder.database, "ass.db");
    assortment.open();
    addRow(assortment, {{"GrondstofNummer", 40}, {"GroothandelNummer", 1}, {"Aantal", 2.0}});
    // Same raw material, other wholesaler: 40 with 1 and 40 with 2 may coexist, and only the
    // repeated pair 40 with 1 is refused below.
    addRow(assortment, {{"GrondstofNummer", 40}, {"GroothandelNummer", 2}, {"Aantal", 1.0}});
    EXPECT_TRUE(refusedAsKeyViolation(assortment, {{"GrondstofNummer", 40}, {"GroothandelNummer", 1}}));

    db::Table rawMaterials(&folder.database, "gsn.DB");
    rawMaterials.open();
    addRow(rawMaterials, {{"Kode", "MEEL"}, {"Omschrijving", "Tarwebloem"}});
    // The description differs from the stored row, so the refusal rests on Kode alone.
    EXPECT_TRUE(refusedAsKeyViolation(rawMaterials, {{"Kode", "MEEL"}, {"Omschrijving", "Roggebloem"}}));
}
