/*
 * Sets up three databases on one session in a temporary folder and builds a processing loop on two
 * of them; the third, the bookkeeping, is there for the transfer. A test seeds rows with SQL
 * helpers, runs the loop or the transfer, and compares the rows it reads back as text. The seeding
 * defaults match the loop's selection on date and status, so a test names just what differs. The
 * helpers and the loop need a finished SetUp, which creates the tables.
 */
#pragma once
// A company for processing and clean-up without a window: the company list
// with its constants (rates 21 and 9, cash 1000, VAT accounts 1510 and
// 1520), the company folder with the order, customer, clock-customer,
// statistics, register and outbox tables, and a bookkeeping folder with its
// transfer tables and ledger. Folders: <map>/Data, <map>/Data/1, <map>/Lum/1.
//
//   class Verwerk : public VerwerkFixture {};
//   TEST_F(Verwerk, ...) { Klant(7); Order(1, 7, "2"); Regel(1, {}); loop->Verwerken(...); }

#include "../../support/testenv.h" // readable texts in failures

#include "core/tabellen/tabelcatalogus.h"
#include "invoicing/invoicetables.h"
#include "invoicing/verwerking/lumoverboeking.h"
#include "invoicing/verwerking/verwerkloop.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class VerwerkFixture : public ::testing::Test
{
protected:
    // Declared first and so destroyed last: the databases and the loop are gone before the folder
    // is removed.
    QTemporaryDir map;
    // Stands before the databases because they are given its address and must not outlive it.
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database bedrijven{&sessie, QStringLiteral("Bedrijven")};
    db::Database bedrijf{&sessie, QStringLiteral("Bedrijf")};
    db::Database lum{&sessie, QStringLiteral("Lum")};
    // Empty until the end of SetUp, since it is built on the opened databases. Declared after
    // them, it is destroyed before them.
    std::unique_ptr<invoicing::VerwerkLoop> loop;
    QStringList memo;

    static QString S(const char *t) { return QString::fromLatin1(t); }
    QString Pad(const char *sub) const { return map.filePath(S(sub)); }

    void SetUp() override
    {
        using namespace db::fields;
        // A failure here leaves SetUp at once with loop still empty; googletest then skips the
        // test body.
        ASSERT_TRUE(map.isValid());
        // mkpath also makes the missing parent Data, which the company list opens as its own
        // folder.
        QDir(map.path()).mkpath(S("Data/1"));
        QDir(map.path()).mkpath(S("Lum/1"));
        bedrijven.setPath(Pad("Data"));
        bedrijven.open();
        bedrijven.createTable(table("bdrksn",
                                    {integer("Nummer"), text("PrijsExclusiefBTWKeuze", 1), real("BTWHoog"),
                                     real("BTWLaag"), integer("GBNummerKas"), integer("GBNummerBTWHoog"),
                                     integer("GBNummerBTWLaag")},
                                    "Nummer"));
        // Without a column list the values land by position: 21 in BTWHoog, 9 in BTWLaag, 1000 in
        // GBNummerKas. A column added to the table above needs a value here too.
        bedrijven.execSql(S("INSERT INTO bdrksn VALUES (1, 'J', 21, 9, 1000, 1510, 1520)"));
        bedrijf.setPath(Pad("Data/1"));
        bedrijf.open();
        core::TableCatalog catalogus;
        invoicing::registerInvoiceTables(catalogus);
        // These tables take their columns from the program's own registration. The ones written
        // out by hand below must be extended here when tested code reads another column.
        for (const char *t : {"omzstat", "ftrrgr", "fkrlum"})
            bedrijf.createTable(*catalogus.table(S(t)));
        // Both indexes start with status, invoice code and customer; the first adds the order
        // number, which puts one customer's orders in number order.
        bedrijf.createTable(table("ordhg",
                                  {integer("OrderNummer"), integer("DebiteurNummer"), date("OrderDatum"),
                                   date("AfleverDatum"), smallInt("Status"), text("FaktuurKode", 1),
                                   text("KortingKeuze", 1), text("LumDebiteurNaam", 30),
                                   text("LumDebiteurAdres", 40), text("LumDebiteurPostcode", 7),
                                   text("LumDebiteurWoonplaats", 30)},
                                  "OrderNummer",
                                  {index("OpStatusFaktuurDebOrder", "Status;FaktuurKode;DebiteurNummer;OrderNummer"),
                                   index("OpStatusFaktuurDebiteur", "Status;FaktuurKode;DebiteurNummer")}));
        // The article is part of the key, but Regel stores article 10 for each line, so lines of
        // one order need different line numbers.
        bedrijf.createTable(table("ordrg",
                                  {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode"),
                                   smallInt("Status"), integer("FaktuurNummer"), text("BRCKode", 1), real("Aantal"),
                                   text("Type", 1), text("ArtikelGroepKode", 6), integer("RekeningNrOmzet"),
                                   text("BTW", 1), real("Prijs"), real("Korting"), text("Opmerking", 255)},
                                  "OrderNummer;RegelNummer;ArtikelKode"));
        bedrijf.createTable(table("debavl",
                                  {integer("DebiteurNummer"), text("DebiteurNaam", 30), text("BTWPlichtig", 1),
                                   text("OpBakmatrix", 1), real("CommissiePerc"), text("KortingKeuze", 1),
                                   text("SlotRegelFaktuur", 60)},
                                  "DebiteurNummer"));
        bedrijf.createTable(table("Commis", {text("Kode", 2), integer("DebNr"), text("Fust", 1)}, "Kode"));
        lum.setPath(Pad("Lum/1"));
        lum.open();
        for (const char *t : {"DoorbDeb", "DoorbGbr", "DoorbFkt"})
            lum.createTable(*catalogus.table(S(t)));
        // The 1 agrees with the Nummer inserted into bdrksn and with the folder Data/1.
        loop = std::make_unique<invoicing::VerwerkLoop>(bedrijf, bedrijven, 1);
        // The number ranges are wide, so the date and the status do the selecting. Order's
        // defaults carry this same date and status 3.
        loop->Selectie = {1, 999999, 1, 999999, QDate(2027, 1, 15), 3};
        // Three days after the selection's date, so a result shows which of the two dates was
        // used.
        loop->Instellingen.Faktuurdatum = QDate(2027, 1, 18);
        loop->Instellingen.VuilafvoerkostenPercentage = 2.75;
        loop->LumActief = true;
        loop->Memo = [this](const QString &r) { memo << r; };
    }

    // Without a commissie the column is stored as null, which is not the same as a commission of
    // 0.
    void Klant(int nummer, const char *btwPlichtig = "J", const char *opBak = "N",
               std::optional<double> commissie = {})
    {
        bedrijf.execSql(S("INSERT INTO debavl (DebiteurNummer, DebiteurNaam, BTWPlichtig, OpBakmatrix, CommissiePerc) "
                          "VALUES (?, ?, ?, ?, ?)"),
                        {nummer, QStringLiteral("Klant %1").arg(nummer), S(btwPlichtig), S(opBak),
                         commissie ? QVariant(*commissie) : QVariant()});
    }
    // The number doubles as Kode, a text of two characters, so keep it below 100. An empty fust is
    // stored as null.
    void KlokKlant(int nummer, const char *fust)
    {
        bedrijf.execSql(S("INSERT INTO Commis (Kode, DebNr, Fust) VALUES (?, ?, ?)"),
                        {QString::number(nummer), nummer, fust[0] ? QVariant(S(fust)) : QVariant()});
    }
    // The order date is the day before delivery: the default 15 January gives 14 January. An empty
    // kode becomes null.
    void Order(int nummer, int klant, const char *kode, QDate aflever = QDate(2027, 1, 15), int status = 3)
    {
        bedrijf.execSql(S("INSERT INTO ordhg (OrderNummer, DebiteurNummer, OrderDatum, AfleverDatum, Status, "
                          "FaktuurKode, KortingKeuze, LumDebiteurNaam, LumDebiteurAdres, LumDebiteurPostcode, "
                          "LumDebiteurWoonplaats) VALUES (?, ?, ?, ?, ?, ?, 'J', ?, 'Dorpsstraat 1', '3500 AA', "
                          "'Utrecht')"),
                        {nummer, klant, aflever.addDays(-1).toString(Qt::ISODate), aflever.toString(Qt::ISODate),
                         status, kode[0] ? QVariant(S(kode)) : QVariant(), QStringLiteral("Lum %1").arg(klant)});
    }
    struct R {
        int regel = 1;
        // Lines of different orders share invoice 501 unless a test sets another number.
        int faktuur = 501;
        double aantal = 1;
        double prijs = 100;
        const char *btw = "L";
        const char *groep = "BRD";
        std::optional<int> rekening = 8000;
        std::optional<double> korting = {};
        const char *brc = "B";
        const char *opmerking = "";
        const char *type = "N";
        int status = 3;
    };
    void Regel(int order, const R &r)
    {
        // Thirteen values for fourteen columns, as ArtikelKode is the fixed 10. They follow the
        // order of the columns and not that of the fields in R.
        bedrijf.execSql(S("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Status, FaktuurNummer, BRCKode, "
                          "Aantal, Type, ArtikelGroepKode, RekeningNrOmzet, BTW, Prijs, Korting, Opmerking) "
                          "VALUES (?, ?, 10, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {order, r.regel, r.status, r.faktuur, S(r.brc), r.aantal, S(r.type),
                         r.groep[0] ? QVariant(S(r.groep)) : QVariant(),
                         r.rekening ? QVariant(*r.rekening) : QVariant(), S(r.btw), r.prijs,
                         r.korting ? QVariant(*r.korting) : QVariant(),
                         r.opmerking[0] ? QVariant(S(r.opmerking)) : QVariant()});
    }

    // Every row of a table (or query) as "a|b|c", in the order given.
    static QStringList Rijen(db::Database &d, const QString &sql)
    {
        QStringList r;
        db::Query q(&d, sql);
        for (q.open(); !q.eof(); q.next()) {
            QStringList velden;
            for (int i = 0; i < q.fieldCount(); ++i) {
                const db::Field &f = q.field(i);
                // Floats get four fixed decimals, so 2.75 reads "2.7500" whatever its size. Null
                // becomes an empty text and cannot be told from a stored empty one.
                velden << (f.isNull() ? QString() : f.dataType() == db::FieldType::Float
                               ? QString::number(f.asFloat(), 'f', 4)
                               : f.asString());
            }
            r << velden.join(u'|');
        }
        return r;
    }
    QStringList Orders()
    {
        // Headers come first with two parts, then lines with three: order 1 with one line, all at
        // status 3, gives "1|3" and "1|1|3".
        return Rijen(bedrijf, S("SELECT OrderNummer, Status FROM ordhg ORDER BY OrderNummer"))
            + Rijen(bedrijf, S("SELECT OrderNummer, RegelNummer, Status FROM ordrg ORDER BY OrderNummer, RegelNummer"));
    }
    QStringList Statistiek()
    {
        return Rijen(bedrijf, S("SELECT DebiteurNummer, ArtikelgroepKode, Datum, DebiteurNaam, Aantal, Bedrag "
                                "FROM omzstat ORDER BY DebiteurNummer, ArtikelgroepKode, Datum"));
    }
    QStringList Register()
    {
        // With SELECT * the registered table decides the columns, so a column added there changes
        // the expected rows.
        return Rijen(bedrijf, S("SELECT * FROM ftrrgr ORDER BY FaktuurNummer"));
    }
    QStringList Uitvoer() { return Rijen(bedrijf, S("SELECT * FROM fkrlum ORDER BY Faktnr, OrderNummer, Volgnr")); }
    QStringList DoorbDeb() { return Rijen(lum, S("SELECT * FROM DoorbDeb ORDER BY Faktnr")); }
    QStringList DoorbGbr()
    {
        return Rijen(lum, S("SELECT rekeningnummer, FaktDatum, periode, Boekjaar, Volgnr, Omschrijving, Dagboekkode, "
                            "Dagboeksoort, Bedrag, BedragV, Type FROM DoorbGbr "
                            "ORDER BY rekeningnummer, FaktDatum"));
    }
    QStringList Grootboek() { return Rijen(lum, S("SELECT * FROM DoorbFkt ORDER BY Faktnr, OrderNummer")); }
    // Everything the postings and the transfer touch.
    QStringList Alles()
    {
        // Each part is read anew and sorted, so comparing two results shows whether a run changed
        // anything in these tables.
        return Orders() + Statistiek() + Register() + Uitvoer() + DoorbDeb() + DoorbGbr() + Grootboek();
    }
};
