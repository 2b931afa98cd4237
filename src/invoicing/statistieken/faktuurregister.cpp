/*
 * Shows a small window for the invoice register, from which the user previews it over a period or
 * empties it. The constructor lays out the controls by hand and connects the three buttons to
 * their handlers. Printing checks the dates, stores their texts in two globals and hands texts and
 * dates to the report; clearing asks for confirmation first and ignores the period.
 */
#include "invoicing/statistieken/faktuurregister.h"
#include "platform/format/format.h"

#include "core/algemeen/routines.h"
#include "core/start/hoofddatamodule.h"
#include "invoicing/statistieken/faktuurregisterontwerp.h"
#include "invoicing/statistieken/omzetregels.h"
#include "invoicing/statistieken/periodetekst.h"
#include "platform/controls/dateedit.h"
#include "platform/dialogs/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The period as typed, shared outside the form; a print sets both once the dates have passed the
// check.
QString FaktuurRegisterPeriodeVan;
QString FaktuurRegisterPeriodeTotEnMet;

namespace {
using fmt::S;

// Returns the widget with its own type, so it can be created, named and assigned in one
// expression.
template<class T>
T *Naam(T *w, const char *naam)
{
    w->setObjectName(S(naam));
    return w;
}
} // namespace

// With these hints the window asks for a title bar but no close button, which leaves "&Afsluiten"
// as the visible way to close it.
TFaktuurRegisterForm::TFaktuurRegisterForm(QWidget *owner)
    : Venster(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(S("Faktuurregister"));
    auto *hoofd = new QVBoxLayout(this);
    auto *datum = new QHBoxLayout;
    hoofd->addLayout(datum);
    DatumVanafMaskEdit = Naam(new controls::DateEdit(this), "DatumVanafMaskEdit");
    DatumTotEnMetMaskEdit = Naam(new controls::DateEdit(this), "DatumTotEnMetMaskEdit");
    auto *van = new QLabel(S("van"), this);
    van->setBuddy(DatumVanafMaskEdit);
    auto *tm = new QLabel(S("t/m"), this);
    tm->setBuddy(DatumTotEnMetMaskEdit);
    datum->addWidget(new QLabel(S("Datum"), this));
    datum->addWidget(van);
    datum->addWidget(DatumVanafMaskEdit);
    datum->addWidget(tm);
    datum->addWidget(DatumTotEnMetMaskEdit);
    datum->addStretch();

    auto *knoppen = new QHBoxLayout;
    hoofd->addLayout(knoppen);
    AfdrukkenBitBtn = Naam(new QPushButton(S("Af&drukken"), this), "AfdrukkenBitBtn");
    AfdrukkenBitBtn->setDefault(true);
    OpschonenBitBtn = Naam(new QPushButton(S("&Opschonen"), this), "OpschonenBitBtn");
    AfsluitenBitBtn = Naam(new QPushButton(S("&Afsluiten"), this), "AfsluitenBitBtn");
    knoppen->addWidget(AfdrukkenBitBtn);
    knoppen->addWidget(OpschonenBitBtn);
    knoppen->addWidget(AfsluitenBitBtn);

    // Proposes the whole current year, 1 January up to and including 31 December.
    const int jaar = QDate::currentDate().year();
    DatumVanafMaskEdit->setDate(QDate(jaar, 1, 1));
    DatumTotEnMetMaskEdit->setDate(QDate(jaar, 12, 31));

    connect(AfdrukkenBitBtn, &QPushButton::clicked, this, &TFaktuurRegisterForm::AfdrukkenBitBtnClick);
    connect(OpschonenBitBtn, &QPushButton::clicked, this, &TFaktuurRegisterForm::OpschonenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TFaktuurRegisterForm::AfsluitenBitBtnClick);
}

void TFaktuurRegisterForm::AfdrukkenBitBtnClick()
{
    // A refused date returns before the globals change, so they keep the period of the previous
    // print.
    if (!statistieken::ControleerDatums(
            {{DatumVanafMaskEdit, DatumVanafMaskEdit->date()}, {DatumTotEnMetMaskEdit, DatumTotEnMetMaskEdit->date()}}))
        return;
    FaktuurRegisterPeriodeVan = DatumVanafMaskEdit->text();
    FaktuurRegisterPeriodeTotEnMet = DatumTotEnMetMaskEdit->text();
    // The report is a local object, so it exists no longer than this call and nothing may hold on
    // to it afterwards.
    TFaktuurregisterQuickRep rapport(*HoofdDataModule->ZarnDatabase, FaktuurRegisterPeriodeVan,
                                     FaktuurRegisterPeriodeTotEnMet, DatumVanafMaskEdit->date(),
                                     DatumTotEnMetMaskEdit->date());
    rapport.QuickRep.preview();
}

void TFaktuurRegisterForm::OpschonenBitBtnClick()
{
    // Anything but an explicit yes, closing the question included, leaves the register untouched.
    if (dlg::messageDlg(S("Wilt u het faktuurregister opschonen? (hiermee worden alle gegevens in het factuurregister "
                          "verwijderd.)"),
                        dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) != dlg::mrYes)
        return;
    // Gets the database and no dates: the period on the window does not limit what is cleared.
    statistieken::OpschonenFaktuurRegister(*HoofdDataModule->ZarnDatabase);
    // Reached only when the clearing returns normally; an exception from it skips this message.
    dlg::showMessage(S("Faktuurregister is opgeschoond!"));
}

void TFaktuurRegisterForm::AfsluitenBitBtnClick() { close(); }
