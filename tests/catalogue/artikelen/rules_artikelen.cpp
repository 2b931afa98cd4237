// The article rules and the search rules on their own: built and run
// without Qt Widgets (this program links the rules library and Qt Core only).

#include "catalogue/artikelen/artikelregels.h"
#include "catalogue/prijsregel/klantprijsregel.h"
#include "platform/db/fields.h"
#include "catalogue/artikelen/zoekregels.h"
#include "platform/db/db.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A folder with an article table of the fields these rules read.
class Artikelen : public ::testing::Test {
protected:
    // Declared first so that it is destroyed last: members go in reverse order, so the table, the
    // database and the session are gone before the folder is removed from disk. Each test gets a
    // fixture of its own and so starts in an empty folder.
    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("Regels")};
    // A pointer, because the table is opened only after SetUp has created it on disk.
    std::unique_ptr<db::Table> art;

    void SetUp() override
    {
        database.setPath(map.path());
        database.open();
        const db::TableDef def = db::fields::table(QStringLiteral("art"), {db::fields::integer(QStringLiteral("Kode")),
            db::fields::text(QStringLiteral("Omschrijving"), 30),
            db::fields::real(QStringLiteral("Verkoopprijs")),
            db::fields::text(QStringLiteral("Type"), 1)}, QStringLiteral("Kode"));
        database.createTable(def);
        art = std::make_unique<db::Table>(&database, QStringLiteral("art.DB"));
        art->open();
    }

    // An empty description is not written at all, so the field stays unset instead of holding an
    // empty text. The word search test relies on this for article 7.
    void voegToe(int kode, const QString &omschrijving = {})
    {
        art->append();
        art->fieldByName(QStringLiteral("Kode")).setAsInteger(kode);
        if (!omschrijving.isEmpty())
            art->fieldByName(QStringLiteral("Omschrijving")).setAsString(omschrijving);
        art->post();
    }

    // The codes the word search lists for a text, in its order.
    QList<int> zoek(const QString &tekst)
    {
        db::Query q(&database);
        // The loop below starts at first() without opening anything, so ZoekOpWoorden has to leave
        // the query with its result ready. The teVeel flag is not looked at here: a text with too
        // many words is still searched with the words that were kept.
        artikelzoeken::ZoekOpWoorden(q, artikelzoeken::SplitsWoorden(tekst));
        QList<int> codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.fieldByName(QStringLiteral("Kode")).asInteger();
        return codes;
    }
};

TEST_F(Artikelen, TheLowestFreeNumberFillsTheFirstGapFromOne)
{
    // Counting starts at 1, whatever the lowest code is: -5, 0, 1, 7 gives 2, because codes below
    // 1 fill no place. Without a gap the answer is one past the highest code.
    const struct {
        QList<int> codes;
        int vrij;
    } gevallen[] = {
        {{}, 1},
        {{1, 2, 4}, 3},
        {{2, 3}, 1},
        {{1, 2, 3}, 4},
        {{-5, 0, 1, 7}, 2},
        {{-3}, 1},
        {{1, 3, 4, 5}, 2},
    };
    for (const auto &g : gevallen) {
        art->close();
        art->open();
        // No step in the loop: deleting a record brings the cursor to one that is left, so it ends
        // once the table is empty. Every case then starts without the codes of the one before.
        for (art->first(); !art->isEmpty();)
            art->deleteRecord();
        for (int k : g.codes)
            voegToe(k);
        EXPECT_EQ(artikelen::LaagsteVrijeNummer(database), g.vrij) << ::testing::PrintToString(g.codes);
    }
}

TEST(BrutoWinst, FollowsTheVatCodeAndTheEmptyAndZeroPrices)
{
    using P = std::optional<double>;
    // No price at all, which the rules keep apart from a price of 0.
    const P leeg;
    // The result is the profit as a percentage of the selling price without VAT: 10,60 with code L
    // is 10,60 / 1,06 = 10,00 net, and (10,00 - 5,30) / 10,00 gives 47,00. An empty or zero
    // selling price has no such quotient and gives 0,00, unless the cost price is 0, which gives
    // 100,00.
    const struct {
        P verkoop, kost;
        const char *btw;
        const char *tekst;
        bool negatief;
    } gevallen[] = {
        {11.90, 5.00, "H", "50,00", false},
        {10.60, 5.00, "L", "50,00", false},
        {10.60, 5.30, "L", "47,00", false}, // net 10,00: the profit is on the price without VAT
        {10.0, 12.0, "N", "-20,00", true},
        {10.0, 5.0, "", "50,00", false},   // no code: taken as it is
        {11.90, 5.0, "h", "50,00", false},  // the code in any case
        {3.0, leeg, "H", "100,00", false},
        {0.0, leeg, "H", "0,00", false},
        {leeg, 5.0, "H", "0,00", false},
        {leeg, leeg, "N", "0,00", false},
        {5.0, 0.0, "N", "100,00", false},
        {0.0, 0.0, "N", "100,00", false}, // a cost price of 0 comes first
        {0.0, 5.0, "N", "0,00", false},
        {1.19, 1.19, "H", "-19,00", true},
    };
    const prijsregel::BTWInstellingen tarieven{false, 19, 6};
    for (const auto &g : gevallen) {
        const artikelen::BrutoWinst b = artikelen::BerekenBrutoWinst(g.verkoop, g.kost, QString::fromLatin1(g.btw), tarieven);
        // The -1 only marks an empty price in the failure message.
        EXPECT_EQ(b.tekst, QString::fromLatin1(g.tekst)) << g.verkoop.value_or(-1) << " " << g.kost.value_or(-1) << " " << g.btw;
        EXPECT_EQ(b.negatief, g.negatief) << g.tekst;
    }
}

