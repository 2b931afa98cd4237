/*
 * Lets the database engine net and group the order lines, and turns the resulting figures into the
 * texts the report prints. The functions keep no state between calls. Stored and typed factors
 * both pass through FactorUitInvoer, which accepts only numbers above 0; StAantTekst and NormTekst
 * rely on that and divide without a check of their own.
 */
#include "invoicing/tafelstatistiek/tafelstatistiekregels.h"

#include "invoicing/regelbedrag.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

namespace tafelstatistiek {

// An ordinary line of 10 at 2.00 and a credit line of 3 at 2.00 on the same table and date give
// one row with Aantal 7 and Omzet 14. The left join keeps groups without recorded hours, with Uren
// 0.
QList<Rij> MaakTafelStatistiek(db::Database &zarn, const Selectie &selectie)
{
    // Reals throughout: a result column takes its type from its first value.
    // One pass over the order lines, grouped by the engine; the hours are
    // joined per group (the hours table holds one row per date and table).
    db::Query q(&zarn, QStringLiteral(
        "SELECT g.TafelNr AS TafelNr, g.Datum AS Datum, g.Aantal AS Aantal, g.Omzet AS Omzet, "
        "COALESCE(u.Uren, 0.0) AS Uren FROM ("
        "  SELECT COALESCE(TafelNr, 0) AS TafelNr, AfleverDatum AS Datum,"
        "   SUM(CASE WHEN BRCKode = 'C' THEN -COALESCE(Aantal, 0.0) ELSE COALESCE(Aantal, 0.0) END) AS Aantal,"
        "   SUM(CASE WHEN BRCKode = 'C' THEN -1.0 ELSE 1.0 END * COALESCE(Prijs, 0.0) * COALESCE(Aantal, 0.0)) AS Omzet"
        "  FROM ordrg"
        "  WHERE AfleverDatum >= :van AND AfleverDatum <= :tot AND (Type IS NULL OR Type <> 'T')"
        "   AND COALESCE(TafelNr, 0) >= :tafelVan AND COALESCE(TafelNr, 0) <= :tafelTot"
        "  GROUP BY COALESCE(TafelNr, 0), AfleverDatum) g "
        "LEFT JOIN Uren u ON u.TafelNr = g.TafelNr AND u.Datum = g.Datum "
        "ORDER BY g.TafelNr, g.Datum"));
    // The dates go in as ISO text, year first, and both ends of the period are included.
    q.paramByName(QStringLiteral("van")).setValue(selectie.Van.toString(Qt::ISODate));
    q.paramByName(QStringLiteral("tot")).setValue(selectie.TotEnMet.toString(Qt::ISODate));
    q.paramByName(QStringLiteral("tafelVan")).setValue(selectie.TafelVan);
    q.paramByName(QStringLiteral("tafelTot")).setValue(selectie.TafelTotEnMet);
    QList<Rij> rijen;
    for (q.open(); !q.eof(); q.next())
        rijen << Rij{q.fieldByName(QStringLiteral("TafelNr")).asInteger(),
                     q.fieldByName(QStringLiteral("Datum")).asDate(),
                     q.fieldByName(QStringLiteral("Aantal")).asFloat(),
                     q.fieldByName(QStringLiteral("Omzet")).asFloat(),
                     q.fieldByName(QStringLiteral("Uren")).asFloat()};
    return rijen;
}

double FactorUitInstelling(const QString &tekst) { return FactorUitInvoer(tekst).value_or(StandaardFactor); }

std::optional<double> FactorUitInvoer(const QString &tekst)
{
    bool ok = false;
    const double f = fmt::parseNumber(tekst, &ok);
    // Zero is refused along with negative numbers because the factor is a divisor.
    return ok && f > 0 ? std::optional<double>(f) : std::nullopt;
}

QString FactorTekst(double factor)
{
    return fmt::formatFloat(QStringLiteral("0.00"), invoicing::OpCentenAfgerond(factor));
}

QString StAantTekst(double omzet, double factor)
{
    return fmt::formatFloat(QStringLiteral("###,###,##0"), omzet / factor);
}

QString NormTekst(double omzet, double factor, double uren)
{
    // Rows without recorded hours arrive here with exactly 0, which would otherwise be divided by.
    if (uren == 0)
        return QStringLiteral("0.00");
    return fmt::formatFloat(QStringLiteral("###,###,##0.00"), omzet / factor / uren);
}

// If the rounding yields no value, the turnover enters the sum unrounded.
double OmzetVoorSom(double omzet) { return fmt::roundAsWritten(omzet, 4).value_or(omzet); }

} // namespace tafelstatistiek
