// Order entry on a company of the database server from several PCs, each a
// process with a connection of its own: the order window here (user jan),
// programs with the order window elsewhere (order_peer, users piet and
// kees) and the order-number peer. Two PCs entering orders at once get
// distinct numbers and store every order whole; the second PC to change an
// order is refused, naming the first; a PC killed in the middle of a save
// leaves the order as it was or as it was saved, and another PC then
// changes and saves it.

#include "opgeslagenrijen.h"
#include "orderfixture.h"
#include "onderhoudkit.h"
#include "peer.h"

#include "platform/db/lockregistry.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

const QString OrderPeer = S("/tests/orders/order_peer");

class OrdersOpServer : public OrderVensterFixtureOp<ServerBedrijfFixture> {
protected:
    void SetUp() override
    {
        // The name others see as the holder of this program's locks.
        db::setConfiguredUserName(S("jan"));
        OrderVensterFixtureOp::SetUp();
    }
    void TearDown() override
    {
        OrderVensterFixtureOp::TearDown();
        db::setConfiguredUserName(QString());
    }
    // Another PC with the order window on this company.
    bool begin(Peer &pc, const char *gebruiker)
    {
        return pc.started() && pc.ask(S("gebruiker ") + S(gebruiker)) == S("ok") &&
               pc.ask(S("bedrijf 1 ") + server) == S("ok");
    }
    QStringList regels(int order) { return OpgeslagenRegels(HoofdDataModule->ZarnDatabase, order); }
    // The stored lines of an order, each of article 10 and this quantity.
    static QStringList zoveel(int aantalRegels, int aantal)
    {
        QStringList uit;
        for (int r = 1; r <= aantalRegels; ++r)
            uit << QStringLiteral("%1/10/N/%2").arg(r).arg(aantal);
        return uit;
    }
};

TEST_F(OrdersOpServer, TwoPcsEnteringOrdersAtOnceGetDistinctNumbersAndStoreEveryOrderWhole)
{
    ASSERT_TRUE(HoofdDataModule->ZarnDatabase->isServer());
    Peer piet(OrderPeer), kees(OrderPeer);
    ASSERT_TRUE(begin(piet, "piet"));
    ASSERT_TRUE(begin(kees, "kees"));
    struct Pc {
        Peer *peer;
        int klant, artikel, aantal;
        std::vector<int> orders;
    } pcs[] = {{&piet, 1, 10, 1, {}}, {&kees, 2, 11, 4, {}}};
    for (int i = 0; i < 8; ++i) {
        // Each step sent to both before either answer is read, so that the
        // two work at the same moment.
        for (Pc &pc : pcs)
            pc.peer->send(S("nieuw ") + QString::number(pc.klant));
        for (Pc &pc : pcs) {
            bool getal = false;
            const QString antwoord = pc.peer->reply();
            pc.orders.push_back(antwoord.toInt(&getal));
            ASSERT_TRUE(getal) << antwoord.toStdString();
        }
        for (int r = 1; r <= 3; ++r) {
            for (Pc &pc : pcs)
                pc.peer->send(QStringLiteral("regel %1 %2 %3").arg(r).arg(pc.artikel).arg(pc.aantal + r - 1));
            for (Pc &pc : pcs)
                ASSERT_EQ(pc.peer->reply(), S("ok"));
        }
        for (Pc &pc : pcs)
            pc.peer->send(S("opslaan"));
        for (Pc &pc : pcs)
            ASSERT_EQ(pc.peer->reply(), S("opgeslagen"));
    }
    std::set<int> nummers;
    for (const Pc &pc : pcs) {
        for (const int order : pc.orders) {
            nummers.insert(order);
            EXPECT_EQ(opgeslagen(QStringLiteral("SELECT DebiteurNummer FROM ordhg WHERE OrderNummer = %1").arg(order))
                          .toInt(),
                      pc.klant)
                << order;
            EXPECT_EQ(regels(order), (QStringList{QStringLiteral("1/%1/N/%2").arg(pc.artikel).arg(pc.aantal),
                                                  QStringLiteral("2/%1/N/%2").arg(pc.artikel).arg(pc.aantal + 1),
                                                  QStringLiteral("3/%1/N/%2").arg(pc.artikel).arg(pc.aantal + 2)}))
                << order;
        }
    }
    EXPECT_EQ(int(nummers.size()), 16) << "a number given twice";
    EXPECT_EQ(*nummers.begin(), 101);
    EXPECT_EQ(*nummers.rbegin(), 116);
    EXPECT_EQ(opgeslagen(S("SELECT COUNT(*) FROM ordhg")).toInt(), 16);
    EXPECT_EQ(opgeslagen(S("SELECT COUNT(*) FROM ordrg")).toInt(), 48);
    EXPECT_EQ(teller(), 116);
}