TEST(BrutoWinst, TakesTheCompanysRates)
{
    // The net price is not rounded on the way: 12,10 / 1,19 = 10,168 gives 50,83, while a net
    // price rounded to 10,17 would give 50,84. The last row makes the L rate the larger one, to
    // show that the code picks the rate and not its size.
    const struct {
        double hoog, laag;
        double verkoop;
        const char *btw;
        const char *tekst;
    } gevallen[] = {
        {21, 9, 12.10, "H", "50,00"}, // net 10,00
        {21, 9, 10.90, "L", "50,00"},
        {21, 9, 10.00, "N", "50,00"},
        {19, 6, 12.10, "H", "50,83"}, // net 10,17
        {0, 0, 10.00, "H", "50,00"},  // no rates: the price as it is
        {9, 21, 12.10, "L", "50,00"}, // each code its own rate
    };
    for (const auto &g : gevallen) {
        const artikelen::BrutoWinst b =
            artikelen::BerekenBrutoWinst(g.verkoop, 5.0, QString::fromLatin1(g.btw), {false, g.hoog, g.laag});
        EXPECT_EQ(b.tekst, QString::fromLatin1(g.tekst)) << g.hoog << "/" << g.laag << " " << g.verkoop << " " << g.btw;
    }
}

TEST(PrijsStap, StepsByFiveCentsAndStopsOnlyAtExactlyZero)
{
    using P = std::optional<double>;
    // Empty lies below zero: a step down from 0 clears the price, and a step down from empty gives
    // 0. A price that is not a multiple of five cents steps past zero, as 0,03 goes to -0,02, and
    // does not become empty.
    const struct {
        P waarde;
        bool omhoog;
        P nieuw;
    } gevallen[] = {
        {P(), true, 0.05},  {P(), false, 0.0},  {0.0, true, 0.05},   {0.0, false, P()},
        {0.03, false, -0.02}, {0.03, true, 0.08}, {0.05, false, 0.0}, {1.10, true, 1.15},
        {-0.02, false, -0.07}, {-0.05, true, 0.0}, {0.01, false, -0.04},
    };
    for (const auto &g : gevallen) {
        const P n = artikelen::PrijsStap(g.waarde, g.omhoog);
        // An ASSERT, as the comparison below dereferences both values.
        ASSERT_EQ(n.has_value(), g.nieuw.has_value()) << g.waarde.value_or(-99) << (g.omhoog ? " up" : " down");
        if (n) {
            // Compared as text in whole cents, because a sum such as 1.10 + 0.05 need not equal
            // the double 1.15 exactly.
            EXPECT_EQ(artikelen::PrijsTekst(*n), artikelen::PrijsTekst(*g.nieuw));
        }
    }
    EXPECT_EQ(artikelen::PrijsTekst(0.05), QStringLiteral("0,05"));
    EXPECT_EQ(artikelen::PrijsTekst(-0.02), QStringLiteral("-0,02"));
    EXPECT_EQ(artikelen::PrijsTekst(123.4), QStringLiteral("123,40"));
}

TEST(LeesPrijs, ReadsTheDecimalCommaAndThousandsPoints)
{
    // Blank text means no price, unlike "0" further on, which is a real price of zero.
    EXPECT_FALSE(artikelen::LeesPrijs(QString()));
    EXPECT_FALSE(artikelen::LeesPrijs(QStringLiteral("  ")));
    EXPECT_DOUBLE_EQ(*artikelen::LeesPrijs(QStringLiteral("11,90")), 11.90);
    EXPECT_DOUBLE_EQ(*artikelen::LeesPrijs(QStringLiteral("1.234,50")), 1234.50);
    EXPECT_DOUBLE_EQ(*artikelen::LeesPrijs(QStringLiteral("0")), 0.0);
    // A second comma makes the whole text unreadable; the part before it is not used.
    EXPECT_FALSE(artikelen::LeesPrijs(QStringLiteral("1,2,3")));
}

