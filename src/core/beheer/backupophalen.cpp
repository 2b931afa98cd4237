#include "core/beheer/backupophalen.h"

#include "core/beheer/backupopserver.h"
#include "core/beheer/installatie.h"
#include "core/vensters/venster.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/dialogs/dialogs.h"
#include "platform/shell/archiver.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>

QString VindBackupArchief(const QString &plaats)
{
    const QDir d(plaats);
    if (QFile::exists(d.filePath(BackupArchiefNaam)))
        return d.filePath(BackupArchiefNaam);
    for (const QString &f : d.entryList(QDir::Files))
        if (f.compare(BackupArchiefNaam, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    return QString();
}

namespace {

// Closes every connected database of the data module's session for its
// lifetime, and connects them again afterwards.
class DatabasesDicht {
public:
    DatabasesDicht()
    {
        if (!HoofdDataModule || !HoofdDataModule->ZarnSession)
            return;
        for (db::Database *d : HoofdDataModule->ZarnSession->databases())
            if (d->connected()) {
                d->close();
                m_dicht << d;
            }
    }
    ~DatabasesDicht()
    {
        for (db::Database *d : std::as_const(m_dicht)) {
            try {
                d->open();
            } catch (...) {
            }
        }
    }

private:
    QList<QPointer<db::Database>> m_dicht;
};

// A name in a message: whole when it is short, else its beginning.
constexpr int MaxNaamInMelding = 120;

// "een bestand buiten de map Data", as the restore names a member it refuses.
QString OngeldigLid(shell::MemberFault f)
{
    switch (f) {
    case shell::MemberFault::None:
    case shell::MemberFault::Empty: return QStringLiteral("een bestand zonder naam");
    case shell::MemberFault::Outside: return QStringLiteral("een bestand buiten de map Data");
    case shell::MemberFault::DotsAndBlanks:
        return QStringLiteral("een bestand met een mapnaam van alleen punten of spaties, dat niet kan worden "
                              "teruggezet");
    case shell::MemberFault::ControlCharacter:
        return QStringLiteral("een bestand met een stuurteken (zoals een tab of een regelovergang) in de naam, dat "
                              "niet kan worden teruggezet");
    case shell::MemberFault::TooLong:
        return QStringLiteral("een bestand met een naam van %1 tekens of meer, die niet kan worden gecontroleerd")
            .arg(shell::kListedNameBytes);
    }
    return QString();
}

// Unpacks the archive into werkMap/nieuw and keeps only the plain files
// inside it. False with the archiver's message in *fout.
bool PakUit(const QString &archief, const QString &werkMap, QString *fout)
{
    const QString uit = QDir(werkMap).filePath(HerstelNieuw);
    const shell::ArchiveRun r = shell::extractArchive(archief, uit);
    if (!r.ok()) {
        *fout = r.message();
        return false;
    }
    QDirIterator it(uit, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString bestand = it.next();
        if (QFileInfo(bestand).isSymLink() || !shell::isSafeMemberName(QDir(uit).relativeFilePath(bestand)))
            QFile::remove(bestand);
    }
    return true;
}

// The company list of an unpacked backup names the companies' places of
// this installation, wherever the backup was made.
void ZetPlaatsenInLijst(const QString &dataMap, const QString &voorvoegsel)
{
    if (!QFileInfo::exists(QDir(dataMap).filePath(db::Database::databaseFileName())))
        return;
    try {
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        db::Database lijst(&sessie, QStringLiteral("Lijst"));
        lijst.setPath(dataMap);
        lijst.open();
        backupopserver::ZetBedrijfsPlaatsen(lijst, voorvoegsel);
    } catch (const db::DbError &) {
        // A damaged list is named by the check that follows.
    }
}

const QString kNietTerug = QStringLiteral("De backup kan niet worden teruggezet");

} // namespace

QString TerugzettenVraag(const QString &archief, const QString &dataMap)
{
    return QStringLiteral("Alle gegevens in de map \"Data\" (") + QDir::toNativeSeparators(dataMap) +
           QStringLiteral(") worden vervangen door die uit de backup ") + QDir::toNativeSeparators(archief) +
           QStringLiteral(".\r\rWilt u de backup terugzetten?");
}

QString TerugzettenVraagOpServer(const QString &archief, const QString &server)
{
    return QStringLiteral("Alle gegevens van de bedrijven op de databaseserver (") + core::serverOfPlace(server) +
           QStringLiteral(") worden vervangen door die uit de backup ") + QDir::toNativeSeparators(archief) +
           QStringLiteral(".\r\rWilt u de backup terugzetten?");
}

bool HaalBackupOp(const QString &programmaMap, const QString &plaats, QString *fout, const BevestigTerugzetten &bevestig,
                  const QString &server)
{
    const QString archief = VindBackupArchief(plaats);
    auto mislukt = [&](const QString &waarom) {
        if (fout)
            *fout = waarom;
        return false;
    };
    if (archief.isEmpty())
        return mislukt(QStringLiteral("Er staat geen backup ") + BackupArchiefNaam + QStringLiteral(" in ") + plaats + QLatin1Char('.'));
    const QString kop = QStringLiteral("Het ophalen van de backup ") + archief + QStringLiteral(" is mislukt.\r");
    const QString niets = QStringLiteral("\rEr is niets teruggezet.");

    QList<shell::ArchiveMember> leden;
    const shell::ArchiveRun lijst = shell::listArchive(archief, &leden);
    if (!lijst.ok())
        return mislukt(kop + lijst.message());
    for (const shell::ArchiveMember &l : std::as_const(leden))
        if (const shell::MemberFault f = shell::memberFault(l.name); f != shell::MemberFault::None)
            return mislukt(QStringLiteral("De backup ") + archief + QStringLiteral(" bevat ") + OngeldigLid(f) +
                           QStringLiteral(": ") + Ingekort(l.name, MaxNaamInMelding) + niets);
    // The archiver makes no file of a link: a restore without them would
    // be a restore of part of the data.
    QStringList speciaal;
    for (const shell::ArchiveMember &l : std::as_const(leden))
        if (l.special)
            speciaal << Ingekort(l.name, MaxNaamInMelding);
    if (!speciaal.isEmpty())
        return mislukt(QStringLiteral("De backup ") + archief +
                       QStringLiteral(" bevat bestanden die niet kunnen worden teruggezet (koppelingen naar andere "
                                      "bestanden in plaats van de bestanden zelf): ") +
                       speciaal.join(QStringLiteral(", ")) + QLatin1Char('.') + niets);

    if (bevestig && !bevestig(archief)) {
        if (fout)
            fout->clear();
        return false;
    }

    const auto nietTerug = [&](const QString &reden) {
        return mislukt(kNietTerug + QStringLiteral(": ") + reden + QLatin1Char('.') + niets);
    };

    // Nobody else may work in the databases while they are replaced, nor
    // open one before the restore is done.
    InstallatieSlot slot(programmaMap);
    if (server.isEmpty()) {
        QString bezet;
        if (!slot.neem(kNietTerug, &bezet))
            return mislukt(bezet);
        RondHerstelAf(programmaMap);
    } else {
        QStringList anderen;
        try {
            if (!slot.neemOpServer(server, &anderen))
                return mislukt(NogAanHetWerk(kNietTerug, anderen));
        } catch (const db::DbError &e) {
            return nietTerug(backupopserver::Zinsdeel(e.message()));
        }
    }

    // Unpacked beside "Data" first, so that a failing archiver (a full disk)
    // changes nothing.
    WerkMap werk(programmaMap, HerstelVoorvoegsel);
    if (!werk.isValid())
        return mislukt(kop + QStringLiteral("Er kan geen map worden gemaakt in ") + programmaMap + QLatin1Char('.'));
    QString waarom;
    if (!PakUit(archief, werk.pad(), &waarom))
        return mislukt(kop + waarom + niets);
    const QString uit = QDir(werk.pad()).filePath(HerstelNieuw);

    if (!server.isEmpty()) {
        // The server's tables are replaced in one transaction, so a kill
        // leaves them as they were.
        if (waarom = HerstelFout(werk.pad()); !waarom.isEmpty())
            return nietTerug(waarom);
        // This program's own tables are not in the way of the restore.
        DatabasesDicht dicht;
        const auto naam = [](const QString &map) {
            const QString db = db::Database::databaseFileName();
            return OnderdeelVan(map.isEmpty() ? db : map + QLatin1Char('/') + db);
        };
        if (backupopserver::ZetOpServer(server, uit, naam, &waarom))
            return true;
        return nietTerug(waarom);
    }
    ZetPlaatsenInLijst(uit, QDir::toNativeSeparators(core::dataFolder(programmaMap) + QLatin1Char('/')));

    DatabasesDicht dicht;
    if (!ZetHerstelInPlaats(programmaMap, werk.pad(), &waarom))
        return nietTerug(waarom);
    return true;
}

TBackupOphalenForm::TBackupOphalenForm(QWidget *owner)
    : Venster(owner, "BackupOphalenForm", QStringLiteral("Een backup van de database ophalen"),
                     QStringLiteral("Backup ophalen van drive"), QStringLiteral("&Backup ophalen"))
{
}

bool TBackupOphalenForm::Uitvoeren(const QString &plaats, QString *fout)
{
    const QString data = core::dataFolder(ProgrammaMap);
    const QString server = Server;
    return HaalBackupOp(ProgrammaMap, plaats, fout, [&data, &server](const QString &archief) {
        // Asked with the normal cursor (the work runs under the hourglass).
        struct Pauze {
            Pauze() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
            ~Pauze() { QApplication::restoreOverrideCursor(); }
        } pauze;
        return dlg::messageDlg(server.isEmpty() ? TerugzettenVraag(archief, data) : TerugzettenVraagOpServer(archief, server),
                               dlg::MsgType::Warning, dlg::mbYes | dlg::mbNo, dlg::mrNo) == dlg::mrYes;
    }, Server);
}

QString TBackupOphalenForm::GeluktMelding(const QString &) const { return QStringLiteral("De backup is teruggezet."); }
