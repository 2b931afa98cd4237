// The bookkeeping link when the alias "Lum" names a database server: the
// company's place is its schema there, the link is active when that schema
// holds the transfer tables, and stays off saying why (naming the schema and
// the server) when the schema or a table is missing.

#include "invoicing/boekhoudkoppeling.h"
#include "invoicing/invoicetables.h"

#include "serverfixture.h"

#include "core/start/mapnamen.h"
#include "core/tabellen/tabelcatalogus.h"

namespace {

using invoicing::BoekhoudKoppeling;
using Toestand = BoekhoudKoppeling::Toestand;

// The tests share one filled set of constants, so that only the schema and its tables decide
// whether the link becomes active.
const invoicing::KoppelingsKonstanten Gevuld{1000, 1510, 1520, 21.0, 9.0};

class KoppelingOpServer : public ::testing::Test {
protected:
    QString lum, dbName;
    // Not owned here: the session takes the object over, and this pointer may be used only as long
    // as the session lives.
    db::MemoryAliasConfig *aliasen = nullptr;
    std::unique_ptr<db::Session> sessie;
    core::TableCatalog catalogus;

    void SetUp() override
    {
        // Without a database server the test is skipped, and the rest of this set-up is not run.
        SERVERFIXTURE_SKIP_WITHOUT_SERVER();
        // Each test gets a database of its own, whose name is kept so that it can be dropped
        // afterwards.
        lum = serverfixture::freshDatabase(serverfixture::testName(), &dbName);
        aliasen = new db::MemoryAliasConfig;
        sessie = std::make_unique<db::Session>(std::unique_ptr<db::AliasConfig>(aliasen));
        // The alias can still be set after the hand-over, because the raw pointer refers to the
        // object the session now owns.
        aliasen->setPath(QStringLiteral("Lum"), lum);
        invoicing::registerInvoiceTables(catalogus);
    }
    void TearDown() override
    {
        // The session goes first, since PostgreSQL refuses to drop a database that still has
        // connections.
        sessie.reset();
        serverfixture::dropDatabase(dbName);
    }
    // The messages name the server without the leading "postgresql:" of the alias, so it is cut
    // off here.
    QString server() const { return lum.mid(QStringLiteral("postgresql:").size()); }
    // The bookkeeping's company schema holding these tables.
    void MaakSchema(int nummer, const QStringList &tabellen)
    {
        {
            // The schema is created through the public one, as it must exist before the place of
            // the company can be opened. The inner block ends this connection before the next one
            // starts.
            serverfixture::Place p(core::schemaPlace(lum, QStringLiteral("public")));
            p.database.execSql(QStringLiteral("CREATE SCHEMA c") + QString::number(nummer));
        }
        serverfixture::Place p(core::companyPlace(lum, QString::number(nummer)));
        // The tables are made from the registered definitions, so they have the same fields as the
        // program expects.
        for (const QString &t : tabellen)
            p.database.createTable(*catalogus.table(t));
    }
};

TEST_F(KoppelingOpServer, IsActiveOnTheCompanysSchemaAndMakesTheLedgerThere)
{
    // Only the two transfer tables are made. DoorbFkt is left out on purpose of this list, so
    // finding it at the end shows that the link created it.
    MaakSchema(3, {QStringLiteral("DoorbDeb"), QStringLiteral("DoorbGbr")});
    EXPECT_EQ(invoicing::BoekhoudMap(lum, 3), core::companyPlace(lum, QStringLiteral("3")));
    BoekhoudKoppeling koppeling(*sessie, 3, Gevuld);
    ASSERT_TRUE(koppeling.Actief()) << koppeling.Reden().toStdString();
    EXPECT_EQ(koppeling.Map(), core::companyPlace(lum, QStringLiteral("3")));
    ASSERT_NE(koppeling.LumDataBase(), nullptr);
    EXPECT_TRUE(koppeling.LumDataBase()->isServer());
    EXPECT_TRUE(koppeling.LumDoorbDebTabel()->active());
    EXPECT_TRUE(koppeling.LumDoorbGbrTabel()->active());
    // A separate connection looks for the table, so it is seen to exist on the server and not just
    // within the link.
    serverfixture::Place p(core::companyPlace(lum, QStringLiteral("3")));
    EXPECT_TRUE(p.database.tableExists(QStringLiteral("DoorbFkt")));
}

TEST_F(KoppelingOpServer, AMissingSchemaOrTableKeepsTheLinkOffNamingSchemaAndServer)
{
    // Company 5 has a schema with one of the two tables, and company 4 has no schema at all. These
    // are the two ways to fail, each with its own state and reason.
    MaakSchema(5, {QStringLiteral("DoorbDeb")});
    const struct {
        const char *naam;
        int nummer;
        Toestand toestand;
        QString reden;
    } gevallen[] = {
        {"no schema for the company", 4, Toestand::GeenMap,
         QStringLiteral("het schema c4 op de server ") + server() + QStringLiteral(" bestaat niet")},
        {"no journal table", 5, Toestand::NietTeOpenen,
         QStringLiteral("de tabel DoorbGbr ontbreekt in schema c5 op de server ") + server()},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        BoekhoudKoppeling koppeling(*sessie, g.nummer, Gevuld);
        EXPECT_FALSE(koppeling.Actief());
        EXPECT_EQ(koppeling.toestand(), g.toestand);
        EXPECT_EQ(koppeling.Reden(), g.reden);
        // Even where the schema exists, a link that is off hands out no database, so callers have
        // to check Actief first.
        EXPECT_EQ(koppeling.LumDataBase(), nullptr);
    }
    // The existence check looks at the schema alone. It therefore holds for company 5, although
    // the missing table keeps the link off there.
    EXPECT_FALSE(invoicing::BoekhoudPlaatsBestaat(invoicing::BoekhoudMap(lum, 4)));
    EXPECT_TRUE(invoicing::BoekhoudPlaatsBestaat(invoicing::BoekhoudMap(lum, 5)));
}

} // namespace
