/*
 * Builds the Dutch sentences that refuse a step while the companies are on a server. One comes
 * from a table searched by command name, the other from the caller's own words; both show the
 * server through serverOfPlace.
 */
#include "core/start/opserver.h"

#include "core/start/mapnamen.h"

namespace core {

namespace {

// `wat` opens the sentence and `waarom` follows its colon; the closing full stop comes from the
// format, so neither text ends with one.
struct Weigering {
    const char *opdracht;
    const char *wat;
    const char *waarom;
};

const Weigering kWeigeringen[] = {
    {"Backupmaken1Click", "Een reservekopie maken",
     "de reservekopie bestaat uit de bestanden van de bedrijfsmappen. Maak de reservekopie van de database op de server"},
    {"Backupophalen1Click", "Een reservekopie lezen",
     "het lezen zet de bestanden van de bedrijfsmappen terug, terwijl de bedrijven op de server staan"},
    {"Sysmon1Click", "De systeemmonitor",
     "hij telt de vergrendelbestanden van de bedrijfsmappen; op de server houdt de server zelf de vergrendelingen bij"},
};

} // namespace

QString OpServerGeweigerd(const QString &opdracht, const QString &server)
{
    // The name must match exactly, case included; a command without a row gets empty text and so
    // is not refused.
    for (const Weigering &w : kWeigeringen)
        if (opdracht == QLatin1String(w.opdracht))
            return QStringLiteral("%1 kan nog niet met een bedrijf op een databaseserver (%2): %3.")
                .arg(QString::fromUtf8(w.wat), serverOfPlace(server), QString::fromUtf8(w.waarom));
    return QString();
}

QString BuitensluitenOpServerGeweigerd(const QString &wat, const QString &server)
{
    // `wat` is joined on outside arg(), so a "%1" inside it stays as it is.
    return wat + QStringLiteral(": de programma's op de andere PC's kunnen op een databaseserver (%1) nog niet "
                                "worden buitengesloten.")
                     .arg(serverOfPlace(server));
}

} // namespace core
