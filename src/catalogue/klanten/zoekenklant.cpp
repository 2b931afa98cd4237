/*
 * Lets the user find a customer by two search keys and hands the chosen number back to the window
 * that asked. The constructor builds the controls and opens the window's own table on debavl in
 * search-key order. A change of either key narrows that table through PasZoekregelToe, and the
 * grid follows through the data source. Choosing a row copies its number into GekozenKlantNummer,
 * which KiesKlant reads once the modal showing has returned. Closing undoes the narrowing and
 * closes the table.
 */
#include "catalogue/klanten/zoekenklant.h"

#include "catalogue/klanten/klantregels.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/onderhoudrijen.h"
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

int KiesKlant(QWidget *eigenaar)
{
    // A QPointer turns null when the window is destroyed, so the return below then answers 0
    // instead of reading a window that is gone.
    QPointer<TZoekenDebiteurenForm> venster = controls::createForm(controls::formVariable<TZoekenDebiteurenForm>, eigenaar);
    dlg::execModal(venster);
    // The window frees itself only after this handler; its answer is still there.
    return venster && venster->Geselecteerd ? venster->GekozenKlantNummer : 0;
}

TZoekenDebiteurenForm::TZoekenDebiteurenForm(QWidget *owner)
    : TZoekLijstForm(owner)
{
    setObjectName(QStringLiteral("ZoekenDebiteurenForm"));
    setWindowTitle(QStringLiteral("Een klant zoeken"));

    DebiteurenTabel = controls::named<db::Table>("DebiteurenTabel", HoofdDataModule->ZarnDatabase,
                                                 klanten::DebiteurenTabelNaam, this);
    // PasZoekregelToe expects this option, together with the index order that is set before the
    // table opens.
    DebiteurenTabel->setFilterOptions(db::FilterCaseInsensitive);
    DebiteurenDS = controls::named<db::DataSource>("DebiteurenDS", DebiteurenTabel, this);

    auto *lay = new QVBoxLayout(this);
    auto *zoekRij = new QHBoxLayout;
    ZoekveldenLabel = controls::named<QLabel>("ZoekveldenLabel", QStringLiteral("Zoekvelden"), this);
    DebiteurenZoekveld1Edit = controls::named<QLineEdit>("DebiteurenZoekveld1Edit", this);
    DebiteurenZoekveld2Edit = controls::named<QLineEdit>("DebiteurenZoekveld2Edit", this);
    zoekRij->addWidget(ZoekveldenLabel);
    for (QLineEdit *e : {DebiteurenZoekveld1Edit, DebiteurenZoekveld2Edit}) {
        // Six characters is also the length to which ZoekSleutel cuts a proposed key.
        e->setMaxLength(6);
        onderhoud::ZetBreedte(e, 8);
        controls::setUpperCase(e);
        zoekRij->addWidget(e);
        // Both edits share one handler, which reads both texts, so it does not matter which of the
        // two changed.
        connect(e, &QLineEdit::textChanged, this, &TZoekenDebiteurenForm::ZoekveldChange);
    }
    zoekRij->addStretch();
    SelecterenBitBtn = controls::named<QPushButton>("SelecterenBitBtn", QStringLiteral("  &Selecteren"), this);
    DebiteurenDBNavigator = controls::named<controls::DBNavigator>("DebiteurenDBNavigator", this);
    DebiteurenDBNavigator->setDataSource(DebiteurenDS);
    AfsluitenBitBtn = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    // An auto-default button in a Qt dialog is pressed by Enter from another control; switching
    // this off leaves Enter to the window's own key handling.
    for (QPushButton *b : {SelecterenBitBtn, AfsluitenBitBtn})
        b->setAutoDefault(false);
    zoekRij->addWidget(SelecterenBitBtn);
    zoekRij->addWidget(DebiteurenDBNavigator);
    zoekRij->addWidget(AfsluitenBitBtn);
    lay->addLayout(zoekRij);

    DebiteurenDBGrid = controls::named<controls::DBGrid>("DebiteurenDBGrid", this);
    DebiteurenDBGrid->setOptions(controls::dgTitles | controls::dgIndicator | controls::dgColLines |
                                 controls::dgRowLines | controls::dgTabs | controls::dgRowSelect |
                                 controls::dgAlwaysShowSelection);
    DebiteurenDBGrid->setReadOnly(true);
    DebiteurenDBGrid->setDataSource(DebiteurenDS);
    DebiteurenDBGrid->setColumns({controls::GridColumn(QStringLiteral("DebiteurNummer"), QStringLiteral("Klantnummer"), 86),
                                  controls::GridColumn(QStringLiteral("DebiteurNaam"), QStringLiteral("Naam"), 252),
                                  controls::GridColumn(QStringLiteral("DebiteurStraatnaam"), QStringLiteral("Straat"), 120),
                                  controls::GridColumn(QStringLiteral("DebiteurHuisnummer"), QStringLiteral("Huisnummer"), 70),
                                  controls::GridColumn(QStringLiteral("Zoekveld1"), QStringLiteral("Zoekveld1"), 62),
                                  controls::GridColumn(QStringLiteral("Zoekveld2"), QStringLiteral("Zoekveld2"), 60)});
    lay->addWidget(DebiteurenDBGrid, 1);
    // The table, the grid and the edits are handed to the shared list window here, so all of them
    // must have been created by now.
    ZetLijst(DebiteurenTabel, DebiteurenDBGrid, {DebiteurenZoekveld1Edit, DebiteurenZoekveld2Edit});
    ZetVasteGrootte(18);
    ZetOpnieuwBijActiveren(true);
    // The pairs have to be chained in this order, each starting where the last one ended: first
    // key, second key, Selecteren, Afsluiten, grid.
    setTabOrder(DebiteurenZoekveld1Edit, DebiteurenZoekveld2Edit);
    setTabOrder(DebiteurenZoekveld2Edit, SelecterenBitBtn);
    setTabOrder(SelecterenBitBtn, AfsluitenBitBtn);
    setTabOrder(AfsluitenBitBtn, DebiteurenDBGrid);

    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TZoekenDebiteurenForm::SelecterenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TZoekenDebiteurenForm::AfsluitenBitBtnClick);
    connect(DebiteurenDBGrid, &QAbstractItemView::doubleClicked, this, &TZoekenDebiteurenForm::SelecterenBitBtnClick);

    // The index is chosen before the opening, so the rows come in search-key order at once and the
    // range on Zoekveld1 has the index it needs.
    if (!DebiteurenTabel->active()) {
        DebiteurenTabel->setIndexFieldNames(klanten::ZoekVolgorde);
        DebiteurenTabel->open();
    }
}

