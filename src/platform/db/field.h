#pragma once
// A field of a dataset's current record (or of its edit, insert or key
// buffer). Reached through Dataset::fieldByName; it lives as long as the
// dataset is open.
//
// Values as the old tables kept them: an empty text is null; setting a text
// longer than the field's size cuts it to that size; text set on a number,
// date or Boolean field is parsed ("12,5" and "12.5" both work, dates as
// dd-mm-yyyy or yyyy-mm-dd) and a text that does not parse throws
// DbError(InvalidValue).

#include "platform/db/schema.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace db {

class Dataset;

class Field
{
public:
    Field(Dataset *dataset, int index, const FieldDef &def);

    Dataset &dataset() const { return *m_ds; }
    int index() const { return m_index; }
    QString fieldName() const { return m_def.name; }
    FieldType dataType() const { return m_def.type; }
    int size() const { return m_def.size; }
    bool required() const { return m_def.required; }
    const FieldDef &def() const { return m_def; }
    // Computed by the dataset's onCalcFields, never stored.
    bool calculated() const;

    inline bool isNull() const;
    // Typed value: QString, int, double, bool, QDate, QTime, QDateTime or
    // QByteArray; a null QVariant when the field is null.
    inline QVariant value() const;
    // Text as the windows show it: dates dd-mm-yyyy, decimal comma, Booleans
    // "True"/"False", empty for null.
    inline QString asString() const;
    inline int asInteger() const;  // 0 for null
    inline double asFloat() const; // 0 for null
    double asCurrency() const { return asFloat(); }
    bool asBoolean() const;      // false for null
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // Setting requires the dataset in edit, insert or set-key state.
    void setValue(const QVariant &v);
    void setAsString(const QString &s);
    void setAsInteger(int v);
    void setAsFloat(double v);
    void setAsCurrency(double v) { setAsFloat(v); }
    void setAsBoolean(bool v) { setValue(v); }
    void setAsDate(const QDate &v) { setValue(v); }
    void setAsTime(const QTime &v) { setValue(v); }
    void setAsDateTime(const QDateTime &v) { setValue(v); }
    void setAsBytes(const QByteArray &v) { setValue(v); }
    void clear() { setValue(QVariant()); }

private:
    // The reads above take the stored cell in browse state (inline, in
    // dataset.h); these do the rest.
    bool isNullSlow() const;
    QVariant valueSlow() const;
    QString asStringSlow() const;
    int asIntegerSlow() const;
    double asFloatSlow() const;

    Dataset *m_ds;
    int m_index;
    FieldDef m_def;
    bool m_numeric;
    bool m_text;
    // The text value() gave last from a stored cell; its string is filled
    // anew for the next record once the caller let go of it.
    mutable QVariant m_textValue;
};

} // namespace db

#include "platform/db/dataset.h"
