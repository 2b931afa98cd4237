// Invoice numbers: drawn inside the invoice's transaction from the larger of
// the company list's counter and the company's number record, so that a
// rollback or a killed process leaves no gap, a counter left behind is
// caught up and two processes never get the same number.

#include "invoicing/faktuurnummers.h"
#include "invoicing/loopweigering.h"
#include "invoicing/invoicetables.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <optional>

namespace {

using namespace db::fields;
using invoicing::FaktuurNummers;

// Sets up two databases in a temporary directory: the company list, whose bdrksn rows carry a
// counter per company, and the data of company 1, with the number record fkrnum and the invoice
// register ftrrgr. A test puts both counters in a known state, draws numbers through nummers
// inside a transaction on bedrijf and reads both counters back. The company list moves in a
// separate step after the commit, so tests can look at the state in between. Child processes open
// the same two directories, which lets a test kill one halfway or run two at once.
class FaktuurNummersTest : public ::testing::Test
{
protected:
    // Company 1 starts with counter 4711 and no row in fkrnum, so the first draw gives 4712.
    // Company 2 gets no counter value at all, which leaves its column NULL.
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        // mkpath makes the parent too, so this one call gives both Data for the list and Data/1
        // for the company, before either database is opened on its path.
        QDir(map.path()).mkpath(QStringLiteral("Data/1"));
        bedrijven.setPath(LijstMap());
        bedrijven.open();
        bedrijven.createTable(table("bdrksn", {integer("Nummer"), text("Naam", 40), integer("LaatsteFaktuurNummer")},
                                    "Nummer"));
        bedrijven.execSql(QStringLiteral("INSERT INTO bdrksn (Nummer, Naam, LaatsteFaktuurNummer) VALUES (1, 'Bakkerij', 4711)"));
        bedrijven.execSql(QStringLiteral("INSERT INTO bdrksn (Nummer, Naam) VALUES (2, 'Kwekerij')"));
        bedrijf.setPath(BedrijfsMap());
        bedrijf.open();
        bedrijf.createTable(invoicing::FaktuurNummerTabel());
        bedrijf.createTable(table("ftrrgr", {integer("FaktuurNummer")}, "FaktuurNummer"));
    }

    QString LijstMap() const { return map.filePath(QStringLiteral("Data")); }
    QString BedrijfsMap() const { return map.filePath(QStringLiteral("Data/1")); }

    // Returns nullopt for a NULL counter, so that a test can tell a blank counter from one that
    // holds 0. The company must have a row in the list.
    std::optional<int> Teller(int bedrijfsNummer = 1)
    {
        db::Query q(&bedrijven, QStringLiteral("SELECT LaatsteFaktuurNummer FROM bdrksn WHERE Nummer = :n"));
        q.paramByName(QStringLiteral("n")).setAsInteger(bedrijfsNummer);
        q.open();
        db::Field &f = q.fieldByName(QStringLiteral("LaatsteFaktuurNummer"));
        return f.isNull() ? std::nullopt : std::optional<int>(f.asInteger());
    }
    void ZetTeller(std::optional<int> waarde)
    {
        bedrijven.execSql(QStringLiteral("UPDATE bdrksn SET LaatsteFaktuurNummer = ? WHERE Nummer = 1"),
                          {waarde ? QVariant(*waarde) : QVariant()});
    }
    // Gives nullopt as long as no number was ever committed, since the table then has no row. More
    // than one row fails the test: a draw must replace the one record, not add another.
    std::optional<int> Record()
    {
        db::Query q(&bedrijf, QStringLiteral("SELECT LaatsteFaktuurNummer FROM fkrnum"));
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        EXPECT_EQ(q.recordCount(), 1);
        return q.fieldByName(QStringLiteral("LaatsteFaktuurNummer")).asInteger();
    }
    // Deletes before it inserts, so that the table holds at most one row, as Record() demands.
    // With nullopt it stays empty, the state before the first draw.
    void ZetRecord(std::optional<int> waarde)
    {
        bedrijf.execSql(QStringLiteral("DELETE FROM fkrnum"));
        if (waarde)
            bedrijf.execSql(QStringLiteral("INSERT INTO fkrnum (LaatsteFaktuurNummer) VALUES (?)"), {*waarde});
    }
    int Fakturen()
    {
        db::Query q(&bedrijf, QStringLiteral("SELECT COUNT(*) AS n FROM ftrrgr"));
        q.open();
        return q.fieldByName(QStringLiteral("n")).asInteger();
    }

