/*
 * Turns a list of parts into a horizontal layout, each part a stretch, an existing widget or a new
 * label.
 */
#include "core/vensters/balk.h"

#include <QHBoxLayout>
#include <QLabel>

namespace onderhoud {

BalkDeel Rek()
{
    BalkDeel d(static_cast<QWidget *>(nullptr));
    d.rek = true;
    return d;
}

QHBoxLayout *Balk(const QList<BalkDeel> &delen, QWidget *frame, int marge)
{
    auto *balk = new QHBoxLayout(frame);
    if (frame)
        balk->setContentsMargins(marge, marge, marge, marge);
    for (const BalkDeel &d : delen) {
        // The stretch is tested first: a part from Rek has no control either and would otherwise
        // become an empty label.
        if (d.rek)
            balk->addStretch();
        else if (d.control)
            balk->addWidget(d.control);
        else
            balk->addWidget(new QLabel(d.tekst));
    }
    return balk;
}

QHBoxLayout *Balk(const QList<QWidget *> &controls)
{
    QList<BalkDeel> delen(controls.cbegin(), controls.cend());
    delen << Rek();
    return Balk(delen);
}

} // namespace onderhoud
