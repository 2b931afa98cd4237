#pragma once
// "VBA-facturen verwerken": the user picks an auction invoice file in a
// folder and reads it into VBAFact (vba::TVBAInlezer); the processing window
// then turns its lines into orders. The folder is kept in VizAved.ini
// [VBA] MAPVBA.

#include "core/hoofdvenster/vensteropdrachten.h"
#include "platform/controls/form.h"

#include <QString>

class QComboBox;
class QListWidget;
class QProgressBar;
class QPushButton;

class TVBAFacturenForm : public hfd::Venster<TVBAFacturenForm, controls::Form> {
    Q_OBJECT
public:
    explicit TVBAFacturenForm(QWidget *owner = nullptr);

    // The header values of the invoice read last, for the processing window:
    // the invoice date "dd-mm-yyyy", the time "HH:MM" and the document number.
    QString VBAFactuurDatum, VBAFactuurTijd, VBAFactuurID;

    QComboBox *DriveComboBox1 = nullptr;
    // The folder: its ancestors from the drive down, then its subfolders;
    // activating one makes it the folder.
    QListWidget *DirectoryListBox1 = nullptr;
    // The files of the folder.
    QListWidget *FileListBox = nullptr;
    QPushButton *StartBitBtn = nullptr;
    QPushButton *SluitenBitBtn = nullptr;
    QProgressBar *InlezenProgressBar = nullptr;

    QString Map() const { return m_map; }
    void ZetMap(const QString &map);
    // The file selected in FileListBox (its full path), empty when none.
    QString GekozenBestand() const;

    void StartBitBtnClick();
    void SluitenBitBtnClick();

    // The folder of the files when VizAved.ini names none.
    static QString StandaardMap();

private:
    void vulMappen();
    void vulBestanden();
    void mapGekozen();
    void knoppen(bool aan);

    QString m_map;
};
