/*
 * Builds a modal search window around one query and lets the user narrow its rows by typing, then
 * choose one. Typed text becomes a filter on ZoekQuery, the grid follows through ZoekDS, and
 * choosing runs Kies from the base class, which closes the window on its answer. The options
 * decide the SQL, the columns, the filter and the choice, each with a default for a plain code and
 * description table. The list opens in the constructor or on the first showing, and m_getoond
 * separates the focus of that first showing from a later return to the field.
 */
#include "catalogue/zoekenopomschrijving.h"

#include "catalogue/stamregels.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/uppercase.h"
#include "platform/db/datasource.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/dialogs/dialogs.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TZoekenOpOmschrijvingForm::TZoekenOpOmschrijvingForm(QWidget *owner, const ZoekOpOmschrijvingOpties &opties)
    : TZoekLijstForm(owner), m_opties(opties)
{
    setWindowTitle(opties.titel);

    ZoekQuery = controls::named<db::Query>("ZoekQuery", this);
    if (HoofdDataModule)
        ZoekQuery->setSession(HoofdDataModule->ZarnSession);
    ZoekQuery->setDatabaseName(QStringLiteral("ZarnDatabase"));
    // The default columns and the default choice both read Kode, so an own query without that
    // field needs its own kolommen and kies.
    ZoekQuery->setSql(opties.sql.isEmpty()
                          ? QStringLiteral("SELECT Kode, Omschrijving FROM %1 ORDER BY Omschrijving").arg(opties.tabel)
                          : opties.sql);
    // The search field is set to upper case, so a case-sensitive filter would miss descriptions
    // stored in mixed case.
    ZoekQuery->setFilterOptions(db::FilterCaseInsensitive);
    ZoekDS = controls::named<db::DataSource>("ZoekDS", ZoekQuery, this);

    auto *lay = new QVBoxLayout(this);
    auto *rij = new QFormLayout;
    OmschrijvingEdit = new QLineEdit(this);
    OmschrijvingEdit->setObjectName(opties.editNaam);
    OmschrijvingEdit->setMaxLength(30);
    controls::setUpperCase(OmschrijvingEdit);
    rij->addRow(opties.zoekLabel, OmschrijvingEdit);
    lay->addLayout(rij);

    zoekkeuze::LijstOpties lijstOpties;
    lijstOpties.navigatorNaam = opties.navigatorNaam;
    lijstOpties.sluitNaam = opties.sluitNaam;
    lijstOpties.gridNaam = opties.gridNaam;
    lijstOpties.kiesTekst = opties.kiesTekst;
    lijstOpties.sluitTekst = opties.sluitTekst;
    lijstOpties.kolommen = opties.kolommen;
    if (lijstOpties.kolommen.isEmpty())
        lijstOpties.kolommen = {controls::GridColumn(QStringLiteral("Kode"), QStringLiteral("Kode"), 70),
                                controls::GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 260)};
    const zoekkeuze::Lijst lijst = zoekkeuze::MaakLijst(this, lay, ZoekDS, lijstOpties);
    Navigator = lijst.navigator;
    SelecterenBitBtn = lijst.kiezen;
    SluitenBitBtn = lijst.sluiten;
    Grid = lijst.grid;
    // Must come after the layout and the grid are made and before ZetVasteGrootte, which does
    // nothing while the base has no grid.
    ZetLijst(ZoekQuery, Grid, {OmschrijvingEdit});
    ZetVasteGrootte(18);

    setTabOrder(OmschrijvingEdit, SelecterenBitBtn);
    setTabOrder(SelecterenBitBtn, SluitenBitBtn);
    setTabOrder(SluitenBitBtn, Grid);

    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TZoekenOpOmschrijvingForm::SelecterenBitBtnClick);
    connect(SluitenBitBtn, &QPushButton::clicked, this, &TZoekenOpOmschrijvingForm::SluitenBitBtnClick);
    connect(Grid, &QAbstractItemView::doubleClicked, this, &TZoekenOpOmschrijvingForm::SelecterenBitBtnClick);
    connect(OmschrijvingEdit, &QLineEdit::textChanged, this, &TZoekenOpOmschrijvingForm::OmschrijvingEditChange);

    // ZetTabelOp refuses a closed table, so the target is opened before the user can choose.
    zoekkeuze::OpenTabel(opties.doel);
    if (opties.lijstBijMaken)
        openLijst();
}

