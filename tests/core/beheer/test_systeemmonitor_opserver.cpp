// The diagnostics window with the company on a database server: no lock
// files, but the server's sessions and locks, read as another PC (a second
// process with its own connection) holds a record and a table; what it
// holds goes from the listing when it lets go or is killed.

#include "serverfixture.h"
#include "peer.h"

#include "core/bedrijven/bedrijfsgebruik.h"
#include "core/beheer/installatie.h"
#include "core/beheer/systeemmonitor.h"
#include "core/start/programmamap.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

class SysMonOpServer : public ServerBedrijfFixture {
protected:
    std::unique_ptr<db::Session> sessie;
    std::unique_ptr<db::Database> bedrijf;
    QPointer<TSysMonForm> form;

    // The template, so the company, holds two tables of a number key.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::registerCoreTables(catalogus);
        for (const char *naam : {"rts", "grd"})
            catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company,
                               db::fields::table(QString::fromLatin1(naam),
                                                 {db::fields::integer(QStringLiteral("Kode")),
                                                  db::fields::text(QStringLiteral("Omschrijving"), 20)},
                                                 QStringLiteral("Kode")));
    }

    void SetUp() override
    {
        ServerBedrijfFixture::SetUp();
        if (IsSkipped())
            return;
        addCompany(3, QStringLiteral("Bakkerij Drie"), QStringLiteral("Delft"));
        // This PC's session, the company chosen, as the data module has it.
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        aliases->setPath(QStringLiteral("ZarnDatabase"), server);
        sessie = std::make_unique<db::Session>(std::move(aliases));
        bedrijf = std::make_unique<db::Database>(sessie.get(), QStringLiteral("ZarnDatabase"),
                                                 QStringLiteral("ZarnDatabase"));
        bedrijf->setPath(companyPlace(3));
        bedrijf->open();
    }

    void TearDown() override
    {
        delete form;
        bedrijf.reset();
        sessie.reset();
        ServerBedrijfFixture::TearDown();
    }

    void open()
    {
        form = new TSysMonForm(nullptr, sessie.get());
        form->show();
        settle();
    }

    QStringList refresh()
    {
        EXPECT_TRUE(form->Refresh1->isEnabled());
        form->Refresh1->trigger();
        return form->Memo1->toPlainText().split(QLatin1Char('\n'));
    }

    static QStringList matching(const QStringList &regels, const QString &patroon)
    {
        return regels.filter(QRegularExpression(QStringLiteral("^") + patroon + QStringLiteral("$")));
    }
};

const QString kJan = QStringLiteral("\\d+ jan@\\S+");

