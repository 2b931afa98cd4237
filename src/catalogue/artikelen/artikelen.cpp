/*
 * Builds the article maintenance window over the shared article table and decides which articles
 * may be added, changed or deleted in it. The constructor fills in the options and the rows, has
 * the base form build the window, and only then adjusts the widgets this produced. The overridden
 * methods put this window's rules into the base form's modes: they give a new article its number,
 * check the fields, complete the record and refuse sortings. Every change of a price or VAT code
 * on the screen leads to a new gross profit, including the steps of the spin buttons, which write
 * both the record and the edit.
 */
#include "catalogue/artikelen/artikelen.h"

#include "catalogue/artikelen/artikelregels.h"
#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/artikelen/zoekenartikeloptekst.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/hoofdvenster/hoofdvensteromgeving.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/alignedit.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QColor kMoneyGreen(192, 220, 192);

// True only for Yes; any other way out of the question counts as a refusal.
bool vraag(const QString &tekst)
{
    return dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes;
}

// Puts a spin button (up and down, named "Omhoog" and "Omlaag") beside a
// price edit, in the edit's place in its rows.
QWidget *plaatsSpinKnop(QWidget *venster, QLineEdit *edit, const char *naam)
{
    QWidget *ouder = edit->parentWidget();
    auto *houder = new QWidget(ouder);
    auto *spin = controls::named<QWidget>(naam, houder);
    auto *knoppen = new QVBoxLayout(spin);
    knoppen->setContentsMargins(0, 0, 0, 0);
    knoppen->setSpacing(0);
    // The constructor finds the two buttons again by these names to connect them, so the names
    // must stay the same on both sides.
    for (const auto &[knopNaam, pijl] : {std::pair{"Omhoog", Qt::UpArrow}, std::pair{"Omlaag", Qt::DownArrow}}) {
        auto *k = controls::named<QToolButton>(knopNaam, spin);
        k->setArrowType(pijl);
        // Without focus of their own the buttons leave the cursor in the price edit while they are
        // clicked.
        k->setFocusPolicy(Qt::NoFocus);
        k->setFixedSize(18, 11);
        knoppen->addWidget(k);
    }
    // The edit may stand in any form layout of the window, so all are searched. This has to come
    // before the edit joins the new row below: joining takes it out of its old layout, and its
    // place could no longer be found. replaceWidget hands the old layout item to the caller, which
    // must delete it.
    for (QFormLayout *rijen : venster->findChildren<QFormLayout *>())
        if (rijen->indexOf(edit) >= 0) {
            delete rijen->replaceWidget(edit, houder);
            break;
        }
    auto *lay = new QHBoxLayout(houder);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(edit);
    lay->addWidget(spin);
    lay->addStretch();
    return spin;
}

} // namespace

