#pragma once
// What the main window needs of the platform layers and the data module,
// in one place.

#include <QString>

#include <memory>

namespace settings { class RegIniFile; }

namespace hfd::platform {

enum class Show { Normal, Maximized };

// Section "BEDRIJF", key "BEDRIJFSNAAM" of Zarn.ini in the folder; empty
// when the file or the key is missing.
QString companyNameFromIni(const QString &folder);
// The helpdesk of whoever supports this installation, as its supplier
// fills it in: section "HELPDESK" of Zarn.ini in the folder, keys
// "TELEFOON", "EMAIL" and "INTERNET"; each empty when it is not set.
struct Helpdesk {
    QString telefoon;
    QString email;
    QString internet;
};
Helpdesk helpdeskFromIni(const QString &folder);
// Section "Menu", key "AlleOpdrachten" of the installation's Zarn.ini: "J"
// puts every window within reach (the menu "Extra", the articles' tab
// "Productie"); "N", any other value or none leaves menu and windows as
// they are.
bool allCommands();
// The registry store on "Software\velquist\zarn5" of the current user.
std::unique_ptr<settings::RegIniFile> createRegIni();
// Field Soort of the first record of Systeem.db; empty when the sibling
// program's database or the table is missing.
QString editionKind();
// Opens a program or document through the shell; failures are not reported.
void startProgram(const QString &file, Show show);
// Shows a page of the manual (handleiding::Pagina of the topic).
void showHelpTopic(const QString &file, int context);
// Tells the user that the help file is missing.
void reportMissingHelp(const QString &file);
// Opens the supplier's web site in the default browser.
void openWebSite(const QString &url);
// Closes the company table, the databases and the session, and frees the
// data module (at once, or when control is back in the event loop).
void closeDataModule(bool freeNow);

} // namespace hfd::platform
