#pragma once
// The purchase orders apart from the window: each wholesaler has one
// current order, its lines in bsl; a new order moves them to the history
// (bsltot) and may be filled from the wholesaler's standard assortment
// (ass). Every change of several lines is one transaction: all of it, or
// (a DbError is thrown) none.

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Database;
class Dataset;
} // namespace db

namespace inkoop {

// The raw-material number of a line that holds a free text.
inline constexpr int VrijeTekstGrondstof = 999999;

// The purchase order being filled: the order's own data, which every one of
// its lines repeats.
struct LopendeBestelling {
    int groothandel = 0;
    int orderNummer = 0;
    QDate bestelDatum;
    QDate leverDatum;
    QString referentie;
    QString tekst;
};

// The order's data as a line of it holds them.
LopendeBestelling UitRegel(const db::Dataset &regel);

// A quantity typed for an order line: a whole number, else none ("2,5").
std::optional<int> LeesGeheelAantal(const QString &tekst);

// A new order for the wholesaler: his current lines go to the history,
// numbered after its highest BestVolgNr, every other field as it was; with
// `standaardAssortiment` his assortment lines (in the assortment's order)
// become the new order's lines, each with its quantity, raw material and
// description. The week exceptions of the assortment are not used.
void NieuweBestelling(db::Database &database, const LopendeBestelling &bestelling, bool standaardAssortiment);

// A line of the order, numbered after the highest BestVolgNr of bsl inside
// the transaction that inserts it.
void VoegRegelToe(db::Database &database, const LopendeBestelling &bestelling, int grondstof,
                  const QString &omschrijving, double aantal);

// Dates, and reference and text, written into every line of the wholesaler.
void ZetDatums(db::Database &database, int groothandel, const QDate &bestelDatum, const QDate &leverDatum);
void ZetReferentie(db::Database &database, int groothandel, const QString &referentie, const QString &tekst);

// Every line of the wholesaler deleted; nothing goes to the history.
void VerwijderBestelling(db::Database &database, int groothandel);
// The wholesaler's lines with quantity 0 deleted, except free-text lines.
// The number deleted.
int VerwijderNul(db::Database &database, int groothandel);

} // namespace inkoop
