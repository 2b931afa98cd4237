/*
 * Lists customer agreements from a joined query, narrows them by two search texts, and moves a
 * target table to the row picked. Activeer opens the query and applies the texts, ZoekveldChange
 * filters again when a text changes, Kies finds the picked pair in the target table, and NaSluiten
 * closes the query. The pick is passed on as the position of that table, doel in the options. The
 * two derived windows differ in their options and object name, and their SQL has to select the
 * fields that Kies reads.
 */
#include "catalogue/kortingperklant/kortingzoeken.h"

#include "catalogue/kortingperklant/kortingperklantregels.h"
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

TZoekenKortingPerKlantForm::TZoekenKortingPerKlantForm(QWidget *owner, const Opties &opties)
    : TZoekLijstForm(owner), m_opties(opties)
{
    setWindowTitle(opties.titel);

    ZoekQuery = controls::named<db::Query>("ZoekQuery", this);
    ZoekQuery->setSession(HoofdDataModule->ZarnSession);
    ZoekQuery->setDatabase(HoofdDataModule->ZarnDatabase);
    ZoekQuery->setSql(opties.sql);
    // The search fields are set to upper case, so without this option a name stored as "Jansen"
    // would not match the typed "JANSEN".
    ZoekQuery->setFilterOptions(db::FilterCaseInsensitive);
    ZoekDS = controls::named<db::DataSource>("ZoekDS", ZoekQuery, this);

    auto *lay = new QVBoxLayout(this);
    auto *zoekRij = new QHBoxLayout;
    ZoekveldenLabel = controls::named<QLabel>("ZoekveldenLabel", QStringLiteral("Klant zoekvelden"), this);
    DebiteurenZoekveld1Edit = controls::named<QLineEdit>("DebiteurenZoekveld1Edit", this);
    DebiteurenZoekveld2Edit = controls::named<QLineEdit>("DebiteurenZoekveld2Edit", this);
    zoekRij->addWidget(ZoekveldenLabel);
    for (QLineEdit *e : {DebiteurenZoekveld1Edit, DebiteurenZoekveld2Edit}) {
        e->setMaxLength(30);
        e->setFixedWidth(180);
        controls::setUpperCase(e);
        zoekRij->addWidget(e);
        connect(e, &QLineEdit::textChanged, this, &TZoekenKortingPerKlantForm::ZoekveldChange);
    }
    zoekRij->addStretch();
    lay->addLayout(zoekRij);

    zoekkeuze::LijstOpties lijst;
    lijst.navigatorNaam = opties.navigatorNaam;
    lijst.gridNaam = opties.gridNaam;
    lijst.kiesTekst = QStringLiteral("  &Selecteren");
    lijst.sluitNaam = QStringLiteral("AfsluitenBitBtn");
    lijst.sluitTekst = QStringLiteral("&Afsluiten");
    lijst.gridOpties = controls::dgTitles | controls::dgIndicator | controls::dgColLines | controls::dgRowLines |
                       controls::dgRowSelect | controls::dgAlwaysShowSelection;
    lijst.kolommen = opties.kolommen;
    const zoekkeuze::Lijst l = zoekkeuze::MaakLijst(this, lay, ZoekDS, lijst);
    Navigator = l.navigator;
    SelecterenBitBtn = l.kiezen;
    AfsluitenBitBtn = l.sluiten;
    Grid = l.grid;
    ZetLijst(ZoekQuery, Grid, {DebiteurenZoekveld1Edit, DebiteurenZoekveld2Edit});
    ZetOpnieuwBijActiveren(true);
    ZetVasteGrootte(18);

    setTabOrder(DebiteurenZoekveld1Edit, DebiteurenZoekveld2Edit);
    setTabOrder(DebiteurenZoekveld2Edit, SelecterenBitBtn);
    setTabOrder(SelecterenBitBtn, AfsluitenBitBtn);
    setTabOrder(AfsluitenBitBtn, Grid);

    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TZoekenKortingPerKlantForm::SelecterenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TZoekenKortingPerKlantForm::AfsluitenBitBtnClick);
    connect(Grid, &QAbstractItemView::doubleClicked, this, &TZoekenKortingPerKlantForm::SelecterenBitBtnClick);
}

TZoekenKortingPerKlantForm::~TZoekenKortingPerKlantForm() = default;

void TZoekenKortingPerKlantForm::ZoekveldChange()
{
    if (!ZoekQuery->active())
        return;
    const QString filter =
        kortingperklant::ZoekFilter(DebiteurenZoekveld1Edit->text(), DebiteurenZoekveld2Edit->text());
    try {
        // With both fields empty the filter is switched off instead of being set to an empty text.
        // Otherwise only the filled fields take part: a place alone gives one condition, without "
        // AND ".
        if (filter.isEmpty()) {
            ZoekQuery->setFiltered(false);
            return;
        }
        // The new text goes in before the filter is switched on, so that the text of an earlier
        // search is not applied first.
        ZoekQuery->setFilter(filter);
        ZoekQuery->setFiltered(true);
    } catch (const db::DbError &) {
        dlg::messageDlg(QStringLiteral("U typt ongeldige waarde(n) in."), dlg::MsgType::Warning, dlg::mbOK);
    }
}

