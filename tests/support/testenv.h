#pragma once
// What every test program shares: a temporary home for all settings and data,
// and the scripted dialog layer.

#include <QString>

#include <ostream>

class QProcess;
namespace dlg { class Script; }

// Readable texts in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace testenv {

// The temporary folder that stands in for the user's home during this test
// program; XDG_CONFIG_HOME and XDG_DATA_HOME lie inside it.
QString home();
// A fresh, empty folder inside home() for one test.
QString freshDir(const QString &name);
// The script installed for the current test (a new one per test).
dlg::Script &script();
// Folder of the build tree, for test helper programs.
QString binaryDir();
// SIGKILL to a helper started in its own process group (setpgid(0, 0) in
// its child modifier) and to all it started; returns once none is left, as
// a child between fork and exec still holds its parent's files.
void killGroup(QProcess &p);

} // namespace testenv
