#pragma once
// What the mailing windows read of the current company: its letters and
// labels folders and the captions of the customers' selection fields. Read
// from the company list on their own table, so a window that has the data
// module's company table open (the mailing constants, say) is not disturbed.

#include <QString>
#include <QStringList>

namespace mailing {

// The field of the current company's record; empty without one.
QString HuidigBedrijfsVeld(const QString &veld);

inline QString BrievenMap() { return HuidigBedrijfsVeld(QStringLiteral("BrievenDirectory")); }
inline QString EtikettenMap() { return HuidigBedrijfsVeld(QStringLiteral("EtikettenDirectory")); }
// DebSelectieOmschrijving1..10.
QStringList SelectieOmschrijvingen();

} // namespace mailing
