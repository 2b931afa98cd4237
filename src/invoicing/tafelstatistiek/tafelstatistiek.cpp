/*
 * Prints the table statistics and runs the dialog that asks for their selection. Uitvoeren checks
 * the fields and passes the selection on. MaakTafelStatistiek then fetches the rows, ZetRijen puts
 * them with the factor into the report, and the report is printed or shown. The derived columns
 * are worked out during printing from the current row and m_factor, so ZetRijen has to come before
 * each print. The factor outlives the dialog: the constructor reads it from the settings and
 * formClose writes it back.
 */
#include "invoicing/tafelstatistiek/tafelstatistiek.h"

#include "core/algemeen/routines.h"
#include "core/instellingen/vizaved.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/datepair.h"
#include "platform/controls/numberkeys.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"
#include "platform/settings/settings.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using tafelstatistiek::Rij;

namespace {

// Where the columns stand, in mm from the left margin.
struct Plek {
    double links;
    double breedte;
};
// The columns follow the sum they show: turnover / factor = standard quantity / hours = norm. The
// first ones adjoin without a gap, as the date ends at 22 + 18 = 40, where the day starts. The
// last column ends at 164 + 26 = 190 mm, so widening one means moving all those to its right.
constexpr Plek TafelPlek{0, 20}, DatumPlek{22, 18}, DagPlek{40, 8}, AantalPlek{48, 20}, OmzetPlek{70, 24},
    Deel1Plek{95, 3}, FactorPlek{98, 12}, Is1Plek{111, 3}, StAantPlek{114, 20}, Deel2Plek{135, 3},
    UrenPlek{138, 22}, Is2Plek{161, 3}, NormPlek{164, 26};

// With the default top a box runs from 0.5 to 5, which fits the height of 7 that the footer and
// summary bands get.
QRectF rect(const Plek &p, double top = 0.5) { return QRectF(p.links, top, p.breedte, 4.5); }

void informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

} // namespace

