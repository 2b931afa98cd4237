#pragma once
// The program on the throw-away PostgreSQL server of the test command
// (FACT_TEST_PG, which scripts/test.sh sets; without it these tests skip):
// a fresh database of its own per test, so that the program's fixed schemas
// ("bedrijven", "dflt", "c<n>") never meet another test's.
//
// ServerBedrijfFixture is BedrijfFixture's counterpart (its helpers, and
// VensterFixture<W, ServerBedrijfFixture> for a window): the aliases name the
// server, the program's first start made the company list and the template
// there (with the tables of Tabellen()), and the data module stands on them.
// Companies are added with addCompany (with or without a schema).

#include "bedrijffixture.h"

#include "core/bedrijven/bedrijfsschema.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "core/tabellen/kerntabellen.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"
#include "platform/db/registrylocks.h"
#include "servertestdb.h"
#include "testenv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace serverfixture {

// The name of the running test, for its database.
inline QString testName()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromLatin1(info->name()).left(40) : QStringLiteral("test");
}

// A database of a session of its own on a place, opened.
struct Place {
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("Lezer")};
    explicit Place(const QString &place)
    {
        database.setPath(place);
        database.open();
    }
    QStringList tables()
    {
        QStringList names;
        for (const QString &n : database.tableNames())
            names << n.toLower();
        names.sort();
        return names;
    }
};

} // namespace serverfixture

#define SERVERFIXTURE_SKIP_WITHOUT_SERVER()                                                                            \
    do {                                                                                                               \
        if (serverfixture::testServer().isEmpty())                                                                     \
            GTEST_SKIP() << "No PostgreSQL server for the tests (FACT_TEST_PG is not set; scripts/test.sh starts one)"; \
    } while (0)

class ServerBedrijfFixture : public BedrijfFixture {
protected:
    QString server; // the alias "ZarnDatabase": the test's database
    QString dbName;
    core::ProgramRoot start; // what the first start made

    // The tables of the program's first start: the core's (the company list)
    // and, by default, nothing more in the template.
    virtual void Tabellen(core::TableCatalog &catalogus) { core::registerCoreTables(catalogus); }

    void SetUp() override
    {
        SERVERFIXTURE_SKIP_WITHOUT_SERVER();
        server = serverfixture::freshDatabase(serverfixture::testName(), &dbName);
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        aliases->setPath(QStringLiteral("ZarnDatabase"), server);
        core::TableCatalog catalogus;
        Tabellen(catalogus);
        start = core::prepareProgramRoot(*aliases, catalogus);
        HoofdDataModule = new THoofddatamodule(std::move(aliases));
        // Record locks and exclusive opens as in the program.
        HoofdDataModule->ZarnSession->setLockManager(&db::RegistryLockManager::instance());
        HuidigBedrijfsNummer = 0;
        HuidigeBedrijfsNaam.clear();
    }

    void TearDown() override
    {
        BedrijfFixture::TearDown();
        serverfixture::dropDatabase(dbName);
    }

    QString companyPlace(int nummer) const { return core::companyPlace(server, QString::number(nummer)); }
    QString templatePlace() const { return core::templatePlace(server); }
    bool schemaExists(const QString &schema) const
    {
        serverfixture::Place p(core::schemaPlace(server, QStringLiteral("pg_catalog")));
        return bedrijfsschema::Bestaat(p.database, schema);
    }

    // A company in the list; with a schema made from the template.
    void addCompany(int nummer, const QString &naam, const QString &plaats, bool schema = true)
    {
        db::Table &t = *HoofdDataModule->BedrijfsKonstantenTabel;
        const bool wasOpen = t.active();
        if (!wasOpen)
            t.open();
        const auto bewaar = [&] {
            t.append();
            t.fieldByName(QStringLiteral("Nummer")).setAsInteger(nummer);
            t.fieldByName(QStringLiteral("Naam")).setAsString(naam);
            t.fieldByName(QStringLiteral("Woonplaats")).setAsString(plaats);
            t.post();
        };
        if (schema)
            EXPECT_EQ(bedrijfsschema::MaakBedrijfsSchema(*HoofdDataModule->ZarnBedrijfDatabase, templatePlace(),
                                                         core::companySchema(QString::number(nummer)), {}, bewaar),
                      bedrijfsmap::Aanmaak::Gelukt);
        else
            bewaar();
        if (!wasOpen)
            t.close();
    }
};
