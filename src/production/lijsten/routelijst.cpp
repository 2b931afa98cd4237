/*
 * Prints or shows the orders to deliver on one day, route by route. The dialog checks the route
 * range, production number and delivery date, copies them into a RoutelijstSelectie and runs a
 * query of its own with it. The layout then groups the rows by route, with a new page and its own
 * column titles for each route.
 */
#include "production/lijsten/routelijst.h"
#include "platform/format/format.h"

#include "core/start/hoofddatamodule.h"
#include "platform/controls/datepair.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"
#include "production/bonnen/bonafdruk.h"
#include "production/lijsten/orderlijsten.h"
#include "production/lijsten/orderlijstvenster.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace {
using fmt::S;
} // namespace

// The cursor refers to the caller's query, which has to be open already and outlive the layout.
TOntwerpRoutelijstForm::TOntwerpRoutelijstForm(db::Query &selectie, const QString &titel)
    : LijstOntwerp(lijsten::OntwerpOpties(titel).zonderSelectieRegel()),
      m_rijen(std::make_unique<report::DatasetCursor>(selectie))
{
    orderlijsten::ZetPaginaVoet(QuickRep);
    QuickRep.setDataSet(m_rijen.get());
    // Relies on rows sorted by RouteKode; unsorted rows would start a new group, and with it a new
    // page, at each change of route.
    RouteGroup = QuickRep.addGroup(S("RouteQRGroup"), S("RouteKode"), 7);
    RouteGroup->header()->setForceNewPage(true);
    report::Band &kop = *RouteGroup->header();
    kop.addLabel(S("RouteKodeQRLabel"), S("Routekode:"), QRectF(0, 1.5, 22, 5))->setBold();
    kop.addField(S("RouteKodeQRDBText"), S("RouteKode"), QRectF(24, 1.5, 12, 5))->setBold();
    kop.addField(S("RouteOmschrijvingQRDBText"), S("RouteOmschrijving"), QRectF(38, 1.5, 80, 5))->setBold();
    // One list serves both the titles and the detail line, so a moved column stays aligned in
    // both. PARAAF has no field: its dots are a fixed value that leaves room for a signature. The
    // last column starts at 174 with width 16 and ends at 190.
    const QList<lijsten::Kolom> kolommen = {
        lijsten::Kolom(S("KL.NR"), S("DebiteurNummer"), 0, 14),
        lijsten::Kolom(S("NAAM"), S("ZarnDebiteurNaam"), 16, 42),
        lijsten::Kolom(S("ADRES"), S("ZarnDebiteurAdres"), 60, 38),
        lijsten::Kolom(S("WOONPLAATS"), S("ZarnDebiteurWoonplaats"), 100, 28),
        lijsten::Kolom(S("ORDERNR"), S("OrderNummer"), 130, 16).rechts(),
        lijsten::Kolom(S("PARAAF"), QString(), 148, 24).metWaarde([] { return S("......................"); }),
        lijsten::Kolom(S("ROUTEVOLGNR"), S("RouteVolgnummer"), 174, 16).rechts(),
    };
    // The captions under the route's line, on every route's page.
    KolomTitels(kolommen, 0, kop.addChild(S("KolomTitelBand"), 8));
    DetailVelden(kolommen);
}

// Defined here, where the cursor's type is complete, as the unique_ptr needs that to delete it.
TOntwerpRoutelijstForm::~TOntwerpRoutelijstForm() = default;

TAfdrukkenRoutelijstForm::TAfdrukkenRoutelijstForm(QWidget *owner)
    : Venster(S("Afdrukken routelijst"), owner)
{
    // Proposes tomorrow, the day after the list is normally made up.
    Afleverdatum = voegDatumToe(S("AfleverdatumEdit"), S("AfleverDateTimePicker"), S("Afleverdatum"),
                                QDate::currentDate().addDays(1), S("Daglabel"));
    AfleverdatumEdit = Afleverdatum->Text;
    Daglabel = Afleverdatum->DayLabel;
    // The proposed range 1 to 99 equals the defaults of RoutelijstSelectie.
    const Bereik route = voegBereikToe(S("RoutenummerVanEdit"), S("RoutenummerTotEnMetEdit"), S("Routekode van"),
                                       S("tot en met"), S("1"), S("99"), true, 8);
    RoutenummerVanEdit = route.Van;
    RoutenummerTotEnMetEdit = route.TotEnMet;
    ProduktieNummerEdit = voegGeheelGetalToe(S("ProduktieNummerEdit"), S("Produktienummer"), S("1"));
    AfleverdatumEdit->setFocus();
    centreOnScreen();
}

void TAfdrukkenRoutelijstForm::Uitvoeren()
{
    // The range is checked first, and when it fails the other checks are not run, so the user is
    // not given a second message at once.
    if (!lijsten::ControleerNummerBereik(RoutenummerVanEdit, RoutenummerTotEnMetEdit, S("routenummer")) ||
        !ControleerInvoer({orderlijsten::ProduktieNummerControle(ProduktieNummerEdit),
                           bonnen::AfleverdatumControle(Afleverdatum)}))
        return;

    orderlijsten::RoutelijstSelectie s;
    s.afleverDatum = Afleverdatum->date();
    // The conversions carry no success flag because the checks above have already turned away text
    // that is no number; toInt would otherwise give 0 unnoticed.
    s.vanRoute = RoutenummerVanEdit->text().trimmed().toInt();
    s.totEnMetRoute = RoutenummerTotEnMetEdit->text().trimmed().toInt();
    s.produktieNummer = ProduktieNummerEdit->text().trimmed().toInt();

    // Its own selection, so the data module's order headers keep their
    // order, range and filter for the windows that show them.
    db::Query query(HoofdDataModule->ZarnDatabase);
    orderlijsten::ZetRoutelijst(query, s);
    query.open();
    // Without orders the method ends before a layout is made, so no empty page comes out.
    if (query.eof())
        return;
    // The title takes the date as it stands in the edit. The layout is declared after the query
    // and so is destroyed before it.
    TOntwerpRoutelijstForm ontwerp(query, S("Routelijst voor: ") + AfleverdatumEdit->text());
    AfdrukkenOfTonen(ontwerp.QuickRep, naarScherm());
}
