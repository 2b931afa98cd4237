/*
 * Copies one company between two installations, reading and checking everything before it writes.
 * KopieerBedrijf opens the source list, the source company and the target list in a session of its
 * own, and passes every table through ControleerWaarden. It then gives two functions to
 * bedrijfsschema or bedrijfsmap: one fills the new company, the other adds its record to the
 * target list. Refusals leave through weiger as KopieGeweigerd, and a DbError raised along the way
 * is turned into one at the end.
 */
#include "core/bedrijven/bedrijfskopie.h"

#include "core/bedrijven/bedrijfsmap.h"
#include "core/bedrijven/bedrijfsschema.h"
#include "core/start/mapnamen.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/db/values.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>

namespace bedrijfskopie {

namespace {

const QString kLijst = QStringLiteral("bdrksn");

// Being noreturn, it lets the switch in KopieerBedrijf end without a return value. toStdString
// writes UTF-8, which melding() reads back with fromUtf8; the two must stay a pair.
[[noreturn]] void weiger(const QString &melding) { throw KopieGeweigerd(melding.toStdString()); }

// The installation as the user named it, without the "postgresql:".
QString naamVan(const QString &installatie)
{
    const QString s = installatie.trimmed();
    return core::isServerPlace(s) ? core::serverOfPlace(s) : QDir::toNativeSeparators(s);
}

// Opens a place that must hold a database: a folder without one is not
// opened (that would make an empty one there), a missing schema refused.
bool open(db::Database &d, const QString &plaats)
{
    if (!core::isServerPlace(plaats) && !QFileInfo(QDir(plaats).filePath(db::Database::databaseFileName())).isFile())
        return false;
    d.setPath(plaats);
    try {
        d.open();
    } catch (const db::DbError &e) {
        // False means "nothing there" and lets the caller word the refusal. For a server this
        // rests on the word "schema" in the engine's message; any other error is thrown on and
        // reaches the catch in KopieerBedrijf.
        if (e.kind() == db::ErrorKind::DatabaseNotFound && !core::isServerPlace(plaats))
            return false;
        // A schema that is not there, or a server that refused: its own words.
        if (e.kind() == db::ErrorKind::DatabaseNotFound && e.message().contains(QLatin1String("schema")))
            return false;
        throw;
    }
    return true;
}

QString waaromNiet(db::FieldType type)
{
    switch (type) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::AutoInc:
        return QStringLiteral("het is geen geheel getal");
    case db::FieldType::Float:
    case db::FieldType::Currency:
        return QStringLiteral("het is geen getal");
    case db::FieldType::Date:
        return QStringLiteral("het is geen datum");
    case db::FieldType::Time:
        return QStringLiteral("het is geen tijd");
    case db::FieldType::DateTime:
        return QStringLiteral("het is geen datum met tijd");
    case db::FieldType::Boolean:
        return QStringLiteral("het is geen ja of nee");
    default:
        return QStringLiteral("het is een waarde van een andere soort");
    }
}

// Boolean counts as whole too, so a stored 0.5 is refused there just as in an integer field.
bool geheel(db::FieldType t)
{
    return t == db::FieldType::SmallInt || t == db::FieldType::Integer || t == db::FieldType::AutoInc ||
           t == db::FieldType::Boolean;
}

} // namespace

