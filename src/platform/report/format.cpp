/*
 * Turns a field's value into the text a report prints. formatValue picks the path by the type held
 * in the QVariant: dates and times with a mask are written out here token by token, while without
 * one, and for masked numbers and floats, the fmt functions do the work. What no branch claims
 * ends as its plain text.
 */
#include "platform/report/format.h"

#include "platform/format/format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace report {

namespace {

// Tokens match in either case; other characters are copied from the original mask. For 5 March
// 2024 "dd-mm-yyyy" gives 05-03-2024 and "d-m-yy" gives 5-3-24. Minutes are "nn", as "mm" is the
// month.
QString formatWithDateMask(const QDateTime &dt, const QString &mask)
{
    QString out;
    const QString m = mask.toLower();
    int i = 0;
    // Moves i past the token only on a match, so a failed try leaves the place for the next one.
    auto take = [&](const char *tok) {
        const QString t = QString::fromLatin1(tok);
        if (m.mid(i, t.size()) == t) {
            i += int(t.size());
            return true;
        }
        return false;
    };
    while (i < m.size()) {
        // Longer tokens must be tried before their shorter forms: with "yy" first, "yyyy" would
        // print 2024 as 2424.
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

QString formatValue(const QVariant &value, const QString &mask)
{
    // Comes first because a null number would otherwise convert to 0 and print as such.
    if (!value.isValid() || value.isNull())
        return QString();
    const int t = value.metaType().id();
    if (t == QMetaType::QDate)
        return mask.isEmpty() ? fmt::formatDate(value.toDate()) : formatWithDateMask(QDateTime(value.toDate(), QTime(0, 0)), mask);
    if (t == QMetaType::QDateTime)
        return mask.isEmpty() ? fmt::formatDateTime(value.toDateTime()) : formatWithDateMask(value.toDateTime(), mask);
    // The date only completes the QDateTime; it shows only if the mask holds day, month or year
    // tokens.
    if (t == QMetaType::QTime)
        return mask.isEmpty() ? fmt::formatTime(value.toTime()) : formatWithDateMask(QDateTime(QDate(2000, 1, 1), value.toTime()), mask);
    const bool isFloat = t == QMetaType::Double || t == QMetaType::Float;
    const bool isInt = t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt
        || t == QMetaType::ULongLong || t == QMetaType::Short || t == QMetaType::UShort;
    // Only numbers use the mask here; a text or boolean ignores it.
    if (!mask.isEmpty() && (isFloat || isInt))
        return fmt::formatFloat(mask, value.toDouble());
    if (isFloat)
        return fmt::floatToStr(value.toDouble());
    // QVariant's own text for a boolean is in lower case.
    if (t == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace report
