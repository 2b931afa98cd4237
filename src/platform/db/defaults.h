#pragma once
// A column's default as the catalog gives it back (NULL, a quoted text with
// its quotes doubled, a number) to the field's typed value; both backends
// read their catalogs' defaults through this.

#include "platform/db/schema.h"
#include "platform/db/values.h"

#include <QString>
#include <QVariant>

namespace db::backend {

inline QVariant parseDefault(const FieldDef &f, QString text)
{
    if (text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')) && text.size() >= 2)
        text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    QVariant stored = text;
    if (values::isNumeric(f.type) || f.type == FieldType::Boolean) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok)
            stored = (d == qint64(d)) ? QVariant(qint64(d)) : QVariant(d);
    }
    return values::fromStorage(f.type, stored);
}

} // namespace db::backend
