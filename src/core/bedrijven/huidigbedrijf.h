#pragma once
// The current company, shared by every window: 0 and empty while no company
// has been chosen. Company selection sets both.

#include <QString>
#include <QVariant>

extern int HuidigBedrijfsNummer;
extern QString HuidigeBedrijfsNaam;

// The current company's number as a key to go to; invalid while none is open
// (for a maintenance window's first showing).
QVariant HuidigBedrijf();
