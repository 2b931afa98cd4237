#pragma once
// The current company, shared by every window: 0 and empty while no company
// has been chosen. Company selection sets both.

#include <QString>

extern int HuidigBedrijfsNummer;
extern QString HuidigeBedrijfsNaam;
