/*
 * Picks the quantity for a day from the first of five week ranges that holds the date's week,
 * reading its fields by names built from a number and a day name.
 */
#include "orders/invoer/standaardaantal.h"

#include "core/algemeen/rekenregels.h"

namespace orders {

QString StandaardDagNaam(const QDate &datum)
{
    static const char *const namen[] = {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"};
    if (!datum.isValid())
        return {};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Sunday reads namen[6]. An invalid
    // date gives 0, hence the check above.
    return QString::fromLatin1(namen[datum.dayOfWeek() - 1]);
}

double BepaalStandaardAantal(const QString &dag, const QDate &datum,
                             const std::function<double(const QString &veld)> &waarde)
{
    const qint64 week = BepaalWeekNummer(datum);
    for (int i = 1; i <= 5; ++i) {
        const QString uz = QStringLiteral("UZ%1").arg(i);
        const qint64 van = Afronden(waarde(uz + QLatin1String("WeekVan")));
        const qint64 tot = Afronden(waarde(uz + QLatin1String("WeekTotEnMet")));
        // Weeks 0 to 0 hold no ISO week, so an empty exception falls through.
        if (van <= week && week <= tot)
            return waarde(uz + QLatin1String("Aantal") + dag);
    }
    return waarde(QLatin1String("StandaardAantal") + dag);
}

} // namespace orders
