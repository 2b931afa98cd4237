/*
 * Checks how a version of four numbers is found behind a marker, in a byte array, in a file on
 * disk and in the running program. Where no usable version is found the answer is four zeros and
 * not an error.
 */
#include "platform/controls/version.h"

#include "testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Built at run time, so that this test program's own bytes carry no
// version but the build's.
QByteArray tag() { return QByteArray("FACTVERSION") + QByteArray("INFO="); }

TEST(Version, ReadFromTheBytesOfAFile)
{
    // The first row gives its length, 12, because the text holds a zero byte that would otherwise
    // end it. A marker without a version does not stop the search: the second marker in the third
    // row counts. Too few numbers, or one as large as 70000, give zeros.
    const struct {
        QByteArray bytes;
        controls::FileVersion version;
    } cases[] = {
        {QByteArray("\x7f" "ELF....") + tag() + QByteArray("2.5.0.3\0rest", 12), {2, 5, 0, 3}},
        {QByteArray("no version here"), {0, 0, 0, 0}},
        {tag() + QByteArray(1, '\0') + tag() + "1.2.3.4", {1, 2, 3, 4}},
        {tag() + "1.2", {0, 0, 0, 0}},
        {tag() + "70000.1.1.1", {0, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(controls::versionInBytes(c.bytes), c.version) << c.bytes.constData();
}

TEST(Version, ThisProgramCarriesTheBuildsVersion)
{
    const controls::FileVersion own = controls::programVersion();
    // The major version is fixed here, so this line has to change along with it.
    EXPECT_EQ(own[0], 5);
    EXPECT_EQ(controls::fileVersion(QCoreApplication::applicationFilePath()), own);
    EXPECT_EQ(controls::fileVersion(testenv::freshDir(QStringLiteral("v")) + QStringLiteral("/missing.exe")),
              (controls::FileVersion{0, 0, 0, 0}));
}

TEST(Version, AMarkerAcrossABlockBoundaryIsFound)
{
    const QString path = testenv::freshDir(QStringLiteral("big")) + QStringLiteral("/prog");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The marker is 16 bytes long. After 1 MiB less 8 bytes of filling, half of it lies before the
    // 1 MiB boundary and half behind it.
    f.write(QByteArray((1 << 20) - 8, 'x'));
    f.write(tag() + "3.1.4.1");
    f.close();
    EXPECT_EQ(controls::fileVersion(path), (controls::FileVersion{3, 1, 4, 1}));
}

} // namespace