TZoekenDebiteurenForm::~TZoekenDebiteurenForm() = default;

// Narrows on both keys together: "JAN" with an empty second key keeps every customer whose
// Zoekveld1 begins with JAN. A database error ends here as a message, so it does not escape into
// Qt's signal delivery.
void TZoekenDebiteurenForm::ZoekveldChange()
{
    // A text can change while the table is closed, and there is nothing to narrow then.
    if (!DebiteurenTabel->active())
        return;
    try {
        klanten::PasZoekregelToe(*DebiteurenTabel, DebiteurenZoekveld1Edit->text(), DebiteurenZoekveld2Edit->text());
    } catch (const db::DbError &) {
        dlg::messageDlg(QStringLiteral("U typt ongeldige waarde(n) in."), dlg::MsgType::Warning, dlg::mbOK);
    }
}

// Refreshes first and then applies the texts still in the edits again, so the list matches what
// the user sees typed there.
void TZoekenDebiteurenForm::Activeer()
{
    if (!DebiteurenTabel->active())
        return;
    DebiteurenTabel->refresh();
    ZoekveldChange();
    DebiteurenZoekveld1Edit->setFocus();
}

// True means that GekozenKlantNummer was just filled. A closed table, an empty list or a row
// without a number gives the message and false, and leaves the earlier number as it was.
bool TZoekenDebiteurenForm::Kies()
{
    if (DebiteurenTabel->active() && !DebiteurenTabel->isEmpty()) {
        const db::Field &nummer = DebiteurenTabel->fieldByName(QStringLiteral("DebiteurNummer"));
        if (!nummer.isNull()) {
            GekozenKlantNummer = nummer.asInteger();
            return true;
        }
    }
    dlg::messageDlg(QStringLiteral("Er is geen klant geselecteerd"), dlg::MsgType::Information, dlg::mbOK);
    return false;
}

void TZoekenDebiteurenForm::NaSluiten()
{
    // The narrowing sits in two places, a range on the index and a filter, so both have to be
    // undone.
    DebiteurenTabel->cancelRange();
    DebiteurenTabel->setFiltered(false);
    DebiteurenTabel->setFilter(QString());
    DebiteurenTabel->close();
}
