// The table statistics: order lines grouped per table and delivery date
// with their signs, table 0 for a line without table, text lines left out,
// the hours joined in, and the figures of the report.

#include "../uren/urenmap.h"

#include "invoicing/tafelstatistiek/tafelstatistiekregels.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tafelstatistiek::Rij;
using namespace db::fields;

const QDate Dag(2026, 4, 1);

// Each test fills order lines and hours in a fresh set of tables, calls the grouping directly and
// compares the rows it returns, without a window or a report in between.
class TafelStatistiekRegels : public UrenMap {
protected:
    void SetUp() override
    {
        UrenMap::SetUp();
        // The order-line fields the statistics read.
        zarn.createTable(table("ordrg",
                               {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode"),
                                date("AfleverDatum"), text("Type", 1), text("BRCKode", 1), real("Aantal"),
                                real("Prijs"), integer("TafelNr")},
                               "OrderNummer;RegelNummer;ArtikelKode"));
    }

    // Adds one order line. Order and article number are fixed, so tests vary only what the
    // statistics depend on. The table is a QVariant because it may be null, and the defaults give
    // an ordinary line that counts positive.
    void regel(const QDate &datum, const QVariant &tafel, double aantal, double prijs, const char *brc = "B",
               const char *type = "N")
    {
        // The line number is the only part of the three-field key that changes, so it has to go up
        // before each insert to keep the key unique.
        ++m_regel;
        zarn.execSql(QStringLiteral("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, AfleverDatum, Type, "
                                    "BRCKode, Aantal, Prijs, TafelNr) VALUES (1, ?, 10, ?, ?, ?, ?, ?, ?)"),
                     {m_regel, datum.toString(Qt::ISODate), QString::fromLatin1(type), QString::fromLatin1(brc),
                      aantal, prijs, tafel});
    }
    void uren(const QDate &datum, int tafel, const QVariant &u) { urenRij(datum, tafel, QStringLiteral("Jan"), u); }
    // Without arguments this covers tables 0 to 99 on the single day Dag. The selection itself
    // takes the dates first and the tables after them, the reverse of the parameters here.
    QList<Rij> maak(int van = 0, int tot = 99, const QDate &begin = Dag, const QDate &eind = Dag)
    {
        return tafelstatistiek::MaakTafelStatistiek(zarn, {begin, eind, van, tot});
    }

    int m_regel = 0;
};

TEST_F(TafelStatistiekRegels, ACreditLineCountsNegativeAndTheHoursJoinIn)
{
    regel(Dag, 3, 4, 2.5);
    regel(Dag, 3, 1, 2.5, "C");
    uren(Dag, 3, 2.0);
    // The credit line is subtracted: 4 - 1 = 3 pieces and 3 x 2.5 = 7.5 turnover. The last figure
    // is the 2 hours of that table and day.
    EXPECT_EQ(maak(), (QList<Rij>{{3, Dag, 3, 7.5, 2}}));
    // 7.5 / 0.25 = 30, and divided by 2 hours that makes the norm 15,00.
    EXPECT_EQ(tafelstatistiek::StAantTekst(7.5, 0.25), "30");
    EXPECT_EQ(tafelstatistiek::NormTekst(7.5, 0.25, 2), "15,00");
}

TEST_F(TafelStatistiekRegels, ALineWithoutTableIsTableZeroAndTextLinesNeverCount)
{
    regel(Dag, QVariant(), 2, 1.5);
    // A line of type T is left out. Had it counted, table 5 would show 11 pieces and 87 turnover
    // instead of 2 and 6.
    regel(Dag, 5, 9, 9, "B", "T");
    regel(Dag, 5, 1, 3);
    // Code R counts positive just like B; among the codes used here only C turns the sign.
    regel(Dag, 5, 1, 3, "R");
    EXPECT_EQ(maak(), (QList<Rij>{{0, Dag, 2, 3, 0}, {5, Dag, 2, 6, 0}}));
    // Lines without a table belong to table 0, so a selection that starts at 1 drops them.
    EXPECT_EQ(maak(1, 99), (QList<Rij>{{5, Dag, 2, 6, 0}}));
}

