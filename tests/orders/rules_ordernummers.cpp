// Order numbers from the company list, with real second processes: numbers
// reserved at the same time never meet, and one is given back only while
// nobody took a later one; a stale copy of the company record never lowers
// the counter.

#include "orders/ordernummers.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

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
    }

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
        p->start(QStringLiteral(NUMMERPEER), {map.path(), QString::number(bedrijf), QString::number(aantal)});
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
};

TEST_F(OrderNummers, ReservingRaisesTheCounterAndReturnsIt)
{
    EXPECT_EQ(orders::ReserveerOrderNummer(bedrijven, 1), 1200);
    EXPECT_EQ(orders::ReserveerOrderNummer(bedrijven, 1), 1201);
    EXPECT_EQ(Laatste(1), 1201);
    // A blank counter counts from 0; other companies keep theirs.
    EXPECT_EQ(orders::ReserveerOrderNummer(bedrijven, 2), 1);
    EXPECT_EQ(Laatste(1), 1201);
}

TEST_F(OrderNummers, AnUnknownCompanyGetsNoNumberAndChangesNothing)
{
    try {
        orders::ReserveerOrderNummer(bedrijven, 7);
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
    const int nummer = orders::ReserveerOrderNummer(bedrijven, 1);
    EXPECT_TRUE(orders::GeefOrderNummerTerug(bedrijven, 1, nummer));
    EXPECT_EQ(Laatste(1), 1199);
    // Given back once: a second give-back would lower a number not ours.
    EXPECT_FALSE(orders::GeefOrderNummerTerug(bedrijven, 1, nummer));
    EXPECT_EQ(Laatste(1), 1199);
}

TEST_F(OrderNummers, ANumberIsNotGivenBackOnceAnotherUserTookALaterOne)
{
    const int nummer = orders::ReserveerOrderNummer(bedrijven, 1);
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