TEST(ZoekFilter, BeginsWithTheTextTakenLiterallyAndAddsTheType)
{
    using artikelzoeken::Beperking;
    // The closing star is the wildcard for "begins with". A quote in the text is doubled so that
    // it does not end the quoted value, and AND appears only when there is both a text and a type.
    const struct {
        const char *tekst;
        Beperking beperking;
        const char *filter;
    } gevallen[] = {
        {"", Beperking::Geen, ""},
        {"", Beperking::AlleenSorteringen, "Type = 'S'"},
        {"", Beperking::AlleenArtikelen, "Type = 'N'"},
        {"BR", Beperking::Geen, "Omschrijving = 'BR*'"},
        {"KR", Beperking::AlleenSorteringen, "Omschrijving = 'KR*' AND Type = 'S'"},
        {"BR", Beperking::AlleenArtikelen, "Omschrijving = 'BR*' AND Type = 'N'"},
        {"O'N", Beperking::Geen, "Omschrijving = 'O''N*'"},
        {"A*", Beperking::Geen, "Omschrijving = 'A**'"},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(artikelzoeken::ZoekFilter(QString::fromLatin1(g.tekst), g.beperking), QString::fromLatin1(g.filter));
}

TEST(ZoekWoorden, SplitAtEverySingleSpaceFiveAtMost)
{
    // The list is always filled up to five words. A sixth piece counts even when it is empty, so a
    // space after the fifth word is already too many; the fifth place is then emptied and four
    // words remain.
    const struct {
        const char *tekst;
        QStringList woorden;
        bool teVeel;
    } gevallen[] = {
        {"", {"", "", "", "", ""}, false},
        {"AB CD", {"AB", "CD", "", "", ""}, false},
        {"A  B", {"A", "", "B", "", ""}, false},
        {"a b c d e", {"a", "b", "c", "d", "e"}, false},
        {"a b c d e f", {"a", "b", "c", "d", ""}, true},
        {"a b c d e ", {"a", "b", "c", "d", ""}, true},
        {" a", {"", "a", "", "", ""}, false},
    };
    for (const auto &g : gevallen) {
        const artikelzoeken::ZoekWoorden z = artikelzoeken::SplitsWoorden(QString::fromLatin1(g.tekst));
        EXPECT_EQ(z.woorden, g.woorden) << g.tekst;
        EXPECT_EQ(z.teVeel, g.teVeel) << g.tekst;
    }
    EXPECT_EQ(artikelzoeken::TeVeelWoordenMelding(), QStringLiteral("Max. 5 zoekarg. gescheiden door spaties ingeven!"));
}

TEST(ZoekWoorden, EachWordBecomesAPatternThatMatchesItselfOnly)
{
    EXPECT_EQ(artikelzoeken::WoordPatroon(QString()), QStringLiteral("%%"));
    EXPECT_EQ(artikelzoeken::WoordPatroon(QStringLiteral("ab")), QStringLiteral("%ab%"));
    // The percent sign, the underscore and the backslash each get a backslash in front, so that
    // only the outer percent signs work as wildcards.
    EXPECT_EQ(artikelzoeken::WoordPatroon(QStringLiteral("5%_x\\")), QStringLiteral("%5\\%\\_x\\\\%"));
    // Unlike in ZoekFilter, the quote is not doubled here.
    EXPECT_EQ(artikelzoeken::WoordPatroon(QStringLiteral("o'n")), QStringLiteral("%o'n%"));
}

TEST_F(Artikelen, TheWordSearchFindsEveryWordInAnyOrderAndCase)
{
    // Added out of code order, while the results are expected by ascending code. Articles 5 and 6,
    // and 8 and 9, are pairs that an unescaped percent sign or underscore would both match.
    voegToe(4, QStringLiteral("XABX CDY"));
    voegToe(2, QStringLiteral("CD AB"));
    voegToe(3, QStringLiteral("AB"));
    voegToe(7);  // no description
    voegToe(5, QStringLiteral("50% KORTING"));
    voegToe(6, QStringLiteral("500 KORTING"));
    voegToe(8, QStringLiteral("A_B"));
    voegToe(9, QStringLiteral("AXB"));
    voegToe(10, QStringLiteral("O'NEIL BROOD"));
    voegToe(11, QStringLiteral("back\\slash"));
    // An empty word becomes "%%", which matches any description but not a missing one, so the
    // empty search lists all but article 7. Six times "ab" keeps four words and still finds 2, 3
    // and 4.
    const struct {
        const char *tekst;
        QList<int> codes;
    } gevallen[] = {
        {"AB CD", {2, 4}},
        {"cd ab", {2, 4}},
        {"", {2, 3, 4, 5, 6, 8, 9, 10, 11}},
        {"0%", {5}},
        {"a_b", {8}},
        {"o'n", {10}},
        {"\\", {11}},
        {"AB  CD", {2, 4}},
        {"ab ab ab ab ab ab", {2, 3, 4}},
        {"zz", {}},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(zoek(QString::fromLatin1(g.tekst)), g.codes) << g.tekst;
}

} // namespace
