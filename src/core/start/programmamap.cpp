/*
 * Finds the place where the program keeps its data, or makes it. The alias "ZarnDatabase" chooses
 * the way in prepareProgramRoot: a server gets its missing schemas and tables, a folder only has
 * its root derived, and no value means a first start with folders, tables and then aliases. The
 * ways that make tables go through createIn, which opens a session of its own and leaves the
 * filling to createMissingTables. Once the program runs, BepaalProgrammaMap and
 * ServerVanHetProgramma read the same alias back through HoofdDataModule.
 * VerplaatsInstallatieBestanden stands apart and moves ini files between two folders.
 */
#include "core/start/programmamap.h"
#include "core/start/hoofddatamodule.h"

#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace core {

namespace {

const QString zarnDatabase = QStringLiteral("ZarnDatabase");
const QString zarnBedrijven = QStringLiteral("ZarnBedrijven");

// A folder that is there already counts as success but is not added to `made`. mkpath also makes
// missing parents, and those are not listed.
bool makeFolder(const QString &path, QStringList &made)
{
    if (QDir(path).exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    made << path;
    return true;
}

// `alias` names the database in a server's refusal.
QStringList createIn(const QString &folder, const TableCatalog &catalog, TableFolder kind,
                     const QString &alias = QStringLiteral("ProgramRoot"))
{
    // The session gets an alias configuration of its own, so the path set below does not pass
    // through the caller's aliases.
    db::Session session(std::make_unique<db::MemoryAliasConfig>());
    db::Database database(&session, alias);
    database.setPath(folder);
    database.open();
    QStringList made = createMissingTables(database, catalog, kind);
    database.close();
    return made;
}

// Makes the schemas that are missing in the database the alias names, in one
// transaction (two PCs starting at once make them once); returns those made.
QStringList createMissingSchemas(const QString &serverAlias, const QStringList &schemas)
{
    db::Session session(std::make_unique<db::MemoryAliasConfig>());
    db::Database database(&session, zarnDatabase);
    // The catalog's own schema is always there.
    database.setPath(schemaPlace(serverAlias, QStringLiteral("pg_catalog")));
    database.open();
    QStringList made;
    database.startTransaction();
    try {
        for (const QString &schema : schemas) {
            auto st = database.connection().prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"));
            st->bind(1, schema);
            if (st->step())
                continue;
            // SQL takes no bound parameter for an identifier, so the name is quoted here, while
            // the query above can bind it as a value.
            database.execSql(QStringLiteral("CREATE SCHEMA ") + database.connection().quoteIdentifier(schema));
            made << schema;
        }
        database.commit();
    } catch (...) {
        // PostgreSQL undoes CREATE SCHEMA with the transaction, so a failure on the second schema
        // takes back the first as well.
        database.rollback();
        throw;
    }
    return made;
}

// The aliases name a server: the company list and the template are schemas
// there, made when missing at every start; the program root is a folder of
// this PC for what is not company data (bin, EXPORT, update).
ProgramRoot prepareServer(db::AliasConfig &aliases, const TableCatalog &catalog, const QString &root)
{
    ProgramRoot result;
    const QString server = aliases.path(zarnDatabase);
    result.root = QDir::cleanPath(root.isEmpty() ? defaultProgramRoot() : root);
    // The server first: one that does not answer leaves nothing made here.
    result.madeTables = prepareServerData(server, catalog, &result.firstStart);
    // The root goes first: if "/bin" came before it, mkpath would make the root on the way and
    // madeFolders would not show it.
    for (const QString &folder : {result.root, result.root + QStringLiteral("/bin"), result.root + QStringLiteral("/EXPORT"),
                                  result.root + QStringLiteral("/update")}) {
        if (!makeFolder(folder, result.madeFolders))
            throw db::DbError(db::ErrorKind::General, QStringLiteral("Cannot create folder ") + folder);
    }
    if (!aliases.contains(zarnBedrijven))
        aliases.setPath(zarnBedrijven, companyListPlace(server));
    return result;
}

} // namespace

QString defaultProgramRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QCoreApplication::applicationName());
}

