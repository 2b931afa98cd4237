/*
 * Start-up checks and the path rule for the program root. The checks return true when start-up may
 * go on; the version and screen checks show their own message before returning false, while the
 * check for a running family program ends silently.
 */
#include "core/qelfact.h"

#include "core/exchandler.h"
#include "core/globals.h"
#include "core/instance.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <sqlite3.h>

namespace {

QString g_programmaMap;

const QString kTitel = QStringLiteral("Facturering");

} // namespace

QString BDEVersie()
{
    // The storage engine's own version number (3xxxyyy).
    return QString::number(sqlite3_libversion_number());
}

bool ControleerBDEVersie(const QString &versie)
{
    bool ok = false;
    int v = versie.toInt(&ok);
    if (!ok)
        v = 0;
    // Text that is no number was set to 0 above and so fails here. SQLite 3.45.1 reports 3045001,
    // far above the limit.
    if (v >= 500)
        return true;
    dlg::showMessage(QStringLiteral("De Factureringd-module kan alleen werken met BDE versie 500 of hoger nodig!\r"
                                    "Uw BDE-versie is ") +
                     versie);
    return false;
}

QString ZoekZarnVenster()
{
    for (const QString &title : family::runningTitles())
        if (title.startsWith(QLatin1String("ZARN"), Qt::CaseSensitive))
            return title;
    return QString();
}

bool ControleerFamilieProgramma()
{
    const QString title = ZoekZarnVenster();
    if (title.isEmpty())
        return true;
    // The result is turned round: a window brought forward means this program must stop, and when
    // that fails start-up continues.
    return !family::bringForward(title);
}

QString ProgrammaMapUitPad(const QString &aliasPad)
{
    QString pad = aliasPad;
    pad.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // cleanPath also drops a trailing separator, which would otherwise shift the cut by one.
    // "C:\Zarn\Data\Default\" becomes "C:/Zarn/Data/Default", 20 characters, and leaves "C:/Zarn".
    // The cut goes by length only; the removed text is not compared.
    pad = QDir::cleanPath(pad);
    // "/Data/Default" is 13 characters.
    return pad.size() > 13 ? pad.chopped(13) : QString();
}

const QString &ProgrammaMap() { return g_programmaMap; }

bool ControleerSchermResolutie(const QSize &scherm)
{
    if (scherm.width() >= 800)
        return true;
    dlg::showMessage(QStringLiteral("Schermresolutie is: ") + QString::number(scherm.width()) + QStringLiteral("x") +
                     QString::number(scherm.height()) + QStringLiteral("\r") +
                     QStringLiteral("Schermresolutie moet minstens 800x600 zijn.") + QStringLiteral("\r") +
                     QStringLiteral("De facturerings-module kan niet opgestart worden"));
    return false;
}