    // One invoice: a number and its register row in one transaction.
    int Faktuur(FaktuurNummers &nummers)
    {
        // The transaction must be open before the draw, which is refused otherwise. The commit
        // then makes the number record and the register row permanent together. The company list
        // is not touched here; a test that wants it raised calls VolgBedrijfsKonstanten()
        // afterwards.
        bedrijf.startTransaction();
        const int nummer = nummers.NieuwFaktuurNummer();
        bedrijf.execSql(QStringLiteral("INSERT INTO ftrrgr (FaktuurNummer) VALUES (?)"), {nummer});
        bedrijf.commit();
        return nummer;
    }

    // Starts a second program on the same two directories, for company 1, and returns once it has
    // said "ready". The mode decides where it stops: "houd" with its number drawn but not
    // committed, "nacommit" after the commit but before the company list follows, and "trek" waits
    // for a line on its input and then draws aantal numbers.
    std::unique_ptr<QProcess> StartPeer(const char *modus, int aantal = 1)
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(NUMMERPEER), {BedrijfsMap(), LijstMap(), QStringLiteral("1"),
                                              QString::fromLatin1(modus), QString::number(aantal)});
        EXPECT_TRUE(p->waitForStarted(10000));
        EXPECT_TRUE(p->waitForReadyRead(10000));
        EXPECT_EQ(p->readLine().trimmed(), "ready");
        return p;
    }
    // The number a holding peer printed.
    static int GeprintNummer(QProcess &p)
    {
        // Output can arrive in pieces, so this waits until a whole line is there; half a line
        // would be read as a smaller number.
        while (!p.canReadLine())
            EXPECT_TRUE(p.waitForReadyRead(10000));
        return p.readLine().trimmed().toInt();
    }
    // The kill gives the process no chance to roll back or tidy up. The wait matters as well: only
    // when the process is gone may the test judge what it left in the databases.
    static void Dood(QProcess &p)
    {
        p.kill();
        EXPECT_TRUE(p.waitForFinished(10000));
    }
    static QList<int> Nummers(QProcess &p)
    {
        // Closing the input tells the peer that nothing more comes; what was already written, such
        // as the "go", is still delivered first.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        const QByteArray uit = p.readAllStandardOutput();
        EXPECT_EQ(p.exitCode(), 0) << uit.toStdString();
        QList<int> nummers;
        // The output ends in a line break, so the split leaves an empty last piece, which would
        // otherwise count as a number 0.
        for (const QByteArray &r : uit.split('\n'))
            if (!r.trimmed().isEmpty())
                nummers << r.trimmed().toInt();
        return nummers;
    }

    // The order of these members matters, as they are destroyed from last to first: nummers goes
    // before the databases it refers to, those before their session, and the directory goes last,
    // when nothing has files open in it.
    QTemporaryDir map;
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database bedrijven{&sessie, QStringLiteral("ZarnBedrijfDatabase")};
    db::Database bedrijf{&sessie, QStringLiteral("ZarnDatabase")};
    FaktuurNummers nummers{bedrijf, bedrijven, 1};
};

TEST_F(FaktuurNummersTest, DrawOneAboveTheLargerOfTheTwoCounters)
{
    // Each case gives the two counters before the draw, the number that must come out and the
    // company list's counter after it has followed.
    const struct {
        const char *naam;
        std::optional<int> teller, record;
        int nummer;
        int tellerNaVolgen;
    } gevallen[] = {
        {"a blank counter gives 1", std::nullopt, std::nullopt, 1, 1},
        {"a counter of 0 gives 1", 0, std::nullopt, 1, 1},
        {"4711 gives 4712", 4711, std::nullopt, 4712, 4712},
        {"a record of 0 counts as blank", 4711, 0, 4712, 4712},
        {"a company list left behind is caught up", 100, 120, 121, 121},
        {"a counter raised by hand is followed", 130, 120, 131, 131},
        {"a counter lowered by hand below a number used is not", 50, 120, 121, 121},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Several cases expect the same number, 121 for instance twice, so the register is emptied
        // for each case.
        bedrijf.execSql(QStringLiteral("DELETE FROM ftrrgr"));
        ZetTeller(g.teller);
        ZetRecord(g.record);
        // Asking for the last number gives the larger counter without drawing: a list at 100 and a
        // record at 120 give 120, and the draw after it 121. Two blank counters give 0.
        EXPECT_EQ(nummers.LaatsteFaktuurNummer(), g.nummer - 1);
        EXPECT_EQ(Faktuur(nummers), g.nummer);
        EXPECT_EQ(Record(), g.nummer);
        // The company list follows only when told, and then only upwards.
        EXPECT_EQ(Teller(), g.teller);
        // With the list at 50 and the record at 120, the draw writes 121 to the record and leaves
        // 50 in the list; this call then lifts the list to 121.
        nummers.VolgBedrijfsKonstanten();
        EXPECT_EQ(Teller(), g.tellerNaVolgen);
        EXPECT_EQ(nummers.LaatsteFaktuurNummer(), g.nummer);
    }
}

