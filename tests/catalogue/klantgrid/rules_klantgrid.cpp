// The customer grid rules without a window: the decimal key filter, the
// navigation over sparse customer numbers, and the rows of one customer read,
// deleted, put back and copied, each write in one transaction.

#include "catalogue/klantgrid/klantgridregels.h"
#include "catalogue/prijsafspraken/prijsafspraakregels.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using db::FieldType;

// Each case hands the filter the text in the cell, whether all of it is selected, and the key. The
// caret position is not passed, so a digit is refused on a full text wherever the caret stands.
// The filter returns the character to insert, which may differ from the key ("." comes back as
// ","), or a null QChar to refuse it.
TEST(DecimaleToets, TheWholeTextDecidesNotTheCaret)
{
    const struct {
        const char *tekst;
        bool alles;
        char toets;
        char wordt;  // 0: refused
    } gevallen[] = {
        {"", false, '.', '.'},     // an empty cell takes the key unchanged
        {"", false, '5', '5'},
        {"1", false, '.', ','},    // without a "," a "." becomes ","
        {"1", false, ',', ','},
        {"1,", false, ',', 0},     // right after the first ","
        {"1,", false, '.', 0},
        {"1,", false, '2', '2'},
        {"1,2", false, ',', 0},
        {"1,25", false, '0', '0'},
        {"1,250", false, '0', 0},  // a fourth decimal
        {"1,250", true, '7', '7'}, // all selected: typing replaces it
        {"1,250", false, 'x', 'x'},  // not a number key: passes
        {"12", false, '3', '3'},
    };
    for (const auto &g : gevallen) {
        // The last argument is the number of decimals allowed. With 3, "1,25" still takes a "0",
        // while "1,250" takes no further digit unless the whole text is selected.
        const QChar uit = klantgrid::FilterDecimaleToets(QString::fromLatin1(g.tekst), g.alles, QLatin1Char(g.toets), 3);
        EXPECT_EQ(uit, g.wordt ? QChar(QLatin1Char(g.wordt)) : QChar()) << g.tekst << " + " << g.toets;
    }
    // The limit follows the argument: with 2 decimals "2,50" is already full.
    EXPECT_EQ(klantgrid::FilterDecimaleToets(QStringLiteral("2,50"), false, QLatin1Char('0'), 2), QChar());
}

TEST(PrijsAfspraak, ComputedColumnsAndTheCleanUp)
{
    // Agreed price, discount percentage, standard price: 2.0 less 10% is 1.8, and the standard
    // price 3.0 plays no part as long as an agreed price is given.
    EXPECT_DOUBLE_EQ(prijsafspraken::NieuwePrijs(2.0, 10, 3.0), 1.8);
    EXPECT_DOUBLE_EQ(prijsafspraken::NieuwePrijs(0, 10, 3.0), 2.7);  // no agreed price: the standard price
    // The difference is the standard price minus the new price, here about 0.3. The expected value
    // is written as a subtraction so that it carries the same floating point rounding.
    EXPECT_DOUBLE_EQ(prijsafspraken::Verschil(0, 10, 3.0), 3.0 - 2.7);
    // With the last argument true, a row is cleaned up only when both numbers are 0; one of them
    // filled keeps it. With false it is cleaned up even when both are filled, as 2 and 5 are here.
    EXPECT_TRUE(prijsafspraken::OpruimenBijOpslaan(0, 0, true));
    EXPECT_TRUE(prijsafspraken::OpruimenBijOpslaan(2, 5, false));
    EXPECT_FALSE(prijsafspraken::OpruimenBijOpslaan(0, 5, true));
    EXPECT_FALSE(prijsafspraken::OpruimenBijOpslaan(1.5, 0, true));
}

