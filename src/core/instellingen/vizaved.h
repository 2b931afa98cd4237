#pragma once
// VizAved.ini: the installation's settings for invoices, invoice layouts and
// the production list, in the installation's folder (InstallatieMap(): the
// program root; a file of that name in another case counts as well).

#include <QString>

namespace vizaved {

// The full path of the file; it need not exist. With the companies on a
// database server, its shared keys (gedeeldeinstellingen.h) are first
// brought to the office's values; a server that cannot be asked leaves the
// file as it was.
QString bestand();

// With the companies on a database server: stores the file's shared keys
// there, for every PC. True when stored or when there is no server; false
// with the reason in *fout.
bool BewaarGedeeld(QString *fout);

} // namespace vizaved
