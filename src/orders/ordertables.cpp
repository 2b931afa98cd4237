#include "orders/ordertables.h"

#include "core/tabellen/tabelcatalogus.h"
#include "orders/veiling/vbaverwerking.h"

namespace orders {

using namespace core::fields;

namespace {

db::TableDef ordhg()
{
    return table("ordhg",
                 {
                     integer("OrderNummer"),
                     integer("DebiteurNummer"),
                     date("OrderDatum"),
                     date("AfleverDatum"),
                     integer("RouteKode"),
                     smallInt("RouteVolgnummer"),
                     smallInt("Status"),
                     text("LumDebiteurNaam", 30),
                     text("LumDebiteurNaam2", 30),
                     text("LumDebiteurAdres", 40),
                     text("LumDebiteurPostcode", 7),
                     text("LumDebiteurWoonplaats", 30),
                     text("ZarnDebiteurNaam", 30),
                     text("ZarnDebiteurNaam2", 30),
                     text("ZarnDebiteurAdres", 40),
                     text("ZarnDebiteurPostcode", 7),
                     text("ZarnDebiteurWoonplaats", 30),
                     text("KontantKeuze", 1),
                     text("PassantKeuze", 1),
                     text("FaktuurKode", 1),
                     text("KortingKeuze", 1),
                     text("RetourKeuze", 1),
                     text("BestelBonKeuze", 1),
                     text("AfleverBonKeuze", 1),
                     text("PrijsOpABKeuze", 1),
                     text("AfhalenOfBrengenKeuze", 1),
                     text("Tijd", 5),
                     real("ProduktieNummer"),
                     text("KassaLocatie", 32),
                     boolean("UitKassa"),
                 },
                 "OrderNummer",
                 {
                     // The invoicing run walks one status and invoice kind
                     // customer by customer (and order by order).
                     index("OpStatusFaktuurDebOrder", "Status;FaktuurKode;DebiteurNummer;OrderNummer"),
                     index("OpStatusFaktuurDebiteur", "Status;FaktuurKode;DebiteurNummer"),
                     // The week invoices take seven days of one status and kind.
                     index("OpStatusFaktuurAfleverDatum", "Status;FaktuurKode;AfleverDatum"),
                     // The route list ranges (route, 1) to (route, 99999999);
                     // every order has a number in that range, so none drops out.
                     index("OpRoute", "RouteKode;OrderNummer"),
                     // The bake matrix orders the headers by customer.
                     index("OpDebiteur", "DebiteurNummer"),
                     // The order search's sort orders, so that its list shows
                     // its first page without sorting every open order.
                     index("OpZoekAdres", "ZarnDebiteurAdres;ZarnDebiteurNaam;ZarnDebiteurWoonplaats;AfleverDatum;OrderNummer", true),
                     index("OpZoekAfleverDatum", "AfleverDatum;ZarnDebiteurNaam;ZarnDebiteurAdres;ZarnDebiteurWoonplaats;OrderNummer", true),
                     index("OpZoekNaam", "ZarnDebiteurNaam;ZarnDebiteurAdres;ZarnDebiteurWoonplaats;AfleverDatum;OrderNummer", true),
                     index("OpZoekWoonplaats", "ZarnDebiteurWoonplaats;ZarnDebiteurNaam;ZarnDebiteurAdres;AfleverDatum;OrderNummer", true),
                 });
}

db::TableDef ordrg()
{
    db::TableDef t = table("ordrg",
                 {
                     integer("OrderNummer"),
                     integer("RegelNummer"),
                     integer("ArtikelKode"),
                     date("AfleverDatum"),
                     smallInt("Status"),
                     integer("DebiteurNummer"),
                     integer("FaktuurNummer"),
                     text("BRCKode", 1),
                     real("Aantal"),
                     text("Type", 1),
                     text("ArtikelOmschrijving", 30),
                     text("ArtikelGroepKode", 6),
                     text("ArtikelEenheid", 10),
                     integer("RekeningNrVoorraad"),
                     integer("RekeningNrOmzet"),
                     integer("RekeningNrKostprijs"),
                     text("BTW", 1),
                     real("Prijs"),
                     real("Kostprijs"),
                     real("Korting"),
                     text("KontantKeuze", 1),
                     text("PassantKeuze", 1),
                     text("FaktuurKode", 1),
                     text("KortingKeuze", 1),
                     text("RetourKeuze", 1),
                     text("AfleverBonKeuze", 1),
                     text("BestelBonKeuze", 1),
                     text("Opmerking", 255),
                     boolean("UitKassa"),
                     integer("TafelNr"),
                 },
                 "OrderNummer;RegelNummer;ArtikelKode");
    // Every line is updated in place at each status move and invoice run,
    // often every line of a page in one transaction: with half of each page
    // free each new version finds room beside the old one, and the index
    // needs no new entry.
    t.fillFactor = 50;
    return t;
}

db::TableDef stdbst()
{
    const QStringList days = {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"};
    QList<db::FieldDef> f = {integer("DebiteurNummer"), integer("ArtikelKode"),
                             text("KlantArtikelKode", 15)};
    for (const QString &day : days)
        f << real("StandaardAantal" + day);
    for (int e = 1; e <= 5; ++e) {
        const QString prefix = QStringLiteral("UZ%1").arg(e);
        f << real(prefix + "WeekVan") << real(prefix + "WeekTotEnMet");
        for (const QString &day : days)
            f << real(prefix + "Aantal" + day);
    }
    return table("stdbst", f, "DebiteurNummer;ArtikelKode");
}

// Line items of one auction invoice file; emptied by every import, so the
// line number alone identifies a row.
db::TableDef vbafact()
{
    QList<db::FieldDef> f = {
        date("FactDatum"),
        time("FactTijd"),
        text("Factuur-ID", 25),
        integer("RegelNr"),
        integer("KlokNr"),
        time("Tijd"),
        text("ArtKode", 10),
        text("ArtOmschr", 20),
        real("AantEenh"),
        real("AantPerEenh"),
        real("AantTot"),
        real("Prijs"),
        real("Bedrag"),
        integer("FustCode"),
        text("Klant", 2),
        text("Btw", 1),
    };
    for (int i = 1; i <= 5; ++i)
        f << text(QStringLiteral("FustCode%1").arg(i), 2);
    for (int i = 1; i <= 5; ++i)
        f << text(QStringLiteral("FustOmschr%1").arg(i), 70);
    for (int i = 1; i <= 5; ++i)
        f << real(QStringLiteral("FustAantal%1").arg(i));
    for (int i = 1; i <= 5; ++i)
        f << real(QStringLiteral("FustPrijs%1").arg(i));
    for (int i = 1; i <= 5; ++i)
        f << real(QStringLiteral("FustTotaal%1").arg(i));
    return table("VBAFact", f, "RegelNr",
                 {
                     // By clock, then the time the lot was struck.
                     index("KlokIdx", "KlokNr;Tijd;RegelNr"),
                     // All lines of one clock customer together in invoice order,
                     // a split row beside the row it came from.
                     index("KlantIdx", "Klant;RegelNr"),
                 });
}

db::TableDef commis()
{
    return table("Commis",
                 {text("Kode", 2), text("Naam", 30), integer("DebNr"), text("Fust", 1)},
                 "Kode");
}

} // namespace

void registerOrderTables(core::TableCatalog &catalog)
{
    const QString owner = "orders";
    for (db::TableDef t : {ordhg(), ordrg(), stdbst(), vbafact(), commis(), vbaverwerking::VerwerktTabel()})
        catalog.addTable(owner, core::TableFolder::Company, std::move(t));
}

} // namespace orders
