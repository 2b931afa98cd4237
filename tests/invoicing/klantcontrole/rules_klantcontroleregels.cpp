// The customer check against the bookkeeping customers: missing and
// differing customers listed, postcode and town compared without regard to
// case, the writes in one transaction, and a customer the bookkeeping table
// refuses named instead of dropped silently.

#include "debprsrijen.h"

#include "core/tabellen/tabelcatalogus.h"
#include "invoicing/invoicetables.h"
#include "invoicing/klantcontrole/klantcontroleregels.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using klantcontrole::Klant;
using namespace db::fields;

// Sets two databases side by side in one temporary folder: `zarn` with the customers to check and
// `lum` with the bookkeeping customers. A test fills either side with SQL, runs the check through
// controleer(), and compares the returned list and the rows then found in Debprs.
class KlantControleRegels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        // Both folders have to exist before the databases are pointed at them and opened.
        QDir(map.path()).mkpath(QStringLiteral("zarn"));
        QDir(map.path()).mkpath(QStringLiteral("lum"));
        zarn.setPath(map.filePath(QStringLiteral("zarn")));
        zarn.open();
        lum.setPath(map.filePath(QStringLiteral("lum")));
        lum.open();
        // The customer fields the check reads.
        zarn.createTable(table("debavl",
                               {integer("DebiteurNummer"), text("DebiteurNaam", 30), text("Zoekveld1", 6),
                                text("Zoekveld2", 6), text("DebiteurStraatnaam", 30), text("DebiteurHuisnummer", 6),
                                text("DebiteurPostcode", 7), text("DebiteurWoonplaats", 30),
                                text("AfleverTelefoon", 20)},
                               "DebiteurNummer"));
        core::TableCatalog catalogus;
        invoicing::registerInvoiceTables(catalogus);
        // Debprs takes its layout from the program's own catalogue, unlike debavl above, so the
        // check writes against the real field rules. The refusal test depends on that.
        lum.createTable(*catalogus.table(QStringLiteral("Debprs.DB")));
    }

    void klant(int nummer, const QString &naam, const QString &postcode, const QString &plaats)
    {
        // The values follow the column order of createTable, so a column added there needs one
        // here. An empty name is stored as NULL, which is how a test makes a customer the
        // bookkeeping refuses.
        zarn.execSql(QStringLiteral("INSERT INTO debavl VALUES (?, ?, 'ZK1', 'ZK2', 'Dorpsstraat', '12a', ?, ?, "
                                    "'030-1234567')"),
                     {nummer, naam.isEmpty() ? QVariant() : QVariant(naam), postcode, plaats});
    }
    void lumKlant(int nummer, const QString &postcode, const QString &plaats)
    {
        // Apart from number, postcode and town, each field gets an old value that klant() never
        // writes, so a row that was overwritten can be told from one left alone.
        lum.execSql(QStringLiteral("INSERT INTO Debprs (DebiteurNummer, Naam1, Adres1, PostKode, Woonplaats, "
                                   "Zoekveld1, Zoekveld2, DebiteurTelefoonnummer) "
                                   "VALUES (?, 'Oud', 'Oude weg 1', ?, ?, 'OUD', 'OUD', '0')"),
                    {nummer, postcode, plaats});
    }
    QStringList Debprs() { return DebprsRijen(lum); }
    klantcontrole::Uitkomst controleer(bool bijwerken)
    {
        return klantcontrole::ControleerKlanten(debavl, debprs, bijwerken);
    }
    // Keeps the order of the list, so comparing with {2, 3} also checks the sequence.
    static QList<int> Nummers(const QList<Klant> &l)
    {
        QList<int> r;
        for (const Klant &k : l)
            r << k.DebiteurNummer;
        return r;
    }

    // Members are destroyed in reverse order: tables, databases, session, and the folder last.
    // Moving `map` down would remove the files while the databases still use them.
    QTemporaryDir map;
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database zarn{&sessie, QStringLiteral("ZarnDatabase")};
    db::Database lum{&sessie, QStringLiteral("LumDatabase")};
    db::Table debavl{&zarn, QStringLiteral("debavl.DB")};
    db::Table debprs{&lum, QStringLiteral("Debprs.DB")};
};

// Debprs starts empty, so the one row at the end was added by the check. "Dorpsstraat" and "12a"
// come from two fields and are joined with a space into one address.
TEST_F(KlantControleRegels, AMissingCustomerIsListedAndAddedWithStreetAndHouseNumber)
{
    klant(5, QStringLiteral("Bakker"), QStringLiteral("3511 AA"), QStringLiteral("Utrecht"));
    const klantcontrole::Uitkomst u = controleer(true);
    const Klant verwacht{5, "Bakker", "ZK1", "ZK2", "Dorpsstraat 12a", "3511 AA", "Utrecht", "030-1234567", true, false};
    EXPECT_EQ(u.Lijst, QList<Klant>{verwacht});
    EXPECT_TRUE(u.NietBijgewerkt.isEmpty());
    EXPECT_EQ(Debprs(), QStringList{"5|Bakker|Dorpsstraat 12a|3511 AA|Utrecht|ZK1|ZK2|030-1234567"});
}

