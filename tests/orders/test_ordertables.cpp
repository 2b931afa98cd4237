// The order tables' definitions.

#include "orders/ordertables.h"

#include "catalogue/catalogtables.h"
#include "core/beheer/tabelupdatestappen.h"
#include "orders/zoeken/orderzoekregels.h"

#include "tablefixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace core;
using namespace tablefixture;

using OrderTables = SubsystemTables<orders::registerOrderTables>;

namespace {

// Turns a semicolon-separated list into separate names. Comparing the result with an index's
// fields also compares their order, so "A;B" and "B;A" differ.
QStringList names(const QString &list) { return fields::list(list); }

// A folder's database holding one table.
void maakTabel(const QString &map, const db::TableDef &def)
{
    QDir().mkpath(map);
    // Session and database are locals, so both are gone when the function returns. werkBij copies
    // the database file right after that, and other callers open the folder through a session of
    // their own.
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Maak"));
    d.setPath(map);
    d.open();
    d.createTable(def);
}

// Runs the table update of company 1 of `data` from an update file that
// holds table `bestand` as `nieuw` defines it; returns the update's log.
QStringList werkBij(db::Session &sessie, const QString &data, const QString &staging, const db::TableDef &nieuw,
                    const QString &bestand)
{
    // A database file has the fixed name databaseFileName(), while the update looks for a file
    // named after the table. So the table is built in a folder of its own and copied to the
    // staging folder under the name `bestand`.
    const QString bouw = testenv::freshDir(QStringLiteral("bouw"));
    maakTabel(bouw, nieuw);
    QDir().mkpath(staging);
    // QFile::copy does not overwrite: it returns false when the target exists, so `staging` must
    // not yet hold a file for this table.
    EXPECT_TRUE(QFile::copy(QDir(bouw).filePath(db::Database::databaseFileName()), QDir(staging).filePath(bestand)));
    QStringList log;
    TabelUpdate update(&sessie, data, staging);
    // Connected before the first step, so that messages from loading are kept as well. `log` is
    // declared before `update` and so outlives the object that writes to it.
    update.log = [&log](const QString &regel) { log << regel; };
    // The order is fixed: load the update files, run for the listed company numbers, then ask for
    // errors. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(update.LaadTabellen({bestand}));
    EXPECT_TRUE(update.Start({1}));
    EXPECT_FALSE(update.FoutOpgetreden()) << log.join(QLatin1Char('|')).toStdString();
    return log;
}

} // namespace

TEST_F(OrderTables, AreSoundAndLiveInTheCompanyFolder)
{
    expectSound(c);
    for (const CatalogTable &t : c.tables()) {
        // EXPECT lets the loop go on after a failure, so one run names every table that is in the
        // wrong folder.
        EXPECT_EQ(t.folder, TableFolder::Company) << t.def.name.toStdString();
        EXPECT_EQ(t.owner, "orders");
    }
}

