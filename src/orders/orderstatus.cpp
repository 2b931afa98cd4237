/*
 * Holds the rules for an order's status and line amounts as functions that depend only on their
 * arguments: no database, no shared state. StartStatus gives a new order its first status from the
 * customer's choices; the StatusNa functions each move it one step on, or return it unchanged when
 * the step does not apply. The invoice code decides the route, so ZonderFaktuur is asked at nearly
 * every step.
 */
#include "orders/orderstatus.h"

#include <cmath>

namespace orders {

QString OpgeslagenBrcKode(const QString &getypt)
{
    // A blank or all-space entry becomes BrcGewoon and " k " becomes "K".
    const QString k = getypt.trimmed().toUpper();
    return k.isEmpty() ? BrcGewoon : k;
}

bool IsKrediet(const QString &brcKode)
{
    return brcKode.trimmed().compare(BrcKrediet, Qt::CaseInsensitive) == 0;
}

bool IsJa(const QString &vlag)
{
    return vlag.trimmed().compare(Ja, Qt::CaseInsensitive) == 0;
}

bool IsNee(const QString &vlag)
{
    return vlag.trimmed().compare(Nee, Qt::CaseInsensitive) == 0;
}

bool ZonderFaktuur(const QString &faktuurKode)
{
    // Blank and "0" both count as no invoice; the comparison is on text, so "00" would count as an
    // invoice code.
    const QString k = faktuurKode.trimmed();
    return k.isEmpty() || k == QLatin1String("0");
}

QString StatusTekst(int status)
{
    switch (status) {
    case Ingevoerd:
        return QStringLiteral("Ingevoerd (1)");
    case NogTeFaktureren:
        return QStringLiteral("Nog te faktureren (2)");
    case Gefaktureerd:
        return QStringLiteral("Gefaktureerd (3)");
    case Verwerkt:
        return QStringLiteral("Verwerkt (4)");
    default:
        return {};
    }
}

bool Zichtbaar(int status)
{
    return status < Verwerkt;
}

namespace {

bool DruktBon(const KlantKeuzes &klant)
{
    return IsJa(klant.bestelBonKeuze) || IsJa(klant.afleverBonKeuze);
}

bool Gelijk(const QString &regelType, const QString &code)
{
    return regelType.trimmed().compare(code, Qt::CaseInsensitive) == 0;
}

} // namespace

int StartStatus(const KlantKeuzes &klant)
{
    // The cash choice is tested first, so it wins even when the customer also wants a slip.
    if (IsJa(klant.kontantKeuze))
        return NogTeFaktureren;
    if (DruktBon(klant))
        return Ingevoerd;
    return ZonderFaktuur(klant.faktuurKode) ? Gefaktureerd : NogTeFaktureren;
}

double NettoWaarde(const RegelWaarden &regel)
{
    // The discount is a percentage: 4 pieces at 2.50 with 10 give 4 * 2.50 * 0.9 = 9.00.
    return regel.aantal * regel.prijs * (1 - regel.korting / 100);
}

double RegelBedrag(const RegelWaarden &regel)
{
    // A line of another type keeps 0 and so adds nothing to OrderTotaal. For RegelSortering the
    // quantity plays no part.
    double bedrag = 0;
    if (Gelijk(regel.type, RegelNormaal))
        bedrag = NettoWaarde(regel);
    else if (Gelijk(regel.type, RegelSortering))
        bedrag = regel.prijs * (1 - regel.korting / 100);
    return IsKrediet(regel.brcKode) ? -bedrag : bedrag;
}

double OrderTotaal(const QList<RegelWaarden> &regels)
{
    double totaal = 0;
    for (const RegelWaarden &r : regels)
        totaal += RegelBedrag(r);
    return totaal;
}

double SorteringPrijs(const QList<RegelWaarden> &bestanddelen)
{
    double som = 0;
    for (const RegelWaarden &r : bestanddelen)
        som += NettoWaarde(r);
    // Rounds to three decimals, after summing: 1.23456 becomes 1235 / 1000 = 1.235.
    return std::round(som * 1000) / 1000;
}

WijzigBesluit WijzigingToegestaan(int status, const QString &orderFaktuurKode, const QString &orderAfleverBon,
                                  const QString &orderBestelBon, const KlantKeuzes &klant)
{
    if (status == Ingevoerd)
        return {WijzigBesluit::Direct, {}};
    // A Gefaktureerd order without an invoice code passes this test and can still be changed after
    // a question.
    if (status >= Verwerkt || (status == Gefaktureerd && !ZonderFaktuur(orderFaktuurKode)))
        return {WijzigBesluit::Geweigerd, NietMeerWijzigenMelding};
    // Both choices must be an explicit no; a blank one falls through to the slip flags of the
    // order itself.
    if (IsNee(klant.bestelBonKeuze) && IsNee(klant.afleverBonKeuze))
        return {WijzigBesluit::Vragen, GeenBonVraag};
    if (IsJa(orderAfleverBon))
        return {WijzigBesluit::Vragen, AfleverbonVraag};
    if (IsJa(orderBestelBon))
        return {WijzigBesluit::Vragen, BestelbonVraag};
    return {WijzigBesluit::Geweigerd, NietMeerWijzigenMelding};
}

int StatusNaAfdrukBon(int status, const QString &faktuurKode)
{
    // Printing a slip again later leaves the status alone.
    if (status != Ingevoerd)
        return status;
    return ZonderFaktuur(faktuurKode) ? Gefaktureerd : NogTeFaktureren;
}

int StatusNaFaktureren(int status, const QString &faktuurKode)
{
    return status == NogTeFaktureren && !ZonderFaktuur(faktuurKode) ? Gefaktureerd : status;
}

int StatusNaVerwerken(int status, const QString &faktuurKode)
{
    return status == Gefaktureerd && !ZonderFaktuur(faktuurKode) ? Verwerkt : status;
}

bool OpruimenVerwijdert(int status, const QString &faktuurKode)
{
    // StatusNaVerwerken never moves an order without an invoice to Verwerkt, so Gefaktureerd
    // already counts as finished here.
    if (ZonderFaktuur(faktuurKode))
        return status == Gefaktureerd || status == EldersAfgerond;
    return status == Verwerkt || status == EldersAfgerond;
}

bool InvoerMagVerwijderen(int status)
{
    return Zichtbaar(status);
}

} // namespace orders
