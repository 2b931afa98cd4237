#pragma once
// Where a window opens. Every window on controls::Form is centred on the
// screen's free area at its first showing, at the size it then has, with or
// without a window manager; these are the rule's pieces.
//
//   auto *kiezer = new TSelecteerDatumForm(this);
//   controls::placeAt(kiezer, veld->mapToGlobal(QPoint(10, veld->height() + 25)));  // its opener places it
//   dlg::execModal(kiezer);

#include <QPoint>

class QWidget;

namespace controls {

// Puts the window's frame at `topLeft`, kept whole on the screen's free
// area; the first showing leaves it there.
void placeAt(QWidget *window, const QPoint &topLeft);

// The window is centred at its first showing (Form does this for itself),
// unless it is moved elsewhere before.
void placeAtFirstShowing(QWidget *window);
// The window was centred where it stands now: the first showing centres it
// again at its final size.
void centredHere(QWidget *window);

} // namespace controls
