#include "invoicing/statistieken/afdrukkenomzetgrafiek.h"
#include "platform/format/format.h"

#include "core/start/hoofddatamodule.h"
#include "core/vensters/afdrukvoorbeeld.h"
#include "invoicing/statistieken/omzetgrafiekontwerp.h"
#include "invoicing/statistieken/omzetregels.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/form.h"
#include "platform/dialogs/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using fmt::S;

const char *const Soorten[] = {"Staaf", "Lijn", "Horiz. staaf", "Gebied", "Punt", "Taart", "Snelle lijn"};

int gekozen(const QList<QRadioButton *> &groep)
{
    for (int i = 0; i < groep.size(); ++i)
        if (groep[i]->isChecked())
            return i;
    return 0;
}

} // namespace

TAfdrukkenOmzetGrafiekForm::TAfdrukkenOmzetGrafiekForm(QWidget *owner)
    : Venster(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(S("Omzetgrafiek per artikelgroep"));
    auto *hoofd = new QHBoxLayout(this);
    auto *links = new QVBoxLayout;
    hoofd->addLayout(links, 1);

    auto *selectie = controls::named<QGroupBox>("SelectieGroupBox", S("Selectie"), this);
    auto *sg = new QGridLayout(selectie);
    auto paar = [&](int rij, const char *label, QLineEdit *van, QLineEdit *tm) {
        auto *l = new QLabel(S(label), selectie);
        l->setBuddy(van);
        sg->addWidget(l, rij, 0);
        sg->addWidget(van, rij, 1);
        sg->addWidget(new QLabel(S("t / m"), selectie), rij, 2);
        sg->addWidget(tm, rij, 3);
    };
    PeriodeVanafMaskEdit = controls::named<controls::DateEdit>("PeriodeVanafMaskEdit", selectie);
    PeriodeTotEnMetMaskEdit = controls::named<controls::DateEdit>("PeriodeTotEnMetMaskEdit", selectie);
    DebiteurnummerVanEdit = controls::named<QLineEdit>("DebiteurnummerVanEdit", S("1"), selectie);
    DebiteurnummerTotEnMetEdit = controls::named<QLineEdit>("DebiteurnummerTotEnMetEdit", S("99999999"), selectie);
    ArtgpnVanEdit = controls::named<QLineEdit>("ArtgpnVanEdit", selectie);
    ArtgpnTotEnMetEdit = controls::named<QLineEdit>("ArtgpnTotEnMetEdit", selectie);
    for (QLineEdit *e : {DebiteurnummerVanEdit, DebiteurnummerTotEnMetEdit}) {
        e->setMaxLength(8);
        e->installEventFilter(this);
    }
    ArtgpnVanEdit->setMaxLength(6);
    ArtgpnTotEnMetEdit->setMaxLength(6);
    paar(0, "Periode", PeriodeVanafMaskEdit, PeriodeTotEnMetMaskEdit);
    paar(1, "Klant", DebiteurnummerVanEdit, DebiteurnummerTotEnMetEdit);
    paar(2, "Artikelgroepkode", ArtgpnVanEdit, ArtgpnTotEnMetEdit);
    UitvoerComboBox = controls::named<QComboBox>("UitvoerComboBox", selectie);
    UitvoerComboBox->addItems({S("Beeldscherm"), S("Printer")});
    UitvoerComboBox->setCurrentIndex(0);
    UitvoerComboBox->setEnabled(false);   // always previewed; printed from the preview
    sg->addWidget(new QLabel(S("Uitvoer"), selectie), 3, 0);
    sg->addWidget(UitvoerComboBox, 3, 1);
    links->addWidget(selectie);

    auto *midden = new QHBoxLayout;
    links->addLayout(midden);
    auto *soort = controls::named<QGroupBox>("SoortGrafiekGroupBox", S("Soort grafiek"), this);
    auto *sl = new QGridLayout(soort);
    auto *soortGroep = new QButtonGroup(soort);
    for (int i = 0; i < 7; ++i) {
        auto *r = new QRadioButton(S(Soorten[i]), soort);
        r->setObjectName(S("SoortGrafiek%1RadioButton").arg(i));
        soortGroep->addButton(r, i);
        sl->addWidget(r, i % 4, i / 4);
        SoortGrafiekRadioGroup << r;
    }
    SoortGrafiekRadioGroup.first()->setChecked(true);
    midden->addWidget(soort);
    auto *layout = controls::named<QGroupBox>("LayoutGroupBox", S("Layout"), this);
    auto *ll = new QVBoxLayout(layout);
    MarkCheckBox = controls::named<QCheckBox>("MarkCheckBox", S("Tekstblok bij grafiekpunten"), layout);
    XAsOmsCheckBox = controls::named<QCheckBox>("XAsOmsCheckBox", S("Artikelgroepomschrijving op de X-as"), layout);
    LegendCheckBox = controls::named<QCheckBox>("LegendCheckBox", S("Legenda"), layout);
    for (QCheckBox *c : {MarkCheckBox, XAsOmsCheckBox, LegendCheckBox}) {
        c->setChecked(true);
        ll->addWidget(c);
    }
    midden->addWidget(layout);

    auto *opGroep = controls::named<QGroupBox>("SelectieOverzichtGroupBox", S("Selectie overzicht op"), this);
    auto *ol = new QVBoxLayout(opGroep);
    auto *opKnoppen = new QButtonGroup(opGroep);
    for (const char *t : {"Aantallen per artikelgroep", "Omzet per artikelgroep"}) {
        auto *r = controls::named<QRadioButton>(SelectieRadioGroup.isEmpty() ? "AantallenRadioButton" : "OmzetRadioButton",
                                                S(t), opGroep);
        opKnoppen->addButton(r);
        ol->addWidget(r);
        SelectieRadioGroup << r;
    }
    SelectieRadioGroup.last()->setChecked(true);
    links->addWidget(opGroep);

    auto *knoppen = new QVBoxLayout;
    hoofd->addLayout(knoppen);
    DoorgaanBitBtn = controls::named<QPushButton>("DoorgaanBitBtn", S("&Doorgaan"), this);
    DoorgaanBitBtn->setDefault(true);
    SluitenBitBtn = controls::named<QPushButton>("SluitenBitBtn", S("&Afsluiten"), this);
    knoppen->addWidget(DoorgaanBitBtn);
    knoppen->addWidget(SluitenBitBtn);
    knoppen->addStretch();

    const int jaar = QDate::currentDate().year();
    PeriodeVanafMaskEdit->setDate(QDate(jaar, 1, 1));
    PeriodeTotEnMetMaskEdit->setDate(QDate(jaar, 12, 31));

    connect(DoorgaanBitBtn, &QPushButton::clicked, this, &TAfdrukkenOmzetGrafiekForm::DoorgaanBitBtnClick);
    connect(SluitenBitBtn, &QPushButton::clicked, this, &TAfdrukkenOmzetGrafiekForm::SluitenBitBtnClick);
}