void TZoekenKortingPerKlantForm::Activeer()
{
    if (!ZoekQuery->active())
        ZoekQuery->open();
    // Has to follow open(), as ZoekveldChange does nothing on a closed query. Texts of the
    // previous search can still be in the fields while NaSluiten switched the filter off, so it is
    // set again here.
    ZoekveldChange();
    DebiteurenZoekveld1Edit->setFocus();
}

// Gives false when there is no row to pick or no open table to move, and also when the target
// table does not have the pair. The two values stand in the same order as the field names given to
// locate.
bool TZoekenKortingPerKlantForm::Kies()
{
    if (!ZoekQuery->active() || ZoekQuery->isEmpty() || !m_opties.doel || !m_opties.doel->active())
        return false;
    const QVariant klant = ZoekQuery->fieldByName(QStringLiteral("DebiteurNummer")).value();
    const QVariant kode = ZoekQuery->fieldByName(m_opties.kodeVeld).value();
    m_opties.doel->first();
    return m_opties.doel->locate(QStringLiteral("DebiteurNummer;") + m_opties.kodeVeld, QVariantList{klant, kode},
                                 db::LocateCaseInsensitive);
}

void TZoekenKortingPerKlantForm::NaSluiten()
{
    ZoekQuery->setFiltered(false);
    // Closing makes the next Activeer open the query again, and so read rows added or changed
    // since.
    ZoekQuery->close();
}

namespace {

using controls::GridColumn;

} // namespace

// The joins are inner ones: an agreement whose article is not in Art, or whose customer is not in
// DebAvl, does not appear in the list. ArtikelKode is read from the query and searched in the
// target table, so the name has to exist in both. The table pointer is taken from HoofdDataModule
// while the window is built, so the data module has to exist by then.
TZoekenKortingPerKlantPerArtikelForm::TZoekenKortingPerKlantPerArtikelForm(QWidget *owner)
    : TZoekenKortingPerKlantForm(
          owner,
          {QStringLiteral("Zoeken Kortingen per klant/artikel"),
           QStringLiteral("SELECT Debkrtar.DebiteurNummer, DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, "
                          "Debkrtar.ArtikelKode, Art.Omschrijving FROM Art, Debkrtar, DebAvl "
                          "WHERE Art.Kode = Debkrtar.Artikelkode AND Debkrtar.DebiteurNummer = DebAvl.DebiteurNummer "
                          "ORDER BY DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, Art.Omschrijving"),
           HoofdDataModule->DebiteurenKortingPerArtikelTabel,
           QStringLiteral("ArtikelKode"),
           {GridColumn(QStringLiteral("DebiteurNummer"), QStringLiteral("Klantnummer"), 80),
            GridColumn(QStringLiteral("DebiteurNaam"), QStringLiteral("Naam"), 184),
            GridColumn(QStringLiteral("DebiteurWoonplaats"), QStringLiteral("Woonplaats"), 150),
            GridColumn(QStringLiteral("ArtikelKode"), QStringLiteral("Artikelkode"), 80),
            GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 200)},
           QStringLiteral("KortingenDBNavigator"),
           QStringLiteral("KortingenDBGrid")})
{
    setObjectName(QStringLiteral("ZoekenKortingPerKlantPerArtikelForm"));
}

// The grid leaves out the customer number, but the query still has to select it, as Kies reads
// DebiteurNummer from it. A customer with discounts for three groups takes three rows, ordered by
// the description of the group.
TZoekenKortingPerKlantPerArtikelgroepForm::TZoekenKortingPerKlantPerArtikelgroepForm(QWidget *owner)
    : TZoekenKortingPerKlantForm(
          owner,
          {QStringLiteral("Zoeken Kortingen per klant/artikelgroep"),
           QStringLiteral("SELECT Debkrtag.DebiteurNummer, DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, "
                          "Debkrtag.ArtikelgroepKode, ArtGpn.Omschrijving FROM ArtGpn, Debkrtag, DebAvl "
                          "WHERE ArtGpn.Kode = Debkrtag.Artikelgroepkode "
                          "AND Debkrtag.DebiteurNummer = DebAvl.DebiteurNummer "
                          "ORDER BY DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, ArtGpn.Omschrijving"),
           HoofdDataModule->DebiteurenKortingPerArtikelgroepTabel,
           QStringLiteral("ArtikelgroepKode"),
           {GridColumn(QStringLiteral("DebiteurNaam"), QStringLiteral("Klantnaam"), 184),
            GridColumn(QStringLiteral("DebiteurWoonplaats"), QStringLiteral("Woonplaats"), 184),
            GridColumn(QStringLiteral("ArtikelgroepKode"), QStringLiteral("Artikelgroepkode"), 85),
            GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 242)},
           QStringLiteral("KortingenDBNavigator"),
           QStringLiteral("KortingenDBGrid")})
{
    setObjectName(QStringLiteral("ZoekenKortingPerKlantPerArtikelgroepForm"));
}
