/*
 * Stacks the invoicing test environment on a given base fixture: tables, a filled constants
 * record, a program folder and a capture folder. Row writers put ready amounts into the work
 * tables; a print then opens one of them, writes text files to the capture folder, and the reader
 * splits the last file into pages. A second template keeps one layout on top of this and can also
 * prepare it without printing. The parts share HoofdDataModule, an environment variable and the
 * installation folder, so the helpers need a completed SetUp, and TearDown clears the last two.
 */
#pragma once
// A company with the tables of the catalogue, the orders and the invoicing,
// its constants filled (rates 21 and 9), a program folder for VizAved.ini,
// and the printed invoices captured as text. Rows go straight into the work
// tables, as the invoicing run would leave them.
//
//   class PerOrder : public FaktuurFixture {};
//   TEST_F(PerOrder, ...) { klant(5, {}); perOrder(1001, 5, 1, 1, 10, "Brood", 2, 1.5, "L", 3.0); ... }

#include "catalogusfixture.h"
#include "cuttexts.h"

#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/programmamap.h"
#include "invoicing/faktuurontwerp.h"
#include "invoicing/invoicetables.h"
#include "orders/ordertables.h"
#include "platform/db/tableops.h"
#include "platform/settings/settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <initializer_list>
#include <memory>
#include <utility>

// Basis is passed on to the catalogue layer, so the window fixture can stack the same helpers on
// its own base. The base depends on a template parameter, hence the using declarations: without
// them an unqualified Bedrijf or voegToe would not be found.
template<class Basis>
class FaktuurFixtureOp : public CatalogusFixtureOp<Basis> {
protected:
    using Catalogus = CatalogusFixtureOp<Basis>;
    using Catalogus::Bedrijf;
    using Catalogus::voegToe;

    // A fresh folder for each test, so counting or reading its *.txt files sees no print of
    // another test.
    QString map;        // the capture folder
    QString programma;  // the folder of VizAved.ini

