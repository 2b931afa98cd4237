// The data module: its components with their settings, what is open after
// creation, and pointing the company database at another company's folder.

#include "core/start/hoofddatamodule.h"

#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "testenv.h"
#include "toolsfixture.h"

#include <QDir>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Folder tree for one test: a root with Data, Data/Default (the template) and QelReken. The
// members are initialised in the order they are declared, and each path is built from an earlier
// one, so root must stay before data and data before templ.
struct Folders {
    QString root = testenv::freshDir(QStringLiteral("root"));
    QString data = QDir(root).filePath(QStringLiteral("Data"));
    QString templ = QDir(data).filePath(QStringLiteral("Default"));
    QString qelreken = QDir(root).filePath(QStringLiteral("QelReken"));
    Folders()
    {
        // mkpath also makes the missing parents, so this one call creates Data as well as
        // Data/Default. Company folders are left out here; company() makes them when a test asks.
        QDir().mkpath(templ);
        QDir().mkpath(qelreken);
    }
    // Gives a fresh configuration held in memory, which the caller owns and hands to the module's
    // constructor. Nothing in it refers back to this struct except by path text.
    std::unique_ptr<db::AliasConfig> aliases(bool withQelReken = true) const
    {
        auto a = std::make_unique<db::MemoryAliasConfig>();
        // The company database starts on the template folder and not on a company;
        // ZetZarnDatabaseMap moves it later. ZarnBedrijven points one level higher, at Data, where
        // the list of companies lies beside the company folders.
        a->setPath(QStringLiteral("ZarnDatabase"), templ);
        a->setPath(QStringLiteral("ZarnBedrijven"), data);
        if (withQelReken)
            a->setPath(QStringLiteral("QelReken"), qelreken);
        return a;
    }
    // Makes the folder and gives its path, so company(3) is <root>/Data/3. Asking again for the
    // same number gives the same path and leaves the folder's contents alone, which is why tests
    // also call it inside their expectations.
    QString company(int nummer) const
    {
        const QString f = QDir(data).filePath(QString::number(nummer));
        QDir().mkpath(f);
        return f;
    }
};

// A small table keyed on one text field, holding these values, in a folder.
void makeTable(const QString &folder, const QString &name, const QString &keyField, const QStringList &values)
{
    // Each value becomes a row of one column, matching the single field declared below. A second
    // field there would need a second value in each of these rows.
    tools::Rows rows;
    for (const QString &v : values)
        rows << QVariantList{v};
    // The name is given without extension, while the module asks for names such as art.DB and
    // Systeem.db. The tests that open those tables rely on both spellings leading to the same
    // table.
    tools::maakTabel(folder, db::fields::table(name, {db::fields::text(keyField, 20)}, keyField), rows);
}

// Reads one field from the first row to the last, in the order the table gives them, so the
// expected lists below depend on that order too. The table must be open, and it is left standing
// at its end.
QStringList keys(db::Table &t, const QString &field)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.fieldByName(field).asString();
    return out;
}

} // namespace

