/*
 * Converts between number texts and stored values, works out two price previews, and gives the
 * search filter and the move to a customer's rows. No function keeps state. An empty text is told
 * apart from a typed 0 before it is parsed, because the two can lead to different results.
 */
#include "catalogue/kortingperklant/kortingperklantregels.h"

#include "catalogue/stamregels.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

#include <QStringList>

namespace kortingperklant {

QString WaardeTekst(const QVariant &waarde, int decimalen)
{
    if (waarde.isNull() || !waarde.isValid())
        return QString();
    return fmt::formatFixed(waarde.toDouble(), decimalen);
}

QString HerschrijfGetal(const QString &tekst, int decimalen)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return QString();
    bool ok = false;
    const double w = fmt::parseNumber(t, &ok);
    return ok ? fmt::formatFixed(w, decimalen) : tekst;
}

QString VoorbeeldTekst(double waarde)
{
    const std::optional<double> r = fmt::roundAsWritten(waarde, 3, 6);
    // A value for which the rounding gives no result is shown as 0.
    return fmt::formatFixed(r.value_or(0.0), 3);
}

QVariant LeesWaarde(const QString &tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const double w = fmt::parseNumber(t, &ok);
    if (!ok)
        throw db::DbError(db::ErrorKind::InvalidValue, QStringLiteral("'%1' is not a valid float value").arg(t), t,
                          db::ValueKind::Float);
    return w;
}

namespace {
double getal(const QString &tekst) { return fmt::parseNumber(tekst.trimmed()); }
} // namespace

// Price 80, discount 10 and sales price 200 give 80 / 100 * 90 = 72; without the price it is 200 /
// 100 * 90 = 180; with neither it is the sales price itself.
double GetoondePrijs(const QString &prijs, const QString &korting, double verkoopprijs)
{
    const bool p = !prijs.trimmed().isEmpty();
    const bool k = !korting.trimmed().isEmpty();
    if (p && k)
        return getal(prijs) / 100.0 * (100.0 - getal(korting));
    if (p)
        return getal(prijs);
    return verkoopprijs / 100.0 * (100.0 - (k ? getal(korting) : 0.0));
}

std::optional<double> TypendePrijs(const QString &prijs, const QString &korting, double verkoopprijs)
{
    const bool p = !prijs.trimmed().isEmpty();
    const bool k = !korting.trimmed().isEmpty();
    if (!p && !k)
        return std::nullopt;
    const double pw = p ? getal(prijs) : 0.0;
    const double kw = k ? getal(korting) : 0.0;
    // A typed price of 0 does not count here: with discount 10 and sales price 200 it gives 200 *
    // 90 / 100 = 180, where GetoondePrijs gives 0. A discount of 0 leaves the price as typed.
    if (k && kw != 0.0)
        return (p && pw != 0.0 ? pw : verkoopprijs) * (100.0 - kw) / 100.0;
    return pw;
}

QString ZoekFilter(const QString &naam, const QString &plaats)
{
    QStringList delen;
    if (!naam.isEmpty())
        delen << stamregels::BegintMet(QStringLiteral("DebiteurNaam"), naam);
    if (!plaats.isEmpty())
        delen << stamregels::BegintMet(QStringLiteral("DebiteurWoonplaats"), plaats);
    return delen.join(QStringLiteral(" AND "));
}

bool NaarEersteRij(db::Table &rijen, int klant) { return rijen.findKey({klant}); }

} // namespace kortingperklant
