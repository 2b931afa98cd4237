/*
 * Program-wide current company: number 0 and empty name until assigned.
 */
#include "core/globals.h"

int HuidigBedrijfsNummer = 0;
QString HuidigeBedrijfsNaam;
