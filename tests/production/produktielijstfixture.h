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

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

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

inline QString DatumTekst(const QDate &d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// One of the two selection dialogs of the production lists, driven by hand.
template<class W>
class BaklijstDialoogFixture : public ProduktielijstFixture<LijstFixture<W>> {
protected:
    QComboBox *keuze(const char *naam) const { return this->template control<QComboBox>(naam); }
    // Types over the box's text.
    void kies(const char *naam, const QString &tekst)
    {
        QComboBox *k = keuze(naam);
        k->setFocus();
        k->lineEdit()->selectAll();
        QTest::keyClick(k->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(k->lineEdit(), tekst);
    }

    // What both dialogs start with: tomorrow in both dates and their
    // pickers, the groups from three blanks to "zzzzzzzz", compression "N",
    // a new page "J" and batch 1 (the company's boxes empty).
    void GedeeldeStandaarden()
    {
        for (const char *naam : {"AfleverdatumVanEdit", "AfleverdatumTotEnMetEdit"})
            EXPECT_EQ(this->edit(naam)->text(), DatumTekst(this->Morgen())) << naam;
        for (const char *naam : {"AfleverVanDateTimePicker", "AfleverTotEnMetDateTimePicker"})
            EXPECT_EQ(this->template control<QDateEdit>(naam)->date(), this->Morgen()) << naam;
        EXPECT_EQ(this->edit("ProduktiegroepVanEdit")->text(), QStringLiteral("   "));
        EXPECT_EQ(this->edit("ProduktiegroepTotEnMetEdit")->text(), QStringLiteral("zzzzzzzz"));
        EXPECT_EQ(keuze("CompressieComboBox")->currentText(), QStringLiteral("N"));
        EXPECT_EQ(keuze("NewPageComboBox")->currentText(), QStringLiteral("J"));
        EXPECT_EQ(this->edit("ProduktieNummerEdit")->text(), QStringLiteral("1"));
    }

    // One check of "&Uitvoeren": what is typed, the message (an information
    // or an error) and where the focus goes; nothing prints.
    struct Controle {
        const char *geval;
        std::vector<std::pair<const char *, const char *>> invoer;
        QString melding;
        bool informatie;
        const char *focus;
    };
    void Controles(const std::vector<Controle> &gevallen)
    {
        for (const Controle &g : gevallen) {
            SCOPED_TRACE(g.geval);
            this->open();
            for (const auto &[naam, tekst] : g.invoer)
                this->typ(naam, QString::fromLatin1(tekst));
            this->uitvoeren();
            if (g.informatie)
                EXPECT_TRUE(this->InformatieGemeld(g.melding));
            else
                EXPECT_TRUE(this->FoutGemeld(g.melding));
            EXPECT_EQ(this->focus(), QString::fromLatin1(g.focus));
            this->form->close();
            BedrijfFixture::settle();
        }
        EXPECT_TRUE(this->afdrukken().isEmpty());
    }
};
