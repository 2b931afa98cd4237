#pragma once
// How the main window's commands find the windows they open.
//
// The main window knows every command and the class of the window it opens
// (opdrachtenlijst.h), but not the windows themselves. A window that a
// command opens derives from hfd::Venster with its own class and its base:
//
//   class TOnderhoudArtikelenForm
//       : public hfd::Venster<TOnderhoudArtikelenForm, TOnderhoudForm> {
//       Q_OBJECT
//   public:
//       explicit TOnderhoudArtikelenForm(QWidget *owner = nullptr)
//           : Venster(owner) { ... }
//   };
//
// and writes nothing else: no global variable (the window of that class that
// exists now is TOnderhoudArtikelenForm::Huidig(), i.e.
// controls::formVariable<T>), no registration line, no object name (the class
// name without its "T", unless the base set one). Its command is enabled once
// start-up has called app::registerAllWindows().
//
// Why this cannot lose a window: the window's object file declares it, and a
// static library would leave that file out when nothing else refers to it.
// The program and the registration test link every subsystem library whole
// (fact_link_whole in cmake/Facturering.cmake), and the test enables every
// command whose window class exists in src/.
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

#include "platform/controls/form.h"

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
// without owner). The class's global variable holds the window while it
// exists and forgets it when the window is freed.
template <class T>
WindowFactory formFactory()
{
    return []() -> QWidget * {
        T *w = new T(nullptr);
        controls::formVariable<T> = w;
        return w;
    };
}

template <class T>
QString formClassName()
{
    return QString::fromLatin1(T::staticMetaObject.className());
}

// Registers a window under its own class name or under another one.
template <class T>
void registerForm(const QString &className = formClassName<T>())
{
    registerWindow(className, formFactory<T>());
}

// A window class made known by its own unit (hfd::Venster), before start-up.
void declareForm(const QMetaObject *meta, WindowFactory factory);
// The declared window classes, in the order they were declared.
QList<const QMetaObject *> declaredForms();
// Registers every declared window class (app::registerAllWindows).
void registerDeclaredForms();

// The base of a window that a command opens (see the top of this file):
// T is the window's own class, Basis the class it is built on.
template <class T, class Basis>
class Venster : public Basis {
public:
    // Takes the base's arguments only (never a copy: windows have none).
    template <class... Args>
        requires(!(std::is_base_of_v<Venster, std::remove_cvref_t<Args>> || ...))
    explicit Venster(Args &&...args)
        : Basis(std::forward<Args>(args)...)
    {
        // Refers to the declaration, so every unit that makes a T has it.
        (void)s_gedeclareerd;
        if (this->objectName().isEmpty())
            this->setObjectName(formClassName<T>().mid(1));
    }

    // The window of this class that exists now, or null.
    static T *Huidig() { return controls::formVariable<T>; }

private:
    static inline const bool s_gedeclareerd = (declareForm(&T::staticMetaObject, formFactory<T>()), true);
};

} // namespace hfd
