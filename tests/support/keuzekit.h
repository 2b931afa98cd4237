#pragma once
// Choosing an item of a combo box as a user does with the keys: up to the
// first item, then down until the item shows.
//
//   keuzekit::kies(combo, "Afdrukken");

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace keuzekit {

inline void kies(QComboBox *c, const QString &tekst)
{
    ASSERT_TRUE(c);
    c->setFocus();
    // Up to the first item (Home would move the cursor of an editable box's text).
    while (c->currentIndex() > 0) {
        const int was = c->currentIndex();
        QTest::keyClick(c, Qt::Key_Up);
        if (c->currentIndex() == was)
            break;
    }
    while (c->currentText() != tekst && c->currentIndex() < c->count() - 1)
        QTest::keyClick(c, Qt::Key_Down);
    ASSERT_EQ(c->currentText(), tekst);
}

} // namespace keuzekit
