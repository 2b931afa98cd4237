#pragma once
// The rules of the discounts per customer per article group (debkrtag): the
// work table that holds one customer's rows while the window edits them,
// loading it (every group listed once the customer has a row), the rows a
// save keeps, and the save and delete of a customer's stored rows. No
// window in here.
//
// The work table belongs to one connection: its name carries the PC and
// the process, so two users (or two windows of one user in two programs)
// never touch each other's rows. The window makes it on opening and drops
// it on closing.

#include <QList>
#include <QString>

#include <optional>

namespace db {
class Database;
class Table;
struct TableDef;
} // namespace db

namespace groepkorting {

// The work table's name for this process on this PC ("TmpKtag_<pc>_<pid>").
QString WerkTabelNaam();
// Its definition: Debiteurnummer, ArtikelgroepKode, Omschrijving, Korting,
// KortingJaNee, Geselecteerd; primary index "Werkindex" on
// "Debiteurnummer;ArtikelgroepKode".
db::TableDef WerkTabelDef(const QString &naam);
// Drops the table; one that is not there is no failure.
void VerwijderWerkTabel(db::Database &db, const QString &naam);

// Empties the work table and fills it with the stored rows of `klant` (none:
// it stays empty), each ticked when its discount is not 0 and with its
// group's description (empty for a group that is gone). When the customer
// had a row, or `klant` is -1 (a new customer), every group without a row
// is added, unticked with 0. One transaction.
void LaadAfspraken(db::Table &werk, db::Table &opgeslagen, db::Table &groepen, std::optional<int> klant);

// A row the save keeps: ticked, a discount that is not 0, a group that
// exists (it has a description).
bool Bewaren(bool kortingJaNee, double korting, const QString &omschrijving);

// A stored discount: the group and its percentage.
struct Korting {
    QString groep;
    double korting = 0;
};
// The work rows a save keeps, in the work table's order.
QList<Korting> TeBewaren(db::Table &werk);
// Replaces the stored rows of the customer by `rijen`, in one transaction:
// a failure leaves the stored rows as they were.
void SchrijfAfspraken(db::Table &opgeslagen, int klant, const QList<Korting> &rijen);

} // namespace groepkorting
