#pragma once
// Short builders of table definitions, for the table units of the program
// and for the tests alike:
//   table("art", {integer("Kode", true), text("Omschrijving", 30), real("Prijs")}, "Kode",
//         {index("OpOmschrijving", "Omschrijving", true)})

#include "platform/db/schema.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db::fields {

// Any field: its type, size (text) and whether it is required.
db::FieldDef field(const QString &name, db::FieldType type, int size = 0, bool required = false);
db::FieldDef text(const QString &name, int size, bool required = false);
db::FieldDef smallInt(const QString &name, bool required = false);
db::FieldDef integer(const QString &name, bool required = false);
db::FieldDef real(const QString &name);
db::FieldDef currency(const QString &name);
db::FieldDef date(const QString &name);
db::FieldDef time(const QString &name);
db::FieldDef dateTime(const QString &name);
db::FieldDef boolean(const QString &name);
db::FieldDef memo(const QString &name);
// The field with a default value.
db::FieldDef withDefault(db::FieldDef field, const QVariant &value);
// A secondary index; fields separated by ";" as the windows write them.
db::IndexDef index(const QString &name, const QString &fieldList, bool caseInsensitive = false);
// A table with its primary key ("" for none, fields separated by ";") and
// named indexes.
db::TableDef table(const QString &name, QList<db::FieldDef> fieldDefs, const QString &primaryKey = {},
                   QList<db::IndexDef> indexes = {});
// "Kode;Omschrijving" -> {"Kode", "Omschrijving"}
QStringList list(const QString &fieldList);

} // namespace db::fields
