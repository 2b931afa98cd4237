// Auction invoices made into orders with the company on a database server,
// by real processes standing for PCs: two PCs processing the same invoice at
// once make its orders once; a run killed at any moment is whole or absent
// and not doubled by the next; a run racing with order entry on another PC
// gives no number twice; and a file is not read in while another PC works on
// the line items of one.

#include "veiling/vbafixture.h"

#include "peer.h"
#include "serverfixture.h"

#include "orders/veiling/vbalezer.h"
#include "orders/veiling/vbaverwerking.h"
#include "platform/db/lockregistry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace vbaverwerking;

namespace {

// CatalogusFixture's counterpart on the server: company 1 made from the
// template, the data module standing on it.
class ServerCatalogusFixture : public ServerBedrijfFixture {
public:
    static constexpr int Bedrijf = 1;

protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::registerCoreTables(catalogus);
        catalogue::registerCatalogueTables(catalogus);
    }
    void SetUp() override
    {
        ServerBedrijfFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so each level has to check for it
        // before it uses a server that is not there.
        if (IsSkipped())
            return;
        // The company has to exist before the data module is pointed at its place.
        addCompany(Bedrijf, QStringLiteral("Bakkerij De Korenschoof"), QStringLiteral("Utrecht"));
        HuidigBedrijfsNummer = Bedrijf;
        HoofdDataModule->ZetZarnDatabaseMap(companyPlace(Bedrijf));
    }
    QString BedrijfsMap() const { return companyPlace(Bedrijf); }
    QString Lijst() const { return core::companyListPlace(server); }
};

class VBAOpServer : public VBAFixtureOp<ServerCatalogusFixture> {
protected:
    void SetUp() override
    {
        VBAFixtureOp::SetUp();
        if (IsSkipped())
            return;
        VeilingArtikel();
        Klant(100, QStringLiteral("Bloemenhuis Flora"));
        Klant(200, QStringLiteral("Tuincentrum Groen"));
        const QStringList kodes{"AB", "CD", "EF", "GH"};
        // AB and EF belong to customer 100, CD and GH to customer 200.
        for (int k = 0; k < 4; ++k)
            KlokKlant(kodes[k], k % 2 ? 200 : 100);
        ZetTeller(500);
        // 40 line items for 4 clock customers, as the auction sends them.
        for (int i = 0; i < 40; ++i)
            Item(10 * (i + 1), kodes.at(i % 4), QString::number(100 + i), "ROSA", 10, 1);
    }
    // Returns as soon as the process has started, without waiting for its result, so that two runs
    // can overlap or one can be killed halfway. The caller owns the process.
    std::unique_ptr<QProcess> Verwerk()
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(VBAPEER), {QStringLiteral("verwerk"), BedrijfsMap(), Lijst(), QString::number(Bedrijf),
                                           QStringLiteral("2008-05-12")});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    static QString Antwoord(QProcess &p)
    {
        // A line may already be in the buffer, and waitForReadyRead waits for new data only, so
        // the buffer is looked at first. After 60 seconds without an answer the text returned
        // equals none of the expected ones.
        if (!p.canReadLine() && !p.waitForReadyRead(60000))
            return QStringLiteral("<no answer>");
        return QString::fromUtf8(p.readLine()).trimmed();
    }
    // A line and the end of its input let the peer finish by itself; it has to be gone within ten
    // seconds.
    static void Klaar(QProcess &p)
    {
        p.write("\n");
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(10000));
    }
    void Leeg()
    {
        for (const char *sql : {"DELETE FROM ordhg", "DELETE FROM ordrg", "DELETE FROM VBAVerwerkt"}) {
            db::Query q(&Zarn(), QString::fromLatin1(sql));
            q.execSql();
        }
        // The counter goes back as well, so every trial can expect the same numbers from 501.
        ZetTeller(500);
    }
};

