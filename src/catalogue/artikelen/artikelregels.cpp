/*
 * Does the arithmetic behind article prices: text to number and back, gross profit and price
 * steps, and finds a free article number. The functions keep no state between calls. A price
 * travels as an optional, in which empty differs from 0, and PrijsTekst also writes the profit's
 * text.
 */
#include "catalogue/artikelen/artikelregels.h"

#include "catalogue/prijsregel/klantprijsregel.h"
#include "catalogue/stamregels.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

namespace artikelen {

int LaagsteVrijeNummer(db::Database &database)
{
    return stamregels::LaagsteVrijeNummer(database, QStringLiteral("art.db"), QStringLiteral("Kode"));
}

std::optional<double> LeesPrijs(const QString &tekst)
{
    if (tekst.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = fmt::parseNumber(tekst, &ok, fmt::Grouping::Accept);
    if (!ok)
        return std::nullopt;
    return v;
}

QString PrijsTekst(double waarde) { return fmt::formatFloat(QStringLiteral("##0.00"), waarde); }

BrutoWinst BerekenBrutoWinst(std::optional<double> verkoopprijs, std::optional<double> kostprijs, const QString &btw,
                             const prijsregel::BTWInstellingen &tarieven)
{
    const auto uitkomst = [](double procent) {
        BrutoWinst b;
        b.procent = procent;
        b.tekst = PrijsTekst(procent);
        b.negatief = procent < 0 && b.tekst.startsWith(QLatin1Char('-'));
        return b;
    };
    if (!verkoopprijs)
        return uitkomst(0);
    if (!kostprijs)
        return uitkomst(*verkoopprijs != 0 ? 100 : 0);
    if (*kostprijs == 0)
        return uitkomst(100);
    // This check keeps netto, the divisor of the last line, from being 0. A cost price of 0 has
    // already given 100 by now, also when both prices are 0.
    if (*verkoopprijs == 0)
        return uitkomst(0);
    double netto = *verkoopprijs;
    const QString code = btw.trimmed().toUpper();
    if (code == QLatin1String("H"))
        netto = netto / (100 + tarieven.hoog) * 100;
    else if (code == QLatin1String("L"))
        netto = netto / (100 + tarieven.laag) * 100;
    // At a high rate of 21, a price of 12.10 with code H becomes 10.00, and a cost price of 8.00
    // then gives 2.00 / 0.10 = 20.
    return uitkomst((netto - *kostprijs) / (netto / 100));
}

std::optional<double> PrijsStap(std::optional<double> waarde, bool omhoog)
{
    if (!waarde)
        return omhoog ? kPrijsStap : 0.0;
    if (!omhoog && *waarde == 0)
        return std::nullopt;
    const double nieuw = omhoog ? *waarde + kPrijsStap : *waarde - kPrijsStap;
    // Rounding removes the binary residue of adding 0.05, which could otherwise build up over
    // repeated steps.
    return fmt::roundAsWritten(nieuw, 2).value_or(0);
}

} // namespace artikelen