TZoekenOpOmschrijvingForm::~TZoekenOpOmschrijvingForm() = default;

// Opens the query only when it is closed, then applies the text already in the field, so it can be
// called again without harm to an open list.
void TZoekenOpOmschrijvingForm::openLijst()
{
    if (!ZoekQuery->active())
        ZoekQuery->open();
    OmschrijvingEditChange();
}

// Runs on each change of the text and from openLijst. Text entered while the list is closed is not
// lost: openLijst calls this again once the query is open.
void TZoekenOpOmschrijvingForm::OmschrijvingEditChange()
{
    if (!ZoekQuery->active())
        return;
    const QString tekst = OmschrijvingEdit->text();
    const QString filter = m_opties.filter ? m_opties.filter(tekst) : stamregels::OmschrijvingBegintMet(tekst);
    // An empty filter text means all rows, so filtering is switched off instead of setting an
    // empty condition.
    if (filter.isEmpty()) {
        ZoekQuery->setFiltered(false);
        return;
    }
    ZoekQuery->setFilter(filter);
    ZoekQuery->setFiltered(true);
}

// The result becomes Geselecteerd in the base, which closes the window either way. An own kies
// replaces the move of doel altogether; with neither, a filled list still gives false, and without
// the message, which is for a closed or empty list only.
bool TZoekenOpOmschrijvingForm::Kies()
{
    if (ZoekQuery->active() && !ZoekQuery->isEmpty())
        return m_opties.kies ? m_opties.kies(*ZoekQuery)
                             : m_opties.doel && zoekkeuze::ZetTabelOp(*m_opties.doel, *ZoekQuery);
    if (!m_opties.geenKeuzeMelding.isEmpty())
        dlg::messageDlg(m_opties.geenKeuzeMelding, dlg::MsgType::Information, dlg::mbOK);
    return false;
}

// Replaces the base's key handling instead of extending it: Enter chooses even when the close
// button has the focus, where ZoekToets would click that button.
bool TZoekenOpOmschrijvingForm::formKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Outside the search field the arrows are left alone, so the grid can handle them itself.
        if (focusWidget() != OmschrijvingEdit || !ZoekQuery->active())
            return false;
        if (event->key() == Qt::Key_Up)
            ZoekQuery->prior();
        else
            ZoekQuery->next();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // "&Selecteren" is the window's default button.
        SelecterenBitBtnClick();
        return true;
    case Qt::Key_Escape:
        if (!m_opties.escSluit)
            return false;
        SluitenBitBtnClick();
        return true;
    default:
        return false;
    }
}

bool TZoekenOpOmschrijvingForm::eventFilter(QObject *watched, QEvent *event)
{
    // Coming back to the description from the list or a button chooses the
    // row the list stands on; the focus the window gives it does not.
    if (watched == OmschrijvingEdit && event->type() == QEvent::FocusIn && m_getoond) {
        // Other reasons, such as the window becoming active again, do not count as the user
        // returning to the field.
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        if (reden == Qt::MouseFocusReason || reden == Qt::TabFocusReason || reden == Qt::BacktabFocusReason) {
            // Queued, so the window does not close in the middle of the focus change. If another
            // choice or a close comes first, the base's m_gesloten makes this late call do
            // nothing.
            QMetaObject::invokeMethod(this, &TZoekLijstForm::SelecterenBitBtnClick, Qt::QueuedConnection);
        }
    }
    return TZoekLijstForm::eventFilter(watched, event);
}

// The base calls this on showing. With lijstBijMaken the query is already open, and openLijst then
// only applies the current text. m_getoond is set last, so eventFilter ignores the focus that
// arrives before that.
void TZoekenOpOmschrijvingForm::Activeer()
{
    if (!m_getoond)
        openLijst();
    OmschrijvingEdit->setFocus();
    m_getoond = true;
}

// Takes the place of the base's version, so it must close the query itself; doel is not touched
// and keeps the row the choice gave it.
void TZoekenOpOmschrijvingForm::NaSluiten()
{
    ZoekQuery->setFiltered(false);
    ZoekQuery->close();
}
