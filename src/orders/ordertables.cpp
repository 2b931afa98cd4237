#include "orders/ordertables.h"

#include "core/tablecatalog.h"

namespace orders {

using namespace core::fields;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

db::TableDef ordhg()
{
    return table(s("ordhg"),
                 {
                     integer(s("OrderNummer")),
                     integer(s("DebiteurNummer")),
                     date(s("OrderDatum")),
                     date(s("AfleverDatum")),
                     integer(s("RouteKode")),
                     smallInt(s("RouteVolgnummer")),
                     smallInt(s("Status")),
                     text(s("LumDebiteurNaam"), 30),
                     text(s("LumDebiteurNaam2"), 30),
                     text(s("LumDebiteurAdres"), 40),
                     text(s("LumDebiteurPostcode"), 7),
                     text(s("LumDebiteurWoonplaats"), 30),
                     text(s("ZarnDebiteurNaam"), 30),
                     text(s("ZarnDebiteurNaam2"), 30),
                     text(s("ZarnDebiteurAdres"), 40),
                     text(s("ZarnDebiteurPostcode"), 7),
                     text(s("ZarnDebiteurWoonplaats"), 30),
                     text(s("KontantKeuze"), 1),
                     text(s("PassantKeuze"), 1),
                     text(s("FaktuurKode"), 1),
                     text(s("KortingKeuze"), 1),
                     text(s("RetourKeuze"), 1),
                     text(s("BestelBonKeuze"), 1),
                     text(s("AfleverBonKeuze"), 1),
                     text(s("PrijsOpABKeuze"), 1),
                     text(s("AfhalenOfBrengenKeuze"), 1),
                     text(s("Tijd"), 5),
                     real(s("ProduktieNummer")),
                     text(s("KassaLocatie"), 32),
                     boolean(s("UitKassa")),
                 },
                 s("OrderNummer"),
                 {
                     // The invoicing run walks one status and invoice kind
                     // customer by customer (and order by order).
                     index(s("OpStatusFaktuurDebOrder"), s("Status;FaktuurKode;DebiteurNummer;OrderNummer")),
                     index(s("OpStatusFaktuurDebiteur"), s("Status;FaktuurKode;DebiteurNummer")),
                     // The route list ranges (route, 1) to (route, 99999999);
                     // every order has a number in that range, so none drops out.
                     index(s("OpRoute"), s("RouteKode;OrderNummer")),
                     // The bake matrix orders the headers by customer.
                     index(s("OpDebiteur"), s("DebiteurNummer")),
                 });
}

db::TableDef ordrg()
{
    return table(s("ordrg"),
                 {
                     integer(s("OrderNummer")),
                     integer(s("RegelNummer")),
                     integer(s("ArtikelKode")),
                     date(s("AfleverDatum")),
                     smallInt(s("Status")),
                     integer(s("DebiteurNummer")),
                     integer(s("FaktuurNummer")),
                     text(s("BRCKode"), 1),
                     real(s("Aantal")),
                     text(s("Type"), 1),
                     text(s("ArtikelOmschrijving"), 30),
                     text(s("ArtikelGroepKode"), 6),
                     text(s("ArtikelEenheid"), 10),
                     integer(s("RekeningNrVoorraad")),
                     integer(s("RekeningNrOmzet")),
                     integer(s("RekeningNrKostprijs")),
                     text(s("BTW"), 1),
                     real(s("Prijs")),
                     real(s("Kostprijs")),
                     real(s("Korting")),
                     text(s("KontantKeuze"), 1),
                     text(s("PassantKeuze"), 1),
                     text(s("FaktuurKode"), 1),
                     text(s("KortingKeuze"), 1),
                     text(s("RetourKeuze"), 1),
                     text(s("AfleverBonKeuze"), 1),
                     text(s("BestelBonKeuze"), 1),
                     text(s("Opmerking"), 255),
                     boolean(s("UitKassa")),
                     integer(s("TafelNr")),
                 },
                 s("OrderNummer;RegelNummer;ArtikelKode"));
}

db::TableDef stdbst()
{
    static const char *const days[] = {"Maandag", "Dinsdag", "Woensdag", "Donderdag",
                                       "Vrijdag", "Zaterdag", "Zondag"};
    QList<db::FieldDef> f = {integer(s("DebiteurNummer")), integer(s("ArtikelKode")),
                             text(s("KlantArtikelKode"), 15)};
    for (const char *day : days)
        f << real(s("StandaardAantal") + s(day));
    for (int e = 1; e <= 5; ++e) {
        const QString prefix = QStringLiteral("UZ%1").arg(e);
        f << real(prefix + s("WeekVan")) << real(prefix + s("WeekTotEnMet"));
        for (const char *day : days)
            f << real(prefix + s("Aantal") + s(day));
    }
    return table(s("stdbst"), f, s("DebiteurNummer;ArtikelKode"));
}

// Line items of one auction invoice file; emptied by every import, so the
// line number alone identifies a row.
db::TableDef vbafact()
{
    QList<db::FieldDef> f = {
        date(s("FactDatum")),
        time(s("FactTijd")),
        text(s("Factuur-ID"), 25),
        integer(s("RegelNr")),
        integer(s("KlokNr")),
        time(s("Tijd")),
        text(s("ArtKode"), 10),
        text(s("ArtOmschr"), 20),
        real(s("AantEenh")),
        real(s("AantPerEenh")),
        real(s("AantTot")),
        real(s("Prijs")),
        real(s("Bedrag")),
        integer(s("FustCode")),
        text(s("Klant"), 2),
        text(s("Btw"), 1),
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
    return table(s("VBAFact"), f, s("RegelNr"),
                 {
                     // By clock, then the time the lot was struck.
                     index(s("KlokIdx"), s("KlokNr;Tijd;RegelNr")),
                     // All lines of one clock customer together, in clock order.
                     index(s("KlantIdx"), s("Klant;KlokNr;Tijd;RegelNr")),
                 });
}

db::TableDef commis()
{
    return table(s("Commis"),
                 {text(s("Kode"), 2), text(s("Naam"), 30), integer(s("DebNr")), text(s("Fust"), 1)},
                 s("Kode"));
}

} // namespace

void registerOrderTables(core::TableCatalog &catalog)
{
    const QString owner = s("orders");
    for (db::TableDef t : {ordhg(), ordrg(), stdbst(), vbafact(), commis()})
        catalog.addTable(owner, core::TableFolder::Company, std::move(t));
}

} // namespace orders
