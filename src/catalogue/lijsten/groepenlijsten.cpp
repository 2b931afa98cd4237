/*
 * Prints the lists of main groups and sub groups. Each dialog owns a report design whose cursor
 * reads a table of the data module, and both pass their bounds to DrukGroepen. That function opens
 * the tables, limits the group table to the range, prints and has everything put back. The designs
 * are built together with the dialogs and use HoofdDataModule at once, so it must exist by then.
 */
#include "catalogue/lijsten/groepenlijsten.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QLineEdit>

namespace {

// The range of codes of both group lists: on the table's key, in its order.
void DrukGroepen(TAfdrukDialoog &dialoog, lijsten::LijstOntwerp &ontwerp, db::Table &groepen,
                 QList<db::Dataset *> ookOpen, QLineEdit *van, QLineEdit *totEnMet)
{
    // Nothing has been opened or limited yet, so a missing bound can simply end the run.
    if (IsLeeg(van) || IsLeeg(totEnMet)) {
        lijsten::OnjuisteSelectie(van);
        return;
    }
    // Lives until the end of the function, so the tables stay open and the range stays in force
    // while the report is printed or shown.
    Herstel herstel;
    for (db::Dataset *d : ookOpen)
        lijsten::OpenVoorRun(herstel, *d);
    lijsten::OpenVoorRun(herstel, groepen);
    // Set on the open table and taken back through herstel, because other windows can use the same
    // table and would otherwise see only this range.
    groepen.setRange({van->text()}, {totEnMet->text()});
    herstel.bijAfloop([&groepen] { groepen.cancelRange(); });
    ontwerp.ZetSelectie(van->text(), totEnMet->text());
    AfdrukkenOfTonen(ontwerp.QuickRep, dialoog.naarScherm());
}

} // namespace

TOntwerpOverzichtProduktieGroepenForm::TOntwerpOverzichtProduktieGroepenForm()
    : LijstOntwerp(lijsten::OntwerpOpties(QStringLiteral("Overzicht hoofdgroepen"))),
      m_groepen(std::make_unique<report::DatasetCursor>(*HoofdDataModule->ProduktieGroepenTabel))
{
    QuickRep.setDataSet(m_groepen.get());
    Kolommen({
        lijsten::Kolom(QStringLiteral("Kode"), QStringLiteral("Kode"), 0, 25),
        lijsten::Kolom(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 30, 90),
    });
}

TOntwerpOverzichtArtikelGroepenForm::TOntwerpOverzichtArtikelGroepenForm()
    : LijstOntwerp(lijsten::OntwerpOpties(QStringLiteral("Overzicht subgroepen"))),
      m_groepen(std::make_unique<report::DatasetCursor>(*HoofdDataModule->ArtikelGroepenTabel))
{
    QuickRep.setDataSet(m_groepen.get());
    // The first two columns print a field of the current row; the third calculates its value from
    // the row on which the sub group table stands at that moment.
    Kolommen({
        lijsten::Kolom(QStringLiteral("Kode"), QStringLiteral("Kode"), 0, 25),
        lijsten::Kolom(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 30, 75),
        lijsten::Kolom(QStringLiteral("Hoofdgroep"), QStringLiteral("Hoofdgroep"), 110, 80).metWaarde([] {
            // Nothing when the sub group's main group is not there.
            const QVariant kode =
                HoofdDataModule->ArtikelGroepenTabel->fieldByName(QStringLiteral("ProduktieGroepKode")).value();
            if (kode.isNull())
                return QVariant();
            // Searches another table than the one being printed, so the report keeps its place.
            // That table must be open, which Uitvoeren arranges.
            return HoofdDataModule->ProduktieGroepenTabel->lookup(QStringLiteral("Kode"), kode,
                                                                  QStringLiteral("Omschrijving"));
        }),
    });
}

TAfdrukkenProduktieGroepenForm::TAfdrukkenProduktieGroepenForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken hoofdgroepen"), owner),
      OntwerpOverzichtProduktieGroepenForm(std::make_unique<TOntwerpOverzichtProduktieGroepenForm>())
{
    // The starting bounds run from spaces to letters z, a wide range for a user who changes
    // nothing.
    VanEdit = voegInvoerToe(QStringLiteral("VanEdit"), QStringLiteral("Van"), QStringLiteral("      "));
    TotEnMetEdit = voegInvoerToe(QStringLiteral("TotEnMetEdit"), QStringLiteral("tot en met"), QStringLiteral("zzzzzzzz"));
}

TAfdrukkenProduktieGroepenForm::~TAfdrukkenProduktieGroepenForm() = default;

void TAfdrukkenProduktieGroepenForm::Uitvoeren()
{
    // No other table is needed, as both columns come from the main groups themselves.
    DrukGroepen(*this, *OntwerpOverzichtProduktieGroepenForm, *HoofdDataModule->ProduktieGroepenTabel, {}, VanEdit,
                TotEnMetEdit);
}

TAfdrukkenArtikelGroepenForm::TAfdrukkenArtikelGroepenForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken subgroepen"), owner),
      OntwerpOverzichtArtikelGroepenForm(std::make_unique<TOntwerpOverzichtArtikelGroepenForm>())
{
    VanEdit = voegInvoerToe(QStringLiteral("VanEdit"), QStringLiteral("Van"), QStringLiteral("      "));
    TotEnMetEdit = voegInvoerToe(QStringLiteral("TotEnMetEdit"), QStringLiteral("tot en met"), QStringLiteral("ZZZZZZ"));
}

TAfdrukkenArtikelGroepenForm::~TAfdrukkenArtikelGroepenForm() = default;

void TAfdrukkenArtikelGroepenForm::Uitvoeren()
{
    // The main groups are opened too, for the lookup in the Hoofdgroep column.
    DrukGroepen(*this, *OntwerpOverzichtArtikelGroepenForm, *HoofdDataModule->ArtikelGroepenTabel,
                {HoofdDataModule->ProduktieGroepenTabel}, VanEdit, TotEnMetEdit);
}