TEST_F(FaktuurNummersTest, InvoicesOneAfterTheOtherGetConsecutiveNumbers)
{
    EXPECT_EQ(Faktuur(nummers), 4712);
    EXPECT_EQ(Faktuur(nummers), 4713);
    // Several in one transaction, as one printing kind draws them.
    bedrijf.startTransaction();
    EXPECT_EQ(nummers.NieuwFaktuurNummer(), 4714);
    // The company list still stands at 4713 or lower here, so 4715 can only come from the draw
    // before it in the same, uncommitted transaction.
    EXPECT_EQ(nummers.NieuwFaktuurNummer(), 4715);
    EXPECT_EQ(nummers.LaatsteFaktuurNummer(), 4715);
    bedrijf.commit();
    nummers.VolgBedrijfsKonstanten();
    EXPECT_EQ(Teller(), 4715);
    EXPECT_EQ(Record(), 4715);
}

TEST_F(FaktuurNummersTest, ARollbackLeavesBothCountersAndTheNextDrawReusesTheNumber)
{
    bedrijf.startTransaction();
    EXPECT_EQ(nummers.NieuwFaktuurNummer(), 4712);
    EXPECT_EQ(nummers.NieuwFaktuurNummer(), 4713);
    bedrijf.rollback();
    // There was no record before the transaction, so the rollback takes away the row itself and
    // does not leave a 0 or an older number.
    EXPECT_EQ(Record(), std::nullopt);
    EXPECT_EQ(Teller(), 4711);
    // After a rollback there is nothing to follow. Had the object remembered 4713 and written it
    // to the list, the next invoice would get 4714 and leave a gap.
    nummers.VolgBedrijfsKonstanten();
    EXPECT_EQ(Teller(), 4711);
    EXPECT_EQ(Faktuur(nummers), 4712);
}

TEST_F(FaktuurNummersTest, ADrawOutsideATransactionIsRefused)
{
    try {
        // Without a transaction the number could become permanent while its invoice never gets
        // written. The refusal must come before anything is stored, which the two counters below
        // show.
        nummers.NieuwFaktuurNummer();
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), "An invoice number is drawn only inside the transaction that writes the invoice");
    }
    EXPECT_EQ(Record(), std::nullopt);
    EXPECT_EQ(Teller(), 4711);
}

TEST_F(FaktuurNummersTest, TheCompanyListDoesNotFollowANumberNotYetCommitted)
{
    bedrijf.startTransaction();
    nummers.NieuwFaktuurNummer();
    try {
        // The company list is a database of its own and does not roll back along with the company.
        // If it took 4712 now, the rollback below would leave it ahead and 4712 would never be
        // used.
        nummers.VolgBedrijfsKonstanten();
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), "The company list follows the invoice numbers only after their commit");
    }
    bedrijf.rollback();
    EXPECT_EQ(Teller(), 4711);
}

TEST_F(FaktuurNummersTest, AnotherCompanysCounterIsLeftAlone)
{
    // Company 2 has a blank counter, so its number comes from the record: 10 gives 11. Following
    // must then write to row 2 of the list and leave 4711 in row 1.
    FaktuurNummers tweede(bedrijf, bedrijven, 2);
    ZetRecord(10);
    EXPECT_EQ(Faktuur(tweede), 11);
    tweede.VolgBedrijfsKonstanten();
    EXPECT_EQ(Teller(2), 11);
    EXPECT_EQ(Teller(1), 4711);
}

