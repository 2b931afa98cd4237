/*
 * Carries out what the main window asks of its surroundings: it reads settings from Zarn.ini and
 * the registry, takes the edition from the data module, opens documents and programs through the
 * shell, and shuts the data module down. The functions keep no state of their own; the ini file is
 * opened anew on each call, so they see its present contents. The edition can only be read while
 * HoofdDataModule exists, thus before closeDataModule.
 */
#include "core/hoofdvenster/hoofdvensteromgeving.h"

#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "core/algemeen/routines.h"
#include "platform/settings/settings.h"
#include "platform/shell/shell.h"

#include <QDir>
#include <QFileInfo>

namespace hfd::platform {

QString companyNameFromIni(const QString &folder)
{
    const settings::IniFile ini(QDir(folder).filePath(QStringLiteral("Zarn.ini")));
    return ini.readString(QStringLiteral("BEDRIJF"), QStringLiteral("BEDRIJFSNAAM"), QString());
}

Helpdesk helpdeskFromIni(const QString &folder)
{
    const settings::IniFile ini(QDir(folder).filePath(QStringLiteral("Zarn.ini")));
    const QString sectie = QStringLiteral("HELPDESK");
    auto lees = [&](const char *sleutel) {
        return ini.readString(sectie, QString::fromLatin1(sleutel), QString()).trimmed();
    };
    // The order must follow the fields of Helpdesk: telefoon, email, internet.
    return {lees("TELEFOON"), lees("EMAIL"), lees("INTERNET")};
}

bool allCommands()
{
    const settings::IniFile ini(QDir(InstallatieMap()).filePath(QStringLiteral("Zarn.ini")));
    // The whole value is compared, regardless of case: "J" and "j" switch the commands on, "Ja"
    // does not.
    return ini.readString(QStringLiteral("Menu"), QStringLiteral("AlleOpdrachten"), QStringLiteral("N"))
               .compare(QLatin1String("J"), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<settings::RegIniFile> createRegIni()
{
    return std::make_unique<settings::RegIniFile>(QStringLiteral("Software\\velquist\\zarn5"));
}

QString editionKind()
{
    if (!HoofdDataModule || !HoofdDataModule->SysteemTable)
        return QString();
    db::Table *t = HoofdDataModule->SysteemTable;
    QString kind;
    try {
        // Held until the end of the try block, so the table stays in use while the record is read.
        const tabelgebruik::Gebruik systeem = HoofdDataModule->NeemInGebruik(t);
        t->first();
        // An empty table or a missing field leaves the result empty.
        if (!t->eof())
            if (db::Field *f = t->findField(QStringLiteral("Soort")))
                kind = f->asString();
    } catch (...) {
        // No sibling program on this machine: the plain edition.
        kind.clear();
    }
    return kind;
}

void startProgram(const QString &file, Show show)
{
    StartProgramma(file, {}, QString(), show == Show::Maximized ? shell::SW_SHOWMAXIMIZED : shell::SW_SHOWNORMAL);
}

void showHelpTopic(const QString &file, int context)
{
    // The page is the topic (handleiding::Pagina); the desktop's browser
    // shows it.
    Q_UNUSED(context);
    shell::openDocument(file);
}

void reportMissingHelp(const QString &file)
{
    FoutMelding(QStringLiteral("Het helpbestand \"") + QDir::toNativeSeparators(file) +
                QStringLiteral("\" is niet gevonden."));
}

void openWebSite(const QString &url) { shell::openDocument(url); }

void closeDataModule(bool freeNow)
{
    if (freeNow) {
        VrijgevenHoofdDataModule();
        return;
    }
    // Inside a dialog's own event loop the dialog may still be running code
    // of its handler; the module goes once control is back in the event loop.
    THoofddatamodule *dm = HoofdDataModule;
    if (!dm)
        return;
    // Everything is closed right away; only the freeing of the object waits.
    dm->SluitAlles();
    // From here on code that tests the global pointer, such as editionKind, finds no data module,
    // although the object still lives until the event loop frees it.
    HoofdDataModule = nullptr;
    dm->deleteLater();
}

} // namespace hfd::platform
