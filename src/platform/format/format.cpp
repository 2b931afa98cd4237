#include "platform/format/format.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace fmt {

namespace {

// A decimal number as a digit string: value = 0.d1d2d3... * 10^point.
// No leading zeros; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }

    void trimTrailingZeros()
    {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }

    // Keeps `keep` digits counted from the first one, a half going away
    // from zero.
    void roundToDigits(int keep)
    {
        if (keep >= int(digits.size()))
            return;
        if (keep < 0) {
            digits.clear();
            return;
        }
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        trimTrailingZeros();
        if (digits.empty())
            point = 0;
    }

    void roundToDecimals(int decimals, int maxSignificant = 0)
    {
        int keep = point + decimals;
        if (maxSignificant > 0 && keep > maxSignificant)
            keep = maxSignificant;
        roundToDigits(keep);
    }

    // The digits before the decimal place; empty for a value below 1.
    std::string integerDigits() const
    {
        if (point <= 0)
            return {};
        std::string s = digits.substr(0, size_t(std::min<int>(point, int(digits.size()))));
        s.append(size_t(std::max<int>(0, point - int(digits.size()))), '0');
        return s;
    }

    // The digits after the decimal place, exactly `count` of them.
    std::string fractionDigits(int count) const
    {
        std::string s;
        s.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const int idx = point + i;
            s.push_back(idx >= 0 && idx < int(digits.size()) ? digits[size_t(idx)] : '0');
        }
        return s;
    }

    double toDouble() const
    {
        if (digits.empty())
            return negative ? -0.0 : 0.0;
        std::string s = (negative ? "-0." : "0.") + digits + "e" + std::to_string(point);
        double v = 0;
        // Beyond the largest double from_chars leaves v alone; say so with
        // an infinity rather than a zero.
        if (std::from_chars(s.data(), s.data() + s.size(), v).ec == std::errc::result_out_of_range && point > 0)
            v = negative ? -HUGE_VAL : HUGE_VAL;
        return v;
    }
};

// The exact decimal expansion of a finite double.
Decimal exactDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    const double a = std::fabs(value);
    if (a == 0)
        return d;
    int exp = 0;
    const double f = std::frexp(a, &exp);   // a = f * 2^exp, f in [0.5, 1)
    const auto mantissa = std::uint64_t(std::ldexp(f, 53));
    // Binary digits after the point of the exact value, so that printing
    // with that many decimals rounds nothing.
    int fracBits = 53 - exp - std::countr_zero(mantissa);
    if (fracBits < 0)
        fracBits = 0;
    std::array<char, 1500> buf;
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, fracBits);
    std::string text(buf.data(), res.ptr);
    int point = int(text.size());
    const auto dot = text.find('.');
    if (dot != std::string::npos) {
        point = int(dot);
        text.erase(dot, 1);
    }
    size_t lead = 0;
    while (lead < text.size() && text[lead] == '0')
        ++lead;
    d.digits = text.substr(lead);
    d.point = point - int(lead);
    d.trimTrailingZeros();
    return d;
}

// The value as it is written: its shortest decimal text that reads back as
// the same double, with at most 15 significant digits (0.015 rather than
// the 0.01499999999999999944... held). Rounding the exact value to 15
// digits gives just that text whenever one of at most 15 digits reads back,
// because half a unit in the 15th digit is wider than half a binary step.
// All rounding for display and amounts starts from here, so 1.005 is
// treated as the 1,005 the user typed or read.
Decimal writtenDecimal(double value)
{
    Decimal d = exactDecimal(value);
    d.roundToDigits(15);
    return d;
}

QString withThousands(const std::string &intDigits)
{
    QString out;
    const int n = int(intDigits.size());
    for (int i = 0; i < n; ++i) {
        out += QLatin1Char(intDigits[size_t(i)]);
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += ThousandSeparator;
    }
    return out;
}

// One section of a picture, analysed in one walk over its text.
struct Section {
    QString text;
    bool empty = true;       // nothing at all between the separators
    bool thousands = false;  // a "," before the decimal place
    int minIntDigits = 0;    // integer digits always shown: the placeholders from the first '0' on
    int decimals = 0;        // placeholders after the decimal place
    int minDecimals = 0;     // decimals always shown: the placeholders up to the last '0'
};

QList<QString> splitSections(const QString &picture)
{
    QList<QString> out;
    QString cur;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section analyse(const QString &text)
{
    Section s;
    s.text = text;
    s.empty = text.isEmpty();
    QChar quote;
    bool afterPoint = false;
    int intPlaces = 0;
    int firstZero = -1;   // index (counted from the left) of the first integer '0'
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',' && !afterPoint) {
            s.thousands = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++s.decimals;
                if (c == u'0')
                    s.minDecimals = s.decimals;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = intPlaces;
                ++intPlaces;
            }
        }
    }
    s.minIntDigits = firstZero < 0 ? 0 : intPlaces - firstZero;
    return s;
}

