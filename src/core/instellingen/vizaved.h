#pragma once
// VizAved.ini: the installation's settings for invoices, invoice layouts and
// the production list, in the installation's folder (InstallatieMap(): the
// program root; a file of that name in another case counts as well).

#include <QString>

namespace vizaved {

// The full path of the file; it need not exist.
QString bestand();

} // namespace vizaved
