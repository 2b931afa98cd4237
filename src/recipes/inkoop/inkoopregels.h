#pragma once
// The rules of buying raw materials, apart from the windows: the sequence
// numbers of the wholesaler prices and of the purchase-order lines, the
// number proposed for a new purchase order and the week number the date
// picker shows.

#include <QDate>
#include <QString>

#include <functional>

namespace db {
class Database;
class Dataset;
class Table;
} // namespace db

namespace inkoop {

// All of `stappen` in one transaction of `database`, or (it throws) none.
void InTransactie(db::Database &database, const std::function<void()> &stappen);

// The highest value of a number field of a table, 0 for an empty table.
int HoogsteNummer(db::Database &database, const QString &tabel, const QString &veld);

// Stores the record `tabel` (the table `naam` of `database`) is editing or
// adding. A record being added gets the table's highest `volgnummerVeld` + 1,
// read inside the transaction that inserts it, so two workstations never
// draw the same number. On a DbError nothing is stored and the record keeps
// its state and input.
void SlaOpMetVolgnummer(db::Database &database, db::Table &tabel, const QString &naam, const QString &volgnummerVeld);

// A quantity typed in an input box: a number, with a decimal comma or point.
struct Aantal {
    bool geldig = false;
    double waarde = 0;
};
Aantal LeesAantal(const QString &tekst);

// "&Assortiment": a line of the wholesaler's standard assortment for the
// raw material of the current price record, with its description and the
// quantity. A DbError when the wholesaler has that raw material already;
// nothing is then added.
void NeemInAssortiment(db::Table &assortiment, db::Dataset &prijs, int groothandel, double aantal);

// The number proposed for a new purchase order: one more than the highest
// order number of the older tables (bestel, besttot) and of the current and
// past lines (bsl, bsltot).
int VoorgesteldOrderNummer(db::Database &database);

// The week of a date as the date picker shows it: with J the 1st of January
// of its year and t by J's weekday (Sunday 6, Monday 7 ... Thursday 10,
// Friday 4, Saturday 5), (days from J + t) / 7 rounded down; above 52 or
// below 1 it is 1. Not the ISO week.
int KalenderWeekNummer(const QDate &datum);

} // namespace inkoop
