/*
 * Converts field values between the forms they take: typed QVariants in a record, text as shown
 * and typed, and the plain values kept in the database. Input comes in through coerce, which hands
 * text on to parseText; both throw DbError by way of invalid() when a value does not fit the
 * field. toStorage and fromStorage translate between typed and stored values, and toText makes the
 * text for display. An invalid QVariant stands for null throughout, and empty text becomes null on
 * input. declType and fromDeclType do the same kind of translation for the column types
 * themselves.
 */
#include "platform/db/values.h"

#include "platform/db/errors.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace db::values {

namespace {

// Supplies the wording for the message of invalid(); String, Memo and Bytes share the default.
QString typeWord(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: return QStringLiteral("integer");
    case FieldType::Float:
    case FieldType::Currency: return QStringLiteral("floating point");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::DateTime: return QStringLiteral("date and time");
    case FieldType::Boolean: return QStringLiteral("boolean");
    default: return QStringLiteral("text");
    }
}

// Lets a catcher of the error tell the kind of value without reading the message; types that
// accept any text give None.
ValueKind kindOf(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: return ValueKind::Integer;
    case FieldType::Float:
    case FieldType::Currency: return ValueKind::Float;
    case FieldType::Date: return ValueKind::Date;
    case FieldType::Time: return ValueKind::Time;
    case FieldType::DateTime: return ValueKind::DateTime;
    case FieldType::Boolean: return ValueKind::Boolean;
    default: return ValueKind::None;
    }
}

// Because this does not return, the cases in parseText and coerce that end with it do not fall
// through into the next one.
[[noreturn]] void invalid(FieldType t, const QString &text)
{
    throw DbError(ErrorKind::InvalidValue, QStringLiteral("'%1' is not a valid %2 value").arg(text, typeWord(t)), text,
                  kindOf(t));
}

