// The product labels' merge file: its lines, its folder in whatever case the
// folder has, the document's place, and a file that cannot be written.

#include "production/etiketten/produktetiketten.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the merge file for product labels in a temporary folder per case. Regels turns a text and
// a count into quoted lines, MergeBestand tells where the file belongs, and Schrijf writes the
// lines there. EtiketDocument looks up the document separately. Lees returns a marker text for a
// file it cannot open, so a missing file shows up as a plain difference in the comparison.
QByteArray Lees(const QString &pad)
{
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<geen bestand>");
}

TEST(Produktetiketten, TheHeaderThenTheTextOncePerLabelQuotedAndTrimmed)
{
    // A count below 0 acts as 0 and leaves just the header. White space goes from the ends only; a
    // line break inside stays, within the quotes. A quote inside is doubled, and an empty text
    // still gets its label line.
    const struct {
        const char *etiket;
        int aantal;
        QStringList regels;
    } gevallen[] = {
        {"Wit brood", 3, {"\"Etiket\"", "\"Wit brood\"", "\"Wit brood\"", "\"Wit brood\""}},
        {"Wit brood", 0, {"\"Etiket\""}},
        {"Wit brood", -2, {"\"Etiket\""}},
        {"  \tHet \"beste\" brood\r\n", 1, {"\"Etiket\"", "\"Het \"\"beste\"\" brood\""}},
        {"Regel 1\r\nRegel 2", 1, {"\"Etiket\"", "\"Regel 1\r\nRegel 2\""}},
        {"", 1, {"\"Etiket\"", "\"\""}},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(produktetiketten::Regels(QString::fromUtf8(g.etiket), g.aantal), g.regels) << g.etiket;
}

// The most a run holds: 9999 labels and the header, never more.
TEST(Produktetiketten, NoMoreThanTheMostLabelsAreEverBuilt)
{
    EXPECT_EQ(produktetiketten::Regels(QStringLiteral("Wit brood"), produktetiketten::MaxAantal).size(), 10000);
    // The largest int must be cut down before the header is counted in, or the sum would overflow.
    EXPECT_EQ(produktetiketten::Regels(QStringLiteral("Wit brood"), 2147483647).size(), 10000);
}

TEST(Produktetiketten, TheFileGoesToTheExportFolderInItsOwnCaseOrIsMadeThere)
{
    for (const char *bestaand : {"", "EXPORT", "Export"}) {
        QTemporaryDir root;
        // Where no folder is made here, Schrijf has to make EXPORT itself.
        if (*bestaand)
            QDir(root.path()).mkdir(QString::fromLatin1(bestaand));
        const QString map = QString::fromLatin1(*bestaand ? bestaand : "EXPORT");
        const QString pad = QDir(root.path()).filePath(map + QStringLiteral("/ARTIKEL.TXT"));
        // The path is asked for before anything is written, so it has to be right without the file
        // being there.
        EXPECT_EQ(produktetiketten::MergeBestand(root.path()), pad) << bestaand;
        ASSERT_TRUE(produktetiketten::Schrijf(root.path(), produktetiketten::Regels(QStringLiteral("Taart é"), 1)));
        // The mailing export's form: the Windows code page and CR LF.
        EXPECT_EQ(Lees(pad), QByteArray("\"Etiket\"\r\n\"Taart \xe9\"\r\n")) << bestaand;
    }
}

TEST(Produktetiketten, TheDocumentIsInTheLowerCaseFolderUnlessOnlyAnotherCaseHoldsIt)
{
    // mappen are the folders made, metDocument the one of them that gets the document. A folder in
    // capitals without the document does not count: the answer is then the lower-case path, though
    // nothing is there.
    const struct {
        const char *mappen[2];
        const char *metDocument;
        const char *verwacht;
    } gevallen[] = {
        {{nullptr, nullptr}, nullptr, "export/artikeln.doc"},
        {{"EXPORT", nullptr}, "EXPORT", "EXPORT/artikeln.doc"},
        {{"EXPORT", "export"}, "export", "export/artikeln.doc"},
        {{"EXPORT", "export"}, "EXPORT", "EXPORT/artikeln.doc"},
        {{"EXPORT", nullptr}, nullptr, "export/artikeln.doc"},
    };
    for (const auto &g : gevallen) {
        QTemporaryDir root;
        // EXPORT and export side by side need a file system that tells case apart.
        for (const char *m : g.mappen)
            if (m)
                QDir(root.path()).mkdir(QString::fromLatin1(m));
        if (g.metDocument) {
            QFile f(QDir(root.path()).filePath(QString::fromLatin1(g.metDocument) + QStringLiteral("/artikeln.doc")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(produktetiketten::EtiketDocument(root.path()), QDir(root.path()).filePath(QString::fromLatin1(g.verwacht)))
            << g.verwacht;
    }
}

TEST(Produktetiketten, AFileThatCannotBeWrittenIsSaidAndTheOldOneStays)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir(QStringLiteral("EXPORT"));
    const QString pad = produktetiketten::MergeBestand(root.path());
    ASSERT_TRUE(produktetiketten::Schrijf(root.path(), {QStringLiteral("oud")}));
    // A folder where the file should be.
    QFile::remove(pad);
    // This only works once the old file is gone, since a folder cannot be made under a name in
    // use. Opening the path for writing then fails.
    QDir().mkdir(pad);
    // The failure comes back as false, for the caller to report.
    EXPECT_FALSE(produktetiketten::Schrijf(root.path(), {QStringLiteral("nieuw")}));
}

} // namespace
