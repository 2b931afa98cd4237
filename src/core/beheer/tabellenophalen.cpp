/*
 * Replaces the open company's tables with those of another folder or database server.
 * HaalTabellenOp serves a company kept in a folder: it copies the files to a work folder, checks
 * the database there and puts the whole in place at the end. HaalTabellenOpServer serves a company
 * on a server: it copies table by table in one transaction, under a lock on the company. Both
 * report through an Ophalen value, an outcome with a message, which the window turns into a
 * dialog. The window picks the route, keeps others out and closes and reopens the company's own
 * database around the fetch.
 */
#include "core/beheer/tabellenophalen.h"
#include "core/bedrijven/bedrijfsmap.h"

#include "core/bedrijven/bedrijfsgebruik.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/beheer/installatie.h"
#include "core/beheer/mapkeuze.h"
#include "core/vensters/venster.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/tableops.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Why the database copied into `map` is no company's; empty when it is one:
// whole, and holding the articles every company has.
QString GeenBedrijf(const QString &map, const QString &doelBestand)
{
    // Both callers pass a copy in their work folder, so opening the database here leaves the
    // source alone. The separate session with aliases in memory keeps this "Ophalen" database out
    // of the program's own session.
    try {
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        db::Database database(&sessie, QStringLiteral("Ophalen"));
        database.setPath(map);
        database.open();
        if (!database.tableExists(QStringLiteral("art")))
            return QStringLiteral("de tabel art (de artikelen) ontbreekt");
        database.close();
        // One file, its journal taken in, as the company will hold it.
        db::snapshotFolderDatabase(map, doelBestand);
    } catch (const db::DbError &e) {
        return QStringLiteral("de database kan niet worden gelezen (") + DatabaseFoutTekst(e) + QLatin1Char(')');
    }
    // The check reads the file just written, not the one it came from, so what is tested is what
    // will be used. On success doelBestand is therefore a second result of this function, beside
    // the empty string.
    if (const QString fout = db::databaseFileFault(doelBestand); !fout.isEmpty())
        return QStringLiteral("de database is beschadigd (") + fout + QLatin1Char(')');
    return QString();
}

Ophalen Mislukt(const QString &waarom = {})
{
    // An empty reason makes the window show its general failure message alone; otherwise the
    // reason is added on a new line.
    Ophalen uit;
    uit.uitkomst = Ophalen::Mislukt;
    uit.melding = waarom;
    return uit;
}

// The files of a source folder (hidden ones too, no folders), in name
// order; none when the folder is not there.
std::optional<QStringList> BronBestanden(const QString &bron)
{
    const QDir b(bron);
    // A missing folder and an empty one must stay apart: the callers report the first as a failure
    // and take the second as a success with nothing to do.
    if (!b.exists())
        return std::nullopt;
    return b.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A source that holds no company's database: `waarom` says why.
Ophalen GeenBedrijfsDatabase(const QString &bron, const QString &waarom)
{
    // The message says that nothing was transferred, so this result may only be returned before
    // the first change to the target. The callers do so: each of these checks precedes their
    // writing.
    Ophalen uit;
    uit.uitkomst = Ophalen::GeenBedrijfsDatabase;
    uit.melding = (core::isServerPlace(bron) ? QStringLiteral("De database ") + core::serverOfPlace(bron)
                                             : QStringLiteral("De map ") + bron) +
                  QStringLiteral(" bevat geen geldige database van een bedrijf: ") + waarom +
                  QStringLiteral(". Er is niets overgezet.");
    return uit;
}

} // namespace

