#include "platform/report/format.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace report {

namespace {

// Splits a mask at ';' outside quotes.
QStringList sections(const QString &mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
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

bool isPlaceholder(QChar c) { return c == u'0' || c == u'#'; }

// Literal text of a mask piece: quotes removed.
QString literal(const QString &s)
{
    QString out;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

QString applySection(const QString &section, double value, bool withSign)
{
    // Find the number pattern: from the first to the last placeholder (or
    // decimal point next to one), outside quotes.
    int firstPh = -1, lastPh = -1;
    {
        QChar quote;
        for (int i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
                continue;
            }
            if (isPlaceholder(c) || c == u'.' || c == u',') {
                if (isPlaceholder(c) || firstPh >= 0) {
                    if (firstPh < 0)
                        firstPh = i;
                    lastPh = i;
                }
            }
        }
    }
    if (firstPh < 0)
        return literal(section);

    const QString prefix = literal(section.left(firstPh));
    const QString suffix = literal(section.mid(lastPh + 1));
    const QString pattern = section.mid(firstPh, lastPh - firstPh + 1);

    const int dot = int(pattern.indexOf(u'.'));
    const QString intPart = dot >= 0 ? pattern.left(dot) : pattern;
    const QString fracPart = dot >= 0 ? pattern.mid(dot + 1) : QString();
    const bool thousands = intPart.contains(u',');
    int minInt = 0;
    {
        const int z = int(intPart.indexOf(u'0'));
        if (z >= 0)
            for (int i = z; i < intPart.size(); ++i)
                minInt += isPlaceholder(intPart[i]) ? 1 : 0;
    }
    int minFrac = 0, maxFrac = 0;
    for (int i = 0; i < fracPart.size(); ++i) {
        if (fracPart[i] == u'0') {
            ++maxFrac;
            minFrac = maxFrac;
        } else if (fracPart[i] == u'#') {
            ++maxFrac;
        }
    }

    const bool negative = value < 0;
    QString digits = QString::number(std::fabs(value), 'f', maxFrac);
    QString ip = digits, fp;
    const int p = int(digits.indexOf(u'.'));
    if (p >= 0) {
        ip = digits.left(p);
        fp = digits.mid(p + 1);
    }
    while (fp.size() > minFrac && fp.endsWith(u'0'))
        fp.chop(1);
    if (ip == u"0" && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(u'0');
    if (thousands && ip.size() > 3) {
        QString grouped;
        const int n = int(ip.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += u'.';
            grouped += ip[i];
        }
        ip = grouped;
    }
    QString number = ip;
    if (!fp.isEmpty())
        number += u',' + fp;
    if (number.isEmpty())
        number = QStringLiteral("0");
    // A value that rounds to zero shows no minus sign.
    const bool allZero = !QString(ip + fp).contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (withSign && negative && !allZero)
        number.prepend(u'-');
    return prefix + number + suffix;
}

QString formatDate(const QDateTime &dt, const QString &mask)
{
    QString out;
    const QString m = mask.toLower();
    int i = 0;
    auto take = [&](const char *tok) {
        const QString t = QString::fromLatin1(tok);
        if (m.mid(i, t.size()) == t) {
            i += int(t.size());
            return true;
        }
        return false;
    };
    while (i < m.size()) {
        if (take("yyyy"))
            out += QString::number(dt.date().year()).rightJustified(4, u'0');
        else if (take("yy"))
            out += QString::number(dt.date().year() % 100).rightJustified(2, u'0');
        else if (take("dd"))
            out += QString::number(dt.date().day()).rightJustified(2, u'0');
        else if (take("mm"))
            out += QString::number(dt.date().month()).rightJustified(2, u'0');
        else if (take("hh"))
            out += QString::number(dt.time().hour()).rightJustified(2, u'0');
        else if (take("nn"))
            out += QString::number(dt.time().minute()).rightJustified(2, u'0');
        else if (take("ss"))
            out += QString::number(dt.time().second()).rightJustified(2, u'0');
        else if (take("d"))
            out += QString::number(dt.date().day());
        else if (take("m"))
            out += QString::number(dt.date().month());
        else
            out += mask[i++];
    }
    return out;
}

} // namespace

QString formatFloat(const QString &mask, double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    const QStringList s = sections(mask);
    if (s.size() >= 3 && value == 0.0 && !s[2].isEmpty())
        return applySection(s[2], value, false);
    if (s.size() >= 2 && value < 0 && !s[1].isEmpty())
        return applySection(s[1], -value, false);
    return applySection(s[0], value, true);
}

QString floatToText(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    QString t = QString::number(value, 'g', 15);
    if (t.contains(u'e') || t.contains(u'E'))
        return t.replace(u'.', u',');
    return t.replace(u'.', u',');
}

QString formatValue(const QVariant &value, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int t = value.metaType().id();
    if (t == QMetaType::QDate)
        return formatDate(QDateTime(value.toDate(), QTime(0, 0)), mask.isEmpty() ? QStringLiteral("dd-mm-yyyy") : mask);
    if (t == QMetaType::QDateTime)
        return formatDate(value.toDateTime(), mask.isEmpty() ? QStringLiteral("dd-mm-yyyy hh:nn:ss") : mask);
    if (t == QMetaType::QTime)
        return formatDate(QDateTime(QDate(2000, 1, 1), value.toTime()), mask.isEmpty() ? QStringLiteral("hh:nn:ss") : mask);
    const bool isFloat = t == QMetaType::Double || t == QMetaType::Float;
    const bool isInt = t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt
        || t == QMetaType::ULongLong || t == QMetaType::Short || t == QMetaType::UShort;
    if (!mask.isEmpty() && (isFloat || isInt))
        return formatFloat(mask, value.toDouble());
    if (isFloat)
        return floatToText(value.toDouble());
    if (t == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace report