    // Adds to the registrations of the base instead of replacing them, so the base call has to
    // stay.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        Catalogus::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
        invoicing::registerInvoiceTables(catalogus);
    }
    void SetUp() override
    {
        Catalogus::SetUp();
        // A skip in the base only returns from the base's own SetUp; without this test the lines
        // below would go on with a company that was not set up.
        if (this->IsSkipped())
            return;
        map = testenv::freshDir(QStringLiteral("fakturen"));
        programma = testenv::freshDir(QStringLiteral("programma"));
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(map));
        ZetInstallatieMap(programma);
        db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
        b.open();
        // Makes the company's record the current one. On a miss the ASSERT leaves SetUp, so no
        // other record is edited.
        ASSERT_TRUE(b.findKey({Bedrijf}));
        b.edit();
        const std::pair<const char *, QVariant> waarden[] = {
            {"Adres", "Molenweg 3"},         {"Postcode", "3511 AA"},      {"TelefoonNummer", "030-1111111"},
            {"FaxNummer", "030-2222222"},    {"FaktuurBankGiro", "Bank 12.34.56.789"},
            {"FaktuurGiroBank", "Giro 123456"}, {"FaktuurKvK", "KvK 30123456"}, {"FaktuurBlanco", "J"},
            {"FaktuurTekst1", "Betaling binnen 14 dagen."}, {"FaktuurTekst2", "Dank voor uw bestelling."},
            {"ReklameTekst1", "Vers van de bakker"}, {"ReklameTekst2", "Elke dag open"},
            {"BTWHoog", 21.0},               {"BTWLaag", 9.0},
        };
        for (const auto &[veld, waarde] : waarden)
            b.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        // The table stays open on this record until TearDown, which is what lets bedrijf() edit it
        // without searching.
        b.post();
        // A variable outside the fixture, so it outlives a test; setting it here gives each test
        // the same title to start from.
        FaktuurTitel = QStringLiteral("FAKTUUR VOOR:");
    }
    void TearDown() override
    {
        // googletest runs TearDown after a skipped or failed SetUp too, when the data module may
        // not exist.
        if (HoofdDataModule)
            HoofdDataModule->BedrijfsKonstantenTabel->close();
        // The folder setting and the variable hold for the whole process; left in place they would
        // send a later test to this test's folders.
        ZetInstallatieMap(QString());
        qunsetenv("FACTURERING_RAPPORT_MAP");
        Catalogus::TearDown();
    }

    // One key of VizAved.ini.
    void ini(const char *sectie, const char *sleutel, const QString &waarde)
    {
        // The same folder that SetUp gave to ZetInstallatieMap. Each call makes its own IniFile,
        // so several keys take several calls.
        settings::IniFile f(QDir(programma).filePath(QStringLiteral("VizAved.ini")));
        f.writeString(QString::fromLatin1(sectie), QString::fromLatin1(sleutel), waarde);
        f.updateFile();
    }
    // A field of the company constants.
    static void bedrijf(const char *veld, const QVariant &waarde)
    {
        // Edits whichever record is current, so a test must not close this table or move its
        // cursor between SetUp and this call.
        db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
        b.edit();
        b.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        b.post();
    }

    // A customer, VAT-liable and without discount unless told otherwise.
    static void klant(int nummer, std::initializer_list<std::pair<const char *, QVariant>> meer = {})
    {
        db::Table &t = *HoofdDataModule->DebiteurenTabel;
        // The row is stored with its defaults first and edited afterwards, so `meer` can replace a
        // default as well as fill another field: {"BTWPlichtig", "N"} ends as N.
        voegToe(t, {{"DebiteurNummer", nummer}, {"DebiteurNaam", QStringLiteral("Klant %1").arg(nummer)},
                    {"BTWPlichtig", "J"}, {"KortingKeuze", "N"}, {"OpBakmatrix", "N"}});
        t.open();
        t.findKey({nummer});
        t.edit();
        for (const auto &[veld, waarde] : meer)
            t.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        t.post();
        t.close();
    }
    static void klokKlant(int nummer, const char *fust)
    {
        // The number goes in twice, as text and as a number: for 7, Kode is "7" and DebNr is 7.
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("Commis.db"));
        voegToe(t, {{"Kode", QString::number(nummer)}, {"DebNr", nummer}, {"Fust", QString::fromLatin1(fust)}});
    }
    static void standaard(int klantNummer, int artikel, const char *kode)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("stdbst.db"));
        voegToe(t, {{"DebiteurNummer", klantNummer}, {"ArtikelKode", artikel},
                    {"KlantArtikelKode", QString::fromLatin1(kode)}});
    }
    static void orderRegel(int order, int regel, int artikel, const QString &opmerking)
    {
        // Article 0 makes a line of type T, another article one of type N. Only the line is
        // written, no order header.
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("ordrg.DB"));
        voegToe(t, {{"OrderNummer", order}, {"RegelNummer", regel}, {"ArtikelKode", artikel},
                    {"Type", artikel == 0 ? "T" : "N"}, {"Opmerking", opmerking}});
    }

    // The values of one work table row, with defaults so that a test names only what matters to
    // it. Nothing is calculated: a quantity of 2 at 1.5 still has netto 1 unless the test sets
    // 3.0.
    struct Rij {
        int faktuur = 1001;
        int order = 1;
        int regel = 1;
        int klant = 5;
        int artikel = 10;
        QString omschrijving = QStringLiteral("Brood");
        double aantal = 1;
        double prijs = 1;
        const char *btw = "L";
        double netto = 1;
        double korting = 0;
        double kortingsBedrag = 0;
        QString naam2 = {};
    };
    // A row of the per-order work table; the address is the customer's.
    static void perOrder(const Rij &r)
    {
        // The order date is fixed at 14-12-2026, two days before the invoice date that
        // OntwerpFixture sets.
        voegToe(*HoofdDataModule->VerzamelFaktuurPerDebiteurPerOrderTable,
                {{"FaktuurNummer", r.faktuur}, {"OrderNummer", r.order}, {"RegelNummer", r.regel},
                 {"DebiteurNummer", r.klant}, {"DebiteurNaam", QStringLiteral("Klant %1").arg(r.klant)},
                 {"DebiteurNaam2", r.naam2}, {"DebiteurAdres", "Dorpsstraat 1"}, {"DebiteurPlaats", "3500 AA Utrecht"},
                 {"ArtikelKode", r.artikel}, {"Aantal", r.aantal}, {"Prijs", r.prijs}, {"BTW", QString::fromLatin1(r.btw)},
                 {"Korting", r.korting}, {"NettoBedrag", r.netto}, {"OrderDatum", QDate(2026, 12, 14)},
                 {"KortingsBedrag", r.kortingsBedrag}, {"ArtikelOmschrijving", r.omschrijving}});
    }
    static void perArtikel(const Rij &r)
    {
        // Takes the same Rij, but `order` and `regel` are not used: this table gets one row for an
        // article, not for an order line.
        voegToe(*HoofdDataModule->VerzamelFaktuurPerDebiteurPerArtikelTable,
                {{"FaktuurNummer", r.faktuur}, {"ArtikelKode", r.artikel}, {"DebiteurNummer", r.klant},
                 {"DebiteurNaam", QStringLiteral("Klant %1").arg(r.klant)}, {"DebiteurNaam2", r.naam2},
                 {"DebiteurAdres", "Dorpsstraat 1"}, {"DebiteurPlaats", "3500 AA Utrecht"},
                 {"ArtikelOmschrijving", r.omschrijving}, {"Aantal", r.aantal}, {"Prijs", r.prijs},
                 {"BTW", QString::fromLatin1(r.btw)}, {"NettoBedrag", r.netto}, {"Korting", r.korting},
                 {"Kortingsbedrag", r.kortingsBedrag}});
    }
    // A week row with its quantity on one day column.
    static void week(const Rij &r, int kolom)
    {
        // `kolom` becomes part of the field name: 3 fills AantalKolom3. The total repeats the same
        // quantity because no other day is filled. The name's temporary bytes live until the whole
        // call ends, so the pointer stays valid inside voegToe.
        voegToe(*HoofdDataModule->WeekFaktuurTabel,
                {{"FaktuurNummer", r.faktuur}, {"ArtikelKode", r.artikel}, {"DebiteurNummer", r.klant},
                 {"DebiteurNaam", QStringLiteral("Klant %1").arg(r.klant)}, {"DebiteurNaam2", r.naam2},
                 {"DebiteurAdres", "Dorpsstraat 1"}, {"DebiteurPlaats", "3500 AA Utrecht"}, {"WeekNummer", 51},
                 {"ArtikelOmschrijving", r.omschrijving}, {QStringLiteral("AantalKolom%1").arg(kolom).toLatin1().constData(), r.aantal},
                 {"AantalTotaal", r.aantal}, {"Prijs", r.prijs}, {"BTW", QString::fromLatin1(r.btw)},
                 {"NettoBedrag", r.netto}, {"Korting", r.korting}, {"Kortingsbedrag", r.kortingsBedrag}});
    }

    static void leeg(const char *werkTabel) { db::emptyTable(*HoofdDataModule->ZarnDatabase, QString::fromLatin1(werkTabel)); }

    // Prints the report over its work table (opened for the print) and
    // answers the pages of the capture it wrote.
    QStringList afdruk(report::Report &rapport, db::Table &werkTabel)
    {
        // The caller passes the table closed and gets it back closed. EXPECT is used because
        // ASSERT cannot return from a function that answers a value.
        werkTabel.open();
        EXPECT_TRUE(rapport.print());
        werkTabel.close();
        return laatsteAfdruk();
    }
    QStringList laatsteAfdruk() const
    {
        // Sorted by name, the last one is taken. No file, or one that does not open, gives an
        // empty list.
        const QStringList namen = QDir(map).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        if (namen.isEmpty())
            return {};
        QFile f(QDir(map).filePath(namen.last()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // A form feed separates pages: "a\fb" gives two entries.
        return QString::fromUtf8(f.readAll()).split(u'\f');
    }
    // The "Pagina" number printed on each page.
    static QStringList paginaNummers(const QStringList &paginas)
    {
        // One entry for each page, so positions match the pages: a line "Pagina", tab, "2" gives
        // "2", a page without it an empty string, and two such lines are joined by a bar.
        QStringList uit;
        for (const QString &p : paginas)
            uit << regelsMet(p, QStringLiteral("Pagina\t")).join(u'|').remove(QStringLiteral("Pagina\t"));
        return uit;
    }
    // The lines of a page that hold the text.
    static QStringList regelsMet(const QString &pagina, const QString &tekst)
    {
        return pagina.split(u'\n').filter(tekst);
    }
};

using FaktuurFixture = FaktuurFixtureOp<BedrijfFixture>;

// One layout of type O over its work table, the invoice date set.
template<class O>
class OntwerpFixture : public FaktuurFixture {
protected:
    void SetUp() override
    {
        // The layout is made after this, so the data module and constants are ready when its
        // constructor runs.
        FaktuurFixture::SetUp();
        ontwerp = std::make_unique<O>();
        ontwerp->FaktuurdatumTekst = QStringLiteral("16-12-2026");
    }
    void TearDown() override
    {
        // The layout goes before the base takes down the tables it works on.
        ontwerp.reset();
        FaktuurFixture::TearDown();
    }
    QStringList afdrukken() { return afdruk(ontwerp->QuickRep, ontwerp->WerkTabel()); }
    // Runs the layout and keeps its pages (report.pages()).
    report::Report &voorbereid()
    {
        // Prepares without printing, so no capture file is expected from here. The pages are read
        // after the table is closed; the reference belongs to `ontwerp` and ends with it.
        ontwerp->WerkTabel().open();
        ontwerp->QuickRep.prepare();
        ontwerp->WerkTabel().close();
        return ontwerp->QuickRep;
    }
    // The texts that print cut on any page, as "page: text".
    QStringList afgesnedenTeksten()
    {
        QStringList uit;
        report::Report &r = voorbereid();
        for (const report::Page &p : r.pages())
            for (const QString &t : testenv::cutTexts(p, r.pageLayout()))
                uit << QStringLiteral("%1: %2").arg(p.number).arg(t);
        // An empty answer should come from a run of several pages, not from one that hardly
        // printed anything.
        EXPECT_GT(r.pages().size(), 1);
        return uit;
    }
    // The line under the captions of the totals block.
    static QString totalen(const QString &pagina)
    {
        const QStringList r = pagina.split(u'\n');
        // The caption line must begin with "netto bedrag" and a tab. If it is absent, or is the
        // last line of the page, the answer is an empty string.
        const int i = r.indexOf(QRegularExpression(QStringLiteral("^netto bedrag\t.*")));
        return i >= 0 && i + 1 < r.size() ? r[i + 1] : QString();
    }
    std::unique_ptr<O> ontwerp;
};