// Three PCs reserve numbers at the same moment, as order entry and the
// auction import do: every number once, none passed over.
TEST_F(OrdersOpServer, NumbersReservedByThreePcsAtOnceAreDistinctAndWithoutAGap)
{
    std::vector<std::unique_ptr<QProcess>> pcs;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(S(NUMMERPEER),
                 {core::companyListPlace(server), QString::number(Bedrijf), S("25"), BedrijfsMap()});
        ASSERT_TRUE(p->waitForStarted(10000));
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(20000));
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("ready"));
        pcs.push_back(std::move(p));
    }
    for (auto &p : pcs)
        p->write("\n");
    std::vector<int> nummers;
    for (auto &p : pcs) {
        ASSERT_TRUE(p->waitForFinished(30000));
        const QList<QByteArray> regels = p->readAll().trimmed().split('\n');
        ASSERT_EQ(regels.size(), 25) << regels.join('|').toStdString();
        for (const QByteArray &r : regels)
            nummers.push_back(r.toInt());
    }
    std::sort(nummers.begin(), nummers.end());
    std::vector<int> verwacht(75);
    for (int i = 0; i < 75; ++i)
        verwacht[i] = 101 + i;
    EXPECT_EQ(nummers, verwacht);
    EXPECT_EQ(teller(), 175);
}

TEST_F(OrdersOpServer, TheSecondPcToChangeAnOrderIsRefusedNamingTheFirst)
{
    // Customer 1 prints delivery notes: the order stays entered (1) when
    // saved, so a change asks nothing first.
    order(40, 1, 1);
    regel(40, 1, 10, "N", 2.5, 1, 1);
    Peer piet(OrderPeer), kees(OrderPeer);
    ASSERT_TRUE(begin(piet, "piet"));
    ASSERT_TRUE(begin(kees, "kees"));
    open();
    ASSERT_EQ(piet.ask(S("wijzig 40")), S("wijzigt"));
    typ("OrdersOrderNummerEdit", S("40"));
    klik("WijzigenBitbtn");
    EXPECT_EQ(texts(), QStringList{onderhoudkit::inUseBy(S("piet"))});
    EXPECT_TRUE(bladeren());
    EXPECT_EQ(kees.ask(S("wijzig 40")), onderhoudkit::inUseBy(S("piet")));
    ASSERT_EQ(piet.ask(S("regel 2 11 3")), S("ok"));
    ASSERT_EQ(piet.ask(S("opslaan")), S("opgeslagen"));
    EXPECT_EQ(regels(40), (QStringList{S("1/10/N/1"), S("2/11/N/3")}));

    // Free again: this PC changes it, and now the others are refused naming it.
    testenv::script().clear();
    klik("WijzigenBitbtn");
    ASSERT_TRUE(form->WijzigModus) << texts().join(u'|').toStdString();
    EXPECT_EQ(kees.ask(S("wijzig 40")), onderhoudkit::inUseBy(S("jan")));
    klik("AnnulerenBitBtn");
    EXPECT_TRUE(bladeren());
    EXPECT_EQ(kees.ask(S("wijzig 40")), S("wijzigt"));
}

