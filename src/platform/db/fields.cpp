/*
 * Fills plain definition structs and checks nothing: a misspelt key field or a doubled name passes
 * through. The typed builders go through field(), while table() and index() both split their field
 * lists with list(), so primary keys and indexes follow one syntax.
 */
#include "platform/db/fields.h"

namespace db::fields {

db::FieldDef field(const QString &name, db::FieldType type, int size, bool required)
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.required = required;
    return f;
}

db::FieldDef text(const QString &name, int size, bool required) { return field(name, db::FieldType::String, size, required); }
db::FieldDef smallInt(const QString &name, bool required) { return field(name, db::FieldType::SmallInt, 0, required); }
db::FieldDef integer(const QString &name, bool required) { return field(name, db::FieldType::Integer, 0, required); }
// From here to memo() the builders take field()'s defaults, size 0 and not required; a required
// date, say, is made with field() itself.
db::FieldDef real(const QString &name) { return field(name, db::FieldType::Float); }
db::FieldDef currency(const QString &name) { return field(name, db::FieldType::Currency); }
db::FieldDef date(const QString &name) { return field(name, db::FieldType::Date); }
db::FieldDef time(const QString &name) { return field(name, db::FieldType::Time); }
db::FieldDef dateTime(const QString &name) { return field(name, db::FieldType::DateTime); }
db::FieldDef boolean(const QString &name) { return field(name, db::FieldType::Boolean); }
db::FieldDef memo(const QString &name) { return field(name, db::FieldType::Memo); }

db::FieldDef withDefault(db::FieldDef f, const QVariant &value)
{
    // The definition came by value, so the caller's own one keeps its old default.
    f.defaultValue = value;
    return f;
}

QStringList list(const QString &fieldList)
{
    QStringList result;
    // Skipping empty parts makes "" an empty list, hence no primary key; "Kode; Prijs" gives
    // "Kode" and "Prijs", the blank trimmed off.
    for (const QString &f : fieldList.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        result << f.trimmed();
    return result;
}

db::TableDef table(const QString &name, QList<db::FieldDef> fieldDefs, const QString &primaryKey,
                   QList<db::IndexDef> indexes)
{
    db::TableDef t;
    t.name = name;
    t.fields = std::move(fieldDefs);
    t.primaryKey = list(primaryKey);
    t.indexes = std::move(indexes);
    return t;
}

db::IndexDef index(const QString &name, const QString &fieldList, bool caseInsensitive)
{
    db::IndexDef i;
    i.name = name;
    i.fields = list(fieldList);
    i.caseInsensitive = caseInsensitive;
    return i;
}

} // namespace db::fields
