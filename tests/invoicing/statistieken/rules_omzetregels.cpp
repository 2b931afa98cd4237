// The turnover statistics and the invoice register read back: the
// three-column comparison per customer and group, the chart's totals per
// group, the purge of old years and the emptying of the register.

#include "invoicing/statistieken/omzetregels.h"
#include "invoicing/invoicetables.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include "statistiekfixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Runs the turnover and register functions on a database in a temporary folder, filled row by row
// by each test and read back through queries. The summary tests go from omzstat rows through
// BerekenOmzetSummary to omzsum, which Summary() turns into one string per row; the chart tests
// read returned points, and the purge tests look at what is left in the table. Dates, customer
// bounds and colours are tested without a database. PrintTo makes googletest show a QString as
// readable text in a failure; it stands outside the anonymous namespace so that it is found
// through the type of its argument.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace db::fields;
using namespace statistiekfixture;
using namespace statistieken;

QString S(const char *t) { return QString::fromUtf8(t); }
// Takes day, month, year, the order in which the dates are written on screen, where QDate wants
// the year first.
QDate D(int d, int m, int j) { return QDate(j, m, d); }

// googletest builds a new object for each test, so every test starts with its own folder and with
// tables that hold nothing but the two groups of SetUp.
class OmzetRegels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a usable folder there is no place for the database, so the set-up stops here.
        ASSERT_TRUE(map.isValid());
        // The path has to be set before open(), which uses it.
        bedrijf.setPath(map.path());
        bedrijf.open();
        // The three invoicing tables take their definition from the catalogue the program itself
        // registers, so a changed column reaches these tests too. The group table is spelled out
        // below with just three columns.
        core::TableCatalog catalogus;
        invoicing::registerInvoiceTables(catalogus);
        for (const char *t : {"omzstat", "omzsum", "ftrrgr"})
            bedrijf.createTable(*catalogus.table(S(t)));
        bedrijf.createTable(table("artgpn", {text("Kode", 6), text("ProduktieGroepKode", 6), text("Omschrijving", 30)},
                                  "Kode"));
        // BR and GE are the known groups. Tests use codes such as XX and ZZ, which have no row
        // here, for a group that is gone.
        Groep(bedrijf, S("BR"), S("Brood"));
        Groep(bedrijf, S("GE"), S("Gebak"));
    }

    // Every summary row as "klant naam groep omschrijving aPM bPM aPJ bPJ aVJ bVJ".
    QStringList Summary()
    {
        // The order by customer and group makes the result comparable as a list, whatever order
        // the rows were written in.
        db::Query q(&bedrijf, S("SELECT * FROM omzsum ORDER BY DebiteurNummer, ArtikelgroepKode"));
        q.open();
        QStringList r;
        for (; !q.eof(); q.next()) {
            QStringList c;
            // Naming the columns fixes their place in the string, independent of the order in the
            // table. Numbers come out as text with a decimal comma, as in "10,5".
            for (const char *f : {"DebiteurNummer", "DebiteurNaam", "ArtikelgroepKode", "ArtikelgroepOmschrijving",
                                  "AantalPM", "BedragPM", "AantalPJ", "BedragPJ", "AantalVJ", "BedragVJ"})
                c << q.fieldByName(S(f)).asString();
            r << c.join(u' ');
        }
        return r;
    }
    static OmzetSelectie Selectie(QDate van, QDate tm, int jaar)
    {
        // The comparison period is derived from both ends of the chosen one: 01-03-2005 to
        // 31-03-2005 gives 01-03-2004 to 31-03-2004. The year is passed separately because the
        // period may run over more than one.
        return {van, tm, VorigJaar(van), VorigJaar(tm), jaar};
    }

    // Members are destroyed in reverse order, so the database goes first, then the session it
    // points to, and the folder with the files last. Keep this order.
    QTemporaryDir map;
    db::Session sessie;
    db::Database bedrijf{&sessie, S("Bedrijf")};
};

TEST(VorigJaarTest, IsTheSameDateAYearEarlierWithTheLeapDayOnTheTwentyEighth)
{
    EXPECT_EQ(VorigJaar(D(15, 3, 2005)), D(15, 3, 2004));
    EXPECT_EQ(VorigJaar(D(31, 12, 2005)), D(31, 12, 2004));
    EXPECT_EQ(VorigJaar(D(29, 2, 2008)), D(28, 2, 2007));
    EXPECT_EQ(VorigJaar(D(29, 2, 2000)), D(28, 2, 1999));
    // An invalid date stays invalid instead of turning into some real day.
    EXPECT_FALSE(VorigJaar(QDate()).isValid());
}

