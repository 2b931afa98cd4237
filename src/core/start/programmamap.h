#pragma once
// The program root: the folder that holds "Data" (the company list), its
// "Default" (the template every new company is copied from, with every
// company table, empty), "bin", "EXPORT" and "update".
//
// A first start, with no alias "ZarnDatabase" configured, makes it under the
// XDG data folder and points "ZarnDatabase" at Data/Default and
// "ZarnBedrijven" at Data. A later start finds the root through the alias and
// makes or changes nothing.
//
// When "ZarnDatabase" names a database server (see mapnamen.h) the company
// list and the template are schemas there, made (with their tables) when
// missing at every start, and "ZarnBedrijven", when not set, is pointed at
// the list's schema; the program root is then the folder under the XDG data
// folder, made with bin, EXPORT and update when missing.
//
//   db::IniAliasConfig aliases;
//   core::ProgramRoot root = core::prepareProgramRoot(aliases, app::allTables());

#include "core/start/mapnamen.h"
#include "core/tabellen/tabelcatalogus.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace db {
class AliasConfig;
class Database;
} // namespace db

namespace core {

// <XDG data folder>/<application name>
QString defaultProgramRoot();
// The program root of the alias "ZarnDatabase" (its value): the root of its
// template folder, or on a server defaultProgramRoot().
QString programRootOf(const QString &zarnDatabase);

struct ProgramRoot {
    QString root;
    bool firstStart = false;
    QStringList madeFolders; // what this call made, full paths
    QStringList madeTables;  // "Data/bdrksn", "Data/Default/art", ...
};

// The aliases file exists but does not say where the data is (truncated,
// emptied, garbage): not a first start. The message names the file, which is
// left as it is.
class BeschadigdAliasBestand : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// On a first start makes the program root at `root` (default:
// defaultProgramRoot()), its folders and the empty company list and template
// tables, leaving whatever is there already; then sets the aliases that are
// not set. Throws db::DbError when a table cannot be made, and
// BeschadigdAliasBestand when an aliases file is there without "ZarnDatabase".
ProgramRoot prepareProgramRoot(db::AliasConfig &aliases, const TableCatalog &catalog,
                               const QString &root = QString());

// The company list and the template on the server the alias value `server`
// names, made when missing (schemas and tables, each in one transaction);
// returns the tables made ("bedrijven/bdrksn", "dflt/art", ...) and says in
// *madeSchemas whether a schema was made.
QStringList prepareServerData(const QString &server, const TableCatalog &catalog, bool *madeSchemas = nullptr);

// Creates, in an open database, every table of the catalogue that belongs to
// the given folder kind and does not exist yet; existing tables are left as
// they are. Returns the names of the tables made. On a server all in one
// transaction (two PCs at once make each table once).
QStringList createMissingTables(db::Database &database, const TableCatalog &catalog, TableFolder folder);


} // namespace core

// The folder of the installation's own files (Zarn.ini, VizAved.ini): the
// program root, whether the program runs from its build folder or is
// installed under /usr, where nothing beside the program can be written.
// A test points it elsewhere with ZetInstallatieMap().
QString InstallatieMap();
void ZetInstallatieMap(const QString &folder); // empty: the program root again
QString InstallatieMapGezet();                  // what a test set; empty when none

namespace core {
// The installation's files that older versions kept beside the program.
const QStringList &InstallatieBestanden();

// Moves each installation file found in `from` (in any case) into `to` when
// `to` has none of that name yet: copied first and removed from `from` only
// when the copy is whole, so a folder that cannot be written keeps its file
// and the copy is read. A file that `to` already holds is left in both places.
// Returns the names moved.
QStringList VerplaatsInstallatieBestanden(const QString &from, const QString &to);
} // namespace core

// The program root of the running program: the root of the template folder
// that the alias "ZarnDatabase" of the data module's session names. Every
// window that needs the root asks this; empty while no data module exists.
QString BepaalProgrammaMap();

// The alias "ZarnDatabase" of the running program when it names a database
// server; empty for a folder and while no data module exists.
QString ServerVanHetProgramma();
