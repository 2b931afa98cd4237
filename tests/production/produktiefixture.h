#pragma once
// A company folder with what the production lists read: articles, article
// and production groups, raw materials and both kinds of recipe (only the
// fields they read), and the production tables as the program defines them.

#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"
#include "platform/db/tableops.h"
#include "production/productiontables.h"

#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

namespace produktiefixture {

using namespace db::fields;

class Bedrijf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        zarn.setPath(Plaats());
        zarn.open();
        zarn.createTable(table("art",
                               {integer("Kode"), text("Omschrijving", 30), text("Artikelgroepkode", 6),
                                integer("BevatKode"), real("BevatAantal"), integer("Drogestof"),
                                real("Gistverlies"), real("Afweegspeling")},
                               "Kode"));
        zarn.createTable(table("artgpn", {text("Kode", 6), text("ProduktieGroepKode", 6), text("Omschrijving", 30)},
                               "Kode"));
        zarn.createTable(table("prdgpn", {text("Kode", 6), text("Omschrijving", 30)}, "Kode"));
        zarn.createTable(table("gsn",
                               {text("Kode", 5), text("Omschrijving", 30), real("PercentageDrogeStof"), real("Gram"),
                                real("Prijs")},
                               "Kode"));
        zarn.createTable(table("rec", {integer("ArtikelKode"), real("Totaal")}, "ArtikelKode"));
        zarn.createTable(table("recign",
                               {integer("ArtikelKode"), smallInt("VolgNr"), real("Verhouding"), text("GrondstofKode", 5)},
                               "ArtikelKode;VolgNr"));
        zarn.createTable(table("recp", {text("ProduktiegroepKode", 6), real("Totaal")}, "ProduktiegroepKode"));
        zarn.createTable(table("recpign",
                               {text("ProduktiegroepKode", 6), integer("VolgNr"), text("GrondstofKode", 5),
                                real("Verhouding")},
                               "ProduktiegroepKode;VolgNr"));
        zarn.createTable(table("ordhg",
                               {integer("OrderNummer"), date("AfleverDatum"), smallInt("Status"),
                                real("ProduktieNummer"), integer("RouteKode")},
                               "OrderNummer"));
        zarn.createTable(table("ordrg",
                               {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode"),
                                text("Type", 1), text("BRCKode", 1), real("Aantal"), text("ArtikelOmschrijving", 30),
                                text("ArtikelGroepKode", 6), text("Opmerking", 255)},
                               "OrderNummer;RegelNummer;ArtikelKode"));
        zarn.createTable(table("rts", {integer("Kode"), text("Omschrijving", 30)}, "Kode"));
        core::TableCatalog catalogus;
        production::registerProductionTables(catalogus);
        for (const char *naam : {"baklst", "Bklgrdst", "drgstf"})
            zarn.createTable(*catalogus.table(QString::fromLatin1(naam)));
    }

    // Where the company's tables are: the fixture's folder, or a database
    // on a server (a test of its own says which).
    virtual QString Plaats() { return map.path(); }

    void Voeg(const char *tabel, const QVariantList &waarden)
    {
        QStringList vragen;
        for (qsizetype i = 0; i < waarden.size(); ++i)
            vragen << QStringLiteral("?");
        zarn.execSql(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QString::fromLatin1(tabel), vragen.join(',')),
                     waarden);
    }

    // Bread and pastry: production groups BROOD and BANKET, article groups
    // BR and BK.
    void BroodEnBanket()
    {
        Voeg("prdgpn", {"BROOD", "Broodafdeling"});
        Voeg("prdgpn", {"BANKET", "Banketafdeling"});
        Voeg("artgpn", {"BR", "BROOD", "Brood"});
        Voeg("artgpn", {"BK", "BANKET", "Banket"});
    }

    // An article: code, description, group, contained code and count, dry
    // matter, yeast loss, weighing allowance (null for empty).
    void Artikel(int kode, const QString &oms, const QVariant &groep, int bevatKode = 0, double bevatAantal = 0,
                 int drogestof = 0, const QVariant &gist = {}, const QVariant &afweeg = {})
    {
        Voeg("art", {kode, oms, groep, bevatKode, bevatAantal, drogestof, gist, afweeg});
    }

    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database zarn{&session, QStringLiteral("ZarnDatabase")};
};

} // namespace produktiefixture
