// The week number of the date picker: its own count from the 1st of
// January, not the ISO week, around the start and the end of years.

#include "recipes/inkoop/inkoopregels.h"

#include <gtest/gtest.h>

namespace {

TEST(InkoopRegels, TheCalendarWeekCountsFromTheFirstOfJanuaryAndWrapsAbove52AndBelow1)
{
    const struct {
        QDate datum;
        int week;
    } gevallen[] = {
        {QDate(2026, 1, 1), 1},    // a Thursday, t = 10: (0 + 10) / 7
        {QDate(2026, 1, 4), 1},    // (3 + 10) / 7
        {QDate(2026, 1, 5), 2},    // (4 + 10) / 7
        {QDate(2026, 12, 27), 52}, // (360 + 10) / 7
        {QDate(2026, 12, 28), 1},  // 53 is above 52
        {QDate(2026, 12, 31), 1},
        {QDate(2027, 1, 1), 1},    // a Friday, t = 4: 0 is below 1
        {QDate(2027, 1, 3), 1},    // (2 + 4) / 7 = 0
        {QDate(2027, 1, 4), 1},    // (3 + 4) / 7
        {QDate(2027, 1, 11), 2},   // (10 + 4) / 7
        {QDate(2023, 1, 1), 1},    // a Sunday, t = 6: 0
        {QDate(2023, 1, 2), 1},    // (1 + 6) / 7
        {QDate(2023, 1, 9), 2},    // (8 + 6) / 7
        {QDate(2023, 12, 31), 52}, // (364 + 6) / 7
        {QDate(2024, 1, 1), 1},    // a Monday, t = 7
        {QDate(2024, 12, 29), 52}, // a leap year: (363 + 7) / 7
        {QDate(2024, 12, 30), 1},  // (364 + 7) / 7 = 53
        {QDate(2022, 1, 1), 1},    // a Saturday, t = 5: 0
        {QDate(2022, 1, 2), 1},    // (1 + 5) / 7 = 0
        {QDate(2022, 1, 3), 1},    // (2 + 5) / 7
        {QDate(2020, 1, 1), 1},    // a Wednesday, t = 9
        {QDate(2020, 1, 6), 2},    // (5 + 9) / 7
        {QDate(2019, 1, 1), 1},    // a Tuesday, t = 8
        {QDate(2019, 1, 7), 2},    // (6 + 8) / 7
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(inkoop::KalenderWeekNummer(g.datum), g.week) << g.datum.toString(Qt::ISODate).toStdString();
}

} // namespace
