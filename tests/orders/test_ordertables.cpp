// The order tables' definitions.

#include "orders/ordertables.h"

#include "tablefixture.h"

#include <gtest/gtest.h>

using namespace core;
using namespace tablefixture;

using OrderTables = SubsystemTables<orders::registerOrderTables>;

namespace {

QStringList names(const QString &list) { return fields::list(list); }

} // namespace

TEST_F(OrderTables, AreSoundAndLiveInTheCompanyFolder)
{
    expectSound(c);
    for (const CatalogTable &t : c.tables()) {
        EXPECT_EQ(t.folder, TableFolder::Company) << t.def.name.toStdString();
        EXPECT_EQ(t.owner, "orders");
    }
}

TEST_F(OrderTables, HeadersHaveTheirKeyAndTheIndexesTheInvoicingRunSelects)
{
    const db::TableDef *ordhg = c.table("ordhg.DB");
    ASSERT_NE(ordhg, nullptr);
    EXPECT_EQ(ordhg->primaryKey, QStringList{"OrderNummer"});

    const db::IndexDef *byOrder = ordhg->index("OpStatusFaktuurDebOrder");
    ASSERT_NE(byOrder, nullptr);
    EXPECT_EQ(byOrder->fields, names("Status;FaktuurKode;DebiteurNummer;OrderNummer"));
    const db::IndexDef *byCustomer = ordhg->index("OpStatusFaktuurDebiteur");
    ASSERT_NE(byCustomer, nullptr);
    EXPECT_EQ(byCustomer->fields, names("Status;FaktuurKode;DebiteurNummer"));

    // The route list ranges (route, 1) .. (route, 99999999) on the first two
    // fields: route code first, then a whole number every order carries.
    const db::IndexDef *byRoute = ordhg->index("OpRoute");
    ASSERT_NE(byRoute, nullptr);
    ASSERT_GE(byRoute->fields.size(), 2);
    EXPECT_EQ(byRoute->fields[0], "RouteKode");
    const db::FieldDef *second = ordhg->field(byRoute->fields[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type, db::FieldType::Integer);
    EXPECT_TRUE(servesIndexFields(*ordhg, "DebiteurNummer"));
}

TEST_F(OrderTables, LinesAreKeyedByOrderLineAndArticle)
{
    const db::TableDef *ordrg = c.table("ordrg.DB");
    ASSERT_NE(ordrg, nullptr);
    EXPECT_EQ(ordrg->primaryKey, names("OrderNummer;RegelNummer;ArtikelKode"));
    EXPECT_EQ(ordrg->fields.size(), 30);
    EXPECT_EQ(ordrg->field("Opmerking")->size, 255);
}

TEST_F(OrderTables, StandardOrdersHave55FieldsFromMondayToTheFifthException)
{
    const db::TableDef *stdbst = c.table("Stdbst.DB");
    ASSERT_NE(stdbst, nullptr);
    ASSERT_EQ(stdbst->fields.size(), 55);
    EXPECT_EQ(stdbst->primaryKey, names("DebiteurNummer;ArtikelKode"));
    EXPECT_EQ(stdbst->fields[3].name, "StandaardAantalMaandag");
    EXPECT_EQ(stdbst->fields[9].name, "StandaardAantalZondag");
    EXPECT_EQ(stdbst->fields[10].name, "UZ1WeekVan");
    EXPECT_EQ(stdbst->fields[12].name, "UZ1AantalMaandag");
    EXPECT_EQ(stdbst->fields[54].name, "UZ5AantalZondag");
}

TEST_F(OrderTables, ServeTheIndexesTheirReadersAskFor)
{
    expectServed(c, {
        {"ordhg.DB", "OrderNummer"},
        {"ordrg.DB", "OrderNummer"},
        {"ordrg.DB", "OrderNummer;RegelNummer;ArtikelKode"},
        {"stdbst.db", "DebiteurNummer;ArtikelKode"},
        {"stdbst.db", "DebiteurNummer"},
        {"Commis.db", "Kode"},
        // Processing walks one clock customer's lines together, those without a code first.
        {"VBAFact.DB", "Klant"},
    });
    const db::TableDef *vba = c.table("VBAFact.DB");
    ASSERT_NE(vba->index("KlokIdx"), nullptr);
    EXPECT_EQ(vba->index("KlantIdx")->fields.first(), "Klant");
}

TEST_F(OrderTables, ComponentLinesShareTheirSortingLineNumberButNotTheirArticle)
{
    FreshFolder folder("ordrg", c);
    db::Table lines(&folder.database, "ordrg.DB");
    lines.open();
    addRow(lines, {{"OrderNummer", 5}, {"RegelNummer", 1}, {"ArtikelKode", 300}, {"Type", "S"}});
    addRow(lines, {{"OrderNummer", 5}, {"RegelNummer", 1}, {"ArtikelKode", 11}, {"Type", "B"}});
    addRow(lines, {{"OrderNummer", 5}, {"RegelNummer", 1}, {"ArtikelKode", 12}, {"Type", "B"}});
    addRow(lines, {{"OrderNummer", 5}, {"RegelNummer", 2}, {"ArtikelKode", 0}, {"Type", "T"}});
    EXPECT_TRUE(refusedAsKeyViolation(lines, {{"OrderNummer", 5}, {"RegelNummer", 1}, {"ArtikelKode", 11}}));
    EXPECT_EQ(lines.recordCount(), 4);
}

TEST_F(OrderTables, AnOrderNumberIsGivenOnce)
{
    FreshFolder folder("ordhg", c);
    db::Table headers(&folder.database, "ordhg.DB");
    headers.open();
    addRow(headers, {{"OrderNummer", 1001}, {"DebiteurNummer", 10}, {"Status", 1}});
    EXPECT_TRUE(refusedAsKeyViolation(headers, {{"OrderNummer", 1001}, {"DebiteurNummer", 11}, {"Status", 2}}));
}
