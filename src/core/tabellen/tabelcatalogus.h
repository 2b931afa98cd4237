#pragma once
// The catalogue of every table the program knows: its definition, the folder
// it lives in and the subsystem that owns it. Each subsystem registers its own
// tables (core cannot see the others); the program's start fills one catalogue
// with all of them (app/alltables.h). Work tables that windows define and
// create at run time are listed here by name only.

#include "platform/db/fields.h"
#include "platform/db/schema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace core {

// Where a table lives.
enum class TableFolder {
    Company,     // a company's folder, and the template "Default" new companies are copied from
    CompanyList, // the folder of the company list (alias "ZarnBedrijven")
    QelReken,    // the sibling program's database (alias "QelReken")
    Bookkeeping, // the linked bookkeeping program's company folder (alias "Lum")
};

struct CatalogTable {
    db::TableDef def;
    TableFolder folder = TableFolder::Company;
    QString owner; // subsystem folder: "core", "catalogue", "orders", ...
    QString words; // what the user calls its data ("de productielijst"); may be empty
};

struct CatalogWorkTable {
    QString name; // table name as the window creates it ("TmpKtag")
    TableFolder folder = TableFolder::Company;
    QString owner;
    QString words;
};

class TableCatalog {
public:
    // A second table or work table of the same name (without regard to case)
    // is a programming error: throws std::logic_error.
    void addTable(const QString &owner, TableFolder folder, db::TableDef def, const QString &words = {});
    void addWorkTable(const QString &owner, TableFolder folder, const QString &name, const QString &words = {});

    // Look-ups take a table name or a file name, in any case: "art", "Art.db"
    // and "art.DB" name the same table.
    const CatalogTable *find(const QString &name) const;
    const db::TableDef *table(const QString &name) const;
    const CatalogWorkTable *findWorkTable(const QString &name) const;
    // What the user calls the data of a table or work table; empty when
    // the catalogue has no words for it.
    QString words(const QString &name) const;

    const QList<CatalogTable> &tables() const { return m_tables; }
    QList<const CatalogTable *> tables(TableFolder folder) const;
    const QList<CatalogWorkTable> &workTables() const { return m_workTables; }

    // Faults in the definitions: key or index fields that the table lacks,
    // fields named twice, text fields without a size. Empty when all is well.
    QStringList problems() const;

private:
    bool nameTaken(const QString &name) const;

    QList<CatalogTable> m_tables;
    QList<CatalogWorkTable> m_workTables;
};

// The catalogue of every table of the program, as the start-up sets it
// (app::allTables()); nullptr until then. Choosing a company creates from it
// the company tables that a folder made by an older version lacks, and a
// message about a table names its data in the user's words from it. Its
// fill factors are the engine's for every table it makes on a server
// (db::setProgramFillFactors).
void setProgramTables(const TableCatalog *catalog);
const TableCatalog *programTables();

// True when the primary key or a named index of the table begins with these
// fields (";"-separated, without regard to case): a reader that orders or
// ranges the table on them is served.
bool servesIndexFields(const db::TableDef &table, const QString &fieldList);

// The builders of table definitions (db::fields), as the subsystems' table
// units name them.
namespace fields = ::db::fields;

} // namespace core