TEST_F(OrderTables, HeadersHaveTheirKeyAndTheIndexesTheInvoicingRunSelects)
{
    const db::TableDef *ordhg = c.table("ordhg.DB");
    ASSERT_NE(ordhg, nullptr);
    EXPECT_EQ(ordhg->primaryKey, QStringList{"OrderNummer"});

    // The order of the fields carries the meaning: a run can fix Status and FaktuurKode and then
    // walk the orders per customer, by order number within each customer.
    const db::IndexDef *byOrder = ordhg->index("OpStatusFaktuurDebOrder");
    ASSERT_NE(byOrder, nullptr);
    EXPECT_EQ(byOrder->fields, names("Status;FaktuurKode;DebiteurNummer;OrderNummer"));
    const db::IndexDef *byCustomer = ordhg->index("OpStatusFaktuurDebiteur");
    ASSERT_NE(byCustomer, nullptr);
    EXPECT_EQ(byCustomer->fields, names("Status;FaktuurKode;DebiteurNummer"));
    const db::IndexDef *byDelivery = ordhg->index("OpStatusFaktuurAfleverDatum");
    ASSERT_NE(byDelivery, nullptr);
    EXPECT_EQ(byDelivery->fields, names("Status;FaktuurKode;AfleverDatum"));

    // The route list ranges (route, 1) .. (route, 99999999) on the first two
    // fields: route code first, then a whole number every order carries.
    const db::IndexDef *byRoute = ordhg->index("OpRoute");
    ASSERT_NE(byRoute, nullptr);
    // Guards the two subscripts below, which need at least two fields.
    ASSERT_GE(byRoute->fields.size(), 2);
    EXPECT_EQ(byRoute->fields[0], "RouteKode");
    // The second field is looked up through the index, so the test fixes its type and leaves its
    // name open.
    const db::FieldDef *second = ordhg->field(byRoute->fields[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type, db::FieldType::Integer);
    // Asks by field and not by index name, so the definition is free to choose which index serves
    // DebiteurNummer.
    EXPECT_TRUE(servesIndexFields(*ordhg, "DebiteurNummer"));
}

TEST_F(OrderTables, HeadersHaveAnIndexForEachSortOrderOfTheOrderSearch)
{
    const db::TableDef *ordhg = c.table("ordhg.DB");
    ASSERT_NE(ordhg, nullptr);
    // Each index starts with the field it sorts on and ends with OrderNummer. As that is the
    // primary key, orders with equal name, address, town and date still have one fixed order.
    const struct {
        const char *index, *fields;
    } cases[] = {
        {"OpZoekAdres", "ZarnDebiteurAdres;ZarnDebiteurNaam;ZarnDebiteurWoonplaats;AfleverDatum;OrderNummer"},
        {"OpZoekAfleverDatum", "AfleverDatum;ZarnDebiteurNaam;ZarnDebiteurAdres;ZarnDebiteurWoonplaats;OrderNummer"},
        {"OpZoekNaam", "ZarnDebiteurNaam;ZarnDebiteurAdres;ZarnDebiteurWoonplaats;AfleverDatum;OrderNummer"},
        {"OpZoekWoonplaats", "ZarnDebiteurWoonplaats;ZarnDebiteurNaam;ZarnDebiteurAdres;AfleverDatum;OrderNummer"},
    };
    for (const auto &k : cases) {
        const db::IndexDef *ix = ordhg->index(QString::fromLatin1(k.index));
        ASSERT_NE(ix, nullptr) << k.index;
        EXPECT_EQ(ix->fields, names(QString::fromLatin1(k.fields))) << k.index;
        // Upper and lower case must sort together. With a plain character comparison "jansen"
        // would come after "Visser" instead of between "Bakker" and "O'Neil".
        EXPECT_TRUE(ix->caseInsensitive) << k.index;
        EXPECT_FALSE(ix->unique) << k.index;
    }
}

// The search's query walks an index in its sort order: no sort of all open
// orders before the first row. On "Zoekveld1" and "Zoekveld2" only the
// orders of one key value are sorted at a time.
TEST(OrderSearchPlan, EachSortOrderWalksAnIndex)
{
    core::TableCatalog catalogus;
    // The catalogue's tables are needed beside the orders' own, because the search also sorts on
    // Zoekveld1 and Zoekveld2, which are kept with the customer and not in the order header.
    catalogue::registerCatalogueTables(catalogus);
    orders::registerOrderTables(catalogus);
    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&sessie, QStringLiteral("Plan"));
    d.setPath(testenv::freshDir(QStringLiteral("plan")));
    d.open();
    // SQLite refuses to prepare a statement that names a missing table, so the tables must exist
    // first. They may stay empty: EXPLAIN QUERY PLAN reports the chosen plan without running the
    // query.
    core::createMissingTables(d, catalogus, core::TableFolder::Company);
    // Runs over the window's own list of search fields, so a field added there is checked here
    // without a change to this test.
    for (int veld = 0; veld < orderzoeken::ZoekveldItems().size(); ++veld) {
        // Each row of the plan describes one step. Column 3, counted from 0, holds the readable
        // text that the checks below search.
        auto st = d.connection().prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + orderzoeken::ZoekSql(veld));
        QStringList plan;
        while (st->step())
            plan << st->columnText(3);
        const QString tekst = plan.join(QStringLiteral("; "));
        SCOPED_TRACE(orderzoeken::ZoekveldItems()[veld].toStdString() + ": " + tekst.toStdString());
        // This exact text stands for a sort of the whole result. When an index delivers the
        // leading fields and just the rest is sorted, SQLite words it differently, such as "FOR
        // LAST 2 TERMS OF ORDER BY", and this check lets that pass.
        EXPECT_FALSE(tekst.contains(QLatin1String("USE TEMP B-TREE FOR ORDER BY")));
        // The other fields must do without any temporary B-tree, so here the shorter text is
        // forbidden, which also catches the partial sort.
        if (veld != orderzoeken::Zoekveld1 && veld != orderzoeken::Zoekveld2) {
            EXPECT_FALSE(tekst.contains(QLatin1String("TEMP B-TREE")));
        }
    }
}

