#pragma once
// The standard orders per customer per article (stdbst): the snapshot text
// that "&Wijzigen" puts on the clipboard, the keys the exceptions' edits
// take, and the rows a save drops. No window in here.

#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Table;
} // namespace db

namespace standaardbestellingen {

// One value of the snapshot text: a text between double quotes (an empty
// one as two), a number plain with the decimal comma, an empty number as
// nothing.
QString MomentopnameWaarde(const QVariant &waarde, bool tekst);
// The snapshot text of rows of values (every field of the window's view in
// its order): the values of a row separated by ";", each line ended by
// carriage return and line feed. `tekstVelden` tells per value whether it is
// a text. The text is for the user's clipboard only: a ";" or a double quote
// inside a text is written as it is, so it cannot be read back.
QString MomentopnameTekst(const QList<QVariantList> &rijen, const QList<bool> &tekstVelden);

// Whether an edit of an exception takes a typed character (Backspace as
// '\b'): a week number digits, a quantity digits, "," and "."; neither
// anything while the row has no article code.
bool UitzonderingToets(QChar toets, bool weekVeld, bool heeftArtikel);

// Deletes, in one transaction, every row of the customer whose article code
// is empty or is not in `artikelen` (art, keyed on Kode). Gives the number
// of rows deleted.
int VerwijderRijenZonderArtikel(db::Table &rijen, db::Table &artikelen, int klant);

} // namespace standaardbestellingen
