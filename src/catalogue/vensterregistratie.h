#pragma once
// The windows of the catalogue, made known to the main window's commands
// (core/hoofdvenster/vensteropdrachten.h). A new window of the catalogue
// adds one line to registerWindows().

namespace catalogue {

void registerWindows();

} // namespace catalogue
