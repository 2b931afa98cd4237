#pragma once
// What invoicing installs at start-up beyond its windows on hfd::Venster:
// the run behind order entry's cash invoice (orders::FaktureringsDienst),
// which prints the invoice of one order through a hidden invoicing window.

#include "orders/faktureringsdienst.h"

namespace invoicing {

// "Afdrukken" for one order: the order range is the order, the cutoff its
// delivery date, the invoice date as given, every other choice at its
// default; the window is made, run and freed without being shown.
class KontanteFakturering : public orders::FaktureringsDienst
{
public:
    void DrukKontanteFaktuurAf(int orderNummer, const QDate &totEnMet, const QDate &faktuurDatum) override;
};

// Installs KontanteFakturering for order entry and the turnover clean-up
// command of the main window.
void registerWindows();

} // namespace invoicing