TEST(HoofdDataModule, EveryDatasetWithItsSettings)
{
    Folders f;
    THoofddatamodule dm(f.aliases());
    // What one dataset must look like right after creation. An empty text is an expectation as
    // well: the setting must then be absent, not merely unchecked.
    struct Row {
        const char *name;
        const char *table;    // file name, empty for a query
        const char *database; // database name
        const char *index;    // index fields; "@Name" for a named index
        // Object name of the data source it follows. For a table this is compared with
        // masterSource(), for a query with dataSource(); masterFields is compared for tables
        // alone.
        const char *master;
        const char *masterFields;
        // One letter for each setting that is on: C for cached updates, F for a filter that
        // ignores case, X for exclusive use. "CX" therefore also says that the filter option must
        // be off.
        const char *flags;
    };
    const Row rows[] = {
        {"BedrijfsKonstantenTabel", "bdrksn.DB", "ZarnBedrijven", "Nummer", "", "", ""},
        {"ArtikelTabel", "art.DB", "ZarnDatabase", "Kode", "", "", ""},
        {"ProduktieGroepenTabel", "prdgpn.DB", "ZarnDatabase", "", "", "", ""},
        {"ArtikelGroepenTabel", "artgpn.db", "ZarnDatabase", "Kode", "", "", ""},
        {"GrondstoffenTabel", "gsn.DB", "ZarnDatabase", "", "", "", ""},
        {"ReceptenTabel", "rec.db", "ZarnDatabase", "ArtikelKode", "", "", ""},
        {"ReceptenIngredientenTabel", "recign.DB", "ZarnDatabase", "ArtikelKode", "ReceptenDS", "ArtikelKode", "CX"},
        {"ReceptZoekenQuery", "", "ZarnDatabase", "", "", "", "F"},
        {"AfdrukkenArtikelQuery", "", "ZarnDatabase", "", "", "", ""},
        {"RoutesTabel", "rts.db", "ZarnDatabase", "", "", "", ""},
        {"DebiteurenTabel", "debavl.DB", "ZarnDatabase", "DebiteurNummer", "", "", "F"},
        {"DebiteurenKortingPerArtikelTabel", "debkrtar.db", "ZarnDatabase", "DebiteurNummer;ArtikelKode", "", "", ""},
        {"DebiteurenKortingPerArtikelZoekenQuery", "", "ZarnDatabase", "", "", "", ""},
        {"DebiteurenKortingPerArtikelgroepTabel", "debkrtag.db", "ZarnDatabase", "DebiteurNummer;ArtikelgroepKode", "",
         "", "F"},
        {"StandaardBestellingenTabel", "stdbst.db", "ZarnDatabase", "DebiteurNummer;ArtikelKode", "", "", ""},
        {"GroothandelTabel", "grh.db", "ZarnDatabase", "", "", "", ""},
        {"OrderHoofdgegevensTabel", "ordhg.DB", "ZarnDatabase", "OrderNummer", "", "", "CF"},
        {"OrderRegelgegevensTabel", "ordrg.DB", "ZarnDatabase", "OrderNummer;RegelNummer;ArtikelKode",
         "OrderHoofdgegevensDS", "OrderNummer", "CF"},
        {"SorteringenTabel", "str.db", "ZarnDatabase", "Kode", "", "", ""},
        {"SorteringenIngredientenTabel", "strign.DB", "ZarnDatabase", "SorteringKode;VolgNr", "SorteringenDS", "Kode", "C"},
        {"DrogeStofBerekeningTabel", "drgstf.db", "ZarnDatabase", "", "", "", "X"},
        {"TitulatuurEnAanhefTabel", "titaan.db", "ZarnDatabase", "", "", "", ""},
        {"VerdeellijstQuery", "", "ZarnDatabase", "", "OrderHoofdgegevensDS", "", ""},
        {"OverzichtBestellingenQuery", "", "ZarnDatabase", "", "OrderHoofdgegevensDS", "", ""},
        {"PrijslijstPerDebiteurQuery", "", "ZarnDatabase", "", "", "", ""},
        {"OverzichtKortingenPerKlantPerArtikelQuery", "", "ZarnDatabase", "", "", "", ""},
        {"OverzichtKortingenPerKlantPerArtikelgroepQuery", "", "ZarnDatabase", "", "", "", ""},
        {"InkoopGrondstoffenTabel", "inkgsn.db", "ZarnDatabase", "@OpGroothandel", "GroothandelDS", "GroothandelNummer",
         ""},
        {"AssortimentTabel", "ass.db", "ZarnDatabase", "", "GroothandelDS", "GroothandelNummer", ""},
        {"FaktuurRegisterTabel", "ftrrgr.DB", "ZarnDatabase", "FaktuurNummer", "", "", "X"},
        {"VerzamelFaktuurPerDebiteurPerOrderTable", "fkrvrzpo.DB", "ZarnDatabase",
         "FaktuurNummer;OrderNummer;RegelNummer;ArtikelKode", "", "", "X"},
        {"VerzamelFaktuurPerDebiteurPerArtikelTable", "fkrvrzpa.DB", "ZarnDatabase", "FaktuurNummer;ArtikelKode;Prijs",
         "", "", "X"},
        {"WeekFaktuurTabel", "fkrwk.db", "ZarnDatabase", "FaktuurNummer;ArtikelKode;Prijs", "", "", "X"},
        {"OmzetStatistiekenTable", "omzstat.db", "ZarnDatabase", "DebiteurNummer;ArtikelgroepKode;Datum", "", "", "X"},
        {"OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel", "art.DB", "ZarnDatabase", "Kode",
         "OverzichtKortingenPerKlantPerArtikelQueryDs", "ArtikelKode", "F"},
        {"ReceptenProduktiegroepTable", "recp.DB", "ZarnDatabase", "ProduktiegroepKode", "", "", ""},
        {"ReceptenIngredientenProduktiegroepTable", "recpign.db", "ZarnDatabase", "ProduktiegroepKode;VolgNr",
         "ReceptenProduktiegroepDataSource", "ProduktiegroepKode", ""},
        {"DrogeStofTable", "Bklgrdst.db", "Zarndatabase", "", "", "", "X"},
        {"PrijsNiveauTable", "artprsnv.db", "ZarnDatabase", "ArtikelKode;PrijsNiveau", "", "", ""},
        {"ActiePrijsTable", "artprsac.db", "ZarnDatabase", "ArtikelKode", "", "", ""},
        {"VerzamelFaktuurtekstregelsPerDebiteurPerOrderTable", "ordrg.DB", "ZarnDatabase",
         "OrderNummer;RegelNummer;ArtikelKode", "VerzamelFaktuurPerDebiteurPerOrderDS",
         "OrderNummer;RegelNummer;ArtikelKode", "F"},
        {"SysteemTable", "Systeem.db", "QelReken", "", "", "", "X"},
        {"KlokKlantenTabel", "Commis.db", "ZarnDatabase", "", "", "", ""},
    };
    // Direct children only, so that the count covers the module's own datasets. Together with the
    // size check below, a dataset added to the module without a row here fails the test.
    const auto datasets = dm.findChildren<db::Dataset *>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(datasets.size(), int(std::size(rows)));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The lookup goes by object name, so renaming a component breaks it even when the C++
        // member keeps its name. The ASSERT ends the test here because the lines below use the
        // pointer.
        auto *ds = dm.findChild<db::Dataset *>(QString::fromLatin1(r.name));
        ASSERT_NE(ds, nullptr);
        EXPECT_FALSE(ds->active());
        // This comparison minds upper and lower case. DrogeStofTable must keep its own spelling
        // "Zarndatabase"; that it still reaches the same database is checked in the repointing
        // test.
        EXPECT_EQ(ds->databaseName(), QString::fromLatin1(r.database));
        const QString flags = QString::fromLatin1(r.flags);
        EXPECT_EQ(ds->cachedUpdates(), flags.contains(QLatin1Char('C')));
        EXPECT_EQ(bool(ds->filterOptions() & db::FilterCaseInsensitive), flags.contains(QLatin1Char('F')));
        const QString master = QString::fromLatin1(r.master);
        // A dataset is either a table or a query, and the two keep their master under different
        // properties. Anything that is neither fails on the ASSERT in the other branch.
        if (auto *t = qobject_cast<db::Table *>(ds)) {
            EXPECT_EQ(t->tableName(), QString::fromLatin1(r.table));
            const QString index = QString::fromLatin1(r.index);
            // An index is set by its name or by its fields, and the other property must then be
            // empty. "@OpGroothandel" expects indexName "OpGroothandel" and no field names; "Kode"
            // expects the field names "Kode" and no index name.
            if (index.startsWith(QLatin1Char('@'))) {
                EXPECT_EQ(t->indexName(), index.mid(1));
                EXPECT_EQ(t->indexFieldNames(), QString());
            } else {
                EXPECT_EQ(t->indexFieldNames(), index);
                EXPECT_EQ(t->indexName(), QString());
            }
            EXPECT_EQ(t->exclusive(), flags.contains(QLatin1Char('X')));
            // No master source counts as an empty name, so rows with an empty master check that
            // none is set.
            EXPECT_EQ(t->masterSource() ? t->masterSource()->objectName() : QString(), master);
            EXPECT_EQ(t->masterFields(), QString::fromLatin1(r.masterFields));
        } else {
            auto *q = qobject_cast<db::Query *>(ds);
            ASSERT_NE(q, nullptr);
            // Checks the row and not the component: a query has no file, so a row that names one
            // was meant for a table.
            EXPECT_EQ(QString::fromLatin1(r.table), QString());
            EXPECT_EQ(q->dataSource() ? q->dataSource()->objectName() : QString(), master);
        }
    }
    EXPECT_EQ(dm.AfdrukkenArtikelQuery->sql(), QStringLiteral("SELECT * FROM art"));
    // Looks for the two parameter names and leaves the rest of the statement free. Code that fills
    // the query by these names would no longer find them after a rename.
    EXPECT_TRUE(dm.PrijslijstPerDebiteurQuery->sql().contains(QStringLiteral(":dVanDebiteurNummer")));
    EXPECT_TRUE(dm.PrijslijstPerDebiteurQuery->sql().contains(QStringLiteral(":dTotEnMetArtikelgroep")));
    EXPECT_EQ(dm.ReceptZoekenQuery->sql(), QString());
}

