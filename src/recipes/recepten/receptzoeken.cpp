/*
 * Lets the user find a recipe by typing the start of a description and choosing a row. The base
 * class builds the window and steers it: a change of the text calls Vernieuw, a choice calls Kies
 * and then ends the window with mrOk, and formClose gives the query up. The article search runs
 * new SQL on the data module's query for each text and moves ReceptenTabel inside Kies. The
 * production group search opens a query of its own once, narrows it with a filter, and passes the
 * chosen code to the maintenance window only in formClose.
 */
#include "recipes/recepten/receptzoeken.h"

#include "catalogue/stamregels.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/uppercase.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "recipes/recepten/produktiegroeprecepten.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// `bron` must show a db::Query, because the cast leaves m_lijst null for another kind of data set.
// Vernieuw is virtual and cannot reach the derived class from here, so the first filling of the
// list waits for showEvent.
TReceptZoekenForm::TReceptZoekenForm(QWidget *owner, const QString &titel, const QString &gridNaam,
                                     db::DataSource *bron)
    : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_lijst(qobject_cast<db::Query *>(bron->dataSet()))
{
    setWindowTitle(titel);
    setKeyPreview(true);
    resize(420, 400);
    auto *lay = new QVBoxLayout(this);
    auto *rij = new QFormLayout;
    ReceptOmschrijvingEdit = controls::named<QLineEdit>("ReceptOmschrijvingEdit", this);
    ReceptOmschrijvingEdit->setMaxLength(30);
    rij->addRow(QStringLiteral("Omschrijving"), ReceptOmschrijvingEdit);
    lay->addLayout(rij);

    zoekkeuze::LijstOpties o;
    o.navigatorNaam = QStringLiteral("ReceptZoekenDBNavigator");
    o.sluitNaam = QStringLiteral("AfsluitenBitBtn");
    o.gridNaam = gridNaam;
    o.kiesTekst = QStringLiteral("  &Selecteren");
    o.sluitTekst = QStringLiteral("&Afsluiten");
    // Starting columns only: both searches replace them with setColumns, since their queries
    // deliver ArtikelKode or ProduktiegroepKode and no field Kode.
    o.kolommen = {controls::GridColumn(QStringLiteral("Kode"), QStringLiteral("Kode"), 70),
                  controls::GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 260)};
    const zoekkeuze::Lijst l = zoekkeuze::MaakLijst(this, lay, bron, o);
    Navigator = l.navigator;
    SelecterenBitBtn = l.kiezen;
    AfsluitenBitBtn = l.sluiten;
    Grid = l.grid;
    setTabOrder(ReceptOmschrijvingEdit, SelecterenBitBtn);
    setTabOrder(SelecterenBitBtn, AfsluitenBitBtn);
    setTabOrder(AfsluitenBitBtn, Grid);

    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TReceptZoekenForm::SelecterenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TReceptZoekenForm::AfsluitenBitBtnClick);
    connect(Grid, &QAbstractItemView::doubleClicked, this, &TReceptZoekenForm::SelecterenBitBtnClick);
    // textChanged also fires when code sets the text, so the list follows that as well as typing.
    connect(ReceptOmschrijvingEdit, &QLineEdit::textChanged, this, [this] { Vernieuw(); });
}

void TReceptZoekenForm::SelecterenBitBtnClick()
{
    // A choice that was queued (coming back to the edit) after the window closed.
    if (!isVisible())
        return;
    // Kies must come before the result is set: it reads the current row, and formClose closes the
    // query. The result is mrOk even when Kies took nothing, so a caller has to look at
    // Geselecteerd.
    Kies();
    setModalResult(dlg::mrOk);
}

void TReceptZoekenForm::AfsluitenBitBtnClick() { setModalResult(dlg::mrCancel); }

bool TReceptZoekenForm::formKeyDown(QKeyEvent *event)
{
    return zoekkeuze::ZoekToets(event, focusWidget(), {ReceptOmschrijvingEdit}, m_lijst,
                                [this] { SelecterenBitBtnClick(); });
}

bool TReceptZoekenForm::eventFilter(QObject *watched, QEvent *event)
{
    // Coming back to the text field from the list or a button chooses the
    // row the list stands on; the focus the window gives it does not.
    if (watched == ReceptOmschrijvingEdit && event->type() == QEvent::FocusIn && m_getoond) {
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        // Only a click, Tab or Shift+Tab counts as coming back. Returning from another program
        // arrives as ActiveWindowFocusReason and a plain setFocus() as OtherFocusReason, and
        // neither chooses. The call is queued so that the focus change is finished before the
        // window closes.
        if (reden == Qt::MouseFocusReason || reden == Qt::TabFocusReason || reden == Qt::BacktabFocusReason)
            QMetaObject::invokeMethod(this, &TReceptZoekenForm::SelecterenBitBtnClick, Qt::QueuedConnection);
    }
    return controls::Form::eventFilter(watched, event);
}

void TReceptZoekenForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    // Centring and the first filling happen on the first show only. m_getoond is set last, so
    // focus arriving during that show cannot pass for a choice in eventFilter.
    if (!m_getoond) {
        centreOnScreen();
        Vernieuw();
    }
    ReceptOmschrijvingEdit->setFocus();
    m_getoond = true;
}

// --- The recipes of articles --------------------------------------------------------

TZoekenReceptenForm::TZoekenReceptenForm(QWidget *owner)
    : TReceptZoekenForm(owner, QStringLiteral("Een recept zoeken"), QStringLiteral("ReceptZoekenQueryDBGrid"),
                        HoofdDataModule->ReceptZoekenQueryDS)
{
    setObjectName(QStringLiteral("ZoekenReceptenForm"));
    controls::setUpperCase(ReceptOmschrijvingEdit);
    Grid->setColumns({controls::GridColumn(QStringLiteral("ArtikelKode"), QStringLiteral("ArtikelKode"), 70),
                      controls::GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 260)});
}

