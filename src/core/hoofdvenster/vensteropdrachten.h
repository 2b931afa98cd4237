#pragma once
// How the main window's commands find the windows they open.
//
// The main window knows every command and the class of the window it opens
// (opdrachtenlijst.h), but not the windows themselves: the unit of a window
// registers how it is created. A command whose window nobody registered is
// shown disabled.
//
//   // in the unit of the window, its global variable:
//   controls::FormVariable<TOnderhoudArtikelenForm> OnderhoudArtikelenForm;
//   // in the subsystem's registerWindows() (catalogue/vensterregistratie.cpp):
//   hfd::registerForm(OnderhoudArtikelenForm);
//
// Company selection is registered the same way, under "TSelectBedrijfForm";
// the main window opens it on its first showing, on every return from a
// modeless window and on F3. After a choice it calls
// HoofdForm->MenuItemsEnable(); its "&Afsluiten" calls HoofdForm->close().
//
// Nothing registers itself: each subsystem lists its windows in its own
// registerWindows(), and start-up calls app::registerAllWindows() once,
// before or after the main window exists (the menu follows at once).
//
// A command with steps of its own (the table update, the turnover clean-up,
// the purchase-order report) registers an action under its method name:
//   hfd::registerAction("OpschonenOmzetClick", [] { ... });

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include "platform/controls/form.h"

#include <functional>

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
using WindowFactory = std::function<QWidget *()>;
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

// The factory of a window class whose constructor takes the owner (nullptr:
// without owner). The global variable holds the window while it exists and
// forgets it when the window is freed.
template <class T>
WindowFactory formFactory(controls::FormVariable<T> &globalVariable)
{
    controls::FormVariable<T> *slot = &globalVariable;
    return [slot]() -> QWidget * {
        T *w = new T(nullptr);
        *slot = w;
        return w;
    };
}

template <class T>
void registerForm(const QString &className, controls::FormVariable<T> &globalVariable)
{
    registerWindow(className, formFactory<T>(globalVariable));
}

// As above, with the class name taken from the class itself.
template <class T>
void registerForm(controls::FormVariable<T> &globalVariable)
{
    registerForm<T>(QString::fromLatin1(T::staticMetaObject.className()), globalVariable);
}

} // namespace hfd
