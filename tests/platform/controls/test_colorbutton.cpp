#include "platform/controls/colorbutton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ColorBtn, FilledWithItsColourWithoutGlyph)
{
    TColorBtn b(QStringLiteral("&Orders"));
    b.resize(80, 60);
    b.setButtonColor(TColorBtn::mainWindowColor());
    QPixmap glyph(16, 16);
    glyph.fill(Qt::red);
    b.setIcon(QIcon(glyph));
    EXPECT_EQ(b.ButtonColor(), QColor(0, 0, 0xA0));
    EXPECT_FALSE(b.Frame3D());
    const QImage img = b.grab().toImage();
    // The inside is the button colour; the red glyph is not drawn.
    EXPECT_EQ(img.pixelColor(10, 10), QColor(0, 0, 0xA0));
    bool red = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            red = red || img.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_FALSE(red);
}

TEST(ColorBtn, DoubleClickCountsAsASecondClick)
{
    TColorBtn b(QStringLiteral("Klik"));
    b.resize(80, 30);
    b.show();
    QSignalSpy clicks(&b, &QPushButton::clicked);
    // The events of a real double click: press, release, double click, release.
    QTest::mouseClick(&b, Qt::LeftButton);
    QTest::mouseDClick(&b, Qt::LeftButton);
    QTest::mouseRelease(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
}

} // namespace
