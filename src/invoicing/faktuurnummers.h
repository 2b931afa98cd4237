#pragma once
// Invoice numbers without gaps or doubles. A number is drawn inside the
// write transaction of the company's database that writes the invoice, and
// the company's number record (the one-row table fkrnum in the company
// folder) is raised in that same transaction: a rollback, a crash or a kill
// before the commit gives the number back, and once the invoice is committed
// so is its number.
//
// The counter that users see, LaatsteFaktuurNummer of the company's record in
// the company list (bdrksn), lies in another file, which cannot commit
// together with the company's: it follows the record after the commit
// (VolgBedrijfsKonstanten), and every draw takes the larger of the two, so a
// kill before bdrksn followed costs nothing, a counter raised by hand is
// followed and one lowered by hand below a number used is not. Within one
// transaction the counter's read for the next draw goes to the server right
// after a draw (a print draws a number per customer): a raise by hand that
// comes while it is on its way is followed from the draw after.
//
//   FaktuurNummers nummers(*ZarnDatabase, *ZarnBedrijfDatabase, HuidigBedrijfsNummer);
//   ZarnDatabase->startTransaction();
//   const int nummer = nummers.NieuwFaktuurNummer();   // ... the invoice's rows
//   ZarnDatabase->commit();
//   nummers.VolgBedrijfsKonstanten();

#include <QString>

#include <memory>

namespace db { class Database; }
namespace db::backend { class Statement; }

namespace invoicing {

class FaktuurNummers
{
public:
    // `bedrijf` is the company's database (its folder holds fkrnum),
    // `bedrijven` the company list's; `bedrijfsNummer` the company.
    FaktuurNummers(db::Database &bedrijf, db::Database &bedrijven, int bedrijfsNummer);
    ~FaktuurNummers();
    FaktuurNummers(const FaktuurNummers &) = delete;
    FaktuurNummers &operator=(const FaktuurNummers &) = delete;

    // The next number: one above the larger of bdrksn's LaatsteFaktuurNummer
    // and the number record (a blank counts as 0), written to the record.
    // Throws db::DbError when `bedrijf` has no write transaction open
    // (nothing is drawn), when the company is not in the company list, or
    // when the write fails; LoopWeigering when bdrksn's counter holds no
    // whole number of 0 or more ("abc"): numbering is never restarted.
    int NieuwFaktuurNummer();

    // The last number handed out, as the next draw sees it: the larger of
    // the two counters. Concepts number on from it without drawing. Throws
    // as NieuwFaktuurNummer for the company and its counter.
    int LaatsteFaktuurNummer();

    // Raises bdrksn's LaatsteFaktuurNummer to the committed record when it
    // is lower; never lowers it. After the commit of the draws, and when the
    // invoicing window opens (a kill may have come between the two). Throws
    // db::DbError inside a transaction of `bedrijf`: its record is not
    // committed yet.
    void VolgBedrijfsKonstanten();

private:
    int Record();
    int Teller();

    db::Database &m_bedrijf;
    db::Database &m_bedrijven;
    // The number this object wrote last to the record, and the transaction
    // it wrote it in (0 for none).
    int m_geschreven = 0;
    quint64 m_geschrevenIn = 0;
    int m_bedrijfsNummer;
    // The read of bdrksn's counter, this object's own: after a draw the
    // read for the next draw of that transaction is sent ahead (a print
    // draws a number per customer, and on a server each read would wait a
    // round trip of its own). Sent ahead in transaction m_tellerVooruitIn.
    std::unique_ptr<db::backend::Statement> m_teller;
    bool m_tellerVooruit = false;
    quint64 m_tellerVooruitIn = 0;
};

} // namespace invoicing
