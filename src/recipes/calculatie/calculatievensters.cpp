/*
 * Lets the user choose an article and a number of pieces, and runs a calculation on that article's
 * recipe. TBerekeningVenster does the work; the form classes at the end only fill a
 * BerekeningOpties with the texts, the tables and the function to call. A code typed or found by
 * the search changes ArtikelNummerEdit, and that change brings up the description. Uitvoeren
 * checks the input, puts the recipe tables on the article and calls the function from the options.
 * The tables are kept in use from construction to destruction.
 */
#include "recipes/calculatie/calculatievensters.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "core/algemeen/routines.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/form.h"
#include "platform/controls/numberkeys.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"
#include "recipes/calculatie/calculatieontwerpen.h"

#include <QEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TBerekeningVenster::TBerekeningVenster(const BerekeningOpties &opties, QWidget *owner)
    : TAfdrukDialoog(opties.titel, owner), m_opties(opties)
{
    using controls::named;
    // Comes before the code field is connected, because artikelGewijzigd looks the code up in
    // ArtikelTabel, which must be in use by then.
    for (db::Table *t : opties.tabellen)
        m_gebruiken.Voeg(NeemInGebruik(t));

    // The code, its search and the article's description on one row.
    const int rij = selectieLayout()->rowCount();
    auto *codeLabel = new QLabel(opties.codeLabel, SelectiePanel);
    ArtikelNummerEdit = named<QLineEdit>("ArtikelNummerEdit", SelectiePanel);
    ArtikelNummerEdit->setMinimumWidth(80);
    ArtikelNummerEdit->setMaximumWidth(90);
    codeLabel->setBuddy(ArtikelNummerEdit);
    ZoekenArtikelSpeedButton = named<QPushButton>("ZoekenArtikelSpeedButton", QStringLiteral("..."), SelectiePanel);
    ZoekenArtikelSpeedButton->setAutoDefault(false);
    ZoekenArtikelSpeedButton->setFocusPolicy(Qt::NoFocus);
    ZoekenArtikelSpeedButton->setMaximumWidth(32);
    ArtikelOmschrijvingEdit = named<QLineEdit>("ArtikelOmschrijvingEdit", SelectiePanel);
    ArtikelOmschrijvingEdit->setReadOnly(true);
    ArtikelOmschrijvingEdit->setFocusPolicy(Qt::NoFocus);
    ArtikelOmschrijvingEdit->setMinimumWidth(220);
    auto *artikel = new QHBoxLayout;
    artikel->addWidget(ArtikelNummerEdit);
    artikel->addWidget(ZoekenArtikelSpeedButton);
    artikel->addWidget(ArtikelOmschrijvingEdit, 1);
    selectieLayout()->addWidget(codeLabel, rij, 0);
    selectieLayout()->addLayout(artikel, rij, 1);
    // Without alleenCijfers no event filter is installed, so a double click on the code then keeps
    // the line edit's usual effect.
    if (opties.alleenCijfers) {
        controls::DigitKeyFilter::install(ArtikelNummerEdit);
        ArtikelNummerEdit->installEventFilter(this);
    }

    AantalEenhedenEdit = voegGetalToe(QStringLiteral("AantalEenhedenEdit"), QStringLiteral("Aantal eenheden"), QString());
    AantalEenhedenEdit->setMaximumWidth(90);
    // The count's row is the last one added and rows are numbered from 0: with 5 rows in the
    // layout, "stuks" goes in row 4, column 2, beside the count.
    selectieLayout()->addWidget(new QLabel(QStringLiteral("stuks"), SelectiePanel), selectieLayout()->rowCount() - 1,
                                2);
    // A quantity of dough in grams: not offered.
    HoeveelheidEdit = named<QLineEdit>("HoeveelheidEdit", SelectiePanel);
    HoeveelheidEdit->setEnabled(false);
    HoeveelheidEdit->hide();
    selectieLayout()->setColumnStretch(1, 1);

    SchermRadioButton->setChecked(true);
    setTabOrder(ArtikelNummerEdit, AantalEenhedenEdit);
    // textChanged also fires for setText, so a code put in by the search gets its description in
    // the same way as a typed one.
    connect(ArtikelNummerEdit, &QLineEdit::textChanged, this, &TBerekeningVenster::artikelGewijzigd);
    connect(ZoekenArtikelSpeedButton, &QPushButton::clicked, this, &TBerekeningVenster::ZoekenArtikelSpeedButtonClick);
    ArtikelNummerEdit->setFocus();
}

TBerekeningVenster::~TBerekeningVenster()
{
    m_gebruiken.GeefTerug();
}

