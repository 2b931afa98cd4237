/*
 * Builds the filter of the article search and the SQL, words and parameters of the word search.
 * For the latter SplitsWoorden delivers exactly kMaxWoorden entries, WoordZoekSql has as many
 * placeholders, and ZoekOpWoorden fills them one for one through WoordPatroon. The words of that
 * search reach the database as parameters, not as part of the SQL text.
 */
#include "catalogue/artikelen/zoekregels.h"

#include "catalogue/stamregels.h"
#include "platform/db/db.h"

namespace artikelzoeken {

namespace {

QString typeVoorwaarde(Beperking beperking)
{
    switch (beperking) {
    case Beperking::AlleenSorteringen:
        return QStringLiteral("Type = 'S'");
    case Beperking::AlleenArtikelen:
        return QStringLiteral("Type = 'N'");
    case Beperking::Geen:
        break;
    }
    return QString();
}

} // namespace

QString ZoekFilter(const QString &tekst, Beperking beperking)
{
    const QString type = typeVoorwaarde(beperking);
    if (tekst.isEmpty())
        return type;
    // The same narrowing as every search by description.
    QString filter = stamregels::OmschrijvingBegintMet(tekst);
    if (!type.isEmpty())
        filter += QStringLiteral(" AND ") + type;
    return filter;
}

ZoekWoorden SplitsWoorden(const QString &tekst)
{
    ZoekWoorden z;
    QStringList delen = tekst.split(QLatin1Char(' '));
    // Empty pieces count too: "a b c d e" followed by a space splits into six, which sets teVeel
    // and drops the e.
    if (delen.size() > kMaxWoorden) {
        z.teVeel = true;
        delen = delen.mid(0, kMaxWoorden - 1);
    }
    while (delen.size() < kMaxWoorden)
        delen << QString();
    z.woorden = delen;
    return z;
}

QString TeVeelWoordenMelding() { return QStringLiteral("Max. 5 zoekarg. gescheiden door spaties ingeven!"); }

QString WoordZoekSql()
{
    QStringList voorwaarden;
    // The doubled backslash is a single one in the SQL, the same character WoordPatroon puts
    // before a wildcard.
    for (int i = 1; i <= kMaxWoorden; ++i)
        voorwaarden << QStringLiteral("lower(Omschrijving) LIKE lower(:Zoekoms%1) ESCAPE '\\'").arg(i);
    return QStringLiteral("SELECT Kode, Omschrijving, Verkoopprijs AS VerkoopPrijs FROM art.db WHERE ") +
           voorwaarden.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY Kode, Omschrijving");
}

QString WoordPatroon(const QString &woord)
{
    QString w;
    w.reserve(woord.size() + 2);
    for (const QChar c : woord) {
        // The word 50% becomes %50\%%, so the typed percent sign is matched literally.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            w += QLatin1Char('\\');
        w += c;
    }
    return QLatin1Char('%') + w + QLatin1Char('%');
}

void ZoekOpWoorden(db::Query &query, const ZoekWoorden &woorden)
{
    query.close();
    const QString sql = WoordZoekSql();
    if (query.sql() != sql)
        query.setSql(sql);
    // Words count from 0 and parameters from 1: the first word goes to Zoekoms1.
    for (int i = 0; i < kMaxWoorden; ++i)
        query.paramByName(QStringLiteral("Zoekoms%1").arg(i + 1)).setAsString(WoordPatroon(woorden.woorden.value(i)));
    query.open();
}

} // namespace artikelzoeken
