#pragma once
// Copying a company from one installation to another: from a company folder
// to a database server when an office grows, and back. An installation is
// named by the value its alias "ZarnDatabase" has (or would have): a template
// folder <root>/Data/Default, or "postgresql:" and a connection string (see
// core/start/mapnamen.h). Every table of the company goes, with every record
// and field as stored, and the company's record in the company list with its
// counters (last invoice and order number).
//
// Whole or absent: nothing is written before every value is known to fit its
// field on the other side, and the company and its record are made in one
// step (one transaction on a server, a folder put in place whole in a
// folder), so a copy that is refused, fails or is killed leaves the other
// side as it was. The company at the source is left as it is.

#include "platform/db/schema.h"

#include <QList>
#include <QString>

#include <stdexcept>

namespace db {
class Database;
}

namespace bedrijfskopie {

// A refusal, in Dutch, saying why and that nothing was copied.
class KopieGeweigerd : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString melding() const { return QString::fromUtf8(what()); }
};

// A stored value that does not fit its field on the other side.
struct NietPassend {
    qint64 record = 0; // counted from 1 in row-id order
    QString tabel, veld, waarde, waarom;
    // "record 2 van tabel art heeft in veld Prijs de waarde 'abc', die daar
    // niet in past (het is geen getal)"
    QString beschrijving() const;
};

// Reads every stored value of the table `def` of `d` as it would be stored
// on the other side: what does not convert to its field's type, text longer
// than its field and a fraction in a whole number do not fit. Returns the
// number of records, or -1 with the first value that does not fit in *fout.
qint64 ControleerWaarden(db::Database &d, const db::TableDef &def, NietPassend *fout);

// Copies the tables (definitions, indexes and rows in row-id order, so that
// auto-increment goes on after them) from `van` into `naar`, replacing any
// of the same name there.
void KopieerTabellen(db::Database &van, const QList<db::TableDef> &tabellen, db::Database &naar);

struct Gekopieerd {
    int tabellen = 0;
    qint64 records = 0; // of the company's tables
};

// Copies company `nummer` from installation `van` to installation `naar`.
// Refused (KopieGeweigerd, nothing written) when the number is no company
// number, the company is not in the list of `van` or has no database there,
// the list of `naar` is missing or holds the number already, `naar` has a
// folder or schema of that number, a value does not fit its field, or the
// copy fails (the engine's complaint in the message).
Gekopieerd KopieerBedrijf(const QString &van, const QString &naar, int nummer);

} // namespace bedrijfskopie
