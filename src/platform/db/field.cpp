#include "platform/db/field.h"

#include "platform/db/cursor.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

namespace db {

Field::Field(Dataset *dataset, int index, const FieldDef &def)
    : m_ds(dataset), m_index(index), m_def(def), m_numeric(values::isNumeric(def.type)), m_text(values::isText(def.type))
{
}

// What the inline reads leave: no stored cell (edit, insert, set-key state,
// a record held typed, a calculated field) or an unusual kind (a number
// stored as text, dates).
bool Field::isNullSlow() const { return m_ds->fieldValueRef(m_index).isNull(); }
bool Field::calculated() const { return m_ds->isCalculated(m_index); }
QVariant Field::valueSlow() const
{
    // A text straight from its stored cell: a report reads field after
    // field by value, and the string of the last one serves the next.
    const char *bytes = nullptr;
    if (m_text)
        if (const backend::Cell *c = m_ds->currentCell(m_index, &bytes)) {
            if (c->kind == 0)
                return {};
            if (c->kind == 3 && typedFromCell(m_def.type, *c, bytes, m_textValue))
                return m_textValue;
        }
    return m_ds->fieldValue(m_index);
}

namespace {
// A stored date as the engine writes it, "yyyy-MM-dd", read from its cell
// without a typed value made first (a walk reads record after record).
// False for anything else, which the typed path then reads as always.
bool storedDate(const backend::Cell *c, const char *bytes, int &y, int &m, int &d)
{
    if (!c || c->kind != 3 || c->len != 10)
        return false;
    const char *p = bytes + c->off;
    auto digits = [&](int from, int n, int &out) {
        out = 0;
        for (int i = from; i < from + n; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return false;
            out = out * 10 + (p[i] - '0');
        }
        return true;
    };
    return p[4] == '-' && p[7] == '-' && digits(0, 4, y) && digits(5, 2, m) && digits(8, 2, d) && y >= 1000 &&
           QDate::isValid(y, m, d);
}
} // namespace

QString Field::asStringSlow() const
{
    if (m_def.type == FieldType::Date) {
        const char *bytes = nullptr;
        int y = 0, m = 0, d = 0;
        // The cell first: it sets bytes.
        const backend::Cell *c = m_ds->currentCell(m_index, &bytes);
        if (storedDate(c, bytes, y, m, d)) {
            // dd-MM-yyyy, as the typed value's text
            const char16_t text[10] = {char16_t('0' + d / 10), char16_t('0' + d % 10), u'-',
                                       char16_t('0' + m / 10), char16_t('0' + m % 10), u'-',
                                       char16_t('0' + y / 1000), char16_t('0' + y / 100 % 10),
                                       char16_t('0' + y / 10 % 10), char16_t('0' + y % 10)};
            return QString(reinterpret_cast<const QChar *>(text), 10);
        }
    }
    const QVariant &v = m_ds->fieldValueRef(m_index);
    if (!v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
    return values::toText(m_def.type, v);
}

int Field::asIntegerSlow() const
{
    const QVariant &v = m_ds->fieldValueRef(m_index);
    if (!v.isValid())
        return 0;
    if (v.metaType().id() == QMetaType::Int)
        return *static_cast<const int *>(v.constData());
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString)
        return values::parseText(FieldType::Integer, 0, v.toString()).toInt();
    return v.toInt();
}

double Field::asFloatSlow() const
{
    const QVariant &v = m_ds->fieldValueRef(m_index);
    if (!v.isValid())
        return 0;
    if (v.metaType().id() == QMetaType::Double)
        return *static_cast<const double *>(v.constData());
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString)
        return values::parseText(FieldType::Float, 0, v.toString()).toDouble();
    return v.toDouble();
}

bool Field::asBoolean() const
{
    if (m_def.type == FieldType::Boolean) {
        const char *bytes = nullptr;
        if (const backend::Cell *c = m_ds->currentCell(m_index, &bytes)) {
            if (c->kind == 0)
                return false;
            if (c->kind == 1)
                return c->i != 0;
        }
    }
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString)
        return values::parseText(FieldType::Boolean, 0, v.toString()).toBool();
    return v.toBool();
}

QDate Field::asDate() const
{
    if (m_def.type == FieldType::Date) {
        const char *bytes = nullptr;
        const backend::Cell *c = m_ds->currentCell(m_index, &bytes);
        if (c && c->kind == 0)
            return {};
        int y = 0, m = 0, d = 0;
        if (storedDate(c, bytes, y, m, d))
            return QDate(y, m, d);
    }
    const QVariant v = value();
    if (v.isNull())
        return {};
    return values::coerce(FieldType::Date, 0, v).toDate();
}

QTime Field::asTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    return values::coerce(FieldType::Time, 0, v).toTime();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    return values::coerce(FieldType::DateTime, 0, v).toDateTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void Field::setValue(const QVariant &v) { m_ds->setFieldValue(m_index, v); }
void Field::setAsString(const QString &s) { m_ds->setFieldValue(m_index, s); }
void Field::setAsInteger(int v) { m_ds->setFieldInteger(m_index, v); }
void Field::setAsFloat(double v) { m_ds->setFieldFloat(m_index, v); }

} // namespace db