TOnderhoudArtikelenForm::TOnderhoudArtikelenForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud artikelen"));
    // CustomizeWindowHint drops the default title bar hints, so there is a title but no close,
    // minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    THoofddatamodule *dm = HoofdDataModule;
    GebruikTabel(dm->ArtikelGroepenTabel);
    // Read once, so rates changed while the window is open do not reach its gross profit.
    m_btw = prijsregel::LeesBTWInstellingen(*dm->ZarnBedrijfDatabase, HuidigBedrijfsNummer);

    OnderhoudOpties o;
    o.numeriekeSleutel = true;
    o.zoekenBijTypen = false;
    o.legeSleutelIsNieuw = false;
    // Asked by WijzigenBitBtnClick itself, which first refuses sortings.
    o.vraagVoorToevoegen = false;
    // Still needed with the base form's own question off: WijzigenBitBtnClick takes its text from
    // Opties().
    o.toevoegenVraag = QStringLiteral("Dit artikel komt nog niet voor in de artikeltabel.\r\rWilt u deze nu toevoegen?");
    o.zoekenKnop = true;
    o.verwijderVraag = QStringLiteral("Wilt u het artikel verwijderen ?");
    o.dubbeleSleutelMelding = QStringLiteral("Het opgegeven nummer bestaat al.");
    // Any other failure says what it is.
    o.opslaanFoutMelding.clear();
    o.sluitWeigering = QStringLiteral("U heeft het record niet opgeslagen");
    o.zoekVeldUitBijWijzigen = true;
    o.navigatorNaam = QStringLiteral("ArtikelDBNavigator");
    // Nine buttons and the navigator in a row would not fit 800 pixels.
    o.knoppenOpzij = true;
    ZetOnderhoud(dm->ArtikelTabel, QStringLiteral("Kode"), o);

    using namespace onderhoud;
    // With every window within reach the general fields go on a tab of
    // their own, beside the production fields; without, the window is as
    // it always was.
    m_productie = hfd::platform::allCommands();
    QList<Rij> rijen{Sleutel(QStringLiteral("Kode")).MetLengte(8)};
    if (m_productie)
        rijen << Tab("AlgemeenTabSheet", QStringLiteral("Al&gemeen"));
    // The two Einde() rows at the end pair with Paneel and Groep, so keep them in balance when
    // rows are added.
    rijen << QList<Rij>{
                    Paneel("ArtikelGegevensPanel"),
                    Groep("AlgemeenGroupBox", QStringLiteral("Algemeen")),
                    Edit(QStringLiteral("Omschrijving"), "ArtikelOmschrijvingDBEdit", QStringLiteral("Omschrijving")),
                    Opzoek(QStringLiteral("Subgroep"), "ArtikelgroepenkodeDBComboBox", QStringLiteral("Artikelgroepkode"),
                           dm->ArtikelGroepenDS, QStringLiteral("Kode"), QStringLiteral("Omschrijving")),
                    Keuzelijst(QStringLiteral("Eenheid"), "ArtikelEenheidDBComboBox", QStringLiteral("Eenheid"),
                               {QStringLiteral("stuks"), QStringLiteral("gewicht")}),
                    Keuzelijst(QStringLiteral("Btw (H/L/N)"), "ArtikelBTWDBComboBox", QStringLiteral("BTW"),
                               {QStringLiteral("H"), QStringLiteral("L"), QStringLiteral("N")}),
                    Getal(QStringLiteral("Kostprijs"), "ArtikelKostprijsDBEdit", QStringLiteral("Kostprijs"),
                          QStringLiteral("0.00"))
                        .MetLengte(8),
                    Getal(QStringLiteral("Verkoopprijs"), "ArtikelVerkoopprijsDBEdit", QStringLiteral("Verkoopprijs"),
                          QStringLiteral("#,###0.00"))
                        .MetLengte(8),
                    Edit(QStringLiteral("Reknr. omzet"), "ArtikelRekeningNrOmzetDBEdit",
                         QStringLiteral("RekeningNrOmzet"))
                        .MetLengte(8),
                    Vrij(QStringLiteral("Bruto winst"),
                         [this](QWidget *ouder) {
                             // The member stays null until this function has run, which is why
                             // BrutoWinstBerekening tests it first. The edit is bound to no field:
                             // it shows a calculated figure that is not stored.
                             BrutoWinstPercAlignEdit = controls::named<TAlignEdit>("BrutoWinstPercAlignEdit", ouder);
                             BrutoWinstPercAlignEdit->setReadOnly(true);
                             BrutoWinstPercAlignEdit->setFocusPolicy(Qt::NoFocus);
                             BrutoWinstPercAlignEdit->setAlignment(Qt::AlignRight);
                             BrutoWinstPercAlignEdit->setFixedWidth(70);
                             BrutoWinstPercAlignEdit->setText(QStringLiteral("0,00"));
                             return BrutoWinstPercAlignEdit;
                         })
                        .MetEenheid(QStringLiteral("%")),
                    Einde(),
                    Einde(),
                };
    if (m_productie)
        rijen << QList<Rij>{
            Tab("ProductieTabSheet", QStringLiteral("&Productie")),
            Paneel("ProductieGegevensPanel"),
            Groep("ProductieGroupBox", QStringLiteral("Productie")),
            Edit(QStringLiteral("Droge stof"), "ArtikelDrogestofDBEdit", QStringLiteral("Drogestof"))
                .Breedte(8)
                .MetEenheid(QStringLiteral("gram per eenheid")),
            Getal(QStringLiteral("Gistverlies"), "ArtikelGistverliesDBEdit", QStringLiteral("Gistverlies"))
                .Breedte(8)
                .MetEenheid(QStringLiteral("%")),
            Getal(QStringLiteral("Afweegspeling"), "ArtikelAfweegspelingDBEdit", QStringLiteral("Afweegspeling"))
                .Breedte(8)
                .MetEenheid(QStringLiteral("%")),
            Edit(QStringLiteral("Bevat artikel"), "ArtikelBevatKodeDBEdit", QStringLiteral("BevatKode")).Breedte(8),
            Getal(QStringLiteral("Aantal"), "ArtikelBevatAantalDBEdit", QStringLiteral("BevatAantal"))
                .Breedte(8)
                .MetEenheid(QStringLiteral("per eenheid")),
            Memo(QStringLiteral("Etikettekst"), "ArtikelEtiketDBMemo", QStringLiteral("Etiket")),
            Einde(),
            Einde(),
        };
    // Veld() can find the widgets named in the rows only after this call, so everything that
    // adjusts or connects them stands below it.
    BouwVenster(dm->ArtikelDS, rijen);

    // The record's key, bound but never shown: the search field carries it.
    auto *kode = controls::named<controls::DBEdit>("ArtikelKodeDBEdit", this);
    kode->setDataSource(dm->ArtikelDS);
    kode->setDataField(QStringLiteral("Kode"));
    kode->hide();

    // The unit may be typed freely besides the two choices. NoInsert keeps typed text out of the
    // list, and without a completer the text is not filled in to "stuks" or "gewicht" while
    // typing.
    auto *eenheid = Veld<QComboBox>("ArtikelEenheidDBComboBox");
    eenheid->setEditable(true);
    eenheid->setInsertPolicy(QComboBox::NoInsert);
    eenheid->setCompleter(nullptr);

    // "Zoeken op &tekst" stands with the buttons, after "&Zoeken".
    ZoekenOpTekstBitBtn = controls::named<QPushButton>("ZoekenOpTekstBitBtn", QStringLiteral("Zoeken op &tekst"), this);
    ZoekenOpTekstBitBtn->setAutoDefault(false);
    ZoekenOpTekstBitBtn->setFocusPolicy(Qt::TabFocus);
    // The row that holds "&Zoeken" was made by the base form, so it is looked up by its contents
    // instead of by a name.
    for (QBoxLayout *rij : findChildren<QBoxLayout *>()) {
        const int plek = rij->indexOf(ZoekenBitBtn);
        if (plek >= 0) {
            rij->insertWidget(plek + 1, ZoekenOpTekstBitBtn);
            break;
        }
    }
    connect(ZoekenOpTekstBitBtn, &QPushButton::clicked, this, &TOnderhoudArtikelenForm::ZoekenOpTekstBitBtnClick);

    // "&Verwijderen" acts on the current article, whatever number was typed.
    disconnect(VerwijderenBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::VerwijderenBitBtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &TOnderhoudArtikelenForm::verwijderen);

    // A click on the navigator puts the cursor back in the search field, ready for the next
    // number.
    if (auto *navigator = qobject_cast<controls::DBNavigator *>(Navigator()))
        connect(navigator, &controls::DBNavigator::clicked, this, [this] { ZoekEdit->setFocus(); });

    // Spin buttons beside both prices.
    for (const auto &[editNaam, spinNaam, veld] :
         {std::tuple{"ArtikelKostprijsDBEdit", "KostPrijsSpinButton", "Kostprijs"},
          std::tuple{"ArtikelVerkoopprijsDBEdit", "VerkoopPrijsSpinButton", "Verkoopprijs"}}) {
        auto *edit = Veld<QLineEdit>(editNaam);
        QWidget *spin = plaatsSpinKnop(this, edit, spinNaam);
        // A lambda cannot capture a structured binding in C++17, hence the plain copy. The pointer
        // outlives the loop because it points to a string literal.
        const char *v = veld;
        connect(spin->findChild<QToolButton *>(QStringLiteral("Omhoog")), &QToolButton::clicked, this,
                [this, v] { stap(v, true); });
        connect(spin->findChild<QToolButton *>(QStringLiteral("Omlaag")), &QToolButton::clicked, this,
                [this, v] { stap(v, false); });
        // textChanged also fires for text set by the program, so a step of the spin button
        // recalculates the percentage just as typing does.
        connect(edit, &QLineEdit::textChanged, this, &TOnderhoudArtikelenForm::BrutoWinstBerekening);
    }
    connect(Veld<QComboBox>("ArtikelBTWDBComboBox"), &QComboBox::currentTextChanged, this,
            &TOnderhoudArtikelenForm::BrutoWinstBerekening);
    // The signals were connected after the fields were built, so the first percentage and the
    // first state of the buttons are set by hand.
    BrutoWinstBerekening();
    ModusGewijzigd();
}

