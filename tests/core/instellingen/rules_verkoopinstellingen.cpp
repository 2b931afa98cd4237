// The sales-settings store as a rule of its own: built and run without Qt
// Widgets (this program links the rules library and Qt Core only).

#include "core/instellingen/verkoopinstellingen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(VerkoopInstellingen, AMissingFileGivesTheDefaults)
{
    QTemporaryDir dir;
    // The temporary folder is empty, so the path names a file that does not exist.
    const verkoopkonstanten::Instellingen i = verkoopkonstanten::Lees(dir.filePath(QStringLiteral("VizAved.ini")));
    EXPECT_EQ(i.grondstofBerekenen, QStringLiteral("N"));
    EXPECT_EQ(i.vuilafvoerkosten, QStringLiteral("2,75"));
    EXPECT_EQ(i.kortingBedrag, QStringLiteral("J"));
    EXPECT_EQ(i.tekstregel, QStringLiteral("N"));
    // These five have no default and come back empty.
    for (const QString &leeg : {i.letterType, i.locatieLogo, i.logoBoven, i.logoLinks, i.btwNummer})
        EXPECT_TRUE(leeg.isEmpty());
}

struct JNGeval {
    const char *keuze;
    const char *geschreven; // "1" or "0" in the file
};

class JNSleutels : public ::testing::TestWithParam<JNGeval> {};

// Follows one choice through both forms: J goes in, the file holds 1, and reading gives J again.
TEST_P(JNSleutels, AreWrittenAsOneOrZeroAndReadBack)
{
    QTemporaryDir dir;
    const QString bestand = dir.filePath(QStringLiteral("VizAved.ini"));
    verkoopkonstanten::Instellingen i;
    // Both keys get the same choice, so one parameter checks the conversion of each.
    i.kortingBedrag = i.tekstregel = QString::fromLatin1(GetParam().keuze);
    // A plain text setting beside the two choices: it must come back unchanged, not turned into 1
    // or 0.
    i.btwNummer = QStringLiteral("NL001234567B01");
    ASSERT_TRUE(verkoopkonstanten::Schrijf(bestand, i));
    QFile f(bestand);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw text is checked as well, since a round trip alone would also pass if the letters J
    // and N were written.
    const QString tekst = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(tekst.contains(QStringLiteral("KortingBedrag=") + QString::fromLatin1(GetParam().geschreven)));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Tekstregel=") + QString::fromLatin1(GetParam().geschreven)));
    const verkoopkonstanten::Instellingen terug = verkoopkonstanten::Lees(bestand);
    EXPECT_EQ(terug.kortingBedrag, QString::fromLatin1(GetParam().keuze));
    EXPECT_EQ(terug.tekstregel, QString::fromLatin1(GetParam().keuze));
    EXPECT_EQ(terug.btwNummer, QStringLiteral("NL001234567B01"));
}

INSTANTIATE_TEST_SUITE_P(Keuzes, JNSleutels, ::testing::Values(JNGeval{"J", "1"}, JNGeval{"N", "0"}));

TEST(VerkoopInstellingen, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    // A folder of that name stands where the file should go.
    const QString bestand = dir.filePath(QStringLiteral("VizAved.ini"));
    // A folder cannot be opened as a file for writing, whatever rights the user running the test
    // has, so the failure does not depend on permissions.
    ASSERT_TRUE(QDir().mkdir(bestand));
    // Default settings are enough here, as only the returned false matters.
    EXPECT_FALSE(verkoopkonstanten::Schrijf(bestand, {}));
}

} // namespace
