#include "core/start/lopendeprogrammas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace family {

namespace {

QString g_folder;

struct Entry {
    QString stem;
    QString title;
    qint64 started = 0;
};

QString pathOf(const QString &stem, const char *suffix)
{
    return QDir(registryFolder()).filePath(stem + QLatin1String(suffix));
}
QString titlePath(const QString &stem) { return pathOf(stem, ".title"); }
QString lockPath(const QString &stem) { return pathOf(stem, ".lock"); }
QString activatePath(const QString &stem) { return pathOf(stem, ".activate"); }

void ensureFolder()
{
    const QString folder = registryFolder();
    if (QDir(folder).exists())
        return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A registration lives while its program holds the lock on its lock file.
// Taking the lock ourselves succeeds only when that program is gone.
bool isAlive(const QString &stem)
{
    const QByteArray path = QFile::encodeName(lockPath(stem));
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void forget(const QString &stem)
{
    QFile::remove(titlePath(stem));
    QFile::remove(activatePath(stem));
    QFile::remove(lockPath(stem));
}

// The live registrations, newest first. Those of dead programs are removed.
QList<Entry> liveEntries()
{
    QList<Entry> out;
    QDir dir(registryFolder());
    if (!dir.exists())
        return out;
    const QStringList files = dir.entryList({QStringLiteral("*.title")}, QDir::Files);
    for (const QString &name : files) {
        Entry e;
        e.stem = name.chopped(6);
        if (!isAlive(e.stem)) {
            forget(e.stem);
            continue;
        }
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = f.readAll().split('\n');
        e.title = QString::fromUtf8(lines.value(0));
        e.started = lines.value(1).toLongLong();
        out.append(e);
    }
    std::sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) {
        return a.started != b.started ? a.started > b.started : a.stem > b.stem;
    });
    return out;
}

// The folder, made when missing (for this user alone), when it is a folder
// of this user's that nobody else can write in: in a temporary folder that
// all share, anyone can make a folder of that name first and put a
// registration in it that makes every start end at once.
bool isPrivateFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// "zarn-family" in `base` when it is private to this user; else one of this
// user's own beside it ("zarn-family-<uid>"), and when that too is taken, a
// new one for this program alone.
QString privateFolderIn(const QString &base)
{
    const QString gedeeld = QDir(base).filePath(QStringLiteral("zarn-family"));
    if (isPrivateFolder(gedeeld))
        return gedeeld;
    const QString eigen = gedeeld + QLatin1Char('-') + QString::number(::geteuid());
    if (isPrivateFolder(eigen))
        return eigen;
    static QHash<QString, QString> nieuw;
    QString &map = nieuw[base];
    if (map.isEmpty() || !isPrivateFolder(map)) {
        QByteArray sjabloon = QFile::encodeName(eigen) + "-XXXXXX";
        if (::mkdtemp(sjabloon.data()))
            map = QFile::decodeName(sjabloon);
    }
    return map;
}

} // namespace

QString registryFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return privateFolderIn(base);
}

void setRegistryFolder(const QString &folder) { g_folder = folder; }

QStringList runningTitles()
{
    QStringList titles;
    for (const Entry &e : liveEntries())
        titles.append(e.title);
    return titles;
}

bool bringForward(const QString &title)
{
    for (const Entry &e : liveEntries()) {
        if (e.title != title)
            continue;
        QSaveFile f(activatePath(e.stem));
        if (f.open(QIODevice::WriteOnly) && f.commit())
            return true;
    }
    return false;
}

Registration::Registration(const QString &title, QObject *parent)
    : QObject(parent), m_title(title)
{
    ensureFolder();
    m_stem = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
             QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QByteArray lock = QFile::encodeName(lockPath(m_stem));
    m_lockFd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0 || ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0)
        return;

    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(registryFolder());
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &Registration::onFolderChanged);

    // The title is written last: a registration that can be read is live.
    QSaveFile f(titlePath(m_stem));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(title.toUtf8() + '\n' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n');
    m_registered = f.commit();
}

Registration::~Registration()
{
    forget(m_stem);
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void Registration::onFolderChanged()
{
    if (QFile::remove(activatePath(m_stem)))
        comeForward();
}

void Registration::comeForward()
{
    if (m_window) {
        if (m_window->isMinimized())
            m_window->showNormal();
        else
            m_window->raise();
        m_window->activateWindow();
    }
    emit activateRequested();
}

} // namespace family
