#include "core/hoofdvenster/copyrights.h"

#include "core/hoofdvenster/afbeeldingen.h"
#include "platform/controls/form.h"
#include "platform/dialogs/dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TCopyrightsForm::TCopyrightsForm(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CopyrightsForm"));
    // Closing deletes the window, so it must be created with new, and a pointer to it is invalid
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Copyrights"));
    setFixedSize(420, 330);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 10, 400, 90);
    // The logo is drawn at exactly the label's 400 by 90; change both sizes together, or the
    // picture is cut off or leaves a margin.
    Image1->setPixmap(hfd::productLogo(QSize(400, 90)));
    Image1->setCursor(Qt::PointingHandCursor);

    BuildPanel = new QLabel(QStringLiteral("Build: 26-06-2008"), this);
    BuildPanel->setObjectName(QStringLiteral("BuildPanel"));
    BuildPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    BuildPanel->setAlignment(Qt::AlignCenter);
    BuildPanel->setGeometry(10, 108, 400, 22);

    CopyrightMemo = new QPlainTextEdit(this);
    CopyrightMemo->setObjectName(QStringLiteral("CopyrightMemo"));
    CopyrightMemo->setReadOnly(true);
    CopyrightMemo->setGeometry(10, 138, 400, 140);
    CopyrightMemo->setPlainText(QStringLiteral(
        "Zarn Facturering\n"
        "Copyright \u00a9 Velquist-IT. Alle rechten voorbehouden.\n\n"
        "Niets uit dit programma en de bijbehorende documentatie mag worden "
        "verveelvoudigd, opgeslagen in een geautomatiseerd gegevensbestand of "
        "openbaar gemaakt, in enige vorm of op enige wijze, zonder voorafgaande "
        "schriftelijke toestemming van Velquist-IT."));

    AkkoordBitBtn = new QPushButton(QStringLiteral("&Akkoord"), this);
    AkkoordBitBtn->setObjectName(QStringLiteral("AkkoordBitBtn"));
    AkkoordBitBtn->setGeometry(160, 290, 100, 28);
    AkkoordBitBtn->setDefault(true);
    connect(AkkoordBitBtn, &QPushButton::clicked, this, &TCopyrightsForm::AkkoordBitBtnClick);

    // Comes after setFixedSize, because centring depends on the final size.
    controls::centreOnScreen(this);
}

void TCopyrightsForm::AkkoordBitBtnClick() { dlg::done(this, dlg::mrOk); }