// Gives each test its own database in a temporary directory, with three empty tables: customers,
// articles and the price rows between them. The helpers write through the same table objects that
// the tests pass to the rules, so cursor position and range are shared between them.
class KlantGridRijen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp, and gtest then skips the test body, so no test runs
        // on a database that was never opened.
        ASSERT_TRUE(map.isValid());
        session = std::make_unique<db::Session>(std::make_unique<db::MemoryAliasConfig>());
        database = std::make_unique<db::Database>(session.get(), QStringLiteral("Bedrijf"));
        database->setPath(map.path());
        database->open();
        using db::fields::field;
        db::TableDef deb{QStringLiteral("debavl"), {field("DebiteurNummer", FieldType::Integer, 0, true), field("DebiteurNaam", FieldType::String, 30)}, {QStringLiteral("DebiteurNummer")}, {}};
        db::TableDef art{QStringLiteral("art"), {field("Kode", FieldType::Integer, 0, true), field("Omschrijving", FieldType::String, 30)}, {QStringLiteral("Kode")}, {}};
        // The key is customer plus article, so one customer can hold an article only once. The
        // failing restore below depends on that refusal. Price and discount are outside the key
        // and may stay null.
        db::TableDef ktar{QStringLiteral("debkrtar"), {field("DebiteurNummer", FieldType::Integer, 0, true), field("ArtikelKode", FieldType::Integer, 0, true), field("Prijs", FieldType::Float), field("Korting", FieldType::Float)}, {QStringLiteral("DebiteurNummer"), QStringLiteral("ArtikelKode")}, {}};
        for (const auto &d : {deb, art, ktar})
            database->createTable(d);
        klanten = std::make_unique<db::Table>(database.get(), QStringLiteral("debavl"));
        // Ordered by customer number, which is the order the navigation tests step through.
        klanten->setIndexFieldNames(QStringLiteral("DebiteurNummer"));
        klanten->open();
        rijen = std::make_unique<db::Table>(database.get(), QStringLiteral("debkrtar"));
        rijen->open();
        artikelen = std::make_unique<db::Table>(database.get(), QStringLiteral("art"));
        artikelen->open();
    }
    void klant(int nr)
    {
        klanten->append();
        klanten->fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(nr);
        klanten->post();
    }
    // Price and discount come in as QVariant so that a test can store a null, which is something
    // else than 0.
    void rij(int nr, int kode, const QVariant &prijs, const QVariant &korting)
    {
        rijen->append();
        rijen->fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(nr);
        rijen->fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(kode);
        rijen->fieldByName(QStringLiteral("Prijs")).setValue(prijs);
        rijen->fieldByName(QStringLiteral("Korting")).setValue(korting);
        rijen->post();
    }
    void artikel(int kode)
    {
        artikelen->append();
        artikelen->fieldByName(QStringLiteral("Kode")).setAsInteger(kode);
        artikelen->post();
    }
    // Returns the whole table as "customer/article/price/discount". The range is dropped first,
    // because one left on the shared table would hide the rows of other customers. The call moves
    // the cursor of `rijen`, so a test must look up its row again afterwards.
    QStringList alle()
    {
        QStringList uit;
        rijen->cancelRange();
        for (rijen->first(); !rijen->eof(); rijen->next())
            uit << QStringLiteral("%1/%2/%3/%4").arg(rijen->fieldByName("DebiteurNummer").asString(), rijen->fieldByName("ArtikelKode").asString(),
                                                      rijen->fieldByName("Prijs").asString(), rijen->fieldByName("Korting").asString());
        return uit;
    }

    // The order of declaration matters: members are destroyed in reverse, so the tables go before
    // the database, the database before the session, and the directory is removed last, when
    // nothing has files open in it.
    QTemporaryDir map;
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Table> klanten, rijen, artikelen;
};

TEST_F(KlantGridRijen, NavigationFindsTheNearestNumberAcrossWideGaps)
{
    for (int nr : {5, 12, 400000, 99999999})
        klant(nr);
    using klantgrid::VolgendeKlant;
    using klantgrid::VorigeKlant;
    // An empty optional means there is no customer in that direction. The text need not be an
    // existing number: "13" lies between 12 and 400000 and gives those two.
    const struct {
        const char *tekst;
        std::optional<int> vorige, volgende;
    } gevallen[] = {
        {"12", 5, 400000},
        {"13", 12, 400000},
        {"400000", 12, 99999999},
        {"5", std::nullopt, 12},          // previous from the lowest: nothing
        {"99999999", 400000, std::nullopt},  // next from the highest: nothing
        {"", std::nullopt, 5},            // empty counts as 0
        {"1", std::nullopt, 5},
        {"100000000", 99999999, std::nullopt},
    };
    for (const auto &g : gevallen) {
        EXPECT_EQ(VorigeKlant(*klanten, QString::fromLatin1(g.tekst)), g.vorige) << g.tekst;
        EXPECT_EQ(VolgendeKlant(*klanten, QString::fromLatin1(g.tekst)), g.volgende) << g.tekst;
    }
    EXPECT_EQ(klantgrid::EersteKlant(*klanten), 5);
    EXPECT_EQ(klantgrid::LaatsteKlant(*klanten), 99999999);
    // Spaces around the number are ignored. An empty text is no customer here, although the
    // navigation counts it as 0.
    EXPECT_TRUE(klantgrid::KlantBestaat(*klanten, QStringLiteral(" 12 ")));
    EXPECT_FALSE(klantgrid::KlantBestaat(*klanten, QStringLiteral("13")));
    EXPECT_FALSE(klantgrid::KlantBestaat(*klanten, QString()));
}

