#pragma once
// What order entry asks of the invoicing run: the invoice of a cash order,
// printed as soon as the order is saved. Invoicing builds on the orders
// subsystem, so order entry cannot call its window; invoicing installs its
// run here at start-up instead. Until then (and in tests) a stand-in only
// records what it was asked.

#include <QDate>

#include <vector>

namespace orders {

class FaktureringsDienst
{
public:
    virtual ~FaktureringsDienst() = default;
    // Prints the invoice of order `orderNummer` as the invoicing run's
    // "Afdrukken" does for the order range `orderNummer` to `orderNummer`,
    // orders delivered up to `totEnMet`, dated `faktuurDatum`; the other
    // choices of the run at their defaults. The run reports its own errors
    // and reads through cursors of its own: the order window's tables stay
    // open, filtered and where they were (the window reads the order anew).
    virtual void DrukKontanteFaktuurAf(int orderNummer, const QDate &totEnMet, const QDate &faktuurDatum) = 0;
};

// Remembers every request, in order.
class OpnemendeFakturering : public FaktureringsDienst
{
public:
    struct Verzoek {
        int orderNummer;
        QDate totEnMet;
        QDate faktuurDatum;
        bool operator==(const Verzoek &) const = default;
    };
    void DrukKontanteFaktuurAf(int orderNummer, const QDate &totEnMet, const QDate &faktuurDatum) override;
    std::vector<Verzoek> verzoeken;
};

// The service in use: the one installed, else a recording stand-in.
FaktureringsDienst &Fakturering();
// Installs `dienst` (not owned; it must outlive its use); nullptr puts the
// stand-in back. Returns the one installed before.
FaktureringsDienst *InstalleerFakturering(FaktureringsDienst *dienst);
// The stand-in, for tests to read.
OpnemendeFakturering &StandaardFakturering();

} // namespace orders
