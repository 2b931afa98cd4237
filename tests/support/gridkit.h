#pragma once
// A user's hands on a customer-grid window: clicks, typing into a grid cell
// (the first key opens the cell editor), moving to a cell, Tab, and an
// action whose exception goes to the application's handler as every event
// does in the program.

#include "bedrijffixture.h"

#include "core/start/foutafhandeling.h"
#include "platform/controls/dbgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace gridkit {

inline void klik(QPushButton *b)
{
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    BedrijfFixture::settle();
}

// A click on a radio button's circle (its middle may lie beyond its text).
inline void kiesRadio(QRadioButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

inline void alsGebruiker(QObject *ontvanger, const std::function<void()> &actie)
{
    TExceptionHandler handler;
    TApplication::guard(ontvanger, [&] { actie(); return true; },
                        [&](QObject *s, std::exception_ptr e) { handler.AppException(s, e); });
    BedrijfFixture::settle();
}

inline void typ(controls::DBGrid *grid, const QString &tekst)
{
    QLineEdit *e = grid->inplaceEditor();
    if (!e) {
        QTest::keyClicks(grid, tekst.left(1));
        e = grid->inplaceEditor();
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e, tekst.mid(1));
    } else {
        QTest::keyClicks(e, tekst);
    }
}

inline void naarCel(controls::DBGrid *grid, int rij, int kolom)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(rij, kolom));
    BedrijfFixture::settle();
}

// Tab in the control that has the focus.
inline void tab()
{
    QWidget *w = QApplication::focusWidget();
    alsGebruiker(w, [&] { QTest::keyClick(w, Qt::Key_Tab); });
}

// A key in the control that has the focus.
inline void toets(Qt::Key k, Qt::KeyboardModifiers mods = {})
{
    QWidget *w = QApplication::focusWidget();
    alsGebruiker(w, [&] { QTest::keyClick(w, k, mods); });
}

// A click on a row of the grid (on its second column), with modifiers for
// multi-select.
inline void klikRij(controls::DBGrid *grid, int rij, Qt::KeyboardModifiers mods = {})
{
    const QRect r = grid->visualRect(grid->model()->index(rij, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, r.center());
    BedrijfFixture::settle();
}

} // namespace gridkit
