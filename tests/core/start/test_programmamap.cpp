// First start: the program root with the company list and the template of
// every company table; a second start keeps what is there.

#include "core/start/programmamap.h"

#include "app/alltables.h"
#include "platform/db/db.h"

#include "serverfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <memory>

using namespace core;

namespace {

// Expectations come from the same catalogue that is handed to prepareProgramRoot, so a table added
// to the program is checked without a change here. Only the tests that name tables, counts or
// fields have to follow by hand.
const TableCatalog &all() { return app::allTables(); }

// A database of its own on one folder, for reading back what was made.
using Folder = serverfixture::Place;

// Works on its own copy of the list. Lower-casing before sorting makes two lists equal when they
// hold the same names, whatever their case or order; sorting first would let capitals influence
// the order.
QStringList lower(QStringList names)
{
    for (QString &n : names)
        n = n.toLower();
    names.sort();
    return names;
}

// Gives the names as the definitions spell them, without extension, in the normal form of lower().
// The other side of a comparison must be in that form too.
QStringList tableNamesOf(const TableCatalog &c, TableFolder folder)
{
    QStringList names;
    for (const CatalogTable *t : c.tables(folder))
        names << t->def.name;
    return lower(names);
}

// Packs a field into one string, so that a failed comparison shows name, type, size and required
// together. The name goes in unchanged: field names must match in case as well, unlike the names
// that pass through lower().
QString describe(const db::FieldDef &f)
{
    return QStringLiteral("%1:%2:%3:%4").arg(f.name).arg(int(f.type)).arg(f.size).arg(f.required);
}

// The structure as the engine reads it back, compared with the definition.
void expectSameStructure(const db::TableDef &def, const db::TableDef &made)
{
    // Callers run this over many tables; the trace adds the table name to each failure reported
    // below.
    SCOPED_TRACE(def.name.toStdString());
    // Guards the loop below, which indexes both lists with the same i. A failed ASSERT returns
    // from this function only, so a caller's loop still goes on to the next table.
    ASSERT_EQ(made.fields.size(), def.fields.size());
    for (qsizetype i = 0; i < def.fields.size(); ++i)
        EXPECT_EQ(describe(made.fields[i]), describe(def.fields[i]));
    EXPECT_EQ(lower(made.primaryKey), lower(def.primaryKey));
    ASSERT_EQ(made.indexes.size(), def.indexes.size());
    // Indexes are looked up by name, so the order in which the engine lists them does not matter.
    // Because the counts are already known to be equal, an extra index in the made table is
    // noticed too.
    for (const db::IndexDef &i : def.indexes) {
        const db::IndexDef *m = made.index(i.name);
        // Stops before m is dereferenced below.
        ASSERT_NE(m, nullptr) << i.name.toStdString();
        EXPECT_EQ(lower(m->fields), lower(i.fields)) << i.name.toStdString();
        EXPECT_EQ(m->caseInsensitive, i.caseInsensitive) << i.name.toStdString();
    }
}

} // namespace

TEST(ProgramRoot, FirstStartMakesTheFoldersUnderTheXdgDataFolderAndPointsTheAliases)
{
    db::MemoryAliasConfig aliases;
    // No root is passed and no alias is set, so the root has to be the default one below the
    // test's home folder.
    const ProgramRoot r = prepareProgramRoot(aliases, all());
    EXPECT_TRUE(r.firstStart);
    EXPECT_EQ(r.root, QDir::cleanPath(testenv::home() + "/data/facturering"));
    for (const char *sub : {"Data", "Data/Default", "bin", "EXPORT", "update"})
        EXPECT_TRUE(QDir(r.root + "/" + sub).exists()) << sub;
    // cleanPath drops a trailing slash, so the alias may be stored with or without one.
    EXPECT_EQ(QDir::cleanPath(aliases.path("ZarnDatabase")), r.root + "/Data/Default");
    // The alias is asked for in lower case on purpose: alias names are found without regard to
    // case.
    EXPECT_EQ(QDir::cleanPath(aliases.path("zarnbedrijven")), r.root + "/Data");
    // Start-up finds the root again from the template alias.
    EXPECT_EQ(programRootOfTemplate(aliases.path("ZarnDatabase")), r.root);
}

