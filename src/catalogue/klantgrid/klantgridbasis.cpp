/*
 * Builds the shared part of a customer-grid window and runs the behaviour that does not depend on
 * its rows. BouwKlantdeel opens the customer table, makes the panel and the buttons, and stores
 * their pointers in the form; Schik then places them around the grid the derived window supplies.
 * Until BouwKlantdeel has run those pointers are null, so the other methods that use them must
 * come later. A change of the number text, typed or set by a search, reaches the derived window
 * through NummerGewijzigd. The mode lives in m_bewerking alone, which Esc and closing consult.
 */
#include "catalogue/klantgrid/klantgridbasis.h"

#include "catalogue/klantgrid/klantgridregels.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/zoekenalgemeen.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace klantgrid {

Knoppen MaakKnoppen(QWidget *venster, const char *extraNaam, const QString &extraTekst)
{
    auto knop = [venster](const char *naam, const QString &tekst) {
        auto *b = controls::named<QPushButton>(naam, tekst, venster);
        // A click on such a button leaves the focus where it was, so a click handler cannot count
        // on a focus-out having ended the typing in the grid or the number edit.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Knoppen k{};
    k.Zoeken = knop("ZoekenBitBtn", QStringLiteral("  &Zoeken"));
    k.First = knop("FirstBitBtn", QStringLiteral("|◀"));
    k.Vorige = knop("VorigeBitBtn", QStringLiteral("◀"));
    k.Volgende = knop("VolgendeBitBtn", QStringLiteral("▶"));
    k.Last = knop("LastBitBtn", QStringLiteral("▶|"));
    k.First->setToolTip(QStringLiteral("Eerste klant"));
    k.Vorige->setToolTip(QStringLiteral("Vorige klant"));
    k.Volgende->setToolTip(QStringLiteral("Volgende klant"));
    k.Last->setToolTip(QStringLiteral("Laatste klant"));
    k.Invoegen = knop("InvoegenBitBtn", QStringLiteral("&Nieuw"));
    k.Wijzigen = knop("WijzigenBitbtn", QStringLiteral("&Wijzigen"));
    k.Verwijderen = knop("VerwijderenBitBtn", QStringLiteral("&Verwijderen"));
    k.Extra = knop(extraNaam, extraTekst);
    k.Opslaan = knop("OpslaanBitBtn", QStringLiteral("&Opslaan"));
    k.Annuleren = knop("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    k.Afsluiten = knop("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    return k;
}

// Uses every pointer in `k`, so all the buttons must exist. It installs the main layout on the
// window, and a widget holds one layout, so call it once per window. The stretch factors give
// spare width and height to the grid, while the button column keeps its own width.
void Schik(QWidget *venster, QWidget *zoekPanel, QWidget *grid, const Knoppen &k)
{
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(k.Zoeken);
    auto *nav = new QHBoxLayout;
    nav->setSpacing(2);
    for (QPushButton *b : {k.First, k.Vorige, k.Volgende, k.Last}) {
        b->setFixedWidth(26);
        nav->addWidget(b);
    }
    rechts->addLayout(nav);
    for (QPushButton *b : {k.Invoegen, k.Wijzigen, k.Verwijderen, k.Extra, k.Opslaan, k.Annuleren})
        rechts->addWidget(b);
    rechts->addStretch();
    rechts->addWidget(k.Afsluiten);
    auto *links = new QVBoxLayout;
    links->addWidget(zoekPanel);
    links->addWidget(grid, 1);
    auto *hoofd = new QHBoxLayout(venster);
    hoofd->setContentsMargins(6, 6, 6, 6);
    hoofd->addLayout(links, 1);
    hoofd->addLayout(rechts);
}

// Asks the editing unit at each read, so the number cannot lag behind a mode change. The window's
// `Modus` therefore gives the new value straight after ZetModus.
ModusNummer::operator int() const
{
    switch (m_b->Huidig()) {
    case bewerking::Modus::Wijzigen:
        return 0;
    case bewerking::Modus::Invoegen:
        return 1;
    case bewerking::Modus::Bladeren:
        break;
    }
    return 2;
}

// The reverse of the reading above for 0, 1 and 2. Any other number also becomes browsing: Van(7)
// gives Bladeren, which reads back as 2.
bewerking::Modus ModusNummer::Van(int nummer)
{
    return nummer == 0 ? bewerking::Modus::Wijzigen
        : nummer == 1  ? bewerking::Modus::Invoegen
                       : bewerking::Modus::Bladeren;
}

// The title is read as UTF-8, so it may hold accented letters; the field name and the number
// picture are read as Latin-1 and should stay plain.
controls::GridColumn Kolom(const char *veld, const char *titel, int breedte, const char *formaat)
{
    controls::GridColumn k(QString::fromLatin1(veld), QString::fromUtf8(titel), breedte);
    k.displayFormat = QString::fromLatin1(formaat);
    return k;
}

} // namespace klantgrid

namespace klantgrid {

KlantPaneel MaakKlantPaneel(QWidget *venster, const QString &label, const char *naamNaam, const char *adresNaam,
                            const char *plaatsNaam)
{
    KlantPaneel k;
    k.Paneel = controls::named<QWidget>("ZoekPanel", venster);
    auto *top = new QGridLayout(k.Paneel);
    top->setContentsMargins(0, 0, 0, 0);
    k.Nummer = controls::named<QLineEdit>("DebiteurnummerEdit", k.Paneel);
    // The pattern also accepts an empty text, so code reading the number must cope with none.
    // Eight digits give at most 99999999, which fits in an int. A validator limits typing only:
    // setText from code passes it by.
    k.Nummer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), k.Nummer));
    k.Nummer->setFixedWidth(k.Nummer->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 12);
    k.Zoeken = controls::named<QPushButton>("DebiteurZoekenSpeedButton", QStringLiteral("..."), k.Paneel);
    k.Zoeken->setToolTip(QStringLiteral("Een debiteur zoeken"));
    k.Naam = controls::named<QLineEdit>(naamNaam, k.Paneel);
    k.Adres = controls::named<QLineEdit>(adresNaam, k.Paneel);
    k.Plaats = controls::named<QLineEdit>(plaatsNaam, k.Paneel);
    // Read-only edits still accept setText, which is how ToonKlantGegevens fills them.
    for (QLineEdit *e : {k.Naam, k.Adres, k.Plaats}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, klantgrid::Licht3D);
        e->setPalette(p);
    }
    top->addWidget(new QLabel(label, k.Paneel), 0, 0);
    top->addWidget(k.Nummer, 0, 1);
    top->addWidget(k.Zoeken, 0, 2);
    top->addWidget(k.Naam, 0, 3);
    top->addWidget(k.Adres, 1, 3);
    top->addWidget(k.Plaats, 2, 3);
    top->setColumnStretch(3, 1);
    return k;
}

