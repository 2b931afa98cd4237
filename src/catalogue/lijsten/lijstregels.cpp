/*
 * Pure rules on texts and numbers for the printed lists, without shared state, so the calls can
 * come in any order.
 */
#include "catalogue/lijsten/lijstregels.h"

#include <limits>

namespace lijstregels {

QString SelectieTekst(const QString &van, const QString &totEnMet)
{
    return QStringLiteral("SELECTIE  van  ") + van + QStringLiteral("  tot en met  ") + totEnMet;
}

QString Gevouwen(const QString &tekst)
{
    // Decomposing splits an accented letter into a base letter and a combining mark, so dropping
    // the marks turns "Éclair" into "ECLAIR".
    const QString ontleed = tekst.normalized(QString::NormalizationForm_D);
    QString zonder;
    zonder.reserve(ontleed.size());
    for (const QChar c : ontleed)
        if (c.category() != QChar::Mark_NonSpacing)
            zonder.append(c);
    return zonder.toUpper();
}

bool InBereik(const QString &tekst, const QString &van, const QString &totEnMet)
{
    const QString t = Gevouwen(tekst);
    // Compares by character code, not by locale. Swapped bounds match nothing.
    return t >= Gevouwen(van) && t <= Gevouwen(totEnMet);
}

int GrensOfHoogste(const QString &tekst)
{
    bool ok = false;
    const int n = tekst.trimmed().toInt(&ok);
    // toInt also fails on an empty text and on overflow, so "3000000000" gives the maximum as
    // well.
    return ok ? n : std::numeric_limits<int>::max();
}

QString FaktuurTekst(const QVariant &faktuurKode)
{
    const QString k = faktuurKode.toString().trimmed();
    if (k == QLatin1String("1"))
        return QStringLiteral("Week factuur");
    if (k == QLatin1String("2"))
        return QStringLiteral("Verzamelfactuur per order");
    if (k == QLatin1String("3"))
        return QStringLiteral("Verzamelfactuur per artikel");
    if (k.isEmpty() || k == QLatin1String("0"))
        return QStringLiteral("Geen factuur");
    // An unknown code gives a null text, unlike an empty code or "0".
    return QString();
}

QString KontantTekst(const QVariant &kontantKeuze)
{
    // Compared untrimmed and case-sensitively: "j" counts as "Op rekening".
    return kontantKeuze.toString() == QLatin1String("J") ? QStringLiteral("Kontant") : QStringLiteral("Op rekening");
}

QString KortingTekst(const QVariant &kortingKeuze)
{
    return kortingKeuze.toString() == QLatin1String("J") ? QStringLiteral("Korting") : QStringLiteral("Geen korting");
}

bool RouteNummer(const QVariant &routeKode, int *nummer)
{
    if (routeKode.isNull())
        return false;
    bool ok = false;
    const int n = routeKode.toString().trimmed().toInt(&ok);
    // On failure *nummer keeps its old value.
    if (ok && nummer)
        *nummer = n;
    return ok;
}

} // namespace lijstregels
