#pragma once
// The base of every window that a command of the main window opens:
//
//   class TOnderhoudArtikelenForm
//       : public hfd::Venster<TOnderhoudArtikelenForm, TOnderhoudForm> {
//       Q_OBJECT
//   public:
//       explicit TOnderhoudArtikelenForm(QWidget *owner = nullptr)
//           : Venster(owner) { ... }
//   };
//
// The window writes nothing else: no global variable (the window of that
// class that exists now is TOnderhoudArtikelenForm::Huidig(), i.e.
// controls::formVariable<T>), no registration line, no object name (the
// class name without its "T", unless the base set one).
//
// Why this cannot lose a window: the window's object file declares it, and a
// static library would leave that file out when nothing else refers to it.
// The program and the registration test link every subsystem library whole
// (fact_link_whole in cmake/Facturering.cmake), and the test enables every
// command whose window class exists in src/. The main window's registry of
// commands is core/hoofdvenster/vensteropdrachten.h.

#include "platform/controls/form.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

namespace hfd {

// Creates a window without owner, stores it in the class's global variable
// and returns it (the window frees itself when it closes).
using WindowFactory = std::function<QWidget *()>;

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

// A window class made known by its own unit (hfd::Venster), before start-up.
void declareForm(const QMetaObject *meta, WindowFactory factory);
// The declared window classes, in the order they were declared.
QList<const QMetaObject *> declaredForms();
// The declared window classes with their factories, in the order they were declared.
struct Declaration {
    const QMetaObject *meta;
    WindowFactory factory;
};
const QList<Declaration> &declarations();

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
