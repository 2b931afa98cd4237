#pragma once
// Processing and clean-up of invoiced orders. "Verwerken" moves the
// selected printed orders of a kind (status 3) and their lines to 4 and
// posts each to the turnover statistics, the invoice register and, while
// the bookkeeping link is active, the outbox of the transfer (fkrlum).
// "Opschonen" deletes the processed orders of a kind (status 4 or 9), and
// the orders that get no invoice (code "0" or blank, status 3 or 9) after
// counting them in the turnover statistics.
//
// Each routine is one write transaction of the company's database: the
// statuses, deletions, statistics, register and outbox rows commit together,
// so a failure or a kill leaves everything as it was and a later run posts
// nothing twice. The outbox reaches the bookkeeping folder afterwards
// (OverboekenNaarLum).
//
//   invoicing::VerwerkLoop loop(*ZarnDatabase, *ZarnBedrijfDatabase, HuidigBedrijfsNummer);
//   loop.Selectie = ...; loop.Instellingen.Faktuurdatum = ...; loop.LumActief = true;
//   loop.Memo = [&](const QString &r) { ProcessMemo->append(r); };
//   loop.Verwerken(invoicing::FaktuurSoort::PerOrder);
//   invoicing::OverboekenNaarLum(*ZarnDatabase, *LumDataBase);

#include "invoicing/faktuurloop.h"
#include "invoicing/verwerking/boekingen.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db { class Database; }

namespace invoicing {

// The memo lines after a routine that handled at least one order.
QStringList VerwerkenSlot(FaktuurSoort soort);
QStringList OpschonenSlot(FaktuurSoort soort);
QStringList OpschonenGeenFakturenSlot();

class VerwerkLoop
{
public:
    // `bedrijf` is the company's database (orders, customers, statistics,
    // register, outbox), `bedrijven` the company list's with the company
    // constants of company `bedrijfsNummer`.
    VerwerkLoop(db::Database &bedrijf, db::Database &bedrijven, int bedrijfsNummer);

    FaktuurSelectie Selectie;
    // The surcharge percentage and the invoice date; prices and rates are
    // read from the company constants by each routine.
    BoekInstellingen Instellingen;
    // Write the transfer's outbox rows (the link is active); the invoice
    // date must then be a date.
    bool LumActief = false;

    std::function<void(const QString &)> Memo;
    // The clean-up of orders without invoice: position and maximum, at the
    // start, after each order and (0) at the end.
    std::function<void(int positie, int maximum)> Voortgang;
    // After each order, inside the transaction (a test breaks there).
    std::function<void(int orderNummer)> NaOrder;

    // Each answers the orders it handled. On an error the routine is
    // rolled back, the memo says so and the error passes on.
    int Verwerken(FaktuurSoort soort);
    int Opschonen(FaktuurSoort soort);
    int OpschonenGeenFakturen();

private:
    struct Walk;
    int InTransactie(const QString &naam, const std::function<int()> &werk);

    db::Database &m_bedrijf;
    db::Database &m_bedrijven;
    int m_bedrijfsNummer;
};

} // namespace invoicing
