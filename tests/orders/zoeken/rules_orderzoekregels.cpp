// The order search's rules: the items and their sort orders, the filter per
// field and comparison with the typed value taken as a value, and the
// defaults in Zarn.ini.

#include "orders/zoeken/orderzoekregels.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Orderzoeken, ItemsInListOrder)
{
    EXPECT_EQ(orderzoeken::ZoekveldItems(), (QStringList{"Adres", "AfleverDatum", "Klantnaam", "OrderNummer",
                                                          "Woonplaats", "Zoekveld1", "Zoekveld2"}));
    EXPECT_EQ(orderzoeken::Vergelijkingen(), (QStringList{">", ">=", "=", "<", "<="}));
}

TEST(Orderzoeken, TheSortOrderIsTheLastOfFiveLines)
{
    const QStringList regels = orderzoeken::ZoekSql(orderzoeken::Woonplaats).split(QLatin1Char('\n'));
    ASSERT_EQ(regels.size(), 5);
    EXPECT_EQ(regels[2], "WHERE");
    EXPECT_EQ(regels[3], "(D.DebiteurNummer = D1.DebiteurNummer) AND (D.Status < 4)");
    // Text ascends without regard to case, as the filter compares.
    EXPECT_EQ(regels[4], "ORDER BY D.ZarnDebiteurWoonplaats COLLATE NOCASE, D.ZarnDebiteurNaam COLLATE NOCASE, "
                         "D.ZarnDebiteurAdres COLLATE NOCASE, D.AfleverDatum, D.OrderNummer, "
                         "D1.Zoekveld1 COLLATE NOCASE, D1.Zoekveld2 COLLATE NOCASE");
    EXPECT_TRUE(orderzoeken::ZoekSql(orderzoeken::Zoekveld2)
                    .endsWith("ORDER BY D1.Zoekveld2 COLLATE NOCASE, D.OrderNummer, D.ZarnDebiteurNaam COLLATE NOCASE, "
                              "D.ZarnDebiteurAdres COLLATE NOCASE, D.ZarnDebiteurWoonplaats COLLATE NOCASE, "
                              "D.AfleverDatum, D1.Zoekveld1 COLLATE NOCASE"));
    // No search field: the order of "Klantnaam".
    EXPECT_EQ(orderzoeken::ZoekSql(-1), orderzoeken::ZoekSql(orderzoeken::Klantnaam));
}

TEST(Orderzoeken, FilterPerFieldAndComparison)
{
    using namespace orderzoeken;
    const struct {
        int veld, vergelijking;
        const char *tekst, *filter;
    } gevallen[] = {
        {OrderNummer, 1, "1200", "OrderNummer>=1200"},
        {OrderNummer, 2, "0042", "OrderNummer=42"},
        {OrderNummer, 0, "12A", ""},
        {AfleverDatum, 2, "12-05-2008", "AfleverDatum='12-05-2008'"},
        {AfleverDatum, 3, "12-05-20", ""},  // typed in part: the whole list
        {AfleverDatum, 3, "12-05-", ""},
        {AfleverDatum, 2, "31-02-2008", ""}, // no date
        {Klantnaam, 1, "B", "ZarnDebiteurNaam>='B'"},
        {Adres, 4, "DORPSSTRAAT 1", "ZarnDebiteurAdres<='DORPSSTRAAT 1'"},
        {Woonplaats, 0, "DEN BOSCH", "ZarnDebiteurWoonplaats>'DEN BOSCH'"},
        {Zoekveld1, 2, "BAKKER", "Zoekveld1='BAKKER'"},
        {Zoekveld2, 3, "AMS", "Zoekveld2<'AMS'"},
        // A quote is data, written twice; a star stays a star.
        {Klantnaam, 2, "O'NEIL", "ZarnDebiteurNaam='O''NEIL'"},
        {Klantnaam, 2, "B*", "ZarnDebiteurNaam='B*'"},
        // Nothing typed, or no item chosen: no filter.
        {Klantnaam, 2, "", ""},
        {-1, 2, "B", ""},
        {Klantnaam, -1, "B", ""},
        {7, 0, "B", ""},
        {Klantnaam, 5, "B", ""},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(Filter(g.veld, g.vergelijking, QString::fromLatin1(g.tekst)), QString::fromLatin1(g.filter))
            << g.veld << " " << g.vergelijking << " '" << g.tekst << "'";
}

TEST(Orderzoeken, DefaultsInZarnIni)
{
    QTemporaryDir map;
    const QString ini = map.filePath(QStringLiteral("Zarn.ini"));
    // No file, no entries: "Adres" and ">".
    orderzoeken::Standaard s = orderzoeken::LeesStandaard(ini);
    EXPECT_EQ(s.zoekveld, 0);
    EXPECT_EQ(s.vergelijking, 0);
    ASSERT_TRUE(orderzoeken::SchrijfStandaard(ini, {orderzoeken::Woonplaats, 4}));
    s = orderzoeken::LeesStandaard(ini);
    EXPECT_EQ(s.zoekveld, 4);
    EXPECT_EQ(s.vergelijking, 4);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(tekst.contains("[Zoeken Orders]")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains("idx1=4")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains("idx2=4")) << tekst.toStdString();
}

} // namespace
