#pragma once
// Dates and numbers as every window and report of the program reads and
// writes them: dates dd-mm-yyyy, numbers with a decimal comma and a thousands
// point. Nothing here looks at the machine's locale, so a Dutch, English or
// C locale gives the same texts.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

namespace fmt {

// A text written in the program's sources (UTF-8, as every source file is)
// as a QString, for tables of texts where QStringLiteral cannot stand.
inline QString S(const char *text) { return QString::fromUtf8(text); }

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar ThousandSeparator = u'.';
inline constexpr QChar DateSeparator = u'-';

// The display formats the windows and reports use (see formatFloat).
inline constexpr const char *ThousandsTwoDecimals = "#,###0.00";
inline constexpr const char *ThreeDecimals = "0.000";
inline constexpr const char *TwoDecimals = "0.00";

// ---- Dates -----------------------------------------------------------------

// "05-03-2024"; an invalid date gives an empty text.
QString formatDate(const QDate &date);
// "hh:mm:ss", 24 hours.
QString formatTime(const QTime &time);
// Date, a space and time.
QString formatDateTime(const QDateTime &dateTime);

// Weekday and month names, Dutch whatever the machine's locale: "maandag",
// "ma"; "januari", "jan". An invalid date or a month outside 1..12 gives an
// empty text.
enum class NameLength { Long, Short };
QString dayName(const QDate &date, NameLength length = NameLength::Long);
QString monthName(int month, NameLength length = NameLength::Long);
// The locale those names come from, for Qt's own controls that show such
// names themselves (the calendar).
QLocale namesLocale();

// Reads d-m-yyyy. Day and month take one or two digits; a year of one or two
// digits lies within 50 years of the current one; without a year the current
// year is meant. Surrounding blanks are allowed. Anything else, or a date
// that does not exist (31-02-2024), gives an invalid QDate and ok = false.
QDate parseDate(const QString &text, bool *ok = nullptr);

// ---- Numbers ---------------------------------------------------------------

enum class Grouping {
    Refuse,   // "1.234,5" is no number (what a typed amount looks like)
    Accept,   // thousands points accepted where they group by three
};

// Reads a number with a decimal comma: optional blanks, optional sign,
// digits with at most one ",", an optional exponent ("1,5E3"). At least one
// digit is needed. Returns 0 and ok = false for anything else, and for a
// value outside the range of a double.
double parseNumber(const QString &text, bool *ok = nullptr, Grouping grouping = Grouping::Refuse);

// Formats with a picture of the kind the reports carry:
//   0  a digit, always shown        #  a digit, shown when significant
//   .  the place of the decimal comma
//   ,  anywhere before the decimal place: group thousands with "."
//   'x' or "x"  literal text; any other character is copied as it is.
// Up to three sections separated by ";": positives, negatives, zero. A value
// that rounds to zero uses the zero section; a negative value uses the
// negative section without a minus sign of its own. An empty negative or
// zero section falls back to the first. An empty picture gives floatToStr.
// Rounding is that of roundAsWritten: 0.125 with "0.00" gives "0,13", 0.015
// "0,02", 0.215 "0,22".
QString formatFloat(const QString &picture, double value);

// Fixed number of decimals, no thousands points: formatFixed(1234.5, 2) = "1234,50".
QString formatFixed(double value, int decimals);
// Fixed number of decimals with thousands points: "1.234,50".
QString formatNumber(double value, int decimals);
// The shortest general form with up to 15 significant digits: "1,5", "0,3"
// for 0.1 + 0.2, "1E20", "1,5E-6". This is the text that reads back as the
// value.
QString floatToStr(double value);

// The one rounding of amounts: rounds the number as it is written, not the
// binary value held. It takes the value's shortest decimal text that reads
// back as the same value (at most 15 significant digits; 1.005 is held as
// 1.00499999999999989..., written "1,005") and rounds that text decimally, a
// half away from zero, to at most `decimals` decimals (0..18) and, when
// maxSignificant > 0, to at most that many significant digits in all:
// 0.015 gives 0.02, 1.005 1.01, 2.5 with 0 decimals 3, -0.125 -0.13.
// A result of zero has no minus sign; one beyond the largest double stays
// the largest double. Empty for NaN and infinities.
std::optional<double> roundAsWritten(double value, int decimals, int maxSignificant = 0);

// ---- Typing numbers -------------------------------------------------------

// The number-key rule of the windows: digits, backspace and "," pass, "."
// becomes ",", every other character is refused (a null QChar). The key
// filter on edits is controls::NumberKeyFilter.
QChar numberKey(QChar typed);

// Makes Qt's own controls (spin boxes, QLocale::toString, the calendar)
// follow the same rules: Dutch separators and names by default for the
// whole process.
void installProcessLocale();

} // namespace fmt