TEST(ProgramRoot, TheTemplateHoldsEveryCompanyTableAsDefinedAndEmpty)
{
    const QString root = testenv::freshDir("template");
    db::MemoryAliasConfig aliases;
    prepareProgramRoot(aliases, all(), root);

    Folder templ(templateFolder(root));
    // Whole lists are compared, so a table too many in the template fails just as a missing one
    // does.
    EXPECT_EQ(lower(templ.database.tableNames()), tableNamesOf(all(), TableFolder::Company));
    for (const CatalogTable *t : all().tables(TableFolder::Company)) {
        // The left side is the definition in the program, the right side what the engine reads
        // from the database just made.
        expectSameStructure(t->def, templ.database.tableDef(t->def.name));
        db::Table table(&templ.database, t->def.name);
        table.open();
        EXPECT_TRUE(table.isEmpty()) << t->def.name.toStdString();
    }
    // Work tables are made by their windows, not by the template.
    for (const CatalogWorkTable &w : all().workTables())
        EXPECT_FALSE(templ.database.tableExists(w.name)) << w.name.toStdString();

    Folder data(dataFolder(root));
    // The company list folder holds its own tables and nothing else: a company table that ended up
    // here would make the lists differ.
    EXPECT_EQ(lower(data.database.tableNames()), tableNamesOf(all(), TableFolder::CompanyList));
    expectSameStructure(*all().table("bdrksn"), data.database.tableDef("bdrksn.DB"));
}

TEST(ProgramRoot, TheNamedSamplesReadBackFromTheTemplate)
{
    const QString root = testenv::freshDir("samples");
    db::MemoryAliasConfig aliases;
    prepareProgramRoot(aliases, all(), root);
    Folder templ(templateFolder(root));

    // The counts and names here are written out instead of taken from the catalogue. The previous
    // test compares the catalogue with what was made from it, so an accidental change in a
    // definition would pass there and is caught here.
    const db::TableDef art = templ.database.tableDef("Art.DB");
    EXPECT_EQ(art.fields.size(), 47);
    EXPECT_EQ(art.primaryKey, QStringList{"Kode"});
    ASSERT_NE(art.index("OpOmschrijving"), nullptr);
    EXPECT_EQ(templ.database.tableDef("DEBAVL.DB").fields.size(), 47);

    const db::TableDef ordhg = templ.database.tableDef("ordhg.DB");
    EXPECT_EQ(ordhg.primaryKey, QStringList{"OrderNummer"});
    for (const char *name : {"OpStatusFaktuurDebOrder", "OpStatusFaktuurDebiteur", "OpRoute"})
        EXPECT_NE(ordhg.index(name), nullptr) << name;
    // Compared without lower(), so both the spelling and the order of the three key fields count.
    EXPECT_EQ(templ.database.tableDef("ordrg.DB").primaryKey,
              (QStringList{"OrderNummer", "RegelNummer", "ArtikelKode"}));
}

TEST(ProgramRoot, ASecondStartKeepsFoldersTablesAndData)
{
    const QString root = testenv::freshDir("second");
    db::MemoryAliasConfig aliases;
    prepareProgramRoot(aliases, all(), root);
    {
        // The inner scope destroys the table and its Folder before the second start. The row is
        // later read through a new Folder, which shows that it was really stored.
        Folder data(dataFolder(root));
        db::Table companies(&data.database, "bdrksn.DB");
        companies.open();
        companies.append();
        companies.fieldByName("Nummer").setAsInteger(1);
        companies.fieldByName("Naam").setAsString("Bakkerij De Korenbloem");
        companies.post();
    }
    QFile marker(root + "/EXPORT/SELECTIE.TXT");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("\"Aanhef\"\r\n");
    // Closing writes the buffered text out before the second start runs.
    marker.close();

    // The same aliases object is passed again, so it still holds the paths set by the first start.
    // That is what makes this a second start.
    const ProgramRoot again = prepareProgramRoot(aliases, all(), root);
    EXPECT_FALSE(again.firstStart);
    EXPECT_EQ(again.root, QDir::cleanPath(root));
    // Both lists name only what this call made, so a start that finds everything leaves them
    // empty.
    EXPECT_TRUE(again.madeFolders.isEmpty());
    EXPECT_TRUE(again.madeTables.isEmpty());
    EXPECT_TRUE(QFile::exists(root + "/EXPORT/SELECTIE.TXT"));

    Folder data(dataFolder(root));
    db::Table companies(&data.database, "bdrksn.DB");
    companies.open();
    // The name below is read from the record that locate moves to, so the test stops when the row
    // is not found.
    ASSERT_TRUE(companies.locate("Nummer", 1));
    EXPECT_EQ(companies.fieldByName("Naam").asString(), "Bakkerij De Korenbloem");
}