// The peer puts "error " before the text of the exception, the same text a run in this process
// throws when the record changed in the meantime.
const QString kIntussen = QStringLiteral("error De VBA-factuur F2008-0512 is intussen door een andere gebruiker "
                                         "verwerkt; er zijn geen orders aangemaakt.");

TEST_F(VBAOpServer, TwoPcsProcessingTheSameInvoiceAtOnceMakeItsOrdersOnce)
{
    for (int poging = 0; poging < 3; ++poging) {
        SCOPED_TRACE(poging);
        auto jan = Verwerk();
        auto piet = Verwerk();
        // Both processes are started before either answer is read; reading the first one earlier
        // would make them run one after the other.
        const QString a = Antwoord(*jan), b = Antwoord(*piet);
        Klaar(*jan);
        Klaar(*piet);
        const QStringList antwoorden{a, b};
        // Exactly one run may make the orders. The other either finds the record when it starts
        // and answers "nogmaals", or has already begun when the record appears and stops with the
        // error.
        EXPECT_EQ(antwoorden.count(QStringLiteral("verwerkt 4")), 1) << a.toStdString() << " / " << b.toStdString();
        for (const QString &x : antwoorden)
            EXPECT_TRUE(x == QLatin1String("verwerkt 4") || x == QLatin1String("nogmaals") || x == kIntussen)
                << x.toStdString();
        const QList<QVariantMap> h = Hoofden();
        ASSERT_EQ(h.size(), 4);
        // Consecutive numbers from 501 and a counter at 504 show that the run that lost did not
        // use up numbers either.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(h[i]["OrderNummer"].toInt(), 501 + i);
        EXPECT_EQ(Rijen("SELECT * FROM ordrg").size(), 40);
        EXPECT_EQ(Rijen("SELECT * FROM VBAVerwerkt").size(), 1);
        EXPECT_EQ(Teller(), 504);
        Leeg();
    }
}

// A PC killed after its commit, or at any moment of its run, and the run
// started again on this PC: the invoice's orders exist once.
TEST_F(VBAOpServer, ARunKilledAtAnyMomentIsWholeOrAbsentAndNotDoubled)
{
    qint64 looptijd = 0;
    for (int poging = 0; poging < 6; ++poging) {
        SCOPED_TRACE(poging);
        // The first two trials wait for the answer and measure the run; the other four kill it
        // after 0, 1/4, 2/4 and 3/4 of that time.
        const bool naCommit = poging < 2;
        QElapsedTimer klok;
        klok.start();
        auto peer = Verwerk();
        if (naCommit) {
            ASSERT_EQ(Antwoord(*peer), QStringLiteral("verwerkt 4"));
            looptijd = qMax(looptijd, klok.elapsed());
        } else {
            QTest::qWait(int(looptijd * (poging - 2) / 4));
        }
        peer->kill();
        ASSERT_TRUE(peer->waitForFinished(10000));

        VBAVerwerking v(Zarn(), Bedrijven(), Bedrijf);
        // No question function is set, so an invoice that is already recorded is declined. An
        // empty result thus belongs to a killed run that had committed, and four numbers to one
        // that left nothing behind.
        const QList<int> opnieuw = v.MaakOrders(QDate(2008, 5, 12));
        EXPECT_EQ(Hoofden().size(), 4);
        EXPECT_EQ(Rijen("SELECT * FROM ordrg").size(), 40);
        EXPECT_EQ(Rijen("SELECT * FROM VBAVerwerkt").size(), 1);
        EXPECT_TRUE(v.NietNogmaals() || opnieuw.size() == 4);
        if (naCommit) {
            EXPECT_TRUE(v.NietNogmaals());
        }
        Leeg();
    }
}