Ophalen HaalTabellenOp(const QString &programmaMap, const QString &bron, const QString &doel,
                       const std::function<void()> &perBestand)
{
    Ophalen uit;
    const QDir b(bron);
    const std::optional<QStringList> gevonden = BronBestanden(bron);
    if (!gevonden)
        return Mislukt();
    const QStringList &bestanden = *gevonden;
    if (bestanden.isEmpty())
        return uit;
    // Only files replace files: a folder of the same name stays.
    for (const QString &f : bestanden) {
        // All names are tested before the first copy, so a clash ends the fetch with nothing done.
        const QFileInfo daar(QDir(doel).filePath(f));
        if (daar.exists() && !daar.isFile())
            return Mislukt();
    }

    // The work folder has the layout that ZetHerstelInPlaats is given further down: new files
    // below HerstelNieuw, at their path relative to the data folder. A target "3" in the data
    // folder thus gets its files in HerstelNieuw/3. The target has to lie in the data folder, or
    // the relative path would begin with ".." and lead out of HerstelNieuw.
    WerkMap werk(programmaMap, HerstelVoorvoegsel);
    if (!werk.isValid())
        return Mislukt();
    // The files as they came, then what is put in place (paths below "Data").
    const QString kopie = QDir(werk.pad()).filePath(QStringLiteral("bron"));
    const QString nieuw =
        QDir(QDir(werk.pad()).filePath(HerstelNieuw)).filePath(QDir(core::dataFolder(programmaMap)).relativeFilePath(doel));
    if (!QDir().mkpath(kopie) || !QDir().mkpath(nieuw))
        return Mislukt();
    // The database and its side files go only to the first copy. GeenBedrijf makes one complete
    // file of them in the second folder, so no side file is put in place next to it.
    const QString dbNaam = db::Database::databaseFileName();
    const QStringList bij = db::Database::databaseSideFileNames();
    bool metDatabase = false;
    for (const QString &f : bestanden) {
        // QFile::copy refuses to overwrite an existing file and returns false, which counts as a
        // failure here; both folders are newly made for this fetch.
        if (!QFile::copy(b.filePath(f), QDir(kopie).filePath(f)))
            return Mislukt();
        if (f == dbNaam)
            metDatabase = true;
        else if (!bij.contains(f) && !QFile::copy(QDir(kopie).filePath(f), QDir(nieuw).filePath(f)))
            return Mislukt();
        if (perBestand)
            perBestand();
    }
    // A source without a database file passes without the company check, and its other files are
    // still put in place.
    if (metDatabase) {
        if (const QString waarom = GeenBedrijf(kopie, QDir(nieuw).filePath(dbNaam)); !waarom.isEmpty())
            return GeenBedrijfsDatabase(bron, waarom);
    }
    QString waarom;
    // First step that touches the target. Every return above leaves the company as it was.
    if (!ZetHerstelInPlaats(programmaMap, werk.pad(), &waarom))
        return Mislukt(waarom);
    return uit;
}

Ophalen HaalTabellenOpServer(db::Session &sessie, const QString &programmaMap, const QString &bron, const QString &doel,
                             const std::function<void()> &perTabel)
{
    Ophalen uit;
    const auto geenBedrijf = [&](const QString &waarom) { return GeenBedrijfsDatabase(bron, waarom); };

    // A folder's database is read from a copy checked whole, as a folder's
    // fetch puts it in place; a server's as it is committed.
    std::optional<WerkMap> werk;
    // Stays the source itself for a server; for a folder it becomes the checked copy, so that the
    // reading below is the same for both.
    QString bronPlaats = bron;
    if (!core::isServerPlace(bron)) {
        const QDir b(bron);
        const std::optional<QStringList> gevonden = BronBestanden(bron);
        if (!gevonden)
            return Mislukt();
        const QStringList &bestanden = *gevonden;
        if (bestanden.isEmpty())
            return uit;
        const QString dbNaam = db::Database::databaseFileName();
        // Unlike the fetch into a folder, this one needs a database, since only tables can go to
        // the server. Other files in the folder are passed over.
        if (!bestanden.contains(dbNaam))
            return geenBedrijf(QStringLiteral("er is geen database"));
        // Held in the optional outside this block, so that the object lives on while the tables
        // are read from its folder.
        werk.emplace(programmaMap, HerstelVoorvoegsel);
        if (!werk->isValid())
            return Mislukt();
        const QString kopie = QDir(werk->pad()).filePath(QStringLiteral("bron"));
        // Two folders: "bron" takes the files as they came, "geheel" the single checked file that
        // GeenBedrijf makes from them.
        bronPlaats = QDir(werk->pad()).filePath(QStringLiteral("geheel"));
        if (!QDir().mkpath(kopie) || !QDir().mkpath(bronPlaats))
            return Mislukt();
        const QStringList bij = db::Database::databaseSideFileNames();
        for (const QString &f : bestanden)
            if ((f == dbNaam || bij.contains(f)) && !QFile::copy(b.filePath(f), QDir(kopie).filePath(f)))
                return Mislukt();
        if (const QString waarom = GeenBedrijf(kopie, QDir(bronPlaats).filePath(dbNaam)); !waarom.isEmpty())
            return geenBedrijf(waarom);
    }

    try {
        db::Session leesSessie(std::make_unique<db::MemoryAliasConfig>());
        db::Database van(&leesSessie, QStringLiteral("OphalenBron"));
        van.setPath(bronPlaats);
        // Has its own handler because a source that will not open is reported as no valid company
        // database, while any later database error becomes a plain failure with its reason.
        try {
            van.open();
        } catch (const db::DbError &e) {
            return geenBedrijf(QStringLiteral("de database kan niet worden gelezen (") + DatabaseFoutTekst(e) +
                               QLatin1Char(')'));
        }
        const QStringList tabellen = van.tableNames();
        // A folder's copy has already passed this test in GeenBedrijf; for a server it is the
        // first time.
        if (!van.tableExists(QStringLiteral("art")))
            return geenBedrijf(QStringLiteral("de tabel art (de artikelen) ontbreekt"));

        db::Database naar(&sessie, QStringLiteral("OphalenDoel"));
        naar.setPath(doel);
        naar.open();
        // Taken before the transaction starts, and refused with the list of others who are at work
        // in the company. Declared after naar, it is destroyed first, so the lock goes while the
        // database object still exists.
        bedrijfsgebruik::Slot slot(naar);
        QStringList anderen;
        if (!slot.neem(&anderen)) {
            uit.uitkomst = Ophalen::InGebruik;
            uit.melding =
                bedrijfsgebruik::InGebruikMelding(QStringLiteral("De tabellen kunnen niet worden opgehaald"), anderen);
            return uit;
        }
        try {
            // One transaction for all tables: the company gets the whole set or keeps its old one.
            // Only tables found in the source are visited; any others in the target are left
            // alone.
            naar.startTransaction();
            for (const QString &t : tabellen) {
                db::copyTable(van, t, naar, t);
                if (perTabel)
                    perTabel();
            }
            naar.commit();
        } catch (const db::DbError &) {
            // The error may be a lost connection, in which case there is nothing left to roll
            // back. Rethrowing lets the outer handler turn it into the failure result.
            if (naar.connected() && naar.inTransaction())
                naar.rollback();
            throw;
        }
    } catch (const db::DbError &e) {
        return Mislukt(DatabaseFoutTekst(e));
    }
    return uit;
}

