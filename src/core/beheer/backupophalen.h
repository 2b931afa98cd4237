#pragma once
// Restore of the backup archive "zarnback.arj" from a place the user picks
// (the lettered places of backupmaken.h) into the folder "Data" of the program
// root, or into the companies on the database server. Either way the company
// list's records then name the companies' places of this installation.
//
// Nothing lands outside "Data": an archive with a member that is absolute
// or climbs out with "..", whose name the archiver cannot extract (a part of
// dots and blanks, a control character, more than its listing shows), or
// that is a link, is refused before anything is written, naming the member;
// only plain files are put in place. The program's databases are closed while
// their files are replaced and opened again afterwards.

#include "core/vensters/venster.h"
#include "core/beheer/backupmaken.h"

#include <QString>

#include <functional>

// The archive at the place: "zarnback.arj" in any case of its letters;
// empty when there is none.
QString VindBackupArchief(const QString &plaats);

// Asked once, after the archive was found and checked and before anything
// is written: false leaves everything as it is.
using BevestigTerugzetten = std::function<bool(const QString &archief)>;

// Restores the archive at `plaats` into the program root's "Data", or, when
// `server` (the alias "ZarnDatabase") names a database server, into the
// schemas there (see backupopserver.h; refused while another program has a
// table of them open, naming its user, as in a folder). False with a
// message in *fout when it failed or was refused, and false with an empty
// *fout when `bevestig` said no.
bool HaalBackupOp(const QString &programmaMap, const QString &plaats, QString *fout,
                  const BevestigTerugzetten &bevestig = {}, const QString &server = {});

// The question before a restore replaces the data, in folders or on a
// server.
QString TerugzettenVraag(const QString &archief, const QString &dataMap);
QString TerugzettenVraagOpServer(const QString &archief, const QString &server);

class TBackupOphalenForm : public hfd::Venster<TBackupOphalenForm, TBackupVenster> {
    Q_OBJECT
public:
    explicit TBackupOphalenForm(QWidget *owner = nullptr);

protected:
    bool Uitvoeren(const QString &plaats, QString *fout) override;
    QString GeluktMelding(const QString &plaats) const override;
};
