/*
 * Keeps the table definitions and work table names that the subsystems register, and answers
 * look-ups on them. Adding checks a new name against both lists, and look-ups first pass the name
 * through db::Database::tableNameOf and then search in order, ignoring case. Once filled, a
 * catalogue is made known to the whole program with setProgramTables, which also hands its fill
 * factors to the database layer. problems() is a separate check that adding does not run.
 */
#include "core/tabellen/tabelcatalogus.h"

#include "platform/db/session.h"

#include <QSet>

#include <stdexcept>

namespace core {

bool TableCatalog::nameTaken(const QString &name) const
{
    return find(name) != nullptr || findWorkTable(name) != nullptr;
}

void TableCatalog::addTable(const QString &owner, TableFolder folder, db::TableDef def, const QString &words)
{
    if (def.name.isEmpty() || nameTaken(def.name))
        throw std::logic_error("table defined twice or without a name: " + def.name.toStdString());
    // `def` is moved away here, so the check and the message that use its name must come before.
    m_tables.append(CatalogTable{std::move(def), folder, owner, words});
}

void TableCatalog::addWorkTable(const QString &owner, TableFolder folder, const QString &name, const QString &words)
{
    if (name.isEmpty() || nameTaken(name))
        throw std::logic_error("work table listed twice or without a name: " + name.toStdString());
    m_workTables.append(CatalogWorkTable{name, folder, owner, words});
}

QString TableCatalog::words(const QString &name) const
{
    if (const CatalogTable *t = find(name))
        return t->words;
    if (const CatalogWorkTable *w = findWorkTable(name))
        return w->words;
    return QString();
}

namespace {
// Only the address is kept, so the catalogue must live as long as programTables() is used.
const TableCatalog *programCatalog = nullptr;
} // namespace

void setProgramTables(const TableCatalog *catalog)
{
    programCatalog = catalog;
    // Tables with a fill factor of zero or less are left out, and a null catalogue passes on an
    // empty map.
    QHash<QString, int> fillFactors;
    if (catalog)
        for (const CatalogTable &t : catalog->tables())
            if (t.def.fillFactor > 0)
                fillFactors.insert(t.def.name, t.def.fillFactor);
    db::setProgramFillFactors(fillFactors);
}

const TableCatalog *programTables() { return programCatalog; }

// The result points into m_tables. A later addTable can move the list's storage, so pointers from
// here and from tables(folder) should be fetched after the catalogue is filled.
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
            // Names are compared in lower case, so "Naam" and "naam" count as the same field; a
            // name used three times is reported twice.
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
    // An empty list is never served. For fields Nummer and Naam, a wanted "nummer" matches, "Naam"
    // alone does not because it is not first, and a list of three is too long.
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
    // One index must serve the whole list by itself; fields spread over two indexes do not count.
    for (const db::IndexDef &i : table.indexes)
        if (startsWith(i.fields, wanted))
            return true;
    return false;
}

} // namespace core
