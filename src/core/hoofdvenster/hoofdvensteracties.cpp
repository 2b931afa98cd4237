// The command handlers of the main window: the common way of opening a
// window, and the commands the main window carries out itself.

#include "core/hoofdvenster/hoofdvenster.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/hoofdvenster/handleiding.h"
#include "core/hoofdvenster/hoofdvensteromgeving.h"
#include "core/algemeen/routines.h"
#include "core/start/programmamap.h"
#include "platform/dialogs/dialogs.h"

#include <QFileInfo>
#include <QPointer>

namespace {

using OwnCommand = void (THoofdForm::*)();

// Ties a command's name, as the menu items pass it, to the member function that carries it out.
struct Own {
    const char *method;
    OwnCommand run;
};

// runCommand searches this table before the general command list, by exact, case-sensitive text. A
// method listed here must not also stand in HFD_COMMANDS: the macro below would define it a second
// time.
const Own kOwnCommands[] = {
    {"HoofdmenuConfiguratieschermMIClick", &THoofdForm::HoofdmenuConfiguratieschermMIClick},
    {"HoofdmenuPrinterinstellingenMIClick", &THoofdForm::HoofdmenuPrinterinstellingenMIClick},
    {"HoofdfunctiesAfsluitenMIClick", &THoofdForm::HoofdfunctiesAfsluitenMIClick},
    {"Helpfunctietoetsen1Click", &THoofdForm::Helpfunctietoetsen1Click},
    {"HoofdfunctiesSelecteerbedrijfMIClick", &THoofdForm::HoofdfunctiesSelecteerbedrijfMIClick},
    {"OphalenZarn5tabellen1Click", &THoofdForm::OphalenZarn5tabellen1Click},
    {"Inhoudsopgave1Click", &THoofdForm::Inhoudsopgave1Click},
};

// The window is freed when it closes; one that does not free itself is
// freed here, so nothing stays behind after its modal showing.
void release(const QPointer<QWidget> &w)
{
    // The pointer is null when the window was already destroyed during its showing. Otherwise
    // deleteLater leaves the freeing to the event loop, so calls still running on the window can
    // finish first.
    if (w && !w->testAttribute(Qt::WA_DeleteOnClose))
        w->deleteLater();
}

} // namespace

// The generated body passes the method's own name on as text, so a direct call and a menu choice
// take the same path through runCommand.
#define HFD_DEFINE_COMMAND(method, cls, how) \
    void THoofdForm::method() { runCommand(QStringLiteral(#method)); }
HFD_COMMANDS(HFD_DEFINE_COMMAND)
#undef HFD_DEFINE_COMMAND

void THoofdForm::runCommand(const QString &method)
{
    // A command that still arrives after closing is dropped, since the databases are closed along
    // with the window.
    if (m_closed)
        return;
    for (const Own &o : kOwnCommands) {
        if (method == QLatin1String(o.method)) {
            (this->*o.run)();
            return;
        }
    }
    const hfd::CommandInfo *c = hfd::command(method);
    // An unknown name and a command that is not available both end here, without a message.
    if (!c || !hfd::available(*c))
        return;
    switch (c->opening) {
    case hfd::Opening::Common: openCommon(c->className); break;
    case hfd::Opening::Plain: openPlain(c->className); break;
    case hfd::Opening::Modeless: openModeless(c->className); break;
    case hfd::Opening::Action: hfd::action(c->method)(); break;
    }
}

void THoofdForm::openCommon(const QString &className)
{
    // The modal showing runs an event loop in which this window can be destroyed. The guard then
    // turns null, and the count and the cursor are left alone.
    QPointer<THoofdForm> self(this);
    setCursor(Qt::WaitCursor);
    ++m_modalDepth;
    try {
        QPointer<QWidget> w = hfd::createWindow(className);
        if (w) {
            dlg::execModal(w);
            release(w);
        }
    } catch (...) {
        // A window that cannot be created or shown leaves the main window
        // as it was; the user sees nothing.
    }
    if (!self)
        return;
    --m_modalDepth;
    unsetCursor();
}

void THoofdForm::openPlain(const QString &className)
{
    // Unlike openCommon, this sets no wait cursor and lets exceptions through to the caller. Leave
    // lowers the count on every way out, but only while the main window still exists.
    QPointer<THoofdForm> self(this);
    ++m_modalDepth;
    struct Leave {
        QPointer<THoofdForm> form;
        ~Leave()
        {
            if (form)
                form->m_modalDepth--;
        }
    } leave{self};
    QPointer<QWidget> w = hfd::createWindow(className);
    if (w) {
        dlg::execModal(w);
        release(w);
    }
}

void THoofdForm::openModeless(const QString &className)
{
    // show() returns at once, so m_modalDepth is not raised for such a window.
    if (QWidget *w = hfd::createWindow(className))
        w->show();
}

// --- The main window's own commands -------------------------------------------

void THoofdForm::HoofdmenuConfiguratieschermMIClick()
{
    setCursor(Qt::WaitCursor);
    hfd::platform::startProgram(QStringLiteral("control.exe"), hfd::platform::Show::Maximized);
    unsetCursor();
}

void THoofdForm::HoofdmenuPrinterinstellingenMIClick()
{
    setCursor(Qt::WaitCursor);
    ++m_modalDepth;
    dlg::printerSetup(this);
    --m_modalDepth;
    unsetCursor();
}

void THoofdForm::HoofdfunctiesAfsluitenMIClick() { close(); }

void THoofdForm::Helpfunctietoetsen1Click() { showHelp(46); }

void THoofdForm::HoofdfunctiesSelecteerbedrijfMIClick()
{
    QPointer<THoofdForm> self(this);
    setCursor(Qt::WaitCursor);
    try {
        selectCompany();
    } catch (...) {
    }
    // The window may be closed or destroyed by the time the selection returns; cursor and title
    // are then left alone.
    if (!self || m_closed)
        return;
    unsetCursor();
    setWindowTitle(hfd::activationCaption(m_version, HuidigBedrijfsNummer, HuidigeBedrijfsNaam));
}

void THoofdForm::OphalenZarn5tabellen1Click()
{
    // Company number 0 means that no company is open.
    if (HuidigBedrijfsNummer == 0) {
        FoutMelding(QStringLiteral("Er is geen bedrijf geopend"));
        return;
    }
    // openCommon does not test whether the window exists in the program, so that is done here;
    // without it the command does nothing.
    if (hfd::hasWindow(QStringLiteral("TOphalenZarn5TabellenForm")))
        openCommon(QStringLiteral("TOphalenZarn5TabellenForm"));
}

void THoofdForm::Inhoudsopgave1Click()
{
    setCursor(Qt::WaitCursor);
    const QString file = handleiding::Inhoud();
    if (QFileInfo::exists(file))
        hfd::platform::showHelpTopic(file, 0);
    else
        hfd::platform::reportMissingHelp(file);
    unsetCursor();
}

void THoofdForm::showHelp(int context)
{
    setCursor(Qt::WaitCursor);
    const QString file = handleiding::Pagina(context);
    // A missing page is reported here because showHelpTopic returns nothing that would tell of it.
    if (QFileInfo::exists(file))
        hfd::platform::showHelpTopic(file, context);
    else
        hfd::platform::reportMissingHelp(file);
    unsetCursor();
}

void THoofdForm::QZImageClick() { hfd::platform::openWebSite(QStringLiteral("http://www.velquist.example")); }
