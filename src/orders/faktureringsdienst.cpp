/*
 * Keeps one process-wide pointer to the invoicing service and hands out a recording object while
 * it is null, so callers always get a usable reference; installing returns the previous pointer so
 * it can be put back.
 */
#include "orders/faktureringsdienst.h"

namespace orders {

namespace {
FaktureringsDienst *geinstalleerd = nullptr;
} // namespace

void OpnemendeFakturering::DrukKontanteFaktuurAf(int orderNummer, const QDate &totEnMet, const QDate &faktuurDatum)
{
    verzoeken.push_back({orderNummer, totEnMet, faktuurDatum});
}

OpnemendeFakturering &StandaardFakturering()
{
    static OpnemendeFakturering standaard;
    return standaard;
}

FaktureringsDienst &Fakturering() { return geinstalleerd ? *geinstalleerd : StandaardFakturering(); }

FaktureringsDienst *InstalleerFakturering(FaktureringsDienst *dienst)
{
    FaktureringsDienst *vorige = geinstalleerd;
    geinstalleerd = dienst;
    return vorige;
}

} // namespace orders