// The window opened again on the same connection keeps its tables' caches
// from the first time (no temporary table made anew) and shows the order
// another PC saved in between, with its lines.
TEST_F(OrdersOpServer, TheWindowOpenedAgainShowsWhatAnotherPcSavedMeanwhile)
{
    order(40, 1, 1);
    regel(40, 1, 10, "N", 2.5, 1, 1);
    const auto tijdelijk = [] {
        auto st = HoofdDataModule->ZarnDatabase->connection().prepare(
            S("SELECT count(*) FROM pg_class WHERE relnamespace = pg_my_temp_schema() AND relkind = 'r'"));
        st->step();
        return st->columnInt64(0);
    };
    open();
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), S("40"));
    EXPECT_EQ(edit("ArtikelKodeEdit1")->text(), S("10"));
    klik("AfsluitenBitBtn");
    settle();
    ASSERT_FALSE(form);
    const qint64 tabellen = tijdelijk();
    Peer piet(OrderPeer);
    ASSERT_TRUE(begin(piet, "piet"));
    ASSERT_EQ(piet.ask(S("nieuw 2")), S("101"));
    ASSERT_EQ(piet.ask(S("regel 1 11 3")), S("ok"));
    ASSERT_EQ(piet.ask(S("opslaan")), S("opgeslagen"));
    open();
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), S("101"));
    EXPECT_EQ(edit("OrdersDebiteurNummerEdit")->text(), S("2"));
    EXPECT_EQ(edit("ArtikelKodeEdit1")->text(), S("11"));
    EXPECT_EQ(edit("AantalRichEdit1")->text(), S("3,000"));
    EXPECT_EQ(tijdelijk(), tabellen);
    QTest::mouseClick(control<QToolButton>("PriorButton"), Qt::LeftButton);
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), S("40"));
}

