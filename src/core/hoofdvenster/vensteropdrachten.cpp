/*
 * Ties the main window's command names to the windows and actions that carry them out. The command
 * list is fixed when the program is built, while two hashes, filled at run time, hold the window
 * factories and actions. available() checks a command against those hashes, and changes made
 * through the register and unregister functions are announced with changed().
 */
#include "core/hoofdvenster/vensteropdrachten.h"

#include "core/hoofdvenster/copyrights.h"
#include "core/hoofdvenster/opdrachtenlijst.h"
#include "core/hoofdvenster/hoofdvenster.h"
#include "core/hoofdvenster/info.h"
#include "core/instellingen/printerkeuze.h"

#include <QHash>

namespace hfd {

namespace {

struct Registrations {
    QHash<QString, WindowFactory> windows;
    QHash<QString, CommandAction> actions;

    Registrations()
    {
        // The main window's own dialogs are always there.
        windows.insert(QStringLiteral("TCopyrightsForm"), formFactory<TCopyrightsForm>());
        windows.insert(QStringLiteral("TInfoForm"), formFactory<TInfoForm>());
        // The printers per document kind live in the main window's store.
        windows.insert(QStringLiteral("TPrintersSelectForm"), []() -> QWidget * {
            // HoofdForm is read when the window is created, not when the factory is stored;
            // without a main window the form falls back on PrinterRegIni().
            return new TPrintersSelectForm(HoofdForm ? HoofdForm->RegIni.get() : nullptr, nullptr);
        });
    }
};

Registrations &registrations()
{
    static Registrations r;
    return r;
}

} // namespace

const QList<CommandInfo> &commands()
{
    static const QList<CommandInfo> list = [] {
        QList<CommandInfo> out;
// Each list row becomes one CommandInfo, with the method name turned into text: Grafiek1Click with
// Plain gives "Grafiek1Click" and Opening::Plain.
#define HFD_COMMAND_INFO(method, cls, how) \
    out.append(CommandInfo{QStringLiteral(#method), QStringLiteral(cls), Opening::how});
        HFD_COMMANDS(HFD_COMMAND_INFO)
#undef HFD_COMMAND_INFO
        return out;
    }();
    return list;
}

const CommandInfo *command(const QString &method)
{
    // The result points into the static list, so it stays valid after the call.
    for (const CommandInfo &c : commands())
        if (c.method == method)
            return &c;
    return nullptr;
}

void registerWindow(const QString &className, WindowFactory factory)
{
    // A second registration under the same name replaces the first. The signal follows the insert,
    // so directly connected slots already see the new state.
    registrations().windows.insert(className, std::move(factory));
    emit Registry::instance().changed();
}

void unregisterWindow(const QString &className)
{
    if (registrations().windows.remove(className))
        emit Registry::instance().changed();
}

bool hasWindow(const QString &className) { return registrations().windows.contains(className); }

QWidget *createWindow(const QString &className)
{
    const auto it = registrations().windows.constFind(className);
    // An empty factory counts as none, since calling it would throw.
    if (it == registrations().windows.constEnd() || !*it)
        return nullptr;
    return (*it)();
}

void registerAction(const QString &method, CommandAction action)
{
    registrations().actions.insert(method, std::move(action));
    emit Registry::instance().changed();
}

void unregisterAction(const QString &method)
{
    if (registrations().actions.remove(method))
        emit Registry::instance().changed();
}

bool hasAction(const QString &method) { return registrations().actions.contains(method); }

// An unknown method gives an empty function, which the caller must test before calling.
CommandAction action(const QString &method) { return registrations().actions.value(method); }

void registerDeclaredForms()
{
    for (const Declaration &d : declarations())
        registerWindow(QString::fromLatin1(d.meta->className()), d.factory);
}

bool available(const CommandInfo &c)
{
    // The class name plays no part here: Updatetabellen1Click names TUpdataTabelForm but becomes
    // available only through its action.
    if (c.opening == Opening::Action)
        return hasAction(c.method);
    return hasWindow(c.className);
}

Registry &Registry::instance()
{
    static Registry r;
    return r;
}

} // namespace hfd
