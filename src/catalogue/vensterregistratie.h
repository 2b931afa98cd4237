#pragma once
// What the catalogue registers beyond its windows on hfd::Venster
// (core/hoofdvenster/vensteropdrachten.h, docs/vensters.md), which need no
// line: the commands with steps of their own (hfd::registerAction).

namespace catalogue {

void registerWindows();

} // namespace catalogue
