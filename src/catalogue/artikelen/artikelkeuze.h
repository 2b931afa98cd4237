#pragma once
// What the two article searches share: the row of navigator and buttons
// with the list under it, choosing into the data module's ArtikelTabel, and
// showing a search for a caller.

#include "platform/controls/dbgrid.h"
#include "platform/controls/form.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QBoxLayout;
class QPushButton;

namespace controls {
class DBNavigator;
}
namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace artikelkeuze {

struct Lijst {
    controls::DBNavigator *navigator = nullptr;  // "ArtikelDBNavigator"
    QPushButton *selecteren = nullptr;           // "SelecterenBitBtn"
    QPushButton *afsluiten = nullptr;            // "AfsluitenBitBtn"
    controls::DBGrid *grid = nullptr;            // "ArtikelDBGrid": read only, whole rows
};
// Adds the navigator and the two buttons, then the list with these
// columns, to the window's layout.
Lijst MaakLijst(QWidget *venster, QBoxLayout *lay, db::DataSource *bron, const QString &selecterenTekst,
                const QList<controls::GridColumn> &kolommen);

// Puts ArtikelTabel on the list's current article; false, with ArtikelTabel
// where it was, when the list is closed or empty.
bool ZetArtikelTabelOp(db::Dataset &lijst);

// ArtikelTabel open, as a search needs it.
void OpenArtikelTabel();

// Shows a search of class T (with a public Geselecteerd) modally over
// `eigenaar`, after `voor` has set it up; ArtikelTabel is opened first
// when it is closed. True when the user chose.
template<class T>
bool Toon(QWidget *eigenaar, const std::function<void(T &)> &voor = {})
{
    OpenArtikelTabel();
    QPointer<T> venster = controls::createForm(controls::formVariable<T>, eigenaar);
    if (voor)
        voor(*venster);
    dlg::execModal(venster);
    // The window frees itself only after this call; its answer is still there.
    return venster && venster->Geselecteerd;
}

} // namespace artikelkeuze
