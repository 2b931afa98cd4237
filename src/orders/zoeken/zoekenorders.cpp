/*
 * Lets the user pick an order from a filtered list and moves the order header table to it. On the
 * first showing Activeer reads the stored field and comparison and calls ZoekVeldComboBoxChange,
 * which resets the input and reopens ZoekOrderQuery with the SQL of that field. After that, typing
 * or another comparison goes through ZoekStringMaskEditChange, which filters the open query and
 * leaves its SQL alone. Kies takes the order number from the current row and locates it in the
 * header table. m_zoekveld holds the field the open SQL was built for, so filter and SQL stay in
 * step.
 */
#include "orders/zoeken/zoekenorders.h"

#include "catalogue/zoekkeuze.h"
#include "core/algemeen/routines.h"
#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/programmamap.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/onderhoudrijen.h"
#include "orders/zoeken/orderzoekregels.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/uppercase.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

bool KiesOrder(QWidget *eigenaar)
{
    return zoekkeuze::Toon<TZoekenOrdersForm>(eigenaar, HoofdDataModule->OrderHoofdgegevensTabel);
}

TZoekenOrdersForm::TZoekenOrdersForm(QWidget *owner)
    : TZoekLijstForm(owner)
{
    setObjectName(QStringLiteral("ZoekenOrdersForm"));
    setWindowTitle(QStringLiteral("Zoeken van een Order"));
    IniBestand = QDir(InstallatieMap()).filePath(QStringLiteral("Zarn.ini"));

    ZoekOrderQuery = controls::named<db::Query>("ZoekOrderQuery", HoofdDataModule->ZarnDatabase,
                                                orderzoeken::ZoekSql(orderzoeken::Klantnaam), this);
    // Typed text is a value: no "*" prefix test, case ignored.
    ZoekOrderQuery->setFilterOptions(db::FilterCaseInsensitive | db::FilterNoPartialCompare);
    ZoekOrderDS = controls::named<db::DataSource>("ZoekOrderDS", ZoekOrderQuery, this);

    auto *lay = new QVBoxLayout(this);
    auto *zoekRij = new QHBoxLayout;
    ZoekenLabel = controls::named<QLabel>("ZoekenLabel", QStringLiteral("Zoeken:"), this);
    ZoekStringMaskEdit = controls::named<QLineEdit>("ZoekStringMaskEdit", this);
    ZoekStringMaskEdit->setToolTip(QStringLiteral("Geef hier een zoekstring op"));
    onderhoud::ZetBreedte(ZoekStringMaskEdit, 24);
    controls::setUpperCase(ZoekStringMaskEdit);
    ZoekenLabel->setBuddy(ZoekStringMaskEdit);
    ZoekVeldComboBox = controls::named<QComboBox>("ZoekVeldComboBox", this);
    ZoekVeldComboBox->setToolTip(QStringLiteral("Geef hier het zoekveld op"));
    // The position in this list is the field's code: ZoekSql, InvoerVan and Filter receive the
    // index, so the item order must match what they expect. The same goes for Vergelijkingen,
    // whose index goes to Filter.
    ZoekVeldComboBox->addItems(orderzoeken::ZoekveldItems());
    VergelijkenComboBox = controls::named<QComboBox>("VergelijkenComboBox", this);
    VergelijkenComboBox->addItems(orderzoeken::Vergelijkingen());
    BitBtn1 = controls::named<QPushButton>("BitBtn1", QStringLiteral("Standaard"), this);
    zoekRij->addWidget(ZoekenLabel);
    zoekRij->addWidget(ZoekStringMaskEdit);
    zoekRij->addWidget(VergelijkenComboBox);
    zoekRij->addWidget(ZoekVeldComboBox);
    zoekRij->addWidget(BitBtn1);
    zoekRij->addStretch();
    lay->addLayout(zoekRij);

    auto *knoppen = new QHBoxLayout;
    DebiteurenDBNavigator = controls::named<controls::DBNavigator>("DebiteurenDBNavigator", this);
    DebiteurenDBNavigator->setDataSource(ZoekOrderDS);
    AfsluitenBitBtn = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    SelecterenBitBtn = controls::named<QPushButton>("SelecterenBitBtn", QStringLiteral("  &Selecteren"), this);
    // Enter is the window's (it selects unless a button has the focus).
    for (QPushButton *b : {AfsluitenBitBtn, SelecterenBitBtn, BitBtn1})
        b->setAutoDefault(false);
    knoppen->addWidget(DebiteurenDBNavigator);
    knoppen->addStretch();
    knoppen->addWidget(SelecterenBitBtn);
    knoppen->addWidget(AfsluitenBitBtn);
    lay->addLayout(knoppen);

    DebiteurenDBGrid = controls::named<controls::DBGrid>("DebiteurenDBGrid", this);
    DebiteurenDBGrid->setOptions(controls::dgTitles | controls::dgIndicator | controls::dgColLines |
                                 controls::dgRowLines | controls::dgTabs | controls::dgRowSelect |
                                 controls::dgAlwaysShowSelection);
    DebiteurenDBGrid->setReadOnly(true);
    DebiteurenDBGrid->setDataSource(ZoekOrderDS);
    // The columns are set once while the SQL changes with the search field, so the SQL of any
    // field has to return these names. Kies also reads OrderNummer from the row.
    DebiteurenDBGrid->setColumns({controls::GridColumn(QStringLiteral("ZarnDebiteurNaam"), QStringLiteral("Klantnaam"), 150),
                                  controls::GridColumn(QStringLiteral("ZarnDebiteurAdres"), QStringLiteral("Adres"), 130),
                                  controls::GridColumn(QStringLiteral("ZarnDebiteurWoonplaats"), QStringLiteral("Woonplaats"), 110),
                                  controls::GridColumn(QStringLiteral("AfleverDatum"), QStringLiteral("AfleverDatum"), 90),
                                  controls::GridColumn(QStringLiteral("OrderNummer"), QStringLiteral("OrderNummer"), 90),
                                  controls::GridColumn(QStringLiteral("Zoekveld1"), QStringLiteral("Zoekveld1"), 62),
                                  controls::GridColumn(QStringLiteral("Zoekveld2"), QStringLiteral("Zoekveld2"), 62)});
    lay->addWidget(DebiteurenDBGrid, 1);
    // Ten years of open orders: the list shows what it reads as it scrolls.
    ZetLijst(ZoekOrderQuery, DebiteurenDBGrid, {ZoekStringMaskEdit});
    ZetVasteGrootte(18);

    // Each call puts its second widget right after its first, so the calls run in tab order. That
    // order differs from the screen: VergelijkenComboBox stands next to the text but comes after
    // SelecterenBitBtn.
    setTabOrder(ZoekStringMaskEdit, ZoekVeldComboBox);
    setTabOrder(ZoekVeldComboBox, DebiteurenDBNavigator);
    setTabOrder(DebiteurenDBNavigator, DebiteurenDBGrid);
    setTabOrder(DebiteurenDBGrid, AfsluitenBitBtn);
    setTabOrder(AfsluitenBitBtn, SelecterenBitBtn);
    setTabOrder(SelecterenBitBtn, VergelijkenComboBox);
    setTabOrder(VergelijkenComboBox, BitBtn1);

    // activated reports a choice by the user and stays silent on setCurrentIndex, which is why
    // Activeer calls the slot itself. It also fires when the same item is chosen again; the text
    // is then cleared and the list reopened.
    connect(ZoekVeldComboBox, &QComboBox::activated, this, &TZoekenOrdersForm::ZoekVeldComboBoxChange);
    connect(ZoekStringMaskEdit, &QLineEdit::textChanged, this, &TZoekenOrdersForm::ZoekStringMaskEditChange);
    connect(VergelijkenComboBox, &QComboBox::activated, this, &TZoekenOrdersForm::ZoekStringMaskEditChange);
    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TZoekenOrdersForm::SelecterenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TZoekenOrdersForm::AfsluitenBitBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TZoekenOrdersForm::BitBtn1Click);
    connect(DebiteurenDBGrid, &QAbstractItemView::doubleClicked, this, &TZoekenOrdersForm::SelecterenBitBtnClick);
}