bool TAfdrukkenOmzetGrafiekForm::eventFilter(QObject *watched, QEvent *event)
{
    // The customer edits take digits, backspace and "." only; keys that
    // type nothing (arrows, Tab, Delete) keep their work.
    if (event->type() == QEvent::KeyPress
        && (watched == DebiteurnummerVanEdit || watched == DebiteurnummerTotEnMetEdit)) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !(t.at(0).isDigit() && t.at(0).unicode() < 128) && t != S("."))
            return true;
    }
    return Venster::eventFilter(watched, event);
}

void TAfdrukkenOmzetGrafiekForm::DoorgaanBitBtnClick()
{
    for (controls::DateEdit *e : {PeriodeVanafMaskEdit, PeriodeTotEnMetMaskEdit}) {
        if (!e->date().isValid()) {
            dlg::showMessage(S("Omgeldige Waarde!"));
            e->setFocus();
            return;
        }
    }
    DoorgaanBitBtn->setEnabled(false);
    struct Weer {
        QPushButton *knop;
        ~Weer() { knop->setEnabled(true); }
    } weer{DoorgaanBitBtn};

    auto voorbeeld = std::make_unique<TVelquistPreviewForm>();
    TOmzetPerArtikelGroepGrafiekQuickReport rapport(*HoofdDataModule->ZarnDatabase);
    rapport.SoortGrafiek = gekozen(SoortGrafiekRadioGroup);
    rapport.Markeringen = MarkCheckBox->isChecked();
    rapport.XAsOmschrijving = XAsOmsCheckBox->isChecked();
    rapport.Legenda = LegendCheckBox->isChecked();
    rapport.PeriodeVan = PeriodeVanafMaskEdit->text();
    rapport.PeriodeTotEnMet = PeriodeTotEnMetMaskEdit->text();
    statistieken::GrafiekSelectie &s = rapport.Selectie;
    s.periodeVan = PeriodeVanafMaskEdit->date();
    s.periodeTotEnMet = PeriodeTotEnMetMaskEdit->date();
    s.klantVan = statistieken::KlantGrens(DebiteurnummerVanEdit->text(), 0);
    s.klantTotEnMet = statistieken::KlantGrens(DebiteurnummerTotEnMetEdit->text(), 99999999);
    s.groepVan = ArtgpnVanEdit->text();
    s.groepTotEnMet = ArtgpnTotEnMetEdit->text();
    s.bedragen = gekozen(SelectieRadioGroup) == 1;
    voorbeeld->attachTo(rapport.QuickRep);
    rapport.QuickRep.preview();
}

void TAfdrukkenOmzetGrafiekForm::SluitenBitBtnClick() { close(); }
