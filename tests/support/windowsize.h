#pragma once
// Whether a window fits the smallest screen the program accepts, 800 x 600,
// with room for the window system's title bar and borders.

#include <QSize>
#include <QWidget>

namespace windowsize {

// 800 x 600 less a title bar and borders.
inline constexpr QSize kRoom(790, 560);

// What a window needs on screen: its own size when it sets one, else what
// its layout asks for, and never less than its layout's minimum.
inline QSize needed(QWidget *w)
{
    QSize s = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    return s.expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize());
}

} // namespace windowsize
