// Sequence numbers drawn by two workstations at once, each a real process
// on the company folder: the prices' Grstvolgnr and the order lines'
// BestVolgNr are each drawn once, with no gap, and a workstation killed
// while it holds a drawn number stores nothing and loses no number.

#include "peer.h"
#include "receptfixture.h"

#include <QFile>

#include <algorithm>
#include <memory>

namespace {

class Volgnummers : public ReceptFixture {
protected:
    static constexpr int PerWerkplek = 150;

    std::unique_ptr<Peer> werkplek()
    {
        qputenv("VOLGNUMMERPEER_MAP", QFile::encodeName(BedrijfsMap()));
        // The helper's path below the build tree, as Peer takes it.
        auto p = std::make_unique<Peer>(QStringLiteral(VOLGNUMMERPEER).mid(testenv::binaryDir().size()));
        EXPECT_TRUE(p->started());
        return p;
    }
    static QList<int> nummers(const char *tabel, const char *veld)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        QList<int> uit;
        for (t.first(); !t.eof(); t.next())
            uit << t.fieldByName(QString::fromLatin1(veld)).asInteger();
        std::sort(uit.begin(), uit.end());
        return uit;
    }
    static QList<int> eenTotEnMet(int n)
    {
        QList<int> uit;
        for (int i = 1; i <= n; ++i)
            uit << i;
        return uit;
    }
};

TEST_F(Volgnummers, TwoWorkstationsAtOnceNeverDrawTheSameNumber)
{
    for (const char *soort : {"prijzen", "regels"}) {
        SCOPED_TRACE(soort);
        auto a = werkplek();
        auto b = werkplek();
        const QString opdracht = QStringLiteral("%1 %2").arg(QLatin1String(soort)).arg(PerWerkplek);
        a->send(opdracht);
        b->send(opdracht);
        EXPECT_TRUE(a->reply().startsWith(QStringLiteral("ok")));
        EXPECT_TRUE(b->reply().startsWith(QStringLiteral("ok")));
    }
    EXPECT_EQ(nummers("inkgsn", "Grstvolgnr"), eenTotEnMet(2 * PerWerkplek));
    EXPECT_EQ(nummers("bsl", "BestVolgNr"), eenTotEnMet(2 * PerWerkplek));
}

TEST_F(Volgnummers, AWorkstationKilledHoldingANumberLosesNone)
{
    auto a = werkplek();
    ASSERT_EQ(a->ask(QStringLiteral("prijzen 2")), QStringLiteral("ok 1 2"));
    auto b = werkplek();
    b->send(QStringLiteral("hang"));
    ASSERT_EQ(b->reply(), QStringLiteral("drawn 3"));
    // The other waits for the folder while the number is held...
    a->send(QStringLiteral("prijzen 1"));
    b->kill();
    // ...and gets it when the killed one's transaction is gone.
    EXPECT_EQ(a->reply(), QStringLiteral("ok 3"));
    EXPECT_EQ(nummers("inkgsn", "Grstvolgnr"), eenTotEnMet(3));
}

} // namespace