TOnderhoudArtikelenForm::~TOnderhoudArtikelenForm() = default;

// Looks at the current record, so the caller must have placed the table first. The test for an
// empty table comes first because there is then no record to read a type from.
bool TOnderhoudArtikelenForm::isSortering() const
{
    return !Tabel()->isEmpty() && Tabel()->fieldByName(QStringLiteral("Type")).asString() == QLatin1String("S");
}

// Acts on the typed number. With 12 typed, an ordinary article 12 opens for change, a sorting 12
// is refused with a message, and a missing 12 is added after a Yes. Text that is not a whole
// number, such as "12a" or nothing, or one too large for an int, does nothing.
void TOnderhoudArtikelenForm::WijzigenBitBtnClick()
{
    if (InModus())
        return;
    // Nothing typed: nothing to change.
    const QString tekst = ZoekEdit->text().trimmed();
    bool ok = false;
    const int kode = tekst.toInt(&ok);
    if (!ok)
        return;
    // A successful locate moves the shared table to the article; isSortering and StartWijzigen
    // both work on that record. After a refusal the table stays there.
    if (Tabel()->locate(QStringLiteral("Kode"), kode)) {
        if (isSortering()) {
            Informatie(QStringLiteral("Dit artikel is van het type sortering, en kan hier dus niet worden gewijzigd!"));
            return;
        }
        StartWijzigen();
        return;
    }
    if (!vraag(Opties().toevoegenVraag))
        return;
    // The number typed, not what the field shows after the question.
    NieuwMetSleutel(tekst);
}

