/*
 * Carries the company databases between a server, where each is a schema, and a folder laid out as
 * "Data", where each is a database file. SchrijfNaarMap lists the schemas, translates each into a
 * folder and copies its tables out inside one read-only transaction. ZetOpServer goes the other
 * way: OnderdelenInMap pairs folders with schemas, the values are checked, and only then does one
 * write transaction replace the schemas. Both directions work in sessions of their own. A database
 * error leaves SchrijfNaarMap as an exception, but ZetOpServer turns it into a message.
 */
#include "core/beheer/backupopserver.h"

#include "core/bedrijven/bedrijfskopie.h"
#include "core/bedrijven/bedrijfsmap.h"
#include "core/bedrijven/bedrijfsschema.h"
#include "core/start/mapnamen.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace backupopserver {

namespace {

const QString kLijst = QStringLiteral("bdrksn");
// The server's refusals name the alias the user knows.
const QString kAlias = QStringLiteral("ZarnDatabase");

QString sjabloonMap() { return QFileInfo(core::templateFolder(QStringLiteral("/"))).fileName(); }

QString pad(const QString &dataMap, const QString &map) { return map.isEmpty() ? dataMap : QDir(dataMap).filePath(map); }

// Turns a schema name back into its folder, the reverse of the pairs OnderdelenInMap makes: "c12"
// gives "12". It drops the first character without looking at it, so SchrijfNaarMap still has to
// check the number.
QString mapVan(const QString &schema)
{
    if (schema == core::companyListSchema())
        return QString();
    if (schema == core::templateSchema())
        return sjabloonMap();
    return schema.mid(1);
}

bool heeftDatabase(const QString &map)
{
    return QFileInfo(QDir(map).filePath(db::Database::databaseFileName())).isFile();
}

// The tables of a database, with their definitions.
QList<db::TableDef> tabellenVan(db::Database &d)
{
    QList<db::TableDef> uit;
    for (const QString &t : d.tableNames())
        uit << d.tableDef(t);
    return uit;
}

} // namespace

// Takes off every full stop at the end, so "x..." gives "x", because the caller puts the message
// inside a sentence that it ends itself.
QString Zinsdeel(QString melding)
{
    while (melding.endsWith(QLatin1Char('.')))
        melding.chop(1);
    return melding;
}

QList<Onderdeel> OnderdelenInMap(const QString &dataMap)
{
    QList<Onderdeel> uit;
    if (heeftDatabase(dataMap))
        uit.append({QString(), core::companyListSchema()});
    const QDir data(dataMap);
    for (const QString &m : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!heeftDatabase(data.filePath(m)))
            continue;
        // Other folders are left out without an error. toInt reports failure for letters and for a
        // number too large for an int, and the name must also equal what companyNumberName makes
        // of it.
        if (m == sjabloonMap())
            uit.append({m, core::templateSchema()});
        else if (bool getal = false; m.toInt(&getal), getal && bedrijfsmap::GeldigNummer(m.toInt()) &&
                                                          core::companyNumberName(m) == m)
            uit.append({m, core::companySchema(m)});
    }
    return uit;
}

void SchrijfNaarMap(const QString &server, const QString &dataMap)
{
    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database bron(&sessie, QStringLiteral("BackupBron"), kAlias);
    // pg_catalog is present in each PostgreSQL database, so connecting does not depend on a
    // company schema being there.
    bron.setPath(core::schemaPlace(server, QStringLiteral("pg_catalog")));
    bron.open();
    // One snapshot for every schema: a company and its list of one moment.
    bron.connection().exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    try {
        QStringList schemas;
        {
            auto st = bron.connection().prepare(
                QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname = ? OR nspname = ? OR nspname ~ "
                               "'^c[1-9][0-9]*$' ORDER BY nspname"));
            st->bind(1, core::companyListSchema());
            st->bind(2, core::templateSchema());
            while (st->step())
                schemas << st->columnText(0);
        }
        for (const QString &schema : std::as_const(schemas)) {
            const QString map = mapVan(schema);
            if (schema.startsWith(QLatin1Char('c')) && !bedrijfsmap::GeldigNummer(map.toLongLong()))
                continue; // no company number: no folder of a company
            // tabellenVan reads the schema the connection stands on, so this has to come first.
            bedrijfsschema::StaOpSchema(bron, schema);
            QDir().mkpath(pad(dataMap, map));
            db::Database doel(&sessie, QStringLiteral("BackupDoel"));
            doel.setPath(pad(dataMap, map));
            doel.open();
            bedrijfskopie::KopieerTabellen(bron, tabellenVan(bron), doel);
            doel.close();
        }
        bron.connection().exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // Databases already copied stay in dataMap, so after an exception the folder may hold only
        // part of a backup.
        if (bron.connected())
            bron.connection().rollback();
        throw;
    }
}

