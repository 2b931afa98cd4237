#pragma once
// Conversions between typed field values, storage values and text. Used by
// the engine and by controls that show or parse field text.

#include "platform/db/schema.h"

#include <QString>
#include <QVariant>

namespace db::values {

// Any QVariant (typed value, text, storage value) to the field type's typed
// value; null stays null, empty text becomes null, text is cut to `size`
// characters for a String field. Throws DbError(InvalidValue).
QVariant coerce(FieldType type, int size, const QVariant &v);
// Typed value to what the backend stores: dates as ISO text
// ("yyyy-MM-dd", "HH:mm:ss", "yyyy-MM-dd HH:mm:ss"), Booleans 0/1.
QVariant toStorage(FieldType type, const QVariant &typed);
// A storage value read from the backend to the field type's typed value.
QVariant fromStorage(FieldType type, const QVariant &stored);
// Text of a typed value as Field::asString gives it.
QString toText(FieldType type, const QVariant &typed);
// Parse text for a field type; throws DbError(InvalidValue).
QVariant parseText(FieldType type, int size, const QString &text);

// Column declaration of a field type ("VARCHAR(30)", "INTEGER" ...) and back.
QString declType(const FieldDef &f);
void fromDeclType(const QString &decl, FieldDef &f);
bool isNumeric(FieldType t);
bool isText(FieldType t);

} // namespace db::values
