/*
 * Defines the shared company number and name; number 0 becomes an invalid key.
 */
#include "core/bedrijven/huidigbedrijf.h"

int HuidigBedrijfsNummer = 0;
QString HuidigeBedrijfsNaam;

QVariant HuidigBedrijf() { return HuidigBedrijfsNummer != 0 ? QVariant(HuidigBedrijfsNummer) : QVariant(); }
