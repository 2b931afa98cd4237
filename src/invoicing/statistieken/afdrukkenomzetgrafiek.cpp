/*
 * Builds the selection window for the turnover chart and, on "&Doorgaan", carries its fields over
 * into a report that is shown in the preview. The constructor creates the controls through the
 * dialog's own helpers and keeps pointers to them; Uitvoeren checks both dates first and then
 * reads those pointers. The report gets the period twice, as text and as dates, and has to be
 * filled completely before its preview starts.
 */
#include "invoicing/statistieken/afdrukkenomzetgrafiek.h"
#include "platform/format/format.h"

#include "core/start/hoofddatamodule.h"
#include "core/vensters/afdrukvoorbeeld.h"
#include "invoicing/statistieken/omzetgrafiekontwerp.h"
#include "invoicing/statistieken/omzetregels.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/numberkeys.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

using fmt::S;

// The position in this list numbers the radio buttons and is what the report receives as
// SoortGrafiek, so a new kind belongs at the end and reordering changes which chart is drawn.
const char *const Soorten[] = {"Staaf", "Lijn", "Horiz. staaf", "Gebied", "Punt", "Taart", "Snelle lijn"};

} // namespace

TAfdrukkenOmzetGrafiekForm::TAfdrukkenOmzetGrafiekForm(QWidget *owner)
    : Venster(AfdrukDialoogOpties(S("Omzetgrafiek per artikelgroep"))
                  .selectie("SelectieGroupBox", S("Selectie"))
                  .knoppen("DoorgaanBitBtn", S("&Doorgaan"), "SluitenBitBtn", S("&Afsluiten"))
                  .alleenScherm(),
              owner)
{
    // Both names point to the same button, so enabling or disabling one acts on the other.
    DoorgaanBitBtn = UitvoerenBitBtn;
    SluitenBitBtn = AfsluitenBitBtn;
    DoorgaanBitBtn->setDefault(true);

    // The period starts out as the whole current year, 1 January up to and including 31 December.
    const int jaar = QDate::currentDate().year();
    const DatumBereik periode = voegDatumBereikToe(S("PeriodeVanafMaskEdit"), S("PeriodeTotEnMetMaskEdit"), S("Periode"),
                                                   S("t / m"), QDate(jaar, 1, 1), QDate(jaar, 12, 31));
    PeriodeVanafMaskEdit = periode.Van;
    PeriodeTotEnMetMaskEdit = periode.TotEnMet;
    const Bereik klant = voegBereikToe(S("DebiteurnummerVanEdit"), S("DebiteurnummerTotEnMetEdit"), S("Klant"),
                                       S("t / m"), S("1"), S("99999999"), false, 8, 8);
    DebiteurnummerVanEdit = klant.Van;
    DebiteurnummerTotEnMetEdit = klant.TotEnMet;
    // Digits, backspace and "."; a text that is no whole number counts as
    // the range's end (statistieken::KlantGrens).
    for (QLineEdit *e : {DebiteurnummerVanEdit, DebiteurnummerTotEnMetEdit})
        controls::DigitKeyFilter::install(e, S("."));
    // Unlike the customer range, the group codes start out empty and get no digit filter, so
    // letters can be typed.
    const Bereik groep = voegBereikToe(S("ArtgpnVanEdit"), S("ArtgpnTotEnMetEdit"), S("Artikelgroepkode"), S("t / m"),
                                       QString(), QString(), false, 6, 6);
    ArtgpnVanEdit = groep.Van;
    ArtgpnTotEnMetEdit = groep.TotEnMet;
    UitvoerComboBox = voegKeuzelijstToe(S("UitvoerComboBox"), S("Uitvoer"), {S("Beeldscherm"), S("Printer")});
    UitvoerComboBox->setEnabled(false);   // always previewed; printed from the preview

    QList<GroepKeuze> soorten;
    // Gives the names SoortGrafiek0RadioButton up to SoortGrafiek6RadioButton, in the order of
    // Soorten.
    for (int i = 0; i < int(std::size(Soorten)); ++i)
        soorten << GroepKeuze{S("SoortGrafiek%1RadioButton").arg(i), S(Soorten[i])};
    SoortGrafiekRadioGroup = voegKeuzeGroepToe(S("SoortGrafiekGroupBox"), S("Soort grafiek"), soorten, 0, 4);
    const QList<QCheckBox *> layout =
        voegVinkGroepToe(S("LayoutGroupBox"), S("Layout"),
                         {{S("MarkCheckBox"), S("Tekstblok bij grafiekpunten")},
                          {S("XAsOmsCheckBox"), S("Artikelgroepomschrijving op de X-as")},
                          {S("LegendCheckBox"), S("Legenda")}},
                         true, GroepPlaats::Ernaast);
    // The boxes are picked up by position, so these three indexes must follow the order of the
    // items in the call above.
    MarkCheckBox = layout[0];
    XAsOmsCheckBox = layout[1];
    LegendCheckBox = layout[2];
    SelectieRadioGroup = voegKeuzeGroepToe(S("SelectieOverzichtGroupBox"), S("Selectie overzicht op"),
                                           {{S("AantallenRadioButton"), S("Aantallen per artikelgroep")},
                                            {S("OmzetRadioButton"), S("Omzet per artikelgroep")}},
                                           1);
    PeriodeVanafMaskEdit->setFocus();
}

