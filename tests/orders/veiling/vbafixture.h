/*
 * Gives a test company the tables of the auction import, with helpers that write its rows and read
 * back what was stored. Voeg does the writing for customers, clock customers, the article and the
 * line items, and Rijen does the reading for order headers, order lines and line items; the order
 * counter has its own pair of queries. All of them work on the two databases of HoofdDataModule,
 * so they can be called only while that exists. The base class decides where the company lives.
 */
#pragma once
// A company with the catalogue's and the orders' tables for the auction
// import (in a folder, or on the database server): clock customers, customers, article 999999 and line items of
// VBAFact filled in code, the order counter set, and readers of the orders
// written.

#include "catalogusfixture.h"

#include "orders/ordertables.h"
#include "orders/veiling/vbaverwerking.h"

#include <QVariant>

#include <utility>

// On a company folder (CatalogusFixture) or, with ServerCatalogusFixture, on
// a company of the database server.
template <class Basis>
class VBAFixtureOp : public Basis {
protected:
    using Waarden = QList<std::pair<QString, QVariant>>;

    // Adds the order tables to those of the base class; without the call to the base its own
    // tables would be missing from the catalogue.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        Basis::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }

    db::Database &Zarn() { return *HoofdDataModule->ZarnDatabase; }
    db::Database &Bedrijven() { return *HoofdDataModule->ZarnBedrijfDatabase; }

    // Appends one row and posts it. The fields are set in the order of the list, so when a field
    // occurs twice the last value stays; fields that are not named are not set here.
    static void Voeg(db::Database &d, const QString &tabel, const Waarden &waarden)
    {
        db::Table t(&d, tabel);
        t.open();
        t.append();
        for (const auto &[veld, waarde] : waarden)
            t.fieldByName(veld).setValue(waarde);
        t.post();
    }

    void ZetTeller(int laatste)
    {
        // The counter is in the company database, not in Zarn. An UPDATE adds no row, so company 1
        // must exist already or nothing is set.
        db::Query q(&Bedrijven(), QStringLiteral("UPDATE bdrksn SET LaatsteOrderNummer = :n WHERE Nummer = 1"));
        q.paramByName(QStringLiteral("n")).setAsInteger(laatste);
        q.execSql();
    }

    int Teller()
    {
        // Read with a new query on each call, so the result is what is stored at that moment.
        db::Query q(&Bedrijven(), QStringLiteral("SELECT LaatsteOrderNummer FROM bdrksn WHERE Nummer = 1"));
        q.open();
        return q.fieldByName(QStringLiteral("LaatsteOrderNummer")).asInteger();
    }

    void KlokKlant(const QString &kode, const QVariant &debNr, const QString &fust = QStringLiteral("N"))
    {
        // The customer number is not checked against the customers, so a test can point a code at
        // a customer that does not exist.
        Voeg(Zarn(), QStringLiteral("Commis.db"),
             {{"Kode", kode}, {"Naam", QStringLiteral("Klokklant ") + kode}, {"DebNr", debNr}, {"Fust", fust}});
    }

    // A customer with every field the orders copy.
    void Klant(int nummer, const QString &naam, const QString &kontant = QStringLiteral("N"),
               const QString &faktuurKode = QStringLiteral("1"))
    {
        // The invoice address and the delivery address differ in every part, so an order that
        // mixed the two up would show it.
        Voeg(Zarn(), QStringLiteral("debavl.DB"),
             {{"DebiteurNummer", nummer},
              {"DebiteurNaam", naam},
              {"DebiteurNaam2", QStringLiteral("t.a.v. inkoop")},
              {"DebiteurStraatnaam", QStringLiteral("Veilingweg")},
              {"DebiteurHuisnummer", QStringLiteral("12")},
              {"DebiteurPostcode", QStringLiteral("1431 GN")},
              {"DebiteurWoonplaats", QStringLiteral("Aalsmeer")},
              {"AfleverNaam", naam + QStringLiteral(" winkel")},
              {"AfleverNaam2", QStringLiteral("achterom")},
              {"AfleverStraatnaam", QStringLiteral("Dorpsstraat")},
              {"AfleverHuisnummer", QStringLiteral("3a")},
              {"AfleverPostcode", QStringLiteral("1432 AB")},
              {"AfleverWoonplaats", QStringLiteral("Kudelstaart")},
              {"RouteKode", 4},
              {"KontantKeuze", kontant},
              {"PassantKeuze", QStringLiteral("N")},
              {"KortingKeuze", QStringLiteral("J")},
              {"RetourKeuze", QStringLiteral("J")},
              {"BestelBonKeuze", QStringLiteral("J")},
              {"FaktuurKode", faktuurKode},
              {"AfleverBonKeuze", QStringLiteral("N")},
              {"PrijsOpABKeuze", QStringLiteral("J")}});
    }

