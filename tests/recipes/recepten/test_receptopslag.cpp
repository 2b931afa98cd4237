// A recipe's header and lines are saved together: another workstation that
// is killed halfway through saving leaves both as they were, and one that
// finishes leaves both new.

#include "peer.h"
#include "receptfixture.h"

#include <QFile>

namespace {

class ReceptOpslag : public ReceptFixture {
protected:
    void SetUp() override
    {
        ReceptFixture::SetUp();
        voegToe(*HoofdDataModule->ReceptenTabel, {{"ArtikelKode", 1}, {"Totaal", 60.0}, {"BereidingsWijze", "oud"}});
        VoegLijnenToe("recign", "ArtikelKode", 1, {{1, "MEEL", 50.0}, {2, "GIST", 10.0}});
    }
    static QString peerPad()
    {
        // The helper's path below the build tree, as Peer takes it.
        return QStringLiteral(RECEPTPEER).mid(testenv::binaryDir().size());
    }
    static QString kop()
    {
        return QStringLiteral("%1 %2")
            .arg(KopVeld("rec", "ArtikelKode", 1, "Totaal").toDouble())
            .arg(KopVeld("rec", "ArtikelKode", 1, "BereidingsWijze").toString());
    }
};

TEST_F(ReceptOpslag, KilledHalfwayLeavesHeaderAndLinesOldAndFinishedLeavesBothNew)
{
    const struct {
        bool doden;
        QString kop;
        QStringList lijnen;
    } gevallen[] = {
        {true, QStringLiteral("60 oud"), {"1:MEEL=50", "2:GIST=10"}},
        {false, QStringLiteral("109 nieuw"), {"1:MEEL=99", "2:GIST=10", "3:ZOUT=-"}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.doden ? "killed" : "finished");
        qputenv("RECEPTPEER_MAP", QFile::encodeName(BedrijfsMap()));
        Peer peer(peerPad());
        ASSERT_TRUE(peer.started());
        peer.send(QStringLiteral("start"));
        ASSERT_EQ(peer.reply(), QStringLiteral("saving"));
        if (g.doden) {
            peer.kill();
        } else {
            peer.send(QStringLiteral("verder"));
            ASSERT_EQ(peer.reply(), QStringLiteral("ok"));
        }
        EXPECT_EQ(kop(), g.kop);
        EXPECT_EQ(OpgeslagenLijnen("recign", "ArtikelKode", 1), g.lijnen);
    }
}

} // namespace