TZoekenOrdersForm::~TZoekenOrdersForm() = default;

void TZoekenOrdersForm::Activeer()
{
    // Later activations stop here: running the rest again would put the stored defaults back and
    // wipe the text being typed.
    if (m_getoond)
        return;
    m_getoond = true;
    const orderzoeken::Standaard s = orderzoeken::LeesStandaard(IniBestand);
    // An item number outside its list chooses nothing.
    ZoekVeldComboBox->setCurrentIndex(s.zoekveld < ZoekVeldComboBox->count() ? s.zoekveld : -1);
    VergelijkenComboBox->setCurrentIndex(s.vergelijking < VergelijkenComboBox->count() ? s.vergelijking : -1);
    ZoekVeldComboBoxChange();
}

void TZoekenOrdersForm::ZoekVeldComboBoxChange()
{
    // The old filter goes first, since it was built for the previous field and must not be applied
    // to the rows of the new SQL.
    ZoekOrderQuery->setFiltered(false);
    ZoekOrderQuery->setFilter(QString());
    ZoekOrderQuery->close();
    m_zoekveld = ZoekVeldComboBox->currentIndex();
    {
        // Emptying the text is no search of its own.
        const QSignalBlocker stil(ZoekStringMaskEdit);
        // The mask goes before clear(), because under a date mask an emptied edit still gives "--"
        // as its text. A mask or validator left from the previous field would also restrict what
        // can be typed for the new one.
        ZoekStringMaskEdit->setInputMask(QString());
        ZoekStringMaskEdit->setValidator(nullptr);
        ZoekStringMaskEdit->clear();
        switch (orderzoeken::InvoerVan(m_zoekveld)) {
        case orderzoeken::Invoer::Datum:
            ZoekStringMaskEdit->setInputMask(QStringLiteral("00-00-0000;_"));
            break;
        case orderzoeken::Invoer::Nummer:
            // Up to ten digits, and an empty text is valid too. setValidator takes no ownership,
            // so the edit is given as parent to free the validator.
            ZoekStringMaskEdit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), ZoekStringMaskEdit));
            break;
        case orderzoeken::Invoer::Tekst:
            break;
        }
    }
    ZoekStringMaskEdit->setFocus();
    ZoekOrderQuery->setSql(orderzoeken::ZoekSql(m_zoekveld));
    ZoekOrderQuery->open();
}

