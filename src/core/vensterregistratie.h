#pragma once
// The windows of the application core, made known to the main window's
// commands (hoofdvenster/vensteropdrachten.h). A new window of the core adds
// one line to registerWindows().

namespace core {

void registerWindows();

} // namespace core
