#include "core/instellingen/gedeeldeinstellingen.h"

#include "core/instellingen/verkoopinstellingen.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"
#include "platform/settings/settings.h"

namespace gedeeldeinstellingen {

namespace {

const QString kTabel = QStringLiteral("instellingen");

void maakTabel(db::Database &lijst)
{
    if (lijst.tableExists(kTabel))
        return;
    try {
        lijst.createTable(Tabel());
    } catch (...) {
        // Two PCs making it at once: the other one's stands.
        if (!lijst.tableExists(kTabel))
            throw;
    }
}

// Makes file and table agree on every shared key, in one transaction: the
// table's value wins (naarServer false) or the file's (true); a key only
// one side has goes to the other.
void gelijk(db::Database &lijst, const QString &bestand, bool naarServer)
{
    maakTabel(lijst);
    settings::IniFile ini(bestand);
    db::Table t(&lijst, kTabel);
    lijst.startTransaction();
    try {
        t.open();
        for (const auto &[sectie, sleutel] : verkoopkonstanten::Sleutels()) {
            const bool inBestand = ini.valueExists(sectie, sleutel);
            const QString hier = ini.readString(sectie, sleutel, QString());
            if (t.findKey({sectie, sleutel})) {
                const QString daar = t.fieldByName(QStringLiteral("Waarde")).asString();
                if (naarServer && inBestand && daar != hier) {
                    t.edit();
                    t.fieldByName(QStringLiteral("Waarde")).setAsString(hier);
                    t.post();
                } else if (!naarServer && (!inBestand || daar != hier)) {
                    ini.writeString(sectie, sleutel, daar);
                }
            } else if (inBestand) {
                t.append();
                t.fieldByName(QStringLiteral("Sectie")).setAsString(sectie);
                t.fieldByName(QStringLiteral("Sleutel")).setAsString(sleutel);
                t.fieldByName(QStringLiteral("Waarde")).setAsString(hier);
                t.post();
            }
        }
        t.close();
        lijst.commit();
    } catch (...) {
        if (t.active())
            t.cancel();
        lijst.rollback();
        throw;
    }
}

} // namespace

db::TableDef Tabel()
{
    using namespace db::fields;
    return table(kTabel, {text(QStringLiteral("Sectie"), 40, true), text(QStringLiteral("Sleutel"), 40, true),
                          text(QStringLiteral("Waarde"), 255)},
                 QStringLiteral("Sectie;Sleutel"));
}

void HaalOp(db::Database &lijst, const QString &bestand) { gelijk(lijst, bestand, false); }

void Bewaar(db::Database &lijst, const QString &bestand) { gelijk(lijst, bestand, true); }

} // namespace gedeeldeinstellingen
