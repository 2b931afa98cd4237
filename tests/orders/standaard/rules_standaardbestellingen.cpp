// The standard-order rules without a window: the snapshot text, the keys of
// the exceptions' edits, and the rows a save drops.

#include "orders/standaard/standaardregels.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using db::FieldType;
using namespace standaardbestellingen;

// The flag that goes with a value decides how an empty one is written: nothing for a number, two
// quotes for a text. Numbers take a decimal comma and lose floating point noise, so 0.1 + 0.2,
// held as 0.30000000000000004, must come out as 0,3. The typed but null Double guards against an
// empty number turning into 0.
TEST(Momentopname, ValuesAsTheTextWritesThem)
{
    const struct {
        QVariant waarde;
        bool tekst;
        const char *uit;
    } gevallen[] = {
        {QVariant(7), false, "7"},
        {QVariant(10.0), false, "10"},
        {QVariant(2.5), false, "2,5"},
        {QVariant(0.1 + 0.2), false, "0,3"},
        {QVariant(), false, ""},                       // an empty number: nothing
        {QVariant(QMetaType(QMetaType::Double)), false, ""},
        {QVariant(), true, "\"\""},                     // an empty text: two quotes
        {QVariant(QStringLiteral("Brood")), true, "\"Brood\""},
        {QVariant(QStringLiteral("a;b\"c")), true, "\"a;b\"c\""},  // written as it is
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(MomentopnameWaarde(g.waarde, g.tekst), QString::fromLatin1(g.uit)) << g.uit;
}

TEST(Momentopname, OneLinePerRowEndedByCarriageReturnLineFeed)
{
    // Both rows mix filled and empty cells in the text and the number columns. The null QString in
    // the second row has to give two quotes, just like the invalid QVariant in the first.
    const QList<QVariantList> rijen = {{7, 12, QStringLiteral("Brood"), QVariant(), 10.0, QVariant()},
                                       {7, 13, QString(), QStringLiteral("x"), QVariant(), 1.25}};
    // One flag per column, in the order of the cells; it tells an empty text from an empty number,
    // which the null value alone cannot.
    const QList<bool> tekst = {false, false, true, true, false, false};
    // Semicolons stand between cells only, so the first row ends in "10;" because its last cell is
    // empty, not because of a closing separator.
    EXPECT_EQ(MomentopnameTekst(rijen, tekst), QStringLiteral("7;12;\"Brood\";\"\";10;\r\n7;13;\"\";\"x\";;1,25\r\n"));
    EXPECT_EQ(MomentopnameTekst({}, tekst), QString());
}

// Without an article even backspace is refused. With one, a week takes digits and backspace, and a
// quantity also takes both the comma and the point, but no minus sign.
TEST(UitzonderingToetsen, WeeksDigitsQuantitiesNumberKeysNothingWithoutArticle)
{
    const struct {
        char toets;
        bool week;
        bool artikel;
        bool neemt;
    } gevallen[] = {
        {'5', true, true, true},   {'\b', true, true, true},  {'a', true, true, false}, {',', true, true, false},
        {'.', true, true, false},  {'5', false, true, true},  {',', false, true, true}, {'.', false, true, true},
        {'\b', false, true, true}, {'-', false, true, false}, {'x', false, true, false},
        {'5', true, false, false}, {'\b', true, false, false}, {'5', false, false, false}, {',', false, false, false},
    };
    // The key is printed as its character code because backspace would not show in the failure
    // message.
    for (const auto &g : gevallen)
        EXPECT_EQ(UitzonderingToets(QLatin1Char(g.toets), g.week, g.artikel), g.neemt)
            << int(g.toets) << " week " << g.week << " artikel " << g.artikel;
}

class Rijen : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up and keeps the test body from running on tables that
    // were never opened.
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        session = std::make_unique<db::Session>(std::make_unique<db::MemoryAliasConfig>());
        database = std::make_unique<db::Database>(session.get(), QStringLiteral("Bedrijf"));
        database->setPath(map.path());
        database->open();
        using db::fields::field;
        db::TableDef art{QStringLiteral("art"), {field("Kode", FieldType::Integer), field("Omschrijving", FieldType::String, 30)}, {QStringLiteral("Kode")}, {}};
        db::TableDef stb{QStringLiteral("stdbst"),
                         {field("DebiteurNummer", FieldType::Integer), field("ArtikelKode", FieldType::Integer),
                          field("StandaardAantalMaandag", FieldType::Float)},
                         {QStringLiteral("DebiteurNummer"), QStringLiteral("ArtikelKode")},
                         {}};
        database->createTable(art);
        database->createTable(stb);
        artikelen = std::make_unique<db::Table>(database.get(), QStringLiteral("art"));
        artikelen->setIndexFieldNames(QStringLiteral("Kode"));
        artikelen->open();
        // Only articles 1 and 2 exist, so a row with any other code, such as 9, counts as one
        // without an article.
        for (int k : {1, 2}) {
            artikelen->append();
            artikelen->fieldByName("Kode").setAsInteger(k);
            artikelen->post();
        }
        rijen = std::make_unique<db::Table>(database.get(), QStringLiteral("stdbst"));
        rijen->setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelKode"));
        rijen->open();
    }
    // The code is a QVariant so that a test can also store a row whose article is blank.
    void rij(int klant, const QVariant &kode)
    {
        rijen->append();
        rijen->fieldByName("DebiteurNummer").setAsInteger(klant);
        rijen->fieldByName("ArtikelKode").setValue(kode);
        rijen->post();
    }
    // Gives each row as customer/article, for example "5/1", and leaves the table's cursor at the
    // end.
    QStringList alle()
    {
        QStringList uit;
        for (rijen->first(); !rijen->eof(); rijen->next())
            uit << rijen->fieldByName("DebiteurNummer").asString() + QLatin1Char('/') + rijen->fieldByName("ArtikelKode").asString();
        return uit;
    }
    // The order of these members matters: they are destroyed from last to first, so the tables go
    // before their database, the database before its session, and the folder is removed last.
    QTemporaryDir map;
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Table> artikelen;
    std::unique_ptr<db::Table> rijen;
};

TEST_F(Rijen, SaveDropsTheCustomersRowsWithoutAnExistingArticleOnly)
{
    rij(5, 1);
    rij(5, QVariant());
    rij(5, 2);
    rij(5, 9);
    rij(6, 9);
    // Customer 5 loses the blank row and the one with article 9. The row 6/9 lacks an article just
    // as much but stays, because it belongs to another customer.
    EXPECT_EQ(VerwijderRijenZonderArtikel(*rijen, *artikelen, 5), 2);
    EXPECT_EQ(alle(), QStringList({"5/1", "5/2", "6/9"}));
    // A customer without rows is no error: nothing is dropped and the count is 0.
    EXPECT_EQ(VerwijderRijenZonderArtikel(*rijen, *artikelen, 7), 0);
}

} // namespace