// All three differ from the bookkeeping in name and street. Customer 1 matches in postcode and
// town but for case and is not listed; 2 differs in one postcode letter, 3 in the town.
TEST_F(KlantControleRegels, OnlyPostcodeAndTownDecideWithoutRegardToCase)
{
    klant(1, QStringLiteral("Een"), QStringLiteral("3511 aa"), QStringLiteral("UTRECHT"));
    klant(2, QStringLiteral("Twee"), QStringLiteral("3511 AB"), QStringLiteral("Utrecht"));
    klant(3, QStringLiteral("Drie"), QStringLiteral("3511 AA"), QStringLiteral("Zeist"));
    lumKlant(1, QStringLiteral("3511 AA"), QStringLiteral("Utrecht"));
    lumKlant(2, QStringLiteral("3511 AA"), QStringLiteral("Utrecht"));
    lumKlant(3, QStringLiteral("3511 AA"), QStringLiteral("Utrecht"));
    const klantcontrole::Uitkomst u = controleer(false);
    EXPECT_EQ(Nummers(u.Lijst), (QList<int>{2, 3}));
    for (const Klant &k : u.Lijst) {
        EXPECT_FALSE(k.Ontbreekt);
        EXPECT_TRUE(k.Gewijzigd);
    }
    EXPECT_TRUE(klantcontrole::AdresGelijk("1234 ab", "zeist", "1234 AB", "Zeist"));
    // Only case is ignored: the missing space makes "1234AB" another postcode.
    EXPECT_FALSE(klantcontrole::AdresGelijk("1234AB", "Zeist", "1234 AB", "Zeist"));
}

// The whole row is replaced, name, search codes and telephone included, not just the postcode and
// town that differed. A single row in the result shows that nothing was added beside it.
TEST_F(KlantControleRegels, ADifferingCustomerIsOverwrittenKeepingItsNumber)
{
    klant(3, QStringLiteral("Drie"), QStringLiteral("3700 AA"), QStringLiteral("Zeist"));
    lumKlant(3, QStringLiteral("3511 AA"), QStringLiteral("Utrecht"));
    controleer(true);
    EXPECT_EQ(Debprs(), QStringList{"3|Drie|Dorpsstraat 12a|3700 AA|Zeist|ZK1|ZK2|030-1234567"});
}

// Customer 3 differs and 4 is missing, so neither the overwrite nor the insert may happen, while
// both are still listed.
TEST_F(KlantControleRegels, WithoutUpdatingNothingIsWritten)
{
    klant(3, QStringLiteral("Drie"), QStringLiteral("3700 AA"), QStringLiteral("Zeist"));
    klant(4, QStringLiteral("Vier"), QStringLiteral("3700 AA"), QStringLiteral("Zeist"));
    lumKlant(3, QStringLiteral("3511 AA"), QStringLiteral("Utrecht"));
    const QStringList voor = Debprs();
    EXPECT_EQ(Nummers(controleer(false).Lijst), (QList<int>{3, 4}));
    EXPECT_EQ(Debprs(), voor);
}

// Updating is on and the names differ, "Een" against "Oud", yet the row stays as it was: with an
// equal postcode and town, the other fields are not brought up to date.
TEST_F(KlantControleRegels, EqualCustomersGiveAnEmptyList)
{
    klant(1, QStringLiteral("Een"), QStringLiteral("3511 AA"), QStringLiteral("Utrecht"));
    lumKlant(1, QStringLiteral("3511 AA"), QStringLiteral("Utrecht"));
    const QStringList voor = Debprs();
    EXPECT_TRUE(controleer(true).Lijst.isEmpty());
    EXPECT_EQ(Debprs(), voor);
}

// The refused customer, the one without a name, stands between two good ones, so the row of 3
// proves that the work goes on after the refusal and that the row of 1 is not lost with it.
TEST_F(KlantControleRegels, ACustomerTheBookkeepingRefusesIsNamedAndTheOthersAreWritten)
{
    klant(1, QStringLiteral("Een"), QStringLiteral("1111 AA"), QStringLiteral("Utrecht"));
    klant(2, QString(), QStringLiteral("2222 AA"), QStringLiteral("Utrecht"));
    klant(3, QStringLiteral("Drie"), QStringLiteral("3333 AA"), QStringLiteral("Utrecht"));
    const klantcontrole::Uitkomst u = controleer(true);
    // The list holds what the check found, so 2 stays in it; the refusal shows only in
    // NietBijgewerkt.
    EXPECT_EQ(Nummers(u.Lijst), (QList<int>{1, 2, 3}));
    EXPECT_EQ(u.NietBijgewerkt, QList<int>{2});
    EXPECT_EQ(klantcontrole::NietBijgewerktMelding(u.NietBijgewerkt),
              "De volgende klanten konden niet in LUM worden bijgewerkt: 2");
    EXPECT_EQ(Debprs().size(), 2);
    // Rows come in number order, so index 1 is customer 3 once 2 is absent. value() gives an empty
    // string when there are too few rows, and the test fails instead of crashing.
    EXPECT_TRUE(Debprs().value(1).startsWith("3|Drie|"));
    EXPECT_EQ(klantcontrole::NietBijgewerktMelding({4, 17}),
              "De volgende klanten konden niet in LUM worden bijgewerkt: 4, 17");
    EXPECT_EQ(klantcontrole::MapNietGevondenMelding("/lum/Data/1"), "Kan /lum/Data/1 niet vinden!");
}

} // namespace