// Only the first text of the source field; whether the folder exists is found out when the fetch
// starts.
QString OphalenStartMap() { return QDir(QDir::homePath()).filePath(QStringLiteral("Temp/Zarn")); }

bool ZelfdeMap(const QString &a, const QString &b)
{
    // Existing paths are compared with links resolved, so two routes to one folder count as the
    // same. canonicalFilePath gives an empty string for a missing path, which would make any two
    // missing folders equal; those are compared as text, where "/a/b/../c" equals "/a/c".
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

TOphalenZarn5TabellenForm::TOphalenZarn5TabellenForm(QWidget *owner) : Venster(owner, Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Ophalen van zarn 5 tabellen:"));
    auto *lay = new QVBoxLayout(this);
    Memo1 = controls::named<QPlainTextEdit>("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Deze functie haalt nieuwe Zarn 5.0 tabellen op, en kopieert deze \n"
                                       "naar het geselecteerde bedrijf.\n"
                                       "De gegevens die u in dit bedrijf reeds hebt ingevoerd zullen \n"
                                       "overschreven worden.\n"
                                       "Het is aan te raden een bedrijf te selecteren waar nog geen \n"
                                       "gegevens zijn ingevoerd."));
    lay->addWidget(Memo1);
    Kiezer = new TMapKiezer("DriveComboBox1", "DirectoryListBox1");
    lay->addWidget(Kiezer, 1);
    auto *rij = new QHBoxLayout;
    rij->addWidget(new QLabel(QStringLiteral("Zarn 5 tabellen ophalen uit:")));
    BronDirEdit = controls::named<QLineEdit>("BronDirEdit", OphalenStartMap());
    rij->addWidget(BronDirEdit, 1);
    SpeedButton1 = controls::named<QToolButton>("SpeedButton1");
    SpeedButton1->setText(QStringLiteral(">"));
    rij->addWidget(SpeedButton1);
    lay->addLayout(rij);
    ProgressBar1 = controls::named<QProgressBar>("ProgressBar1");
    ProgressBar1->setValue(0);
    lay->addWidget(ProgressBar1);
    auto *knoppen = new QHBoxLayout;
    OkButton = controls::named<QPushButton>("OkButton", QStringLiteral("&OK"));
    BitBtn1 = controls::named<QPushButton>("BitBtn1", QStringLiteral("&Annuleren"));
    knoppen->addStretch();
    knoppen->addWidget(OkButton);
    knoppen->addWidget(BitBtn1);
    lay->addLayout(knoppen);
    connect(OkButton, &QPushButton::clicked, this, &TOphalenZarn5TabellenForm::OkButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TOphalenZarn5TabellenForm::SpeedButton1Click);
    // Set once here; the target, the installation lock and both fetches start from it.
    ProgrammaMap = BepaalProgrammaMap();
    resize(460, 480);
}