TEST_F(SysMonOpServer, ListsTheServersSessionsAndWhoHoldsWhichRecordAndTable)
{
    SERVERFIXTURE_SKIP_WITHOUT_SERVER();
    Peer anderePc;
    ASSERT_TRUE(anderePc.started());
    ASSERT_EQ(anderePc.ask(QStringLiteral("user jan")), QStringLiteral("ok"));
    ASSERT_EQ(anderePc.ask(QStringLiteral("db ") + companyPlace(3)), QStringLiteral("ok"));
    ASSERT_EQ(anderePc.ask(QStringLiteral("insert rts 7 Omschrijving WEST")), QStringLiteral("ok"));
    ASSERT_EQ(anderePc.ask(QStringLiteral("edit rts 7")), QStringLiteral("ok"));
    ASSERT_EQ(anderePc.ask(QStringLiteral("openx grd")), QStringLiteral("ok"));

    open();
    // The boxes count the server's sessions and locks; no folders to pick.
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Sessies"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Records"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("Tabellen"));
    EXPECT_FALSE(form->Databasedir1->isEnabled());
    EXPECT_FALSE(form->Netdir1->isEnabled());
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());

    const QStringList regels = refresh();
    ASSERT_GE(regels.size(), 8);
    EXPECT_EQ(regels[0], QStringLiteral("Server ") + core::serverOfPlace(server));
    EXPECT_EQ(regels[2], QStringLiteral("Sessies"));
    const QStringList sessies = matching(regels, QStringLiteral("\\d+ \\S+ lokaal sinds \\d\\d-\\d\\d-\\d{4} "
                                                                "\\d\\d:\\d\\d:\\d\\d \\S.*"));
    EXPECT_EQ(matching(sessies, kJan + QStringLiteral(" lokaal sinds .* idle")).size(), 1) << regels.join('\n').toStdString();
    EXPECT_EQ(matching(sessies, QStringLiteral(".* active \\(deze monitor\\)")).size(), 1);
    EXPECT_TRUE(regels.contains(QStringLiteral("Vergrendelingen")));
    EXPECT_EQ(matching(regels, kJan + QStringLiteral(" : record \\d+ in c3\\.rts")).size(), 1)
        << regels.join('\n').toStdString();
    EXPECT_EQ(matching(regels, kJan + QStringLiteral(" : tabel c3\\.rts geopend")).size(), 1);
    EXPECT_EQ(matching(regels, kJan + QStringLiteral(" : tabel c3\\.grd exclusief geopend")).size(), 1);
    // Each connection's presence on the database is no lock to list.
    EXPECT_TRUE(matching(regels, QStringLiteral(".* : andere vergrendeling")).isEmpty()) << regels.join('\n').toStdString();
    // The Databases part follows as before.
    EXPECT_TRUE(regels.contains(QStringLiteral("Databases")));
    EXPECT_EQ(form->Edit1->text(), QString::number(sessies.size()));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("2"));

    // The record let go, then the program killed: its locks and its session go.
    ASSERT_EQ(anderePc.ask(QStringLiteral("cancel rts")), QStringLiteral("ok"));
    EXPECT_TRUE(matching(refresh(), kJan + QStringLiteral(" : record .*")).isEmpty());
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("0"));
    anderePc.kill();
    // The server notices the closed connection a moment later.
    QStringList na;
    for (int i = 0; i < 200; ++i) {
        na = refresh();
        if (matching(na, kJan + QStringLiteral(".*")).isEmpty())
            break;
        QTest::qWait(10);
    }
    EXPECT_TRUE(matching(na, kJan + QStringLiteral(".*")).isEmpty()) << na.join('\n').toStdString();
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("0"));

    // This program keeps the others out: the gate is listed.
    InstallatieSlot slot(BepaalProgrammaMap());
    QString melding;
    ASSERT_TRUE(slot.neem(QStringLiteral("Update tabellen"), &melding)) << melding.toStdString();
    EXPECT_EQ(matching(refresh(), QStringLiteral("\\d+ \\S+ : houdt de andere programma's buiten")).size(), 1);
}

// A program that works in a company keeps nobody out.
TEST_F(SysMonOpServer, AProgramInACompanyIsNotListedAsKeepingTheOthersOut)
{
    SERVERFIXTURE_SKIP_WITHOUT_SERVER();
    ASSERT_TRUE(bedrijfsgebruik::WerkIn(*bedrijf));
    open();
    const QStringList regels = refresh();
    EXPECT_TRUE(regels.contains(QStringLiteral("Vergrendelingen"))) << regels.join('\n').toStdString();
    EXPECT_TRUE(matching(regels, QStringLiteral(".* : houdt de andere programma's buiten")).isEmpty())
        << regels.join('\n').toStdString();
}

TEST_F(SysMonOpServer, WithoutAConnectionItSaysSoAndListsTheRest)
{
    SERVERFIXTURE_SKIP_WITHOUT_SERVER();
    bedrijf->close();
    open();
    const QStringList regels = refresh();
    ASSERT_GE(regels.size(), 3);
    EXPECT_EQ(regels[0], QStringLiteral("Server ") + core::serverOfPlace(server));
    EXPECT_EQ(regels[2], QStringLiteral("Geen verbinding met de server."));
    EXPECT_TRUE(regels.contains(QStringLiteral("Databases")));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("0"));
}

} // namespace
