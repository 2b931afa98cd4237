#pragma once
// The manual: HTML pages for the people who use the program, opened by the
// help commands with the desktop's browser. An installed program finds them
// in <prefix>/share/facturering/handleiding, a build in "handleiding" beside
// its executable (the build copies them there).
//
// The help file of the main window and of the application is the manual's
// contents page; a help context opens its own page: 0 the contents, 46 the
// function keys, any other the contents.

#include <QString>

namespace handleiding {

// The folder of the manual; it need not exist.
QString Map();
// A test points the manual at a folder of its own; empty: found as above.
void ZetMap(const QString &folder);

// The full path of the page of a help context.
QString Pagina(int context);
// The contents page (context 0).
inline QString Inhoud() { return Pagina(0); }

} // namespace handleiding