TEST_F(FaktuurNummersTest, ACompanyNotInTheListGetsNoNumber)
{
    // Company 7 has no row in the list. That is an error and not a blank counter, since counting
    // from 0 would hand out number 1.
    FaktuurNummers onbekend(bedrijf, bedrijven, 7);
    bedrijf.startTransaction();
    try {
        onbekend.NieuwFaktuurNummer();
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), "Bedrijf 7 staat niet in de bedrijfskonstanten.");
    }
    bedrijf.rollback();
    EXPECT_EQ(Record(), std::nullopt);
}

// A counter that holds no whole number cannot say which numbers were
// used: no number is drawn from it, nor counted on from it.
TEST_F(FaktuurNummersTest, ADamagedCounterIsRefusedNamingTheCompanysCounter)
{
    // "12x" must not pass for 12, and "-5" is refused too although it is a whole number: a counter
    // cannot lie below 0.
    for (const char *tekst : {"abc", "12x", "-5"}) {
        bedrijven.execSql(QStringLiteral("UPDATE bdrksn SET LaatsteFaktuurNummer = ? WHERE Nummer = 1"),
                          {QString::fromLatin1(tekst)});
        // The record holds a usable 3, yet the draw may not fall back on it: a damaged list
        // counter might have stood for something higher.
        ZetRecord(3);
        const QString melding = QStringLiteral("De teller van de faktuurnummers van bedrijf 1 (\"Laatste "
                                               "Factuurnummer\" in de bedrijfskonstanten) is beschadigd: \"%1\". Er "
                                               "is niets gewijzigd; herstel eerst de teller.")
                                    .arg(QString::fromLatin1(tekst));
        // Runs one call and demands a LoopWeigering with the full message. A call that goes
        // through is noted as a failure without stopping, so the other texts are still tried.
        auto geweigerd = [&](const std::function<void()> &vraag) {
            try {
                vraag();
                ADD_FAILURE() << tekst << ": no error";
            } catch (const invoicing::LoopWeigering &e) {
                EXPECT_EQ(e.Melding, melding);
            }
        };
        bedrijf.startTransaction();
        geweigerd([&] { nummers.NieuwFaktuurNummer(); });
        bedrijf.rollback();
        // Merely asking for the last number is refused as well, and here without a transaction.
        geweigerd([&] { nummers.LaatsteFaktuurNummer(); });
        EXPECT_EQ(Record(), 3) << tekst;
    }
    // A blank counter is 0, as it always was.
    ZetTeller(std::nullopt);
    // The record is still 3 from the last turn of the loop, and the larger of 0 and 3 is 3.
    EXPECT_EQ(nummers.LaatsteFaktuurNummer(), 3);
}

TEST_F(FaktuurNummersTest, AChildKilledBetweenDrawAndCommitLeavesNoGap)
{
    EXPECT_EQ(Faktuur(nummers), 4712);
    // This peer prints its number while its transaction is still open, so the kill falls between
    // draw and commit.
    auto kind = StartPeer("houd");
    EXPECT_EQ(GeprintNummer(*kind), 4713);
    Dood(*kind);
    // Its number and its invoice went with it: the next invoice takes the number.
    EXPECT_EQ(Record(), 4712);
    EXPECT_EQ(Fakturen(), 1);
    EXPECT_EQ(Faktuur(nummers), 4713);
    EXPECT_EQ(Fakturen(), 2);
}

TEST_F(FaktuurNummersTest, AChildKilledBeforeTheCompanyListFollowedIsCaughtUp)
{
    // Here the commit has been done and 4712 is in use, but the list still says 4711. A draw that
    // looked at the list alone would hand out 4712 again.
    auto kind = StartPeer("nacommit");
    EXPECT_EQ(GeprintNummer(*kind), 4712);
    Dood(*kind);
    EXPECT_EQ(Teller(), 4711);
    EXPECT_EQ(Record(), 4712);
    // The concepts and the next draw already see it; opening the invoicing
    // window catches the company list up.
    EXPECT_EQ(nummers.LaatsteFaktuurNummer(), 4712);
    nummers.VolgBedrijfsKonstanten();
    EXPECT_EQ(Teller(), 4712);
    EXPECT_EQ(Faktuur(nummers), 4713);
}

