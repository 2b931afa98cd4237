/*
 * Prints the routes whose code lies within two typed numbers. The dialog opens its route and
 * company tables once, in its constructor, and lends them to a layout that reads the routes
 * through a cursor. A run does not query again: it puts a filter on the open route table, prints,
 * and has the filter lifted afterwards.
 */
#include "catalogue/lijsten/routeslijst.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QLineEdit>

TOntwerpRoutesForm::TOntwerpRoutesForm(db::Table *routes, db::Table *bedrijf)
    : LijstOntwerp(lijsten::OntwerpOpties(QStringLiteral("Routes")).zonderSelectieRegel().metBedrijven(bedrijf)),
      m_routes(std::make_unique<report::DatasetCursor>(*routes))
{
    QuickRep.setDataSet(m_routes.get());
    report::Band *kop = QuickRep.addBand(report::BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand"), 8);
    Kolommen({
                 lijsten::Kolom(QStringLiteral("Kode"), QStringLiteral("Kode"), 0, 20).rechts(),
                 lijsten::Kolom(QStringLiteral("Route omschrijving"), QStringLiteral("Omschrijving"), 30, 100),
             },
             kop);
}

TAfdrukkenRoutesForm::TAfdrukkenRoutesForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken routes"), owner)
{
    RoutenummerVanEdit = voegInvoerToe(QStringLiteral("RoutenummerVanEdit"), QStringLiteral("Routekode van"),
                                       QStringLiteral("1"));
    RoutenummerTotEnMetEdit = voegInvoerToe(QStringLiteral("RoutenummerTotEnMetEdit"), QStringLiteral("tot en met"),
                                            QStringLiteral("99"), 8);
    RoutesTable = new db::Table(HoofdDataModule->ZarnDatabase, QStringLiteral("rts.DB"), this);
    RoutesTable->setObjectName(QStringLiteral("RoutesTable"));
    BedrijfTable = new db::Table(HoofdDataModule->ZarnBedrijfDatabase, QStringLiteral("bdrksn.DB"), this);
    BedrijfTable->setObjectName(QStringLiteral("BedrijfTable"));
    BedrijfTable->setIndexFieldNames(QStringLiteral("Nummer"));
    RoutesTable->open();
    BedrijfTable->open();
    // The company table is put on the current company's record before the layout receives it.
    BedrijfTable->locate(QStringLiteral("Nummer"), HuidigBedrijfsNummer);
    OntwerpRoutesForm = std::make_unique<TOntwerpRoutesForm>(RoutesTable, BedrijfTable);
}

TAfdrukkenRoutesForm::~TAfdrukkenRoutesForm()
{
    // The layout's cursor reads RoutesTable, so the layout goes before the tables close. The table
    // objects themselves are children of this window and are deleted by Qt later.
    OntwerpRoutesForm.reset();
    RoutesTable->close();
    BedrijfTable->close();
}

void TAfdrukkenRoutesForm::Uitvoeren()
{
    // This check has to come first: the conversions below do not test whether the text is a
    // number.
    if (!lijsten::ControleerNummerBereik(RoutenummerVanEdit, RoutenummerTotEnMetEdit, QStringLiteral("routenummer")))
        return;
    // The filter is built from the numbers read, never from the typed text.
    const int van = RoutenummerVanEdit->text().trimmed().toInt();
    const int tot = RoutenummerTotEnMetEdit->text().trimmed().toInt();
    Herstel herstel;
    // With the proposed bounds the filter reads "Kode >= 1 AND Kode <= 99".
    RoutesTable->setFilter(QStringLiteral("Kode >= %1 AND Kode <= %2").arg(van).arg(tot));
    RoutesTable->setFiltered(true);
    // The table stays open between runs, so a filter left on it would still hide routes
    // afterwards.
    herstel.bijAfloop([this] {
        RoutesTable->setFiltered(false);
        RoutesTable->setFilter(QString());
    });
    AfdrukkenOfTonen(OntwerpRoutesForm->QuickRep, naarScherm());
}
