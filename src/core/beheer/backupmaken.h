#pragma once
// Backup of every company's data into one archive "zarnback.arj" at a place
// the user picks, made with the ARJ archiver.
//
// There are no drive letters here. The drive box offers lettered places,
// so that a company's standard backup letter keeps its meaning:
//   "A", "B"   the first and second removable volume (mounted under /media
//              or /run/media), in the order of their mount points
//   "C"        the user's home folder (the system disk)
//   "D" on     every other mounted, writable volume that is not part of the
//              system, in the order of their mount points, then any further
//              removable volumes
// A letter with no place behind it, or an empty one, leaves the box on "C".
//
// The archive holds a consistent copy of each database of the folder
// "Data" (taken while others may go on working), with every path relative
// to "Data".

#include "core/vensters/venster.h"
#include "platform/controls/form.h"

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

struct BackupLocatie {
    QChar letter;
    QString pad;
    QString naam; // what the box shows
};

// A mounted volume as the machine reports it.
struct Volume {
    QString root;
    QString naam;
    bool alleenLezen = false;
};

inline const QString BackupArchiefNaam = QStringLiteral("zarnback.arj");

// The lettered places for these volumes and this home folder.
QList<BackupLocatie> BackupLocatiesVan(const QList<Volume> &volumes, const QString &home);
// The places of this machine, or the ones set with ZetBackupLocaties.
QList<BackupLocatie> BackupLocaties();
// Fixes the places (tests); an empty list returns to the machine's.
void ZetBackupLocaties(const QList<BackupLocatie> &locaties);
// Fills a drive box with the places and puts it on the place of the letter
// (its first character), else on "C", else on the first place.
void VulBackupDriveBox(QComboBox *box, const QString &letter);
// The open company's standard backup letter ("" when none).
QString StandaardBackupLetter();

// Makes the archive at `plaats` from the folder "Data" of the program root,
// or, when `server` (the alias "ZarnDatabase") names a database server, from
// the companies there, laid out as "Data" would hold them (see
// backupopserver.h). False with a message in *fout when it failed; a
// database that cannot be read whole stops the backup, named, and nothing is
// backed up.
bool MaakBackup(const QString &programmaMap, const QString &plaats, QString *fout, const QString &server = {});

// What the backup and the restore dialog share: a label, the drive box on the
// company's standard letter, the action button and "&Afsluiten". The action
// runs under the hourglass and ends with its message or its failure.
class TBackupVenster : public controls::Form {
    Q_OBJECT
public:
    QLabel *Label1 = nullptr;
    QComboBox *BackupDriveComboBox = nullptr;
    QPushButton *BackupBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;

    // The program root, worked out when the dialog opens, and the database
    // server the companies are on (empty: they are in folders).
    QString ProgrammaMap;
    QString Server;

    void BackupBitBtnClick();

protected:
    TBackupVenster(QWidget *owner, const char *naam, const QString &titel, const QString &label, const QString &knop);
    // The work at the chosen place; false with a message in *fout (none when
    // the user chose not to go on).
    virtual bool Uitvoeren(const QString &plaats, QString *fout) = 0;
    virtual QString GeluktMelding(const QString &plaats) const = 0;
};

class TBackupMakenForm : public hfd::Venster<TBackupMakenForm, TBackupVenster> {
    Q_OBJECT
public:
    explicit TBackupMakenForm(QWidget *owner = nullptr);

protected:
    bool Uitvoeren(const QString &plaats, QString *fout) override;
    QString GeluktMelding(const QString &plaats) const override;
};