// An empty text, or one that is no whole number, gives a null QVariant. Its string is empty, so
// the description of an earlier code does not stay behind.
void TBerekeningVenster::artikelGewijzigd()
{
    bool ok = false;
    const int kode = ArtikelNummerEdit->text().trimmed().toInt(&ok);
    const QVariant oms = ok ? HoofdDataModule->ArtikelTabel->lookup(QStringLiteral("Kode"), kode,
                                                                     QStringLiteral("Omschrijving"))
                            : QVariant();
    ArtikelOmschrijvingEdit->setText(oms.toString());
}

void TBerekeningVenster::ZoekenArtikelSpeedButtonClick()
{
    // The chosen article is read from the current record of ArtikelTabel. Without a choice the
    // code in the field stays as it was.
    if (KiesArtikel(this))
        ArtikelNummerEdit->setText(
            QString::number(HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asInteger()));
}

bool TBerekeningVenster::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so the line edit does not also select the word under the
    // mouse.
    if (watched == ArtikelNummerEdit && event->type() == QEvent::MouseButtonDblClick) {
        ZoekenArtikelSpeedButtonClick();
        return true;
    }
    return TAfdrukDialoog::eventFilter(watched, event);
}

void TBerekeningVenster::Uitvoeren()
{
    // The per-piece values divide by the count: it must be above 0.
    const auto geenAantal = [this] {
        // Written as !(n > 0) and not as n <= 0, so that a NaN is refused as well. 0 and -5 are
        // refused, 0.5 passes.
        bool ok = false;
        const double n = fmt::parseNumber(AantalEenhedenEdit->text().trimmed(), &ok);
        return !ok || !(n > 0);
    };
    if (!ControleerInvoer({
            {[this] { return IsGeenGeheelGetal(ArtikelNummerEdit); }, QStringLiteral("U moet een geldige kode opgeven."),
             ArtikelNummerEdit},
            {geenAantal, drogestof::OngeldigAantal, AantalEenhedenEdit},
        }))
        return;
    // Both texts have passed the checks above, so they are converted here without looking at a
    // success flag.
    const int kode = ArtikelNummerEdit->text().trimmed().toInt();
    const double aantal = fmt::parseNumber(AantalEenhedenEdit->text().trimmed());
    THoofddatamodule *dm = HoofdDataModule;
    // findKey does more than test: it moves ReceptenTabel to the article's recipe. The refresh of
    // the ingredients below must come after it, since the calculation takes its rows from
    // ReceptenIngredientenTabel.
    if (!dm->ReceptenTabel->findKey({kode})) {
        dlg::messageDlg(m_opties.geenRecept, dlg::MsgType::Information, dlg::mbOK);
        ArtikelNummerEdit->setFocus();
        return;
    }
    dm->ReceptenIngredientenTabel->refresh();
    // Only a CalculatieFout becomes a message here; a DbError goes on to the caller of Uitvoeren.
    try {
        m_opties.uitvoeren(this, kode, aantal,
                           naarScherm() ? QStringLiteral("Preview") : QStringLiteral("Printen"));
    } catch (const drogestof::CalculatieFout &f) {
        if (f.soort == drogestof::MeldingSoort::Fout)
            FoutMelding(f.melding);
        else
            dlg::messageDlg(f.melding, dlg::MsgType::Information, dlg::mbOK);
    }
}

// The options come from a lambda called in the initializer list, because the base class needs them
// complete before this constructor's body runs. The lambda uses no member of the window, which
// does not exist yet, but HoofdDataModule must.
TDrogestofBerekeningForm::TDrogestofBerekeningForm(QWidget *owner)
    : Venster(
          [] {
              THoofddatamodule *dm = HoofdDataModule;
              BerekeningOpties o;
              o.titel = QStringLiteral("Productielijst");
              o.codeLabel = QStringLiteral("PLU-kode");
              o.geenRecept = QStringLiteral("Er is geen recept van dit product ingevoerd, de productielijst kan niet "
                                            "worden uitgevoerd!");
              o.tabellen = {dm->GrondstoffenTabel, dm->ArtikelTabel, dm->ReceptenTabel, dm->ReceptenIngredientenTabel};
              o.uitvoeren = UitvoerenDrogeStofBerekening;
              return o;
          }(),
          owner)
{
}

TPrijscalculatieBanketForm::TPrijscalculatieBanketForm(QWidget *owner)
    : Venster(
          [] {
              THoofddatamodule *dm = HoofdDataModule;
              BerekeningOpties o;
              o.titel = QStringLiteral("Calculatie");
              o.codeLabel = QStringLiteral("Plu-kode");
              // Switches on both the digit filter and the double click that opens the search.
              o.alleenCijfers = true;
              o.geenRecept = QStringLiteral("Er is geen recept van het product ingevoerd, de calculatie kan niet "
                                            "worden uitgevoerd!");
              o.tabellen = {dm->ArtikelTabel, dm->ReceptenTabel, dm->ReceptenIngredientenTabel};
              o.uitvoeren = UitvoerenPrijsCalculatie;
              return o;
          }(),
          owner)
{
}