void ZoekKlant(QLineEdit *nummer)
{
    const QString sql = QStringLiteral(
        "SELECT DISTINCT DebiteurNummer as Debnr, DebiteurNaam as Naam, Zoekveld1, Zoekveld2, DebiteurStraatnaam as "
        "Straat, DebiteurHuisnummer as Huisnr, DebiteurWoonplaats as Woonplaats FROM  \"Debavl.db\" ");
    // "Debnr" is the alias given in the SELECT, and the search fields are columns of it, so a
    // renamed column must be changed here too.
    const QString nr = ZoekenAlgemeen(QStringLiteral("Zoek klant"), QStringLiteral("ZarnDatabase"), sql, QString(),
                                      {QStringLiteral("Zoekveld1"), QStringLiteral("Zoekveld2")}, QStringLiteral("Debnr"),
                                      nummer->text(), {QString(), QString()}, {50, 150, 60, 60, 100, 50, 125}, 0);
    // An empty result leaves the number, and so the customer shown, as it was. Otherwise setText
    // triggers textChanged if the text differs; choosing the customer already shown triggers
    // nothing.
    if (!nr.isEmpty())
        nummer->setText(nr);
}

} // namespace klantgrid

TKlantGridBasisForm::TKlantGridBasisForm(QWidget *owner)
    : controls::Form(owner, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setKeyPreview(true);
    // Closing in a mode is refused without a word; Esc asks first.
    m_bewerking.ZetAnnuleerVraag(QStringLiteral("Wilt u de huidige bewerking ongedaan maken?"));
}

TKlantGridBasisForm::~TKlantGridBasisForm() = default;