// Completes a new record's key. Either the typed number is kept and locked, or the lowest free
// number is proposed and stays open to change.
void TOnderhoudArtikelenForm::BijNieuw(bool sleutelBehouden)
{
    if (sleutelBehouden) {
        // The typed number stays; it cannot be changed any more.
        ZoekEdit->setEnabled(false);
        return;
    }
    const int nummer = artikelen::LaagsteVrijeNummer(*HoofdDataModule->ZarnDatabase);
    ZoekEdit->setText(QString::number(nummer));
    // Search field and record get the number together, since the edit bound to the key is hidden
    // and the user sees only the search field.
    Tabel()->fieldByName(QStringLiteral("Kode")).setAsInteger(nummer);
    if (QWidget *w = EersteVeld())
        w->setFocus();
}

// Checks the fields in a fixed order and stops at the first that fails, after a message and with
// the cursor moved to that field. The subgroup's existence comes last, as it needs a lookup in the
// table.
bool TOnderhoudArtikelenForm::Controleer()
{
    // A null field name stands for the search field, which holds the key. The result is always
    // false, so a check can return it directly.
    const auto weiger = [this](const char *veld, const QString &melding) {
        Informatie(melding);
        GaNaar(veld ? Veld(veld) : ZoekEdit);
        return false;
    };
    if (ZoekEdit->text().trimmed().isEmpty())
        return weiger(nullptr, QStringLiteral("U moet een kode invullen!"));
    const QString groep = Veld<QComboBox>("ArtikelgroepenkodeDBComboBox")->currentText();
    if (groep.isEmpty())
        return weiger("ArtikelgroepenkodeDBComboBox", QStringLiteral("U moet een subgroep invullen!"));
    if (Veld<QComboBox>("ArtikelBTWDBComboBox")->currentText().trimmed().isEmpty())
        return weiger("ArtikelBTWDBComboBox", QStringLiteral("U moet in dit veld een keuze maken!"));
    if (Veld<QLineEdit>("ArtikelRekeningNrOmzetDBEdit")->text().trimmed().isEmpty())
        return weiger("ArtikelRekeningNrOmzetDBEdit", QStringLiteral("Omzetrekening invullen a.u.b.!"));
    // The combo box holds the group's description, so the lookup goes from description to code; a
    // null answer means that no group has that description. Text of spaces only passes the empty
    // test above and is checked here.
    db::Table *groepen = HoofdDataModule->ArtikelGroepenTabel;
    if (groepen->lookup(QStringLiteral("Omschrijving"), groep, QStringLiteral("Kode")).isNull())
        return weiger("ArtikelgroepenkodeDBComboBox", QStringLiteral("De door u opgegeven subgroep bestaat niet!"));
    return true;
}