qint64 ControleerWaarden(db::Database &d, const db::TableDef &def, NietPassend *fout)
{
    db::backend::Connection &c = d.connection();
    QStringList velden;
    for (const db::FieldDef &f : def.fields)
        velden << c.quoteIdentifier(f.name);
    // The columns are named in the order of def.fields, so column i belongs to field i. Sorting by
    // row id makes the record number in a refusal repeatable.
    auto st = c.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(velden.join(QStringLiteral(", ")), c.quoteIdentifier(def.name), c.rowIdColumn()));
    qint64 record = 0;
    while (st->step()) {
        ++record;
        for (int i = 0; i < def.fields.size(); ++i) {
            const QVariant v = st->column(i);
            if (v.isNull())
                continue;
            const db::FieldDef &f = def.fields[i];
            QString waarom;
            try {
                // The stored cell itself: reading it back would make 0 of a
                // text in a number field.
                const QVariant typed = db::values::coerce(f.type, 0, v);
                // A size of 0 sets no limit here. With size 30, a text of 30 characters passes and
                // one of 31 does not. The next test needs no exception from coerce: 2.5 in an
                // integer field is refused because trunc gives 2, while 2.0 passes.
                if (f.type == db::FieldType::String && f.size > 0 && typed.toString().size() > f.size)
                    waarom = QStringLiteral("het is langer dan %1 tekens").arg(f.size);
                else if (geheel(f.type) && v.typeId() == QMetaType::Double && std::trunc(v.toDouble()) != v.toDouble())
                    waarom = waaromNiet(f.type);
            } catch (const db::DbError &) {
                waarom = waaromNiet(f.type);
            }
            if (!waarom.isEmpty()) {
                if (fout)
                    *fout = {record, def.name, f.name, v.toString().left(60), waarom};
                // Stops at the first misfit. The result is -1 and not 0, because 0 is the proper
                // answer for an empty table.
                return -1;
            }
        }
    }
    return record;
}

QString NietPassend::beschrijving() const
{
    // The four texts go into one arg call, which fills their places in a single pass. A stored
    // value such as "%5" is therefore shown as it is and not replaced by the reason.
    return QStringLiteral("record %1 van tabel %2 heeft in veld %3 de waarde '%4', die daar niet in past (%5)")
        .arg(record)
        .arg(tabel, veld, waarde, waarom);
}

// Starts no transaction of its own; in the folder case KopieerBedrijf puts one around it.
void KopieerTabellen(db::Database &van, const QList<db::TableDef> &tabellen, db::Database &naar)
{
    for (const db::TableDef &def : tabellen)
        db::copyTable(van, def.name, naar);
}