TEST(HoofdDataModule, EveryDataSourceOnItsDatasetWithItsAutomaticEdit)
{
    Folders f;
    THoofddatamodule dm(f.aliases());
    // Expected links from data source to dataset, both by object name, with the automatic edit
    // setting of each. As with the datasets, the count below makes a new data source without a row
    // fail.
    const struct {
        const char *name;
        const char *dataset;
        bool autoEdit;
    } rows[] = {
        {"BedrijfsKonstantenDS", "BedrijfsKonstantenTabel", false},
        {"ArtikelDS", "ArtikelTabel", false},
        {"ProduktieGroepenDS", "ProduktieGroepenTabel", false},
        {"ArtikelGroepenDS", "ArtikelGroepenTabel", false},
        {"GrondstoffenDS", "GrondstoffenTabel", true},
        {"SorteringenDS", "SorteringenTabel", true},
        {"SorteringenIngredientenDS", "SorteringenIngredientenTabel", true},
        {"ReceptenDS", "ReceptenTabel", true},
        {"ReceptenIngredientenDS", "ReceptenIngredientenTabel", true},
        {"ReceptZoekenQueryDS", "ReceptZoekenQuery", true},
        {"AfdrukkenArtikelDS", "AfdrukkenArtikelQuery", true},
        {"RoutesTabelDS", "RoutesTabel", true},
        {"DebiteurenDS", "DebiteurenTabel", true},
        {"DebiteurenKortingPerArtikelDS", "DebiteurenKortingPerArtikelTabel", true},
        {"DebiteurenKortingPerArtikelZoekenQueryDS", "DebiteurenKortingPerArtikelZoekenQuery", true},
        {"DebiteurenKortingPerArtikelgroepDS", "DebiteurenKortingPerArtikelgroepTabel", true},
        {"StandaardBestellingenDS", "StandaardBestellingenTabel", false},
        {"GroothandelDS", "GroothandelTabel", true},
        {"OrderHoofdgegevensDS", "OrderHoofdgegevensTabel", true},
        {"OrderRegelgegevensDS", "OrderRegelgegevensTabel", true},
        {"DrogeStofBerekeningDS", "DrogeStofBerekeningTabel", true},
        {"TitulatuurEnAanhefDS", "TitulatuurEnAanhefTabel", true},
        {"InkoopGrondstoffenDS", "InkoopGrondstoffenTabel", true},
        {"AssortimentDS", "AssortimentTabel", false},
        {"FaktuurRegisterDS", "FaktuurRegisterTabel", true},
        {"VerzamelFaktuurPerDebiteurPerOrderDS", "VerzamelFaktuurPerDebiteurPerOrderTable", true},
        {"VerzamelFaktuurPerDebiteurPerArtikelDS", "VerzamelFaktuurPerDebiteurPerArtikelTable", true},
        {"WeekFaktuurDS", "WeekFaktuurTabel", true},
        {"OverzichtKortingenPerKlantPerArtikelQueryDs", "OverzichtKortingenPerKlantPerArtikelQuery", true},
        {"OverzichtDebiteurenKortingPerArtikelStandaardprijsTabelDs",
         "OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel", true},
        {"ReceptenProduktiegroepDataSource", "ReceptenProduktiegroepTable", true},
        {"ReceptenIngredientenProduktiegroepDataSource", "ReceptenIngredientenProduktiegroepTable", true},
        {"PrijslijstPerDebiteurQueryDS", "PrijslijstPerDebiteurQuery", true},
        {"KlokKlantenDS", "KlokKlantenTabel", false},
    };
    EXPECT_EQ(dm.findChildren<db::DataSource *>(QString(), Qt::FindDirectChildrenOnly).size(), int(std::size(rows)));
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        auto *src = dm.findChild<db::DataSource *>(QString::fromLatin1(r.name));
        ASSERT_NE(src, nullptr);
        // A data source without a dataset must end the test here, since the next line reads the
        // dataset's name.
        ASSERT_NE(src->dataSet(), nullptr);
        EXPECT_EQ(src->dataSet()->objectName(), QString::fromLatin1(r.dataset));
        EXPECT_EQ(src->autoEdit(), r.autoEdit);
    }
}

