/*
 * Shows a modal article list that narrows while the user types, and moves the shared ArtikelTabel
 * to the article chosen. KiesArtikel sets the restriction flags before the window appears;
 * Activeer then filters and opens ArtikelQuery, and later typing only changes the filter.
 * ArtikelQuery is the window's own table, so moving through the list leaves ArtikelTabel alone
 * until Kies takes the position over. ArtikelLijstOpties also serves the word search, which keeps
 * both lists alike apart from button text and columns.
 */
#include "catalogue/artikelen/zoekenartikel.h"

#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/uppercase.h"
#include "platform/db/db.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool KiesArtikel(QWidget *eigenaar, artikelzoeken::Beperking beperking)
{
    return zoekkeuze::Toon<TZoekenArtikelForm>(eigenaar, HoofdDataModule->ArtikelTabel, [beperking](TZoekenArtikelForm &venster) {
        // Both flags are written from the one value, so at most one is true; Geen leaves both
        // false.
        venster.AlleenSorteringen = beperking == artikelzoeken::Beperking::AlleenSorteringen;
        venster.AlleenArtikelen = beperking == artikelzoeken::Beperking::AlleenArtikelen;
    });
}

zoekkeuze::LijstOpties ArtikelLijstOpties(const QString &kiesTekst, const QList<controls::GridColumn> &kolommen)
{
    zoekkeuze::LijstOpties o;
    o.navigatorNaam = QStringLiteral("ArtikelDBNavigator");
    o.sluitNaam = QStringLiteral("AfsluitenBitBtn");
    o.gridNaam = QStringLiteral("ArtikelDBGrid");
    o.kiesTekst = kiesTekst;
    o.sluitTekst = QStringLiteral("&Afsluiten");
    o.gridOpties = controls::dgTitles | controls::dgIndicator | controls::dgColLines | controls::dgRowLines |
                   controls::dgTabs | controls::dgRowSelect | controls::dgAlwaysShowSelection;
    o.kolommen = kolommen;
    return o;
}

TZoekenArtikelForm::TZoekenArtikelForm(QWidget *owner)
    : TZoekLijstForm(owner)
{
    setObjectName(QStringLiteral("ZoekenArtikelForm"));
    setWindowTitle(QStringLiteral("Zoeken artikel"));

    ArtikelQuery = controls::named<db::Table>("ArtikelQuery", HoofdDataModule->ZarnDatabase, QStringLiteral("art.DB"), this);
    // This must be the name of the index on Omschrijving in the definition of art; it gives the
    // list its order.
    ArtikelQuery->setIndexName(QStringLiteral("OpOmschrijving"));
    // Typing BRO or bro gives the same list, also for a description stored as Brood.
    ArtikelQuery->setFilterOptions(db::FilterCaseInsensitive);
    ArtikelQueryDS = controls::named<db::DataSource>("ArtikelQueryDS", ArtikelQuery, this);

    auto *lay = new QVBoxLayout(this);
    auto *zoekRij = new QHBoxLayout;
    ArtikelOmschrijvingLabel = controls::named<QLabel>("ArtikelOmschrijvingLabel", QStringLiteral("Omschrijving"), this);
    ArtikelOmschrijvingEdit = controls::named<QLineEdit>("ArtikelOmschrijvingEdit", this);
    // Omschrijving holds 30 characters, so a longer text could not match anything.
    ArtikelOmschrijvingEdit->setMaxLength(30);
    QPalette wit = ArtikelOmschrijvingEdit->palette();
    wit.setColor(QPalette::Base, Qt::white);
    ArtikelOmschrijvingEdit->setPalette(wit);
    zoekRij->addWidget(ArtikelOmschrijvingLabel);
    zoekRij->addWidget(ArtikelOmschrijvingEdit, 1);
    lay->addLayout(zoekRij);

    const zoekkeuze::Lijst lijst = zoekkeuze::MaakLijst(
        this, lay, ArtikelQueryDS,
        ArtikelLijstOpties(QStringLiteral("  &Selecteren"),
                           {controls::GridColumn(QStringLiteral("Kode"), QStringLiteral("Kode"), 60),
                            controls::GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 215)}));
    ArtikelDBNavigator = lijst.navigator;
    SelecterenBitBtn = lijst.kiezen;
    AfsluitenBitBtn = lijst.sluiten;
    ArtikelDBGrid = lijst.grid;
    ZetLijst(ArtikelQuery, ArtikelDBGrid, {ArtikelOmschrijvingEdit});
    ZetVasteGrootte(22);
    ZetOpnieuwBijActiveren(true);
    setTabOrder(ArtikelOmschrijvingEdit, SelecterenBitBtn);
    setTabOrder(SelecterenBitBtn, AfsluitenBitBtn);
    setTabOrder(AfsluitenBitBtn, ArtikelDBGrid);

    controls::setUpperCase(ArtikelOmschrijvingEdit);
    connect(ArtikelOmschrijvingEdit, &QLineEdit::textChanged, this, &TZoekenArtikelForm::ArtikelOmschrijvingEditChange);
    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TZoekenArtikelForm::SelecterenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TZoekenArtikelForm::AfsluitenBitBtnClick);
    connect(ArtikelDBGrid, &QAbstractItemView::doubleClicked, this, &TZoekenArtikelForm::SelecterenBitBtnClick);
    // Coming back into the description from another control of the window
    // chooses the list's current article; the focus it gets on opening
    // does not count.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *oud, QWidget *nieuw) {
        // oud is null when no widget of the program had the focus, and isAncestorOf rejects a
        // widget of another window, so returning from a message box or another program does not
        // choose. Clicking from the grid into the description does.
        if (nieuw == ArtikelOmschrijvingEdit && oud && oud != nieuw && isAncestorOf(oud) && !Gesloten())
            SelecterenBitBtnClick();
    });
}

TZoekenArtikelForm::~TZoekenArtikelForm() = default;

artikelzoeken::Beperking TZoekenArtikelForm::beperking() const
{
    // AlleenSorteringen wins if a caller sets both flags.
    if (AlleenSorteringen)
        return artikelzoeken::Beperking::AlleenSorteringen;
    if (AlleenArtikelen)
        return artikelzoeken::Beperking::AlleenArtikelen;
    return artikelzoeken::Beperking::Geen;
}

void TZoekenArtikelForm::ArtikelOmschrijvingEditChange()
{
    // Text entered while the table is closed is not lost: Activeer reads the edit itself when it
    // opens the table.
    if (!ArtikelQuery->active())
        return;
    ArtikelQuery->setFilter(artikelzoeken::ZoekFilter(ArtikelOmschrijvingEdit->text(), beperking()));
    ArtikelQuery->setFiltered(true);
}

void TZoekenArtikelForm::Activeer()
{
    if (!ArtikelQuery->active()) {
        // The filter is set before open, so the list starts out narrowed instead of showing all
        // articles first.
        ArtikelQuery->setFilter(artikelzoeken::ZoekFilter(ArtikelOmschrijvingEdit->text(), beperking()));
        ArtikelQuery->setFiltered(true);
        ArtikelQuery->open();
    } else {
        // On a table that is already open the filter is built anew, because the text or the flags
        // may have changed since the last time.
        ArtikelOmschrijvingEditChange();
    }
    ArtikelOmschrijvingEdit->setFocus();
}

bool TZoekenArtikelForm::Kies() { return zoekkeuze::ZetTabelOp(*HoofdDataModule->ArtikelTabel, *ArtikelQuery); }
