/*
 * Gives the program's windows one plain call each for message boxes, starting programs, rounding
 * and reading numbers and dates. The functions hold no state of their own and hand the work to the
 * dialog, shell and format layers, adding the fallback results.
 */
#include "core/algemeen/routines.h"

#include "core/start/fouttekst.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"
#include "platform/shell/shell.h"

#include <QApplication>
#include <QFile>

#include <cmath>
#include <limits>

int FoutMelding(const QString &tekst)
{
    return dlg::messageBox(QApplication::activeWindow(), dlg::applicationTitle(), tekst,
                           dlg::MB_OK | dlg::MB_ICONERROR);
}

bool MetFoutMelding(const std::function<void()> &doe)
{
    // Only exceptions derived from std::exception are caught; anything else passes on to the
    // caller.
    try {
        doe();
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
        return false;
    }
    return true;
}

int BerichtVenster(const QString &titel, const QString &tekst, unsigned vlaggen)
{
    return dlg::messageBox(QApplication::activeWindow(), titel, tekst, vlaggen);
}

int StartProgramma(const QString &bestand, const QStringList &parameters, const QString &map, int toonOpdracht)
{
    // 33 is the smallest value that still passes a "greater than 32" test.
    return shell::open(bestand, parameters, map, toonOpdracht) ? 33 : 0;
}

double RondRealAf(double waarde, int decimalen)
{
    const std::optional<double> r = fmt::roundAsWritten(waarde, decimalen, 10);
    if (!r) {
        FoutMelding(QStringLiteral("FUNCTION RondRealAf\rEr is een fout opgetreden tijdens het afronden van een getal"));
        return 0;
    }
    return *r;
}

double StrNaarGetal(const QString &tekst)
{
    return fmt::parseNumber(tekst);
}

bool DatumVolgordeGoed(const QString &vanDatum, const QString &totEnMetDatum)
{
    bool vanGoed = false;
    bool totGoed = false;
    const QDate van = fmt::parseDate(vanDatum, &vanGoed);
    const QDate tot = fmt::parseDate(totEnMetDatum, &totGoed);
    // An unreadable date counts as good order, so a half-typed period is not refused here.
    if (!vanGoed || !totGoed)
        return true;
    return tot >= van;
}

QString KortePadNaam(const QString &pad)
{
    return pad;
}
