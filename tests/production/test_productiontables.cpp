// The production documents' table definitions.

#include "production/productiontables.h"
#include "core/tablecatalog.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

TableCatalog productionCatalog()
{
    TableCatalog c;
    production::registerProductionTables(c);
    return c;
}

} // namespace

TEST(ProductionTables, AreSoundAndComeWithTheCompanyFolder)
{
    const TableCatalog c = productionCatalog();
    EXPECT_TRUE(c.problems().isEmpty()) << c.problems().join("\n").toStdString();
    for (const char *name : {"baklst.db", "Bklgrdst.db", "drgstf.db"}) {
        const CatalogTable *t = c.find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->folder, TableFolder::Company);
    }
}

TEST(ProductionTables, TheProductionListGroupsByItsFourKeyFields)
{
    const TableCatalog c = productionCatalog();
    const db::TableDef *baklst = c.table("baklst.db");
    ASSERT_NE(baklst, nullptr);
    QStringList firstFour;
    for (int i = 0; i < 4; ++i)
        firstFour << baklst->fields[i].name;
    EXPECT_EQ(baklst->primaryKey, firstFour);
}

TEST(ProductionTables, WorkTablesDefinedByTheirWindowsAreListedNotDefined)
{
    const TableCatalog c = productionCatalog();
    for (const char *name : {"TempTab.Db", "bakmtrx.DB", "TmpEtike.db"}) {
        EXPECT_EQ(c.table(name), nullptr) << name;
        EXPECT_NE(c.findWorkTable(name), nullptr) << name;
    }
}
