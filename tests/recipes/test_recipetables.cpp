// Recipes' and purchasing's table definitions.

#include "recipes/recipetables.h"
#include "core/tablecatalog.h"

#include "core/programroot.h"
#include "platform/db/db.h"

#include "tablefixture.h"
#include "testenv.h"

#include <memory>

#include <gtest/gtest.h>

using namespace core;
using namespace tablefixture;

namespace {

TableCatalog recipeCatalog()
{
    TableCatalog c;
    recipes::registerRecipeTables(c);
    return c;
}

} // namespace

TEST(RecipeTables, AreSound)
{
    const TableCatalog c = recipeCatalog();
    EXPECT_TRUE(c.problems().isEmpty()) << c.problems().join("\n").toStdString();
}

TEST(RecipeTables, ServeTheIndexesTheirReadersAskFor)
{
    const TableCatalog c = recipeCatalog();
    const struct {
        const char *table;
        const char *fields;
    } needs[] = {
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
    };
    for (const auto &n : needs) {
        const db::TableDef *t = c.table(n.table);
        ASSERT_NE(t, nullptr) << n.table;
        EXPECT_TRUE(servesIndexFields(*t, n.fields)) << n.table << " on " << n.fields;
    }
}

TEST(RecipeTables, NamedIndexesLeadWithTheFieldsTheirNamesPromise)
{
    const TableCatalog c = recipeCatalog();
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
    for (const auto &k : cases) {
        const db::TableDef *t = c.table(k.table);
        ASSERT_NE(t, nullptr) << k.table;
        const db::IndexDef *i = t->index(k.index);
        ASSERT_NE(i, nullptr) << k.table << " " << k.index;
        EXPECT_EQ(i->fields.first(), k.firstField) << k.table << " " << k.index;
    }
    // A wholesaler holds a raw material at most once.
    EXPECT_EQ(c.table("ass.db")->primaryKey.size(), 2);
}

TEST(RecipeTables, AWholesalerHoldsARawMaterialOnceAndCodesAreUnique)
{
    FreshFolder folder("ass", recipeCatalog());
    db::Table assortment(&folder.database, "ass.db");
    assortment.open();
    addRow(assortment, {{"GrondstofNummer", 40}, {"GroothandelNummer", 1}, {"Aantal", 2.0}});
    addRow(assortment, {{"GrondstofNummer", 40}, {"GroothandelNummer", 2}, {"Aantal", 1.0}});
    EXPECT_TRUE(refusedAsKeyViolation(assortment, {{"GrondstofNummer", 40}, {"GroothandelNummer", 1}}));

    db::Table rawMaterials(&folder.database, "gsn.DB");
    rawMaterials.open();
    addRow(rawMaterials, {{"Kode", "MEEL"}, {"Omschrijving", "Tarwebloem"}});
    EXPECT_TRUE(refusedAsKeyViolation(rawMaterials, {{"Kode", "MEEL"}, {"Omschrijving", "Roggebloem"}}));
}
