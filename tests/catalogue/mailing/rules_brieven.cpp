// The letters folder's rules on their own: the folder message, the lists,
// the model found without regard to case, a new letter that never
// overwrites, and deleting a write-protected letter.

#include "catalogue/mailing/brievenregels.h"
#include "mailingbestanden.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brieven;

namespace {

// Exercises the functions that manage a folder of letters on real files in a temporary directory,
// so each test starts from an empty letters folder with two subfolders and leaves nothing behind.
// Tests write files with known contents, call the rule, and then look at both its result and the
// folder, because a refused action must also leave the files as they were. The usual path is to
// find the model, propose a name for the new letter, and copy the one to the other.
class Brieven : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString map;

    void SetUp() override
    {
        map = tmp.path() + QStringLiteral("/Brieven");
        QDir().mkpath(map + QStringLiteral("/Oud"));
        QDir().mkpath(map + QStringLiteral("/archief"));
    }
    QString pad(const char *naam) const { return map + QLatin1Char('/') + QString::fromLatin1(naam); }
};

TEST_F(Brieven, AFolderThatIsEmptyOrMissingIsNamed)
{
    EXPECT_EQ(MapMelding(map), QString());
    EXPECT_EQ(MapMelding(QString()), QStringLiteral("De brievenmap  bestaat niet."));
    EXPECT_EQ(MapMelding(QStringLiteral("  ")), QStringLiteral("De brievenmap    bestaat niet."));
    EXPECT_EQ(MapMelding(pad("Weg")), QStringLiteral("De brievenmap ") + pad("Weg") + QStringLiteral(" bestaat niet."));
    // A plain file exists at this path but is no folder, so it gets the same message as a missing
    // one.
    schrijf(pad("bestand"), "x");
    EXPECT_EQ(MapMelding(pad("bestand")), QStringLiteral("De brievenmap ") + pad("bestand") + QStringLiteral(" bestaat niet."));
}

TEST_F(Brieven, TheListsAndTheProposedNames)
{
    schrijf(pad("brief2.doc"), "b");
    schrijf(pad("Brief1.DOC"), "a");
    schrijf(pad("Aanbod.wpd"), "c");
    EXPECT_EQ(Bestanden(map), (QStringList{"Aanbod.wpd", "Brief1.DOC", "brief2.doc"}));
    // Sorted without regard to case: by character code the capital O of "Oud" would come before
    // "archief".
    EXPECT_EQ(Mappen(map), (QStringList{"archief", "Oud"}));
    EXPECT_EQ(ModelBrief(map), pad("Brief1.DOC"));
    EXPECT_EQ(NieuweBrief(map), pad("Nieuw.DOC"));
}

TEST_F(Brieven, ANewLetterIsACopyOfTheModelFoundWithoutRegardToCase)
{
    for (const char *model : {"Brief1.DOC", "brief1.doc", "BRIEF1.Doc"}) {
        SCOPED_TRACE(model);
        // Clears the previous round's model and its Nieuw.DOC; with the old letter still there,
        // MaakBrief would refuse to write.
        QDir(map).removeRecursively();
        QDir().mkpath(map);
        schrijf(pad(model), QByteArray("model ") + model);
        // The result carries the name as it is on disk: with brief1.doc in the folder it ends in
        // brief1.doc, not Brief1.DOC.
        EXPECT_EQ(ZonderHoofdletters(ModelBrief(map)), pad(model));
        ASSERT_TRUE(MaakBrief(ModelBrief(map), NieuweBrief(map)));
        EXPECT_EQ(lees(pad("Nieuw.DOC")), QByteArray("model ") + model);
        EXPECT_EQ(Bestanden(map).size(), 2); // no temporary file left
    }
}

TEST_F(Brieven, ANewLetterNeverOverwrites)
{
    schrijf(pad("Brief1.DOC"), "model");
    schrijf(pad("Nieuw.DOC"), "eigen werk");
    EXPECT_FALSE(MaakBrief(ModelBrief(map), NieuweBrief(map)));
    EXPECT_EQ(lees(pad("Nieuw.DOC")), QByteArray("eigen werk"));
    // The exact list also shows that the refused copy left no extra file.
    EXPECT_EQ(Bestanden(map), (QStringList{"Brief1.DOC", "Nieuw.DOC"}));
}

TEST_F(Brieven, WithoutAModelOrANameNothingIsMade)
{
    // Three causes in turn: no model in the folder, an empty target name, and a target in a folder
    // that does not exist. The missing folder is not made.
    EXPECT_FALSE(MaakBrief(ModelBrief(map), NieuweBrief(map)));
    EXPECT_FALSE(QFile::exists(pad("Nieuw.DOC")));
    schrijf(pad("Brief1.DOC"), "model");
    EXPECT_FALSE(MaakBrief(ModelBrief(map), QString()));
    EXPECT_FALSE(MaakBrief(ModelBrief(map), pad("Weg/Nieuw.DOC")));
    EXPECT_EQ(Bestanden(map), QStringList{"Brief1.DOC"});
}

TEST_F(Brieven, AWriteProtectedLetterIsNotDeleted)
{
    schrijf(pad("Vast.doc"), "blijft");
    schrijf(pad("Weg.doc"), "gaat");
    // Takes away every write permission. On Linux, deleting a file depends on the rights of its
    // folder and not on its own, so the refusal below has to come from VerwijderBrief itself.
    QFile::setPermissions(pad("Vast.doc"), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_TRUE(Beveiligd(pad("Vast.doc")));
    EXPECT_FALSE(Beveiligd(pad("Weg.doc")));
    EXPECT_FALSE(VerwijderBrief(pad("Vast.doc")));
    EXPECT_EQ(lees(pad("Vast.doc")), QByteArray("blijft"));
    EXPECT_TRUE(VerwijderBrief(pad("Weg.doc")));
    EXPECT_FALSE(QFile::exists(pad("Weg.doc")));
    // A letter that is already gone counts as a failure, not as a success.
    EXPECT_FALSE(VerwijderBrief(pad("Weg.doc")));
    EXPECT_FALSE(VerwijderBrief(pad("Oud"))); // a folder is no letter
    EXPECT_TRUE(QDir(pad("Oud")).exists());
}

} // namespace
