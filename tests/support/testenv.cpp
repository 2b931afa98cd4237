/*
 * Hands out folders below the one home path that main stores before the tests run, and ends helper
 * process groups.
 */
#include "testenv.h"

#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QProcess>
#include <QUuid>

#include <csignal>
#include <unistd.h>

namespace testenv {

namespace {
QString g_home;
}

void setHome(const QString &h) { g_home = h; }

QString home() { return g_home; }

QString freshDir(const QString &name)
{
    const QString path = QDir(g_home).filePath(QStringLiteral("t/") + name + QLatin1Char('-') +
                                                QUuid::createUuid().toString(QUuid::Id128).left(8));
    QDir().mkpath(path);
    return path;
}

dlg::Script &script()
{
    // Shared by calls made while no script is current, so its contents carry over between them.
    static dlg::Script *fallback = nullptr;
    if (dlg::Script *s = dlg::Script::current())
        return *s;
    if (!fallback)
        fallback = new dlg::Script;
    return *fallback;
}

QString binaryDir() { return QString::fromLocal8Bit(qgetenv("FACT_TEST_BINARY_DIR")); }

void killGroup(QProcess &p)
{
    // Kept because processId() returns 0 once waitForFinished() has seen the helper end.
    const pid_t group = pid_t(p.processId());
    ::kill(-group, SIGKILL);
    p.waitForFinished();
    // Signal 0 only probes whether the group still has members.
    while (::kill(-group, 0) == 0)
        ::usleep(1000);
}

} // namespace testenv