TEST_F(OmzetRegels, PeriodYearAndPreviousYearEachCountTheirOwnRowsAndEveryPairGetsARow)
{
    // For customer 5 and BR the period column takes the March row (2 and 10.5), the year column
    // adds July (5 and 17.75), and the previous-year column takes March 2004 (4 and 8). The row of
    // 100 falls in July 2004 and so in none of the three.
    Omzet(bedrijf, 5, S("BR"), D(15, 3, 2005), 2, 10.5, S("Jansen"));
    Omzet(bedrijf, 5, S("BR"), D(15, 7, 2005), 3, 7.25);
    Omzet(bedrijf, 5, S("BR"), D(15, 3, 2004), 4, 8, S("Jansen-Oud"));   // the pair's first row names it
    Omzet(bedrijf, 5, S("BR"), D(15, 7, 2004), 100, 100);   // previous year, outside its period
    Omzet(bedrijf, 5, S("GE"), D(15, 3, 2003), 1, 1);        // in nothing, still a row of zeros
    // January lies outside the March period but inside 2005, which gives 0 in the period column
    // and 1 and 2,5 in the year column.
    Omzet(bedrijf, 7, S("XX"), D(1, 1, 2005), 1, 2.5);       // a group that is gone
    BerekenOmzetSummary(bedrijf, Selectie(D(1, 3, 2005), D(31, 3, 2005), 2005));
    EXPECT_EQ(Summary(), QStringList({S("5 Jansen-Oud BR Brood 2 10,5 5 17,75 4 8"), S("5 Klant 5 GE Gebak 0 0 0 0 0 0"),
                                      S("7 Klant 7 XX Onbekend 0 0 1 2,5 0 0")}));
}

TEST_F(OmzetRegels, APeriodOverTheYearsEndCountsOnlyTheChosenYearInThePeriodColumn)
{
    // The four amounts are powers of two, so a sum tells which rows went into it. December 2004
    // lies in the period but not in the chosen year, and after the end of the comparison period,
    // so its 1 appears nowhere. December 2003 lies in the comparison period but not in 2004, so
    // its 4 drops out as well.
    Omzet(bedrijf, 1, S("BR"), D(15, 12, 2004), 1, 1);
    Omzet(bedrijf, 1, S("BR"), D(15, 1, 2005), 2, 2);
    Omzet(bedrijf, 1, S("BR"), D(15, 12, 2003), 4, 4);
    Omzet(bedrijf, 1, S("BR"), D(15, 1, 2004), 8, 8);
    BerekenOmzetSummary(bedrijf, Selectie(D(1, 12, 2004), D(31, 1, 2005), 2005));
    // PM: January 2005 only; PJ: 2005; VJ: the rows of 2004 in 01-12-2003 .. 31-01-2004.
    EXPECT_EQ(Summary(), QStringList({S("1 Klant 1 BR Brood 2 2 2 2 8 8")}));
}

TEST_F(OmzetRegels, ALeapDayPeriodComparesWithTheTwentyEighthOfTheYearBefore)
{
    // Both ends of the comparison period become 28-02-2007. The row of 1 March 2007 would add 4 to
    // the last column if the leap day moved forward instead.
    Omzet(bedrijf, 1, S("BR"), D(29, 2, 2008), 1, 1);
    Omzet(bedrijf, 1, S("BR"), D(28, 2, 2007), 2, 2);
    Omzet(bedrijf, 1, S("BR"), D(1, 3, 2007), 4, 4);
    BerekenOmzetSummary(bedrijf, Selectie(D(29, 2, 2008), D(29, 2, 2008), 2008));
    EXPECT_EQ(Summary(), QStringList({S("1 Klant 1 BR Brood 1 1 1 1 2 2")}));
}

TEST_F(OmzetRegels, TheSummaryStartsEmptyAndAnEmptyStatisticGivesNoRows)
{
    // A leftover row of an earlier run: it has to be gone afterwards even though there is no
    // turnover to replace it.
    bedrijf.execSql(S("INSERT INTO omzsum (DebiteurNummer, ArtikelgroepKode) VALUES (9, 'OUD')"));
    BerekenOmzetSummary(bedrijf, Selectie(D(1, 1, 2005), D(31, 12, 2005), 2005));
    EXPECT_TRUE(Summary().isEmpty());
}

