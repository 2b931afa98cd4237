#pragma once
// The record-lock probe that the maintenance windows run before they change
// or delete a record.

namespace db { class Dataset; }

// Puts the table's current record into edit state and cancels that at once.
// When the edit fails (another user holds the record, or any other reason)
// the user sees "Scherm is in gebruik door: <name>." + "\r" + "Probeer het
// later nog eens" and the result is true; a free record gives false and
// leaves the table browsing. A table already editing is left as it is
// (false): the record is held by this user.
bool RecordInGebruik(db::Dataset &tabel);
