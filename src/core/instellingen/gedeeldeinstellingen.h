#pragma once
// The installation's settings that an office on a database server shares:
// the nine sales settings of VizAved.ini (what the sales-settings window
// keeps: the VAT number, the waste-disposal percentage, the invoice layout,
// the production list's dry matter), which shape every invoice and list
// alike, whichever PC prints it. They are kept in the company list's schema,
// table "instellingen" (section, key, value); each PC's VizAved.ini holds a
// copy, brought up to date before it is read, so every reader of the file
// reads the office's values. Everything else stays a setting of the PC: the
// rest of VizAved.ini (label printer, folders), Zarn.ini, the printers per
// document kind and aliases.ini.

#include <QString>

namespace db {
class Database;
struct TableDef;
}

namespace gedeeldeinstellingen {

// The table, in the company list's database.
db::TableDef Tabel();

// Brings the shared keys of the file `bestand` to the values on the server
// (the list database `lijst`); a key the server does not have yet gets the
// file's value, so the first PC's settings become the office's. The table
// is made when missing. Inside a transaction of `lijst` nothing is done.
void HaalOp(db::Database &lijst, const QString &bestand);

// Stores the file's shared keys on the server, in one transaction.
void Bewaar(db::Database &lijst, const QString &bestand);

} // namespace gedeeldeinstellingen
