#include "platform/db/field.h"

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
QVariant Field::value() const { return m_ds->fieldValue(m_index); }

QString Field::asStringSlow() const
{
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
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString)
        return values::parseText(FieldType::Boolean, 0, v.toString()).toBool();
    return v.toBool();
}

QDate Field::asDate() const
{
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

} // namespace db
