/*
 * Holds the SQL of three order lists and the functions that load it into a query with its
 * parameters. Each Zet function closes the query, replaces its text and fills in the values, and
 * leaves opening to the caller. Parameter names in the text and in the function have to stay
 * equal, and the sort orders matter to layouts that group the rows. StatusTekst turns the status
 * of an open order into the work still to be done.
 */
#include "production/lijsten/orderlijsten.h"

#include "platform/db/db.h"

namespace orderlijsten {

// The delivery date tested is that of the order line, whereas the route list tests the header's.
// ProduktieNummer has no table prefix, so it may exist in just one of the two tables.
const QString VerdeellijstSql = QStringLiteral(
    "SELECT ordrg.ArtikelKode, ordrg.ArtikelOmschrijving, ordhg.DebiteurNummer, ordhg.ZarnDebiteurNaam, "
    "ordhg.ZarnDebiteurAdres, ordhg.ZarnDebiteurWoonplaats, ordhg.OrderNummer, ordrg.Aantal, ordrg.Opmerking "
    "FROM ordhg, ordrg\n"
    "WHERE (ordhg.OrderNummer = ordrg.OrderNummer) AND (ProduktieNummer = :dProduktieNummer) AND "
    "(ordrg.Type <> 'S') AND (ordrg.Type <> 'T') AND (ordrg.AfleverDatum = :dAfleverDatum) AND "
    "(ordrg.ArtikelKode BETWEEN :dVanArtikelKode AND :dTotEnMetArtikelKode)\n"
    " and (ordrg.brckode <> 'C')\n"
    "ORDER BY ordrg.ArtikelKode, ordhg.OrderNummer");

// The LEFT JOIN keeps orders whose route code has no record in rts; their description is empty.
// RouteKode has to stay first in the sorting, because the route layout starts a group at each
// change of it.
const QString RoutelijstSql = QStringLiteral(
    "SELECT ordhg.DebiteurNummer, ordhg.ZarnDebiteurNaam, ordhg.ZarnDebiteurAdres, ordhg.ZarnDebiteurWoonplaats, "
    "ordhg.OrderNummer, ordhg.RouteKode, ordhg.RouteVolgnummer, rts.Omschrijving AS RouteOmschrijving "
    "FROM ordhg LEFT JOIN rts ON rts.Kode = ordhg.RouteKode\n"
    "WHERE (ordhg.RouteKode BETWEEN :dVanRoute AND :dTotEnMetRoute) AND "
    "(ordhg.OrderNummer BETWEEN 1 AND 99999999) AND (ordhg.AfleverDatum = :dAfleverDatum) AND "
    "(ordhg.ProduktieNummer = :dProduktieNummer)\n"
    "ORDER BY ordhg.RouteKode, ordhg.OrderNummer");

// An order without matching lines does not appear, since the join needs both sides. OrderNummer
// leads the sorting to keep the lines of one order together for the layout's group.
const QString OverzichtBestellingenSql = QStringLiteral(
    "SELECT ordhg.DebiteurNummer, ordhg.OrderNummer, ordhg.OrderDatum, ordhg.ZarnDebiteurNaam, ordhg.Status, "
    "ordhg.AfleverDatum, ordrg.RegelNummer, ordrg.ArtikelKode, ordrg.ArtikelOmschrijving, ordrg.Aantal "
    "FROM ordhg, ordrg\n"
    "WHERE (ordhg.OrderNummer = ordrg.OrderNummer) AND (ordhg.Status < 4) AND "
    "(ordhg.OrderDatum <= :dOrderDatum) AND ((ordrg.Type = 'N') OR (ordrg.Type = 'S'))\n"
    "ORDER BY ordhg.OrderNummer, ordrg.RegelNummer");

void ZetVerdeellijst(db::Query &query, const VerdeellijstSelectie &s)
{
    // Closed before its text changes, as the caller may pass a query that is still open from an
    // earlier run; the parameters are set after the text that names them.
    query.close();
    query.setSql(VerdeellijstSql);
    query.paramByName(QStringLiteral("dProduktieNummer")).setAsFloat(s.produktieNummer);
    query.paramByName(QStringLiteral("dAfleverDatum")).setAsDate(s.afleverDatum);
    query.paramByName(QStringLiteral("dVanArtikelKode")).setAsInteger(s.vanArtikel);
    query.paramByName(QStringLiteral("dTotEnMetArtikelKode")).setAsInteger(s.totEnMetArtikel);
}

void ZetRoutelijst(db::Query &query, const RoutelijstSelectie &s)
{
    query.close();
    query.setSql(RoutelijstSql);
    query.paramByName(QStringLiteral("dVanRoute")).setAsInteger(s.vanRoute);
    query.paramByName(QStringLiteral("dTotEnMetRoute")).setAsInteger(s.totEnMetRoute);
    query.paramByName(QStringLiteral("dAfleverDatum")).setAsDate(s.afleverDatum);
    query.paramByName(QStringLiteral("dProduktieNummer")).setAsFloat(s.produktieNummer);
}

void ZetOverzichtBestellingen(db::Query &query, const QDate &totEnMetOrderDatum)
{
    query.close();
    query.setSql(OverzichtBestellingenSql);
    query.paramByName(QStringLiteral("dOrderDatum")).setAsDate(totEnMetOrderDatum);
}

// The open-order selection takes each status below 4, so a status of 0 can also arrive here and
// gives an empty text.
QString StatusTekst(int status)
{
    switch (status) {
    case 1: return QStringLiteral("Afleverbon/bestelbon maken");
    case 2: return QStringLiteral("Faktureren");
    case 3: return QStringLiteral("Faktuur verwerken");
    default: return {};
    }
}

} // namespace orderlijsten