QStringList prepareServerData(const QString &server, const TableCatalog &catalog, bool *madeSchemas)
{
    // The schemas must exist before createIn makes tables in them. One new schema is enough for
    // `made` to be true, and prepareServer passes that on as firstStart.
    const bool made = !createMissingSchemas(server, {companyListSchema(), templateSchema()}).isEmpty();
    if (madeSchemas)
        *madeSchemas = made;
    QStringList tables;
    for (const QString &t : createIn(companyListPlace(server), catalog, TableFolder::CompanyList, zarnBedrijven))
        tables << companyListSchema() + QLatin1Char('/') + t;
    for (const QString &t : createIn(templatePlace(server), catalog, TableFolder::Company, zarnDatabase))
        tables << templateSchema() + QLatin1Char('/') + t;
    return tables;
}

// The parameter hides the constant of the same name above: here zarnDatabase is the value of the
// alias, not its name.
QString programRootOf(const QString &zarnDatabase)
{
    return isServerPlace(zarnDatabase) ? defaultProgramRoot() : programRootOfTemplate(zarnDatabase);
}

QStringList createMissingTables(db::Database &database, const TableCatalog &catalog, TableFolder folder)
{
    // On a server another PC may be starting or choosing the company at the
    // same moment: what is missing is asked under the schema's write lock.
    const bool server = database.isServer() && !database.inTransaction();
    // When the caller has a transaction open, `server` is false and the commit or rollback stays
    // with the caller.
    if (server)
        database.startTransaction();
    QStringList made;
    try {
        for (const CatalogTable *t : catalog.tables(folder)) {
            // In a folder there is no rollback, so tables made before a failure stay; the next run
            // passes over them here and makes the rest.
            if (database.tableExists(t->def.name))
                continue;
            database.createTable(t->def);
            made << t->def.name;
        }
    } catch (...) {
        if (server)
            database.rollback();
        throw;
    }
    if (server)
        database.commit();
    return made;
}

// The alias is looked at first, and the test for a damaged file is reached only when it is not
// set. A configuration that is not an IniAliasConfig has no file to test and goes on to the first
// start.
ProgramRoot prepareProgramRoot(db::AliasConfig &aliases, const TableCatalog &catalog, const QString &root)
{
    ProgramRoot result;
    if (aliases.contains(zarnDatabase)) {
        if (isServerPlace(aliases.path(zarnDatabase)))
            return prepareServer(aliases, catalog, root);
        // Nothing is made for a configured folder, so firstStart stays false and both lists stay
        // empty.
        result.root = programRootOfTemplate(aliases.path(zarnDatabase));
        return result;
    }

    // Only a machine without the file starts for the first time; a damaged
    // file must not point the aliases at a new, empty root.
    if (const auto *ini = dynamic_cast<const db::IniAliasConfig *>(&aliases); ini && QFileInfo::exists(ini->file()))
        throw BeschadigdAliasBestand(
            (QStringLiteral("Het bestand ") + ini->file() +
             QStringLiteral(" is beschadigd: de map van de gegevens (alias ZarnDatabase) staat er niet in.\r"
                            "Het programma wordt niet gestart; het bestand blijft zoals het is."))
                .toStdString());

    result.firstStart = true;
    // cleanPath drops a trailing slash, so that "/bin" and the others can be joined on without
    // doubling it.
    result.root = QDir::cleanPath(root.isEmpty() ? defaultProgramRoot() : root);
    const QString data = dataFolder(result.root);
    const QString templ = templateFolder(result.root);
    // Parents stand before their subfolders, so that each folder made gets its own entry in
    // madeFolders.
    for (const QString &folder : {result.root, data, templ, result.root + QStringLiteral("/bin"),
                                  result.root + QStringLiteral("/EXPORT"), result.root + QStringLiteral("/update")}) {
        if (!makeFolder(folder, result.madeFolders))
            throw db::DbError(db::ErrorKind::General, QStringLiteral("Cannot create folder ") + folder);
    }

    for (const QString &t : createIn(data, catalog, TableFolder::CompanyList))
        result.madeTables << QStringLiteral("Data/") + t;
    for (const QString &t : createIn(templ, catalog, TableFolder::Company))
        result.madeTables << QStringLiteral("Data/Default/") + t;

    // The aliases last: a start that failed half-way is a first start again.
    aliases.setPath(zarnDatabase, templ);
    if (!aliases.contains(zarnBedrijven))
        aliases.setPath(zarnBedrijven, data);
    return result;
}

} // namespace core