// Lays a rounded, non-negative value out over one section.
QString layout(const Section &sec, const Decimal &value)
{
    const QString &p = sec.text;
    // All the value's integer digits, padded with zeros to the digits always shown.
    std::string shown = value.integerDigits();
    if (int(shown.size()) < sec.minIntDigits)
        shown.insert(0, size_t(sec.minIntDigits - int(shown.size())), '0');
    const QString intText = sec.thousands ? withThousands(shown)
                                          : QString::fromLatin1(shown.data(), qsizetype(shown.size()));

    // Decimals: '0' places always, '#' places only up to the last
    // significant digit.
    std::string frac = value.fractionDigits(sec.decimals);
    while (int(frac.size()) > sec.minDecimals && frac.back() == '0')
        frac.pop_back();

    QString out;
    QChar quote;
    bool intWritten = false;
    bool pointSeen = false;
    bool pointWritten = false;
    int fracPlace = 0;
    for (QChar c : p) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'.') {
            if (!pointSeen) {
                pointSeen = true;
                if (!intWritten) {
                    out += intText;
                    intWritten = true;
                }
            }
        } else if (c == u'0' || c == u'#') {
            if (!pointSeen) {
                if (!intWritten) {
                    out += intText;
                    intWritten = true;
                }
            } else {
                if (fracPlace < int(frac.size())) {
                    if (!pointWritten) {
                        out += DecimalSeparator;
                        pointWritten = true;
                    }
                    out += QLatin1Char(frac[size_t(fracPlace)]);
                }
                ++fracPlace;
            }
        } else if (c == u',') {
            // only marks grouping
        } else {
            out += c;
        }
    }
    if (!intWritten && !pointSeen)
        out += intText;   // a picture of literals only
    return out;
}

} // namespace

// ---- Dates -----------------------------------------------------------------

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatTime(const QTime &time)
{
    if (!time.isValid())
        return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

QString formatDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time());
}

QDate parseDate(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    const QStringList parts = text.trimmed().split(DateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return QDate();
    int values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const int maxLen = i < 2 ? 2 : 4;
        if (part.isEmpty() || part.size() > maxLen)
            return QDate();
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return QDate();
        values[i] = part.toInt();
    }
    const int thisYear = QDate::currentDate().year();
    int year = thisYear;
    if (parts.size() == 3) {
        year = values[2];
        if (parts.at(2).size() <= 2) {
            // Within 50 years of now: with 2026 as this year, 76 is 1976 and 75 is 2075.
            const int base = thisYear - 50;
            year += base / 100 * 100;
            if (year < base)
                year += 100;
        }
    }
    const QDate d(year, values[1], values[0]);
    if (!d.isValid() || year < 1)
        return QDate();
    if (ok)
        *ok = true;
    return d;
}

// ---- Numbers ---------------------------------------------------------------

double parseNumber(const QString &text, bool *ok, Grouping grouping)
{
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    std::string c;   // the number in C form for from_chars
    c.reserve(size_t(t.size()));
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            c.push_back('-');
        ++i;
    }
    int digits = 0;
    int groupLen = 0;          // digits since the last thousands point
    bool grouped = false;
    bool firstGroup = true;
    while (i < n) {
        const QChar ch = t[i];
        if (ch >= u'0' && ch <= u'9') {
            c.push_back(char(ch.unicode()));
            ++digits;
            ++groupLen;
        } else if (ch == ThousandSeparator && grouping == Grouping::Accept) {
            if (groupLen == 0 || (firstGroup && groupLen > 3) || (!firstGroup && groupLen != 3))
                return 0;
            firstGroup = false;
            grouped = true;
            groupLen = 0;
        } else {
            break;
        }
        ++i;
    }
    if (grouped && groupLen != 3)
        return 0;
    if (i < n && t[i] == DecimalSeparator) {
        c.push_back('.');
        ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') {
            c.push_back(char(t[i].unicode()));
            ++digits;
            ++i;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        c.push_back('e');
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            c.push_back(char(t[i].unicode()));
            ++i;
        }
        int expDigits = 0;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') {
            c.push_back(char(t[i].unicode()));
            ++expDigits;
            ++i;
        }
        if (expDigits == 0)
            return 0;
    }
    if (i != n)
        return 0;
    if (c.front() == '.' || (c.size() > 1 && c[0] == '-' && c[1] == '.'))
        c.insert(c.front() == '-' ? 1 : 0, "0");
    double v = 0;
    const auto res = std::from_chars(c.data(), c.data() + c.size(), v);
    if (res.ec != std::errc() || res.ptr != c.data() + c.size() || !std::isfinite(v))
        return 0;
    if (ok)
        *ok = true;
    return v == 0 ? 0.0 : v;   // no negative zero
}

QString formatFloat(const QString &picture, double value)
{
    if (!std::isfinite(value))
        return floatToStr(value);
    const QList<QString> texts = splitSections(picture);
    QList<Section> sections;
    for (int i = 0; i < qMin(3, int(texts.size())); ++i)
        sections << analyse(texts.at(i));
    if (sections.isEmpty() || sections.first().empty)
        return floatToStr(value);

    const Decimal d = writtenDecimal(value);
    Decimal rounded = d;
    rounded.roundToDecimals(sections.first().decimals);
    int which = 0;
    if (rounded.isZero()) {
        which = 2;
    } else if (d.negative) {
        which = 1;
    }
    if (which >= int(sections.size()) || sections.at(which).empty)
        which = 0;
    const Section &sec = sections.at(which);
    if (which != 0) {
        rounded = d;
        rounded.roundToDecimals(sec.decimals);
    }
    QString out = layout(sec, rounded);
    if (which == 0 && d.negative && !rounded.isZero())
        out.prepend(u'-');
    return out;
}

