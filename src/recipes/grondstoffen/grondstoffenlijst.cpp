/*
 * Prints or shows the raw materials whose code lies within two limits. The dialog puts a range on
 * the shared GrondstoffenTabel, and the layout reads its rows from that same table through a
 * cursor, so the range alone decides what is listed.
 */
#include "recipes/grondstoffen/grondstoffenlijst.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QLineEdit>

TOntwerpOverzichtGrondstoffenForm::TOntwerpOverzichtGrondstoffenForm()
    : LijstOntwerp(lijsten::OntwerpOpties(QStringLiteral("Overzicht Grondstoffen"))),
      m_grondstoffen(std::make_unique<report::DatasetCursor>(*HoofdDataModule->GrondstoffenTabel))
{
    QuickRep.setDataSet(m_grondstoffen.get());
    const QString masker = QStringLiteral("0.00;0;");
    // The two numbers are a column's left edge and width: the description runs from 18 to 88 and
    // the next column starts at 92. Widening a column means moving those after it.
    Kolommen({
        lijsten::Kolom(QStringLiteral("Kode"), QStringLiteral("Kode"), 0, 15),
        lijsten::Kolom(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 18, 70),
        lijsten::Kolom(QStringLiteral("Siw/Derving"), QStringLiteral("PercentageDrogeStof"), 92, 25).rechts().metMasker(masker),
        lijsten::Kolom(QStringLiteral("Gram per eenheid"), QStringLiteral("Gram"), 122, 35).rechts().metMasker(masker),
        lijsten::Kolom(QStringLiteral("Prijs"), QStringLiteral("Prijs"), 162, 28).rechts().metMasker(masker),
    });
}

TAfdrukkenGrondstoffenForm::TAfdrukkenGrondstoffenForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken grondstoffen"), owner),
      OntwerpOverzichtGrondstoffenForm(std::make_unique<TOntwerpOverzichtGrondstoffenForm>())
{
    // A space sorts before letters and digits, and z after the capitals, so untouched fields ask
    // for the widest range.
    VanEdit = voegInvoerToe(QStringLiteral("VanEdit"), QStringLiteral("Van"), QStringLiteral(" "));
    TotEnMetEdit = voegInvoerToe(QStringLiteral("TotEnMetEdit"), QStringLiteral("tot en met"),
                                 QStringLiteral("zzzzzzzzzzzzzzzz"));
}

TAfdrukkenGrondstoffenForm::~TAfdrukkenGrondstoffenForm() = default;

void TAfdrukkenGrondstoffenForm::Uitvoeren()
{
    // A range on the key, the two texts taken as typed.
    db::Table &grondstoffen = *HoofdDataModule->GrondstoffenTabel;
    Herstel herstel;
    lijsten::OpenVoorRun(herstel, grondstoffen);
    grondstoffen.setRange({VanEdit->text()}, {TotEnMetEdit->text()});
    // Other windows use this table too, so the range must go when the run ends. It is registered
    // right after setRange, so that it is also lifted when a later step throws.
    herstel.bijAfloop([&grondstoffen] { grondstoffen.cancelRange(); });
    OntwerpOverzichtGrondstoffenForm->ZetSelectie(VanEdit->text(), TotEnMetEdit->text());
    AfdrukkenOfTonen(OntwerpOverzichtGrondstoffenForm->QuickRep, naarScherm());
}
