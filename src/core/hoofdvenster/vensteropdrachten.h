#pragma once
// How the main window's commands find the windows they open.
//
// The main window knows every command and the class of the window it opens
// (opdrachtenlijst.h), but not the windows themselves: a window declares
// itself (hfd::Venster, core/vensters/venster.h) and its command is enabled
// once start-up has called app::registerAllWindows().
//
// Company selection is registered under "TSelectBedrijfForm"; the main window
// opens it on its first showing, on every return from a modeless window and
// on F3. After a choice it calls HoofdForm->MenuItemsEnable(); its
// "&Afsluiten" calls HoofdForm->close().
//
// A command with steps of its own (the table update, the turnover clean-up,
// the purchase-order report) registers an action under its method name in
// its subsystem's registerWindows():
//   hfd::registerAction("OpschonenOmzetClick", [] { ... });
// Tests register what they need themselves (registerForm<T>()); declared
// windows are registered only by registerDeclaredForms().

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include "core/vensters/venster.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace hfd {

enum class Opening { Common, Plain, Modeless, Action };

struct CommandInfo {
    QString method;     // the main window's method, e.g. "Fakturering1Click"
    QString className;  // the window class it opens, e.g. "TFaktureringForm"
    Opening opening = Opening::Common;
};

// Every window-opening command of the main window, in the order of its list.
const QList<CommandInfo> &commands();
// The command of a method name; nullptr when there is none.
const CommandInfo *command(const QString &method);

// Creates a window without owner, stores it in the class's global variable
// and returns it (the window frees itself when it closes).
using CommandAction = std::function<void()>;

void registerWindow(const QString &className, WindowFactory factory);
void unregisterWindow(const QString &className);
bool hasWindow(const QString &className);
// A new window of the class, or nullptr when none is registered.
QWidget *createWindow(const QString &className);

void registerAction(const QString &method, CommandAction action);
void unregisterAction(const QString &method);
bool hasAction(const QString &method);
CommandAction action(const QString &method);

// True when the command can run: its window or action is registered.
bool available(const CommandInfo &c);

// Emits changed() whenever a registration changes, so that the main window
// enables the commands that have become available.
class Registry : public QObject {
    Q_OBJECT
public:
    static Registry &instance();
signals:
    void changed();
};

// Registers a window under its own class name or under another one.
template <class T>
void registerForm(const QString &className = formClassName<T>())
{
    registerWindow(className, formFactory<T>());
}

// Registers every declared window class (app::registerAllWindows).
void registerDeclaredForms();

} // namespace hfd
