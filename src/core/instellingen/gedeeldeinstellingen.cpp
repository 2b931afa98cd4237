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

// Writes the file's value of each shared key into the table, in one
// transaction: every key (alles) or those the table does not have yet.
void naarTabel(db::Database &lijst, const settings::IniFile &ini, bool alles)
{
    db::Table t(&lijst, kTabel);
    lijst.startTransaction();
    try {
        t.open();
        for (const auto &[sectie, sleutel] : verkoopkonstanten::Sleutels()) {
            if (!ini.valueExists(sectie, sleutel))
                continue;
            const QString hier = ini.readString(sectie, sleutel, QString());
            if (t.findKey({sectie, sleutel})) {
                if (!alles || t.fieldByName(QStringLiteral("Waarde")).asString() == hier)
                    continue;
                t.edit();
            } else {
                t.append();
                t.fieldByName(QStringLiteral("Sectie")).setAsString(sectie);
                t.fieldByName(QStringLiteral("Sleutel")).setAsString(sleutel);
            }
            t.fieldByName(QStringLiteral("Waarde")).setAsString(hier);
            t.post();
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

void HaalOp(db::Database &lijst, const QString &bestand)
{
    // Inside a transaction of the list (a run taking its numbers) the copy
    // of the last time serves; the run's transaction is not ours to end.
    if (lijst.inTransaction())
        return;
    maakTabel(lijst);
    settings::IniFile ini(bestand);
    // A read, without the write lock, unless the table lacks a key.
    bool ontbreekt = false;
    {
        db::Table t(&lijst, kTabel);
        t.open();
        for (const auto &[sectie, sleutel] : verkoopkonstanten::Sleutels()) {
            if (t.findKey({sectie, sleutel})) {
                const QString daar = t.fieldByName(QStringLiteral("Waarde")).asString();
                if (!ini.valueExists(sectie, sleutel) || ini.readString(sectie, sleutel, QString()) != daar)
                    ini.writeString(sectie, sleutel, daar);
            } else if (ini.valueExists(sectie, sleutel)) {
                ontbreekt = true;
            }
        }
    }
    if (ontbreekt)
        naarTabel(lijst, ini, false);
}

void Bewaar(db::Database &lijst, const QString &bestand)
{
    if (lijst.inTransaction())
        return;
    maakTabel(lijst);
    naarTabel(lijst, settings::IniFile(bestand), true);
}

db::TableDef Tabel()
{
    using namespace db::fields;
    return table(kTabel, {text(QStringLiteral("Sectie"), 40, true), text(QStringLiteral("Sleutel"), 40, true),
                          text(QStringLiteral("Waarde"), 255)},
                 QStringLiteral("Sectie;Sleutel"));
}

} // namespace gedeeldeinstellingen
