#pragma once
// TZoekLijstForm: the base of the search dialogs that list rows and let the
// user choose one. A window states its list (the dataset, its search fields
// and its grid, made with zoekkeuze::MaakLijst), how it narrows the list as
// the user types, and its choice (Kies); the base gives the rest alike:
//
// - "Selecteren" (Enter, a double click) chooses once: Kies() answers
//   whether something was chosen (Geselecteerd) and the window closes, OK
//   when chosen; "&Afsluiten" (Esc) closes choosing nothing. After either,
//   nothing more is chosen (focus moves while the window closes do not
//   choose again).
// - Up and Down in a search field move through the list; Enter on a button
//   clicks it (zoekkeuze::ZoekToets).
// - Showing the window runs Activeer (open or narrow the list, focus the
//   search field) and centres it; with `opnieuwBijActiveren` every return
//   to the window activates it again.
// - The grid never counts its rows: it reads them as they are shown and
//   reloads when the list's rows change (a new filter or range).
// - Closing the window closes the list (NaSluiten).
// - ZetVasteGrootte: a window with a single border keeps the size its
//   fields and its list need, the list as wide as all its columns (never a
//   horizontal scroll bar) and as high as the rows it shows.

#include "platform/controls/form.h"

#include <QList>
#include <QPointer>

#include <initializer_list>

namespace controls {
class DBGrid;
}
namespace db {
class Dataset;
}

class TZoekLijstForm : public controls::Form {
    Q_OBJECT
public:
    ~TZoekLijstForm() override;

    // True when the window closed by choosing.
    bool Geselecteerd = false;

    void SelecterenBitBtnClick();
    void AfsluitenBitBtnClick();

protected:
    explicit TZoekLijstForm(QWidget *owner, Qt::WindowFlags vlaggen = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The list, its grid and the search fields whose Up, Down and Enter work on it.
    void ZetLijst(db::Dataset *lijst, controls::DBGrid *grid, std::initializer_list<QWidget *> zoekvelden);
    db::Dataset *Lijst() const { return m_lijst; }
    // A window of one size: the list shows every column whole and `rijen`
    // rows; the window takes what that and its fields need.
    void ZetVasteGrootte(int rijen);
    // Every return to the window (its activation) activates it again.
    void ZetOpnieuwBijActiveren(bool aan) { m_opnieuwBijActiveren = aan; }
    // Choosing closes with OK even when nothing was chosen.
    void ZetKiezenSluitAltijdOk(bool aan) { m_altijdOk = aan; }
    // The window closed by a choice or by "&Afsluiten" (or is closing).
    bool Gesloten() const { return m_gesloten; }

    // The choice, on the list's current row: true when something was chosen.
    virtual bool Kies() = 0;
    // On showing: open or narrow the list and focus the search field.
    virtual void Activeer() {}
    // On closing; by default the list is closed.
    virtual void NaSluiten();

    bool formKeyDown(QKeyEvent *event) override;
    void formClose() override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void pasGrootteAan();

    QPointer<db::Dataset> m_lijst;
    QPointer<controls::DBGrid> m_grid;
    int m_rijen = 0;
    QList<QPointer<QWidget>> m_zoekvelden;
    bool m_gesloten = false;
    bool m_opnieuwBijActiveren = false;
    bool m_altijdOk = false;
};