namespace {
// An integer picture with that many '0' decimals.
QString withDecimals(QString picture, int decimals)
{
    decimals = qBound(0, decimals, 18);
    if (decimals > 0)
        picture += QLatin1Char('.') + QString(decimals, u'0');
    return picture;
}
} // namespace

QString formatFixed(double value, int decimals)
{
    return formatFloat(withDecimals(QStringLiteral("0"), decimals), value);
}

QString formatNumber(double value, int decimals)
{
    return formatFloat(withDecimals(QStringLiteral("#,##0"), decimals), value);
}

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Decimal d = writtenDecimal(value);
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out += u'-';
    if (d.point > 15 || d.point < -4) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1) {
            out += DecimalSeparator;
            out += QString::fromLatin1(d.digits.data() + 1, qsizetype(d.digits.size() - 1));
        }
        out += u'E';
        out += QString::number(d.point - 1);
        return out;
    }
    const std::string intDigits = d.integerDigits();
    out += intDigits.empty() ? QStringLiteral("0") : QString::fromLatin1(intDigits.data(), qsizetype(intDigits.size()));
    const int fracCount = int(d.digits.size()) - d.point;
    if (fracCount > 0) {
        out += DecimalSeparator;
        const std::string frac = d.fractionDigits(fracCount);
        out += QString::fromLatin1(frac.data(), qsizetype(frac.size()));
    }
    return out;
}

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// roundAsWritten without writing the number, for the amounts of everyday
// size: the value times 10^decimals, rounded to the nearest whole number,
// divided back (one correctly rounded division, as reading the text back
// gives). Its written text differs from the value by less than 1e-14 of
// it, so unless the value lies that close to a half the text rounds the
// same way; there, and for values whose fifteen written digits end before
// those decimals (or beyond maxSignificant), there is no answer here.
std::optional<double> roundSmallAsWritten(double value, int decimals, int maxSignificant)
{
    const double a = std::fabs(value);
    double limit = 1e14 / kPowersOfTen[decimals];
    if (maxSignificant > 0) {
        const int room = maxSignificant - decimals - 1;
        if (room < 0)
            return std::nullopt;
        limit = std::min(limit, room < 22 ? kPowersOfTen[room] : kPowersOfTen[22]);
    }
    if (!(a < limit))
        return std::nullopt;
    const double scaled = a * kPowersOfTen[decimals];
    // Below 1e14 the whole part fits; truncating is floor for a positive.
    const double whole = double(std::int64_t(scaled));
    const double rest = scaled - whole;
    if (std::fabs(rest - 0.5) <= 1e-14 * scaled)
        return std::nullopt;
    const double rounded = (rest > 0.5 ? whole + 1 : whole) / kPowersOfTen[decimals];
    if (rounded == 0)
        return 0.0;
    return std::signbit(value) ? -rounded : rounded;
}

} // namespace

std::optional<double> roundAsWritten(double value, int decimals, int maxSignificant)
{
    if (!std::isfinite(value))
        return std::nullopt;
    decimals = qBound(0, decimals, 18);
    if (const std::optional<double> quick = roundSmallAsWritten(value, decimals, maxSignificant))
        return quick;
    Decimal d = writtenDecimal(value);
    d.roundToDecimals(decimals, maxSignificant);
    const double r = d.toDouble();
    // The written text of the largest doubles (1.79769313486232E308) lies
    // beyond them; such a value has no decimals to round.
    if (!std::isfinite(r))
        return std::copysign(std::numeric_limits<double>::max(), value);
    return r == 0 ? 0.0 : r;
}

// ---- Typing numbers -------------------------------------------------------

QChar numberKey(QChar typed)
{
    if ((typed >= u'0' && typed <= u'9') || typed == QChar(8) || typed == DecimalSeparator)
        return typed;
    if (typed == ThousandSeparator)
        return DecimalSeparator;
    return QChar();
}

// ---- Names ----------------------------------------------------------------

QLocale namesLocale() { return QLocale(QLocale::Dutch, QLocale::Netherlands); }

QString dayName(const QDate &date, NameLength length)
{
    if (!date.isValid())
        return QString();
    return namesLocale().dayName(date.dayOfWeek(),
                                 length == NameLength::Long ? QLocale::LongFormat : QLocale::ShortFormat);
}

QString monthName(int month, NameLength length)
{
    if (month < 1 || month > 12)
        return QString();
    return namesLocale().monthName(month, length == NameLength::Long ? QLocale::LongFormat : QLocale::ShortFormat);
}

void installProcessLocale()
{
    QLocale nl = namesLocale();
    nl.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(nl);
}

} // namespace fmt