// A company made before these indexes existed gets them, with its
// rows, from the table update with the new template: the order headers'
// sort orders and their index for the week invoices, and the customers'
// index on Zoekveld2.
TEST_F(OrderTables, AnExistingCompanyGetsTheSearchIndexesThroughTheTableUpdate)
{
    core::TableCatalog alle;
    catalogue::registerCatalogueTables(alle);
    orders::registerOrderTables(alle);
    const struct {
        // `nieuweIndexen` is the start of the names of the indexes the old company lacks, and
        // `erbij` says how many that must be. `volgorde` is the index the rows are read back by,
        // `sleutel` the key field, and `veld` the sorted field, filled from the pattern `waarde`.
        const char *bestand, *nieuweIndexen, *volgorde, *sleutel, *veld, *waarde;
        int erbij;
    } gevallen[] = {
        {"ordhg.DB", "OpZoek", "OpZoekNaam", "OrderNummer", "ZarnDebiteurNaam", "K%1", 4},
        {"ordhg.DB", "OpStatusFaktuurAfleverDatum", "OpStatusFaktuurAfleverDatum", "OrderNummer", "AfleverDatum",
         "0%1-01-2027", 1},
        {"debavl.DB", "OpZoekveld2", "OpZoekveld2", "DebiteurNummer", "Zoekveld2", "K%1", 1},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const QString bestand = QString::fromLatin1(g.bestand);
        const db::TableDef nieuw = *alle.table(bestand);
        // A copy, so that taking indexes out leaves the new definition whole for the update file.
        db::TableDef oud = nieuw;
        oud.indexes.removeIf([&](const db::IndexDef &ix) { return ix.name.startsWith(QLatin1String(g.nieuweIndexen)); });
        // Proves that the old definition really lacks the indexes: "OpZoek" must take exactly four
        // from ordhg.DB. If a rename made the prefix match nothing, the old table would equal the
        // new one and the update would have nothing to add.
        ASSERT_EQ(oud.indexes.size(), nieuw.indexes.size() - g.erbij);

        const QString data = testenv::freshDir(QStringLiteral("data"));
        // Asked for anew in each turn. Two cases use ordhg.DB, and a file left in the staging
        // folder would make the copy in werkBij fail.
        const QString staging = testenv::freshDir(QStringLiteral("staging"));
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        // Makes a folder with the table in its old form and `rijen` rows. The values run against
        // the key: keys 1, 2, 3 get K3, K2, K1, so reading by key gives another order than reading
        // by the new index.
        const auto maak = [&](const QString &map, int rijen) {
            QDir().mkpath(map);
            db::Database d(&sessie, QStringLiteral("Maak"));
            d.setPath(map);
            d.open();
            d.createTable(oud);
            db::Table t(&d, nieuw.name);
            t.open();
            for (int o = 1; o <= rijen; ++o)
                addRow(t, {{g.sleutel, o}, {g.veld, QString::fromLatin1(g.waarde).arg(4 - o)}});
        };
        maak(data + QStringLiteral("/1"), 3);
        // The Default folder gets the old table without rows, so the update is also tried on an
        // empty table. The loop below expects the new indexes in both folders.
        maak(data + QStringLiteral("/Default"), 0);
        // The data folder is passed with a closing slash here and without one in the VBAFact test
        // below, so the update has to accept both forms.
        werkBij(sessie, data + QLatin1Char('/'), staging, nieuw, bestand);

        for (const QString &map : {data + QStringLiteral("/1"), data + QStringLiteral("/Default")}) {
            db::Database d(&sessie, QStringLiteral("Lees"));
            d.setPath(map);
            d.open();
            // Read back from the database itself and not from the catalogue, so it shows what the
            // update left on disk.
            const db::TableDef na = d.tableDef(nieuw.name);
            QStringList indexen;
            for (const db::IndexDef &ix : na.indexes)
                indexen << ix.name;
            for (const db::IndexDef &ix : nieuw.indexes)
                EXPECT_TRUE(indexen.contains(ix.name)) << map.toStdString() << " " << ix.name.toStdString();
        }
        db::Database bedrijf(&sessie, QStringLiteral("Bedrijf"));
        bedrijf.setPath(data + QStringLiteral("/1"));
        bedrijf.open();
        db::Table t(&bedrijf, nieuw.name);
        // Set before opening, so the rows are read along the new index.
        t.setIndexName(QString::fromLatin1(g.volgorde));
        t.open();
        const QStringList waarden = tablefixture::kolom(t, QString::fromLatin1(g.veld));
        const QString waarde = QString::fromLatin1(g.waarde);
        // The values must rise, for example K1, K2, K3, although their keys are 3, 2, 1. This
        // shows that the index holds the old rows, where the check above looks at its name alone.
        // A lost row would also fail here.
        EXPECT_EQ(waarden, (QStringList{waarde.arg(1), waarde.arg(2), waarde.arg(3)}));
    }
}

