#pragma once
// The common routines that windows of every subsystem call: message boxes,
// week numbers, starting documents and programs, rounding, reading numbers
// and dates, and the user name in a lock error.

#include "core/algemeen/bewerking.h"
#include "core/algemeen/doorzoekmap.h"
#include "core/algemeen/rekenregels.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

// The text in a message box with the error icon and an OK button; returns the
// button pressed (IDOK).
int FoutMelding(const QString &tekst);
// Runs `doe`; an exception it throws is told (FoutMelding with its text)
// and gives false.
bool MetFoutMelding(const std::function<void()> &doe);

// The application's message box with this caption and text; the flags are
// the Windows message-box flags (MB_YESNO | MB_ICONQUESTION ...). Returns the
// Windows id of the button pressed (IDYES ...). The caption comes first.
int BerichtVenster(const QString &titel, const QString &tekst, unsigned vlaggen);

// Opens the file as the desktop's "open" does: a program is started with
// the parameters, a document goes to its default handler; the working folder
// is `map`. Names of any length, each parameter passed as it is. Returns a
// value above 32 when the desktop accepted the request (as the old shell
// call did) and 0 when it did not; no caller needs to look.
int StartProgramma(const QString &bestand, const QStringList &parameters, const QString &map, int toonOpdracht);

// The value rounded to that many decimals as it is written
// (fmt::roundAsWritten), a half away from zero, keeping at most 10
// significant digits in all: 0.125 gives 0.13, 2.5 with 0 decimals 3, 0.015
// gives 0.02. A value that cannot be rounded (not a number, infinite) gives
// the error message "FUNCTION RondRealAf\rEr is een fout opgetreden tijdens
// het afronden van een getal" and 0.
double RondRealAf(double waarde, int decimalen);

// The number the text holds, read with the decimal comma; 0 when the text is
// no number.
double StrNaarGetal(const QString &tekst);

// True when the to-date (dd-mm-yyyy) is on or after the from-date, and also
// when either text is no valid date.
bool DatumVolgordeGoed(const QString &vanDatum, const QString &totEnMetDatum);

// The user name in a lock error of the database (a rule of the editing unit).
using bewerking::GebruikerUitFoutmelding;

// Short form of a path. There are no short names here: the path itself.
QString KortePadNaam(const QString &pad);