TEST(ProgramRoot, AConfiguredAliasIsUsedAndNothingIsMadeElsewhere)
{
    const QString elsewhere = testenv::freshDir("moved");
    db::MemoryAliasConfig aliases;
    // The trailing slash is part of the case: the root must still come out two levels up, as the
    // folder "moved" itself.
    aliases.setPath("ZarnDatabase", elsewhere + "/Data/Default/");
    aliases.setPath("ZarnBedrijven", elsewhere + "/Data");
    // The "/root" below the fresh folder has not been made, so its absence afterwards proves that
    // the root passed in was not used.
    const QString unused = testenv::freshDir("unused") + "/root";

    const ProgramRoot r = prepareProgramRoot(aliases, all(), unused);
    // A configured database alias is enough to make this no first start, although this test made
    // no tables there.
    EXPECT_FALSE(r.firstStart);
    EXPECT_EQ(r.root, QDir::cleanPath(elsewhere));
    EXPECT_FALSE(QDir(unused).exists());
    EXPECT_EQ(aliases.path("ZarnBedrijven"), elsewhere + "/Data");
}

TEST(ProgramRoot, AFirstStartKeepsTablesThatAreAlreadyThere)
{
    // A root left by an earlier, interrupted start: its tables and rows stay.
    const QString root = testenv::freshDir("partial");
    // The folder must exist before a Folder is opened on it and the table is created.
    QDir().mkpath(templateFolder(root));
    {
        Folder templ(templateFolder(root));
        // Made from the catalogue's own definition, so the table differs from a template table
        // only in already having a row.
        templ.database.createTable(*all().table("rts"));
        db::Table routes(&templ.database, "rts.db");
        routes.open();
        routes.append();
        routes.fieldByName("Kode").setAsInteger(7);
        routes.fieldByName("Omschrijving").setAsString("Centrum");
        routes.post();
    }
    db::MemoryAliasConfig aliases;
    const ProgramRoot r = prepareProgramRoot(aliases, all(), root);
    // No alias is set, so this counts as a first start even though the template folder and one
    // table exist.
    EXPECT_TRUE(r.firstStart);
    // Made tables are named by their path below the root, without extension. The existing rts is
    // left out, while art, which was missing, is listed.
    EXPECT_FALSE(r.madeTables.contains("Data/Default/rts"));
    EXPECT_TRUE(r.madeTables.contains("Data/Default/art"));

    Folder templ(templateFolder(root));
    db::Table routes(&templ.database, "rts.db");
    routes.open();
    ASSERT_TRUE(routes.locate("Kode", 7));
    EXPECT_EQ(routes.fieldByName("Omschrijving").asString(), "Centrum");
}

TEST(ProgramRoot, ADamagedAliasesFileIsNoFirstStartAndIsKept)
{
    // The third text starts with a zero byte, so its length of 11 is given explicitly; without it
    // the QByteArray would end at that byte and be empty. The last text is a well-formed file, but
    // without ZarnDatabase it is refused like the others.
    const QByteArray gevallen[] = {
        "",                                      // emptied
        "[Aliases]\nZarnDat",                    // cut off
        QByteArray("\x00\xff\x13garbage\x01", 11), // garbage
        "[Aliases]\nZarnBedrijven=/elders/Data\n", // the database alias missing
    };
    for (const QByteArray &inhoud : gevallen) {
        const QString dir = testenv::freshDir("damaged-aliases");
        const QString file = dir + "/aliases.ini";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhoud);
        f.close();
        // Created only after the file is written and closed, so it sees the full content of this
        // case.
        db::IniAliasConfig aliases(file);
        const QString root = dir + "/root";
        // A try block instead of EXPECT_THROW, because the text of the message is compared as
        // well.
        try {
            prepareProgramRoot(aliases, all(), root);
            // Reached only when nothing was thrown. The content is shown in hex because not every
            // case is printable.
            ADD_FAILURE() << "no refusal for " << inhoud.toHex().toStdString();
        } catch (const BeschadigdAliasBestand &e) {
            EXPECT_EQ(QString::fromStdString(e.what()),
                      "Het bestand " + file +
                          " is beschadigd: de map van de gegevens (alias ZarnDatabase) staat er niet in.\r"
                          "Het programma wordt niet gestart; het bestand blijft zoals het is.");
        }
        // The refusal has to come before any folder is made.
        EXPECT_FALSE(QDir(root).exists());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), inhoud);
        f.close();
    }
}