// The lambdas given to columns and bands run while the report prints, so they see the row and
// factor of that moment, not those of construction.
TOntwerpTafelStatistiekQuickRep::TOntwerpTafelStatistiekQuickRep()
    : LijstOntwerp(lijsten::OntwerpOpties(QStringLiteral("Tafel - statistiek")))
{
    // ZetRijen adds its values by position, so this order must stay equal to the order in its
    // addRow call.
    m_rijen.setFields({QStringLiteral("TafelNr"), QStringLiteral("Datum"), QStringLiteral("Aantal"),
                       QStringLiteral("Omzet"), QStringLiteral("Uren")});
    QuickRep.setDataSet(&m_rijen);
    using lijsten::Kolom;
    // A column that is computed instead of read gets an empty field name and a metWaarde function.
    const auto kolom = [](const char *titel, const char *veld, const Plek &p) {
        return Kolom(QString::fromUtf8(titel), QString::fromLatin1(veld), p.links, p.breedte);
    };
    // The lambda keeps only the pointer t, so teken may be called with string literals alone;
    // these live as long as the program.
    const auto teken = [&](const char *t, const Plek &p) {
        return kolom(t, "", p).midden().metWaarde([t] { return QString::fromLatin1(t); });
    };
    // With turnover 210, factor 0.21 and 8 hours a row reads 210 / 0.21 = 1000 / 8 = 125.
    Kolommen({
        kolom("Tafelnummer", "TafelNr", TafelPlek).rechts(),
        kolom("Datum", "Datum", DatumPlek).metMasker(QStringLiteral("dd-mm-yyyy")),
        kolom("", "", DagPlek).metWaarde([this] {
            // The rows hold no weekday; it is derived from the date of the current row.
            return fmt::dayName(m_rijen.value(QStringLiteral("Datum")).toDate(), fmt::NameLength::Short);
        }),
        kolom("Aantal", "Aantal", AantalPlek).rechts().metMasker(QStringLiteral("##,###,##0")),
        kolom("Omzet", "Omzet", OmzetPlek).rechts().metMasker(QStringLiteral("##,###,##0.00")),
        teken("/", Deel1Plek),
        kolom("Factor", "", FactorPlek).rechts().metWaarde([this] { return tafelstatistiek::FactorTekst(m_factor); }),
        teken("=", Is1Plek),
        kolom("StAant", "", StAantPlek).rechts().metWaarde([this] {
            return tafelstatistiek::StAantTekst(waarde("Omzet"), m_factor);
        }),
        teken("/", Deel2Plek),
        kolom("Uren", "Uren", UrenPlek).rechts().metMasker(QStringLiteral("##,###,##0.00")),
        teken("=", Is2Plek),
        kolom("Norm", "", NormPlek).rechts().metWaarde([this] {
            // The norm starts again from the turnover instead of the printed standard quantity, so
            // the rounding of that column to whole numbers does not carry over into it.
            return tafelstatistiek::NormTekst(waarde("Omzet"), m_factor, waarde("Uren"));
        }),
    });
    // Only the header, the rows, the table totals and the grand total.
    PageFooterBand->beforePrint([](report::Band &) { return false; });

    // The table footer and the summary: the sums of their rows, laid out as
    // a row; the turnover enters its sums with four decimals.
    const auto totalen = [this](report::Band *band, const QString &soort, bool perTafel) {
        // The prefix keeps the element names of the two bands apart, for example TafelOmzetQRExpr
        // and GeneraalOmzetQRExpr.
        const auto naam = [&](const char *n) { return soort + QString::fromLatin1(n); };
        report::Element *aantal =
            band->addSum(naam("AantalQRExpr"), QStringLiteral("Aantal"), rect(AantalPlek), QStringLiteral("###,###,##0"));
        report::Element *omzet = band->addSum(
            naam("OmzetQRExpr"), [this] { return tafelstatistiek::OmzetVoorSom(waarde("Omzet")); }, rect(OmzetPlek),
            QStringLiteral("###,###,##0.00"));
        report::Element *uren =
            band->addSum(naam("UrenQRExpr"), QStringLiteral("Uren"), rect(UrenPlek), QStringLiteral("###,###,##0.00"));
        for (report::Element *e : {aantal, omzet, uren}) {
            e->alignRight();
            // A table footer starts again from zero after it is printed, or the next table would
            // include the previous one. The grand total must keep counting over all tables.
            e->setResetAfterPrint(perTafel);
        }
        band->addLabel(naam("Deel1QRLabel"), QStringLiteral("/"), rect(Deel1Plek))->alignCenter();
        band->addExpression(naam("FactorQRExpr"), [this] { return tafelstatistiek::FactorTekst(m_factor); },
                            rect(FactorPlek))->alignRight();
        band->addLabel(naam("Is1QRLabel"), QStringLiteral("="), rect(Is1Plek))->alignCenter();
        // The element pointers are captured by value because the locals of totalen are gone by the
        // time the band prints.
        band->addExpression(naam("StAantQRExpr"),
                            [this, omzet] { return tafelstatistiek::StAantTekst(omzet->total(), m_factor); },
                            rect(StAantPlek))->alignRight();
        band->addLabel(naam("Deel2QRLabel"), QStringLiteral("/"), rect(Deel2Plek))->alignCenter();
        band->addLabel(naam("Is2QRLabel"), QStringLiteral("="), rect(Is2Plek))->alignCenter();
        band->addExpression(naam("NormQRExpr"),
                            [this, omzet, uren] {
                                // The norm of a total is the quotient of the sums, not a sum or
                                // average of the row norms. At factor 0.21, two rows with turnover
                                // 210 each and 8 and 2 hours have norms 125 and 500; their total
                                // gives 420 / 0.21 / 10 = 200.
                                return tafelstatistiek::NormTekst(omzet->total(), m_factor, uren->total());
                            },
                            rect(NormPlek))->alignRight();
    };
    // The group breaks where TafelNr changes, so the rows must arrive sorted by table, as the
    // query delivers them. Unsorted rows would give one table several footers, each with part of
    // its total.
    report::Group *tafel = QuickRep.addGroup(QStringLiteral("TafelGroupHeader"), QStringLiteral("TafelNr"), 0);
    report::Band *voet = tafel->addFooter(QStringLiteral("TafelFooterBand"), 7);
    voet->addLabel(QStringLiteral("TotaalTafelQRLabel"), QStringLiteral("Totaal tafel "), QRectF(0, 1, 22, 4.5));
    // Table 7 is printed as *7*.
    voet->addExpression(QStringLiteral("TafelNrQRExpr"),
                        [this] { return QStringLiteral("*%1*").arg(m_rijen.value(QStringLiteral("TafelNr")).toInt()); },
                        QRectF(22, 1, 18, 4.5))
        ->setBold();
    totalen(voet, QStringLiteral("Tafel"), true);
    report::Band *samen = QuickRep.addBand(report::BandType::Summary, QStringLiteral("SummaryBand"), 7);
    samen->addLabel(QStringLiteral("TotaalGeneraalQRLabel"), QStringLiteral("Totaal generaal"), QRectF(0, 1, 40, 4.5))
        ->setBold();
    // Passing false lets these sums run through to the end of the report.
    totalen(samen, QStringLiteral("Generaal"), false);
}

