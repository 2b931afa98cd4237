#pragma once
// A bar: controls and texts side by side, with the spare width where the
// bar says (Rek). The order window's number and status line, its status
// bar and its buttons are such bars.
//
//   onderhoud::Balk({QStringLiteral("Ordernummer"), nummerEdit, onderhoud::Rek(), QStringLiteral("Status"), label},
//                   zoekPanel);

#include <QList>
#include <QString>

class QHBoxLayout;
class QWidget;

namespace onderhoud {

struct BalkDeel {
    BalkDeel(QWidget *w) : control(w) {}
    // A text: a label with it.
    BalkDeel(const QString &t) : tekst(t) {}

    QWidget *control = nullptr;
    QString tekst;
    bool rek = false;
};

// The spare width of the bar.
BalkDeel Rek();

// The parts side by side, in `frame`'s own layout with margins `marge`, or
// in a new layout (no frame) for the caller to place. Controls alone get
// the spare width after them.
QHBoxLayout *Balk(const QList<BalkDeel> &delen, QWidget *frame = nullptr, int marge = 0);
QHBoxLayout *Balk(const QList<QWidget *> &controls);

} // namespace onderhoud