TEST_F(OrderTables, LinesAreKeyedByOrderLineAndArticle)
{
    const db::TableDef *ordrg = c.table("ordrg.DB");
    ASSERT_NE(ordrg, nullptr);
    // ArtikelKode belongs to the key because several lines of one order can share a RegelNummer,
    // as the test on component lines below shows.
    EXPECT_EQ(ordrg->primaryKey, names("OrderNummer;RegelNummer;ArtikelKode"));
    EXPECT_EQ(ordrg->fields.size(), 30);
    EXPECT_EQ(ordrg->field("Opmerking")->size, 255);
}

TEST_F(OrderTables, StandardOrdersHave55FieldsFromMondayToTheFifthException)
{
    const db::TableDef *stdbst = c.table("Stdbst.DB");
    ASSERT_NE(stdbst, nullptr);
    // ASSERT, because the checks below read fixed positions up to 54. The count fits 3 leading
    // fields, 7 weekdays and 5 exceptions of 9 fields: 3 + 7 + 45 = 55.
    ASSERT_EQ(stdbst->fields.size(), 55);
    EXPECT_EQ(stdbst->primaryKey, names("DebiteurNummer;ArtikelKode"));
    EXPECT_EQ(stdbst->fields[3].name, "StandaardAantalMaandag");
    EXPECT_EQ(stdbst->fields[9].name, "StandaardAantalZondag");
    EXPECT_EQ(stdbst->fields[10].name, "UZ1WeekVan");
    // An exception starts with two fields before its seven weekdays. The first begins at 10 and
    // has its Monday at 12; the fifth begins at 10 + 4 * 9 = 46, so its Sunday is at 46 + 2 + 6 =
    // 54.
    EXPECT_EQ(stdbst->fields[12].name, "UZ1AantalMaandag");
    EXPECT_EQ(stdbst->fields[54].name, "UZ5AantalZondag");
}

TEST_F(OrderTables, ServeTheIndexesTheirReadersAskFor)
{
    // Table names are given in the readers' spelling: stdbst.db here and Stdbst.DB in the test
    // above must lead to the same table.
    expectServed(c, {
        {"ordhg.DB", "OrderNummer"},
        {"ordrg.DB", "OrderNummer"},
        {"ordrg.DB", "OrderNummer;RegelNummer;ArtikelKode"},
        {"stdbst.db", "DebiteurNummer;ArtikelKode"},
        {"stdbst.db", "DebiteurNummer"},
        {"Commis.db", "Kode"},
        // Processing walks one clock customer's lines together, those without a code first.
        {"VBAFact.DB", "Klant"},
    });
    const db::TableDef *vba = c.table("VBAFact.DB");
    ASSERT_NE(vba->index("KlokIdx"), nullptr);
    EXPECT_EQ(vba->index("KlantIdx")->fields.first(), "Klant");
}

TEST_F(OrderTables, TheAuctionLinesOfAClockCustomerFollowTheInvoice)
{
    const db::TableDef *vba = c.table("VBAFact.DB");
    ASSERT_NE(vba, nullptr);
    EXPECT_EQ(vba->primaryKey, QStringList{"RegelNr"});
    EXPECT_EQ(vba->index("KlokIdx")->fields, names("KlokNr;Tijd;RegelNr"));
    // Within one customer the lines follow RegelNr, not clock number and time as in KlokIdx.
    EXPECT_EQ(vba->index("KlantIdx")->fields, names("Klant;RegelNr"));
}