// Reads from the row the report is printing at that moment; a value that cannot be converted
// counts as 0.
double TOntwerpTafelStatistiekQuickRep::waarde(const char *veld) const
{
    return m_rijen.value(QString::fromLatin1(veld)).toDouble();
}

// The factor must be above 0, because the printed figures divide by it. The dialog sees to that by
// refusing other input before a run.
void TOntwerpTafelStatistiekQuickRep::ZetRijen(const QList<Rij> &rijen, double factor)
{
    m_factor = factor;
    // The same report object serves every run of the dialog, so the rows of the previous run have
    // to go first.
    m_rijen.clear();
    for (const Rij &r : rijen)
        m_rijen.addRow({r.TafelNr, r.Datum, r.Aantal, r.Omzet, r.Uren});
}

TAfdrukkenTafelStatistiekForm::TAfdrukkenTafelStatistiekForm(QWidget *owner)
    : Venster(QStringLiteral("Tafelstatistiek"), owner)
{
    PrinterRadioButton->setText(QStringLiteral("Printer"));
    SchermRadioButton->setText(QStringLiteral("Beeldscherm"));
    // Both ends start at yesterday, so an untouched dialog covers exactly that one day.
    const QDate gisteren = QDate::currentDate().addDays(-1);
    AfleverdatumVan = voegDatumToe(QStringLiteral("AfleverdatumVanEdit"), QStringLiteral("AfleverVanDateTimePicker"),
                                   QStringLiteral("Afleverdatum vanaf"), gisteren);
    AfleverdatumTotEnMet =
        voegDatumToe(QStringLiteral("AfleverdatumTotEnMetEdit"), QStringLiteral("AfleverTotEnMetDateTimePicker"),
                     QStringLiteral("t/m"), gisteren);
    // The range starts at 0 and not at 1, because order lines without a table number are counted
    // under table 0 and would otherwise drop out of the default selection.
    const Bereik tafels = voegBereikToe(QStringLiteral("TafelNrVanEdit"), QStringLiteral("TafelNrTotEnMetEdit"),
                                        QStringLiteral("Tafelnummer vanaf"), QStringLiteral("t/m"), QStringLiteral("0"),
                                        QStringLiteral("99"), true);
    TafelNrVanEdit = tafels.Van;
    TafelNrTotEnMetEdit = tafels.TotEnMet;
    FactorEdit = voegInvoerToe(QStringLiteral("FactorEdit"), QStringLiteral("Factor"), QString());
    // The filter works on the keys typed; whether the text is a usable factor is decided by
    // FactorUitInvoer when the run starts.
    controls::NumberKeyFilter::install(FactorEdit, controls::NumberKeyRules{false, -1, true});

    VoortgangProgressBar = new QProgressBar(SelectiePanel);
    VoortgangProgressBar->setObjectName(QStringLiteral("VoortgangProgressBar"));
    VoortgangProgressBar->setValue(0);
    // The row number is taken from the layout as it stands, so the bar lands below the fields only
    // if it is added after them.
    selectieLayout()->addWidget(VoortgangProgressBar, selectieLayout()->rowCount(), 0, 1, 4);

    setTabOrder(AfleverdatumVan->Text, AfleverdatumTotEnMet->Text);
    setTabOrder(AfleverdatumTotEnMet->Text, TafelNrVanEdit);
    setTabOrder(TafelNrVanEdit, TafelNrTotEnMetEdit);
    setTabOrder(TafelNrTotEnMetEdit, FactorEdit);

    // The fallback text serves a missing key. A key that is present but holds no number above 0 is
    // caught by FactorUitInstelling, so Factor can be divided by from the start.
    Factor = tafelstatistiek::FactorUitInstelling(settings::IniFile(vizaved::bestand())
                                                      .readString(tafelstatistiek::Sectie, tafelstatistiek::Sleutel,
                                                                  QStringLiteral("0,21")));
    FactorEdit->setText(tafelstatistiek::FactorTekst(Factor));
    OntwerpTafelStatistiekQuickRep = std::make_unique<TOntwerpTafelStatistiekQuickRep>();
    AfleverdatumVan->Text->setFocus();
}

TAfdrukkenTafelStatistiekForm::~TAfdrukkenTafelStatistiekForm() = default;

