#pragma once
// Conversions between typed field values, storage values and text. Used by
// the engine and by controls that show or parse field text.

#include "platform/db/schema.h"

#include <QString>
#include <QVariant>

#include <type_traits>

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

// The type id of a value, read where the value keeps it (QVariant's own
// accessor is a call into Qt, and a post asks it of every value it writes).
inline int typeIdOf(const QVariant &v) { return v.data_ptr().type().id(); }
// Sets a number in place where the value holds one of its type already (a
// walk sets or reads a field record after record), else anew.
template <typename T>
inline void setNumber(QVariant &to, T v)
{
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, double>);
    constexpr int id = std::is_same_v<T, int> ? QMetaType::Int : QMetaType::Double;
    if (typeIdOf(to) == id && !to.data_ptr().is_shared)
        *static_cast<T *>(const_cast<void *>(to.constData())) = v;
    else
        to = QVariant(v);
}

} // namespace db::values