TEST(HoofdDataModule, AfterCreationOnlyTheSessionAndTheCompanyDatabaseAreOpen)
{
    Folders f;
    // The constructor alone does the work being checked: it starts the session and connects
    // ZarnDatabase, without any further call from the test.
    THoofddatamodule dm(f.aliases());
    EXPECT_EQ(dm.objectName(), QStringLiteral("HoofdDataModule"));
    EXPECT_EQ(dm.ZarnSession->sessionName(), QStringLiteral("ZarnSession"));
    EXPECT_TRUE(dm.ZarnSession->active());
    EXPECT_EQ(dm.ZarnDatabase->databaseName(), QStringLiteral("ZarnDatabase"));
    EXPECT_EQ(dm.ZarnDatabase->aliasName(), QStringLiteral("ZarnDatabase"));
    EXPECT_TRUE(dm.ZarnDatabase->connected());
    EXPECT_EQ(dm.ZarnBedrijfDatabase->databaseName(), QStringLiteral("ZarnBedrijven"));
    EXPECT_EQ(dm.ZarnBedrijfDatabase->aliasName(), QStringLiteral("ZarnBedrijven"));
    EXPECT_TRUE(dm.ZarnBedrijfDatabase->params().isEmpty());
    // The database with the list of companies has its alias but stays closed; whoever needs it
    // opens it, as the test on the company list does.
    EXPECT_FALSE(dm.ZarnBedrijfDatabase->connected());
    // Searches at every depth, unlike the two tests above, so a dataset nested under another
    // component would be checked too.
    for (db::Dataset *ds : dm.findChildren<db::Dataset *>())
        EXPECT_FALSE(ds->active()) << ds->objectName().toStdString();
    // Asked in lower case while the alias was set as "ZarnDatabase": alias names are found without
    // regard to case.
    EXPECT_EQ(dm.AliasPad(QStringLiteral("zarndatabase")), f.templ);
}