void TAfdrukkenOmzetGrafiekForm::Uitvoeren()
{
    // Both dates are checked before anything is made, so a refused entry leaves the button enabled
    // and builds no report.
    if (!ControleerInvoer({{[this] { return IsGeenDatum(PeriodeVanafMaskEdit); }, S("Omgeldige Waarde!"),
                            PeriodeVanafMaskEdit},
                           {[this] { return IsGeenDatum(PeriodeTotEnMetMaskEdit); }, S("Omgeldige Waarde!"),
                            PeriodeTotEnMetMaskEdit}},
                          dlg::showMessage))
        return;
    // Off while the chart is made and previewed, on again however that ends.
    Herstel weer;
    DoorgaanBitBtn->setEnabled(false);
    weer.bijAfloop([this] { DoorgaanBitBtn->setEnabled(true); });

    // Made before the report on purpose of lifetime: locals are destroyed in reverse order, so the
    // report goes first and the preview window it is attached to outlives it.
    auto voorbeeld = std::make_unique<TVelquistPreviewForm>();
    TOmzetPerArtikelGroepGrafiekQuickReport rapport(*HoofdDataModule->ZarnDatabase);
    rapport.SoortGrafiek = SoortGrafiekRadioGroup.gekozen();
    rapport.Markeringen = MarkCheckBox->isChecked();
    rapport.XAsOmschrijving = XAsOmsCheckBox->isChecked();
    rapport.Legenda = LegendCheckBox->isChecked();
    rapport.PeriodeVan = PeriodeVanafMaskEdit->text();
    rapport.PeriodeTotEnMet = PeriodeTotEnMetMaskEdit->text();
    statistieken::GrafiekSelectie &s = rapport.Selectie;
    s.periodeVan = PeriodeVanafMaskEdit->date();
    s.periodeTotEnMet = PeriodeTotEnMetMaskEdit->date();
    // The two fallbacks are the outer ends of the range, so a customer field without a usable
    // number leaves that side open: 0 below, 99999999 above.
    s.klantVan = statistieken::KlantGrens(DebiteurnummerVanEdit->text(), 0);
    s.klantTotEnMet = statistieken::KlantGrens(DebiteurnummerTotEnMetEdit->text(), 99999999);
    s.groepVan = ArtgpnVanEdit->text();
    s.groepTotEnMet = ArtgpnTotEnMetEdit->text();
    // Button 0 is quantities and button 1 is amounts, in the order the constructor lists them.
    s.bedragen = SelectieRadioGroup.gekozen() == 1;
    // The report must be attached to the window before preview() is called.
    voorbeeld->attachTo(rapport.QuickRep);
    rapport.QuickRep.preview();
}
