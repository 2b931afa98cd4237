// Order numbers from the company list, with real second processes: numbers
// reserved at the same time never meet, and one is given back only while
// nobody took a later one; a stale copy of the company record never lowers
// the counter.

#include "orders/ordernummers.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace db::fields;

class OrderNummers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        bedrijven.setPath(map.path());
        bedrijven.open();
        bedrijven.createTable(table("bdrksn", {integer("Nummer"), text("Naam", 40), integer("LaatsteOrderNummer")},
                                    "Nummer"));
        bedrijven.execSql(QStringLiteral("INSERT INTO bdrksn (Nummer, Naam, LaatsteOrderNummer) VALUES (1, 'Bakkerij', 1199)"));
        bedrijven.execSql(QStringLiteral("INSERT INTO bdrksn (Nummer, Naam, LaatsteOrderNummer) VALUES (2, 'Kwekerij', NULL)"));
        ASSERT_TRUE(QDir().mkpath(BedrijfsMap()));
        zarn.setPath(BedrijfsMap());
        zarn.open();
        zarn.createTable(table("ordhg", {integer("OrderNummer"), integer("DebiteurNummer")}, "OrderNummer"));
        zarn.createTable(table("ordrg", {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode")},
                               "OrderNummer;RegelNummer;ArtikelKode"));
    }

    QString BedrijfsMap() const { return map.filePath(QStringLiteral("1")); }
    void Order(int nummer) { zarn.execSql(QStringLiteral("INSERT INTO ordhg (OrderNummer) VALUES (%1)").arg(nummer)); }
    void Regel(int nummer)
    {
        zarn.execSql(QStringLiteral("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode) VALUES (%1, 1, 10)").arg(nummer));
    }
    void ZetLaatste(int bedrijf, int laatste)
    {
        bedrijven.execSql(QStringLiteral("UPDATE bdrksn SET LaatsteOrderNummer = %1 WHERE Nummer = %2").arg(laatste).arg(bedrijf));
    }
    int Reserveer(int bedrijf) { return orders::ReserveerOrderNummer(bedrijven, bedrijf, zarn); }

    int Laatste(int bedrijf)
    {
        db::Query q(&bedrijven, QStringLiteral("SELECT LaatsteOrderNummer FROM bdrksn WHERE Nummer = :n"));
        q.paramByName(QStringLiteral("n")).setAsInteger(bedrijf);
        q.open();
        return q.fieldByName(QStringLiteral("LaatsteOrderNummer")).asInteger();
    }

    // A second user that reserves `aantal` numbers once it is told to go.
    std::unique_ptr<QProcess> StartPeer(int bedrijf, int aantal)
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(NUMMERPEER), {map.path(), QString::number(bedrijf), QString::number(aantal), BedrijfsMap()});
        EXPECT_TRUE(p->waitForStarted(10000));
        EXPECT_TRUE(p->waitForReadyRead(10000));
        EXPECT_EQ(p->readLine().trimmed(), "ready");
        return p;
    }

    static QList<int> Nummers(QProcess &p)
    {
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
        QList<int> out;
        for (const QByteArray &r : p.readAllStandardOutput().split('\n'))
            if (!r.trimmed().isEmpty())
                out << r.trimmed().toInt();
        return out;
    }

    static void Go(QProcess &p)
    {
        p.write("go\n");
        p.waitForBytesWritten(10000);
    }

    QTemporaryDir map;
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database bedrijven{&sessie, QStringLiteral("ZarnBedrijfDatabase")};
    db::Database zarn{&sessie, QStringLiteral("ZarnDatabase")};
};

TEST_F(OrderNummers, ReservingRaisesTheCounterAndReturnsIt)
{
    EXPECT_EQ(Reserveer(1), 1200);
    EXPECT_EQ(Reserveer(1), 1201);
    EXPECT_EQ(Laatste(1), 1201);
    // A blank counter counts from 0; other companies keep theirs.
    EXPECT_EQ(Reserveer(2), 1);
    EXPECT_EQ(Laatste(1), 1201);
}

TEST_F(OrderNummers, NumbersThatOrdersAlreadyHaveArePassedOver)
{
    const struct {
        const char *wat;
        int laatste;
        QList<int> orders, regels;  // stored headers, lines without a header
        QList<int> verwacht;        // three reservations in a row
    } gevallen[] = {
        {"counter ahead", 1199, {1100, 1199}, {}, {1200, 1201, 1202}},
        {"counter behind", 1199, {1200, 1201, 1203}, {}, {1202, 1204, 1205}},
        {"typed back to 0", 0, {1, 2, 3, 4, 5, 6}, {}, {7, 8, 9}},
        {"a line's number counts too", 1199, {1200}, {1201, 1202}, {1203, 1204, 1205}},
        {"a gap stays", 1199, {1201}, {1202}, {1200, 1203, 1204}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.wat);
        zarn.execSql(QStringLiteral("DELETE FROM ordhg"));
        zarn.execSql(QStringLiteral("DELETE FROM ordrg"));
        for (int n : g.orders)
            Order(n);
        for (int n : g.regels)
            Regel(n);
        ZetLaatste(1, g.laatste);
        QList<int> gekregen;
        for (int i = 0; i < 3; ++i) {
            gekregen << Reserveer(1);
            // The counter is left on the number given, which can be given back.
            EXPECT_EQ(Laatste(1), gekregen.last());
        }
        EXPECT_EQ(gekregen, g.verwacht);
        EXPECT_FALSE(bedrijven.inTransaction());
    }
    EXPECT_TRUE(orders::GeefOrderNummerTerug(bedrijven, 1, 1204));
    EXPECT_EQ(Laatste(1), 1203);
}

