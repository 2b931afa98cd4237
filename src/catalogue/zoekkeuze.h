#pragma once
// What every catalogue search window shares: the row of navigator and
// choose and close buttons with the read-only list under it, putting a data
// module's table on the chosen row, and showing a search for a caller.
// The searches by description (main groups, sub groups, routes) and the two
// article searches are made of it; their own part is the search field and
// how the list is narrowed.

#include "platform/controls/dbgrid.h"
#include "platform/controls/form.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>

class QBoxLayout;
class QPushButton;

namespace controls {
class DBNavigator;
}
class QKeyEvent;

namespace db {
class DataSource;
class Dataset;
class Table;
} // namespace db

namespace zoekkeuze {

struct LijstOpties {
    // Component names; the choose button is "SelecterenBitBtn" everywhere.
    QString navigatorNaam;
    QString sluitNaam;
    QString gridNaam;
    // Captions of the choose and the close button.
    QString kiesTekst = QStringLiteral("&Selecteren");
    QString sluitTekst;
    // The row the choice takes stays marked while the search field has the focus.
    controls::GridOptions gridOpties = controls::dgTitles | controls::dgColLines | controls::dgRowLines |
                                       controls::dgRowSelect | controls::dgAlwaysShowSelection;
    QList<controls::GridColumn> kolommen;
};

struct Lijst {
    controls::DBNavigator *navigator = nullptr;
    QPushButton *kiezen = nullptr;
    QPushButton *sluiten = nullptr;
    controls::DBGrid *grid = nullptr;
};

// Adds the navigator and the two buttons (neither a default button: Enter
// is the window's), then the list, to the window's layout.
Lijst MaakLijst(QWidget *venster, QBoxLayout *lay, db::DataSource *bron, const LijstOpties &opties);

// Puts `doel` on the list's current row, found by Kode (a text or a number,
// as doel stores it); false, with doel where it was, when the list is
// closed or empty or doel is closed.
bool ZetTabelOp(db::Table &doel, db::Dataset &lijst);

// The keys of a search window: Up and Down in one of its search fields move
// through the list, Enter clicks the button that has the focus and anywhere
// else chooses (`kies`). True when the key was taken.
bool ZoekToets(const QKeyEvent *event, const QWidget *focus, const QList<const QWidget *> &zoekvelden,
               db::Dataset *lijst, const std::function<void()> &kies);

// Opens the table when it is closed (none: nothing).
void OpenTabel(db::Table *tabel);

// Shows a search of class T (with a public Geselecteerd) modally over
// `eigenaar`, after `voor` has set it up; `doel`, the table the choice
// positions, is opened first when it is closed. While shown the window is
// controls::formVariable<T>. True when the user chose.
template<class T>
bool Toon(QWidget *eigenaar, db::Table *doel = nullptr, const std::function<void(T &)> &voor = {})
{
    OpenTabel(doel);
    QPointer<T> venster = controls::createForm(controls::formVariable<T>, eigenaar);
    if (voor)
        voor(*venster);
    dlg::execModal(venster);
    // The window frees itself only after this call; its answer is still there.
    return venster && venster->Geselecteerd;
}

} // namespace zoekkeuze
