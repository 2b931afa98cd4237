#pragma once
// What the application core registers beyond its windows on hfd::Venster
// (hoofdvenster/vensteropdrachten.h), which need no line: the commands with
// steps of their own, and windows not (yet) on that base.

namespace core {

void registerWindows();

} // namespace core
