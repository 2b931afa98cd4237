#pragma once
// Start-up of the program: the environment checks in their order, the
// formats, the exception handler, the data module and the main window, then
// the event loop. Each check is a function of its own so that it can be
// called with any value.

#include <QSize>
#include <QString>

#include <memory>

class QWidget;
class TApplication;
class TExceptionHandler;

namespace family { class Registration; }

// The table engine's version as decimal text.
QString BDEVersie();
// Step 1: false (after the message) when the version is below 500 or no number.
bool ControleerBDEVersie(const QString &versie);

// Step 4: the title of the newest running family program whose title
// begins with "ZARN" (case-sensitive), or empty text.
QString ZoekZarnVenster();
// Step 4: true when start-up may go on; false when another family program
// was found and brought forward (this one then ends without a message).
bool ControleerFamilieProgramma();

// Step 9: the program root from the path of the alias "ZarnDatabase" (the
// folder "Data/Default" under the root): the path made clean (separators,
// no trailing one) less its last 13 characters.
QString ProgrammaMapUitPad(const QString &aliasPad);
// The program root found at start-up.
const QString &ProgrammaMap();

// Step 10: false (after the message) when the screen is narrower than 800.
bool ControleerSchermResolutie(const QSize &scherm);
