#pragma once
// Every subsystem's windows, made known to the main window's commands.

namespace app {

void registerAllWindows();

} // namespace app
