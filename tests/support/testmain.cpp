// Common main of every test program: Qt offscreen, a temporary home folder so
// that no test touches the real one, and a fresh dialog script per test.

#include "testenv.h"

#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testenv { void setHome(const QString &h); }

namespace {
class ScriptPerTest : public ::testing::EmptyTestEventListener {
    std::unique_ptr<dlg::Script> m_script;
    void OnTestStart(const ::testing::TestInfo &) override { m_script = std::make_unique<dlg::Script>(); }
    void OnTestEnd(const ::testing::TestInfo &) override { m_script.reset(); }
};
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/fact-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray h = home.path().toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (h + "/run").constData(), 1);
    QDir().mkpath(home.path() + QStringLiteral("/run"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A capture folder of the caller's would take the prints the tests read.
    unsetenv("FACTURERING_RAPPORT_MAP");
    testenv::setHome(home.path());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("facturering"));
    QApplication::setApplicationDisplayName(QStringLiteral("Facturering"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScriptPerTest);
    return RUN_ALL_TESTS();
}
