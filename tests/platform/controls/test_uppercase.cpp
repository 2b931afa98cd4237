/*
 * Checks that a line edit given to controls::setUpperCase holds capitals, whether the text is
 * typed or set by the program, and that digits and punctuation stay as they are.
 */
#include "platform/controls/uppercase.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(UpperCase, TypedLettersBecomeCapitalsWhereTheyAreTyped)
{
    const struct {
        const char *typed;
        const char *result;
    } cases[] = {{"br", "BR"}, {"Br7x", "BR7X"}, {"o'brien", "O'BRIEN"}, {"12", "12"}, {"", ""}};
    for (const auto &c : cases) {
        QLineEdit e;
        controls::setUpperCase(&e);
        QTest::keyClicks(&e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.result)) << c.typed;
    }
    QLineEdit e;
    controls::setUpperCase(&e);
    QTest::keyClicks(&e, QStringLiteral("ac"));
    QTest::keyClick(&e, Qt::Key_Left);
    QTest::keyClicks(&e, QStringLiteral("b"));
    EXPECT_EQ(e.text(), QStringLiteral("ABC"));
    // The b went in between A and C, so the cursor must stand behind it at 2. Replacing the whole
    // text to get capitals would move it to the end, at 3.
    EXPECT_EQ(e.cursorPosition(), 2);
}

TEST(UpperCase, TextPutInByTheProgramShowsInCapitalsToo)
{
    QLineEdit e;
    controls::setUpperCase(&e);
    e.setText(QStringLiteral("uit de tabel"));
    EXPECT_EQ(e.text(), QStringLiteral("UIT DE TABEL"));
}

} // namespace
