/*
 * Lists the places where a folder may be chosen and lets the user walk down from one of them.
 * Stations puts the mounted volumes through SysteemVolume, and TMapKiezer fills its drive box with
 * what is left. A choice in the box or in the folder list ends in setDirectory, which stores the
 * folder, refills the list and emits directoryChanged. TUpdateDirForm holds one picker and passes
 * its folder on through the global UpdateDirectory.
 */
#include "core/beheer/mapkeuze.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

// formClose reads an empty value as "nothing chosen yet".
QString UpdateDirectory;
bool VerwisselbaarVolume(const QString &root)
{
    // The closing slash matters: "/media/stick" matches, "/mediatheek" does not.
    return root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/"));
}

bool SysteemVolume(const QString &root)
{
    // Must come before the table: "/run/media/jan/STICK" would otherwise be refused as lying under
    // "/run".
    if (VerwisselbaarVolume(root))
        return false;
    static const char *const mappen[] = {"/", "/boot", "/proc", "/sys", "/dev", "/run", "/snap", "/usr",
                                         "/var", "/etc", "/tmp", "/opt", "/srv", "/home", "/root"};
    for (const char *m : mappen) {
        const QString p = QString::fromLatin1(m);
        // "/" counts only as a whole, since every absolute path begins with it. The others also
        // cover what lies below them: the added slash makes "/usr/local" match "/usr" but not
        // "/usrdata".
        if (root == p || (p != QLatin1String("/") && root.startsWith(p + QLatin1Char('/'))))
            return true;
    }
    return false;
}

QList<Station> Stations()
{
    QList<Station> out;
    const QString home = QDir::homePath();
    // Added outside the loop, because a home such as "/home/jan" would be dropped there as part of
    // the system.
    out.append({home, home});
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || v.isReadOnly())
            continue;
        const QString root = v.rootPath();
        // A home folder that is a mount point itself is already the first entry.
        if (SysteemVolume(root) || root == home)
            continue;
        const QString naam = v.displayName() == root ? root : root + QStringLiteral(" (") + v.displayName() + QLatin1Char(')');
        out.append({naam, root});
    }
    return out;
}

// ------------------------------------------------------------ TMapKiezer

TMapKiezer::TMapKiezer(const char *driveName, const char *listName, QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_drive = controls::named<QComboBox>(driveName);
    m_pad = new QLabel;
    m_list = controls::named<QListWidget>(listName);
    lay->addWidget(m_drive);
    lay->addWidget(m_pad);
    lay->addWidget(m_list, 1);
    for (const Station &s : Stations())
        m_drive->addItem(s.naam, s.pad);
    connect(m_drive, &QComboBox::activated, this, &TMapKiezer::driveChosen);
    connect(m_list, &QListWidget::itemActivated, this, &TMapKiezer::itemChosen);
    // This first directoryChanged goes out before an owner can connect to it, so an owner reads
    // directory() for the starting folder.
    setDirectory(m_drive->count() ? m_drive->itemData(0).toString() : QDir::rootPath());
}

void TMapKiezer::setDirectory(const QString &map)
{
    QDir d(map);
    // A folder that does not exist is kept as a tidied path; its list then shows only "..".
    m_map = d.exists() ? d.absolutePath() : QDir::cleanPath(map);
    fill();
    emit directoryChanged(m_map);
}

void TMapKiezer::driveChosen(int index)
{
    if (index >= 0)
        setDirectory(m_drive->itemData(index).toString());
}

void TMapKiezer::itemChosen(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString name = item->text();
    // The item's text is the folder name itself, so it must stay undecorated. For "..", cleanPath
    // turns "/home/jan/.." into "/home".
    setDirectory(name == QLatin1String("..") ? QDir::cleanPath(m_map + QStringLiteral("/..")) : QDir(m_map).filePath(name));
}

void TMapKiezer::fill()
{
    m_pad->setText(m_map);
    m_list->clear();
    const QDir d(m_map);
    if (!d.isRoot())
        m_list->addItem(QStringLiteral(".."));
    m_list->addItems(d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

// ------------------------------------------------------------ TUpdateDirForm

TUpdateDirForm::TUpdateDirForm(QWidget *owner) : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("UpdateDirForm"));
    setWindowTitle(QStringLiteral("Selecteer directory waar update tabellen zitten ."));
    auto *lay = new QVBoxLayout(this);
    Kiezer = new TMapKiezer("DriveComboBox1", "DirectoryListBox1");
    DriveComboBox1 = Kiezer->driveBox();
    DirectoryListBox1 = Kiezer->folderList();
    BitBtn1 = controls::named<QPushButton>("BitBtn1", QStringLiteral("OK"));
    lay->addWidget(Kiezer, 1);
    lay->addWidget(BitBtn1, 0, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, &TUpdateDirForm::BitBtn1Click);
    resize(360, 320);
}

void TUpdateDirForm::BitBtn1Click()
{
    UpdateDirectory = Kiezer->directory();
    setModalResult(dlg::mrOk);
}

void TUpdateDirForm::formClose()
{
    if (UpdateDirectory.isEmpty())
        UpdateDirectory = Kiezer->directory();
}
