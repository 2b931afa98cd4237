#include "core/tabellen/tabelcatalogus.h"

#include "platform/db/session.h"

#include <QSet>

#include <stdexcept>

namespace core {

bool TableCatalog::nameTaken(const QString &name) const
{
    return find(name) != nullptr || findWorkTable(name) != nullptr;
}

void TableCatalog::addTable(const QString &owner, TableFolder folder, db::TableDef def)
{
    if (def.name.isEmpty() || nameTaken(def.name))
        throw std::logic_error("table defined twice or without a name: " + def.name.toStdString());
    m_tables.append(CatalogTable{std::move(def), folder, owner});
}

void TableCatalog::addWorkTable(const QString &owner, TableFolder folder, const QString &name)
{
    if (name.isEmpty() || nameTaken(name))
        throw std::logic_error("work table listed twice or without a name: " + name.toStdString());
    m_workTables.append(CatalogWorkTable{name, folder, owner});
}

const CatalogTable *TableCatalog::find(const QString &name) const
{
    const QString wanted = db::Database::tableNameOf(name);
    for (const CatalogTable &t : m_tables)
        if (t.def.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const db::TableDef *TableCatalog::table(const QString &name) const
{
    const CatalogTable *t = find(name);
    return t ? &t->def : nullptr;
}

const CatalogWorkTable *TableCatalog::findWorkTable(const QString &name) const
{
    const QString wanted = db::Database::tableNameOf(name);
    for (const CatalogWorkTable &w : m_workTables)
        if (w.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &w;
    return nullptr;
}

QList<const CatalogTable *> TableCatalog::tables(TableFolder folder) const
{
    QList<const CatalogTable *> result;
    for (const CatalogTable &t : m_tables)
        if (t.folder == folder)
            result.append(&t);
    return result;
}

QStringList TableCatalog::problems() const
{
    QStringList result;
    for (const CatalogTable &t : m_tables) {
        const db::TableDef &d = t.def;
        QSet<QString> seen;
        for (const db::FieldDef &f : d.fields) {
            if (seen.contains(f.name.toLower()))
                result << d.name + QStringLiteral(": field ") + f.name + QStringLiteral(" twice");
            seen.insert(f.name.toLower());
            if (f.type == db::FieldType::String && f.size <= 0)
                result << d.name + QStringLiteral(": text field ") + f.name + QStringLiteral(" without size");
        }
        for (const QString &k : d.primaryKey)
            if (!d.field(k))
                result << d.name + QStringLiteral(": key field ") + k + QStringLiteral(" missing");
        QSet<QString> indexNames;
        for (const db::IndexDef &i : d.indexes) {
            if (i.name.isEmpty() || indexNames.contains(i.name.toLower()))
                result << d.name + QStringLiteral(": index without a name or named twice: ") + i.name;
            indexNames.insert(i.name.toLower());
            if (i.fields.isEmpty())
                result << d.name + QStringLiteral(": index ") + i.name + QStringLiteral(" without fields");
            for (const QString &f : i.fields)
                if (!d.field(f))
                    result << d.name + QStringLiteral(": index ") + i.name + QStringLiteral(" names missing field ") + f;
        }
    }
    return result;
}

static bool startsWith(const QStringList &fields, const QStringList &wanted)
{
    if (wanted.isEmpty() || wanted.size() > fields.size())
        return false;
    for (qsizetype i = 0; i < wanted.size(); ++i)
        if (fields[i].compare(wanted[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

bool servesIndexFields(const db::TableDef &table, const QString &fieldList)
{
    const QStringList wanted = fields::list(fieldList);
    if (startsWith(table.primaryKey, wanted))
        return true;
    for (const db::IndexDef &i : table.indexes)
        if (startsWith(i.fields, wanted))
            return true;
    return false;
}

namespace fields {

static db::FieldDef make(const QString &name, db::FieldType type, int size = 0, bool required = false)
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.required = required;
    return f;
}

db::FieldDef text(const QString &name, int size, bool required) { return make(name, db::FieldType::String, size, required); }
db::FieldDef smallInt(const QString &name, bool required) { return make(name, db::FieldType::SmallInt, 0, required); }
db::FieldDef integer(const QString &name, bool required) { return make(name, db::FieldType::Integer, 0, required); }
db::FieldDef real(const QString &name) { return make(name, db::FieldType::Float); }
db::FieldDef date(const QString &name) { return make(name, db::FieldType::Date); }
db::FieldDef time(const QString &name) { return make(name, db::FieldType::Time); }
db::FieldDef boolean(const QString &name) { return make(name, db::FieldType::Boolean); }
db::FieldDef memo(const QString &name) { return make(name, db::FieldType::Memo); }

QStringList list(const QString &fieldList)
{
    QStringList result;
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

} // namespace fields

} // namespace core
