/*
 * Finds the bookkeeping place of one company, a folder or a schema on a server, and holds its
 * database open for as long as the link object lives. The constructor does all the work: it
 * derives the place from the alias, checks that it exists, checks the five constants and only then
 * opens the database and tables. A step that fails leaves a state and a reason and ends the
 * attempt, so the first obstacle is the one reported. Database errors during opening are caught
 * there, and whatever was half open is closed again.
 */
#include "invoicing/boekhoudkoppeling.h"

#include "core/start/mapnamen.h"
#include "invoicing/invoicetables.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFileInfo>

namespace invoicing {

QString BoekhoudMap(const QString &aliasPad, int bedrijfsNummer)
{
    if (core::isServerPlace(aliasPad))
        return core::companyPlace(aliasPad, QString::number(bedrijfsNummer));
    const QString root = core::programRootOfTemplate(aliasPad);
    if (root.isEmpty())
        return {};
    // The folder was named on a system that does not tell case apart.
    QString data = QStringLiteral("Data");
    const QDir rootMap(root);
    // An exact "Data" wins. Otherwise the sorted listing makes the first match the same on every
    // call, and without a match the name stays "Data", so the caller still gets a path whose
    // absence it can report.
    if (!QFileInfo(rootMap.filePath(data)).isDir()) {
        for (const QString &naam : rootMap.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (naam.compare(data, Qt::CaseInsensitive) == 0) {
                data = naam;
                break;
            }
        }
    }
    // With root /srv/lum, a folder written DATA and company 3 this gives /srv/lum/DATA/3.
    return QDir::cleanPath(root + QLatin1Char('/') + data + QLatin1Char('/') + QString::number(bedrijfsNummer));
}

QString BoekhoudPlaatsNaam(const QString &aliasPad, int bedrijfsNummer)
{
    if (core::isServerPlace(aliasPad))
        return QStringLiteral("schema ") + core::companySchema(QString::number(bedrijfsNummer)) +
               QStringLiteral(" op de server ") + core::serverOfPlace(aliasPad);
    return BoekhoudMap(aliasPad, bedrijfsNummer);
}

bool BoekhoudPlaatsBestaat(const QString &plaats)
{
    if (plaats.isEmpty())
        return false;
    if (!core::isServerPlace(plaats))
        return QFileInfo(plaats).isDir();
    try {
        // A session of its own keeps this trial database out of the caller's session. Both are
        // destroyed at the end of the block, the database before the session it points to.
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&sessie, QStringLiteral("LumKijken"));
        d.setPath(plaats);
        d.open();
    } catch (const db::DbError &e) {
        return e.kind() != db::ErrorKind::DatabaseNotFound;
    }
    return true;
}

KoppelingsKonstanten LeesKoppelingsKonstanten(db::Dataset &bedrijfsKonstanten)
{
    // Null is kept apart from zero: an account number 0 counts as filled in, an empty field does
    // not.
    auto geheel = [&](const char *naam) -> std::optional<int> {
        const db::Field &f = bedrijfsKonstanten.fieldByName(QLatin1String(naam));
        return f.isNull() ? std::nullopt : std::optional<int>(f.asInteger());
    };
    auto getal = [&](const char *naam) -> std::optional<double> {
        const db::Field &f = bedrijfsKonstanten.fieldByName(QLatin1String(naam));
        return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
    };
    // The values go into the struct by position, so their order must follow its members; swapping
    // two of the same type would still compile.
    return {geheel("GBNummerKas"), geheel("GBNummerBTWHoog"), geheel("GBNummerBTWLaag"), getal("BTWHoog"),
            getal("BTWLaag")};
}