void TZoekenOrdersForm::ZoekStringMaskEditChange()
{
    if (!ZoekOrderQuery->active())
        return;
    QString tekst = ZoekStringMaskEdit->text();
    // text() leaves out the mask's blanks but keeps its separators: an empty date reads "--",
    // while the digits 1, 2, 0 read "12-0-" and go to Filter like that.
    if (!ZoekStringMaskEdit->inputMask().isEmpty() && tekst == QLatin1String("--"))
        tekst.clear(); // the date mask's separators alone: nothing typed
    const QString filter = orderzoeken::Filter(m_zoekveld, VergelijkenComboBox->currentIndex(), tekst);
    try {
        ZoekOrderQuery->setFilter(filter);
        // The expression is set before filtering is switched on; an empty one switches filtering
        // off and shows the whole list.
        ZoekOrderQuery->setFiltered(!filter.isEmpty());
    } catch (const db::DbError &) {
        // A filter the engine cannot read shows the whole list.
        ZoekOrderQuery->setFiltered(false);
        ZoekOrderQuery->setFilter(QString());
    }
}

bool TZoekenOrdersForm::Kies()
{
    int nummer = 0;
    // Read before the filter is dropped, while the current row is still the one the user sees
    // selected. 0 stands for no order: a closed or empty list leaves it so, and Kies gives false.
    if (ZoekOrderQuery->active() && !ZoekOrderQuery->isEmpty())
        nummer = ZoekOrderQuery->fieldByName(QStringLiteral("OrderNummer")).asInteger();
    ZoekOrderQuery->setFiltered(false);
    db::Table *orders = HoofdDataModule->OrderHoofdgegevensTabel;
    return nummer != 0 && orders->active() && orders->locate(QStringLiteral("OrderNummer"), nummer);
}

void TZoekenOrdersForm::BitBtn1Click()
{
    // The indexes are handed over for storing, -1 included when nothing is chosen, so reordering
    // either list changes what a stored default selects. The typed text is not kept.
    if (!orderzoeken::SchrijfStandaard(IniBestand, {ZoekVeldComboBox->currentIndex(), VergelijkenComboBox->currentIndex()}))
        FoutMelding(QStringLiteral("De instellingen konden niet worden opgeslagen in ") +
                    QDir::toNativeSeparators(IniBestand) + QStringLiteral("."));
}

// Once the query is closed, ZoekStringMaskEditChange returns at its first test, so a late change
// of the text sets no filter again.
void TZoekenOrdersForm::NaSluiten()
{
    ZoekOrderQuery->setFiltered(false);
    ZoekOrderQuery->setFilter(QString());
    if (ZoekOrderQuery->active())
        ZoekOrderQuery->close();
}
