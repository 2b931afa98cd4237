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

#include <QString>

#include <stdexcept>

namespace bedrijfskopie {

// A refusal, in Dutch, saying why and that nothing was copied.
class KopieGeweigerd : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString melding() const { return QString::fromUtf8(what()); }
};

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