TEST_F(OrderNummers, AnOrderWrittenInTheCompanysOpenTransactionIsPassedOver)
{
    // As the auction run does: each header is written before the next
    // number is reserved, all in one transaction of the company database.
    ZetLaatste(1, 1199);
    Order(1201);
    zarn.startTransaction();
    const int eerste = Reserveer(1);
    Order(eerste);
    Order(eerste + 2);
    const int tweede = Reserveer(1);
    zarn.rollback();
    EXPECT_EQ(eerste, 1200);
    EXPECT_EQ(tweede, 1203);
}

TEST_F(OrderNummers, AnUnknownCompanyGetsNoNumberAndChangesNothing)
{
    try {
        Reserveer(7);
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), "Company 7 not found in the company list");
    }
    EXPECT_FALSE(bedrijven.inTransaction());
    EXPECT_EQ(Laatste(1), 1199);
}

TEST_F(OrderNummers, TwoProcessesReservingAThousandEachGetTwoThousandDifferentNumbers)
{
    auto a = StartPeer(1, 1000);
    auto b = StartPeer(1, 1000);
    Go(*a);
    Go(*b);
    const QList<int> vanA = Nummers(*a);
    const QList<int> vanB = Nummers(*b);
    ASSERT_EQ(vanA.size(), 1000);
    ASSERT_EQ(vanB.size(), 1000);
    QSet<int> alle(vanA.begin(), vanA.end());
    alle.unite(QSet<int>(vanB.begin(), vanB.end()));
    EXPECT_EQ(alle.size(), 2000);
    // Consecutive, no gap: 1200 .. 3199.
    for (int n = 1200; n < 3200; ++n)
        EXPECT_TRUE(alle.contains(n)) << n;
    // Each process sees its own numbers rise.
    for (int i = 1; i < 1000; ++i) {
        EXPECT_LT(vanA[i - 1], vanA[i]);
        EXPECT_LT(vanB[i - 1], vanB[i]);
    }
    EXPECT_EQ(Laatste(1), 3199);
}

TEST_F(OrderNummers, ANumberIsGivenBackWhileItIsTheLast)
{
    const int nummer = Reserveer(1);
    EXPECT_TRUE(orders::GeefOrderNummerTerug(bedrijven, 1, nummer));
    EXPECT_EQ(Laatste(1), 1199);
    // Given back once: a second give-back would lower a number not ours.
    EXPECT_FALSE(orders::GeefOrderNummerTerug(bedrijven, 1, nummer));
    EXPECT_EQ(Laatste(1), 1199);
}

TEST_F(OrderNummers, ANumberIsNotGivenBackOnceAnotherUserTookALaterOne)
{
    const int nummer = Reserveer(1);
    auto ander = StartPeer(1, 1);
    Go(*ander);
    EXPECT_EQ(Nummers(*ander), QList<int>{nummer + 1});
    EXPECT_FALSE(orders::GeefOrderNummerTerug(bedrijven, 1, nummer));
    EXPECT_EQ(Laatste(1), nummer + 1);
    // The other user gives his back: it was still the last.
    EXPECT_TRUE(orders::GeefOrderNummerTerug(bedrijven, 1, nummer + 1));
    EXPECT_EQ(Laatste(1), nummer);
}

TEST_F(OrderNummers, AStaleCopyOfTheCompanyRecordNeverLowersTheCounter)
{
    db::Table konstanten(&bedrijven, orders::BedrijfsKonstantenTabelNaam);
    konstanten.open();
    ASSERT_TRUE(konstanten.findKey({1}));
    EXPECT_EQ(konstanten.fieldByName(QStringLiteral("LaatsteOrderNummer")).asInteger(), 1199);
    auto ander = StartPeer(1, 5);
    Go(*ander);
    EXPECT_EQ(Nummers(*ander).size(), 5);
    // The record as the window closes it (edit and post, nothing changed),
    // and with another field changed: the counter stays where the other
    // user left it.
    konstanten.edit();
    konstanten.post();
    EXPECT_EQ(Laatste(1), 1204);
    konstanten.edit();
    konstanten.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Bakkerij de Korenschoof"));
    konstanten.post();
    EXPECT_EQ(Laatste(1), 1204);
    EXPECT_EQ(konstanten.fieldByName(QStringLiteral("LaatsteOrderNummer")).asInteger(), 1204);
}

} // namespace