QString TOphalenZarn5TabellenForm::DoelMap() const
{
    // The company record's Nummer is the open company's number itself.
    const QString zarn = HoofdDataModule ? HoofdDataModule->AliasPad(QStringLiteral("ZarnDatabase")) : QString();
    // Worked out when OK is pressed, so it follows the company that is open then. The result may
    // be a folder or a place on a server, and the caller tests which.
    return bedrijfsmap::BedrijfsPlaats(ProgrammaMap, zarn, QString::number(HuidigBedrijfsNummer));
}

void TOphalenZarn5TabellenForm::SpeedButton1Click() { BronDirEdit->setText(Kiezer->directory()); }

void TOphalenZarn5TabellenForm::OkButtonClick()
{
    const QString doel = DoelMap();
    const QString bron = BronDirEdit->text();
    // Fetching a company onto itself would replace its files with their own copy. Here and when
    // the lock is refused the window stays open, so another source can be tried.
    if (ZelfdeMap(bron, doel)) {
        dlg::messageDlg(OphalenZelfdeMapMelding, dlg::MsgType::Error, dlg::mbOK);
        return;
    }
    // The company's files are replaced: nobody else may have a database open,
    // nor open one before the copy is done. On a server the fetch keeps the
    // other PCs out of the company itself.
    const bool opServer = core::isServerPlace(doel);
    // Made in both cases but taken only for a folder. It lives to the end of the handler, so the
    // others stay out until the database has been reopened.
    InstallatieSlot slot(ProgrammaMap);
    QString bezet;
    if (!opServer && !slot.neem(QStringLiteral("De tabellen kunnen niet worden opgehaald"), &bezet)) {
        dlg::messageDlg(bezet, dlg::MsgType::Error, dlg::mbOK);
        return;
    }
    Ophalen uit;
    QString weerOpenen;
    {
        // The block ends before the messages, so the wait cursor is gone when a dialog asks for a
        // click.
        dlg::WaitCursor wacht;
        // A fixed maximum, as the number of files or tables is not known yet. A fetch of 20 files
        // stops at 20 and is then set to full below; past 164 the bar ignores the higher values
        // and stays where it is.
        ProgressBar1->setMaximum(164);
        ProgressBar1->setValue(0);
        // The company's database is closed while its files are replaced.
        db::Database *zarn = HoofdDataModule ? HoofdDataModule->ZarnDatabase : nullptr;
        // Both facts are noted before closing, as they decide afterwards whether to reopen. A
        // database that works elsewhere, or was closed already, is left as it is.
        const bool wasOpen = zarn && zarn->connected();
        const bool opDoel = zarn && ZelfdeMap(zarn->directory(), doel);
        if (opDoel && wasOpen)
            zarn->close();
        const auto stap = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };
        uit = opServer ? HaalTabellenOpServer(*HoofdDataModule->ZarnSession, ProgrammaMap, bron, doel, stap)
                       : HaalTabellenOp(ProgrammaMap, bron, doel, stap);
        ProgressBar1->setValue(ProgressBar1->maximum());
        // On a server the company database works in the company again,
        // unless another PC has shut it meanwhile (then it says so).
        if (opDoel && wasOpen && !opServer)
            zarn->open();
        // Reached after a failed fetch too, since failures come back as a result. Only TableInUse
        // is held back, to be shown after the outcome; other errors go on to the caller.
        if (opDoel && wasOpen && opServer) {
            try {
                HoofdDataModule->ZetZarnDatabaseMap(doel);
            } catch (const db::DbError &e) {
                if (e.kind() != db::ErrorKind::TableInUse)
                    throw;
                weerOpenen = e.message();
            }
        }
    }
    switch (uit.uitkomst) {
    case Ophalen::Gelukt:
        dlg::messageDlg(OphalenGeluktMelding, dlg::MsgType::Information, dlg::mbOK);
        break;
    case Ophalen::Mislukt:
        // The general text comes first and the reason, when there is one, after a line break. The
        // two outcomes below bring a complete message of their own.
        dlg::messageDlg(uit.melding.isEmpty() ? OphalenMisluktMelding : OphalenMisluktMelding + QLatin1Char('\r') + uit.melding,
                        dlg::MsgType::Warning, dlg::mbOK);
        break;
    case Ophalen::GeenBedrijfsDatabase:
    case Ophalen::InGebruik:
        dlg::messageDlg(uit.melding, dlg::MsgType::Error, dlg::mbOK);
        break;
    }
    if (!weerOpenen.isEmpty())
        dlg::messageDlg(weerOpenen, dlg::MsgType::Error, dlg::mbOK);
    // Once a fetch has been tried the window closes, whatever the outcome.
    close();
}