    void VeilingArtikel()
    {
        // The code comes from the constant of the processing code, so the two cannot drift apart.
        Voeg(Zarn(), QStringLiteral("art.DB"),
             {{"Kode", vbaverwerking::VeilingArtikel}, {"Omschrijving", QStringLiteral("Veilingartikel")},
              {"Artikelgroepkode", QStringLiteral("BLOEM")}});
    }

    // One line item; `extra` adds or overrides fields (containers, Btw ...).
    void Item(int regelNr, const QString &klant, const QString &artKode, const QString &artOmschr, double aantTot,
              double prijs, const Waarden &extra = {})
    {
        // One package holds the whole quantity, so 300 pieces at 0.2 give a Bedrag of 60. An
        // override in extra does not recalculate the other fields: a different AantTot leaves
        // AantPerEenh and Bedrag as they are.
        Waarden w = {{"FactDatum", QDate(2008, 5, 12)},
                     {"FactTijd", QTime(9, 30)},
                     {"Factuur-ID", QStringLiteral("F2008-0512")},
                     {"RegelNr", regelNr},
                     {"KlokNr", 3},
                     {"Tijd", QTime(6, 30, 15)},
                     {"ArtKode", artKode},
                     {"ArtOmschr", artOmschr},
                     {"AantEenh", 1.0},
                     {"AantPerEenh", aantTot},
                     {"AantTot", aantTot},
                     {"Prijs", prijs},
                     {"Bedrag", aantTot * prijs},
                     {"FustCode", 581},
                     {"Klant", klant},
                     {"Btw", QStringLiteral("L")}};
        // The extra fields go at the end because Voeg lets the last value win: a KlokNr of 1 here
        // replaces the 3 above.
        w << extra;
        Voeg(Zarn(), QStringLiteral("VBAFact.DB"), w);
    }

    // A container of a line item as the reader writes it.
    static Waarden Fust(int n, const QString &code, const QString &tekst, double aantal, double prijs)
    {
        // The number becomes the suffix of the field names: for n = 2, 4 containers at 0.5 fill
        // FustAantal2, FustPrijs2 and a FustTotaal2 of 2. The result can be passed to Item as
        // extra.
        const QString i = QString::number(n);
        return {{"FustCode" + i, code},
                {"FustOmschr" + i, tekst},
                {"FustAantal" + i, aantal},
                {"FustPrijs" + i, prijs},
                {"FustTotaal" + i, aantal * prijs}};
    }

    // Every row of a table in the order of the SQL, as field -> value.
    QList<QVariantMap> Rijen(const QString &sql)
    {
        // Stays empty when the query finds no rows, so a test can check isEmpty() for "nothing
        // written".
        QList<QVariantMap> uit;
        db::Query q(&Zarn(), sql);
        q.open();
        for (; !q.eof(); q.next()) {
            QVariantMap m;
            // Values are stored under their field name as variants, so a null field can still be
            // told from an empty text.
            for (const QString &f : q.fieldNames())
                m.insert(f, q.fieldByName(f).value());
            uit << m;
        }
        return uit;
    }
    QList<QVariantMap> Hoofden() { return Rijen(QStringLiteral("SELECT * FROM ordhg ORDER BY OrderNummer")); }
    QList<QVariantMap> Regels(int order)
    {
        // Sorted by line number within the order, so index 0 is the first line of that order.
        return Rijen(QStringLiteral("SELECT * FROM ordrg WHERE OrderNummer = %1 ORDER BY RegelNummer").arg(order));
    }
    // In order of line number, whatever order the grid is showing.
    QList<QVariantMap> Items() { return Rijen(QStringLiteral("SELECT * FROM VBAFact ORDER BY RegelNr")); }
};

using VBAFixture = VBAFixtureOp<CatalogusFixture>;
