/*
 * Prints or shows the open orders up to a chosen order date. The dialog checks the date, fills the
 * data module's shared query through orderlijsten and opens it, then lays the rows out as one
 * group per order with its lines below. The layout reads from the opened query through a cursor,
 * so the query has to stay open until the output is done.
 */
#include "production/lijsten/openstaandebestellingen.h"
#include "platform/format/format.h"

#include "core/start/hoofddatamodule.h"
#include "platform/controls/datepair.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"
#include "production/lijsten/orderlijsten.h"
#include "production/lijsten/orderlijstvenster.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace {
using fmt::S;
} // namespace

TOntwerpOverzichtBestellingenForm::TOntwerpOverzichtBestellingenForm(db::Query &selectie)
    : LijstOntwerp(lijsten::OntwerpOpties(S("Overzicht bestellingen")).zonderSelectieRegel()),
      m_rijen(std::make_unique<report::DatasetCursor>(selectie))
{
    orderlijsten::ZetPaginaVoet(QuickRep);
    QuickRep.setDataSet(m_rijen.get());
    // Titles without fields, because each column serves two kinds of row: NAAM/ARTIKEL stands
    // above the customer in the group header and the article in the detail line. The positions
    // here have to match those in both bands below. A column at 60 with width 80 ends at 140, and
    // the next starts at 142.
    KolomTitels({
        lijsten::Kolom(S("KL.NR"), QString(), 0, 14),
        lijsten::Kolom(S("ORDERNR"), QString(), 16, 18),
        lijsten::Kolom(S("DATUM"), QString(), 36, 22),
        lijsten::Kolom(S("NAAM/ARTIKEL"), QString(), 60, 80),
        lijsten::Kolom(S("STATUS/AANTAL"), QString(), 142, 48),
    });
    // The group follows changes in OrderNummer, which works because the selection is sorted by
    // that field first.
    OrderGroup = QuickRep.addGroup(S("OrderQRGroup"), S("OrderNummer"), 6);
    report::Band &kop = *OrderGroup->header();
    kop.addField(S("DebiteurNummerQRDBText"), S("DebiteurNummer"), QRectF(0, 1, 14, 5))->setBold();
    kop.addField(S("OrderNummerQRDBText"), S("OrderNummer"), QRectF(16, 1, 18, 5))->setBold();
    kop.addField(S("OrderDatumQRDBText"), S("OrderDatum"), QRectF(36, 1, 22, 5))->setBold();
    kop.addField(S("ZarnDebiteurNaamQRDBText"), S("ZarnDebiteurNaam"), QRectF(60, 1, 80, 5))->setBold();
    // Worked out while printing, from the row the cursor is on at that moment; the lambda
    // therefore needs this layout and its cursor to be alive.
    kop.addExpression(S("StatusQRExpr"),
                      [this] { return orderlijsten::StatusTekst(m_rijen->value(S("Status")).toInt()); },
                      QRectF(142, 1, 48, 5))
        ->setBold();
    // Under DATUM the detail line shows the delivery date, while the group header shows the order
    // date.
    DetailVelden({
        lijsten::Kolom(QString(), S("ArtikelKode"), 16, 18),
        lijsten::Kolom(QString(), S("AfleverDatum"), 36, 22),
        lijsten::Kolom(QString(), S("ArtikelOmschrijving"), 60, 80),
        lijsten::Kolom(QString(), S("Aantal"), 142, 20).rechts(),
    });
}

TOntwerpOverzichtBestellingenForm::~TOntwerpOverzichtBestellingenForm() = default;

TAfdrukkenOverzichtBestellingenForm::TAfdrukkenOverzichtBestellingenForm(QWidget *owner)
    : Venster(S("Afdrukken openstaande bestellingen"), owner)
{
    OrderTotEnMet = voegDatumToe(S("OrderdatumTotEnMetEdit"), S("OrderTotEnMetDateTimePicker"),
                                 S("Tot en met Orderdatum"), QDate::currentDate(), S("Daglabel"));
    OrderdatumTotEnMetEdit = OrderTotEnMet->Text;
    Daglabel = OrderTotEnMet->DayLabel;
    OrderdatumTotEnMetEdit->setFocus();
    centreOnScreen();
}

void TAfdrukkenOverzichtBestellingenForm::Uitvoeren()
{
    // The condition is true when the input is wrong; the message and the edit concerned go with
    // it.
    if (!ControleerInvoer({{[this] { return IsGeenDatum(OrderTotEnMet); },
                            S("De waarde tot en met welke orderdatum\ru wilt afdrukken is onjuist."),
                            OrderdatumTotEnMetEdit}}))
        return;
    db::Query &query = *HoofdDataModule->OverzichtBestellingenQuery;
    Herstel herstel;
    // Set up before the query is opened, so the early return for an empty selection is covered
    // too. The layout is declared later and thus destroyed earlier, before the query it reads from
    // is closed.
    herstel.bijAfloop([&query] { query.close(); });
    orderlijsten::ZetOverzichtBestellingen(query, OrderTotEnMet->date());
    query.open();
    if (query.eof()) {
        MeldLegeSelectie();
        return;
    }
    TOntwerpOverzichtBestellingenForm ontwerp(query);
    AfdrukkenOfTonen(ontwerp.QuickRep, naarScherm());
}