TKlantGridBasisForm::Klantdeel TKlantGridBasisForm::BouwKlantdeel(const QString &label, const char *naamNaam,
                                                                  const char *adresNaam, const char *plaatsNaam,
                                                                  const char *extraNaam, const QString &extraTekst)
{
    DebiTable = controls::named<db::Table>("DebiTable", HoofdDataModule->ZarnDatabase, QStringLiteral("debavl.db"), this);
    // ToonKlantGegevens calls findKey with just the customer number, so this index must stay on
    // that single field.
    DebiTable->setIndexFieldNames(QStringLiteral("DebiteurNummer"));

    const klantgrid::KlantPaneel kp = klantgrid::MaakKlantPaneel(this, label, naamNaam, adresNaam, plaatsNaam);
    ZoekPanel = kp.Paneel;
    DebiteurnummerEdit = kp.Nummer;
    DebiteurZoekenSpeedButton = kp.Zoeken;
    m_naam = kp.Naam;
    m_adres = kp.Adres;
    m_plaats = kp.Plaats;

    m_knoppen = klantgrid::MaakKnoppen(this, extraNaam, extraTekst);
    ZoekenBitBtn = m_knoppen.Zoeken;
    FirstBitBtn = m_knoppen.First;
    VorigeBitBtn = m_knoppen.Vorige;
    VolgendeBitBtn = m_knoppen.Volgende;
    LastBitBtn = m_knoppen.Last;
    InvoegenBitBtn = m_knoppen.Invoegen;
    WijzigenBitbtn = m_knoppen.Wijzigen;
    VerwijderenBitBtn = m_knoppen.Verwijderen;
    OpslaanBitBtn = m_knoppen.Opslaan;
    AnnulerenBitBtn = m_knoppen.Annuleren;
    AfsluitenBitBtn = m_knoppen.Afsluiten;

    connect(ZoekenBitBtn, &QPushButton::clicked, this, &TKlantGridBasisForm::ZoekenBitBtnClick);
    connect(DebiteurZoekenSpeedButton, &QPushButton::clicked, this, &TKlantGridBasisForm::ZoekenBitBtnClick);
    // The virtual call is resolved when the text changes, so the derived window's version runs. It
    // also runs for changes made by code: whatever that version uses must be ready before the
    // number is first set.
    connect(DebiteurnummerEdit, &QLineEdit::textChanged, this, [this] { NummerGewijzigd(); });
    return {kp.Naam, kp.Adres, kp.Plaats, m_knoppen.Extra};
}

void TKlantGridBasisForm::Schik(QWidget *grid) { klantgrid::Schik(this, ZoekPanel, grid, m_knoppen); }

std::optional<int> TKlantGridBasisForm::Klant() const { return klantgrid::Nummer(DebiteurnummerEdit->text()); }

bool TKlantGridBasisForm::KlantBestaat(const QString &tekst) { return klantgrid::KlantBestaat(*DebiTable, tekst); }

void TKlantGridBasisForm::ZoekenBitBtnClick() { klantgrid::ZoekKlant(DebiteurnummerEdit); }

// The three texts start empty and are written in every case, so an unreadable or unknown number
// clears the previous customer's details. A successful look-up moves DebiTable to that customer.
void TKlantGridBasisForm::ToonKlantGegevens(const QString &tekst, bool adresInkorten)
{
    QString naam, adres, plaats;
    const auto n = klantgrid::Nummer(tekst);
    if (n && DebiTable->findKey({*n})) {
        auto veld = [this](const char *v) { return DebiTable->fieldByName(QString::fromLatin1(v)).asString(); };
        naam = veld("DebiteurNaam").trimmed();
        // Street "Dorpsstraat" and number "12" give "Dorpsstraat 12". With both empty a single
        // space remains, which only the trimming removes.
        adres = veld("DebiteurStraatnaam") + QLatin1Char(' ') + veld("DebiteurHuisnummer");
        if (adresInkorten)
            adres = adres.trimmed();
        plaats = (veld("DebiteurPostcode") + QLatin1Char(' ') + veld("DebiteurWoonplaats")).trimmed();
    }
    m_naam->setText(naam);
    m_adres->setText(adres);
    m_plaats->setText(plaats);
}

bool TKlantGridBasisForm::Waarschuw(const QString &tekst)
{
    dlg::messageDlg(tekst, dlg::MsgType::Warning, dlg::mbOK);
    // Must come before setFocus: the edit is disabled along with its panel, and a disabled widget
    // does not take the focus.
    ZoekPanel->setEnabled(true);
    DebiteurnummerEdit->setFocus();
    return false;
}

// Returns true once the question was asked, also after No, so that Esc counts as handled. Other
// keys, and Esc when the unit has no question to ask, give false. Yes runs the derived window's
// own cancel.
bool TKlantGridBasisForm::formKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    const auto vraag = m_bewerking.AnnuleerVraag();
    if (!vraag)
        return false;
    if (dlg::messageDlg(*vraag, dlg::MsgType::Confirmation, dlg::mbYes | dlg::mbNo) == dlg::mrYes)
        AnnulerenBitBtnClick();
    return true;
}

bool TKlantGridBasisForm::formCloseQuery() { return !m_bewerking.SluitWeigering(); }
