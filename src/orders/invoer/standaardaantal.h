#pragma once
// The quantity a standard order proposes for a delivery date: the day's
// quantity of the first exception whose weeks hold the date's week, else
// the day's standard quantity. Only the arithmetic; the records are read by
// order entry.

#include <QDate>
#include <QString>

#include <functional>

namespace orders {

// The day name the standard-order fields end in: "Maandag" ... "Zondag"
// (never the system's locale). Empty for an invalid date.
QString StandaardDagNaam(const QDate &datum);

// `dag` is a day name as above, `datum` the delivery date, `waarde` reads a
// numeric field of the current standard-order record by name ("UZ1WeekVan",
// "UZ1AantalDinsdag", "StandaardAantalDinsdag", ...). The exceptions 1 to 5
// are tried in that order; their weeks count as whole numbers (a half to the
// even neighbour), a range whose start lies after its end (weeks 50 to 2)
// never holds a week, and one never filled in (weeks 0 to 0) never applies.
double BepaalStandaardAantal(const QString &dag, const QDate &datum,
                             const std::function<double(const QString &veld)> &waarde);

} // namespace orders
