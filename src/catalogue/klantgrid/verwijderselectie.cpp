/*
 * Asks whether to delete all rows or the selected ones and leaves the answer in Keuze; it deletes
 * nothing itself. OK and Annuleren each set Keuze before they close the dialog, and Esc takes the
 * same path as Annuleren.
 */
#include "catalogue/klantgrid/verwijderselectie.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDeleteSelectieForm::TDeleteSelectieForm(QWidget *owner)
    : controls::Form(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("DeleteSelectieForm"));
    setWindowTitle(QStringLiteral("Verwijderen..."));
    // Goes with formKeyDown below, which handles Esc for the whole window.
    setKeyPreview(true);
    KeuzeRadioGroup = controls::named<QGroupBox>("KeuzeRadioGroup", QStringLiteral("Keuze"), this);
    AllesRadioButton = controls::named<QRadioButton>("AllesRadioButton", QStringLiteral("Alles"), KeuzeRadioGroup);
    SelectieRadioButton = controls::named<QRadioButton>("SelectieRadioButton", QStringLiteral("Selectie"), KeuzeRadioGroup);
    // The narrower choice is preset and OK is the default button, so a plain Enter picks the
    // selected rows and not the whole customer.
    SelectieRadioButton->setChecked(true);
    auto *g = new QVBoxLayout(KeuzeRadioGroup);
    g->addWidget(AllesRadioButton);
    g->addWidget(SelectieRadioButton);
    OpslaanBitBtn = controls::named<QPushButton>("OpslaanBitBtn", QStringLiteral("&Ok"), this);
    OpslaanBitBtn->setToolTip(QStringLiteral("Opslaan"));
    OpslaanBitBtn->setDefault(true);
    CancelBitBtn = controls::named<QPushButton>("CancelBitBtn", QStringLiteral("Annuleren"), this);
    auto *knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(OpslaanBitBtn);
    knoppen->addWidget(CancelBitBtn);
    auto *l = new QVBoxLayout(this);
    l->addWidget(KeuzeRadioGroup);
    l->addLayout(knoppen);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TDeleteSelectieForm::OpslaanBitBtnClick);
    connect(CancelBitBtn, &QPushButton::clicked, this, &TDeleteSelectieForm::CancelBitBtnClick);
}

void TDeleteSelectieForm::OpslaanBitBtnClick()
{
    // One of the two buttons is always checked, so anything but "Alles" means "Selectie".
    Keuze = AllesRadioButton->isChecked() ? 0 : 1;
    dlg::done(this, dlg::mrOk);
}

void TDeleteSelectieForm::CancelBitBtnClick()
{
    Keuze = -1;
    dlg::done(this, dlg::mrCancel);
}

bool TDeleteSelectieForm::formKeyDown(QKeyEvent *event)
{
    // Esc presses the cancel button.
    if (event->key() == Qt::Key_Escape) {
        // click() runs CancelBitBtnClick through its connection, so Keuze becomes -1 here as well.
        CancelBitBtn->click();
        return true;
    }
    return false;
}