bool ZetOpServer(const QString &server, const QString &dataMap, const std::function<QString(const QString &)> &naam,
                 QString *fout)
{
    auto mislukt = [&](const QString &waarom) {
        if (fout)
            *fout = waarom;
        return false;
    };
    const QList<Onderdeel> onderdelen = OnderdelenInMap(dataMap);
    if (onderdelen.isEmpty())
        return mislukt(QStringLiteral("de backup bevat geen database van een bedrijf, het sjabloon of de bedrijvenlijst"));

    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    // onderdelen, bronnen and tabellen share one index: place i is the same database in all three.
    // The sources stay open from the check to the copy.
    std::vector<std::unique_ptr<db::Database>> bronnen;
    QList<QList<db::TableDef>> tabellen;
    try {
        // Every value is checked before anything is written.
        for (const Onderdeel &o : onderdelen) {
            auto d = std::make_unique<db::Database>(&sessie, QStringLiteral("Backup%1").arg(bronnen.size()));
            d->setPath(pad(dataMap, o.map));
            d->open();
            tabellen << tabellenVan(*d);
            for (const db::TableDef &def : std::as_const(tabellen.last())) {
                bedrijfskopie::NietPassend niet;
                if (bedrijfskopie::ControleerWaarden(*d, def, &niet) < 0)
                    return mislukt(QStringLiteral("in de database van %1 past een waarde niet op de server: %2")
                                       .arg(naam(o.map), niet.beschrijving()));
            }
            bronnen.push_back(std::move(d));
        }
    } catch (const db::DbError &e) {
        return mislukt(Zinsdeel(e.message()));
    }

    try {
        // On the list's connection: its write lock keeps a new company from
        // being made meanwhile.
        db::Session schrijfSessie(std::make_unique<db::MemoryAliasConfig>());
        db::Database lijst(&schrijfSessie, QStringLiteral("Terugzetten"), kAlias);
        lijst.setPath(core::companyListPlace(server));
        lijst.open();
        lijst.startTransaction();
        try {
            for (int i = 0; i < onderdelen.size(); ++i)
                bedrijfsschema::VervangSchema(lijst, onderdelen[i].schema, [&](db::Database &d) {
                    // The rows must be there before ZetBedrijfsPlaatsen can rewrite them.
                    bedrijfskopie::KopieerTabellen(*bronnen[i], tabellen[i], d);
                    if (onderdelen[i].schema == core::companyListSchema())
                        ZetBedrijfsPlaatsen(d, QStringLiteral("c"));
                });
            lijst.commit();
        } catch (...) {
            if (lijst.connected() && lijst.inTransaction())
                lijst.rollback();
            throw;
        }
    } catch (const db::DbError &e) {
        return mislukt(Zinsdeel(e.message()));
    }
    return true;
}

void ZetBedrijfsPlaatsen(db::Database &lijst, const QString &voorvoegsel)
{
    if (!lijst.tableExists(kLijst) || !lijst.tableDef(kLijst).field(QStringLiteral("ZarnDirectory")))
        return;
    // With the prefix "c" and Nummer 12 the field becomes "c12"; where Nummer is null the result
    // is null too. The casts make both sides text for the joining.
    lijst.execSql(QStringLiteral("UPDATE bdrksn SET ZarnDirectory = CAST(? AS TEXT) || CAST(Nummer AS TEXT)"), {voorvoegsel});
}

} // namespace backupopserver
