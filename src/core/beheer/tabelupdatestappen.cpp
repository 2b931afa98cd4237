/*
 * Brings the tables of companies to the structure of a set of staged tables while keeping the
 * companies' own rows. LaadTabellen must come first: it reads the staged files into one staging
 * database, which Start then uses for each company in turn. Per company, Controleer tests that the
 * existing tables open, after which Converteer adds, skips or converts each table. A conversion
 * moves the company's rows into the staged table and copies the result back over the old one. With
 * folders every table has its own transaction; on a server one transaction covers the whole
 * company, and m_teruggedraaid carries a failure from Converteer back to Start.
 */
#include "core/beheer/tabelupdatestappen.h"

#include "core/algemeen/doorzoekmap.h"
#include "core/bedrijven/bedrijfsgebruik.h"
#include "core/start/mapnamen.h"
#include "core/start/fouttekst.h"
#include "platform/db/aliases.h"
#include "platform/db/datasource.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tableops.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace {

QString fieldList(const QStringList &fields) { return fields.join(QLatin1Char(';')); }

// The pointer refers into def and is valid only as long as that definition lives; null means no
// index of that name, compared without regard to case.
const db::IndexDef *indexOf(const db::TableDef &def, const QString &name)
{
    for (const db::IndexDef &i : def.indexes)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

// Lets callers append a name directly: "C:/Zarn/Data" becomes "C:/Zarn/Data/", so adding "Default"
// or "12" gives a folder below it. A path that already ends in a slash stays as it is.
QString withSlash(const QString &map)
{
    QString m = QDir::fromNativeSeparators(map);
    if (!m.endsWith(QLatin1Char('/')))
        m += QLatin1Char('/');
    return m;
}

// Counts on through the life of the program, so each database opened here gets a name of its own:
// TabelUpdate1, TabelUpdate2 and so on.
int g_databaseNumber = 0;

// The place may also be one on a server. The caller owns the opened database; an exception from
// open destroys it on the way out.
std::unique_ptr<db::Database> openFolder(db::Session *session, const QString &folder)
{
    auto d = std::make_unique<db::Database>(session, QStringLiteral("TabelUpdate%1").arg(++g_databaseNumber));
    d->setPath(folder);
    d->open();
    return d;
}

} // namespace

// Compares structure only, never rows. Names are looked up instead of compared by position, so
// fields or indexes that merely stand in another order do not count as a difference.
bool TabellenVerschillen(db::Table &A, db::Table &B)
{
    // Closes both tables on every way out, an early return or an exception from open included.
    // Converteer relies on this: it empties and refills the staged table straight afterwards.
    struct Sluit {
        db::Table &a, &b;
        ~Sluit()
        {
            a.close();
            b.close();
        }
    } sluit{A, B};
    A.open();
    B.open();
    const db::TableDef a = A.structure();
    const db::TableDef b = B.structure();

    if (a.primaryKey.size() != b.primaryKey.size())
        return true;
    for (const QString &k : b.primaryKey)
        if (!a.field(k))
            return true;
    if (a.indexes.size() != b.indexes.size())
        return true;
    for (const db::IndexDef &ia : a.indexes) {
        const db::IndexDef *ib = indexOf(b, ia.name);
        // The order of the fields within an index does count: "Nummer;Datum" and "Datum;Nummer"
        // differ, "nummer" and "Nummer" do not.
        if (!ib || fieldList(ia.fields).compare(fieldList(ib->fields), Qt::CaseInsensitive) != 0)
            return true;
    }
    // Equal counts are also what makes a.fields[j] valid in the loop below, which runs over b's
    // size.
    if (a.fields.size() != b.fields.size())
        return true;
    for (int j = 0; j < b.fields.size(); ++j) {
        if (!a.field(b.fields[j].name))
            return true;
        // Position j merely picks a field of A; its partner in B is found by name. Type, size and
        // the required flag must all match, so a text field going from 20 to 30 is enough to
        // convert the table.
        const db::FieldDef &fa = a.fields[j];
        const db::FieldDef *fb = b.field(fa.name);
        if (!fb || fa.type != fb->type || fa.size != fb->size || fa.required != fb->required)
            return true;
    }
    return false;
}

// ------------------------------------------------------------ TabelUpdate