TEST_F(OrderTables, AnExistingCompanyGetsTheNewCustomerOrderThroughTheTableUpdate)
{
    const QString root = testenv::freshDir("vbaupdate");
    const QString data = root + "/Data";
    // Default exists here but holds no table, unlike in the search index test above. The update
    // must finish without an error all the same.
    QDir().mkpath(data + "/Default");

    // The company's table as an older version made it, with a line item.
    db::TableDef oud = *c.table("VBAFact.DB");
    // The old index has the same name as the new one but other fields. An update that compared
    // index names alone would see no difference and leave the old order in place.
    for (db::IndexDef &i : oud.indexes)
        if (i.name == "KlantIdx")
            i.fields = names("Klant;KlokNr;Tijd;RegelNr");
    maakTabel(data + "/1", oud);
    {
        // The block ends this session and its database before the update opens the same folder
        // through another session.
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database bedrijf(&s, "Bedrijf");
        bedrijf.setPath(data + "/1");
        bedrijf.open();
        db::Table t(&bedrijf, "VBAFact.DB");
        t.open();
        addRow(t, {{"RegelNr", 10}, {"Klant", "AB"}, {"KlokNr", 3}, {"ArtKode", "12345"}});
    }

    // The update file: the table as this version defines it.
    const QString staging = UpdateTijdelijkeMap(root);
    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    const QStringList log = werkBij(sessie, data, staging, *c.table("VBAFact.DB"), "VBAFact.DB");
    // On a string list, contains() looks for a whole entry, so the log line must match to the
    // letter.
    EXPECT_TRUE(log.contains("Update van tabel VBAFact.DB met bedrijfnummer 1 is succesvol!"))
        << log.join('|').toStdString();

    db::Database bedrijf(&sessie, "Bedrijf");
    bedrijf.setPath(data + "/1");
    bedrijf.open();
    db::Table t(&bedrijf, "VBAFact.DB");
    t.open();
    // The structure is asked of the opened company table, so the checks concern the updated table
    // and not the catalogue's definition.
    const db::TableDef na = t.structure();
    ASSERT_NE(na.index("KlantIdx"), nullptr);
    EXPECT_EQ(na.index("KlantIdx")->fields, names("Klant;RegelNr"));
    EXPECT_EQ(na.index("KlokIdx")->fields, names("KlokNr;Tijd;RegelNr"));
    // ASSERT, because the field values below need a current row. A count of 1 also shows that the
    // rebuild neither lost nor doubled the line.
    ASSERT_EQ(t.recordCount(), 1);
    t.first();
    EXPECT_EQ(t.fieldByName("Klant").asString(), "AB");
    EXPECT_EQ(t.fieldByName("ArtKode").asString(), "12345");
    t.close();
    VerwijderTijdelijkeMap(staging, root);
}

TEST_F(OrderTables, ComponentLinesShareTheirSortingLineNumberButNotTheirArticle)
{
    // Declared before the table, which keeps a pointer to its database, and so destroyed after it.
    FreshFolder folder("ordrg", c);
    db::Table lines(&folder.database, "ordrg.DB");
    lines.open();
    // Article 300 and its components 11 and 12 share RegelNummer 1, and the last row has no
    // article but a number of its own. The keys 5/1/300, 5/1/11, 5/1/12 and 5/2/0 all differ, so
    // the four rows are accepted.
    addRow(lines, {{"OrderNummer", 5}, {"RegelNummer", 1}, {"ArtikelKode", 300}, {"Type", "S"}});
    addRow(lines, {{"OrderNummer", 5}, {"RegelNummer", 1}, {"ArtikelKode", 11}, {"Type", "B"}});
    addRow(lines, {{"OrderNummer", 5}, {"RegelNummer", 1}, {"ArtikelKode", 12}, {"Type", "B"}});
    addRow(lines, {{"OrderNummer", 5}, {"RegelNummer", 2}, {"ArtikelKode", 0}, {"Type", "T"}});
    // Repeats the key 5/1/11 and leaves out Type, so the refusal rests on the key fields. The
    // count below shows that the refused row left nothing behind.
    EXPECT_TRUE(refusedAsKeyViolation(lines, {{"OrderNummer", 5}, {"RegelNummer", 1}, {"ArtikelKode", 11}}));
    EXPECT_EQ(lines.recordCount(), 4);
}

TEST_F(OrderTables, AnOrderNumberIsGivenOnce)
{
    FreshFolder folder("ordhg", c);
    db::Table headers(&folder.database, "ordhg.DB");
    headers.open();
    addRow(headers, {{"OrderNummer", 1001}, {"DebiteurNummer", 10}, {"Status", 1}});
    // Customer and status differ from the first row, so it is the order number alone that causes
    // the refusal.
    EXPECT_TRUE(refusedAsKeyViolation(headers, {{"OrderNummer", 1001}, {"DebiteurNummer", 11}, {"Status", 2}}));
}
