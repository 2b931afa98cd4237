#pragma once
// What the program cannot do yet with companies on a database server, and
// why, in the user's words: the steps that work on the files of company
// folders (reserve copies, the lock files the system monitor counts) and
// those that rest on what the server does not offer yet. Each is refused with
// its reason instead of doing the wrong thing.

#include <QString>

namespace core {

// The refusal of a main window's command (its method name, such as
// "Backupmaken1Click") while the companies are on the server `server` (the
// alias's value); empty when the command works there.
QString OpServerGeweigerd(const QString &opdracht, const QString &server);

// The refusal of shutting the other programs out (for a restore or an
// update), `wat` being what cannot be done.
QString BuitensluitenOpServerGeweigerd(const QString &wat, const QString &server);

} // namespace core