TEST_F(OmzetRegels, PurgingRemovesTheYearAndEarlierAndKeepsLaterYears)
{
    Omzet(bedrijf, 1, S("BR"), D(31, 12, 2003), 1, 1);
    Omzet(bedrijf, 1, S("BR"), D(31, 12, 2004), 1, 1);
    Omzet(bedrijf, 1, S("GE"), D(1, 1, 2005), 1, 1);
    Omzet(bedrijf, 2, S("GE"), D(1, 6, 2006), 1, 1);
    // The given year is included: 31-12-2004 goes and 01-01-2005 stays. The result is the number
    // of rows removed.
    EXPECT_EQ(OpschonenOmzet(bedrijf, 2004), 2);
    db::Query q(&bedrijf, S("SELECT Datum FROM omzstat ORDER BY Datum"));
    q.open();
    QStringList datums;
    for (; !q.eof(); q.next())
        datums << q.fieldByName(S("Datum")).asString();
    EXPECT_EQ(datums, QStringList({S("01-01-2005"), S("01-06-2006")}));
    EXPECT_EQ(OpschonenOmzet(bedrijf, 1990), 0);
    // A year beyond the data clears the two rows that were left; the year 1990 before it matched
    // nothing and gave 0.
    EXPECT_EQ(OpschonenOmzet(bedrijf, 9999), 2);
    EXPECT_EQ(Aantal(bedrijf, S("omzstat")), 0);
}

