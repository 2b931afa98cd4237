// Two PCs on one customer of a company on the database server, each a
// process with a connection of its own: two programs with the customer
// window (klant_peer), and this program's window beside the engine's peer.
// The second to edit is refused, naming the first, with the message of
// today; a PC killed while it holds the customer leaves no lock behind, and
// the other then edits and saves it.

#include "serverfixture.h"
#include "onderhoudkit.h"
#include "peer.h"

#include "catalogue/catalogtables.h"
#include "catalogue/klanten/klanten.h"
#include "platform/db/lockregistry.h"
#include "platform/db/registrylocks.h"

#include <QLineEdit>
#include <QTest>

namespace {

class KlantenOpServer : public VensterFixture<TOnderhoudDebiteurenForm, ServerBedrijfFixture> {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::registerCoreTables(catalogus);
        catalogue::registerCatalogueTables(catalogus);
    }
    void SetUp() override
    {
        // The name others see as the holder of this program's locks.
        db::setConfiguredUserName(QStringLiteral("jan"));
        VensterFixture::SetUp();
        if (IsSkipped())
            return;
        addCompany(1, QStringLiteral("Bakkerij De Korenschoof"), QStringLiteral("Utrecht"));
        HoofdDataModule->ZetZarnDatabaseMap(companyPlace(1));
        HuidigBedrijfsNummer = 1;
        db::Table &t = *HoofdDataModule->DebiteurenTabel;
        t.open();
        for (const auto &[nummer, naam] : {std::pair{1, "Jansen"}, std::pair{2, "Visser"}}) {
            t.append();
            t.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(nummer);
            t.fieldByName(QStringLiteral("DebiteurNaam")).setAsString(QString::fromLatin1(naam));
            t.fieldByName(QStringLiteral("FaktuurKode")).setAsString(QStringLiteral("1"));
            t.post();
        }
        t.close();
    }
    void TearDown() override
    {
        VensterFixture::TearDown();
        db::setConfiguredUserName(QString());
    }
    static QStringList teksten() { return testenv::script().texts(); }
    void klik(QWidget *knop) { QTest::mouseClick(knop, Qt::LeftButton); }
    // The name typed over, "&Opslaan".
    void nieuweNaamOpslaan(const QString &tekst)
    {
        auto *naam = form->findChild<QLineEdit *>(QStringLiteral("DebiteurenDebiteurNaamEdit"));
        ASSERT_TRUE(naam);
        naam->setFocus();
        naam->selectAll();
        QTest::keyClicks(naam, tekst);
        klik(form->OpslaanBitBtn);
    }
    QString opgeslagenNaam(int nummer)
    {
        db::Table &t = *HoofdDataModule->DebiteurenTabel;
        if (!t.active())
            t.open();
        t.refresh();
        return t.lookup(QStringLiteral("DebiteurNummer"), nummer, QStringLiteral("DebiteurNaam")).toString();
    }
    // The other PC: user piet, on this company's schema.
    static bool begin(Peer &pc, const QString &plaats)
    {
        return pc.started() && pc.ask(QStringLiteral("user piet")) == QLatin1String("ok") &&
               pc.ask(QStringLiteral("db ") + plaats) == QLatin1String("ok");
    }
};

TEST_F(KlantenOpServer, TheSecondPcToEditACustomerIsRefusedNamingTheFirst)
{
    open();
    ASSERT_TRUE(HoofdDataModule->ZarnDatabase->isServer());
    Peer anderePc;
    ASSERT_TRUE(begin(anderePc, companyPlace(1)));

    // The other PC holds customer 1: this one is refused and stays browsing.
    ASSERT_EQ(anderePc.ask(QStringLiteral("edit debavl 1")), QStringLiteral("ok"));
    klik(form->WijzigenBitBtn);
    EXPECT_EQ(teksten(), QStringList{onderhoudkit::inUseBy(QStringLiteral("piet"))});
    EXPECT_TRUE(onderhoudkit::browsing(form));
    ASSERT_EQ(anderePc.ask(QStringLiteral("cancel debavl")), QStringLiteral("ok"));

    // Now this PC edits it: the other is refused, naming this one.
    testenv::script().clear();
    klik(form->WijzigenBitBtn);
    ASSERT_TRUE(form->WijzigModus) << teksten().join(QStringLiteral(" | ")).toStdString();
    const QString antwoord = anderePc.ask(QStringLiteral("edit debavl 1"));
    EXPECT_TRUE(antwoord.startsWith(QStringLiteral("refused"))) << antwoord.toStdString();
    EXPECT_TRUE(antwoord.endsWith(QStringLiteral("User: jan"))) << antwoord.toStdString();
    // Another customer is free for the other PC meanwhile.
    EXPECT_EQ(anderePc.ask(QStringLiteral("edit debavl 2")), QStringLiteral("ok"));
    EXPECT_EQ(anderePc.ask(QStringLiteral("cancel debavl")), QStringLiteral("ok"));

    nieuweNaamOpslaan(QStringLiteral("Jansen en Zn"));
    EXPECT_TRUE(onderhoudkit::browsing(form)) << teksten().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(opgeslagenNaam(1), QStringLiteral("Jansen en Zn"));
    EXPECT_EQ(anderePc.ask(QStringLiteral("edit debavl 1")), QStringLiteral("ok")) << "free again after the save";
}

