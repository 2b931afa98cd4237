#include "core/beheer/backupophalen.h"

#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "platform/db/session.h"
#include "platform/shell/archiver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

controls::FormVariable<TBackupOphalenForm> BackupOphalenForm;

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

} // namespace

bool HaalBackupOp(const QString &programmaMap, const QString &plaats, QString *fout)
{
    const QString data = core::dataFolder(programmaMap);
    const QString archief = VindBackupArchief(plaats);
    auto mislukt = [&](const QString &waarom) {
        if (fout)
            *fout = waarom;
        return false;
    };
    if (archief.isEmpty())
        return mislukt(QStringLiteral("Er staat geen backup ") + BackupArchiefNaam + QStringLiteral(" in ") + plaats + QLatin1Char('.'));
    const QString kop = QStringLiteral("Het ophalen van de backup ") + archief + QStringLiteral(" is mislukt.\r");

    QStringList leden;
    const shell::ArchiveRun lijst = shell::listArchive(archief, &leden);
    if (!lijst.ok())
        return mislukt(kop + ArchiverMelding(lijst.output));
    for (const QString &l : std::as_const(leden))
        if (!shell::isSafeMemberName(l))
            return mislukt(QStringLiteral("De backup ") + archief + QStringLiteral(" bevat een bestand buiten de map Data: ") +
                           l + QStringLiteral("\rEr is niets teruggezet."));

    // Unpacked beside "Data" first, so that a failing archiver changes nothing.
    QTemporaryDir uit(QDir(programmaMap).filePath(QStringLiteral("ZarnHerstel-XXXXXX")));
    if (!uit.isValid())
        return mislukt(kop + uit.errorString());
    const shell::ArchiveRun r = shell::extractArchive(archief, uit.path());
    if (!r.ok())
        return mislukt(kop + ArchiverMelding(r.output));

    DatabasesDicht dicht;
    const QString dbNaam = db::Database::databaseFileName();
    QDirIterator it(uit.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString bestand = it.next();
        const QFileInfo fi(bestand);
        const QString rel = QDir(uit.path()).relativeFilePath(bestand);
        if (fi.isSymLink() || !shell::isSafeMemberName(rel))
            continue;
        const QString naar = QDir(data).filePath(rel);
        QDir().mkpath(QFileInfo(naar).absolutePath());
        if (fi.fileName() == dbNaam)
            for (const QString &bij : db::Database::databaseSideFileNames())
                QFile::remove(QFileInfo(naar).dir().filePath(bij));
        if ((QFileInfo::exists(naar) && !QFile::remove(naar)) || !QFile::copy(bestand, naar))
            return mislukt(kop + QStringLiteral("Kan ") + naar + QStringLiteral(" niet schrijven."));
    }
    return true;
}

TBackupOphalenForm::TBackupOphalenForm(QWidget *owner)
    : TBackupVenster(owner, "BackupOphalenForm", QStringLiteral("Een backup van de database ophalen"),
                     QStringLiteral("Backup ophalen van drive"), QStringLiteral("&Backup ophalen"))
{
}

bool TBackupOphalenForm::Uitvoeren(const QString &plaats, QString *fout) { return HaalBackupOp(ProgrammaMap, plaats, fout); }

QString TBackupOphalenForm::GeluktMelding(const QString &) const { return QStringLiteral("De backup is teruggezet."); }

