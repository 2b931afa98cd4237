#pragma once
// A user's hands on a main window's menu: Alt and the menu's letter, then
// the letters of the items down to one, or the arrows and Enter.
//
//   menukit::kiesMetLetters(form, item);   // Alt+E, t, o
//   menukit::kiesMetPijlen(form, item);    // Alt+E, Down ... Right, Down ... Enter

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace menukit {

// The actions from the menu bar down to the item.
inline bool pad(const QList<QAction *> &acties, QAction *doel, QList<QAction *> &uit)
{
    for (QAction *a : acties) {
        uit.append(a);
        if (a == doel || (a->menu() && pad(a->menu()->actions(), doel, uit)))
            return true;
        uit.removeLast();
    }
    return false;
}

inline QList<QAction *> pad(QMainWindow *venster, QAction *doel)
{
    QList<QAction *> uit;
    if (doel)
        pad(venster->menuBar()->actions(), doel, uit);
    return uit;
}

// The letter after the "&" of a caption, in lower case; none without one.
inline QChar toegangsLetter(const QString &tekst)
{
    const int at = tekst.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < tekst.size() ? tekst.at(at + 1).toLower() : QChar();
}

inline QMenu *openMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

inline void activeer(QWidget *venster)
{
    venster->activateWindow();
    QApplication::setActiveWindow(venster);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

enum class Met { Letters, Pijlen };

// Alt and the menu's letter, then down to the item: with its letter and the
// letter of each submenu on the way, or with Down to each, Right into a
// submenu and Enter on the item.
inline void kies(QMainWindow *venster, QAction *item, Met met)
{
    const QList<QAction *> keten = pad(venster, item);
    ASSERT_GE(keten.size(), 2) << "not an item of the menu bar";
    activeer(venster);
    QTest::keyClick(venster, toegangsLetter(keten.first()->text()).toLatin1(), Qt::AltModifier);
    for (qsizetype i = 1; i < keten.size(); ++i) {
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr) << "no menu open before " << keten[i]->text().toStdString();
        ASSERT_EQ(menu, keten[i - 1]->menu());
        if (met == Met::Letters) {
            QTest::keyClick(menu, toegangsLetter(keten[i]->text()).toLatin1());
            continue;
        }
        for (int omlaag = 0; menu->activeAction() != keten[i] && omlaag < menu->actions().size(); ++omlaag)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), keten[i]);
        QTest::keyClick(menu, keten[i]->menu() ? Qt::Key_Right : Qt::Key_Return);
    }
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

inline void kiesMetLetters(QMainWindow *venster, QAction *item) { kies(venster, item, Met::Letters); }
inline void kiesMetPijlen(QMainWindow *venster, QAction *item) { kies(venster, item, Met::Pijlen); }

} // namespace menukit
