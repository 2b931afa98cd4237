// Invoicing a company of the database server from several PCs, each a
// process with a connection of its own: the invoicing window here (user
// jan), the engine's peer and the invoicing peer elsewhere. While another
// PC holds a work table the run is refused naming it and changes nothing;
// PCs printing at once number every order once, the numbers consecutive; a
// PC killed halfway through its print leaves nothing, and this one then
// prints every order from the next number on. Processing the printed
// invoices (the processing peer): a PC killed halfway posts nothing, two at
// once post every invoice once.

#include "faktureringfixture.h"
#include "peer.h"

#include "core/start/mapnamen.h"
#include "platform/db/lockregistry.h"

#include <QProcess>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

class FaktureringOpServer : public FaktureringFixtureOp<ServerBedrijfFixture> {
protected:
    void SetUp() override
    {
        // The name others see as the holder of this program's locks.
        db::setConfiguredUserName(S("jan"));
        FaktureringFixtureOp::SetUp();
    }
    void TearDown() override
    {
        FaktureringFixtureOp::TearDown();
        db::setConfiguredUserName(QString());
    }
    int Teller() { return veld(Bedrijf, "LaatsteFaktuurNummer").toInt(); }
    void Afdrukken()
    {
        Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
        Kies("SoortVerwerkingComboBox", S("Afdrukken"));
        Uitvoeren();
    }
    // The invoicing peer on this company, as user `gebruiker`, in `modus`.
    std::unique_ptr<QProcess> AnderePc(const char *modus, const char *gebruiker)
    {
        return Start(S(NUMMERPEER), {companyPlace(Bedrijf), core::companyListPlace(server), QString::number(Bedrijf),
                                     S(modus), S(gebruiker)},
                     "ready");
    }
    // The processing peer on this company (without the bookkeeping link).
    std::unique_ptr<QProcess> VerwerkendePc(const char *modus, const char *gebruiker, const char *wacht)
    {
        return Start(S(VERWERKPEER), {companyPlace(Bedrijf), core::companyListPlace(server), QString(), S(modus),
                                      S(gebruiker)},
                     wacht);
    }
    static std::unique_ptr<QProcess> Start(const QString &programma, const QStringList &args, const char *wacht)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(programma, args);
        EXPECT_TRUE(p->waitForStarted(10000));
        EXPECT_TRUE(WachtOp(*p, wacht)) << wacht;
        return p;
    }
    static QVariant Waarde(const char *sql)
    {
        db::Query q(HoofdDataModule->ZarnDatabase, S(sql));
        q.open();
        return q.field(0).value();
    }
    // Reads the peer's lines up to and with the one that is `tekst`.
    static bool WachtOp(QProcess &p, const char *tekst)
    {
        for (;;) {
            while (!p.canReadLine())
                if (!p.waitForReadyRead(20000))
                    return false;
            if (p.readLine().trimmed() == tekst)
                return true;
        }
    }
    static QString Uitvoer(QProcess &p)
    {
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAll()).trimmed();
    }
};

TEST_F(FaktureringOpServer, ARunIsRefusedWhileAnotherPcHoldsTheWorkTableNamingItAndChangesNothing)
{
    ASSERT_TRUE(HoofdDataModule->ZarnDatabase->isServer());
    Order(1, 7, "2");
    Order(2, 8, "2");
    Peer piet;
    ASSERT_TRUE(piet.started());
    ASSERT_EQ(piet.ask(S("user piet")), S("ok"));
    ASSERT_EQ(piet.ask(S("db ") + companyPlace(Bedrijf)), S("ok"));
    ASSERT_EQ(piet.ask(S("openx fkrvrzpo")), S("ok"));
    open();
    Afdrukken();
    EXPECT_EQ(texts(),
              QStringList{S("De tabel fkrvrzpo is in gebruik bij een andere gebruiker: piet.\rEr is niets gewijzigd.")});
    EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:2:0")}));
    EXPECT_EQ(Teller(), 500);

    // Once the other PC lets go, the same run prints both.
    ASSERT_EQ(piet.ask(S("close fkrvrzpo")), S("ok"));
    testenv::script().clear();
    Afdrukken();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Orders(), QStringList({S("1:3:501"), S("2:3:502")}));
    EXPECT_EQ(Teller(), 502);
}

