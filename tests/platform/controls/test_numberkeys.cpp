/*
 * Types into line edits with a key filter installed and compares the text that got through.
 * NumberKeyFilter turns a typed dot into a comma and takes its limits from NumberKeyRules;
 * DigitKeyFilter lets digits in, plus the characters named at install, and changes none of them.
 * The filter must be installed before the first key. QTest sends real key events, which is what
 * makes the filters work; text put in with setText() would not test them.
 */
#include "platform/controls/numberkeys.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One row of the table: the keys sent one by one, the text that must remain and the rules in
// force.
struct Case {
    const char *typed;
    const char *result;
    controls::NumberKeyRules rules;
};

TEST(NumberKeys, TypedIntoAnEdit)
{
    const controls::NumberKeyRules plain{};
    // The members are filled by position: the first refuses a second separator, the second is the
    // largest number of decimals, the third lets a minus sign in. Changing their order in
    // NumberKeyRules would silently change these rows.
    const controls::NumberKeyRules price{true, 3, false};
    const controls::NumberKeyRules quantity{true, 2, false};
    const controls::NumberKeyRules commission{false, -1, true};
    // In the last row the dot becomes a comma, the x, the minus and the a are dropped one by one,
    // and the 7 after them still goes in: "12,57".
    const Case cases[] = {
        {"12.5", "12,5", plain},
        {"12,5", "12,5", plain},
        {"1a2b", "12", plain},
        {"-3", "3", plain},
        {"1.2.3", "1,2,3", plain},     // the plain filter looks at keys only
        {"1.2.3", "1,23", price},      // a second separator is refused
        {"1,23456", "1,234", price},   // three decimals at most
        {"7.125", "7,12", quantity},
        {"-0.5", "-0,5", commission},
        {"1 000", "1000", plain},
        {"12.5x-a7", "12,57", plain},
    };
    for (const Case &c : cases) {
        QLineEdit e;
        controls::NumberKeyFilter::install(&e, c.rules);
        QTest::keyClicks(&e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.result)) << c.typed;
    }
}

TEST(NumberKeys, BackspaceAndEditingKeysPass)
{
    QLineEdit e;
    controls::NumberKeyFilter::install(&e);
    QTest::keyClicks(&e, QStringLiteral("123"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClick(&e, Qt::Key_Home);
    // Backspace makes 12 of 123; Home and Delete then take the 1, which leaves "2" with the cursor
    // in front of it.
    QTest::keyClick(&e, Qt::Key_Delete);
    EXPECT_EQ(e.text(), QStringLiteral("2"));
    QTest::keyClicks(&e, QStringLiteral("3"));
    EXPECT_EQ(e.text(), QStringLiteral("32")) << "typed where the cursor is";
}

TEST(NumberKeys, ASeparatorReplacingTheSelectionIsAllowed)
{
    QLineEdit e;
    controls::NumberKeyFilter::install(&e, {true, 3, false});
    QTest::keyClicks(&e, QStringLiteral("1,5"));
    // The selected text already holds a separator. The filter has to judge the text as it will be
    // after the replacement, otherwise the dot would be refused as a second one.
    e.selectAll();
    QTest::keyClicks(&e, QStringLiteral(".25"));
    EXPECT_EQ(e.text(), QStringLiteral(",25"));
}

// A letter with Alt or Ctrl is a letter too: dropped by both filters, in
// any window, while the edits' own combinations still work.
TEST(NumberKeys, ALetterWithAltOrCtrlIsDropped)
{
    for (const bool cijfers : {false, true}) {
        QLineEdit e;
        if (cijfers)
            controls::DigitKeyFilter::install(&e);
        else
            controls::NumberKeyFilter::install(&e);
        QTest::keyClicks(&e, QStringLiteral("1510"));
        for (const Qt::KeyboardModifier m : {Qt::AltModifier, Qt::ControlModifier}) {
            QTest::keyClick(&e, Qt::Key_O, m);
            QTest::keyClick(&e, Qt::Key_Q, m);
        }
        EXPECT_EQ(e.text(), QStringLiteral("1510")) << cijfers;
        // Ctrl+A is a letter with Ctrl as well, but the edit uses it to select everything, so it
        // must get through; the selected text proves that it did.
        QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(e.selectedText(), QStringLiteral("1510")) << cijfers;
    }
}

} // namespace

// A dot or comma is dropped here and not converted: "12.5" becomes "125", where NumberKeyFilter
// gives "12,5".
TEST(DigitKeys, OnlyDigitsAndBackspaceGoIn)
{
    const struct {
        const char *typed;
        const char *result;
    } cases[] = {
        {"123", "123"}, {"12.5", "125"}, {"1,5", "15"}, {"-7", "7"}, {" 8 ", "8"}, {"a1b2", "12"}, {"+0", "0"},
    };
    for (const auto &c : cases) {
        QLineEdit e;
        controls::DigitKeyFilter::install(&e);
        QTest::keyClicks(&e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.result)) << c.typed;
    }
}

// An extra character goes in as typed and as often as it is typed, so ".." stays. Allowing the dot
// does not allow the comma: "1,5" still becomes "15".
TEST(DigitKeys, CharactersAlsoAllowedGoInBesideTheDigits)
{
    const struct {
        const char *typed;
        const char *result;
    } cases[] = {
        {"1.5", "1.5"}, {"1,5", "15"}, {"1.5x", "1.5"}, {"..", ".."}, {"-7", "7"},
    };
    for (const auto &c : cases) {
        QLineEdit e;
        controls::DigitKeyFilter::install(&e, QStringLiteral("."));
        QTest::keyClicks(&e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.result)) << c.typed;
    }
    QLineEdit e;
    controls::DigitKeyFilter::install(&e, QStringLiteral("."));
    QTest::keyClicks(&e, QStringLiteral("12"));
    QTest::keyClick(&e, Qt::Key_Period, Qt::AltModifier);
    EXPECT_EQ(e.text(), QStringLiteral("12")) << "with Alt it is no typing";
}

// Backspace leaves 456, Home and Delete leave 56, and the 9 typed at the start gives "956".
TEST(DigitKeys, EditingKeysPass)
{
    QLineEdit e;
    controls::DigitKeyFilter::install(&e);
    QTest::keyClicks(&e, QStringLiteral("4567"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClick(&e, Qt::Key_Home);
    QTest::keyClick(&e, Qt::Key_Delete);
    QTest::keyClicks(&e, QStringLiteral("9"));
    EXPECT_EQ(e.text(), QStringLiteral("956"));
}
