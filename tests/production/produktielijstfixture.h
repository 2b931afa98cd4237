#pragma once
// A company for the production lists as the program prints them: the real
// tables of the catalogue, the orders, the recipes and the production, two
// production groups with three article groups and a few articles, and rows
// put straight into the tables.
//
//   class Lijst : public ProduktielijstFixture<OntwerpBasis> {};
//   TEST_F(Lijst, ...) { Order(1, Morgen(), 1); Regel(1, 1, 1, 2); ... GevangenAfdrukken(map) ... }

#include "catalogusfixture.h"
#include "lijstfixture.h"

#include "orders/ordertables.h"
#include "production/productiontables.h"
#include "recipes/recipetables.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <initializer_list>
#include <utility>

// A company whose printed lists land as text in a capture folder.
class OntwerpBasis : public CatalogusFixture {
protected:
    QString map;

    void SetUp() override
    {
        CatalogusFixture::SetUp();
        map = testenv::freshDir(QStringLiteral("afdrukken"));
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(map));
    }
    void TearDown() override
    {
        CatalogusFixture::TearDown();
        qunsetenv("FACTURERING_RAPPORT_MAP");
    }
    QStringList afdrukken() const { return GevangenAfdrukken(map); }
};

template<class Basis>
class ProduktielijstFixture : public Basis {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        Basis::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
        recipes::registerRecipeTables(catalogus);
        production::registerProductionTables(catalogus);
    }

    void SetUp() override
    {
        Basis::SetUp();
        Voeg("prdgpn", {{"Kode", "BROOD"}, {"Omschrijving", "Broodafdeling"}});
        Voeg("prdgpn", {{"Kode", "BANKET"}, {"Omschrijving", "Banketafdeling"}});
        Voeg("artgpn", {{"Kode", "BR"}, {"ProduktieGroepKode", "BROOD"}, {"Omschrijving", "Brood"}});
        Voeg("artgpn", {{"Kode", "KR"}, {"ProduktieGroepKode", "BROOD"}, {"Omschrijving", "Krentenbrood"}});
        Voeg("artgpn", {{"Kode", "BK"}, {"ProduktieGroepKode", "BANKET"}, {"Omschrijving", "Banket"}});
        Artikel(1, "Wit brood", "BR");
        Artikel(2, "Bruin brood", "BR");
        Artikel(3, "Krentenbol", "KR");
        Artikel(20, "Appeltaart", "BK");
        Voeg("rts", {{"Kode", 1}, {"Omschrijving", "Noord"}});
        Voeg("rts", {{"Kode", 2}, {"Omschrijving", "Zuid"}});
    }

    // One row into a table of the company, by field name.
    static void Voeg(const char *tabel, std::initializer_list<std::pair<const char *, QVariant>> waarden)
    {
        QStringList velden, vragen;
        QVariantList w;
        for (const auto &[veld, waarde] : waarden) {
            velden << QString::fromLatin1(veld);
            vragen << QStringLiteral("?");
            w << waarde;
        }
        HoofdDataModule->ZarnDatabase->execSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(QString::fromLatin1(tabel), velden.join(u','), vragen.join(u',')),
                                               w);
    }
    static void Artikel(int kode, const char *omschrijving, const char *groep)
    {
        Voeg("art", {{"Kode", kode}, {"Omschrijving", omschrijving}, {"Artikelgroepkode", groep}, {"Type", "N"}});
    }

    static QVariant ArtikelVeld(int kode, const char *veld)
    {
        db::Table art(HoofdDataModule->ZarnDatabase, QStringLiteral("art"));
        art.open();
        return art.lookup(QStringLiteral("Kode"), kode, QString::fromLatin1(veld));
    }

    static QDate Morgen() { return QDate::currentDate().addDays(1); }
    // An order header for the day, batch 1 unless given, on a route.
    static void Order(int nummer, const QDate &dag, const QVariant &route, const QVariant &batch = 1.0)
    {
        Voeg("ordhg", {{"OrderNummer", nummer}, {"DebiteurNummer", 1}, {"AfleverDatum", dag}, {"RouteKode", route},
                       {"Status", 1}, {"ProduktieNummer", batch}});
    }
    // A line of an order: the article with its own description and group.
    static void Regel(int order, int regel, int artikel, double aantal, const QVariant &opmerking = {})
    {
        const QVariant omschrijving = ArtikelVeld(artikel, "Omschrijving");
        const QVariant groep = ArtikelVeld(artikel, "Artikelgroepkode");
        Voeg("ordrg", {{"OrderNummer", order}, {"RegelNummer", regel}, {"ArtikelKode", artikel}, {"Type", "N"},
                       {"BRCKode", "B"}, {"Aantal", aantal}, {"ArtikelOmschrijving", omschrijving},
                       {"ArtikelGroepKode", groep}, {"Opmerking", opmerking}});
    }
};
