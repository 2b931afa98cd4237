/*
 * Checks that TVersionInfo reads a file's version, shortens it according to a mode and writes it
 * into the caption of its parent window and into a linked label. Most tests first write a small
 * file with a known version and pass it to setFileName(); without that the component reads the
 * running program. Caption and label have separate modes, and changing a mode updates the text at
 * once.
 */
#include "platform/controls/versioninfo.h"

#include "testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// An executable carrying a version, as the build writes it.
QString programWithVersion(const QString &name, const QByteArray &version)
{
    const QString path = testenv::freshDir(name) + QStringLiteral("/Facturering");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray("\x7f" "ELF") + QByteArray(300, '\0'));
    // An empty version writes no marker at all, which gives the file without a version that must
    // read as 0.0.0.0.
    if (!version.isEmpty())
        f.write(QByteArray("FACTVERSION") + QByteArray("INFO=") + version + QByteArray(1, '\0'));
    f.write(QByteArray(300, '\0'));
    // The QFile closes on return, which flushes the bytes before the caller reads the path.
    return path;
}

TEST(VersionInfo, VersionTextsOfAFile)
{
    const struct {
        QByteArray version;
        const char *texts[4];
    } cases[] = {
        {"2.5.0.3", {"", "2.5", "2.5.0", "2.5.0.3"}},
        {"", {"", "0.0", "0.0.0", "0.0.0.0"}},
        {"10.02.7.65535", {"", "10.2", "10.2.7", "10.2.7.65535"}},
    };
    for (const auto &c : cases) {
        TVersionInfo v;
        v.setFileName(programWithVersion(QStringLiteral("p"), c.version));
        // The mode is also the index into texts, so acmNone to acmBuild must stay 0 to 3 in this
        // order. The parts are numbers and not text: "10.02" comes back as "10.2".
        for (int m = acmNone; m <= acmBuild; ++m)
            EXPECT_EQ(v.VersionText(AddToCaptionModes(m)), QString::fromLatin1(c.texts[m])) << c.version.data();
    }
}

TEST(VersionInfo, DefaultsReadTheProgramItself)
{
    TVersionInfo v;
    EXPECT_EQ(v.FileName(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(v.AddToCaptionMode(), acmNone);
    EXPECT_EQ(v.VersionLabelMode(), acmBuild);
    EXPECT_EQ(v.VersionLabel(), nullptr);
    const auto own = controls::programVersion();
    EXPECT_EQ(v.VersionText(acmRelease), QStringLiteral("%1.%2.%3").arg(own[0]).arg(own[1]).arg(own[2]));
}

TEST(VersionInfo, CaptionAndLabel)
{
    QWidget form;
    // The caption ends in a space, yet a single space must stand before the bracket.
    form.setWindowTitle(QStringLiteral("ZARN "));
    auto *label = new QLabel(&form);
    label->setObjectName(QStringLiteral("VersieLabel"));
    // The form owns the component and is also the window whose caption it changes.
    auto *v = new TVersionInfo(&form);
    v->setFileName(programWithVersion(QStringLiteral("c"), "2.5.0.3"));

    v->setAddToCaptionMode(acmRelease);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ZARN (2.5.0)"));
    form.setWindowTitle(QStringLiteral("ZARN (2.5.0.3)"));
    v->setAddToCaptionMode(acmVersion);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ZARN (2.5)"));

    v->setVersionLabel(label);
    EXPECT_EQ(label->text(), QStringLiteral("2.5.0.3"));
    v->setVersionLabelMode(acmRelease);
    EXPECT_EQ(label->text(), QStringLiteral("2.5.0"));
    // The link goes when the form no longer has a component of that name.
    label->setObjectName(QStringLiteral("Anders"));
    EXPECT_EQ(v->VersionLabel(), nullptr);
}

} // namespace
