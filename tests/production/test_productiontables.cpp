// The production documents' table definitions.

#include "production/productiontables.h"

#include "tablefixture.h"

#include <gtest/gtest.h>

using namespace core;
using namespace tablefixture;

using ProductionTables = SubsystemTables<production::registerProductionTables>;

// The table names are passed in mixed case and with their extension, just as the catalogue is
// asked for them here.
TEST_F(ProductionTables, AreSoundAndComeWithTheCompanyFolder)
{
    expectSound(c);
    for (const char *name : {"baklst.db", "Bklgrdst.db", "drgstf.db"}) {
        // This stops the test on a missing table, because the next line reads through the pointer.
        const CatalogTable *t = c.find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->folder, TableFolder::Company);
    }
}

TEST_F(ProductionTables, TheProductionListGroupsByItsFourKeyFields)
{
    const db::TableDef *baklst = c.table("baklst.db");
    ASSERT_NE(baklst, nullptr);
    QStringList firstFour;
    for (int i = 0; i < 4; ++i)
        firstFour << baklst->fields[i].name;
    // List equality also compares order, so the key must name these four fields in the order in
    // which the table defines them.
    EXPECT_EQ(baklst->primaryKey, firstFour);
}

TEST_F(ProductionTables, WorkTablesDefinedByTheirWindowsAreListedNotDefined)
{
    for (const char *name : {"TempTab.Db", "bakmtrx.DB", "TmpEtike.db"}) {
        // A work table is known by name only: table() gives no definition for it, while
        // findWorkTable() does find it.
        EXPECT_EQ(c.table(name), nullptr) << name;
        EXPECT_NE(c.findWorkTable(name), nullptr) << name;
    }
}
