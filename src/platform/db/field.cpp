#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/values.h"

namespace db {

bool Field::isNull() const { return m_ds->fieldValue(m_index).isNull(); }
QVariant Field::value() const { return m_ds->fieldValue(m_index); }
QString Field::asString() const { return values::toText(m_def.type, value()); }

int Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString)
        return values::parseText(FieldType::Integer, 0, v.toString()).toInt();
    return v.toInt();
}

double Field::asFloat() const
{
    const QVariant v = value();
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