TEST(HoofdDataModule, CreationFailsWhenTheCompanyDatabaseCannotBeOpened)
{
    // First cause of failure: there is no alias at all. The constructor throws, so no half-made
    // module is left for the caller to free.
    auto none = std::make_unique<db::MemoryAliasConfig>();
    EXPECT_THROW(THoofddatamodule dm(std::move(none)), db::DbError);
    auto missing = std::make_unique<db::MemoryAliasConfig>();
    // Second cause: the alias exists, but Data/Default below the fresh folder is not made, so it
    // points at nothing.
    missing->setPath(QStringLiteral("ZarnDatabase"), testenv::freshDir(QStringLiteral("gone")) + QStringLiteral("/Data/Default"));
    EXPECT_THROW(THoofddatamodule dm(std::move(missing)), db::DbError);
}

TEST(HoofdDataModule, RepointingTheCompanyDatabaseMakesTablesReadTheNewFolder)
{
    Folders f;
    // Both companies get a table of the same name with different keys. The keys read back then
    // tell which folder the module was really reading.
    makeTable(f.company(1), QStringLiteral("art"), QStringLiteral("Kode"), {QStringLiteral("100"), QStringLiteral("101")});
    makeTable(f.company(3), QStringLiteral("art"), QStringLiteral("Kode"), {QStringLiteral("300")});
    THoofddatamodule dm(f.aliases());

    dm.ZetZarnDatabaseMap(f.company(1));
    // value(0) gives an empty text for an empty list, so a lost parameter shows up as a failed
    // comparison and not as a crash.
    EXPECT_EQ(dm.ZarnDatabase->params().value(0), QStringLiteral("PATH=") + f.company(1));
    EXPECT_TRUE(dm.ZarnDatabase->connected());
    dm.ArtikelTabel->open();
    EXPECT_EQ(keys(*dm.ArtikelTabel, QStringLiteral("Kode")), (QStringList{QStringLiteral("100"), QStringLiteral("101")}));

    // Choosing another company closes what was open on the old folder.
    dm.ZetZarnDatabaseMap(f.company(3));
    EXPECT_FALSE(dm.ArtikelTabel->active());
    // Compares the whole list: the PATH line of company 1 must be replaced, not followed by a
    // second one.
    EXPECT_EQ(dm.ZarnDatabase->params(), QStringList{QStringLiteral("PATH=") + f.company(3)});
    dm.ArtikelTabel->open();
    EXPECT_EQ(keys(*dm.ArtikelTabel, QStringLiteral("Kode")), QStringList{QStringLiteral("300")});
    // A table that names the database in its own spelling reads the same folder.
    makeTable(f.company(3), QStringLiteral("Bklgrdst"), QStringLiteral("Kode"), {QStringLiteral("D3")});
    dm.DrogeStofTable->open();
    // The same database object, and not a second one on the same folder. Otherwise a later change
    // of company would pass this table by.
    EXPECT_EQ(dm.DrogeStofTable->database(), dm.ZarnDatabase);
    EXPECT_EQ(keys(*dm.DrogeStofTable, QStringLiteral("Kode")), QStringList{QStringLiteral("D3")});
}

