#include "core/start/opserver.h"

#include "core/start/mapnamen.h"

namespace core {

namespace {

struct Weigering {
    const char *opdracht;
    const char *wat;
    const char *waarom;
};

const Weigering kWeigeringen[] = {
    {"Updatetabellen1Click", "Update tabellen",
     "de update vervangt tabellen in de bedrijfsmappen, terwijl de bedrijven op de server staan"},
    {"OphalenZarn5tabellen1Click", "Het ophalen van tabellen",
     "het ophalen kopieert tabelbestanden naar de bedrijfsmap, terwijl het bedrijf op de server staat"},
    {"VBAfacturenverwerken1Click", "Het verwerken van VBA facturen",
     "het verwerken maakt orders en neemt ordernummers, en dat kan op de server nog niet"},
};

} // namespace

QString OpServerGeweigerd(const QString &opdracht, const QString &server)
{
    for (const Weigering &w : kWeigeringen)
        if (opdracht == QLatin1String(w.opdracht))
            return QStringLiteral("%1 kan nog niet met een bedrijf op een databaseserver (%2): %3.")
                .arg(QString::fromUtf8(w.wat), serverOfPlace(server), QString::fromUtf8(w.waarom));
    return QString();
}

} // namespace core