namespace {
// The QFile closes when it goes out of scope, so the text is on disk when the helper returns.
void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
// A file that cannot be opened reads as empty. The tests compare with non-empty text, so a missing
// file still fails them.
QByteArray readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The installation's files that older versions kept beside the program go
// into the program root once; nothing is lost on the way.
TEST(InstallationFiles, FilesBesideTheProgramMoveIntoTheRootOnce)
{
    const QString exe = testenv::freshDir(QStringLiteral("bin"));
    const QString root = testenv::freshDir(QStringLiteral("root"));
    // Written in lower case, yet expected back as VizAved.ini: the file is found without regard to
    // case and gets the fixed spelling in the root.
    writeText(exe + QStringLiteral("/vizaved.ini"), "[Layout]\nBovenLogo=2,5\n");
    writeText(exe + QStringLiteral("/Zarn.ini"), "[BEDRIJF]\nBEDRIJFSNAAM=Bakkerij\n");
    writeText(root + QStringLiteral("/Zarn.ini"), "[BEDRIJF]\nBEDRIJFSNAAM=Nieuw\n");

    // The list names only what was moved. Zarn.ini is not in it, because the root already has one.
    EXPECT_EQ(VerplaatsInstallatieBestanden(exe, root), QStringList{QStringLiteral("VizAved.ini")});
    EXPECT_EQ(readText(root + QStringLiteral("/VizAved.ini")), "[Layout]\nBovenLogo=2,5\n");
    EXPECT_FALSE(QFile::exists(exe + QStringLiteral("/vizaved.ini")));
    // The root's own file wins; the one beside the program is left, not lost.
    EXPECT_EQ(readText(root + QStringLiteral("/Zarn.ini")), "[BEDRIJF]\nBEDRIJFSNAAM=Nieuw\n");
    EXPECT_TRUE(QFile::exists(exe + QStringLiteral("/Zarn.ini")));
    EXPECT_TRUE(QDir(root).entryList({QStringLiteral("*.deel")}, QDir::Files).isEmpty());
    // A second start has nothing left to move.
    EXPECT_TRUE(VerplaatsInstallatieBestanden(exe, root).isEmpty());
}

TEST(InstallationFiles, AFolderThatCannotBeWrittenKeepsItsFileAndTheCopyIsRead)
{
    const QString exe = testenv::freshDir(QStringLiteral("bin"));
    const QString root = testenv::freshDir(QStringLiteral("root"));
    writeText(exe + QStringLiteral("/VizAved.ini"), "[Faktuur]\nX=1\n");
    // On Unix, removing a file needs write permission on its folder. Here the file can be read and
    // copied but not deleted.
    ASSERT_TRUE(QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner));
    // The file counts as moved once its copy is in the root, even if the original cannot be
    // removed.
    EXPECT_EQ(VerplaatsInstallatieBestanden(exe, root), QStringList{QStringLiteral("VizAved.ini")});
    // Gives the write permission back, so that the folder can be cleaned up or used again.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readText(root + QStringLiteral("/VizAved.ini")), "[Faktuur]\nX=1\n");
}

TEST(InstallationFiles, TheInstallationFolderIsTheProgramRootUnlessATestSetsOne)
{
    EXPECT_EQ(InstallatieMap(), defaultProgramRoot()); // no data module in this test
    ZetInstallatieMap(QStringLiteral("/ergens"));
    EXPECT_EQ(InstallatieMap(), QStringLiteral("/ergens"));
    // The folder set above outlasts this test, so it is reset; otherwise later tests in the same
    // run would get "/ergens".
    ZetInstallatieMap(QString());
}

