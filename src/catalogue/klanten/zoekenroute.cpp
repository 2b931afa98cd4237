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
    : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("zknonddebRtsForm"));
    setWindowTitle(QStringLiteral("Zoeken op route"));
    setKeyPreview(true);
    setFixedSize(360, 420);

    RouteQuery = controls::named<db::Query>("RouteQuery", HoofdDataModule->ZarnDatabase,
                                            QStringLiteral("SELECT Kode, Omschrijving FROM rts\nORDER BY Omschrijving"),
                                            this);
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
    setTabOrder(RouteOmschrijvingEdit2, SelecterenBitBtn);
    setTabOrder(SelecterenBitBtn, AfsluitenBitBtn);
    setTabOrder(AfsluitenBitBtn, RouteDBGrid);

    connect(RouteOmschrijvingEdit2, &QLineEdit::textChanged, this, &TzknonddebRtsForm::RouteOmschrijvingEdit2Change);
    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TzknonddebRtsForm::SelecterenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TzknonddebRtsForm::AfsluitenBitBtnClick);
    connect(RouteDBGrid, &QAbstractItemView::doubleClicked, this, &TzknonddebRtsForm::SelecterenBitBtnClick);
}

TzknonddebRtsForm::~TzknonddebRtsForm() = default;

void TzknonddebRtsForm::RouteOmschrijvingEdit2Change()
{
    const QString t = RouteOmschrijvingEdit2->text();
    RouteQuery->setFilter(stamregels::OmschrijvingBegintMet(t));
    RouteQuery->setFiltered(!t.isEmpty());
}

void TzknonddebRtsForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    centreOnScreen();
    if (m_gesloten)
        return;
    RouteOmschrijvingEdit2Change();
    RouteOmschrijvingEdit2->setFocus();
    if (!RouteQuery->active())
        RouteQuery->open();
}

void TzknonddebRtsForm::SelecterenBitBtnClick()
{
    if (m_gesloten)
        return;
    if (RouteQuery->active() && !RouteQuery->isEmpty()) {
        const db::Field &kode = RouteQuery->fieldByName(QStringLiteral("Kode"));
        QWidget *eigenaar = parentWidget();
        auto *doel = eigenaar ? eigenaar->findChild<QLineEdit *>(QStringLiteral("RouteKodeEdit")) : nullptr;
        if (!kode.isNull() && doel)
            doel->setText(kode.asString());
    }
    m_gesloten = true;
    setModalResult(dlg::mrOk);
}

void TzknonddebRtsForm::AfsluitenBitBtnClick()
{
    if (m_gesloten)
        return;
    m_gesloten = true;
    setModalResult(dlg::mrCancel);
}

bool TzknonddebRtsForm::formKeyDown(QKeyEvent *event)
{
    return zoekkeuze::ZoekToets(event, focusWidget(), {RouteOmschrijvingEdit2}, RouteQuery, [this] { SelecterenBitBtnClick(); });
}

void TzknonddebRtsForm::formClose()
{
    m_gesloten = true;
    RouteQuery->close();
}