// The server refuses a write halfway through a print, after the orders
// before it were written (the lines' and the headers' moves and the work
// rows, which the run sends on together): a line's move, a header's move,
// a line that is no longer there. The user is told that refusal, as a
// write refused on its own is told, and nothing is stored. A work row the
// server refuses for its key is left out and the print goes on, as a row
// refused on its own is.
TEST_F(FaktureringOpServer, ARefusalHalfwayThroughAPrintIsToldAsItIsAndStoresNothing)
{
    ASSERT_TRUE(HoofdDataModule->ZarnDatabase->isServer());
    Order(1, 7, "2");
    Order(2, 7, "2");
    Order(3, 8, "2");
    const QString dubbel = S("Er bestaat al een record met deze sleutel.\rEr is niets gewijzigd.");
    struct Geval {
        const char *wat;
        QStringList maak, weg;
        QString melding;
    };
    const Geval gevallen[] = {
        {"a line", {S("CREATE UNIQUE INDEX dubbel ON ordrg (ArtikelKode) WHERE Status = 3")}, {S("DROP INDEX dubbel")},
         dubbel},
        {"a header", {S("CREATE UNIQUE INDEX dubbel ON ordhg (Status) WHERE Status = 3")}, {S("DROP INDEX dubbel")},
         dubbel},
        {"a line gone",
         {S("CREATE FUNCTION weg() RETURNS trigger LANGUAGE plpgsql AS "
            "'BEGIN IF NEW.ordernummer = 2 THEN RETURN NULL; END IF; RETURN NEW; END'"),
          S("CREATE TRIGGER weg BEFORE UPDATE ON ordrg FOR EACH ROW EXECUTE FUNCTION weg()")},
         {S("DROP TRIGGER weg ON ordrg"), S("DROP FUNCTION weg()")},
         S("De database meldt een fout.\rRecord/Key deleted.\rEr is niets gewijzigd.")},
        // The headers' moves go as one statement: the one it misses is named.
        {"a header gone",
         {S("CREATE FUNCTION weg() RETURNS trigger LANGUAGE plpgsql AS "
            "'BEGIN IF NEW.ordernummer = 2 THEN RETURN NULL; END IF; RETURN NEW; END'"),
          S("CREATE TRIGGER weg BEFORE UPDATE ON ordhg FOR EACH ROW EXECUTE FUNCTION weg()")},
         {S("DROP TRIGGER weg ON ordhg"), S("DROP FUNCTION weg()")},
         S("De database meldt een fout.\rOrder 2 is niet meer te vinden.\rEr is niets gewijzigd.")},
    };
    const QVariant record = Waarde("SELECT MAX(LaatsteFaktuurNummer) FROM fkrnum");
    open();
    for (const Geval &g : gevallen) {
        for (const QString &sql : g.maak)
            HoofdDataModule->ZarnDatabase->execSql(sql);
        testenv::script().clear();
        Afdrukken();
        EXPECT_EQ(texts(), QStringList{g.melding}) << g.wat;
        EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:2:0"), S("3:2:0")})) << g.wat;
        EXPECT_EQ(Teller(), 500) << g.wat;
        EXPECT_EQ(Waarde("SELECT COUNT(*) FROM fkrvrzpo").toInt(), 0) << g.wat;
        EXPECT_EQ(Waarde("SELECT MAX(LaatsteFaktuurNummer) FROM fkrnum"), record) << g.wat;
        for (const QString &sql : g.weg)
            HoofdDataModule->ZarnDatabase->execSql(sql);
    }

    // Order 2's work row has the article of order 1's: it is left out.
    HoofdDataModule->ZarnDatabase->execSql(S("CREATE UNIQUE INDEX dubbel ON fkrvrzpo (ArtikelKode)"));
    testenv::script().clear();
    Afdrukken();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Orders(), QStringList({S("1:3:501"), S("2:3:501"), S("3:3:502")}));
    EXPECT_EQ(Teller(), 502);
}

// An order's lines are moved together: when one of them is no longer
// there to move (the others are), the print is refused as a line gone and
// nothing is stored; without the refusal it moves every line of the order.
TEST_F(FaktureringOpServer, AnOrderWithOneOfItsLinesGoneRefusesThePrintAndStoresNothing)
{
    ASSERT_TRUE(HoofdDataModule->ZarnDatabase->isServer());
    Order(1, 7, "2");
    Order(2, 7, "2");
    TweedeRegel(2, 7);
    Order(3, 8, "2");
    HoofdDataModule->ZarnDatabase->execSql(
        S("CREATE FUNCTION weg() RETURNS trigger LANGUAGE plpgsql AS "
          "'BEGIN IF NEW.ordernummer = 2 AND NEW.regelnummer = 2 THEN RETURN NULL; END IF; RETURN NEW; END'"));
    HoofdDataModule->ZarnDatabase->execSql(S("CREATE TRIGGER weg BEFORE UPDATE ON ordrg FOR EACH ROW EXECUTE FUNCTION weg()"));
    open();
    testenv::script().clear();
    Afdrukken();
    EXPECT_EQ(texts(), QStringList{S("De database meldt een fout.\rRecord/Key deleted.\rEr is niets gewijzigd.")});
    EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:2:0"), S("2:2:0"), S("3:2:0")}));
    EXPECT_EQ(Teller(), 500);
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM fkrvrzpo").toInt(), 0);
    HoofdDataModule->ZarnDatabase->execSql(S("DROP TRIGGER weg ON ordrg"));
    HoofdDataModule->ZarnDatabase->execSql(S("DROP FUNCTION weg()"));
    testenv::script().clear();
    Afdrukken();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Orders(), QStringList({S("1:3:501"), S("2:3:501"), S("2:3:501"), S("3:3:502")}));
}

