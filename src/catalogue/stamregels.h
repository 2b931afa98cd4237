#pragma once
// The rules of the small master-data tables (main groups, sub groups,
// routes, titles): what a record needs before it is saved, and what the
// search windows narrow their lists by. No window in here: the windows ask,
// show the message and put the focus on the field.

#include <QString>

namespace db {
class Database;
class Dataset;
} // namespace db

namespace stamregels {

// The lowest number from 1 up that no row of the table has in its number
// field (the key), so that the numbers of deleted rows are given again
// first. The numbers are read in order from 1 up to that gap, and nothing
// else of the rows.
int LaagsteVrijeNummer(db::Database &database, const QString &tabel, const QString &veld);

// What is wrong with a record about to be saved, in the order of the checks.
enum class Fout {
    Geen,
    GeenKode,            // the code is empty
    GeenHoofdgroep,      // a sub group without main group
    OnbekendeHoofdgroep, // a sub group whose main group does not exist
    GeenOmschrijving,    // a route without description
    GeenTekst,           // a title with neither title nor salutation
};

QString Melding(Fout fout);

// Texts count as empty when they hold only spaces.
Fout ControleerRoute(const QString &kode, const QString &omschrijving);
// The main group must exist in `hoofdgroepen` (prdgpn) with exactly that code.
Fout ControleerSubgroep(const QString &kode, const QString &hoofdgroep, db::Dataset &hoofdgroepen);
Fout ControleerTitulatuur(const QString &kode, const QString &titulatuur, const QString &aanhef);

// The filter on Omschrijving for the descriptions that begin with `tekst`,
// without regard to case (with FilterCaseInsensitive); quotes, "*", "%" and
// "_" in the text match themselves. Empty for an empty text: no filter.
QString OmschrijvingBegintMet(const QString &tekst);
// The same for any text field.
QString BegintMet(const QString &veld, const QString &tekst);

} // namespace stamregels
