#include "core/algemeen/rekenregels.h"

#include <cmath>
#include <limits>

namespace {

// The week of `datum` counted from the year that starts on `nieuwjaar`.
int weekVanaf(const QDate &datum, const QDate &nieuwjaar)
{
    const int d = nieuwjaar.dayOfWeek();   // Monday 1 .. Sunday 7
    const qint64 dagen = nieuwjaar.daysTo(datum);
    if (d <= 4)
        return int((dagen + d - 1) / 7) + 1;
    return int((dagen + d - 8) / 7) + 1;
}

} // namespace

int BepaalWeekNummer(const QDate &datum)
{
    if (!datum.isValid())
        return 0;
    const int jaar = datum.year();
    const QDate nieuwjaar(jaar, 1, 1);
    const int d = nieuwjaar.dayOfWeek();
    // The days before the first Monday of a year whose first Thursday comes
    // late belong to the last week of the year before.
    if (datum.month() == 1 && d >= 5 && datum.day() <= 8 - d)
        return weekVanaf(datum, QDate(jaar - 1, 1, 1));
    // The last days of December that share a week with the next year's first
    // Thursday are week 1.
    if (datum.month() == 12) {
        const int e = QDate(jaar + 1, 1, 1).dayOfWeek();
        if (e <= 4 && 32 - datum.day() <= e - 1)
            return 1;
    }
    return weekVanaf(datum, nieuwjaar);
}

int BepaalWeekNummer(const QDateTime &datum) { return BepaalWeekNummer(datum.date()); }

qint64 Afronden(double waarde)
{
    if (std::isnan(waarde))
        return 0;
    // The default rounding mode rounds a half to the even neighbour.
    const double r = std::nearbyint(waarde);
    if (r >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (r < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}

QString Hoofdletters(const QString &tekst)
{
    QString uit = tekst;
    for (QChar &c : uit)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return uit;
}
