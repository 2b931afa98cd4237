/*
 * Runs the recursive file walk VoorElkBestand over a small tree on disk and compares the exact
 * list of paths handed to the callback, so order counts as well as content. makeTree builds the
 * tree, and walk turns the callback calls into a list that a test can compare. The last test
 * passes VerwijderBestandCallback instead and uses a second walk to show that no file is left.
 */
#include "core/algemeen/doorzoekmap.h"
#include "core/algemeen/routines.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// root/ .hidden.db a.db B.DB c.txt noext
// root/sub/ d.Db   root/sub/deeper/ e.db   root/sub2/ f.db   root/empty/
// root/loop -> root
QString makeTree()
{
    const QString root = testenv::freshDir("scan");
    for (const char *dir : {"sub/deeper", "sub2", "empty"})
        QDir(root).mkpath(dir);
    // The mixed case in B.DB and d.Db shows that a mask ignores case, .hidden.db that hidden files
    // count, and noext that *.* also takes a name without a dot.
    for (const char *file : {".hidden.db", "a.db", "B.DB", "c.txt", "noext", "sub/d.Db", "sub/deeper/e.db", "sub2/f.db"}) {
        QFile f(root + "/" + file);
        f.open(QIODevice::WriteOnly);
    }
    // Points back at its own root: a walk that followed it would meet the same files again below
    // loop/ and break the expected lists.
    QFile::link(root, root + "/loop");
    return root;
}

// A negative stopAfter never stops the walk. With 2, the second call adds its file, finds two in
// the list and returns false, so the file that stops the walk is still listed.
QStringList walk(const QString &map, const QString &mask, int stopAfter = -1)
{
    QStringList seen;
    VoorElkBestand(map, mask, [&](const QString &folder, const QFileInfo &file) {
        // Joined without a separator, so the paths only come out right if the folder handed over
        // ends in one.
        seen << folder + file.fileName();
        return stopAfter < 0 || seen.size() < stopAfter;
    });
    return seen;
}

} // namespace

TEST(DirScan, WalksFilesFirstThenSubfolders)
{
    const QString root = makeTree();
    const QString r = root + "/";
    struct Case {
        QString mask;
        QStringList expected;
    } cases[] = {
        {"*.db", {r + ".hidden.db", r + "a.db", r + "B.DB", r + "sub/d.Db", r + "sub/deeper/e.db", r + "sub2/f.db"}},
        {"*.*", {r + ".hidden.db", r + "a.db", r + "B.DB", r + "c.txt", r + "noext", r + "sub/d.Db",
                 r + "sub/deeper/e.db", r + "sub2/f.db"}},
        {"?.TXT", {r + "c.txt"}},
        {"*.dbx", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walk(root, c.mask), c.expected) << c.mask.toStdString();
    EXPECT_EQ(walk(root, ""), walk(root, "*.*")) << "an empty mask means *.*";
    EXPECT_EQ(walk(r, "*.db"), walk(root, "*.db")) << "the final separator is added when missing";
}

TEST(DirScan, AnEmptyFolderMeansTheCurrentDirectory)
{
    const QString root = makeTree();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root + "/sub"));
    const QStringList seen = walk("", "*.db");
    // The current directory belongs to the whole process, so it is put back before the ASSERT
    // below can leave the test early.
    QDir::setCurrent(before);
    ASSERT_EQ(seen.size(), 2);
    // Only the tail is compared, which keeps the test independent of how the walk spells the
    // current directory.
    EXPECT_TRUE(seen.at(0).endsWith("/sub/d.Db"));
    EXPECT_TRUE(seen.at(1).endsWith("/sub/deeper/e.db"));
}

TEST(DirScan, TheCallbackStopsTheWalk)
{
    const QString root = makeTree();
    const QString r = root + "/";
    struct Case {
        int stopAfter;
        QStringList expected;
    } cases[] = {
        {1, {r + ".hidden.db"}},
        {2, {r + ".hidden.db", r + "a.db"}},
        {4, {r + ".hidden.db", r + "a.db", r + "B.DB", r + "sub/d.Db"}},   // stops inside a subfolder
        {5, {r + ".hidden.db", r + "a.db", r + "B.DB", r + "sub/d.Db", r + "sub/deeper/e.db"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walk(root, "*.db", c.stopAfter), c.expected) << c.stopAfter;

    EXPECT_FALSE(VoorElkBestand(root, "*.db", [](const QString &, const QFileInfo &) { return false; }));
    EXPECT_TRUE(VoorElkBestand(root, "*.db", [](const QString &, const QFileInfo &) { return true; }));
    EXPECT_TRUE(VoorElkBestand(root + "/empty", "*.*", [](const QString &, const QFileInfo &) { return false; }))
        << "nothing found, nothing stopped";
}

TEST(DirScan, WithVerwijderBestandCallbackItEmptiesAFolderTree)
{
    const QString root = makeTree();
    // Removes the link itself, not the root it points to.
    QFile::remove(root + "/loop");
    // The callback also returns true when a delete fails, so this result only says that the walk
    // ran to its end; the second walk proves that the files are gone.
    EXPECT_TRUE(VoorElkBestand(root, "*.*", VerwijderBestandCallback));
    const QStringList left = walk(root, "*.*");
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    EXPECT_TRUE(QDir(root + "/sub/deeper").exists()) << "folders stay";
}
