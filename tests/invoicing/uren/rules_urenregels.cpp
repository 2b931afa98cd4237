// Hours per sales table and date: the rows of a date in table order, the
// total of the hours fields, and the save that replaces what the window
// showed in one transaction, refusing duplicates and hours that are no
// number, keeping rows it did not show and leaving the date unchanged on
// any failure, also when its process is killed halfway.

#include "urenmap.h"

#include "invoicing/uren/urenregels.h"
#include "platform/db/db.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

using uren::Regel;
using uren::Uitkomst;
using uren::UrenRij;
using Soort = uren::Uitkomst::Soort;

// urenpeer.cpp saves for this same date. Change both together, or the test that kills the peer
// compares a date the peer does not touch.
const QDate Dag(2026, 4, 1);

class UrenRegels : public UrenMap {
protected:
    void SetUp() override
    {
        // The base creates the folder and Uren.DB first; the table can be opened only after that.
        UrenMap::SetUp();
        urenTabel.open();
    }

    // Starting rows go in by plain SQL, not through SlaOp, so a fault in the save cannot hide in
    // the data it is tested on.
    void rij(const QDate &datum, int tafel, const QString &beheerder, double u) { urenRij(datum, tafel, beheerder, u); }
    QList<UrenRij> rijen(const QDate &datum = Dag) { return uren::LeesDatum(urenTabel, datum); }
    static QList<Regel> regels(std::initializer_list<Regel> r)
    {
        // Pads with blank rows up to the number the window has. A place in the list is therefore a
        // row of the window, and regels({}) is a window with nothing filled in.
        QList<Regel> l(r);
        while (l.size() < uren::AantalRegels)
            l << Regel{};
        return l;
    }

    // As a member of the derived class it is built after zarn and destroyed before it, so it does
    // not outlive the database it points to.
    db::Table urenTabel{&zarn, QStringLiteral("Uren.DB")};
};

TEST_F(UrenRegels, RowsFilledOutOfOrderComeBackInTableOrder)
{
    // The last argument lists the table numbers the window had shown; it is empty here, so there
    // is nothing to replace. Hours use a decimal comma, and blank hours are stored as 0.
    const Uitkomst u = uren::SlaOp(urenTabel, Dag,
                                   regels({{"7", "Jan", "3,5"}, {}, {"2", "Piet", "4"}, {"12", "Kees", ""}}), {});
    EXPECT_EQ(u.soort, Soort::Opgeslagen);
    EXPECT_EQ(u.melding, QString());
    EXPECT_EQ(rijen(), (QList<UrenRij>{{2, "Piet", 4}, {7, "Jan", 3.5}, {12, "Kees", 0}}));
}

TEST_F(UrenRegels, ADateShowsOnlyItsOwnRows)
{
    rij(Dag, 3, "Jan", 2);
    rij(Dag.addDays(1), 1, "Piet", 5);
    rij(Dag.addDays(-1), 4, "Kees", 6);
    EXPECT_EQ(rijen(), (QList<UrenRij>{{3, "Jan", 2}}));
}

TEST_F(UrenRegels, ATableNumberTwiceIsRefusedAndNothingWritten)
{
    rij(Dag, 9, "Oud", 1);
    // Numbers are compared by value, not as text: 8 and 08 clash, and so do 0 and 00. The last
    // case also shows that 0 is a table number and not a blank.
    const QList<QList<Regel>> gevallen = {
        regels({{"5", "A", "1"}, {"5", "B", "2"}}),
        regels({{"8", "A", "1"}, {}, {"08", "B", "2"}}),
        regels({{"0", "A", "1"}, {"00", "B", "2"}}),
    };
    for (const QList<Regel> &r : gevallen) {
        // Table 9 is passed as shown, so a save that went ahead would have removed it. Its row
        // still being there proves the refusal came without a lasting delete.
        const Uitkomst u = uren::SlaOp(urenTabel, Dag, r, {9});
        EXPECT_EQ(u.soort, Soort::DubbeleTafel);
        EXPECT_EQ(u.melding, "Een tafelnummer komt meerdere keren voor; s.v.p. aanpassen!");
        EXPECT_EQ(rijen(), (QList<UrenRij>{{9, "Oud", 1}}));
    }
}

TEST_F(UrenRegels, HoursThatAreNoNumberAreRefusedNamingTheirRow)
{
    rij(Dag, 9, "Oud", 1);
    for (const char *tekst : {"-", ",", "1,2,3", "--1"}) {
        const Uitkomst u =
            uren::SlaOp(urenTabel, Dag, regels({{"1", "A", "2"}, {}, {"3", "B", QString::fromLatin1(tekst)}}), {9});
        EXPECT_EQ(u.soort, Soort::GeenGetal) << tekst;
        // The blank second row counts too: the message gives the place in the window, 3, and not
        // the second filled row.
        EXPECT_EQ(u.melding, "Het aantal uren in regel 3 is geen getal.");
        EXPECT_EQ(rijen(), (QList<UrenRij>{{9, "Oud", 1}}));
    }
}

TEST_F(UrenRegels, RowsWithoutTableNumberAreNotSaved)
{
    // Even a row holding a manager and hours that are no number.
    const Uitkomst u = uren::SlaOp(urenTabel, Dag, regels({{"", "Jan", "-"}, {"4", "Piet", "-2,5"}}), {});
    // The first row's hours would give GeenGetal if they were read, so rows without a table number
    // must be dropped before the hours are checked. Negative hours are accepted.
    EXPECT_EQ(u.soort, Soort::Opgeslagen);
    EXPECT_EQ(rijen(), (QList<UrenRij>{{4, "Piet", -2.5}}));
}