TEST(HoofdDataModule, ACompanyWithoutFolderCanBeChosenAndItsTablesFail)
{
    Folders f;
    THoofddatamodule dm(f.aliases());
    // Built by hand on purpose: company(9) would create the folder and take away the case under
    // test.
    const QString missing = QDir(f.data).filePath(QStringLiteral("9"));
    // Choosing the company does not fail by itself. The path is stored, the database stays
    // unconnected, and the error comes when a table is opened.
    EXPECT_NO_THROW(dm.ZetZarnDatabaseMap(missing));
    EXPECT_EQ(dm.ZarnDatabase->params(), QStringList{QStringLiteral("PATH=") + missing});
    EXPECT_FALSE(dm.ZarnDatabase->connected());
    EXPECT_THROW(dm.ArtikelTabel->open(), db::DbError);
    // After the failed open the table must count as closed, so that code asking active() does not
    // read from it.
    EXPECT_FALSE(dm.ArtikelTabel->active());
}

TEST(HoofdDataModule, FreeingClosesEverythingAndForgetsTheModule)
{
    Folders f;
    // On the heap and in the global, because VrijgevenHoofdDataModule frees what the global points
    // to. A module on the stack would be destroyed twice.
    HoofdDataModule = new THoofddatamodule(f.aliases());
    // A QPointer turns null when its object is destroyed, so the session's end can be seen without
    // touching freed memory.
    QPointer<db::Session> session = HoofdDataModule->ZarnSession;
    VrijgevenHoofdDataModule();
    EXPECT_EQ(HoofdDataModule, nullptr);
    EXPECT_TRUE(session.isNull());
    // With nothing left to free, a second call must do nothing. The test passes if it returns.
    VrijgevenHoofdDataModule();
}

