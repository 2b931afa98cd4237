#pragma once
// Running programs of the Zarn family, found through the current user's
// runtime folder instead of a walk over the desktop's top-level windows.
//
// A family program that runs registers its application title there and
// holds a lock on a file of its own for as long as it lives. Another program
// reads the titles of the live registrations (newest first, as the topmost
// window would come first) and can ask the program with a given title to
// come forward: it is restored when minimised, or else raised and activated.
// A registration whose lock is free belongs to a program that has died; it
// is skipped and removed, so a crash never blocks a later start.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QFileSystemWatcher;
class QWidget;

namespace family {

// The folder holding the registrations: "zarn-family" inside the user's
// runtime folder, or inside the temporary folder when the desktop's runtime
// folder cannot be used. It is used only when it belongs to the user and
// nobody else can write in it; otherwise "zarn-family-<uid>" beside it, or
// a new private folder. Tests may point it elsewhere.
QString registryFolder();
void setRegistryFolder(const QString &folder);   // empty = back to the default

// Titles of the live registrations, newest first.
QStringList runningTitles();

// Asks the live program registered with exactly this title to come forward.
// Returns false when no live program carries that title.
bool bringForward(const QString &title);

// This program's registration; it lasts as long as the object. When another
// program asks it to come forward it emits activateRequested(), and, when a
// window is set, restores or raises that window itself.
class Registration : public QObject {
    Q_OBJECT
public:
    explicit Registration(const QString &title, QObject *parent = nullptr);
    ~Registration() override;

    bool isRegistered() const { return m_registered; }
    QString title() const { return m_title; }
    void setWindow(QWidget *window) { m_window = window; }

signals:
    void activateRequested();

private:
    void onFolderChanged();
    void comeForward();

    QString m_title;
    QString m_stem;
    int m_lockFd = -1;
    QFileSystemWatcher *m_watcher = nullptr;
    QWidget *m_window = nullptr;
    bool m_registered = false;
};

} // namespace family
