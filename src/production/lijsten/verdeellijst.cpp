/*
 * Prints, for one delivery date, a list grouped by article of the customers to supply, through a
 * dialog that collects the selection and a layout that draws it. Uitvoeren checks the fields,
 * hands their values to the data module's VerdeellijstQuery, opens it and builds the layout over
 * the opened result. The layout reads its rows from that query through a cursor, so the query has
 * to stay open until printing or showing has returned.
 */
#include "production/lijsten/verdeellijst.h"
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

TOntwerpVerdeellijstForm::TOntwerpVerdeellijstForm(db::Query &selectie, const QString &titel, bool artikelPerPagina)
    : LijstOntwerp(lijsten::OntwerpOpties(titel).zonderSelectieRegel()),
      m_rijen(std::make_unique<report::DatasetCursor>(selectie))
{
    orderlijsten::ZetPaginaVoet(QuickRep);
    QuickRep.setDataSet(m_rijen.get());
    // The two numbers of a column are its left edge and its width: KL.NR runs from 0 to 14 and
    // NAAM starts at 16, a gap of 2, and the last column ends at 170 + 20 = 190. Widening one
    // column means shifting those after it.
    const QList<lijsten::Kolom> kolommen = {
        lijsten::Kolom(S("KL.NR"), S("DebiteurNummer"), 0, 14),
        lijsten::Kolom(S("NAAM"), S("ZarnDebiteurNaam"), 16, 44),
        lijsten::Kolom(S("ADRES"), S("ZarnDebiteurAdres"), 62, 40),
        lijsten::Kolom(S("WOONPLAATS"), S("ZarnDebiteurWoonplaats"), 104, 30),
        lijsten::Kolom(S("ORDERNR"), S("OrderNummer"), 136, 16).rechts(),
        lijsten::Kolom(S("AANTAL"), S("Aantal"), 154, 14).rechts(),
        lijsten::Kolom(S("OPMERKING"), S("Opmerking"), 170, 20),
    };
    ArtikelGroup = QuickRep.addGroup(S("ArtikelQRGroup"), S("ArtikelKode"), 7);
    ArtikelGroup->header()->setForceNewPage(artikelPerPagina);
    report::Band &kop = *ArtikelGroup->header();
    kop.addLabel(S("ArtikelQRLabel"), S("ARTIKEL"), QRectF(0, 1.5, 20, 5))->setBold();
    kop.addField(S("ArtikelKodeQRDBText"), S("ArtikelKode"), QRectF(22, 1.5, 16, 5))->setBold();
    kop.addField(S("ArtikelOmschrijvingQRDBText"), S("ArtikelOmschrijving"), QRectF(40, 1.5, 80, 5))->setBold();
    ArtikelGroup->addFooter(S("ArtikelFooterBand"), 4);
    Kolommen(kolommen);
}

TOntwerpVerdeellijstForm::~TOntwerpVerdeellijstForm() = default;

TAfdrukkenVerdeellijstForm::TAfdrukkenVerdeellijstForm(QWidget *owner)
    : Venster(S("Afdrukken verdeellijst"), owner)
{
    Afleverdatum = voegDatumToe(S("AfleverdatumEdit"), S("AfleverDateTimePicker"), S("Afleverdatum"),
                                QDate::currentDate().addDays(1), S("Daglabel"));
    AfleverdatumEdit = Afleverdatum->Text;
    Daglabel = Afleverdatum->DayLabel;
    // The default bounds run from 1 to 99999999, the largest number of eight digits, so leaving
    // both untouched does not narrow the selection within that range.
    const Bereik artikel = voegBereikToe(S("ArtikelNummerVanEdit"), S("ArtikelNummerTotEnMetEdit"),
                                         S("Artikelnummer van"), S("tot en met"), S("1"), S("99999999"), true, 8);
    ArtikelNummerVanEdit = artikel.Van;
    ArtikelNummerTotEnMetEdit = artikel.TotEnMet;
    ProduktieNummerEdit = voegGeheelGetalToe(S("ProduktieNummerEdit"), S("Produktienummer"), S("1"));
    EenArtikelPerPagina = voegJaNeeToe(S("EenArtikelPerPaginaJaRadioButton"), S("EenArtikelPerPaginaNeeRadioButton"),
                                       S("1 artikel / pagina"), false);
    AfleverdatumEdit->setFocus();
    centreOnScreen();
}

void TAfdrukkenVerdeellijstForm::Uitvoeren()
{
    // The production number and the date are checked only after the article range has been
    // accepted, because || stops at the first failure. The conversions below depend on these
    // checks: toInt gives 0 for text that is not a number.
    if (!lijsten::ControleerNummerBereik(ArtikelNummerVanEdit, ArtikelNummerTotEnMetEdit, S("artikelnummer")) ||
        !ControleerInvoer({orderlijsten::ProduktieNummerControle(ProduktieNummerEdit),
                           bonnen::AfleverdatumControle(Afleverdatum)}))
        return;

    orderlijsten::VerdeellijstSelectie s;
    s.afleverDatum = Afleverdatum->date();
    s.vanArtikel = ArtikelNummerVanEdit->text().trimmed().toInt();
    s.totEnMetArtikel = ArtikelNummerTotEnMetEdit->text().trimmed().toInt();
    s.produktieNummer = ProduktieNummerEdit->text().trimmed().toInt();

    db::Query &query = *HoofdDataModule->VerdeellijstQuery;
    // Set up before the query is opened, so that it is closed on each way out: an empty selection,
    // a finished print or an exception. The layout is declared later and therefore destroyed
    // first, while the query it reads still exists.
    Herstel herstel;
    herstel.bijAfloop([&query] { query.close(); });
    orderlijsten::ZetVerdeellijst(query, s);
    query.open();
    if (query.eof()) {
        MeldLegeSelectie();
        return;
    }
    TOntwerpVerdeellijstForm ontwerp(query, S("Verdeellijst voor: ") + AfleverdatumEdit->text(),
                                     EenArtikelPerPagina.ja());
    AfdrukkenOfTonen(ontwerp.QuickRep, naarScherm());
}
