/*
 * Pins down the written forms of dates, numbers and names: day-month-year, a decimal comma with
 * dots between thousands, and Dutch day and month names, whatever the default locale. The tests
 * are largely tables of input and expected result. Rounding follows the decimal digits a number is
 * written with, not the binary value it is held as, and formatFixed, parseNumber and
 * roundAsWritten must agree on that over a large set of generated values. The tests that change
 * the default locale restore it at the end.
 */
#include "platform/format/format.h"
#include "testenv.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

using namespace fmt;

// Day, month and the parts of the time are padded to two digits, and an invalid date gives an
// empty text instead of zeros or a placeholder.
TEST(Format, DatesAreWrittenDayMonthYear)
{
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), "05-03-2024");
    EXPECT_EQ(formatDate(QDate(2008, 12, 31)), "31-12-2008");
    EXPECT_EQ(formatDate(QDate()), "");
    EXPECT_EQ(formatTime(QTime(7, 5, 9)), "07:05:09");
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2021, 1, 4), QTime(13, 0))), "04-01-2021 13:00:00");
}

// Day and month take one or two digits and the dash is the separator; blanks around the text are
// ignored. So "1-2-2008" is read, while "001-02-2008", "01/02/2008" and the five-digit year 20080
// are refused. A date that does not exist, such as 29-02-2023, is refused and not moved to the
// next day.
TEST(Format, DatesAreReadDayMonthYear)
{
    // A date without a year, such as "5-6", falls in the current year, so the expected value has
    // to be worked out at run time.
    const int year = QDate::currentDate().year();
    struct Case {
        const char *text;
        QDate expected;   // invalid: no date
    } cases[] = {
        {"01-02-2008", QDate(2008, 2, 1)},
        {"1-2-2008", QDate(2008, 2, 1)},
        {" 31-12-2024 ", QDate(2024, 12, 31)},
        {"29-02-2024", QDate(2024, 2, 29)},
        {"29-02-2023", QDate()},
        {"31-04-2024", QDate()},
        {"00-01-2024", QDate()},
        {"01-13-2024", QDate()},
        {"5-6", QDate(year, 6, 5)},
        {"", QDate()},
        {"abc", QDate()},
        {"01/02/2008", QDate()},
        {"01.02.2008", QDate()},
        {"01-02-2008-1", QDate()},
        {"001-02-2008", QDate()},
        {"01-02-20080", QDate()},
        {"1-x-2008", QDate()},
        {"2008-02-01", QDate()},
    };
    for (const Case &c : cases) {
        // Starts as true, so a refused text passes only if parseDate really clears it.
        bool ok = true;
        const QDate d = parseDate(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(d, c.expected) << c.text;
        EXPECT_EQ(ok, c.expected.isValid()) << c.text;
    }
}

// The window runs from fifty years back to forty-nine ahead, exactly a hundred years, so two
// digits fit one year in it. In 2026 the text 75 means 2075 and 76 means 1976; soon and past test
// those two edges.
TEST(Format, TwoDigitYearsLieWithinFiftyYearsOfNow)
{
    const int year = QDate::currentDate().year();
    const int yy = year % 100;
    // Width 2 filled with zeros keeps a year such as 2005 at "05"; a single digit would be another
    // kind of text.
    EXPECT_EQ(parseDate(QString("01-01-%1").arg(yy, 2, 10, QChar('0'))).year(), year);
    const int soon = (year + 49) % 100;
    EXPECT_EQ(parseDate(QString("01-01-%1").arg(soon, 2, 10, QChar('0'))).year(), year + 49);
    const int past = (year - 50) % 100;
    EXPECT_EQ(parseDate(QString("01-01-%1").arg(past, 2, 10, QChar('0'))).year(), year - 50);
}

// The comma is the decimal sign. Digits may be missing on one side of it but not on both: ",5" and
// "5," are read, "," is not. A number beyond the range of a double, such as 1E999, is refused and
// does not become infinity.
TEST(Format, NumbersAreReadWithTheDecimalComma)
{
    struct Case {
        const char *text;
        bool ok;
        double value;
        // Dots are refused unless the caller accepts grouping, so "1.5" cannot slip through as 15.
        // With Accept the groups must still be right: "1.234,5" gives 1234.5, but "1.23",
        // "1234.567" and ".123" fail.
        Grouping grouping = Grouping::Refuse;
    } cases[] = {
        {"1,5", true, 1.5},
        {",5", true, 0.5},
        {"5,", true, 5},
        {"-2,25", true, -2.25},
        {"+3", true, 3},
        {"  12,75  ", true, 12.75},
        {"1,5E3", true, 1500},
        {"2e-2", true, 0.02},
        {"0", true, 0},
        {"-0", true, 0},
        {"1.5", false, 0},
        {"1.234,5", false, 0},
        {"1.234,5", true, 1234.5, Grouping::Accept},
        {"12.345.678", true, 12345678, Grouping::Accept},
        {"1.23", false, 0, Grouping::Accept},
        {"1234.567", false, 0, Grouping::Accept},
        {".123", false, 0, Grouping::Accept},
        {"1,2,3", false, 0},
        {"abc", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {",", false, 0},
        {"-", false, 0},
        {"1E", false, 0},
        {"1 000", false, 0},
        {"1E999", false, 0},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of what is expected, so parseNumber has to set it on success as
        // well as on failure.
        bool ok = !c.ok;
        const double v = parseNumber(QString::fromUtf8(c.text), &ok, c.grouping);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    // -0.0 and 0 compare equal, so the table cannot see the sign; signbit does.
    EXPECT_FALSE(std::signbit(parseNumber("-0")));
}

// A picture can have sections for positive, negative and zero, separated by semicolons. With
// "0.00;(0.00);'nul'" the value -2 gives "(2,00)". Without a negative section the first one is
// used with a minus in front. NaN and the infinities ignore the picture.
TEST(Format, PicturesOfTheReports)
{
    struct Case {
        // Pictures are written with a dot for decimals and a comma for grouping, the reverse of
        // the output. A 0 forces a digit and a # leaves it out when it is not needed: "#.##" turns
        // 0.5 into ",5". Quoted text is copied as it stands.
        const char *picture;
        // The rounded value decides on sign and section: 0.001 with two decimals is zero and takes
        // the 'nul' section, and -0.001 loses its minus. Halves go away from zero, so -2.5 becomes
        // "-3".
        double value;
        const char *expected;
    } cases[] = {
        {ThousandsTwoDecimals, 1234567.891, "1.234.567,89"},
        {ThousandsTwoDecimals, 5, "5,00"},
        {ThousandsTwoDecimals, 0.5, "0,50"},
        {ThousandsTwoDecimals, 999.995, "1.000,00"},
        {ThousandsTwoDecimals, -1234.5, "-1.234,50"},
        {ThousandsTwoDecimals, 123, "123,00"},
        {ThreeDecimals, 1.0005, "1,001"},             // held just below the half, written 1,0005
        {ThreeDecimals, 2.5, "2,500"},
        {ThreeDecimals, 0, "0,000"},
        {TwoDecimals, 0.125, "0,13"},                 // an exact half goes up
        {TwoDecimals, -0.001, "0,00"},                // no minus on a rounded zero
        {TwoDecimals, -0.0, "0,00"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"###,###,##0", 1234567, "1.234.567"},
        {"###,###,##0.00", 0, "0,00"},
        {"##,###,###,##0.00", 12345678901.5, "12.345.678.901,50"},
        {"##0.00", 7.1, "7,10"},
        {"#.##", 0.5, ",5"},
        {"0.##", 5, "5"},
        {"0.##", 5.1, "5,1"},
        {"0.00;0;", 3.456, "3,46"},
        {"0.00;0;", -3.5, "4"},                       // the negative section carries no minus
        {"0.00;0;", 0, "0,00"},                       // an empty zero section falls back
        {"0.00;(0.00);'nul'", -2, "(2,00)"},
        {"0.00;(0.00);'nul'", 0.001, "nul"},
        {"0.0 'kg'", 2.25, "2,3 kg"},
        {"\"EUR \"0.00", 3, "EUR 3,00"},
        {"", 1.5, "1,5"},
        {"0", 12345, "12345"},
        // Rounded as written, not as held (0.015 is held as 0.01499999999999999944...).
        {TwoDecimals, 0.015, "0,02"},
        {TwoDecimals, 1.005, "1,01"},
        {TwoDecimals, 2.675, "2,68"},
        {TwoDecimals, 0.215, "0,22"},
        {TwoDecimals, -0.125, "-0,13"},
        {TwoDecimals, -0.015, "-0,02"},
        {TwoDecimals, 1.0049999999, "1,00"},
        {TwoDecimals, 1.00499999999999, "1,00"},     // fifteen digits are kept as written
        {TwoDecimals, 0.1 + 0.2, "0,30"},
        {ThousandsTwoDecimals, 1234.565, "1.234,57"},
        {ThousandsTwoDecimals, -1234.565, "-1.234,57"},
        {ThreeDecimals, 2.0005, "2,001"},
        {"0.00;(0.00);'nul'", -0.015, "(0,02)"},
        {"0.00;(0.00);'nul'", -0.0, "nul"},
        {ThousandsTwoDecimals, 1e20, "100.000.000.000.000.000.000,00"},
        {"0", -1e16, "-10000000000000000"},
        {"0", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"0.00", std::numeric_limits<double>::infinity(), "INF"},
        {"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.picture), c.value), QString::fromUtf8(c.expected))
            << c.picture << " " << c.value;
    // A huge value prints the digits it is written with, then zeros.
    EXPECT_EQ(formatFloat("0", 1e300), QString(u'1') + QString(300, u'0'));
}

// Both round like the pictures, and they differ in the grouping: 1234.5 gives "1234,50" from
// formatFixed and "1.234,50" from formatNumber.
TEST(Format, FixedAndGroupedDecimals)
{
    EXPECT_EQ(formatFixed(1234.5, 2), "1234,50");
    EXPECT_EQ(formatFixed(2.5, 0), "3");
    EXPECT_EQ(formatFixed(-0.0049, 2), "0,00");
    EXPECT_EQ(formatNumber(1234.5, 2), "1.234,50");
    EXPECT_EQ(formatNumber(-1234567, 0), "-1.234.567");
}

// The general form keeps at most fifteen significant digits, which turns 0.1 + 0.2 into "0,3". A
// number with sixteen digits before the comma goes over to an exponent, and so does a small one
// like 1.5e-6, while 0.0001 is still written out.
TEST(Format, GeneralFormReadsBackAsTheValue)
{
    struct Case {
        double value;
        const char *expected;
    } cases[] = {
        {1.5, "1,5"},
        {0.1 + 0.2, "0,3"},
        {-12.75, "-12,75"},
        {100, "100"},
        {0, "0"},
        {1e20, "1E20"},
        {1.5e-6, "1,5E-6"},
        {0.0001, "0,0001"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1,23456789012346E15"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floatToStr(c.value), QString::fromUtf8(c.expected)) << c.value;
    // These values need no more than fifteen digits, so nothing is lost on the way to text and
    // back.
    for (double v : {1.5, 0.3, -12.75, 2.675, 1e-3, 98765.4321})
        EXPECT_DOUBLE_EQ(parseNumber(floatToStr(v)), v);
}

TEST(Format, RoundAsWrittenRoundsTheDecimalText)
{
    // Cut to fifteen digits the largest double rounds up to a number no double can hold.
    // roundAsWritten must then return the value itself, not infinity.
    const double maxDouble = std::numeric_limits<double>::max();
    struct Case {
        double value;
        int decimals;
        // A limit on the total number of digits, on top of the decimals; 0 sets no further limit
        // than the usual fifteen. The stricter one wins: 123456789.126 with 2 decimals and 10
        // digits has nine digits before the point, leaves room for one decimal and becomes
        // 123456789.1.
        int significant;
        double expected;
    } cases[] = {
        {0.015, 2, 0, 0.02},       // held as 0.01499999999999999944...
        {1.005, 2, 0, 1.01},       // 1.00499999999999989...
        {2.675, 2, 0, 2.68},       // 2.67499999999999982...
        {0.215, 2, 0, 0.22},
        {0.125, 2, 0, 0.13},
        {-0.125, 2, 0, -0.13},
        {2.5, 0, 0, 3},
        {-2.5, 0, 0, -3},
        {1.0049999999, 2, 0, 1.0},
        {1.00499999999999, 2, 0, 1.0},
        {1.235, 2, 0, 1.24},       // 1.23500000000000009...
        {0.1 + 0.2, 17, 0, 0.3},   // 0.30000000000000004: fifteen digits at most
        {0.125, 2, 10, 0.13},
        {0.015, 2, 10, 0.02},
        {12345678.126, 2, 10, 12345678.13},
        {123456789.126, 2, 10, 123456789.1},
        {123456789012.5, 2, 10, 123456789000},
        {9999999999.5, 0, 10, 10000000000},
        {0.000123456789012, 18, 10, 0.0001234567890},
        {-0.004, 2, 10, 0},
        {7, 2, 10, 7},
        {1e300, 2, 0, 1e300},
        {-1e300, 2, 10, -1e300},
        {maxDouble, 2, 0, maxDouble},    // written 1,79769313486232E308, beyond it
        {-maxDouble, 0, 0, -maxDouble},
        {maxDouble, 2, 10, maxDouble},      // 1,797693135E308 lies beyond it too
    };
    for (const Case &c : cases) {
        const auto r = roundAsWritten(c.value, c.decimals, c.significant);
        // The result is an optional, so it must hold a value before the next line dereferences it.
        ASSERT_TRUE(r.has_value()) << c.value;
        // Compared exactly, without tolerance: the result must be the very double that the rounded
        // decimal text stands for.
        EXPECT_EQ(*r, c.expected) << c.value << " " << c.decimals << " " << c.significant;
    }
    // A negative value that rounds to zero must come out as plain zero. -0.0 == 0 is true, so the
    // sign bit is tested.
    for (double zero : {-0.004, -0.0})
        EXPECT_FALSE(std::signbit(*roundAsWritten(zero, 2))) << zero;
    // NaN and the infinities have no decimal digits to round and give an empty optional.
    EXPECT_FALSE(roundAsWritten(std::numeric_limits<double>::quiet_NaN(), 2).has_value());
    EXPECT_FALSE(roundAsWritten(std::numeric_limits<double>::infinity(), 2).has_value());
    EXPECT_FALSE(roundAsWritten(-std::numeric_limits<double>::infinity(), 2).has_value());
}

TEST(Format, RoundingAsWrittenIsFormattingWithThoseDecimalsAndReadingBack)
{
    // Amounts of every size and kind: random ones, ones written with a
    // half in the last place (2,675), products and quotients as the
    // invoicing makes them, and values just beside a half.
    std::mt19937_64 random(20261216);
    // The generator above has a fixed seed, so a failure can be repeated with the same standard
    // library.
    std::uniform_real_distribution<double> spread(-1000, 1000);
    std::vector<double> values;
    for (int i = 0; i < 40000; ++i) {
        const double v = spread(random);
        // From -45 up to 44. As a power of two this spreads the amounts from tiny fractions to
        // about 1.7e16, beyond fifteen digits.
        const int exponent = int(random() % 90) - 45;
        // Ten values go in per round, a number the count at the end relies on. The nextafter one
        // lies a single step nearer to zero than a half in the fourth decimal, where rounding on
        // the binary value and on the written digits can differ.
        values.insert(values.end(), {v, std::ldexp(v, exponent), std::round(v * 1000) / 1000,
                                     std::round(v * 100000) / 100000, v * 21 / 100, 12.1 / 1.21 * (i % 97),
                                     double(std::int64_t(random() % 2000000000000ull)) / 1000 + 0.005,
                                     std::nextafter(std::round(v * 1000) / 1000 + 0.0005, 0.0), v * 1e9, v * 1e-7});
    }
    int checked = 0;
    for (double v : values) {
        for (int decimals : {0, 2, 3, 4, 6}) {
            // The long way round, through the text, is the reference; roundAsWritten has to reach
            // the identical double.
            const double expected = parseNumber(formatFixed(v, decimals));
            const auto r = roundAsWritten(v, decimals);
            ASSERT_TRUE(r.has_value()) << v;
            ASSERT_EQ(*r, expected) << std::setprecision(17) << v << " with " << decimals << " decimals";
            // The comparison above takes -0.0 for 0, so a negative zero needs its own check.
            ASSERT_FALSE(std::signbit(*r) && *r == 0) << v;
            ++checked;
        }
    }
    // Guards against a loop that quietly checks less: 40000 rounds of 10 values with 5 numbers of
    // decimals make 2,000,000. Change it together with either list.
    EXPECT_EQ(checked, 40000 * 10 * 5);
}

TEST(Format, ResultsDoNotDependOnTheMachinesLocale)
{
    // A default-constructed QLocale is the current default, kept here to be restored at the end.
    const QLocale before;
    for (const QLocale &l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                             QLocale::c()}) {
        // The default holds for the whole process and would reach later tests. The checks in the
        // loop are EXPECTs, which let the test run on to the restore when one fails.
        QLocale::setDefault(l);
        EXPECT_EQ(formatFloat(ThousandsTwoDecimals, 1234.5), "1.234,50");
        EXPECT_DOUBLE_EQ(parseNumber("1,5"), 1.5);
        EXPECT_EQ(formatDate(QDate(2024, 3, 5)), "05-03-2024");
    }
    QLocale::setDefault(before);
}

// Weekday and month names are Dutch whatever the default or the system's
// locale.
TEST(Format, DayAndMonthNamesAreDutchOnAnyMachine)
{
    const struct {
        // Seven days in a row from a Monday, so each weekday comes up once; the invalid date must
        // give empty names.
        QDate date;
        const char *lang, *kort;
    } dagen[] = {{QDate(2026, 12, 14), "maandag", "ma"}, {QDate(2026, 12, 15), "dinsdag", "di"},
                 {QDate(2026, 12, 16), "woensdag", "wo"}, {QDate(2026, 12, 17), "donderdag", "do"},
                 {QDate(2026, 12, 18), "vrijdag", "vr"}, {QDate(2026, 12, 19), "zaterdag", "za"},
                 {QDate(2026, 12, 20), "zondag", "zo"},  {QDate(), "", ""}};
    const struct {
        // Counts from 1. The neighbours just outside the range, 0 and 13, must give an empty text.
        int month;
        const char *lang, *kort;
    } maanden[] = {{1, "januari", "jan"}, {3, "maart", "mrt"}, {5, "mei", "mei"}, {12, "december", "dec"},
                   {0, "", ""}, {13, "", ""}};
    const QLocale before;
    for (const QLocale &l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                             QLocale::c(), QLocale::system()}) {
        QLocale::setDefault(l);
        for (const auto &d : dagen) {
            EXPECT_EQ(dayName(d.date), QString::fromLatin1(d.lang)) << d.lang;
            EXPECT_EQ(dayName(d.date, NameLength::Short), QString::fromLatin1(d.kort)) << d.lang;
        }
        for (const auto &m : maanden) {
            EXPECT_EQ(monthName(m.month), QString::fromLatin1(m.lang)) << m.month;
            // Short month names may come with or without a full stop; taking it out makes "jan."
            // and "jan" both pass.
            EXPECT_EQ(monthName(m.month, NameLength::Short).remove(u'.'), QString::fromLatin1(m.kort)) << m.month;
        }
    }
    QLocale::setDefault(before);
}

// numberKey filters a typed character: digits and the comma stay, the dot becomes a comma and
// backspace, QChar(8), passes so that correcting still works. Anything else in the table gives a
// null QChar, including the minus and the e that parseNumber would read.
TEST(Format, NumberKeys)
{
    struct Case {
        QChar typed;
        QChar kept;
    } cases[] = {
        {u'0', u'0'}, {u'9', u'9'}, {u',', u','}, {u'.', u','}, {QChar(8), QChar(8)},
        {u'a', QChar()}, {u'-', QChar()}, {u' ', QChar()}, {u'e', QChar()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numberKey(c.typed), c.kept) << int(c.typed.unicode());
}
