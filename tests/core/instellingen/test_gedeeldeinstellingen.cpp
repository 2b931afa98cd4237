// The sales settings with the companies on a database server: the office's,
// kept on the server, so every PC invoices and prints with the same ones;
// what else VizAved.ini holds stays the PC's own. Two PCs are two program
// folders, each with its VizAved.ini; the sales-settings window saves on one
// of them, as a user does.

#include "serverfixture.h"

#include "core/instellingen/gedeeldeinstellingen.h"
#include "core/instellingen/verkoopkonstanten.h"
#include "core/instellingen/vizaved.h"
#include "platform/settings/settings.h"

#include <QFile>

namespace {

class GedeeldOpServer : public VensterFixture<TOnderhoudVerkoopkonstantenForm, ServerBedrijfFixture> {
protected:
    QString hier;    // this PC's VizAved.ini
    QString daar;    // the other PC's

    void SetUp() override
    {
        VensterFixture::SetUp();
        if (IsSkipped())
            return;
        const QString programma = testenv::freshDir(QStringLiteral("programma"));
        ZetInstallatieMap(programma);
        hier = programma + QStringLiteral("/VizAved.ini");
        daar = testenv::freshDir(QStringLiteral("anderepc")) + QStringLiteral("/VizAved.ini");
        if (!HoofdDataModule->ZarnBedrijfDatabase->connected())
            HoofdDataModule->ZarnBedrijfDatabase->open();
    }
    void TearDown() override
    {
        VensterFixture::TearDown();
        ZetInstallatieMap(QString());
    }

    static void schrijf(const QString &pad, const QByteArray &tekst)
    {
        QFile f(pad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tekst);
    }
    static QString lees(const QString &pad, const char *sectie, const char *sleutel)
    {
        return settings::IniFile(pad).readString(QString::fromLatin1(sectie), QString::fromLatin1(sleutel),
                                                 QStringLiteral("?"));
    }
    // The other PC reads its settings: its own program on the server.
    void andereLeest()
    {
        serverfixture::Place lijst(core::companyListPlace(server));
        gedeeldeinstellingen::HaalOp(lijst.database, daar);
    }
};

TEST_F(GedeeldOpServer, WhatOnePcSavesInTheWindowTheOtherInvoicesWithAndItsOwnSettingsStay)
{
    SERVERFIXTURE_SKIP_WITHOUT_SERVER();
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"), false);
    schrijf(daar, "[ALGEMEEN]\r\nVUILAFVOERKOSTEN=2,75\r\n[ETIKETTEN]\r\nPoort=/dev/ttyS1\r\n");
    open();
    click(form, "WijzigenBitBtn");
    ASSERT_TRUE(form->WijzigModus);
    type(form, "BTWNummerEdit", QStringLiteral("NL001234567B01"));
    auto *vuil = control<QLineEdit>("VuilafvoerkostenEdit");
    vuil->setFocus();
    vuil->selectAll();
    QTest::keyClicks(vuil, QStringLiteral("3,5"));
    click(form, "OpslaanBitBtn");
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join('|').toStdString();
    EXPECT_EQ(lees(hier, "ALGEMEEN", "VUILAFVOERKOSTEN"), QStringLiteral("3,5"));

    andereLeest();
    EXPECT_EQ(lees(daar, "ALGEMEEN", "BTWNR"), QStringLiteral("NL001234567B01"));
    EXPECT_EQ(lees(daar, "ALGEMEEN", "VUILAFVOERKOSTEN"), QStringLiteral("3,5"));
    EXPECT_EQ(lees(daar, "Layout", "KortingBedrag"), QStringLiteral("1"));
    EXPECT_EQ(lees(daar, "ETIKETTEN", "Poort"), QStringLiteral("/dev/ttyS1"));
}

TEST_F(GedeeldOpServer, TheFirstPcsSettingsBecomeTheOfficesAndAChangeReachesThisPcWhenItReads)
{
    SERVERFIXTURE_SKIP_WITHOUT_SERVER();
    // The office moved to the server: this PC had settings, the other none.
    schrijf(hier, "[ALGEMEEN]\r\nBTWNR=NL1\r\nVUILAFVOERKOSTEN=3\r\n[ETIKETTEN]\r\nPoort=/dev/ttyS0\r\n");
    EXPECT_EQ(vizaved::bestand(), hier);
    andereLeest();
    EXPECT_EQ(lees(daar, "ALGEMEEN", "BTWNR"), QStringLiteral("NL1"));
    EXPECT_EQ(lees(daar, "ALGEMEEN", "VUILAFVOERKOSTEN"), QStringLiteral("3"));
    EXPECT_EQ(lees(daar, "ETIKETTEN", "Poort"), QStringLiteral("?"));

    // The other PC changes one and stores it; this PC's next read has it,
    // its own label port stays.
    ASSERT_TRUE(settings::IniFile(daar).writeString(QStringLiteral("ALGEMEEN"), QStringLiteral("VUILAFVOERKOSTEN"),
                                                    QStringLiteral("4,25")));
    {
        serverfixture::Place lijst(core::companyListPlace(server));
        gedeeldeinstellingen::Bewaar(lijst.database, daar);
    }
    EXPECT_EQ(lees(hier, "ALGEMEEN", "VUILAFVOERKOSTEN"), QStringLiteral("3"));
    const settings::IniFile bijgewerkt(vizaved::bestand());
    EXPECT_EQ(bijgewerkt.readString(QStringLiteral("ALGEMEEN"), QStringLiteral("VUILAFVOERKOSTEN"), {}),
              QStringLiteral("4,25"));
    EXPECT_EQ(lees(hier, "ALGEMEEN", "BTWNR"), QStringLiteral("NL1"));
    EXPECT_EQ(lees(hier, "ETIKETTEN", "Poort"), QStringLiteral("/dev/ttyS0"));
}

} // namespace
