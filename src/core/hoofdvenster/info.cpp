/*
 * Builds the about box: a frameless window of fixed size with two bevelled pictures and a default
 * button that ends it with mrOk. The constructor lays out everything by hand in pixels, so sizes
 * and positions depend on each other.
 */
#include "core/hoofdvenster/info.h"

#include "core/hoofdvenster/afbeeldingen.h"
#include "platform/controls/form.h"
#include "platform/dialogs/dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
// A picture in a raised panel inside a lowered one.
QFrame *beveledPicture(QWidget *parent, const QString &name, const QRect &place, const QPixmap &picture)
{
    auto *outer = new QFrame(parent);
    outer->setObjectName(name + QStringLiteral("Panel"));
    outer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    outer->setLineWidth(1);
    outer->setGeometry(place);
    auto *inner = new QFrame(outer);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(1);
    // rect() starts at 0,0 in the panel's own coordinates, and each bevel takes one pixel per
    // side: 340x110 outside gives 338x108 here and 336x106 for the label, which leaves room for
    // the 334x104 logo.
    inner->setGeometry(outer->rect().adjusted(1, 1, -1, -1));
    auto *image = new QLabel(inner);
    image->setObjectName(name);
    image->setGeometry(inner->rect().adjusted(1, 1, -1, -1));
    image->setPixmap(picture);
    return outer;
}
} // namespace

TInfoForm::TInfoForm(QWidget *owner) : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("InfoForm"));
    // Closing deletes the object, so it must be created with new and not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(360, 260);

    beveledPicture(this, QStringLiteral("Image1"), QRect(10, 10, 340, 110),
                   hfd::productLogo(QSize(334, 104)));
    beveledPicture(this, QStringLiteral("Image2"), QRect(10, 128, 340, 80),
                   hfd::textPicture(QSize(334, 74), QStringLiteral("Velquist-IT")));

    AkkoordBitBtn = new QPushButton(QStringLiteral("&Akkoord"), this);
    AkkoordBitBtn->setObjectName(QStringLiteral("AkkoordBitBtn"));
    AkkoordBitBtn->setGeometry(130, 220, 100, 28);
    AkkoordBitBtn->setDefault(true);
    connect(AkkoordBitBtn, &QPushButton::clicked, this, &TInfoForm::AkkoordBitBtnClick);

    controls::centreOnScreen(this);
}

void TInfoForm::AkkoordBitBtnClick() { dlg::done(this, dlg::mrOk); }