TEST_F(TafelStatistiekRegels, HoursWithoutOrderLinesDoNotAppearAndEmptyHoursCountZero)
{
    regel(Dag, 1, 1, 1);
    regel(Dag.addDays(1), 2, 1, 1);
    uren(Dag, 1, QVariant());
    // Hours for table 4 have no order line to join, so they make no row of their own.
    uren(Dag, 4, 8.0);
    uren(Dag.addDays(1), 2, 3.5);
    EXPECT_EQ(maak(0, 99, Dag, Dag.addDays(1)), (QList<Rij>{{1, Dag, 1, 1, 0}, {2, Dag.addDays(1), 1, 1, 3.5}}));
}

TEST_F(TafelStatistiekRegels, BothEndsOfDatesAndTablesAreIncluded)
{
    // Five days times four tables give 20 lines, from one day and one table before the selection
    // to one day and one table after it. Two tables times three days remain, sorted by table first
    // and then by date.
    for (int d = -1; d <= 3; ++d)
        for (int t : {1, 2, 3, 4})
            regel(Dag.addDays(d), t, 1, 1);
    const QList<Rij> rijen = maak(2, 3, Dag, Dag.addDays(2));
    QStringList sleutels;
    for (const Rij &r : rijen)
        sleutels << QStringLiteral("%1/%2").arg(r.TafelNr).arg(r.Datum.day());
    EXPECT_EQ(sleutels, (QStringList{"2/1", "2/2", "2/3", "3/1", "3/2", "3/3"}));
}

TEST(TafelStatistiekFiguren, FactorsTypedAndStored)
{
    // A factor must be a number above zero because it is a divisor; a lone sign or comma is not a
    // number.
    for (const char *fout : {"", "abc", "0", "0,00", "-1", "-", ","})
        EXPECT_EQ(tafelstatistiek::FactorUitInvoer(QString::fromLatin1(fout)), std::nullopt) << fout;
    EXPECT_EQ(tafelstatistiek::FactorUitInvoer(QStringLiteral("0,215")), 0.215);
    // Neither 0.215 nor 1.005 can be held exactly in a double, and both are stored slightly too
    // low. Rounding the stored value directly would give 0,21 and 1,00, so these cases pin down
    // rounding by the decimal value.
    EXPECT_EQ(tafelstatistiek::FactorTekst(0.215), "0,22");
    EXPECT_EQ(tafelstatistiek::FactorTekst(1.005), "1,01");
    EXPECT_EQ(tafelstatistiek::FactorUitInstelling(QStringLiteral("0,3")), 0.3);
    // For a stored setting, unreadable or empty text gives the default 0.21, whereas typed text of
    // that kind gives no value at all.
    EXPECT_EQ(tafelstatistiek::FactorUitInstelling(QStringLiteral("veel")), 0.21);
    EXPECT_EQ(tafelstatistiek::FactorUitInstelling(QString()), 0.21);
}

TEST(TafelStatistiekFiguren, NormWithoutHoursIsTheLiteralText)
{
    // Zero hours must not be divided by. The fixed text has a point, while calculated norms have a
    // comma.
    EXPECT_EQ(tafelstatistiek::NormTekst(100, 0.21, 0), "0.00");
    // 21 / 0.21 = 100, and 100 / 4 hours = 25,00.
    EXPECT_EQ(tafelstatistiek::NormTekst(21, 0.21, 4), "25,00");
    EXPECT_EQ(tafelstatistiek::StAantTekst(1000000, 0.5), "2.000.000");
    EXPECT_EQ(tafelstatistiek::StAantTekst(-2.5, 0.25), "-10");
    // The turnover is rounded to four decimals before it is added up, with halves going away from
    // zero for negative amounts too.
    EXPECT_EQ(tafelstatistiek::OmzetVoorSom(1.23456), 1.2346);
    EXPECT_EQ(tafelstatistiek::OmzetVoorSom(-0.00005), -0.0001);
}

} // namespace
