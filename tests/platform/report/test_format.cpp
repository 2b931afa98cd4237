/*
 * Checks that formatValue() turns a value and an optional mask into text with a decimal comma and
 * dots between thousands. One table drives the masked doubles, and single checks cover dates,
 * integers, text and empty values. Comparisons are on the exact text, so a stray sign, blank or
 * digit fails.
 */
#include "platform/report/format.h"

#include <QDate>
#include <gtest/gtest.h>

using report::formatValue;

TEST(ReportFormat, MasksWithDecimalComma)
{
    // A mask may hold sections split by semicolons: in "0.000;0;" the second serves negatives and
    // prints no sign, so -2.4 gives 2, while zero takes the first because the third is empty.
    struct Case {
        const char *mask;
        double value;
        const char *expected;
    } cases[] = {
        {"#,###0.00", 1234.5, "1.234,50"},
        {"#,###0.00", 0.5, "0,50"},
        {"#,###0.00", 1234567.891, "1.234.567,89"},
        {"#,###0.00", -1234.5, "-1.234,50"},
        {"##,###,##0.00", 12.0, "12,00"},
        {"##,###,##0.00", 9876543.21, "9.876.543,21"},
        {"###,###,##0.00", 0.0, "0,00"},
        {"0.000", 1.7, "1,700"},
        {"0.000", 2.0006, "2,001"},
        {"#,###0.00", 0.015, "0,02"},      // rounded as written, not as held
        {"0.000", 2.0005, "2,001"},
        {"0.00", -0.001, "0,00"},
        {"0", 12.6, "13"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2.0, "2"},
        {"#.##", 0.25, ",25"},
        {"0.000;0;", 3.25, "3,250"},
        {"0.000;0;", 0.0, "0,000"},
        {"0.000;0;", -2.4, "2"},
        {"\"EUR \"0.00", 5.0, "EUR 5,00"},
        {"##,##0.00", 100000.0, "100.000,00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromLatin1(c.mask)).toStdString(), c.expected)
            << c.mask << " " << c.value;
}

TEST(ReportFormat, ValuesWithoutMask)
{
    EXPECT_EQ(formatValue(QDate(2005, 1, 31)), "31-01-2005");
    EXPECT_EQ(formatValue(QDate(2005, 1, 31), QStringLiteral("dd-mm-yyyy")), "31-01-2005");
    EXPECT_EQ(formatValue(1.5), "1,5");
    EXPECT_EQ(formatValue(12.0), "12");
    EXPECT_EQ(formatValue(42), "42");
    EXPECT_EQ(formatValue(QStringLiteral("tekst")), "tekst");
    EXPECT_EQ(formatValue(QVariant()), "");
    EXPECT_EQ(formatValue(7, QStringLiteral("0.00")), "7,00");
}