TEST_F(VBAOpServer, ARunRacingWithOrderEntryOnAnotherPcGivesNoNumberTwice)
{
    QProcess invoer;
    invoer.start(QStringLiteral(NUMMERPEER), {Lijst(), QString::number(Bedrijf), QStringLiteral("100"), BedrijfsMap()});
    ASSERT_TRUE(invoer.waitForStarted(10000));
    // Only after "ready" is the peer told to go, so that taking its 100 numbers overlaps with the
    // run here.
    ASSERT_EQ(Antwoord(invoer), QStringLiteral("ready"));
    invoer.write("go\n");
    invoer.waitForBytesWritten(10000);
    VBAVerwerking v(Zarn(), Bedrijven(), Bedrijf);
    const QList<int> vanImport = v.MaakOrders(QDate(2008, 5, 12));
    invoer.closeWriteChannel();
    ASSERT_TRUE(invoer.waitForFinished(120000));
    QList<int> vanInvoer;
    for (const QByteArray &r : invoer.readAllStandardOutput().split('\n'))
        if (!r.trimmed().isEmpty())
            vanInvoer << r.trimmed().toInt();
    ASSERT_EQ(vanImport.size(), 4);
    ASSERT_EQ(vanInvoer.size(), 100);
    QSet<int> alle(vanImport.begin(), vanImport.end());
    alle.unite(QSet<int>(vanInvoer.begin(), vanInvoer.end()));
    // 4 + 100 different numbers, and a counter at 500 + 104. The four need not be consecutive,
    // since order entry can take numbers in between; the headers are therefore compared with the
    // list the run returned.
    EXPECT_EQ(alle.size(), 104);
    EXPECT_EQ(Teller(), 604);
    const QList<QVariantMap> h = Hoofden();
    ASSERT_EQ(h.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(h[i]["OrderNummer"].toInt(), vanImport[i]);
}

// The line items another PC works on are not emptied by a file read in here.
TEST_F(VBAOpServer, AFileIsNotReadInWhileAnotherPcWorksOnTheLineItems)
{
    Peer piet;
    ASSERT_TRUE(piet.started());
    ASSERT_EQ(piet.ask(QStringLiteral("user piet")), QStringLiteral("ok"));
    ASSERT_EQ(piet.ask(QStringLiteral("db ") + BedrijfsMap()), QStringLiteral("ok"));
    // The peer keeps row 10 in edit until it quits. One row in use is enough to refuse the whole
    // file, because reading in replaces all line items.
    ASSERT_EQ(piet.ask(QStringLiteral("edit VBAFact 10")), QStringLiteral("ok"));

    const QString map = testenv::freshDir(QStringLiteral("vba"));
    QFile f(QDir(map).filePath(QStringLiteral("factuur.edi")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("UNB+UNOC:3+8713783000008:14+8712345000001:14+080512:0930+1'\nBGM+380+++F2008-0513'\n"
            "DTM+3:20080512:102'\nLIN+1++101:VBN'\nQTY+47:10'\n");
    // Closed first, so that the text is written out from the buffer before the reader opens the
    // file.
    f.close();
    vba::TVBAInlezer inlezer(Zarn());
    const vba::Uitkomst u = inlezer.LeesIn(f.fileName());
    // The refusal is an outcome and not an exception, and its message names the user who holds the
    // row. All 40 line items must still be there.
    EXPECT_EQ(u.soort, vba::Uitkomst::InGebruik);
    EXPECT_EQ(u.melding, vba::TVBAInlezer::InGebruikMelding(QStringLiteral("piet")));
    EXPECT_EQ(Items().size(), 40);

    ASSERT_EQ(piet.ask(QStringLiteral("quit")), QStringLiteral("ok"));
    // With the peer gone the same reader object can try again. The file has one LIN segment, so
    // the 40 old line items make way for a single new one.
    const vba::Uitkomst daarna = inlezer.LeesIn(f.fileName());
    EXPECT_EQ(daarna.soort, vba::Uitkomst::Ingelezen) << daarna.melding.toStdString();
    EXPECT_EQ(Items().size(), 1);
}

} // namespace
