/*
 * Lists the routes by description and writes the code of the chosen one into the edit named
 * RouteKodeEdit of the owner window. The query is opened on activation, not in the constructor,
 * and by then the filter already follows the text in the search edit. Typing changes only that
 * filter and does not run the query again. The two windows are tied together by nothing more than
 * the parent and the object name of that edit.
 */
#include "catalogue/klanten/zoekenroute.h"

#include "catalogue/stamregels.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/uppercase.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TzknonddebRtsForm::TzknonddebRtsForm(QWidget *owner)
    : TZoekLijstForm(owner)
{
    setObjectName(QStringLiteral("zknonddebRtsForm"));
    setWindowTitle(QStringLiteral("Zoeken op route"));

    // The order comes from the SQL itself, so unlike the customer search this list needs no index
    // to be chosen.
    RouteQuery = controls::named<db::Query>("RouteQuery", HoofdDataModule->ZarnDatabase,
                                            QStringLiteral("SELECT Kode, Omschrijving FROM rts\nORDER BY Omschrijving"),
                                            this);
    // The search edit turns typing into capitals, so without this option "NOORD" would not match a
    // description stored as "Noord".
    RouteQuery->setFilterOptions(db::FilterCaseInsensitive);
    RouteDataSource = controls::named<db::DataSource>("RouteDataSource", RouteQuery, this);

    auto *lay = new QVBoxLayout(this);
    auto *zoekRij = new QHBoxLayout;
    OmschrijvingLabel = controls::named<QLabel>("OmschrijvingLabel", QStringLiteral("Omschrijving"), this);
    RouteOmschrijvingEdit2 = controls::named<QLineEdit>("RouteOmschrijvingEdit2", this);
    RouteOmschrijvingEdit2->setMaxLength(30);
    controls::setUpperCase(RouteOmschrijvingEdit2);
    zoekRij->addWidget(OmschrijvingLabel);
    zoekRij->addWidget(RouteOmschrijvingEdit2, 1);
    lay->addLayout(zoekRij);

    auto *knoppen = new QHBoxLayout;
    RouteDBNavigator = controls::named<controls::DBNavigator>("RouteDBNavigator", this);
    RouteDBNavigator->setDataSource(RouteDataSource);
    SelecterenBitBtn = controls::named<QPushButton>("SelecterenBitBtn", QStringLiteral("  &Selecteren"), this);
    AfsluitenBitBtn = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    for (QPushButton *b : {SelecterenBitBtn, AfsluitenBitBtn})
        b->setAutoDefault(false);
    knoppen->addWidget(RouteDBNavigator);
    knoppen->addStretch();
    knoppen->addWidget(SelecterenBitBtn);
    knoppen->addWidget(AfsluitenBitBtn);
    lay->addLayout(knoppen);

    RouteDBGrid = controls::named<controls::DBGrid>("RouteDBGrid", this);
    RouteDBGrid->setOptions(controls::dgTitles | controls::dgIndicator | controls::dgColLines | controls::dgRowLines |
                            controls::dgTabs | controls::dgRowSelect | controls::dgAlwaysShowSelection);
    RouteDBGrid->setReadOnly(true);
    RouteDBGrid->setDataSource(RouteDataSource);
    RouteDBGrid->setColumns({controls::GridColumn(QStringLiteral("Kode"), QStringLiteral("Kode"), 60),
                             controls::GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 215)});
    lay->addWidget(RouteDBGrid, 1);
    // The shared list window gets the query, the grid and the one search edit, which must all
    // exist by now.
    ZetLijst(RouteQuery, RouteDBGrid, {RouteOmschrijvingEdit2});
    ZetVasteGrootte(18);
    // Choosing closes with OK even from an empty list.
    ZetKiezenSluitAltijdOk(true);
    setTabOrder(RouteOmschrijvingEdit2, SelecterenBitBtn);
    setTabOrder(SelecterenBitBtn, AfsluitenBitBtn);
    setTabOrder(AfsluitenBitBtn, RouteDBGrid);

    connect(RouteOmschrijvingEdit2, &QLineEdit::textChanged, this, &TzknonddebRtsForm::RouteOmschrijvingEdit2Change);
    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TzknonddebRtsForm::SelecterenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TzknonddebRtsForm::AfsluitenBitBtnClick);
    connect(RouteDBGrid, &QAbstractItemView::doubleClicked, this, &TzknonddebRtsForm::SelecterenBitBtnClick);
}

TzknonddebRtsForm::~TzknonddebRtsForm() = default;

// With an empty text the filter is switched off, so every route shows. The expression is replaced
// before the switch is set, so switching on never starts with the expression of an earlier text.
void TzknonddebRtsForm::RouteOmschrijvingEdit2Change()
{
    const QString t = RouteOmschrijvingEdit2->text();
    RouteQuery->setFilter(stamregels::OmschrijvingBegintMet(t));
    RouteQuery->setFiltered(!t.isEmpty());
}

// The filter is set before the first opening, so the list appears narrowed from the start. A query
// that is still open is kept as it is and not run again.
void TzknonddebRtsForm::Activeer()
{
    RouteOmschrijvingEdit2Change();
    RouteOmschrijvingEdit2->setFocus();
    if (!RouteQuery->active())
        RouteQuery->open();
}

// Writes the code and answers true only when there is a current row with a code and an owner that
// has the edit. In all other cases it answers false and the owner is left untouched.
bool TzknonddebRtsForm::Kies()
{
    if (!RouteQuery->active() || RouteQuery->isEmpty())
        return false;
    const db::Field &kode = RouteQuery->fieldByName(QStringLiteral("Kode"));
    QWidget *eigenaar = parentWidget();
    // findChild looks through all descendants of the owner by object name. Renaming that edit in
    // the owner still compiles, but ends the link: the search then gives null and no code is
    // written.
    auto *doel = eigenaar ? eigenaar->findChild<QLineEdit *>(QStringLiteral("RouteKodeEdit")) : nullptr;
    if (kode.isNull() || !doel)
        return false;
    // QLineEdit signals only a real change, so choosing the code that is already there sets off
    // nothing in the owner.
    doel->setText(kode.asString());
    return true;
}