void TOnderhoudArtikelenForm::VoorOpslaan()
{
    if (!InvoegModus)
        return;
    // Without its field a new article has no dry matter (a changed article
    // keeps its own); with the field, what was typed, 0 when nothing.
    db::Field &drogestof = Tabel()->fieldByName(QStringLiteral("Drogestof"));
    // With the tab, a typed 12 stays 12 and a blank becomes 0; without it the value is 0 whatever
    // the new record held.
    if (!m_productie || drogestof.isNull())
        drogestof.setAsInteger(0);
    // An article without a type would drop out of the lists of ordinary
    // articles and of the sortings' components.
    Tabel()->fieldByName(QStringLiteral("Type")).setAsString(QStringLiteral("N"));
}

// Judges the current record, and has already told the user why when it answers false.
bool TOnderhoudArtikelenForm::MagVerwijderen()
{
    if (isSortering()) {
        Informatie(QStringLiteral("Dit artikel is van het type sortering, en kan hier dus niet worden verwijderd!"));
        return false;
    }
    return true;
}

void TOnderhoudArtikelenForm::verwijderen()
{
    if (InModus())
        return;
    // Has to come before the deletion: the search field returns to the current article's key, so a
    // number typed but not looked up plays no part in it.
    ToonSleutel();
    VerwijderenBitBtnClick();
    // With the number selected, the next one typed replaces it.
    ZoekEdit->selectAll();
}

void TOnderhoudArtikelenForm::Zoeken()
{
    if (MeldLegeTabel())
        return;
    // The outcome of the choice is not asked for: the search field afterwards shows the key of
    // whatever record the table stands on.
    KiesArtikel(this);
    ToonSleutel();
}

// This button is connected straight to this method, so the tests for a running mode and an empty
// table are made here.
void TOnderhoudArtikelenForm::ZoekenOpTekstBitBtnClick()
{
    if (InModus())
        return;
    if (MeldLegeTabel())
        return;
    ZoekArtikelOpTekst(this);
    ToonSleutel();
}

