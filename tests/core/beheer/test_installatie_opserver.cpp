// Shutting the other programs out with the companies on a database server:
// other PCs are second processes with a connection of their own. While one
// works in the database nobody is shut out, and the refusal names them; while
// this program keeps them out, their table opens are refused naming its
// user, and its own go on; they come in again when it lets go, and a PC
// that was killed is no longer counted.

#include "serverfixture.h"
#include "peer.h"

#include "core/beheer/installatie.h"
#include "platform/db/lockregistry.h"

namespace {

const QString kWat = QStringLiteral("De reservekopie kan niet worden teruggezet");

class SlotOpServer : public ServerBedrijfFixture {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::registerCoreTables(catalogus);
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company,
                           db::fields::table(QStringLiteral("rts"),
                                             {db::fields::integer(QStringLiteral("Kode")),
                                              db::fields::text(QStringLiteral("Omschrijving"), 20)},
                                             QStringLiteral("Kode")));
    }

    void SetUp() override
    {
        db::setConfiguredUserName(QStringLiteral("piet"));
        ServerBedrijfFixture::SetUp();
        if (IsSkipped())
            return;
        addCompany(3, QStringLiteral("Bakkerij Drie"), QStringLiteral("Delft"));
    }
    void TearDown() override
    {
        ServerBedrijfFixture::TearDown();
        db::setConfiguredUserName(QString());
    }

    std::unique_ptr<Peer> anderePc(const QString &user)
    {
        auto p = std::make_unique<Peer>();
        EXPECT_TRUE(p->started());
        EXPECT_EQ(p->ask(QStringLiteral("user ") + user), QStringLiteral("ok"));
        EXPECT_EQ(p->ask(QStringLiteral("db ") + companyPlace(3)), QStringLiteral("ok"));
        return p;
    }
};

TEST_F(SlotOpServer, KeepsTheOtherPcsOutUntilItLetsGoWhileItsOwnOpensGoOn)
{
    SERVERFIXTURE_SKIP_WITHOUT_SERVER();
    {
        InstallatieSlot slot(BepaalProgrammaMap());
        QString m;
        // This program's own connections (the data module's) are no others.
        ASSERT_TRUE(slot.neem(kWat, &m)) << m.toStdString();
        // A PC that connects now is refused at its first open, naming who
        // keeps it out.
        auto jan = anderePc(QStringLiteral("jan"));
        EXPECT_EQ(jan->ask(QStringLiteral("insert rts 7 Omschrijving WEST")),
                  QStringLiteral("refused ") + db::LockRegistry::tableBusyMessage(QStringLiteral("rts"), QStringLiteral("piet")));
        // This program opens and writes on a connection of its own.
        {
            serverfixture::Place hier(companyPlace(3));
            db::Table routes(&hier.database, QStringLiteral("rts"));
            routes.open();
            routes.append();
            routes.fieldByName(QStringLiteral("Kode")).setAsInteger(8);
            routes.post();
            routes.close();
        }
        // Taken twice by one program: the second is refused by the first,
        // whose gate stands: the other PC is still kept out, this program not.
        {
            InstallatieSlot tweede(BepaalProgrammaMap());
            EXPECT_FALSE(tweede.neem(kWat, &m));
        }
        EXPECT_EQ(jan->ask(QStringLiteral("insert rts 9 Omschrijving OOST")),
                  QStringLiteral("refused ") + db::LockRegistry::tableBusyMessage(QStringLiteral("rts"), QStringLiteral("piet")));
        serverfixture::Place hier(companyPlace(3));
        db::Table routes(&hier.database, QStringLiteral("rts"));
        EXPECT_NO_THROW(routes.open());
    }
    // Let go: others open again.
    auto jan = anderePc(QStringLiteral("jan"));
    EXPECT_EQ(jan->ask(QStringLiteral("insert rts 7 Omschrijving WEST")), QStringLiteral("ok"));
}

TEST_F(SlotOpServer, IsRefusedNamingThePcsThatWorkInTheDatabaseAndTakenWhenTheyAreGone)
{
    SERVERFIXTURE_SKIP_WITHOUT_SERVER();
    auto jan = anderePc(QStringLiteral("jan"));
    auto kees = anderePc(QStringLiteral("kees"));
    auto kees2 = anderePc(QStringLiteral("kees"));
    {
        InstallatieSlot slot(BepaalProgrammaMap());
        QString m;
        EXPECT_FALSE(slot.neem(kWat, &m));
        EXPECT_EQ(m, kWat + QStringLiteral(": jan, kees werkt nog in het programma."));
    }
    // Nobody was kept out by the refused attempt.
    EXPECT_EQ(jan->ask(QStringLiteral("insert rts 7 Omschrijving WEST")), QStringLiteral("ok"));
    kees2->kill();
    ASSERT_EQ(kees->ask(QStringLiteral("quit")), QStringLiteral("ok"));
    // A PC killed: its connection goes a moment later, and with it its place.
    jan->kill();
    InstallatieSlot slot(BepaalProgrammaMap());
    QString m;
    bool genomen = false;
    for (int i = 0; i < 200 && !genomen; ++i) {
        genomen = slot.neem(kWat, &m);
        if (!genomen)
            QTest::qWait(10);
    }
    EXPECT_TRUE(genomen) << m.toStdString();
}

} // namespace
