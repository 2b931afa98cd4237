#pragma once
// Whether a window fits the smallest screen the program accepts, 800 x 600,
// with room for the window system's title bar and borders.

#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

namespace windowsize {

// 800 x 600 less a title bar and borders.
inline constexpr QSize kRoom(790, 560);
// The title bar and borders that kRoom leaves room for.
inline constexpr QSize kFrame(800 - kRoom.width(), 600 - kRoom.height());

// What a window needs on screen: its own size when it sets one, else what
// its layout asks for, and never less than its layout's minimum.
inline QSize needed(QWidget *w)
{
    QSize s = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    return s.expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize());
}

// Where a shown window stands with its frame on an 800 x 600 screen, from
// the place it took itself (a window's position is that of its frame). The
// screen it was shown on may be larger: a window that centred itself by its
// frame is centred with the frame kFrame, one that moved itself elsewhere is
// taken at the same distance from the middle of 800 x 600, one left at the
// top left corner stays there. Its frame has to lie within the screen, or its
// bottom cannot be reached.
inline QRect framed(const QWidget *w)
{
    const QRect klein(0, 0, 800, 600);
    const QSize metRand = w->size() + kFrame;
    QPoint plek = w->pos();
    if (const QScreen *s = w->screen()) {
        const QRect scherm = s->availableGeometry();
        if (plek == scherm.topLeft())
            plek = QPoint(0, 0);
        else if ((w->frameGeometry().center() - scherm.center()).manhattanLength() <= 1)
            plek = klein.center() - QRect(QPoint(0, 0), metRand).center();
        else
            plek = plek - scherm.center() + klein.center();
    }
    return QRect(plek, metRand);
}
inline bool fitsWhereItOpens(const QWidget *w) { return QRect(0, 0, 800, 600).contains(framed(w)); }

} // namespace windowsize