void TOnderhoudArtikelenForm::ModusGewijzigd()
{
    // The button is null until the constructor has made it, so a change of mode before that passes
    // over it.
    if (ZoekenOpTekstBitBtn)
        ZoekenOpTekstBitBtn->setEnabled(!InModus());
    // Undoes the lock BijNieuw puts on a kept number, once the mode has ended by saving or
    // otherwise.
    if (!InModus())
        ZoekEdit->setEnabled(true);
}

// Moves one price a step up or down. The name given is the table field's, and anything other than
// "Kostprijs" leads to the sales price edit.
void TOnderhoudArtikelenForm::stap(const char *veld, bool omhoog)
{
    if (!InModus())
        return;
    const QString naam = QString::fromLatin1(veld);
    auto *edit = Veld<QLineEdit>(naam == QLatin1String("Kostprijs") ? "ArtikelKostprijsDBEdit" : "ArtikelVerkoopprijsDBEdit");
    // The step starts from the text on the screen, so a price just typed counts even if the record
    // does not have it yet. No value means no step, and record and edit then stay as they are.
    const std::optional<double> nieuw = artikelen::PrijsStap(artikelen::LeesPrijs(edit->text()), omhoog);
    if (!nieuw)
        return;
    // The record is set directly, without relying on the edit to pass on text set by the program.
    // The setText below it then triggers the new gross profit.
    Tabel()->fieldByName(naam).setAsFloat(*nieuw);
    edit->setText(artikelen::PrijsTekst(*nieuw));
}

void TOnderhoudArtikelenForm::BrutoWinstBerekening()
{
    if (!BrutoWinstPercAlignEdit)
        return;
    auto *verkoop = Veld<QLineEdit>("ArtikelVerkoopprijsDBEdit");
    auto *kost = Veld<QLineEdit>("ArtikelKostprijsDBEdit");
    auto *btw = Veld<QComboBox>("ArtikelBTWDBComboBox");
    if (!verkoop || !kost || !btw)
        return;
    // Works from the texts on the screen, not from the record, so the percentage follows each
    // keystroke before anything is stored.
    const artikelen::BrutoWinst b = artikelen::BerekenBrutoWinst(artikelen::LeesPrijs(verkoop->text()),
                                                                 artikelen::LeesPrijs(kost->text()), btw->currentText(), m_btw);
    // A negative profit shows white on red, any other black on green. The background is set for
    // both focus states so that it does not depend on where the cursor is.
    const QColor achter = b.negatief ? QColor(Qt::red) : kMoneyGreen;
    BrutoWinstPercAlignEdit->setColorOnFocus(achter);
    BrutoWinstPercAlignEdit->setColorOnNoFocus(achter);
    QPalette p = BrutoWinstPercAlignEdit->palette();
    p.setColor(QPalette::Text, b.negatief ? QColor(Qt::white) : QColor(Qt::black));
    BrutoWinstPercAlignEdit->setPalette(p);
    BrutoWinstPercAlignEdit->setText(b.tekst);
}

bool TOnderhoudArtikelenForm::formKeyDown(QKeyEvent *event)
{
    // A new article's number takes digits only.
    if (InvoegModus && focusWidget() == ZoekEdit) {
        // Returning true keeps the key from the field. A letter or a minus sign is stopped;
        // digits, Backspace (a control character, not printable) and arrow keys (no text) go on to
        // the base form.
        const QString t = event->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
            return true;
    }
    return TOnderhoudForm::formKeyDown(event);
}

void TOnderhoudArtikelenForm::showEvent(QShowEvent *event)
{
    TOnderhoudForm::showEvent(event);
    // A window can be shown more than once. Centring it the first time only leaves it where the
    // user has moved it since.
    if (!m_gecentreerd) {
        m_gecentreerd = true;
        centreOnScreen();
    }
}