Gekopieerd KopieerBedrijf(const QString &van, const QString &naar, int nummer)
{
    if (!bedrijfsmap::GeldigNummer(nummer))
        weiger(bedrijfsmap::OngeldigNummerMelding());
    const QString n = QString::number(nummer);
    const QString bron = naamVan(van), doel = naamVan(naar);
    const bool naarServer = core::isServerPlace(naar);
    try {
        // Declared before the databases that point to it, so it is destroyed after them.
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        db::Database vanLijst(&sessie, QStringLiteral("VanLijst"));
        db::Database vanBedrijf(&sessie, QStringLiteral("VanBedrijf"));
        db::Database naarLijst(&sessie, QStringLiteral("NaarLijst"));
        if (!open(vanLijst, core::companyListPlace(van)))
            weiger(QStringLiteral("De bedrijvenlijst van %1 is er niet. Er is niets gekopieerd.").arg(bron));
        db::Table vanRecord(&vanLijst, kLijst);
        vanRecord.open();
        if (!vanRecord.findKey({nummer}))
            weiger(QStringLiteral("Bedrijf %1 staat niet in de bedrijvenlijst van %2. Er is niets gekopieerd.").arg(n, bron));
        if (!open(vanBedrijf, core::companyPlace(van, n)))
            weiger(QStringLiteral("Bedrijf %1 heeft geen database in %2. Er is niets gekopieerd.").arg(n, bron));
        if (!open(naarLijst, core::companyListPlace(naar)))
            weiger(QStringLiteral("De bedrijvenlijst van %1 is er niet: start het programma daar eerst eens. Er is "
                                  "niets gekopieerd.")
                       .arg(doel));
        db::Table naarRecord(&naarLijst, kLijst);
        naarRecord.open();
        if (naarRecord.findKey({nummer}))
            weiger(QStringLiteral("Bedrijf %1 staat al in de bedrijvenlijst van %2. Er is niets gekopieerd.").arg(n, doel));

        // Everything is checked before anything is written.
        QList<db::TableDef> tabellen;
        Gekopieerd uit;
        for (const QString &t : vanBedrijf.tableNames()) {
            tabellen << vanBedrijf.tableDef(t);
            NietPassend fout;
            const qint64 records = ControleerWaarden(vanBedrijf, tabellen.last(), &fout);
            if (records < 0)
                weiger(QStringLiteral("Bedrijf %1 is niet gekopieerd: %2. Er is niets gekopieerd.")
                           .arg(n, fout.beschrijving()));
            uit.records += records;
        }
        uit.tabellen = int(tabellen.size());
        db::TableDef lijstDef = vanLijst.tableDef(kLijst);
        // Keeps only the list fields that the target also has. With A, B and C at the source and A
        // and C at the target, B is left out instead of making the copy fail.
        lijstDef.fields.erase(std::remove_if(lijstDef.fields.begin(), lijstDef.fields.end(),
                                             [&](const db::FieldDef &f) { return !naarRecord.findField(f.name); }),
                              lijstDef.fields.end());

        const auto vul = [&](db::Database &d) { KopieerTabellen(vanBedrijf, tabellen, d); };
        // Relies on vanRecord still standing on the record that findKey found. ZarnDirectory is
        // set after the loop, because the loop may just have copied the source's own place into
        // it.
        const auto bewaar = [&] {
            naarRecord.append();
            for (const db::FieldDef &f : lijstDef.fields)
                naarRecord.fieldByName(f.name).setValue(vanRecord.fieldByName(f.name).value());
            // The folder it names is that of the other side.
            if (naarRecord.findField(QStringLiteral("ZarnDirectory")))
                naarRecord.fieldByName(QStringLiteral("ZarnDirectory"))
                    .setAsString(naarServer ? core::companySchema(n)
                                            : QDir::toNativeSeparators(core::companyPlace(naar, n)));
            naarRecord.post();
        };
        QString fout;
        // The schema is made through naarLijst, the same database that naarRecord posts to; that
        // is what lets both share one transaction.
        const bedrijfsmap::Aanmaak r =
            naarServer ? bedrijfsschema::MaakBedrijfsSchemaMet(naarLijst, core::companySchema(n), vul, bewaar, &fout)
                       : bedrijfsmap::MaakBedrijfsMapMet(
                             core::companyPlace(naar, n),
                             [&](const QString &pad) {
                                 // This database lives only within the function, so it is gone
                                 // before the folder is flushed to disk and renamed. A DbError
                                 // before the commit ends as KopieMislukt with its text in fout,
                                 // and the temporary folder is removed.
                                 db::Database d(&sessie, QStringLiteral("NaarBedrijf"));
                                 d.setPath(pad);
                                 d.open();
                                 d.startTransaction();
                                 vul(d);
                                 d.commit();
                             },
                             bewaar, &fout);
        switch (r) {
        case bedrijfsmap::Aanmaak::Gelukt:
            return uit;
        case bedrijfsmap::Aanmaak::MapBestaat:
            weiger(QStringLiteral("Bedrijf %1 heeft al %2 in %3. Er is niets gekopieerd.")
                       .arg(n, naarServer ? QStringLiteral("een schema ") + core::companySchema(n)
                                          : QStringLiteral("een map"),
                            doel));
        default:
            weiger(QStringLiteral("Bedrijf %1 is niet gekopieerd naar %2: %3 Er is niets gekopieerd.").arg(n, doel, fout));
        }
    } catch (const db::DbError &e) {
        weiger(QStringLiteral("Bedrijf %1 is niet gekopieerd van %2 naar %3: %4 Er is niets gekopieerd.")
                   .arg(n, bron, doel, e.message()));
    }
}

} // namespace bedrijfskopie
