#pragma once
// A company with recipes to calculate: raw materials, articles with their
// dry matter, losses and costs, their recipes, the company's wages per
// minute, and the sheets printed as text into a capture folder.

#include "lijstfixture.h"
#include "receptfixture.h"

#include "production/productiontables.h"

// An article's minutes per kg, miscellaneous %, packaging per kg, profit %.
struct ArtikelKosten {
    double minutenPerKG = 0, diverseKosten = 0, verkoopkostenPerKG = 0, winstOpslag = 0;
};

class CalculatieFixture : public ReceptFixture {
protected:
    QString map;

    void Tabellen(core::TableCatalog &catalogus) override
    {
        ReceptFixture::Tabellen(catalogus);
        production::registerProductionTables(catalogus);
    }
    void SetUp() override
    {
        ReceptFixture::SetUp();
        map = testenv::freshDir(QStringLiteral("afdrukken"));
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(map));
        db::Table &bedrijven = *HoofdDataModule->BedrijfsKonstantenTabel;
        bedrijven.open();
        ASSERT_TRUE(bedrijven.findKey({Bedrijf}));
        bedrijven.edit();
        bedrijven.fieldByName(QStringLiteral("ProduktieLoonPerMinuut")).setAsFloat(0.5);
        bedrijven.post();
        bedrijven.close();
        grondstof("MEEL", "Tarwebloem", 87, 1000, 2.5);
        grondstof("WATER", "Water", 0);
        grondstof("BOTER", "Roomboter", 82, QVariant(), 4.0);
        // 1: the worked example, 2% yeast loss, costs of its own.
        artikel(1, "Wit brood", 40, 2.0, QVariant(), {10, 5, 0.4, 25});
        recept(1, "Kneden en rijzen", {{1, "MEEL", 100}, {2, "WATER", 60}});
        // 2: a loss and an allowance.
        artikel(2, "Krentenbol", 40, 2.0, 1.0);
        recept(2, QString(), {{1, "MEEL", 100}, {2, "WATER", 60}});
        // 3: no dry matter; 4: no recipe; 5: a line whose raw material is gone.
        artikel(3, "Zonder droge stof", 0);
        recept(3, QString(), {{1, "MEEL", 100}});
        artikel(4, "Zonder recept", 40);
        artikel(5, "Met boter", 40);
        recept(5, QString(), {{1, "MEEL", 100}, {2, "BOTER", 20}});
        artikel(7, "Nul verlies", 40, 0.0, 0.0);
        recept(7, QString(), {{1, "MEEL", 100}, {2, "WATER", 60}});
        artikel(6, "Met zout", 40);
        recept(6, QString(), {{1, "MEEL", 100}, {2, "ZOUT", 2}});
    }
    void TearDown() override
    {
        ReceptFixture::TearDown();
        qunsetenv("FACTURERING_RAPPORT_MAP");
    }

    static void artikel(int kode, const char *oms, int drogestof, QVariant gist = {}, QVariant afweeg = {},
                        ArtikelKosten k = {})
    {
        voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", kode},
                                                 {"Omschrijving", oms},
                                                 {"Type", "N"},
                                                 {"Drogestof", drogestof},
                                                 {"Gistverlies", gist},
                                                 {"Afweegspeling", afweeg},
                                                 {"MinutenPerKG", k.minutenPerKG},
                                                 {"DiverseKosten%", k.diverseKosten},
                                                 {"VerkoopkostenPerKG", k.verkoopkostenPerKG},
                                                 {"WinstOpslag%", k.winstOpslag}});
    }
    static void recept(int kode, const QString &bereiding, const QList<ReceptLijn> &lijnen)
    {
        voegToe(*HoofdDataModule->ReceptenTabel,
                {{"ArtikelKode", kode}, {"Totaal", 0}, {"BereidingsWijze", bereiding}});
        VoegLijnenToe("recign", "ArtikelKode", kode, lijnen);
    }

    QStringList afdrukken() const { return GevangenAfdrukken(map); }
    QString laatste() const
    {
        const QStringList a = afdrukken();
        return a.isEmpty() ? QString() : a.last();
    }
};
