#pragma once
// The fetch of a folder of tables into the open company: every file of the
// chosen folder is copied into the company's folder, overwriting what is
// there (on a database server: every table of the chosen database into the
// company's schema, see HaalTabellenOpServer). The copies are made and checked beside "Data" first: a database
// that is damaged or no company's is refused before anything is
// overwritten, and the company's files are replaced all together or not at
// all. The company database is closed while its files are replaced and
// opened again afterwards.

#include "core/vensters/venster.h"
#include "platform/controls/form.h"

#include <QString>

#include <functional>

namespace db {
class Session;
}

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TMapKiezer;

inline const QString OphalenGeluktMelding = QStringLiteral("De gegevens zijn succesvol overgezet.");
inline const QString OphalenMisluktMelding =
    QStringLiteral("De bestanden konden niet worden gekopi\u00eberd. Probeer opnieuw met een leeg bedrijf.");
inline const QString OphalenZelfdeMapMelding =
    QStringLiteral("De bronmap is de map van het geopende bedrijf zelf. Kies een andere map.");

// What a fetch came to.
struct Ophalen {
    enum Uitkomst { Gelukt, Mislukt, GeenBedrijfsDatabase, InGebruik } uitkomst = Gelukt;
    QString melding; // for GeenBedrijfsDatabase and InGebruik, and why a copy failed
};

// Fetches every file of `bron` (hidden ones too, no folders) into the
// company folder `doel` below the program root's "Data"; perBestand runs
// after each file copied. Nothing of the company changes unless every file
// is in place.
Ophalen HaalTabellenOp(const QString &programmaMap, const QString &bron, const QString &doel,
                       const std::function<void()> &perBestand = {});

// The fetch into a company on a database server, `doel` its place: every
// table of the source, a folder holding a company's database or a company's
// place on a server ("postgresql:..."), replaces the company's table of that
// name (tables the source lacks stay), all in one transaction of the company
// while the other PCs are kept out of it (InGebruik, naming who works in it).
// The source is checked first, as for a folder; the other files of a folder
// are not tables and stay where they are. `sessie` opens the company (its
// lock manager sees the tables others hold open); perTabel runs after each
// table copied.
Ophalen HaalTabellenOpServer(db::Session &sessie, const QString &programmaMap, const QString &bron, const QString &doel,
                             const std::function<void()> &perTabel = {});

// The folder the fetch starts from: "Temp/Zarn" in the user's home folder,
// where nobody else can put tables first.
QString OphalenStartMap();

// True when both name the same folder.
bool ZelfdeMap(const QString &a, const QString &b);

class TOphalenZarn5TabellenForm : public hfd::Venster<TOphalenZarn5TabellenForm, controls::Form> {
    Q_OBJECT
public:
    explicit TOphalenZarn5TabellenForm(QWidget *owner = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    TMapKiezer *Kiezer = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *BronDirEdit = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // The program root, worked out when the window opens.
    QString ProgrammaMap;
    // The open company's folder, or its place on the server.
    QString DoelMap() const;

    void OkButtonClick();
    void SpeedButton1Click();
};