TEST_F(OmzetRegels, APurgeThatFailsHalfwayRemovesNothing)
{
    // One row per year, with the quantity 666 marking the row of 2003 that the trigger refuses to
    // delete.
    for (int j = 2000; j <= 2004; ++j)
        Omzet(bedrijf, 1, S("BR"), D(1, 1, j), j == 2003 ? 666 : 1, 1);
    // A row that refuses to go stops the purge on its way through the years.
    bedrijf.execSql(S("CREATE TRIGGER weigeren BEFORE DELETE ON omzstat WHEN old.Aantal = 666 "
                      "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    EXPECT_THROW(OpschonenOmzet(bedrijf, 2004), db::DbError);
    // Five rows left means that whatever was deleted before the refusal was put back.
    EXPECT_EQ(Aantal(bedrijf, S("omzstat")), 5);
    // An open transaction would carry over into later work on this database, so the failure has to
    // close it as well.
    EXPECT_FALSE(bedrijf.inTransaction());
}

TEST_F(OmzetRegels, TheRegisterSelectionTakesBothEndsInNumberOrder)
{
    // The invoices are entered out of number order and two of them lie exactly on the ends of
    // 2005, so both the sorting and the inclusive bounds show in the result.
    Register(bedrijf, 1003, D(1, 1, 2005), 5, S("Jansen"), {1, 0, 0, 0, 1});
    Register(bedrijf, 1001, D(31, 12, 2005), 6, S("Pietersen"), {2, 0, 0, 0, 2});
    Register(bedrijf, 1002, D(31, 12, 2004), 6, S("Pietersen"), {4, 0, 0, 0, 4});
    Register(bedrijf, 1004, D(1, 1, 2006), 6, S("Pietersen"), {8, 0, 0, 0, 8});
    // A reversed period and one without a start date give an empty selection, not an error.
    const struct {
        QDate van, tm;
        QList<int> nummers;
    } gevallen[] = {
        {D(1, 1, 2005), D(31, 12, 2005), {1001, 1003}},
        {D(31, 12, 2004), D(1, 1, 2006), {1001, 1002, 1003, 1004}},
        {D(31, 12, 2005), D(1, 1, 2005), {}},   // reversed
        {QDate(), D(1, 1, 2005), {}},
    };
    for (const auto &g : gevallen) {
        auto q = FaktuurRegisterSelectie(bedrijf, g.van, g.tm);
        // The selection is handed over unopened; the caller opens it before reading.
        q->open();
        QList<int> nummers;
        for (; !q->eof(); q->next())
            nummers << q->fieldByName(S("FaktuurNummer")).asInteger();
        EXPECT_EQ(nummers, g.nummers) << g.van.toString().toStdString();
    }
}

TEST_F(OmzetRegels, EmptyingTheRegisterLeavesNoRows)
{
    Register(bedrijf, 1, D(1, 1, 2005), 5, S("Jansen"), {1, 0, 0, 0, 1});
    Register(bedrijf, 2, D(1, 1, 2005), 5, S("Jansen"), {1, 0, 0, 0, 1});
    OpschonenFaktuurRegister(bedrijf);
    EXPECT_EQ(Aantal(bedrijf, S("ftrrgr")), 0);
}

TEST(KlantGrensTest, ATextThatIsNoNumberGivesTheDefault)
{
    // The -1 passed as default cannot be confused with a number in the table. Spaces around a
    // number are accepted (" 7 " gives 7), while "1.5" counts as no number and is not cut to 1.
    const struct {
        const char *tekst;
        qint64 verwacht;
    } gevallen[] = {{"12", 12}, {" 7 ", 7}, {"", -1}, {"abc", -1}, {"1.5", -1}, {"99999999", 99999999}};
    for (const auto &g : gevallen)
        EXPECT_EQ(KlantGrens(S(g.tekst), -1), g.verwacht) << g.tekst;
}

TEST_F(OmzetRegels, ChartPointsAreGroupTotalsRoundedHalfToEvenWithoutZeroTotals)
{
    Groep(bedrijf, S("A1"), S("Twee en half"));
    Groep(bedrijf, S("A2"), S("Drie en half"));
    Groep(bedrijf, S("A3"), S("Nul"));
    Groep(bedrijf, S("A4"), S("Min"));
    Groep(bedrijf, S("A5"), QString());   // no description
    Groep(bedrijf, S("A6"), S("Groot"));
    // A half goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4, and A6 with 1000 + 235.5 =
    // 1235.5 becomes 1236. The two rows of A3 cancel out, so that group gets no point.
    Omzet(bedrijf, 1, S("A1"), D(1, 2, 2005), 1, 2.5);
    Omzet(bedrijf, 1, S("A2"), D(1, 2, 2005), 1, 3.5);
    Omzet(bedrijf, 1, S("A3"), D(1, 2, 2005), 1, 10);
    Omzet(bedrijf, 2, S("A3"), D(1, 2, 2005), 1, -10);
    Omzet(bedrijf, 1, S("A4"), D(1, 2, 2005), 1, -7.25);
    Omzet(bedrijf, 1, S("A5"), D(1, 2, 2005), 1, 1);
    Omzet(bedrijf, 1, S("A6"), D(1, 2, 2005), 1, 1000);
    Omzet(bedrijf, 2, S("A6"), D(2, 2, 2005), 1, 235.5);
    Omzet(bedrijf, 1, S("ZZ"), D(1, 2, 2005), 4, 4);     // a group that is gone
    Omzet(bedrijf, 1, S("A1"), D(1, 2, 2006), 1, 50);    // outside the period
    // The other fields keep their defaults, which take in both customers and plot amounts instead
    // of quantities.
    GrafiekSelectie s;
    s.periodeVan = D(1, 1, 2005);
    s.periodeTotEnMet = D(31, 12, 2005);
    QStringList punten;
    for (const GrafiekPunt &p : OmzetPerArtikelgroep(bedrijf, s))
        punten << p.label + S("=") + QString::number(p.waarde);
    // The points follow the group code. A5 has no description and ZZ no group row; both are
    // labelled ONBEKEND yet stay separate points, because totals are made per code and not per
    // label.
    EXPECT_EQ(punten, QStringList({S("Twee en half=2"), S("Drie en half=4"), S("Min=-7"), S("ONBEKEND=1"),
                                   S("Groot=1236"), S("ONBEKEND=4")}));
}

TEST_F(OmzetRegels, ChartSelectionByCustomerGroupAndPeriodWithQuantities)
{
    // Quantities 1, 2, 4 and 8 show which rows were counted; the 4 lies one day after the period
    // and must not turn up.
    Omzet(bedrijf, 1, S("BR"), D(1, 1, 2005), 1, 100);
    Omzet(bedrijf, 2, S("BR"), D(31, 12, 2005), 2, 100);
    Omzet(bedrijf, 3, S("BR"), D(1, 1, 2006), 4, 100);
    Omzet(bedrijf, 3, S("GE"), D(1, 6, 2005), 8, 100);
    // Group bounds compare as text: "C" sorts after BR and leaves Gebak, a space sorts before any
    // letter, and BS to GD falls between the two codes. An empty bound does not limit that side.
    const struct {
        qint64 kv, kt;
        const char *gv, *gt;
        QStringList punten;
    } gevallen[] = {
        {0, 99999999, "", "", {S("Brood=3"), S("Gebak=8")}},
        {2, 3, "", "", {S("Brood=2"), S("Gebak=8")}},
        {1, 1, "", "", {S("Brood=1")}},
        {0, 99999999, "C", "", {S("Gebak=8")}},
        {0, 99999999, " ", "BR", {S("Brood=3")}},
        {0, 99999999, "BS", "GD", {}},
    };
    for (const auto &g : gevallen) {
        // The closing false asks for quantities; the amounts are 100 in every row and would give
        // other points.
        GrafiekSelectie s{D(1, 1, 2005), D(31, 12, 2005), g.kv, g.kt, S(g.gv), S(g.gt), false};
        QStringList punten;
        for (const GrafiekPunt &p : OmzetPerArtikelgroep(bedrijf, s))
            punten << p.label + S("=") + QString::number(p.waarde);
        EXPECT_EQ(punten, g.punten) << g.kv << "-" << g.kt << " " << g.gv << "-" << g.gt;
    }
}

TEST(GrafiekKleurTest, TheEighteenthPointTakesTheFirstColourAgain)
{
    EXPECT_EQ(GrafiekKleur(0), 0x000080u);
    // Index 16 is the last of seventeen colours, so 17 starts again at the first and 18 gives the
    // second.
    EXPECT_EQ(GrafiekKleur(16), 0xC0C0C0u);
    EXPECT_EQ(GrafiekKleur(17), GrafiekKleur(0));
    EXPECT_EQ(GrafiekKleur(18), 0x0000FFu);
}

} // namespace
