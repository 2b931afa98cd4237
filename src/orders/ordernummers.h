#pragma once
// Order numbers come from LaatsteOrderNummer of the company's record in the
// company list (bdrksn, the database ZarnBedrijfDatabase), while the orders
// live in the company's own database: two files, so a reservation is always
// a write transaction of its own, committed before the order is written.
// Order entry and the auction import both take their numbers here.

#include <QString>

namespace db { class Database; }

namespace orders {

inline const QString BedrijfsKonstantenTabelNaam = QStringLiteral("bdrksn.DB");

// Raises LaatsteOrderNummer of company `bedrijfsNummer` by one and returns
// the raised value, in one write transaction that raises and reads it, so
// two processes never get the same number. A blank counter counts as 0.
// The counter can be typed back in the company constants: a number that an
// order or order line in `bedrijf` (the company's own database, as that
// connection sees it) already has is passed over, and the counter is left
// on the number returned, so an order is never saved under a taken number.
// Throws db::DbError when the company has no record (nothing is changed),
// when `bedrijven` is already inside a transaction, or when the write fails.
int ReserveerOrderNummer(db::Database &bedrijven, int bedrijfsNummer, db::Database &bedrijf);

// Gives `nummer` back (lowers the counter by one) only while it is still
// the last number issued; true when it did. Once someone reserved a later
// number the counter stays, so no number is ever issued twice.
bool GeefOrderNummerTerug(db::Database &bedrijven, int bedrijfsNummer, int nummer);

} // namespace orders
