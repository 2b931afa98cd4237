#pragma once
// The folder picker of the table update, and the drive box with folder list
// that the update, the import and the fetch windows share.
//
// There are no drive letters here: the drive box offers the machine's
// mounted volumes and the home folder, and the folder list walks down from
// the one chosen, as the old drive and directory boxes did.

#include "platform/controls/form.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// A volume mounted under /media or /run/media (a stick, a card).
bool VerwisselbaarVolume(const QString &root);
// A mount point of the system itself (the root, /usr, /var, /home and what
// lies under them ...), never offered as a place for data; a removable
// volume never is one.
bool SysteemVolume(const QString &root);

// The places the drive box offers: the home folder first, then the root of
// every mounted, writable volume that is not part of the system.
struct Station {
    QString naam; // what the box shows
    QString pad;  // the folder
};
QList<Station> Stations();

// A drive box over a folder list. The list shows ".." and the subfolders of
// the current folder; a double click (or Enter) goes into one.
class TMapKiezer : public QWidget {
    Q_OBJECT
public:
    // Component names for the drive box and the folder list.
    TMapKiezer(const char *driveName, const char *listName, QWidget *parent = nullptr);

    QString directory() const { return m_map; }
    void setDirectory(const QString &map);
    QComboBox *driveBox() const { return m_drive; }
    QListWidget *folderList() const { return m_list; }

signals:
    void directoryChanged(const QString &map);

private:
    void driveChosen(int index);
    void itemChosen(QListWidgetItem *item);
    void fill();

    QComboBox *m_drive = nullptr;
    QLabel *m_pad = nullptr;
    QListWidget *m_list = nullptr;
    QString m_map;
};

// The folder chosen in the picker; it outlives the picker.
extern QString UpdateDirectory;

class TUpdateDirForm : public controls::Form {
    Q_OBJECT
public:
    explicit TUpdateDirForm(QWidget *owner = nullptr);

    TMapKiezer *Kiezer = nullptr;
    QComboBox *DriveComboBox1 = nullptr;
    QListWidget *DirectoryListBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // "OK": takes the folder shown.
    void BitBtn1Click();

protected:
    // Closed another way: takes the folder shown unless one was chosen before.
    void formClose() override;
};