TEST(HoofdDataModule, RepointingKeepsTheOtherParameterLines)
{
    Folders f;
    THoofddatamodule dm(f.aliases());
    // Two lines, of which only PATH may change. {PATH=<template>, ENABLE BCD=FALSE} must become
    // {PATH=<company 2>, ENABLE BCD=FALSE}, in the same order.
    dm.ZarnDatabase->setParams({QStringLiteral("PATH=") + f.templ, QStringLiteral("ENABLE BCD=FALSE")});
    dm.ZetZarnDatabaseMap(f.company(2));
    EXPECT_EQ(dm.ZarnDatabase->params(),
              (QStringList{QStringLiteral("PATH=") + f.company(2), QStringLiteral("ENABLE BCD=FALSE")}));
}

TEST(HoofdDataModule, CompanyListAndSiblingTableOpenOnTheirOwnAliases)
{
    Folders f;
    // The tables lie in two different folders, neither of them the company database's, so each can
    // only be found through its own alias.
    makeTable(f.data, QStringLiteral("bdrksn"), QStringLiteral("Nummer"), {QStringLiteral("1")});
    makeTable(f.qelreken, QStringLiteral("Systeem"), QStringLiteral("Sleutel"), {QStringLiteral("PRO")});
    THoofddatamodule dm(f.aliases());
    dm.ZarnBedrijfDatabase->open();
    dm.BedrijfsKonstantenTabel->open();
    EXPECT_EQ(keys(*dm.BedrijfsKonstantenTabel, QStringLiteral("Nummer")), QStringList{QStringLiteral("1")});
    dm.SysteemTable->open();
    EXPECT_EQ(keys(*dm.SysteemTable, QStringLiteral("Sleutel")), QStringList{QStringLiteral("PRO")});

    // Closes the tables, both databases and the session while the module itself lives on, in
    // contrast with freeing it.
    dm.SluitAlles();
    EXPECT_FALSE(dm.BedrijfsKonstantenTabel->active());
    EXPECT_FALSE(dm.SysteemTable->active());
    EXPECT_FALSE(dm.ZarnDatabase->connected());
    EXPECT_FALSE(dm.ZarnBedrijfDatabase->connected());
    EXPECT_FALSE(dm.ZarnSession->active());
}

TEST(HoofdDataModule, ShortPathNameOfAMissingPathIsThePathItself)
{
    Folders f;
    THoofddatamodule dm(f.aliases());
    // The path does not exist and has a space in its last part. No short name can be looked up for
    // it, so the text must come back unchanged.
    const QString pad = QStringLiteral("/bestaat/niet/Zarn Back");
    EXPECT_EQ(dm.KortePadNaam(pad), pad);
    // No result is checked here; an exception leaving the call would fail the test.
    dm.ErrorHandlerDatabase();
}