// The checks run one after another; the first that fails shows its message, puts the focus on a
// field and ends the run before anything is queried.
void TAfdrukkenTafelStatistiekForm::Uitvoeren()
{
    for (QLineEdit *e : {TafelNrVanEdit, TafelNrTotEnMetEdit}) {
        // Without this check an empty field would pass unnoticed, since toInt makes 0 of it, which
        // is a valid table number here.
        if (e->text().trimmed().isEmpty()) {
            FoutMelding(tafelstatistiek::TafelnummerLeegMelding);
            e->setFocus();
            return;
        }
    }
    const std::optional<double> factor = tafelstatistiek::FactorUitInvoer(FactorEdit->text());
    if (!factor) {
        FoutMelding(tafelstatistiek::FactorMelding);
        FactorEdit->setFocus();
        return;
    }
    Factor = *factor;
    tafelstatistiek::Selectie s;
    s.TafelVan = TafelNrVanEdit->text().trimmed().toInt();
    s.TafelTotEnMet = TafelNrTotEnMetEdit->text().trimmed().toInt();
    // Equal numbers are allowed: 5 to 5 selects the single table 5.
    if (s.TafelTotEnMet < s.TafelVan) {
        informatie(tafelstatistiek::TafelVolgordeMelding);
        TafelNrVanEdit->setFocus();
        return;
    }
    if (!DatumVolgordeGoed(AfleverdatumVan->Text->text(), AfleverdatumTotEnMet->Text->text())) {
        informatie(tafelstatistiek::DatumVolgordeMelding);
        AfleverdatumVan->Text->setFocus();
        return;
    }
    // Each condition returns true when its date is wrong, and carries the message and the field
    // that belong to it.
    if (!ControleerInvoer({
            {[this] { return !AfleverdatumVan->date().isValid(); }, tafelstatistiek::VanDatumMelding,
             AfleverdatumVan->Text},
            {[this] { return !AfleverdatumTotEnMet->date().isValid(); }, tafelstatistiek::TotDatumMelding,
             AfleverdatumTotEnMet->Text},
        }))
        return;
    s.Van = AfleverdatumVan->Picker->date();
    s.TotEnMet = AfleverdatumTotEnMet->Picker->date();
    MaakTafelStatistiek(s);
}

void TAfdrukkenTafelStatistiekForm::MaakTafelStatistiek(const tafelstatistiek::Selectie &selectie)
{
    // Both buttons stay disabled during the work, so that neither a second run nor the closing of
    // the dialog can be started from them meanwhile.
    UitvoerenBitBtn->setEnabled(false);
    AfsluitenBitBtn->setEnabled(false);
    Herstel herstel;
    // Registered before the query starts, so that the buttons and the bar are restored however the
    // function is left.
    herstel.bijAfloop([this] {
        UitvoerenBitBtn->setEnabled(true);
        AfsluitenBitBtn->setEnabled(true);
        VoortgangProgressBar->setValue(0);
    });
    // The bar has two steps: 1 once the rows are fetched, 2 once the report is filled.
    VoortgangProgressBar->setRange(0, 2);
    VoortgangProgressBar->setValue(0);
    // The namespace is needed here, because the bare name would find this member function itself.
    const QList<Rij> rijen = tafelstatistiek::MaakTafelStatistiek(*HoofdDataModule->ZarnDatabase, selectie);
    VoortgangProgressBar->setValue(1);
    OntwerpTafelStatistiekQuickRep->ZetRijen(rijen, Factor);
    // The caption repeats the texts of the fields, so it has to be set anew for every run.
    OntwerpTafelStatistiekQuickRep->SelectieQRLabel->setCaption(
        QStringLiteral("Selectie:  vanaf datum: ") + AfleverdatumVan->Text->text() + QStringLiteral(" t/m datum: ") +
        AfleverdatumTotEnMet->Text->text() + QStringLiteral("; vanaf tafelnr.: ") + TafelNrVanEdit->text() +
        QStringLiteral(" t/m tafelnr.: ") + TafelNrTotEnMetEdit->text());
    VoortgangProgressBar->setValue(2);
    AfdrukkenOfTonen(OntwerpTafelStatistiekQuickRep->QuickRep, naarScherm());
}

void TAfdrukkenTafelStatistiekForm::formClose()
{
    // FactorTekst rounds to two decimals, so a factor of 0.214 counts in full during the run but
    // returns as 0.21 the next time the dialog opens.
    settings::IniFile(vizaved::bestand())
        .writeString(tafelstatistiek::Sectie, tafelstatistiek::Sleutel, tafelstatistiek::FactorTekst(Factor));
}