TEST_F(FaktuurNummersTest, TwoProcessesGetDistinctConsecutiveNumbers)
{
    // Both peers are up and waiting before either gets its "go", so that their draws overlap
    // instead of running one after the other.
    auto a = StartPeer("trek", 300);
    auto b = StartPeer("trek", 300);
    a->write("go\n");
    b->write("go\n");
    const QList<int> vanA = Nummers(*a);
    const QList<int> vanB = Nummers(*b);
    ASSERT_EQ(vanA.size(), 300);
    ASSERT_EQ(vanB.size(), 300);
    QSet<int> alle(vanA.begin(), vanA.end());
    alle.unite(QSet<int>(vanB.begin(), vanB.end()));
    // The two sizes of 300 and a union of 600 rule out a number given twice; the loop over 4712 up
    // to and including 5311 rules out a gap.
    EXPECT_EQ(alle.size(), 600);
    for (int n = 4712; n < 4712 + 600; ++n)
        EXPECT_TRUE(alle.contains(n)) << n;
    for (int i = 1; i < 300; ++i) {
        // A peer's own numbers must rise but may skip, as the other peer draws in between.
        EXPECT_LT(vanA[i - 1], vanA[i]);
        EXPECT_LT(vanB[i - 1], vanB[i]);
    }
    EXPECT_EQ(Fakturen(), 600);
    EXPECT_EQ(Record(), 4711 + 600);
    EXPECT_EQ(Teller(), 4711 + 600);
}

// On the database server (FACT_TEST_PG; without it these skip), the company
// list and the company each a schema of their own: after a draw the read of
// the company list's counter for the next draw is on its way, and a draw
// takes it only in the transaction it was sent for.
class FaktuurNummersOpServerTest : public ::testing::Test
{
protected:
    // Leaves the test skipped before any connection is made when no server is given. The process
    // id in the schema names keeps test runs at the same time apart, and the drop clears what an
    // earlier run under the same id left behind.
    void SetUp() override
    {
        pg = qEnvironmentVariable("FACT_TEST_PG");
        if (pg.isEmpty())
            GTEST_SKIP() << "No PostgreSQL server for the tests (FACT_TEST_PG is not set; scripts/test.sh starts one)";
        const QString eigen = QStringLiteral("nummers_%1").arg(QCoreApplication::applicationPid());
        lijstSchema = eigen + QStringLiteral("_lijst");
        bedrijfSchema = eigen + QStringLiteral("_bedrijf");
        beheer.setPath(QLatin1String(db::backend::kServerPrefix) + pg);
        beheer.open();
        for (const QString &s : {lijstSchema, bedrijfSchema})
            beheer.connection().exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1").arg(s));
        bedrijven.setPath(Plaats(lijstSchema));
        bedrijven.open();
        bedrijven.createTable(table("bdrksn", {integer("Nummer"), text("Naam", 40), integer("LaatsteFaktuurNummer")},
                                    "Nummer"));
        bedrijven.execSql(QStringLiteral("INSERT INTO bdrksn (Nummer, Naam, LaatsteFaktuurNummer) VALUES (1, 'Bakkerij', 4711)"));
        bedrijf.setPath(Plaats(bedrijfSchema));
        bedrijf.open();
        bedrijf.createTable(invoicing::FaktuurNummerTabel());
    }
    // This also runs for a skipped test, hence the check on beheer. The drawing object goes first
    // because it may still have a read under way on bedrijven, and both connections close before
    // their schemas are dropped.
    void TearDown() override
    {
        nummers.reset();
        bedrijf.close();
        bedrijven.close();
        if (beheer.connected())
            for (const QString &s : {lijstSchema, bedrijfSchema})
                beheer.connection().exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
    }
    // The search path makes plain names such as bdrksn land in the given schema, so the same SQL
    // works here as on the file databases.
    QString Plaats(const QString &schema) const
    {
        return QLatin1String(db::backend::kServerPrefix) + pg + QStringLiteral(" options='-csearch_path=%1'").arg(schema);
    }
    // Another PC raises the company list's counter by hand.
    void ZetTeller(int waarde)
    {
        // A session and connection of its own, so that the raise does not touch a read that is on
        // its way on bedrijven.
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database ander(&s, QStringLiteral("AnderePc"));
        ander.setPath(Plaats(lijstSchema));
        ander.open();
        ander.execSql(QStringLiteral("UPDATE bdrksn SET LaatsteFaktuurNummer = ? WHERE Nummer = 1"), {waarde});
    }

