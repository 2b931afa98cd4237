/*
 * Searches article descriptions on words when the user asks for it, not at each keystroke.
 * StartBitBtnClick splits the text, warns about too many words and has ZoekOpWoorden rerun
 * ArtikelQuery, whose rows reach the grid through ArtikelQueryDS. Kies then takes the current row
 * over into ArtikelTabel and closes the query. formKeyDown routes Enter by focus, so the keyboard
 * ends up in the same handlers as the buttons and the double click.
 */
#include "catalogue/artikelen/zoekenartikeloptekst.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/artikelen/zoekregels.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/db.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool ZoekArtikelOpTekst(QWidget *eigenaar) { return zoekkeuze::Toon<TZoekenArtikelOpTekstForm>(eigenaar, HoofdDataModule->ArtikelTabel); }

TZoekenArtikelOpTekstForm::TZoekenArtikelOpTekstForm(QWidget *owner) : TZoekLijstForm(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("ZoekenArtikelOpTekstForm"));
    setWindowTitle(QStringLiteral("Zoeken artikel op tekst"));

    // The query gets its text here; ZoekOpWoorden fills in the five parameters and opens it.
    ArtikelQuery = controls::named<db::Query>("ArtikelQuery", HoofdDataModule->ZarnDatabase, artikelzoeken::WoordZoekSql(), this);
    ArtikelQueryDS = controls::named<db::DataSource>("ArtikelQueryDS", ArtikelQuery, this);

    auto *lay = new QVBoxLayout(this);
    auto *zoek = new QGridLayout;
    Label1 = controls::named<QLabel>("Label1", QStringLiteral("Omschrijving"), this);
    Label2 = controls::named<QLabel>("Label2", QStringLiteral("Geef max. 5 zoekarg. in gescheiden door een spatie"), this);
    OmschrijvingZoekveldEdit = controls::named<QLineEdit>("OmschrijvingZoekveldEdit", this);
    StartBitBtn = controls::named<QPushButton>("StartBitBtn", QStringLiteral("Start &zoeken"), this);
    zoek->addWidget(Label1, 0, 0);
    zoek->addWidget(OmschrijvingZoekveldEdit, 0, 1);
    zoek->addWidget(StartBitBtn, 0, 2);
    zoek->addWidget(Label2, 1, 1, 1, 2);
    zoek->setColumnStretch(1, 1);
    lay->addLayout(zoek);

    // Without this Qt could make the button the dialog's default and let Enter press it, past the
    // choice formKeyDown makes by focus.
    StartBitBtn->setAutoDefault(false);
    // VerkoopPrijs is the alias that WoordZoekSql gives the column, so the two names have to
    // change together.
    controls::GridColumn prijs(QStringLiteral("VerkoopPrijs"), QStringLiteral("VerkoopPrijs"), 98);
    prijs.displayFormat = QStringLiteral("0.00");
    const zoekkeuze::Lijst lijst = zoekkeuze::MaakLijst(
        this, lay, ArtikelQueryDS,
        ArtikelLijstOpties(QStringLiteral("&Selecteren"),
                           {controls::GridColumn(QStringLiteral("Kode"), QStringLiteral("Kode"), 60),
                            controls::GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 344), prijs}));
    ArtikelDBNavigator = lijst.navigator;
    SelecterenBitBtn = lijst.kiezen;
    AfsluitenBitBtn = lijst.sluiten;
    ArtikelDBGrid = lijst.grid;
    ZetLijst(ArtikelQuery, ArtikelDBGrid, {});
    ZetVasteGrootte(18);
    setTabOrder(OmschrijvingZoekveldEdit, StartBitBtn);
    setTabOrder(StartBitBtn, SelecterenBitBtn);
    setTabOrder(SelecterenBitBtn, AfsluitenBitBtn);
    setTabOrder(AfsluitenBitBtn, ArtikelDBGrid);

    connect(StartBitBtn, &QPushButton::clicked, this, &TZoekenArtikelOpTekstForm::StartBitBtnClick);
    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TZoekenArtikelOpTekstForm::SelecterenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TZoekenArtikelOpTekstForm::AfsluitenBitBtnClick);
    connect(ArtikelDBGrid, &QAbstractItemView::doubleClicked, this, &TZoekenArtikelOpTekstForm::SelecterenBitBtnClick);
}

TZoekenArtikelOpTekstForm::~TZoekenArtikelOpTekstForm() = default;

void TZoekenArtikelOpTekstForm::StartBitBtnClick()
{
    const artikelzoeken::ZoekWoorden woorden = artikelzoeken::SplitsWoorden(OmschrijvingZoekveldEdit->text());
    // The message does not end the search: for "a b c d e f" the user sees it and then gets the
    // articles with a, b, c and d.
    if (woorden.teVeel)
        dlg::messageDlg(artikelzoeken::TeVeelWoordenMelding(), dlg::MsgType::Information, dlg::mbOK);
    artikelzoeken::ZoekOpWoorden(*ArtikelQuery, woorden);
}

bool TZoekenArtikelOpTekstForm::Kies()
{
    const bool gekozen = zoekkeuze::ZetTabelOp(*HoofdDataModule->ArtikelTabel, *ArtikelQuery);
    // Closing must wait until the position is taken, since a closed query has no current row. It
    // happens also when nothing was chosen; the next search opens the query again.
    ArtikelQuery->close();
    return gekozen;
}

bool TZoekenArtikelOpTekstForm::formKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QWidget *f = focusWidget();
    // A focused button goes first, so Enter on AfsluitenBitBtn presses that button instead of
    // starting a search. The grid test includes its children because the focus may sit on a widget
    // inside it, and without any focus widget the search starts.
    if (auto *knop = qobject_cast<QPushButton *>(f))
        knop->click();
    else if (f == ArtikelDBGrid || (f && ArtikelDBGrid->isAncestorOf(f)))
        SelecterenBitBtnClick();
    else
        StartBitBtnClick();
    return true;
}

void TZoekenArtikelOpTekstForm::Activeer() { OmschrijvingZoekveldEdit->setFocus(); }