namespace {
// A static inside the function is made on first use, so it does not depend on the order in which
// other globals are initialised. The reference lets ZetInstallatieMap assign through it.
QString &installationFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

void ZetInstallatieMap(const QString &folder) { installationFolderOverride() = folder; }

QString InstallatieMapGezet() { return installationFolderOverride(); }

QString InstallatieMap()
{
    // The folder that was set wins, then the root from the alias; the default serves when that
    // root is empty, as it is while no data module exists.
    if (!installationFolderOverride().isEmpty())
        return installationFolderOverride();
    const QString root = BepaalProgrammaMap();
    return root.isEmpty() ? core::defaultProgramRoot() : root;
}

namespace core {

const QStringList &InstallatieBestanden()
{
    static const QStringList files = {QStringLiteral("Zarn.ini"), QStringLiteral("VizAved.ini")};
    return files;
}

QStringList VerplaatsInstallatieBestanden(const QString &from, const QString &to)
{
    QStringList moved;
    const QDir source(from);
    const QDir target(to);
    // The empty names are refused first because QDir takes an empty path as the working directory.
    // Canonical paths make two spellings of one folder, or a link to it, compare equal.
    if (from.isEmpty() || to.isEmpty() || !source.exists() || !target.exists() ||
        QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return moved;
    const QStringList present = source.entryList(QDir::Files);
    for (const QString &name : InstallatieBestanden()) {
        bool targetHasIt = false;
        for (const QString &f : target.entryList(QDir::Files))
            targetHasIt = targetHasIt || f.compare(name, Qt::CaseInsensitive) == 0;
        if (targetHasIt)
            continue;
        // The first match in any case is taken and gets the spelling of InstallatieBestanden:
        // "zarn.INI" arrives as "Zarn.ini" and is returned under that name. A second file that
        // differs only in case stays behind.
        for (const QString &f : present) {
            if (f.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const QString part = target.filePath(name + QStringLiteral(".deel"));
            // QFile::copy does not overwrite, so a part left by a copy that was broken off would
            // block this one.
            QFile::remove(part);
            // The order matters: the final name appears only after the copy succeeded and its size
            // matches the source.
            if (!QFile::copy(source.filePath(f), part) ||
                QFileInfo(part).size() != QFileInfo(source.filePath(f)).size() ||
                !QFile::rename(part, target.filePath(name))) {
                QFile::remove(part);
                // Only this name is given up, with its source still in place; the outer loop goes
                // on with the next one.
                break;
            }
            QFile::remove(source.filePath(f));
            moved << name;
            break;
        }
    }
    return moved;
}

} // namespace core

QString BepaalProgrammaMap()
{
    return HoofdDataModule ? core::programRootOf(HoofdDataModule->AliasPad(QStringLiteral("ZarnDatabase"))) : QString();
}

QString ServerVanHetProgramma()
{
    // Without a data module the value is empty, and both outcomes below then give an empty string.
    const QString zarn = HoofdDataModule ? HoofdDataModule->AliasPad(QStringLiteral("ZarnDatabase")) : QString();
    return core::isServerPlace(zarn) ? zarn : QString();
}