BoekhoudKoppeling::BoekhoudKoppeling(db::Session &sessie, int bedrijfsNummer, const KoppelingsKonstanten &konstanten)
{
    // Without the alias the state keeps its initial GeenAlias and m_map stays empty.
    const QString aliasPad = sessie.aliases().path(LumAlias);
    if (aliasPad.isEmpty()) {
        m_reden = QStringLiteral("de alias \"Lum\" bestaat niet");
        return;
    }
    m_map = BoekhoudMap(aliasPad, bedrijfsNummer);
    m_naam = BoekhoudPlaatsNaam(aliasPad, bedrijfsNummer);
    // An alias too short for a root gives an empty m_map, which fails here too; the reason then
    // names the alias's own path.
    if (!BoekhoudPlaatsBestaat(m_map)) {
        m_toestand = Toestand::GeenMap;
        m_reden = core::isServerPlace(m_map) ? QStringLiteral("het ") + m_naam + QStringLiteral(" bestaat niet")
                                             : QStringLiteral("de map ") + (m_map.isEmpty() ? aliasPad : m_map) +
                                                   QStringLiteral(" bestaat niet");
        return;
    }
    const std::pair<const char *, bool> gevuld[] = {
        {"GBNummerKas", konstanten.GBNummerKas.has_value()},
        {"GBNummerBTWHoog", konstanten.GBNummerBTWHoog.has_value()},
        {"GBNummerBTWLaag", konstanten.GBNummerBTWLaag.has_value()},
        {"BTWHoog", konstanten.BTWHoog.has_value()},
        {"BTWLaag", konstanten.BTWLaag.has_value()},
    };
    for (const auto &[naam, ja] : gevuld) {
        if (!ja) {
            m_toestand = Toestand::KonstanteOntbreekt;
            m_reden = QStringLiteral("de bedrijfskonstante ") + QLatin1String(naam) +
                      QStringLiteral(" is niet ingevuld");
            return;
        }
    }
    // Set before the attempt, so a database error anywhere in Open leaves this state; only a
    // complete opening replaces it.
    m_toestand = Toestand::NietTeOpenen;
    try {
        Open(sessie);
        m_toestand = Toestand::Actief;
    } catch (const db::DbError &e) {
        Sluit();
        // Open puts its own, more exact reason in m_reden before it throws; the bare error text
        // serves for errors it did not describe.
        if (m_reden.isEmpty())
            m_reden = e.message();
    }
}

BoekhoudKoppeling::~BoekhoudKoppeling() { Sluit(); }

void BoekhoudKoppeling::Open(db::Session &sessie)
{
    // Opening a folder without a database would leave an empty one behind
    // in the other program's folder.
    if (!core::isServerPlace(m_map) && !QFileInfo(QDir(m_map).filePath(db::Database::databaseFileName())).isFile()) {
        m_reden = QStringLiteral("de tabel DoorbDeb ontbreekt in ") + m_naam;
        throw db::DbError(db::ErrorKind::TableNotFound, m_reden);
    }
    m_database = std::make_unique<db::Database>(&sessie, LumAlias);
    m_database->setParams({QStringLiteral("PATH=") + m_map});
    try {
        m_database->open();
    } catch (const db::DbError &e) {
        m_reden = QStringLiteral("de database in ") + m_naam + QStringLiteral(" kan niet worden geopend: ") + e.message();
        throw;
    }
    for (const char *naam : {"DoorbDeb", "DoorbGbr"}) {
        if (!m_database->tableExists(QLatin1String(naam))) {
            m_reden = QStringLiteral("de tabel ") + QLatin1String(naam) + QStringLiteral(" ontbreekt in ") + m_naam;
            throw db::DbError(db::ErrorKind::TableNotFound, m_reden);
        }
    }
    const db::TableDef grootboek = DoorbFktTabel();
    if (!m_database->tableExists(grootboek.name)) {
        try {
            m_database->createTable(grootboek);
        } catch (const db::DbError &e) {
            m_reden = QStringLiteral("de tabel ") + grootboek.name + QStringLiteral(" kan niet worden gemaakt in ") +
                      m_naam + QStringLiteral(": ") + e.message();
            throw;
        }
    }
    m_doorbDeb = std::make_unique<db::Table>(m_database.get(), QStringLiteral("DoorbDeb.db"));
    m_doorbGbr = std::make_unique<db::Table>(m_database.get(), QStringLiteral("DoorbGbr.db"));
    for (db::Table *t : {m_doorbDeb.get(), m_doorbGbr.get()}) {
        try {
            t->open();
        } catch (const db::DbError &e) {
            m_reden = QStringLiteral("de tabel ") + t->tableName() + QStringLiteral(" kan niet worden geopend: ") +
                      e.message();
            throw;
        }
    }
}

// The tables go first because they were made on a raw pointer to the database. Null members are
// fine, so this serves a half finished Open as well as the destructor.
void BoekhoudKoppeling::Sluit()
{
    m_doorbDeb.reset();
    m_doorbGbr.reset();
    if (m_database)
        m_database->close();
    m_database.reset();
}

} // namespace invoicing
