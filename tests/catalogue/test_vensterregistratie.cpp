// The fixture of the catalogue's window tests holds the company's real
// tables, and the data module reads them.

#include "catalogusfixture.h"

namespace {

class Registratie : public CatalogusFixture {};

TEST_F(Registratie, TheDataModuleReadsTheCompanysCatalogueTables)
{
    db::Table &routes = *HoofdDataModule->RoutesTabel;
    voegToe(routes, {{"Kode", 7}, {"Omschrijving", QStringLiteral("Noord")}});
    EXPECT_FALSE(routes.active());
    const QStringList tabellen = tablesIn(BedrijfsMap());
    for (const char *t : {"art", "artgpn", "prdgpn", "rts", "titaan", "debavl"})
        EXPECT_TRUE(tabellen.contains(QString::fromLatin1(t))) << t;
    routes.open();
    EXPECT_EQ(routes.recordCount(), 1);
    EXPECT_EQ(routes.fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("Noord"));
    routes.close();
    EXPECT_EQ(HuidigBedrijfsNummer, Bedrijf);
}

} // namespace