// Tries the formats in turn, day before month except for the ISO form, and returns an invalid date
// when none fits. "5-3-2024" is the fifth of March.
QDate parseDate(const QString &s)
{
    const QString t = s.trimmed();
    for (const char *fmt : {"dd-MM-yyyy", "d-M-yyyy", "yyyy-MM-dd", "dd-MM-yy", "d-M-yy"}) {
        QDate d = QDate::fromString(t, QLatin1String(fmt));
        if (d.isValid()) {
            // Two-digit years are read as 19yy, and those before 1950 move up a century:
            // "05-03-49" becomes 2049, "05-03-50" stays 1950. The test does not catch the
            // four-digit formats, since "-yyyy" does not end in "-yy".
            if (QLatin1String(fmt).endsWith(QLatin1String("-yy")) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

// Accepts hours of one or two digits, with or without seconds: "9:05" is read by the fourth
// format. An invalid time is returned when none fits.
QTime parseTime(const QString &s)
{
    const QString t = s.trimmed();
    for (const char *fmt : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HH:mm:ss.zzz"}) {
        QTime v = QTime::fromString(t, QLatin1String(fmt));
        if (v.isValid())
            return v;
    }
    return {};
}

QDateTime parseDateTime(const QString &s)
{
    const QString t = s.trimmed();
    // The first blank or T separates date and time, so both "05-03-2024 9:05" and
    // "2024-03-05T09:05:00" are read. The text was trimmed first, so a leading blank is not taken
    // for the separator.
    const int sp = t.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    if (sp < 0) {
        // A date alone means midnight; toText leaves a midnight time out, so its text reads back
        // as the same value.
        const QDate d = parseDate(t);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    const QDate d = parseDate(t.left(sp));
    const QTime tm = parseTime(t.mid(sp + 1));
    // One bad half makes the whole value invalid; a faulty time is not replaced by midnight.
    if (!d.isValid() || !tm.isValid())
        return {};
    return QDateTime(d, tm);
}

// Whether an integer fits a SmallInt (16-bit) or another integer field (32-bit).
bool fitsInteger(FieldType t, qlonglong v)
{
    return t == FieldType::SmallInt ? v >= -32768 && v <= 32767 : v >= INT32_MIN && v <= INT32_MAX;
}

// Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 gives "0,3".
// The decimal comma is what parseText expects back.
QString numberText(double v)
{
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

} // namespace

bool isNumeric(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

bool isText(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

// Reads text as typed into a field. Text too long for a String field is cut to its size without an
// error, whereas a number, date, time or boolean that cannot be read throws.
QVariant parseText(FieldType type, int size, const QString &text)
{
    // Empty text is null for every type. Blanks alone are not empty: a text field keeps them, a
    // number or date field refuses them.
    if (text.isEmpty())
        return {};
    switch (type) {
    case FieldType::String: return size > 0 && text.size() > size ? text.left(size) : text;
    case FieldType::Memo: return text;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        // The 64-bit reading leaves room for the range test: "32768" is read without trouble and
        // then refused for a SmallInt, where "32767" passes.
        const qlonglong v = text.trimmed().toLongLong(&ok);
        if (!ok || !fitsInteger(type, v))
            invalid(type, text);
        return int(v);
    }
    case FieldType::Float:
    case FieldType::Currency: {
        // With a comma present, dots are dropped and the comma becomes the point: "1.234,5" gives
        // 1234.5. Without a comma a dot is the decimal point, so "12.5" gives 12.5.
        QString t = text.trimmed();
        // The windows type a decimal comma; thousands dots are not typed.
        if (t.contains(QLatin1Char(',')))
            t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            invalid(type, text);
        return v;
    }
    case FieldType::Date: {
        const QDate d = parseDate(text);
        if (!d.isValid())
            invalid(type, text);
        return d;
    }
    case FieldType::Time: {
        const QTime t = parseTime(text);
        if (!t.isValid())
            invalid(type, text);
        return t;
    }
    case FieldType::DateTime: {
        const QDateTime d = parseDateTime(text);
        if (!d.isValid())
            invalid(type, text);
        return d;
    }
    case FieldType::Boolean: {
        // The Dutch "j", "ja", "n" and "nee" count beside true, false, 1 and 0, in any case; other
        // words are refused.
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("j") || t == QLatin1String("ja"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("n") || t == QLatin1String("nee"))
            return false;
        invalid(type, text);
    }
    case FieldType::Bytes: return text.toUtf8();
    }
    return {};
}

// Brings a value of any QVariant type into the form the field holds. The frequent types are dealt
// with first, then text, and the switch handles what is left. Null stays null.
QVariant coerce(FieldType type, int size, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // A SmallInt is missing from the shortcut below on purpose: an int such as 70000 still has to
    // pass the range test further down.
    const int id = v.metaType().id();
    // Already as the field holds it (a batch sets value after value).
    if ((id == QMetaType::Double && (type == FieldType::Float || type == FieldType::Currency))
        || (id == QMetaType::Int && (type == FieldType::Integer || type == FieldType::AutoInc)))
        return v;
    // Also the second stop for whole doubles, which the integer case below sends back here as a
    // qlonglong.
    if (id == QMetaType::LongLong && (type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::AutoInc)) {
        const qlonglong x = *static_cast<const qlonglong *>(v.constData());
        if (!fitsInteger(type, x))
            invalid(type, QString::number(x));
        return int(x);
    }
    if (id == QMetaType::QString) {
        // Text that a text field holds as it is (a key looked up per record).
        const QString &s = *static_cast<const QString *>(v.constData());
        // Empty text is kept out of this shortcut so that parseText turns it into null; text
        // longer than the field goes there to be cut.
        if ((type == FieldType::Memo || (type == FieldType::String && (size <= 0 || s.size() <= size))) && !s.isEmpty())
            return v;
        return parseText(type, size, s);
    }
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        // Numbers and dates get the notation of toText, so 2.5 becomes "2,5" in a text field. The
        // result still goes through parseText, for the field size and for empty text.
        QString s;
        if (id == QMetaType::Double || id == QMetaType::Float)
            s = numberText(v.toDouble());
        else if (id == QMetaType::QDate)
            s = v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        else if (id == QMetaType::QByteArray)
            s = QString::fromUtf8(v.toByteArray());
        else
            s = v.toString();
        return parseText(type, size, s);
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        if (id == QMetaType::Double || id == QMetaType::Float) {
            // Fractions are refused, not rounded: 3.0 becomes 3, while 2.5 throws with "2,5" in
            // the message.
            const double d = v.toDouble();
            if (d != std::floor(d))
                invalid(type, numberText(d));
            return coerce(type, size, qlonglong(d));
        }
        if (id == QMetaType::Bool)
            return int(v.toBool());
        bool ok = false;
        const qlonglong x = v.toLongLong(&ok);
        if (!ok || !fitsInteger(type, x))
            invalid(type, v.toString());
        return int(x);
    }
    case FieldType::Float:
    case FieldType::Currency: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            invalid(type, v.toString());
        return d;
    }
    case FieldType::Date:
        // The time of day is dropped here, and the time case below drops the date in the same way.
        if (id == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (id == QMetaType::QDate)
            return v.toDate();
        invalid(type, v.toString());
    case FieldType::Time:
        if (id == QMetaType::QDateTime)
            return v.toDateTime().time();
        if (id == QMetaType::QTime)
            return v.toTime();
        invalid(type, v.toString());
    case FieldType::DateTime:
        // A date alone becomes midnight, as in parseDateTime.
        if (id == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (id == QMetaType::QDateTime)
            return v.toDateTime();
        invalid(type, v.toString());
    case FieldType::Boolean:
        if (id == QMetaType::Bool)
            return v.toBool();
        {
            bool ok = false;
            // Any number other than 0 counts as true; text does not come here, it went to
            // parseText above.
            const qlonglong x = v.toLongLong(&ok);
            if (!ok)
                invalid(type, v.toString());
            return x != 0;
        }
    case FieldType::Bytes:
        return v.toByteArray();
    }
    return {};
}

// Expects a value already typed for the field, as coerce returns it; nothing is checked here.
// Integers and booleans are both stored as 64-bit integers.
QVariant toStorage(FieldType type, const QVariant &typed)
{
    if (!typed.isValid() || typed.isNull())
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: return typed.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: return qint64(typed.toLongLong());
    case FieldType::Float:
    case FieldType::Currency: return typed.toDouble();
    // Year first with fixed widths, so that comparing the stored text also compares the dates:
    // "2024-03-05" sorts before "2024-10-01". DATETIME values below follow the same pattern.
    case FieldType::Date: return typed.toDate().toString(Qt::ISODate);
    case FieldType::Time: return typed.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime: return typed.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldType::Boolean: return qint64(typed.toBool() ? 1 : 0);
    case FieldType::Bytes: return typed.toByteArray();
    }
    return {};
}

// Reads leniently, unlike parseText: a stored date or time that cannot be understood becomes null
// instead of an error, so the rest of the record can still be read.
QVariant fromStorage(FieldType type, const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString s = stored.toString();
        // Stored empty text reads as null, matching what parseText makes of empty input.
        if (s.isEmpty())
            return {};
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: return int(stored.toLongLong());
    case FieldType::Float:
    case FieldType::Currency: return stored.toDouble();
    case FieldType::Date: {
        // The first ten characters are the date, so a column that also holds a time, as in
        // "2024-03-05 14:30:00", still gives its date.
        const QDate d = QDate::fromString(stored.toString().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = parseTime(stored.toString());
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime d = parseDateTime(stored.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Boolean: return stored.toLongLong() != 0;
    case FieldType::Bytes: return stored.toByteArray();
    }
    return {};
}

// The texts for numbers, dates, times and booleans are in notations that parseText reads back; a
// number keeps at most 15 significant digits on the way.
QString toText(FieldType type, const QVariant &typed)
{
    if (!typed.isValid() || typed.isNull())
        return {};
    switch (type) {
    case FieldType::Float:
    case FieldType::Currency: return numberText(typed.toDouble());
    case FieldType::Date: return typed.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    case FieldType::Time: return typed.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime d = typed.toDateTime();
        // Midnight is taken to mean that no time was given, so only the date is shown.
        if (d.time() == QTime(0, 0))
            return d.toString(QStringLiteral("dd-MM-yyyy"));
        return d.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    }
    case FieldType::Boolean: return typed.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Bytes: return QString::fromUtf8(typed.toByteArray());
    default: return typed.toString();
    }
}

// The words "CURRENCY" and "AUTOINC" in front let fromDeclType recognise these types again, while
// SQLite still sees FLOAT and INTEGER in them when it picks the column's affinity. A String
// without a size is declared as 255.
QString declType(const FieldDef &f)
{
    switch (f.type) {
    case FieldType::String: return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::SmallInt: return QStringLiteral("SMALLINT");
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::Float: return QStringLiteral("FLOAT");
    case FieldType::Currency: return QStringLiteral("CURRENCY FLOAT");
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::Time: return QStringLiteral("TIME");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Memo: return QStringLiteral("TEXT");
    case FieldType::Bytes: return QStringLiteral("BLOB");
    case FieldType::AutoInc: return QStringLiteral("AUTOINC INTEGER");
    }
    return QStringLiteral("TEXT");
}

// The reverse of declType, which also takes type names that declType does not write. Anything
// unknown, an empty declaration included, becomes a String of size 0.
void fromDeclType(const QString &declIn, FieldDef &f)
{
    const QString decl = declIn.trimmed().toUpper();
    // Only a CHAR type with a length sets a size; clearing it first keeps an old size in `f` from
    // lingering.
    f.size = 0;
    static const QRegularExpression sized(QStringLiteral("^(VAR)?CHAR(ACTER)?\\s*\\((\\d+)\\)"));
    const auto m = sized.match(decl);
    // The order of the tests matters: "AUTOINC INTEGER" must be caught before the search for INT,
    // and "CURRENCY FLOAT" before the one for FLOA. "VARCHAR(30)" gives a String of 30, "BIGINT"
    // ends up as Integer, and only a bare "TEXT" is a Memo.
    if (m.hasMatch()) {
        f.type = FieldType::String;
        f.size = m.captured(3).toInt();
    } else if (decl.startsWith(QLatin1String("AUTOINC"))) f.type = FieldType::AutoInc;
    else if (decl == QLatin1String("SMALLINT")) f.type = FieldType::SmallInt;
    else if (decl.startsWith(QLatin1String("CURRENCY"))) f.type = FieldType::Currency;
    else if (decl == QLatin1String("DATETIME") || decl == QLatin1String("TIMESTAMP")) f.type = FieldType::DateTime;
    else if (decl == QLatin1String("DATE")) f.type = FieldType::Date;
    else if (decl == QLatin1String("TIME")) f.type = FieldType::Time;
    else if (decl.startsWith(QLatin1String("BOOL"))) f.type = FieldType::Boolean;
    else if (decl == QLatin1String("BLOB")) f.type = FieldType::Bytes;
    else if (decl.contains(QLatin1String("INT"))) f.type = FieldType::Integer;
    else if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("CLOB")) || decl.contains(QLatin1String("TEXT")))
        f.type = decl == QLatin1String("TEXT") ? FieldType::Memo : FieldType::String;
    else if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) || decl.contains(QLatin1String("DOUB"))
             || decl.contains(QLatin1String("NUMERIC")) || decl.contains(QLatin1String("DECIMAL")))
        f.type = FieldType::Float;
    else
        f.type = FieldType::String;
}

} // namespace db::values
