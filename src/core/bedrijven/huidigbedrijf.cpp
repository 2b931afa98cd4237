#include "core/bedrijven/huidigbedrijf.h"

int HuidigBedrijfsNummer = 0;
QString HuidigeBedrijfsNaam;