TEST_F(UrenRegels, AllTableNumbersEmptyDeletesTheDate)
{
    rij(Dag, 1, "Jan", 2);
    rij(Dag, 2, "Piet", 3);
    rij(Dag.addDays(1), 1, "Kees", 4);
    // Nothing is filled in while 1 and 2 were shown, so both go. Table 1 of the next day has the
    // same number and must stay.
    EXPECT_EQ(uren::SlaOp(urenTabel, Dag, regels({}), {1, 2}).soort, Soort::Opgeslagen);
    EXPECT_TRUE(rijen().isEmpty());
    EXPECT_EQ(rijen(Dag.addDays(1)), (QList<UrenRij>{{1, "Kees", 4}}));
}

TEST_F(UrenRegels, RowsTheWindowDidNotShowAreKept)
{
    for (int t = 1; t <= 16; ++t)
        rij(Dag, t, QStringLiteral("B%1").arg(t), t);
    QList<int> getoond;
    QList<Regel> r;
    // The shown rows go back with 1 hour each. That tells replaced rows from the kept sixteenth,
    // which still has its 16 hours.
    for (const UrenRij &x : rijen().mid(0, uren::AantalRegels)) {
        getoond << x.TafelNr;
        r << Regel{QString::number(x.TafelNr), x.Beheerder, QStringLiteral("1")};
    }
    r[0] = Regel{};   // table 1 cleared
    EXPECT_EQ(uren::SlaOp(urenTabel, Dag, r, getoond).soort, Soort::Opgeslagen);
    const QList<UrenRij> na = rijen();
    // 16 stored rows less the cleared table 1 leaves 15.
    ASSERT_EQ(na.size(), 15);
    EXPECT_EQ(na.first(), (UrenRij{2, "B2", 1}));
    EXPECT_EQ(na.last(), (UrenRij{16, "B16", 16}));
}

TEST_F(UrenRegels, ANumberMeetingAnUnseenRowIsAKeyViolationAndChangesNothing)
{
    for (int t = 1; t <= 16; ++t)
        rij(Dag, t, QStringLiteral("B%1").arg(t), t);
    const QList<UrenRij> voor = rijen();
    QList<int> getoond;
    for (int t = 1; t <= 15; ++t)
        getoond << t;
    // Table 16 was not in the shown list, so its stored row is not removed first and the new one
    // meets it. The rows 1 to 15 removed for the replacement must come back as well.
    const Uitkomst u = uren::SlaOp(urenTabel, Dag, regels({{"1", "Nieuw", "2"}, {"16", "Nieuw", "3"}}), getoond);
    EXPECT_EQ(u.soort, Soort::BestaatReeds);
    EXPECT_EQ(u.melding, "Een record met de door u opgegeven datum bestaat reeds.");
    EXPECT_EQ(rijen(), voor);
}

TEST_F(UrenRegels, ASaveKilledHalfwayLeavesTheDateUnchanged)
{
    rij(Dag, 1, "Jan", 2);
    rij(Dag, 2, "Piet", 3);
    rij(Dag, 3, "Kees", 1);
    const QList<UrenRij> voor = rijen();
    QProcess peer;
    peer.start(QStringLiteral(URENPEER), {map.path()});
    ASSERT_TRUE(peer.waitForStarted(10000));
    // Output can arrive in pieces, so this waits for a whole line. After 20 seconds of silence it
    // returns an empty string, which fails the comparison instead of hanging the test.
    auto regel = [&] {
        while (!peer.canReadLine())
            if (!peer.waitForReadyRead(20000))
                return QString();
        return QString::fromUtf8(peer.readLine()).trimmed();
    };
    ASSERT_EQ(regel(), "ready");
    // The peer prints this from afterPost of its second row and then waits on its input, so the
    // kill lands while its transaction is open.
    ASSERT_EQ(regel(), "halfway");
    peer.kill();
    ASSERT_TRUE(peer.waitForFinished(10000));
    // Another process has worked on the file since this table was opened, so it is refreshed
    // before the rows are compared.
    urenTabel.refresh();
    EXPECT_EQ(rijen(), voor);
}

struct TotaalGeval {
    QStringList teksten;
    const char *totaal;
};

TEST(UrenTotaal, SumsTheFilledFieldsAndCountsNoNumberAsZero)
{
    // Text that is no number adds 0: a dash, 4 and a comma make 4,00. The total shows dots between
    // thousands: 999999 + 1 gives 1.000.000,00.
    const TotaalGeval gevallen[] = {
        {{}, "0,00"},
        {{"", "", ""}, "0,00"},
        {{"1,5", "2", ""}, "3,50"},
        {{"-", "4", ","}, "4,00"},
        {{"-1,25", "3"}, "1,75"},
        {{"999999", "1"}, "1.000.000,00"},
    };
    for (const TotaalGeval &g : gevallen)
        EXPECT_EQ(uren::TotaalTekst(uren::Totaal(g.teksten)), QString::fromLatin1(g.totaal)) << g.totaal;
}

TEST(UrenTotaal, HoursAreShownWithTwoDecimals)
{
    EXPECT_EQ(uren::UrenTekst(3), "3,00");
    // 2.125 is exact in binary, so this is a true half, and it rounds up.
    EXPECT_EQ(uren::UrenTekst(2.125), "2,13");
    EXPECT_EQ(uren::UrenGetal(QStringLiteral("2,5")), 2.5);
    // UrenGetal reports no number as nullopt, so that a caller can tell it from 0; Totaal counts
    // such a text as 0, while SlaOp refuses it.
    EXPECT_EQ(uren::UrenGetal(QStringLiteral("-")), std::nullopt);
}

} // namespace