    QString pg, lijstSchema, bedrijfSchema;
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database beheer{&sessie, QStringLiteral("Beheer")};
    db::Database bedrijven{&sessie, QStringLiteral("ZarnBedrijfDatabase")};
    db::Database bedrijf{&sessie, QStringLiteral("ZarnDatabase")};
    // Held by pointer so that a test or TearDown can destroy it while the databases are still
    // open.
    std::unique_ptr<FaktuurNummers> nummers = std::make_unique<FaktuurNummers>(bedrijf, bedrijven, 1);
};

TEST_F(FaktuurNummersOpServerTest, ACounterRaisedByHandAfterAPrintIsFollowedByTheNextPrint)
{
    // The first turn draws 4712, raises the list to 5712 and expects 5713; the second goes on from
    // there with 5714, 6714 and 6715. A draw that used the answer read ahead would give laatste +
    // 1 instead.
    for (const bool gevolgd : {true, false}) {
        SCOPED_TRACE(gevolgd ? "after the company list followed" : "before the company list followed");
        bedrijf.startTransaction();
        const int laatste = nummers->NieuwFaktuurNummer();
        bedrijf.commit();
        if (gevolgd)
            nummers->VolgBedrijfsKonstanten();
        // The read sent ahead for a next draw of that print saw the counter
        // before the raise: the next print reads it again.
        const int hand = laatste + 1000;
        ZetTeller(hand);
        bedrijf.startTransaction();
        EXPECT_EQ(nummers->NieuwFaktuurNummer(), hand + 1);
        bedrijf.commit();
        EXPECT_EQ(nummers->LaatsteFaktuurNummer(), hand + 1);
    }
}

TEST_F(FaktuurNummersOpServerTest, ACounterRaisedByHandDuringAPrintIsFollowedFromTheDrawAfterNext)
{
    bedrijf.startTransaction();
    EXPECT_EQ(nummers->NieuwFaktuurNummer(), 4712);
    // The company list is in no transaction while the read is on its way.
    EXPECT_FALSE(bedrijven.inTransaction());
    {
        // Anything else on the company list's connection takes the answer
        // of the read on its way first.
        db::Query q(&bedrijven, QStringLiteral("SELECT COUNT(*) AS n FROM bdrksn"));
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("n")).asInteger(), 1);
    }
    ZetTeller(5000);
    // The read on its way when the counter was raised saw it before; the
    // draw after takes the raise. No number comes twice.
    EXPECT_EQ(nummers->NieuwFaktuurNummer(), 4713);
    // The draw before this one still had 4711 from the list against 4712 in the record, so it gave
    // 4713. It also sent a new read, which sees 5000, and the larger of 5000 and 4713 gives 5001
    // here.
    EXPECT_EQ(nummers->NieuwFaktuurNummer(), 5001);
    EXPECT_EQ(nummers->NieuwFaktuurNummer(), 5002);
    bedrijf.commit();
    nummers->VolgBedrijfsKonstanten();
    EXPECT_EQ(nummers->LaatsteFaktuurNummer(), 5002);
}

TEST_F(FaktuurNummersOpServerTest, AnObjectGoneWithItsReadOnItsWayLeavesTheCompanyListUsable)
{
    bedrijf.startTransaction();
    EXPECT_EQ(nummers->NieuwFaktuurNummer(), 4712);
    bedrijf.commit();
    // The object is destroyed with its read ahead still unanswered. The connection belongs to
    // bedrijven and lives on, so that read must not get in the way of later statements.
    nummers.reset();
    // The statement was parked with its read let go: the next object reads afresh.
    ZetTeller(6000);
    FaktuurNummers volgende(bedrijf, bedrijven, 1);
    EXPECT_EQ(volgende.LaatsteFaktuurNummer(), 6000);
    bedrijf.startTransaction();
    EXPECT_EQ(volgende.NieuwFaktuurNummer(), 6001);
    bedrijf.commit();
    volgende.VolgBedrijfsKonstanten();
    // A plain query on the same connection shows both that it still works and that the list was
    // raised to 6001.
    db::Query q(&bedrijven, QStringLiteral("SELECT LaatsteFaktuurNummer FROM bdrksn WHERE Nummer = 1"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("LaatsteFaktuurNummer")).asInteger(), 6001);
}

} // namespace