// The other PC is killed while it holds customer 1: its lock goes with its
// connection, and this PC edits and saves the customer without anyone
// cleaning up.
TEST_F(KlantenOpServer, APcKilledWhileItHoldsACustomerLeavesNoLock)
{
    open();
    Peer anderePc;
    ASSERT_TRUE(begin(anderePc, companyPlace(1)));
    ASSERT_EQ(anderePc.ask(QStringLiteral("edit debavl 1")), QStringLiteral("ok"));
    klik(form->WijzigenBitBtn);
    EXPECT_EQ(teksten(), QStringList{onderhoudkit::inUseBy(QStringLiteral("piet"))});
    anderePc.kill();

    testenv::script().clear();
    klik(form->WijzigenBitBtn);
    ASSERT_TRUE(form->WijzigModus) << teksten().join(QStringLiteral(" | ")).toStdString();
    nieuweNaamOpslaan(QStringLiteral("Jansen BV"));
    EXPECT_TRUE(teksten().isEmpty()) << teksten().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(opgeslagenNaam(1), QStringLiteral("Jansen BV"));
}

// Two programs with the customer window, users jan and piet.
TEST_F(KlantenOpServer, TwoProgramsOnOneCustomerTheSecondIsRefusedAndAKilledOneLeavesNoLock)
{
    const QString programma = QStringLiteral("/tests/catalogue/klant_peer");
    Peer jan(programma), piet(programma);
    for (auto &[pc, naam] : {std::pair<Peer *, const char *>{&jan, "jan"}, {&piet, "piet"}}) {
        ASSERT_TRUE(pc->started()) << naam;
        ASSERT_EQ(pc->ask(QStringLiteral("gebruiker ") + QString::fromLatin1(naam)), QStringLiteral("ok"));
        ASSERT_EQ(pc->ask(QStringLiteral("bedrijf 1 ") + server), QStringLiteral("ok")) << naam;
    }
    EXPECT_EQ(jan.ask(QStringLiteral("wijzig 1")), QStringLiteral("wijzigt"));
    EXPECT_EQ(piet.ask(QStringLiteral("wijzig 1")), onderhoudkit::inUseBy(QStringLiteral("jan")));
    EXPECT_EQ(piet.ask(QStringLiteral("wijzig 2")), QStringLiteral("wijzigt"));
    EXPECT_EQ(piet.ask(QStringLiteral("naam Visser en Co")), QStringLiteral("opgeslagen"));
    EXPECT_EQ(jan.ask(QStringLiteral("naam Jansen en Zn")), QStringLiteral("opgeslagen"));
    EXPECT_EQ(opgeslagenNaam(1), QStringLiteral("Jansen en Zn"));
    EXPECT_EQ(opgeslagenNaam(2), QStringLiteral("Visser en Co"));

    // Jan's program is killed while he changes customer 1.
    EXPECT_EQ(jan.ask(QStringLiteral("wijzig 1")), QStringLiteral("wijzigt"));
    EXPECT_EQ(piet.ask(QStringLiteral("wijzig 1")), onderhoudkit::inUseBy(QStringLiteral("jan")));
    jan.kill();
    EXPECT_EQ(piet.ask(QStringLiteral("wijzig 1")), QStringLiteral("wijzigt"));
    EXPECT_EQ(piet.ask(QStringLiteral("naam Jansen BV")), QStringLiteral("opgeslagen"));
    EXPECT_EQ(opgeslagenNaam(1), QStringLiteral("Jansen BV"));
}

} // namespace