void TZoekenReceptenForm::Vernieuw()
{
    // The typed text is a bound value, never part of the statement.
    db::Query &q = *Lijst();
    // The order matters: the old result is closed, the statement set, its parameter bound and only
    // then the query opened. The join leaves out a recipe whose article no longer exists.
    q.close();
    q.setSql(QStringLiteral("SELECT rec.ArtikelKode,art.Omschrijving FROM rec,art WHERE UPPER(art.Omschrijving) LIKE "
                            "UPPER(:dSearch) AND art.Kode = rec.ArtikelKode ORDER BY art.Omschrijving"));
    // Typing BRO binds "BRO%", which finds "Brood" because both sides are put in capitals; an
    // empty field binds "%" and lists the recipes without narrowing them.
    q.paramByName(QStringLiteral("dSearch")).setValue(ReceptOmschrijvingEdit->text() + QStringLiteral("%"));
    q.open();
}

void TZoekenReceptenForm::Kies()
{
    db::Query &q = *Lijst();
    if (!q.active())
        return;
    // Set before the test for an empty list, so choosing in an empty list still counts as a choice
    // while ReceptenTabel stays where it was. A closed query leaves it false.
    Geselecteerd = true;
    if (!q.isEmpty())
        HoofdDataModule->ReceptenTabel->locate(QStringLiteral("ArtikelKode"),
                                              q.fieldByName(QStringLiteral("ArtikelKode")).asInteger());
}

void TZoekenReceptenForm::formClose()
{
    // The query belongs to the data module and outlives this window, so it is closed and its
    // statement removed here.
    Lijst()->close();
    Lijst()->setSql(QString());
}

// --- The recipes of production groups -------------------------------------------------

namespace {

// The window's own list, made before the window so that its frame shows it;
// the window takes it over.
db::DataSource *groepBron()
{
    auto *q = controls::named<db::Query>("ReceptPerProduktiegroepQuery");
    q->setSession(HoofdDataModule->ZarnSession);
    q->setDatabase(HoofdDataModule->ZarnDatabase);
    // Sorted by code, unlike the article search, which sorts by description. A recipe whose group
    // is not in Prdgpn does not appear.
    q->setSql(QStringLiteral("SELECT DISTINCT d.ProduktiegroepKode, d1.Omschrijving\nFROM Recp d, Prdgpn d1\nWHERE\n"
                             "(d1.Kode = d.ProduktiegroepKode)\nORDER BY d.ProduktiegroepKode, d1.Omschrijving"));
    // Makes the filter of Vernieuw ignore capitals, which the article search gets from UPPER in
    // its SQL.
    q->setFilterOptions(db::FilterCaseInsensitive);
    return controls::named<db::DataSource>("ReceptPerProduktiegroepDataSource", q);
}

} // namespace

TZoekenProduktieGroepReceptenForm::TZoekenProduktieGroepReceptenForm(QWidget *owner)
    : TReceptZoekenForm(owner, QStringLiteral("Een recept per produktiegroep zoeken"),
                        QStringLiteral("ProduktiegroepReceptZoekenQueryDBGrid"), groepBron())
{
    setObjectName(QStringLiteral("ZoekenProduktieGroepReceptenForm"));
    ReceptPerProduktiegroepQuery = Lijst();
    // groepBron made the query and its data source without a parent; as children of the window
    // they are deleted with it.
    ReceptPerProduktiegroepQuery->setParent(this);
    Grid->dataSource()->setParent(this);
    Grid->setColumns(
        {controls::GridColumn(QStringLiteral("ProduktiegroepKode"), QStringLiteral("ProduktiegroepKode"), 90),
         controls::GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 240)});
    // Opened once; after this Vernieuw only changes the filter and does not run the statement
    // again.
    ReceptPerProduktiegroepQuery->open();
}

void TZoekenProduktieGroepReceptenForm::Vernieuw()
{
    db::Query &q = *ReceptPerProduktiegroepQuery;
    const QString filter = stamregels::OmschrijvingBegintMet(ReceptOmschrijvingEdit->text());
    if (filter.isEmpty()) {
        q.setFiltered(false);
        return;
    }
    q.setFilter(filter);
    q.setFiltered(true);
}

void TZoekenProduktieGroepReceptenForm::Kies()
{
    db::Query &q = *ReceptPerProduktiegroepQuery;
    // With an empty list Geselecteerd stays false here, unlike in the article search, although the
    // window still ends with mrOk.
    if (!q.active() || q.isEmpty())
        return;
    Keuze = q.fieldByName(QStringLiteral("ProduktiegroepKode")).asString().left(20);
    Geselecteerd = true;
}

void TZoekenProduktieGroepReceptenForm::formClose()
{
    db::Query &q = *ReceptPerProduktiegroepQuery;
    // Closing without a choice skips this and only closes the query.
    if (Geselecteerd && !Keuze.isEmpty() && q.active() && !q.isEmpty()) {
        // The window that opened the search, else the one that is open.
        auto *venster = qobject_cast<TOnderhoudProduktiegroepReceptenForm *>(parentWidget());
        // A search opened without a maintenance window as its parent falls back on the open one;
        // when there is none, the choice stays in Keuze alone.
        if (!venster)
            venster = TOnderhoudProduktiegroepReceptenForm::Huidig();
        if (venster)
            venster->KiesCode(Keuze);
    }
    q.close();
}