TabelUpdate::TabelUpdate(db::Session *session, const QString &dataMap, const QString &tijdelijkeMap)
    : m_session(session), m_server(core::isServerPlace(dataMap) ? dataMap : QString()),
      m_dataMap(m_server.isEmpty() ? withSlash(dataMap) : QString()), m_tijdelijkeMap(withSlash(tijdelijkeMap)),
      // The staging folder is this update's alone: no locks kept there, so
      // nothing of it stays behind when the folder is removed.
      m_stagingSessie(std::make_unique<db::Session>(std::make_unique<db::MemoryAliasConfig>()))
{
}

TabelUpdate::~TabelUpdate() = default;

QStringList TabelUpdate::TabelBestanden(const QString &tijdelijkeMap)
{
    // Name filters ignore case by default, so "klant.DB" matches too. Hidden files and files with
    // other extensions can be in the staging folder but are not offered as tables.
    return QDir(tijdelijkeMap).entryList({QStringLiteral("*.Db")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void TabelUpdate::Log(const QString &regel)
{
    if (log)
        log(regel);
}

bool TabelUpdate::LaadTabellen(const QStringList &bestanden)
{
    // Opened once and kept, as Start converts in this same database.
    if (!m_staging)
        m_staging = openFolder(m_stagingSessie.get(), m_tijdelijkeMap);
    m_bestanden = bestanden;
    for (const QString &f : bestanden) {
        try {
            LaadTabel(f);
        } catch (const std::exception &e) {
            Log(QStringLiteral("Tabel ") + f + QStringLiteral(" uit de updatemap kan niet gelezen worden; "
                                                                "de update wordt afgebroken."));
            Log(QStringLiteral("Foutmelding: ") + exceptionMessage(e));
            m_fout = true;
            // The first unreadable file ends the loading; the caller must not go on to Start,
            // which would clear m_fout.
            return false;
        }
    }
    return true;
}

// Turns one staged file into a table of the staging database, named after the file whatever the
// table inside is called. Failures are thrown; LaadTabellen logs them. The temporary folder is
// declared first and so destroyed last, after the database and session that read from it.
void TabelUpdate::LaadTabel(const QString &f)
{
    // The engine reads a database as a folder's file; the staged file is
    // read through a copy under that name.
    QTemporaryDir tmp;
    if (!tmp.isValid() || !QFile::copy(m_tijdelijkeMap + f, tmp.filePath(db::Database::databaseFileName())))
        throw db::DbError(db::ErrorKind::General, QStringLiteral("Cannot read ") + m_tijdelijkeMap + f);
    db::Session leesSessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database bron(&leesSessie, QStringLiteral("UpdateBestand"));
    bron.setPath(tmp.path());
    bron.open();
    const QString naam = db::Database::tableNameOf(f);
    QString gevonden;
    const QStringList tabellen = bron.tableNames();
    for (const QString &t : tabellen)
        if (t.compare(naam, Qt::CaseInsensitive) == 0)
            gevonden = t;
    // A file holding exactly one table is accepted under any table name: "klant.db" with only
    // "oud" in it is loaded as klant. With two or more tables one must match the file name, since
    // there is no telling which is meant.
    if (gevonden.isEmpty() && tabellen.size() == 1)
        gevonden = tabellen.first();
    if (gevonden.isEmpty())
        throw db::DbError(db::ErrorKind::TableNotFound, QStringLiteral("Table does not exist: ") + f);
    db::copyTable(bron, gevonden, *m_staging, naam);
    bron.close();
}

// False means the run was cut short, by a company in use or a table that does not open; companies
// handled before that keep their update. True means all companies were gone through, not that
// every table succeeded: that is in m_fout.
bool TabelUpdate::Start(const QList<int> &bedrijven)
{
    m_fout = false;
    if (!m_staging)
        m_staging = openFolder(m_stagingSessie.get(), m_tijdelijkeMap);
    // The template is the "Default" folder beside the company folders, or its counterpart on the
    // server. Converteer gives it the new tables too.
    if (!m_template)
        m_template = openFolder(m_session, m_server.isEmpty() ? m_dataMap + QStringLiteral("Default")
                                                              : core::templatePlace(m_server));
    for (int nummer : bedrijven) {
        const QString n = QString::number(nummer);
        Log(QStringLiteral("Start met update van bedrijfnummer ") + n);
        Log(QString(75, QLatin1Char('*')));
        Log(QString(75, QLatin1Char(' ')));

        std::unique_ptr<db::Database> bedrijf =
            openFolder(m_session, m_server.isEmpty() ? m_dataMap + n : core::companyPlace(m_server, n));
        // On a server the other PCs are kept out of the company while its
        // tables are replaced, all of them in one transaction.
        std::optional<bedrijfsgebruik::Slot> slot;
        // The slot is declared after the database and so released before it, at the end of each
        // round and on every early return. That keeps one company locked at a time.
        if (!m_server.isEmpty()) {
            slot.emplace(*bedrijf, core::companySchema(n));
            QStringList anderen;
            if (!slot->neem(&anderen)) {
                Meld(bedrijfsgebruik::InGebruikMelding(
                    QStringLiteral("Bedrijf ") + n + QStringLiteral(" kan niet worden bijgewerkt"), anderen));
                m_fout = true;
                return false;
            }
        }
        // Done before the transaction starts, so there is nothing to roll back when a table does
        // not open.
        if (!Controleer(*bedrijf)) {
            m_fout = true;
            return false;
        }
        // Cleared for each company: a rollback in one must not make Converteer skip the tables of
        // the next.
        m_teruggedraaid = false;
        if (!m_server.isEmpty())
            bedrijf->startTransaction();
        for (const QString &f : std::as_const(m_bestanden))
            Converteer(*bedrijf, nummer, f);
        if (!m_server.isEmpty()) {
            try {
                // The throw takes a failure noted by Converteer down the same path as a failed
                // commit. Its text is empty because the handler does not log it; Converteer has
                // already logged the cause.
                if (m_teruggedraaid)
                    throw db::DbError(db::ErrorKind::General, QString());
                bedrijf->commit();
            } catch (const db::DbError &) {
                // A lost connection or an already ended transaction leaves nothing to roll back
                // here. The loop then carries on with the next company.
                if (bedrijf->connected() && bedrijf->inTransaction())
                    bedrijf->rollback();
                Log(QStringLiteral("Geen enkele tabel van bedrijf ") + n + QStringLiteral(" is gewijzigd."));
                m_fout = true;
            }
        }

        Log(QString(44, QLatin1Char(' ')));
        Log(QStringLiteral("Einde update van bedrijf ") + n);
        Log(QString(50, QLatin1Char('=')));
    }
    return true;
}

bool TabelUpdate::Controleer(db::Database &bedrijf)
{
    // The engine keeps no referential-integrity checks, so only a table that
    // cannot be opened stops the run here.
    bool goed = true;
    for (const QString &f : std::as_const(m_bestanden)) {
        // Not an error: Converteer adds a table the company lacks.
        if (!bedrijf.tableExists(f))
            continue;
        db::Table t(&bedrijf, f);
        try {
            t.open();
            t.structure();
        } catch (const std::exception &e) {
            const QString tekst = QStringLiteral("Volgende fout ondekt bij het openen van tabel ") + f +
                                  QStringLiteral("\r") + exceptionMessage(e) + QStringLiteral("\r") +
                                  QStringLiteral("Update wordt afgebroken");
            Meld(tekst);
            // The loop goes on, so the user hears of every table that does not open in one run,
            // not just the first.
            goed = false;
        }
        t.close();
    }
    return goed;
}

void TabelUpdate::Meld(const QString &tekst)
{
    if (meld)
        meld(tekst);
    else
        Log(tekst);
}

// Handles one table for one company. A table the company lacks is copied in; one with the same
// structure is left alone; a differing one is rebuilt in the staging database and then copied
// back. Failures are logged and noted in m_fout, and with folders the next table still gets its
// turn.
void TabelUpdate::Converteer(db::Database &bedrijf, int nummer, const QString &f)
{
    // A failure inside the company's transaction on a server undid it all.
    if (m_teruggedraaid)
        return;
    const QString n = QString::number(nummer);
    // The template folder gets the new table as it is.
    db::copyTable(*m_staging, f, *m_template, f);

    if (!bedrijf.tableExists(f)) {
        db::copyTable(*m_staging, f, bedrijf, f);
        Log(QStringLiteral("Nieuwe tabel: ") + f + QStringLiteral(" is toegevoegd aan bedrijf ") + n);
        return;
    }

    // Up to the end of this try block the company's table is only read; the rebuilding happens in
    // the staging database. A failure here therefore leaves the company's table as it was.
    bool verschillen = false;
    try {
        db::Table a(&bedrijf, f);
        db::Table b(m_staging.get(), f);
        // On a server a table without the program's fill factor is made
        // anew with it, its rows as they are.
        verschillen = TabellenVerschillen(a, b) ||
                      (bedrijf.isServer() && bedrijf.tableDef(f).fillFactor != db::programFillFactor(f));
        if (verschillen) {
            // The staged table starts empty, so no other company's records
            // can reach this one; the move itself is all or nothing.
            db::emptyTable(*m_staging, f);
            // The staged table has the new structure, so a company table of 12 rows that lacks a
            // new field ends up there as 12 rows with that field.
            db::batchMoveAppend(bedrijf, f, *m_staging, f);
        }
    } catch (const std::exception &e) {
        Log(QStringLiteral("Update ") + f + QStringLiteral(" met bedrijfnummer ") + n + QStringLiteral(" is mislukt !!!"));
        Log(QStringLiteral("Foutmelding: ") + exceptionMessage(e));
        m_fout = true;
        // Rows that did get across belong to this company and must not stay behind in the staged
        // table.
        db::emptyTable(*m_staging, f);
        return;
    }
    if (!verschillen) {
        Log(QStringLiteral("Update ") + f + QStringLiteral(" is niet nodig"));
        return;
    }

    // The converted table replaces the company's in one transaction: a copy
    // that fails leaves the old table in place.
    // On a server that is the company's transaction, holding all its tables.
    bool gelukt = false;
    // True with folders, where each table is committed by itself: if the third fails, the first
    // two stay converted. False on a server, where Start has already opened the transaction and is
    // the one to commit or roll back.
    const bool eigen = !bedrijf.inTransaction();
    try {
        if (eigen)
            bedrijf.startTransaction();
        db::copyTable(*m_staging, f, bedrijf, f);
        if (eigen)
            bedrijf.commit();
        gelukt = true;
    } catch (const std::exception &) {
        if (eigen && bedrijf.connected() && bedrijf.inTransaction())
            bedrijf.rollback();
        // Set only when the transaction is Start's. Converteer then returns at once for the
        // remaining tables and Start rolls the company back.
        m_teruggedraaid = !eigen;
    }
    if (gelukt) {
        Log(QStringLiteral("Update van tabel ") + f + QStringLiteral(" met bedrijfnummer ") + n +
            QStringLiteral(" is succesvol!"));
    } else {
        Log(QStringLiteral("Hellaas er is iets mis gegegaan! \rHet maken van een update van tabel ") + f +
            QStringLiteral(" met bedrijfnummer ") + n + QStringLiteral(" is mislukt!!!"));
        m_fout = true;
    }
    // Needed after success and failure alike, as the staged table holds this company's rows by
    // now.
    db::emptyTable(*m_staging, f);
}

// ------------------------------------------------------------ the staging folder

namespace {
// Used both to build the folder's path and to recognise it before removal, so the two functions
// below must keep sharing it.
const QString kTijdelijkeMapNaam = QStringLiteral("ZarnTemp");
}

QString UpdateTijdelijkeMap(const QString &programmaMap)
{
    return QDir(programmaMap).filePath(kTijdelijkeMapNaam);
}

// Does nothing unless the last part of the path is the staging folder's name, so a wrong path such
// as the program root is not emptied. With root "C:/Zarn" the folder that qualifies is
// "C:/Zarn/ZarnTemp".
void VerwijderTijdelijkeMap(const QString &tijdelijkeMap, const QString &andereHuidigeMap)
{
    const QDir d(tijdelijkeMap);
    if (tijdelijkeMap.isEmpty() || d.dirName() != kTijdelijkeMapNaam || !d.exists())
        return;
    VoorElkBestand(tijdelijkeMap, QStringLiteral("*.*"), VerwijderBestandCallback);
    // Windows does not remove a directory that is a process's current one, so the process moves
    // away first.
    if (QDir::current().absolutePath() == d.absolutePath())
        QDir::setCurrent(andereHuidigeMap);
    // Only empty folders go: whatever could not be deleted keeps its folder.
    QStringList mappen;
    // Hidden folders are included because one left behind would keep its parent from being
    // removed. The paths are collected first, so the tree does not change while it is being
    // walked.
    QDirIterator it(d.absolutePath(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        mappen << it.next();
    // A subfolder's path is longer than its parent's, so longest first removes children before
    // parents: "ZarnTemp/a/b" goes before "ZarnTemp/a", which is not empty until then.
    std::sort(mappen.begin(), mappen.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &m : mappen)
        QDir().rmdir(m);
    QDir().rmdir(d.absolutePath());
}