// An order that another PC has open for editing (its header, or one of its
// lines) refuses the print, naming that PC's user, before anything is
// moved; once it is let go the same print prints every order.
TEST_F(FaktureringOpServer, AnOrderAnotherPcEditsRefusesThePrintNamingIt)
{
    ASSERT_TRUE(HoofdDataModule->ZarnDatabase->isServer());
    WeigertWatEenAnderBewerkt(companyPlace(Bedrijf), [this](const char *tabel) { EXPECT_EQ(Teller(), 500) << tabel; });
}

// Two PCs print the same company's invoices at the same moment, three
// times over: one is refused (naming the other) or waits, never are two
// numbers alike, and the numbers run on without a gap.
TEST_F(FaktureringOpServer, TwoPcsPrintingAtOnceNumberEveryOrderOnceWithoutAGap)
{
    int orders = 0;
    for (int ronde = 0; ronde < 3; ++ronde) {
        for (int i = 0; i < 6; ++i) {
            ++orders;
            Order(orders, i % 2 ? 7 : 8, "2");
        }
        auto piet = AnderePc("drukaf", "piet");
        auto kees = AnderePc("drukaf", "kees");
        piet->write("\n");
        kees->write("\n");
        const QString van[] = {Uitvoer(*piet), Uitvoer(*kees)};
        for (const QString &u : van)
            EXPECT_TRUE(u.startsWith(S("gedrukt ")) ||
                        (u.startsWith(S("error ")) && (u.endsWith(S("User: piet")) || u.endsWith(S("User: kees")))))
                << u.toStdString();
        std::vector<int> nummers;
        for (const QString &o : Orders()) {
            const QStringList d = o.split(u':');
            EXPECT_EQ(d[1], S("3")) << "round " << ronde << ": " << o.toStdString();
            nummers.push_back(d[2].toInt());
        }
        ASSERT_EQ(int(nummers.size()), orders);
        std::sort(nummers.begin(), nummers.end());
        nummers.erase(std::unique(nummers.begin(), nummers.end()), nummers.end());
        EXPECT_EQ(nummers.front(), 501);
        EXPECT_EQ(nummers.back(), 500 + int(nummers.size())) << "a gap or a double";
        EXPECT_EQ(Teller(), nummers.back());
    }
}

TEST_F(FaktureringOpServer, APcKilledHalfwayThroughItsPrintLeavesNothingAndTheOtherPrintsEveryOrder)
{
    Order(1, 7, "2");
    Order(2, 8, "2");
    auto piet = AnderePc("afdruk", "piet");
    ASSERT_TRUE(WachtOp(*piet, "halfway"));
    piet->kill();
    ASSERT_TRUE(piet->waitForFinished(10000));
    EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:2:0")}));
    EXPECT_EQ(Teller(), 500);

    open();
    Afdrukken();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Orders(), QStringList({S("1:3:501"), S("2:3:502")}));
    EXPECT_EQ(Teller(), 502);
    db::Table werk(HoofdDataModule->ZarnDatabase, S("fkrvrzpo"));
    werk.open();
    EXPECT_TRUE(werk.isEmpty());
}

// Processing ("Verwerken") the printed invoices from three PCs: one killed
// halfway posts nothing; two at once post every invoice once, one of them
// finding nothing left when the other was first.
TEST_F(FaktureringOpServer, APcKilledHalfwayThroughProcessingPostsNothingAndTwoAtOncePostEveryInvoiceOnce)
{
    for (int i = 1; i <= 6; ++i)
        Order(i, i % 2 ? 7 : 8, i <= 3 ? "2" : "3");
    open();
    Afdrukken();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const QStringList gedrukt = Orders();
    const int fakturen = Teller() - 500;
    ASSERT_GT(fakturen, 1);

    {
        auto piet = VerwerkendePc("binnen", "piet", "halfway");
        piet->kill();
        ASSERT_TRUE(piet->waitForFinished(10000));
    }
    EXPECT_EQ(Orders(), gedrukt);
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM ftrrgr").toInt(), 0);
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM omzstat").toInt(), 0);

    auto piet = VerwerkendePc("samen", "piet", "ready");
    auto kees = VerwerkendePc("samen", "kees", "ready");
    piet->write("\n");
    kees->write("\n");
    int verwerkt = 0;
    for (QProcess *p : {piet.get(), kees.get()}) {
        const QString u = Uitvoer(*p);
        ASSERT_TRUE(u.startsWith(S("verwerkt "))) << u.toStdString();
        verwerkt += u.mid(9).toInt();
    }
    EXPECT_EQ(verwerkt, 6);
    for (const QString &o : Orders())
        EXPECT_EQ(o.section(u':', 1, 1), S("4")) << o.toStdString();
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM ftrrgr").toInt(), fakturen);
    EXPECT_EQ(Waarde("SELECT COUNT(DISTINCT FaktuurNummer) FROM ftrrgr").toInt(), fakturen);
    // Each order of one line of 2: the statistics hold every line once.
    EXPECT_DOUBLE_EQ(Waarde("SELECT SUM(Aantal) FROM omzstat").toDouble(), 12.0);
}

} // namespace
