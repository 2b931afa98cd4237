// The quantity of a standard order for a delivery date: the week of the
// date against the exceptions' ranges, the day by its name.

#include "orders/invoer/standaardaantal.h"

#include <gtest/gtest.h>

#include <QMap>

#include <utility>
#include <vector>

namespace {

using orders::BepaalStandaardAantal;
using orders::StandaardDagNaam;

// Checks which quantity a standard order gets for a date, by feeding BepaalStandaardAantal a
// record held in a map instead of a table. A case lists its date and exceptions; Aantal turns them
// into field names and values and passes a function that looks a field up by name.
// StandaardDagNaam supplies the day part of those names, so it is tested by itself as well.
struct Uitzondering {
    int nummer;
    double van, tot, aantal;
};

// Exceptions not listed in a case read as week 0 to 0 with quantity 0, and such a range never
// holds.
struct Geval {
    const char *naam;
    QDate datum;
    std::vector<Uitzondering> uitzonderingen;
    double verwacht;
};

// A record with the standard quantity 10 on every day (Sunday 7) and the
// given exceptions, their quantity on the date's day.
double Aantal(const Geval &g)
{
    // The same name builds the exception's field and is handed to the function under test.
    const QString dag = StandaardDagNaam(g.datum);
    QMap<QString, double> velden;
    for (const char *d : {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag"})
        velden[QStringLiteral("StandaardAantal") + QLatin1String(d)] = 10;
    // Differs from the 10 of the other days, so a Sunday that took a weekday's field would be
    // noticed.
    velden[QStringLiteral("StandaardAantalZondag")] = 7;
    for (const Uitzondering &u : g.uitzonderingen) {
        // Exception {2, 1, 4, 6} on a Tuesday becomes UZ2WeekVan 1, UZ2WeekTotEnMet 4 and
        // UZ2AantalDinsdag 6, with 99 in UZ2AantalMaandag.
        const QString uz = QStringLiteral("UZ%1").arg(u.nummer);
        velden[uz + "WeekVan"] = u.van;
        velden[uz + "WeekTotEnMet"] = u.tot;
        velden[uz + "Aantal" + dag] = u.aantal;
        // Another day's quantity of the exception is never taken.
        velden[uz + "Aantal" + (dag == QLatin1String("Maandag") ? "Dinsdag" : "Maandag")] = 99;
    }
    return BepaalStandaardAantal(dag, g.datum, [&](const QString &veld) {
        return velden.value(veld);  // a field never filled in reads 0
    });
}

TEST(BepaalStandaardAantal, ByTheWeekOfTheDateAndTheExceptions)
{
    // Weeks are ISO weeks, starting on Monday, so this week 3 runs from 13 to 19 January.
    const QDate dinsdag(2025, 1, 14);  // week 3
    // Around the year end the week's year is not the date's: 29 December 2025 falls in week 1, 31
    // December 2026 in week 53. A range from 50 to 2 holds neither in week 1 nor in week 51, as
    // the week must be at least the first and at most the last.
    const Geval gevallen[] = {
        {"no exceptions: the day's standard", dinsdag, {}, 10},
        {"the lower exception wins", dinsdag, {{2, 1, 4, 6}, {3, 3, 3, 8}}, 6},
        {"exception 1 before 2", dinsdag, {{1, 3, 3, 5}, {2, 1, 4, 6}}, 5},
        {"the range's ends belong to it", dinsdag, {{1, 3, 5, 4}}, 4},
        {"up to the week", dinsdag, {{1, 1, 3, 4}}, 4},
        {"a range before the week", dinsdag, {{1, 1, 2, 4}}, 10},
        {"a range after the week", dinsdag, {{1, 4, 9, 4}}, 10},
        {"an exception that holds gives its 0", dinsdag, {{1, 3, 3, 0}}, 0},
        {"the fifth when only it holds", dinsdag, {{1, 10, 12, 1}, {4, 0, 0, 2}, {5, 2, 3, 3}}, 3},
        {"weeks 0 to 0 never", dinsdag, {{1, 0, 0, 4}}, 10},
        {"a range across the year end never", QDate(2025, 1, 1), {{1, 50, 2, 4}}, 10},
        {"nor at its end", QDate(2024, 12, 16), {{1, 50, 2, 4}}, 10},
        {"weeks as whole numbers: 2,5 is 2", QDate(2025, 1, 7), {{1, 2.5, 2.5, 4}}, 4},
        {"weeks as whole numbers: 3,5 is 4", dinsdag, {{1, 3.5, 3.5, 4}}, 10},
        {"Sunday takes the Sunday fields", QDate(2025, 1, 19), {}, 7},
        {"Sunday belongs to the week before Monday", QDate(2025, 1, 19), {{1, 3, 3, 2}}, 2},
        {"week 53 at the year end", QDate(2026, 12, 31), {{1, 53, 53, 4}}, 4},
        {"week 53 is not week 1", QDate(2026, 12, 31), {{1, 1, 1, 4}}, 10},
        {"week 1 at the year end", QDate(2025, 12, 29), {{1, 1, 2, 4}}, 4},
        {"week 1 at the year end is not 52 or 53", QDate(2025, 12, 29), {{1, 52, 53, 4}}, 10},
    };
    for (const Geval &g : gevallen)
        EXPECT_DOUBLE_EQ(Aantal(g), g.verwacht) << g.naam;
}

TEST(BepaalStandaardAantal, DayNamesByTheDateNotTheLocale)
{
    // Seven days in a row, Monday to Sunday, so that each name is tested once.
    const std::pair<QDate, const char *> dagen[] = {
        {QDate(2025, 1, 13), "Maandag"}, {QDate(2025, 1, 14), "Dinsdag"},  {QDate(2025, 1, 15), "Woensdag"},
        {QDate(2025, 1, 16), "Donderdag"}, {QDate(2025, 1, 17), "Vrijdag"}, {QDate(2025, 1, 18), "Zaterdag"},
        {QDate(2025, 1, 19), "Zondag"},
    };
    for (const auto &[datum, naam] : dagen)
        EXPECT_EQ(StandaardDagNaam(datum), QString::fromLatin1(naam));
    // An invalid date has no weekday and gives an empty name.
    EXPECT_TRUE(StandaardDagNaam(QDate()).isEmpty());
}

} // namespace
