/*
 * Gives the main window its settings, file lookup and help messages. Program start, help topics,
 * web sites and closing the data module are accepted here without any effect.
 */
#include "core/hfdplatform.h"

#include "platform/dialogs/dialogs.h"
#include "platform/settings/settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace hfd::platform {

QString companyNameFromIni(const QString &folder)
{
    const settings::IniFile ini(QDir(folder).filePath(QStringLiteral("Zarn.ini")));
    return ini.readString(QStringLiteral("BEDRIJF"), QStringLiteral("BEDRIJFSNAAM"), QString());
}

// The caller owns the store. The main window also registers the bare pointer for the printer
// settings, so it must withdraw that before the store goes.
std::unique_ptr<settings::RegIniFile> createRegIni()
{
    return std::make_unique<settings::RegIniFile>(QStringLiteral("Software\\velquist\\zarn5"));
}

// An empty kind makes keyCaption choose the brand "QEL"; only "K" gives "WYM".
QString editionKind()
{
    return QString();
}

QString findFile(const QString &folder, const QString &name)
{
    // An exact name wins; otherwise the first file differing only in case is taken, so "zarn.ini"
    // finds "Zarn.ini". Without a match the path may not exist.
    const QDir dir(folder);
    if (!dir.exists(name)) {
        const QStringList all = dir.entryList(QDir::Files);
        for (const QString &f : all)
            if (f.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(f);
    }
    return dir.filePath(name);
}

void startProgram(const QString &file, Show show)
{
    Q_UNUSED(file);
    Q_UNUSED(show);
}

void showHelpTopic(const QString &file, int context)
{
    Q_UNUSED(file);
    Q_UNUSED(context);
}

QString missingHelpText(const QString &file)
{
    return QStringLiteral("Het helpbestand \"") + QDir::toNativeSeparators(file) +
           QStringLiteral("\" is niet gevonden.");
}

void reportMissingHelp(QWidget *parent, const QString &file)
{
    dlg::messageBox(parent, dlg::applicationTitle(), missingHelpText(file), dlg::MB_OK | dlg::MB_ICONERROR);
}

void openWebSite(const QString &url) { Q_UNUSED(url); }

void closeDataModule() {}

} // namespace hfd::platform
