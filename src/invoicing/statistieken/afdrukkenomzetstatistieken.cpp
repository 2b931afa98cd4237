/*
 * Asks for a customer range, a period and a year, and prints or shows the turnover comparison for
 * them. Uitvoeren runs in a fixed order: check the entries, check the dates, create the report
 * form, fill its selection and texts, let it calculate, then output it. The report form is held in
 * a member but lives for one run; two scope guards, one for the pointer and one for that form,
 * clean up on every way out.
 */
#include "invoicing/statistieken/afdrukkenomzetstatistieken.h"
#include "platform/format/format.h"

#include "core/start/hoofddatamodule.h"
#include "invoicing/statistieken/omzetregels.h"
#include "invoicing/statistieken/omzetstatistiekontwerp.h"
#include "invoicing/statistieken/periodetekst.h"
#include "platform/controls/datepair.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using fmt::S;

// The hourglass while the run works; the normal pointer again when it ends,
// by a refusal or otherwise.
struct Zandloper {
    // Qt stacks override cursors, so this one needs exactly one restore.
    Zandloper() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Zandloper() { herstel(); }
    // May be called early and again by the destructor: the flag makes the second call do nothing,
    // where another restore could take away a cursor set elsewhere.
    void herstel()
    {
        if (m_aan)
            QApplication::restoreOverrideCursor();
        m_aan = false;
    }
    bool m_aan = true;
};

} // namespace

TAfdrukkenOmzetStatistiekenForm::TAfdrukkenOmzetStatistiekenForm(QWidget *owner)
    : Venster(S("Afdrukken omzetstatistieken"), owner)
{
    DebiteurnummerVanEdit = voegInvoerToe(S("DebiteurnummerVanEdit"), S("Klant van"), S("1"));
    DebiteurnummerTotEnMetEdit = voegInvoerToe(S("DebiteurnummerTotEnMetEdit"), S("t/m"), S("99999999"));
    // Adds one grid row holding a label, the text field and its date picker.
    auto datum = [this](const char *tekst, const char *kiezer, const char *label) {
        auto *d = new controls::DatePair(S(tekst), S(kiezer), SelectiePanel);
        // Read once before anything is added, as the count grows with the first widget and the
        // other two would otherwise land on later rows.
        const int rij = selectieLayout()->rowCount();
        auto *l = new QLabel(S(label), SelectiePanel);
        l->setBuddy(d->Text);
        selectieLayout()->addWidget(l, rij, 0);
        selectieLayout()->addWidget(d->Text, rij, 1);
        selectieLayout()->addWidget(d->Picker, rij, 2);
        return d;
    };
    DatumVan = datum("DatumVanEdit", "DatumVanDateTimePicker", "Datum vanaf");
    DatumTotEnMet = datum("DatumTotEnMetEdit", "DatumTotEnMetDateTimePicker", "t/m");
    JaarEdit = voegInvoerToe(S("JaarEdit"), S("Jaar"), QString());
    SchermRadioButton->setChecked(true);
    // The edits hold a whole date or an eight-digit number.
    const int breed = JaarEdit->fontMetrics().horizontalAdvance(S("00-00-00000")) + 12;
    for (QLineEdit *e : {DebiteurnummerVanEdit, DebiteurnummerTotEnMetEdit, DatumVan->Text, DatumTotEnMet->Text, JaarEdit})
        e->setMinimumWidth(breed);

    // Characters 6 to 9 of the date are the year: "31-12-2024" gives "2024".
    const QString jaar = QDate::currentDate().toString(S("dd-MM-yyyy")).mid(6, 4);
    JaarEdit->setText(jaar);
    DatumVan->setText(S("01-01-") + jaar);
    DatumTotEnMet->setText(S("31-12-") + jaar);
}

// Defined here, where the report form's full type is included; the header only declares it, and
// the unique_ptr needs the full type to delete it.
TAfdrukkenOmzetStatistiekenForm::~TAfdrukkenOmzetStatistiekenForm() = default;

void TAfdrukkenOmzetStatistiekenForm::Uitvoeren()
{
    Zandloper zandloper;
    QLineEdit *van = DebiteurnummerVanEdit;
    QLineEdit *tm = DebiteurnummerTotEnMetEdit;
    // Empty fields are tested before malformed ones, so a blank field gets the message that it was
    // not filled in.
    if (!ControleerInvoer({
            {[van] { return IsLeeg(van); }, S("U heeft niet opgegeven vanaf welk klantnummer\ru wilt afdrukken."), van},
            {[tm] { return IsLeeg(tm); }, S("U heeft niet opgegeven tot en met welk klantnummer\ru wilt afdrukken."), tm},
            {[this] { return IsLeeg(JaarEdit); }, S("U heeft niet opgegeven welk jaar u wilt afdrukken."), JaarEdit},
            {[van] { return IsGeenGeheelGetal(van); }, S("De waarde vanaf welk klantnummer\ru wilt afdrukken is onjuist."),
             van},
            {[tm] { return IsGeenGeheelGetal(tm); },
             S("De waarde tot en met welk klantnummer\ru wilt afdrukken is onjuist."), tm},
            {[this] { return IsGeenGeheelGetal(JaarEdit); }, S("Het jaartal is onjuist"), JaarEdit},
        }))
        return;
    // Read once, so the check and the selection below work with the same dates.
    const QDate periodeVan = DatumVan->date();
    const QDate periodeTm = DatumTotEnMet->date();
    if (!statistieken::ControleerDatums({{DatumVan->Text, periodeVan}, {DatumTotEnMet->Text, periodeTm}}))
        return;

    OntwerpOmzetStatistiekForm = std::make_unique<TOntwerpOmzetStatistiekForm>(*HoofdDataModule->ZarnDatabase);
    // The layout goes after the run, also when the run fails: it holds the
    // two tables exclusively.
    Herstel vrijgeven;
    // The report form is gone once this method returns, so the reference below and the report
    // inside it must not be kept.
    vrijgeven.bijAfloop([this] { OntwerpOmzetStatistiekForm.reset(); });
    TOntwerpOmzetStatistiekForm &f = *OntwerpOmzetStatistiekForm;
    const QString formaat = S("dd-MM-yyyy");
    f.PeriodeVan = DatumVan->Text->text();
    f.PeriodeTotEnMet = DatumTotEnMet->Text->text();
    f.Selectie.periodeVan = periodeVan;
    f.Selectie.periodeTotEnMet = periodeTm;
    // The comparison period is derived from the chosen period, not from the year field, which goes
    // in separately as gekozenJaar.
    f.Selectie.vorigJaarVan = statistieken::VorigJaar(periodeVan);
    f.Selectie.vorigJaarTotEnMet = statistieken::VorigJaar(periodeTm);
    f.Selectie.gekozenJaar = JaarEdit->text().trimmed().toInt();
    f.VorigJaarVan = f.Selectie.vorigJaarVan.toString(formaat);
    f.VorigJaarTotEnMet = f.Selectie.vorigJaarTotEnMet.toString(formaat);
    f.GekozenJaar = JaarEdit->text();
    f.KlantVan = van->text();
    f.KlantTotEnMet = tm->text();
    // Comes after the whole selection is filled and before the output.
    f.BerekenOmzetSummary();
    // The calculation is over; the normal pointer has to be back before the user gets the preview
    // or the printing.
    zandloper.herstel();
    AfdrukkenOfTonen(f.OmzetQuickRep, naarScherm());
}
