/*
 * Finds the order headers to print and the company data that goes with them. A selection becomes
 * one parameterised query: the conditions that apply are collected first, then the same tests
 * decide which parameters get a value. The open query goes to the caller, who owns it and can have
 * the order numbers listed without losing the starting position.
 */
#include "production/bonnen/bonselectie.h"

#include "platform/db/db.h"

#include <QStringList>

namespace bonnen {

QList<int> BonStatussen(bool afgewerkte, bool verwerkte)
{
    // Without `afgewerkte` the value of `verwerkte` has no effect.
    if (!afgewerkte)
        return {1};
    if (verwerkte)
        return {1, 2, 3, 4};
    return {1, 2, 3};
}

std::unique_ptr<db::Query> BonHoofden(db::Database &zarn, const BonSelectie &s)
{
    QStringList waar = {QStringLiteral("h.AfleverDatum = :datum"),
                        QStringLiteral("h.OrderNummer BETWEEN :orderVan AND :orderTot")};
    // Each optional condition here has a matching assignment below under the same test; change
    // them together, or a parameter is left without a value or a value without its parameter.
    if (s.klantVan)
        waar << QStringLiteral("h.DebiteurNummer >= :klantVan");
    if (s.klantTotEnMet)
        waar << QStringLiteral("h.DebiteurNummer <= :klantTot");
    if (s.produktieNummer)
        waar << QStringLiteral("h.ProduktieNummer = :produktie");
    if (s.alleenBestelbonKlanten)
        waar << QStringLiteral("h.BestelBonKeuze = 'J'");
    // One numbered parameter per status: three statuses give IN (:status0, :status1, :status2).
    QStringList statussen;
    for (qsizetype i = 0; i < s.statussen.size(); ++i)
        statussen << QStringLiteral(":status%1").arg(i);
    waar << QStringLiteral("h.Status IN (%1)").arg(statussen.join(QStringLiteral(", ")));
    // The left joins keep an order in the selection when its route or its delivery record does not
    // exist; the joined fields are then null.
    auto q = std::make_unique<db::Query>(
        &zarn, QStringLiteral("SELECT h.*, r.Omschrijving AS RouteOmschrijving, d.AfleverTelefoon AS AfleverTelefoon "
                              "FROM ordhg h LEFT JOIN rts r ON r.Kode = h.RouteKode "
                              "LEFT JOIN debavl d ON d.DebiteurNummer = h.DebiteurNummer WHERE ") +
                   waar.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY h.OrderNummer"));
    q->paramByName(QStringLiteral("datum")).setAsDate(s.afleverDatum);
    q->paramByName(QStringLiteral("orderVan")).setAsInteger(s.orderVan);
    q->paramByName(QStringLiteral("orderTot")).setAsInteger(s.orderTotEnMet);
    if (s.klantVan)
        q->paramByName(QStringLiteral("klantVan")).setAsInteger(*s.klantVan);
    if (s.klantTotEnMet)
        q->paramByName(QStringLiteral("klantTot")).setAsInteger(*s.klantTotEnMet);
    if (s.produktieNummer)
        q->paramByName(QStringLiteral("produktie")).setAsFloat(*s.produktieNummer);
    for (qsizetype i = 0; i < s.statussen.size(); ++i)
        q->paramByName(QStringLiteral("status%1").arg(i)).setAsInteger(s.statussen[i]);
    q->open();
    return q;
}

QList<int> OrderNummers(db::Query &hoofden)
{
    QList<int> nummers;
    for (hoofden.first(); !hoofden.eof(); hoofden.next())
        nummers << hoofden.fieldByName(QStringLiteral("OrderNummer")).asInteger();
    // Back to the first row, since the caller prints from this same query afterwards.
    hoofden.first();
    return nummers;
}

BonBedrijf LeesBonBedrijf(db::Database &bedrijven, int nummer)
{
    db::Query q(&bedrijven, QStringLiteral("SELECT * FROM bdrksn WHERE Nummer = :nummer"));
    q.paramByName(QStringLiteral("nummer")).setAsInteger(nummer);
    q.open();
    BonBedrijf b;
    // An unknown number is no error: the texts stay empty and both VAT rates 0.
    if (q.eof())
        return b;
    auto tekst = [&](const char *veld) { return q.fieldByName(QString::fromLatin1(veld)).asString(); };
    b.Naam = tekst("Naam");
    b.Adres = tekst("Adres");
    b.Postcode = tekst("Postcode");
    b.Woonplaats = tekst("Woonplaats");
    b.TelefoonNummer = tekst("TelefoonNummer");
    b.FaxNummer = tekst("FaxNummer");
    b.FaktuurBankGiro = tekst("FaktuurBankGiro");
    b.FaktuurGiroBank = tekst("FaktuurGiroBank");
    b.PrijsExclusiefBTWKeuze = tekst("PrijsExclusiefBTWKeuze");
    b.BTWHoog = q.fieldByName(QStringLiteral("BTWHoog")).asFloat();
    b.BTWLaag = q.fieldByName(QStringLiteral("BTWLaag")).asFloat();
    return b;
}

} // namespace bonnen