// The aliases name a database server: the first start makes the company
// list and the template there as schemas, with every table as defined; a
// later start finds them and makes nothing; the program root is a folder of
// this PC without "Data".
TEST(ProgramRootOnAServer, TheFirstStartMakesTheListAndTheTemplateThereAndALaterOneFindsThem)
{
    SERVERFIXTURE_SKIP_WITHOUT_SERVER();
    QString naam;
    const QString server = serverfixture::freshDatabase(QStringLiteral("eerste_start"), &naam);
    // Drops the database even when an ASSERT leaves the test early. Locals are destroyed in
    // reverse order, so the places and tables declared below are gone before the guard runs.
    const auto weg = qScopeGuard([&] { serverfixture::dropDatabase(naam); });
    db::MemoryAliasConfig aliases;
    aliases.setPath(QStringLiteral("ZarnDatabase"), server);
    const ProgramRoot r = prepareProgramRoot(aliases, all());
    // Unlike with a folder, a configured server alias does not rule out a first start: the server
    // is still empty here.
    EXPECT_TRUE(r.firstStart);
    EXPECT_EQ(r.root, defaultProgramRoot());
    for (const char *sub : {"bin", "EXPORT", "update"})
        EXPECT_TRUE(QDir(r.root + "/" + sub).exists()) << sub;
    EXPECT_EQ(aliases.path(QStringLiteral("ZarnDatabase")), server) << "the alias stays as it was written";
    // Only ZarnDatabase was set; the alias of the company list is derived from it.
    EXPECT_EQ(aliases.path(QStringLiteral("ZarnBedrijven")), companyListPlace(server));
    EXPECT_EQ(programRootOf(server), r.root);

    serverfixture::Place lijst(companyListPlace(server));
    EXPECT_EQ(lijst.tables(), tableNamesOf(all(), TableFolder::CompanyList));
    expectSameStructure(*all().table("bdrksn"), lijst.database.tableDef("bdrksn.DB"));
    serverfixture::Place sjabloon(templatePlace(server));
    EXPECT_EQ(sjabloon.tables(), tableNamesOf(all(), TableFolder::Company));
    for (const CatalogTable *t : all().tables(TableFolder::Company))
        expectSameStructure(t->def, sjabloon.database.tableDef(t->def.name));
    // The one table on top of the company tables is bdrksn, in the company list.
    EXPECT_EQ(r.madeTables.size(), all().tables(TableFolder::Company).size() + 1);
    // On a server a made table is named by schema and table, where a folder start gives a path
    // such as "Data/Default/art".
    EXPECT_TRUE(r.madeTables.contains(QStringLiteral("bedrijven/bdrksn")));

    // A company in the list, and a start of a second PC: all stays.
    {
        db::Table companies(&lijst.database, "bdrksn.DB");
        companies.open();
        companies.append();
        companies.fieldByName("Nummer").setAsInteger(4);
        companies.post();
    }
    // A new configuration with just the database alias stands for the second PC; whatever it finds
    // must come from the server.
    db::MemoryAliasConfig tweede;
    tweede.setPath(QStringLiteral("ZarnDatabase"), server);
    const ProgramRoot r2 = prepareProgramRoot(tweede, all());
    EXPECT_FALSE(r2.firstStart);
    EXPECT_TRUE(r2.madeTables.isEmpty());
    db::Table companies(&lijst.database, "bdrksn.DB");
    companies.open();
    EXPECT_EQ(companies.recordCount(), 1);
    // A table added to the program since is made at the next start.
    sjabloon.database.dropTable(QStringLiteral("rts"));
    // The list must match exactly: only the dropped table is made again and the others are left
    // alone.
    EXPECT_EQ(prepareProgramRoot(tweede, all()).madeTables, QStringList{QStringLiteral("dflt/rts")});
}

// A folder alias keeps meaning SQLite: nothing is asked of any server.
TEST(ProgramRootOnAServer, AFolderIsNoServer)
{
    EXPECT_FALSE(isServerPlace(QStringLiteral("/home/bakker/Data/Default")));
    EXPECT_EQ(templatePlace(QStringLiteral("/r/Data/Default")), QStringLiteral("/r/Data/Default"));
    // The company list is one level above the template: "/r/Data/Default" gives "/r/Data".
    EXPECT_EQ(companyListPlace(QStringLiteral("/r/Data/Default")), QStringLiteral("/r/Data"));
    // The company number loses its leading zeros: "0012" becomes the folder 12 beside Default. On
    // a server the same number becomes the schema c12.
    EXPECT_EQ(companyPlace(QStringLiteral("/r/Data/Default"), QStringLiteral("0012")), QStringLiteral("/r/Data/12"));
    EXPECT_EQ(programRootOf(QStringLiteral("/r/Data/Default")), QStringLiteral("/r"));
    const QString server = QStringLiteral("postgresql:service=facturering");
    EXPECT_TRUE(isServerPlace(server));
    EXPECT_EQ(companyPlace(server, QStringLiteral("0012")),
              QStringLiteral("postgresql:service=facturering options='-csearch_path=c12'"));
    // On a server the three places share one database and differ only in the search_path added to
    // the connection text.
    EXPECT_EQ(companyListPlace(server), QStringLiteral("postgresql:service=facturering options='-csearch_path=bedrijven'"));
    EXPECT_EQ(templatePlace(server), QStringLiteral("postgresql:service=facturering options='-csearch_path=dflt'"));
}
