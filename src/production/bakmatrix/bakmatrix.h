#pragma once
// The bake matrix: how many of each article each bakery customer ordered
// for a span of delivery dates and one production number. One row per
// article (the article number alone identifies it), one quantity field per
// customer column, built anew in the company's work table bakmtrx.

#include "production/baklijst/orderregelboeking.h"

#include <QDate>
#include <QList>
#include <QString>

#include <stdexcept>

namespace db {
class Database;
struct TableDef;
} // namespace db

namespace bakmatrix {

inline const QString TabelNaam = QStringLiteral("bakmtrx");
inline const QString Index = QStringLiteral("PgKode;AgKode;ArtikelNummer");
// The rows a layout prints: a row of no customer column has Totaal 0.
inline const QString Filter = QStringLiteral("Totaal<>'0'");

// "Aantal" followed by the column number, counted from 1.
QString AantalVeld(int kolom);

// The most customer columns one table can hold.
int MaxKlanten();
QString TeveelKlantenMelding(int maximum);

// The work table with `kolommen` customer columns.
db::TableDef BakmtrxDefinitie(int kolommen);

// What is asked for; the customer numbers are both included.
struct Selectie {
    QDate van;
    QDate totEnMet;
    int produktieNummer = 1;
    baklijst::Produktiegroepen produktiegroepen;
    qint64 klantVan = 0;
    qint64 klantTotEnMet = 999999999;
};

// A customer column: its number and, from the customer table, its search
// fields (empty when the customer is not there).
struct Klant {
    int nummer = 0;
    QString zoekveld1;
    QString zoekveld2;
};

// Refused before anything is built: more customers than one table holds.
class TeveelKlanten : public std::runtime_error {
public:
    explicit TeveelKlanten(const QString &melding);
    QString melding;
};

// Builds bakmtrx for the selection in one transaction, returning the
// customer columns in column order (ascending customer number). A customer
// gets a column when some selected order is his, he lies in the customer
// range and his OpBakmatrix is not "N" or empty (a customer missing from the
// customer table gets one too); only "J" and missing customers get
// quantities. The order tables are only read through cursors of the build's
// own, so the shared tables keep their order and selection. Throws
// TeveelKlanten before anything changes, or the engine's DbError (another
// workstation holding bakmtrx) with bakmtrx left as it was.
QList<Klant> BouwBakmatrix(db::Database &zarn, const Selectie &selectie);

} // namespace bakmatrix