TEST_F(KlantGridRijen, NavigationOnNoCustomersGivesNothing)
{
    EXPECT_EQ(klantgrid::EersteKlant(*klanten), std::nullopt);
    EXPECT_EQ(klantgrid::LaatsteKlant(*klanten), std::nullopt);
    EXPECT_EQ(klantgrid::VorigeKlant(*klanten, QStringLiteral("5")), std::nullopt);
    EXPECT_EQ(klantgrid::VolgendeKlant(*klanten, QStringLiteral("5")), std::nullopt);
}

TEST_F(KlantGridRijen, RestoreGivesBackExactlyTheRowsRead)
{
    rij(3, 1, 1.25, QVariant());
    rij(3, 2, QVariant(), 12.5);
    rij(4, 1, 9.0, 1.0);
    // The snapshot holds only the two rows of customer 3; the row of customer 4 is there to show
    // that a restore leaves it alone.
    const QList<klantgrid::Rij> bewaard = klantgrid::LeesRijen(*rijen, 3);
    ASSERT_EQ(bewaard.size(), 2);
    const QStringList voor = alle();
    // Three rows changed and one added.
    rijen->cancelRange();
    ASSERT_TRUE(rijen->findKey({3, 1}));
    rijen->edit();
    rijen->fieldByName("Prijs").setAsFloat(7);
    rijen->post();
    ASSERT_TRUE(rijen->findKey({3, 2}));
    // Together with the edited price of 3/1 and the new row 3/8, the restore now has to undo a
    // change, a deletion and an addition.
    rijen->deleteRecord();
    rij(3, 8, 0.0, 0.0);
    klantgrid::HerstelRijen(*rijen, 3, bewaard);
    // Compares the whole table, so a stray change to customer 4 would show as well. The next check
    // compares the rows as values instead of as text.
    EXPECT_EQ(alle(), voor);
    EXPECT_EQ(klantgrid::LeesRijen(*rijen, 3), bewaard);
}

TEST_F(KlantGridRijen, ARestoreThatFailsLosesNothing)
{
    rij(3, 1, 1.0, 0.0);
    rij(3, 2, 2.0, 0.0);
    const QStringList voor = alle();
    // A snapshot that cannot be stored (twice the same key).
    QList<klantgrid::Rij> fout = klantgrid::LeesRijen(*rijen, 3);
    // Repeats the row 3/1, so storing the list breaks the unique key.
    fout << fout.first();
    EXPECT_THROW(klantgrid::HerstelRijen(*rijen, 3, fout), db::DbError);
    // The old rows are back because removing them and writing the snapshot share one transaction,
    // which is rolled back when the write fails.
    EXPECT_EQ(alle(), voor);
    // A transaction left open would stand in the way of the next write.
    EXPECT_FALSE(database->inTransaction());
}

TEST_F(KlantGridRijen, CopiesAndDeletesByKey)
{
    for (int kode : {1, 2, 3, 4})
        artikel(kode);
    rij(7, 2, 5.0, 1.0);
    rij(9, 1, 1.5, 0.0);
    rij(9, 2, 2.5, 3.0);
    rij(9, 4, 0.0, 10.0);
    // Customer 7 already has article 2, so of the four articles three are added. The callback
    // fills the remaining fields of a new row; it is not applied to the existing row, which keeps
    // its 5 and 1.
    EXPECT_EQ(klantgrid::KopieerVanArtikelen(*rijen, *artikelen, 7, [](db::Table &t) {
                  t.fieldByName("Prijs").setAsFloat(0);
                  t.fieldByName("Korting").setAsFloat(0);
              }),
              3);
    EXPECT_EQ(klantgrid::LeesRijen(*rijen, 7).size(), 4);
    EXPECT_EQ(alle().mid(0, 4), QStringList({"7/1/0/0", "7/2/5/1", "7/3/0/0", "7/4/0/0"}));
    klantgrid::VerwijderRijen(*rijen, 7);
    EXPECT_FALSE(klantgrid::HeeftRijen(*rijen, 7));
    rij(8, 2, 1.0, 1.0);
    // Customer 9 has articles 1, 2 and 4. Customer 8 keeps its own row for article 2, so two rows
    // are copied.
    EXPECT_EQ(klantgrid::KopieerVanKlant(*rijen, 9, 8), 2);  // article 2 it has already
    EXPECT_EQ(alle().mid(0, 3), QStringList({"8/1/1,5/0", "8/2/1/1", "8/4/0/10"}));
    // The key 8/99 does not exist; it is passed over without an error and the other two are still
    // deleted.
    klantgrid::VerwijderSleutels(*rijen, {{8, 1}, {8, 4}, {8, 99}});
    EXPECT_EQ(alle().mid(0, 1), QStringList({"8/2/1/1"}));
    // Customer 7 has no rows left and 9 comes later, so 8 is the lowest.
    EXPECT_EQ(klantgrid::LaagsteKlantMetRijen(*rijen), 8);
}

} // namespace