// Piet changes articles while jan types an order: each key typed reads the
// article afresh, so the next line shows the price and description piet
// stored, also of an article jan typed before; a line written before keeps
// what it was written with.
TEST_F(OrdersOpServer, ALineTypedAfterAnotherPcChangedItsArticleShowsTheFreshPriceAndName)
{
    open();
    klik("NieuwBitBtn");
    typ("OrdersDebiteurNummerEdit", S("2"));
    hoofdStap();
    settle();
    ASSERT_TRUE(form->InvoegModus);
    const auto regelTik = [&](int n, const char *kode, const char *aantal) {
        const QByteArray rij = QByteArray::number(n);
        typ(("ArtikelKodeEdit" + rij).constData(), S(kode));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        typ(("AantalRichEdit" + rij).constData(), S(aantal));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    };
    const auto rij = [&](const char *veld, int n) { return edit((S(veld) + QString::number(n)).toLatin1().constData())->text(); };
    regelTik(1, "10", "2");
    EXPECT_EQ(rij("ArtikelOmschrijvingEdit", 1), S("Brood"));
    EXPECT_EQ(rij("PrijsRichEdit", 1), S("2,500"));

    Peer piet(OrderPeer);
    ASSERT_TRUE(begin(piet, "piet"));
    ASSERT_EQ(piet.ask(S("artikel 11 13.5 Appeltaart")), S("ok"));
    ASSERT_EQ(piet.ask(S("artikel 10 3.25 Volkorenbrood")), S("ok"));

    struct Geval {
        int rij;
        const char *kode, *omschrijving, *prijs;
    };
    const Geval gevallen[] = {
        {2, "11", "Appeltaart", "13,500"},
        {3, "10", "Volkorenbrood", "3,250"},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.kode);
        regelTik(g.rij, g.kode, "1");
        EXPECT_EQ(rij("ArtikelOmschrijvingEdit", g.rij), S(g.omschrijving));
        EXPECT_EQ(rij("PrijsRichEdit", g.rij), S(g.prijs));
    }
    EXPECT_EQ(rij("ArtikelOmschrijvingEdit", 1), S("Brood"));
    EXPECT_EQ(rij("PrijsRichEdit", 1), S("2,500"));
    // Changed again: the article typed a third time is read a third time.
    ASSERT_EQ(piet.ask(S("artikel 10 3.5 Tarwebrood")), S("ok"));
    regelTik(4, "10", "1");
    EXPECT_EQ(rij("ArtikelOmschrijvingEdit", 4), S("Tarwebrood"));
    EXPECT_EQ(rij("PrijsRichEdit", 4), S("3,500"));
    EXPECT_EQ(control<QLabel>("TotaalLabel")->text(), S("25,25"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

// Piet's program is killed at a random moment of saving a change of all ten
// lines: the order is as it was or as saved, never part of each, and kees
// then changes it back and saves, without anyone cleaning up.
TEST_F(OrdersOpServer, APcKilledDuringASaveLeavesTheOrderWholeAndAnotherThenChangesIt)
{
    constexpr int Regels = 10;
    order(40, 2, 1);
    for (int r = 1; r <= Regels; ++r)
        regel(40, r, 10, "N", 2.5, 1, 1);
    for (int ronde = 0; ronde < 6; ++ronde) {
        const int nieuw = ronde + 2;
        {
            Peer piet(OrderPeer);
            ASSERT_TRUE(begin(piet, "piet"));
            ASSERT_EQ(piet.ask(S("wijzig 40")), S("wijzigt"));
            for (int r = 1; r <= Regels; ++r)
                ASSERT_EQ(piet.ask(QStringLiteral("regel %1 10 %2").arg(r).arg(nieuw)), S("ok"));
            piet.send(S("opslaan"));
            QThread::msleep(QRandomGenerator::global()->bounded(40));
            piet.kill();
        }
        const QStringList na = regels(40);
        EXPECT_TRUE(na == zoveel(Regels, 1) || na == zoveel(Regels, nieuw))
            << "round " << ronde << ": " << na.join(u'|').toStdString();

        Peer kees(OrderPeer);
        ASSERT_TRUE(begin(kees, "kees"));
        ASSERT_EQ(kees.ask(S("wijzig 40")), S("wijzigt")) << "round " << ronde;
        for (int r = 1; r <= Regels; ++r)
            ASSERT_EQ(kees.ask(QStringLiteral("regel %1 10 1").arg(r)), S("ok"));
        ASSERT_EQ(kees.ask(S("opslaan")), S("opgeslagen"));
        EXPECT_EQ(regels(40), zoveel(Regels, 1)) << "round " << ronde;
    }
}

// The same for a new order: killed in its save, it is stored with all its
// lines or not at all, and the next order (another PC's) gets a number of
// its own.
TEST_F(OrdersOpServer, APcKilledDuringTheSaveOfANewOrderStoresItWholeOrNotAtAll)
{
    constexpr int Regels = 10;
    std::set<int> nummers;
    for (int ronde = 0; ronde < 5; ++ronde) {
        int nummer = 0;
        {
            Peer piet(OrderPeer);
            ASSERT_TRUE(begin(piet, "piet"));
            nummer = piet.ask(S("nieuw 1")).toInt();
            ASSERT_GT(nummer, 100);
            for (int r = 1; r <= Regels; ++r)
                ASSERT_EQ(piet.ask(QStringLiteral("regel %1 10 %2").arg(r).arg(ronde + 1)), S("ok"));
            piet.send(S("opslaan"));
            QThread::msleep(QRandomGenerator::global()->bounded(40));
            piet.kill();
        }
        const int koppen =
            opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg WHERE OrderNummer = %1").arg(nummer)).toInt();
        EXPECT_TRUE(koppen == 0 ? regels(nummer).isEmpty() : koppen == 1 && regels(nummer) == zoveel(Regels, ronde + 1))
            << "round " << ronde << ": " << koppen << " " << regels(nummer).join(u'|').toStdString();
        nummers.insert(nummer);

        Peer kees(OrderPeer);
        ASSERT_TRUE(begin(kees, "kees"));
        const int volgende = kees.ask(S("nieuw 2")).toInt();
        EXPECT_FALSE(nummers.count(volgende)) << volgende;
        nummers.insert(volgende);
        ASSERT_EQ(kees.ask(S("regel 1 10 1")), S("ok"));
        ASSERT_EQ(kees.ask(S("opslaan")), S("opgeslagen"));
        EXPECT_EQ(regels(volgende), zoveel(1, 1));
    }
}

} // namespace
