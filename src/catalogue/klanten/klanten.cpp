/*
 * Runs the window that maintains customers: it builds the tabs, shows the current record and
 * gathers the input for checking and storing. m_velden maps field names to widgets and serves both
 * directions: toonRecord fills the widgets from DebiteurenTabel, OpslaanBitBtnClick reads them
 * back through tekstVan. Edits stay in the widgets until klanten::SlaOp stores them. The number
 * travels apart, through m_verborgenNummer to ZoekEdit, and the title through m_titels,
 * m_gekozenTitel and m_titelKode. The constructor has to open the lookup tables and set the
 * options before bouw, and bouw has to finish before toonRecord can show anything.
 */
#include "catalogue/klanten/klanten.h"

#include "catalogue/klanten/klantregels.h"
#include "catalogue/klanten/zoekenklant.h"
#include "catalogue/klanten/zoekenroute.h"
#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/foutafhandeling.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/alignedit.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/numberkeys.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using namespace onderhoud;

const QString Nummer = QStringLiteral("DebiteurNummer");

// The one-letter boxes: component name, field, choice.
struct KeuzeVak {
    const char *naam;
    const char *veld;
    klanten::Keuze (*keuze)();
};
// PrijslijstexclComboBox has no field name because its value is kept in AanvDebTable and not in
// the customer record. bouw therefore leaves it out of m_velden, and showing, clearing and saving
// handle it by name.
const KeuzeVak KeuzeVakken[] = {
    {"DebiteurenKortingKeuzeComboBox", "KortingKeuze", klanten::JNKeuze},
    {"DebiteurenRetourKeuzeComboBox", "RetourKeuze", klanten::JNKeuze},
    {"DebiteurenKontantKeuzeComboBox", "KontantKeuze", klanten::JNKeuze},
    {"DebiteurenPassantKeuzeComboBox", "PassantKeuze", klanten::JNKeuze},
    {"DebiteurenAfleverBonKeuzeComboBox", "AfleverBonKeuze", klanten::JNKeuze},
    {"DebiteurenPrijsOpABKeuzeComboBox", "PrijsOpABKeuze", klanten::JNBKeuze},
    {"DebiteurenBestelBonKeuzeComboBox", "BestelBonKeuze", klanten::JNKeuze},
    {"DebiteurenBakComboBox", "OpBakmatrix", klanten::JNCKeuze},
    {"BtwVerschuldigdComboBox", "BTWPlichtig", klanten::JNKeuze},
    {"PrijslijstexclComboBox", nullptr, klanten::JNKeuze},
};

// The plain fields: component name and field.
const QList<QPair<const char *, const char *>> Tekstvelden = {
    {"DebiteurenDebiteurNaamEdit", "DebiteurNaam"},
    {"DebiteurenDebiteurNaam2Edit", "DebiteurNaam2"},
    {"DebiteurenDebiteurStraatnaamEdit", "DebiteurStraatnaam"},
    {"DebiteurenDebiteurHuisnummerEdit", "DebiteurHuisnummer"},
    {"DebiteurenDebiteurPostcodeMaskEdit", "DebiteurPostcode"},
    {"DebiteurenDebiteurWoonplaatsEdit", "DebiteurWoonplaats"},
    {"DebiteurenAfleverNaamEdit", "AfleverNaam"},
    {"DebiteurenAfleverNaam2Edit", "AfleverNaam2"},
    {"DebiteurenAfleverStraatnaamEdit", "AfleverStraatnaam"},
    {"DebiteurenAfleverHuisnummerEdit", "AfleverHuisnummer"},
    {"DebiteurenAfleverPostcodeMaskEdit", "AfleverPostcode"},
    {"DebiteurenAfleverWoonplaatsEdit", "AfleverWoonplaats"},
    {"DebiteurenZoekveld1Edit", "Zoekveld1"},
    {"DebiteurenZoekveld2Edit", "Zoekveld2"},
    {"DebiteurenAfleverTelefoonEdit", "AfleverTelefoon"},
    {"DebiteurenAfleverKontaktpersoonEdit", "AfleverKontaktpersoon"},
    {"RouteKodeEdit", "RouteKode"},
    {"DebiteurenVolgNummerInRouteEdit", "VolgNummerInRoute"},
    {"DebiteurenOpmerkingMemo", "Opmerking"},
    {"DebiteurenSlotregelFaktuurEdit", "SlotRegelFaktuur"},
    {"PrijsNiveauComboBox", "PrijsNiveau"},
    {"BtwNummerEdit", "BTWNummer"},
    {"CommPercEdit", "CommissiePerc"},
    {"DebiteurenFaktuurKodeComboBox", "FaktuurKode"},
};

// A ChoiceBox is read here as the QComboBox it derives from. A widget of another kind, such as a
// label, gives an empty string.
QString tekstVanWidget(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *k = qobject_cast<const QComboBox *>(w))
        return k->currentText();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(w))
        return m->toPlainText();
    return QString();
}

// A combo box gets its edit text and not an index, so a text that is not in its list can be shown
// too. Code that needs the entry itself, such as zetFaktuurKode and toonTitel, sets the index as
// well.
void zetWidgetTekst(QWidget *w, const QString &tekst)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(tekst);
    else if (auto *k = qobject_cast<QComboBox *>(w))
        k->setEditText(tekst);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setPlainText(tekst);
}

// A masked postcode reads " " when it is empty.
QString zonderMasker(const QWidget *w, const QString &tekst)
{
    // Just the masked fields are trimmed. An empty postcode would otherwise be stored as the space
    // between digits and letters; a filled "1234 AB" comes out unchanged, and a name keeps the
    // spaces typed in it.
    auto *e = qobject_cast<const QLineEdit *>(w);
    return e && !e->inputMask().isEmpty() ? tekst.trimmed() : tekst;
}

} // namespace

// Opens the window in add mode and returns the number of the new customer, or 0 when the adding
// was cancelled or the window is gone. A number text that does not convert also gives 0, so
// callers can treat 0 as "no customer".
int NieuweKlant(QWidget *eigenaar)
{
    // The QPointer turns null if the window is destroyed during execModal, which the test after it
    // relies on.
    QPointer<TOnderhoudDebiteurenForm> venster = controls::createForm(controls::formVariable<TOnderhoudDebiteurenForm>, eigenaar);
    venster->NieuwBitBtnClick();
    dlg::execModal(venster);
    // The window frees itself only after this handler; ZoekEdit is still there.
    if (!venster || venster->KlantGeannuleerd)
        return 0;
    return venster->ZoekEdit->text().trimmed().toInt();
}

TOnderhoudDebiteurenForm::TOnderhoudDebiteurenForm(QWidget *owner)
    : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud klantgegevens"));

    db::Database *zarn = HoofdDataModule->ZarnDatabase;
    // The supplement table is optional. Without it AanvDebTable is not created, which is why
    // showing, deleting and closing test the pointer first, and ModusGewijzigd disables the
    // price-list box.
    AanvdebAanwezig = klanten::AanvdebAanwezig(*zarn);
    DebiteurenTabel = controls::named<db::Table>("DebiteurenTabel", zarn, klanten::DebiteurenTabelNaam, this);
    DebiteurenTabel->setIndexFieldNames(Nummer);
    DebiteurenTabel->setFilterOptions(db::FilterCaseInsensitive);
    DebiteurenDS = controls::named<db::DataSource>("DebiteurenDS", DebiteurenTabel, this);
    // A second cursor on the customer table. klanten::Controleer gets this one, so its lookups do
    // not move the record on the screen.
    ZoekDebTabel = controls::named<db::Table>("ZoekDebTabel", zarn, klanten::DebiteurenTabelNaam, this);
    ZoekDebTabel->setIndexFieldNames(Nummer);
    ZoekDebTabel->open();
    if (AanvdebAanwezig) {
        AanvDebTable = controls::named<db::Table>("AanvDebTable", zarn, klanten::AanvdebTabelNaam, this);
        AanvDebTable->setIndexFieldNames(QStringLiteral("Debiteurnummer"));
        AanvDebTable->open();
    }
    // Routes, titles and the company record through cursors of its own: the
    // data module's tables stay as other windows left them.
    RoutesTabel = controls::named<db::Table>("RoutesTabel", zarn, klanten::RoutesTabelNaam, this);
    TitelsTabel = controls::named<db::Table>("TitelsTabel", zarn, klanten::TitelsTabelNaam, this);
    BedrijfTabel = controls::named<db::Table>("BedrijfTabel", HoofdDataModule->ZarnBedrijfDatabase,
                                              klanten::BedrijfsTabelNaam, this);
    BedrijfTabel->setIndexFieldNames(QStringLiteral("Nummer"));
    for (db::Table *t : {RoutesTabel, TitelsTabel, BedrijfTabel})
        t->open();
    // Leaves the cursor on the current company's record; selectieRij and BijNieuw read from that
    // position without searching again.
    BedrijfTabel->locate(QStringLiteral("Nummer"), HuidigBedrijfsNummer);

    OnderhoudOpties o;
    o.numeriekeSleutel = true;
    o.vraagVoorToevoegen = false;
    o.zoekenKnop = true;
    o.zoekVeldUitBijWijzigen = true;
    o.verwijderVraag = QStringLiteral("Wilt U deze klant verwijderen ?");
    o.navigatorNaam = QStringLiteral("DebiteurenDBNavigator");
    // bouw reads the options back through Opties(), so they have to be set before it runs.
    ZetOnderhoud(DebiteurenTabel, Nummer, o);
    bouw();
    toonRecord();
}

TOnderhoudDebiteurenForm::~TOnderhoudDebiteurenForm() = default;

// BouwVenster makes the widgets from the row list, and the code after it finds them by component
// name. Renaming a component therefore means changing the row list, the tables at the top and the
// lookups by name together. Signals are connected after the widgets exist, and the closing
// ModusGewijzigd brings the finished window in line with its mode.
void TOnderhoudDebiteurenForm::bouw()
{
    ZoekenBitBtn->setText(QStringLiteral("  &Zoeken"));
    db::Table *bedrijf = BedrijfTabel;
    // Makes the row of one selection field. For field 3 the extra caption comes from
    // DebSelectieOmschrijving3; without a company record, or with an empty caption, the row has
    // just "Selectieveld 3".
    const auto selectieRij = [bedrijf](int i) {
        const QByteArray naam = QStringLiteral("DebiteurenSelectieVeld%1Edit").arg(i).toLatin1();
        // The company's caption of the field; it is not changed here.
        const QString bijschrift =
            bedrijf->isEmpty() ? QString()
                               : bedrijf->fieldByName(QStringLiteral("DebSelectieOmschrijving%1").arg(i)).asString();
        Rij r = Edit(QStringLiteral("Selectieveld %1").arg(i), naam.constData()).MetLengte(10);
        if (!bijschrift.isEmpty())
            r.MetEenheid(bijschrift);
        return r;
    };
    // Made by hand because the box needs its own key filter. The minus is let through, so a
    // negative percentage can be typed; the finished text is judged on saving, where
    // Fout::OngeldigeCommissie leads back to this box.
    const auto commissie = [](QWidget *ouder) -> QWidget * {
        auto *e = controls::named<TAlignEdit>("CommPercEdit", ouder);
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(10);
        controls::NumberKeyRules regels;
        regels.allowMinus = true;
        controls::NumberKeyFilter::install(e, regels);
        return e;
    };

    // The order of the rows is the layout. An Einde closes the innermost open Groep, Kolom or
    // Paneel: the three in a row on the first tab close group, column and panel, while a Tab needs
    // none. The last panel is left open because the ten selection rows are appended to it below.
    QList<Rij> rijen = {
        Tekst(QString(), "DBText1", Nummer),
        Tekst(QString(), "DBText2", QStringLiteral("DebiteurNaam")),
        Tab("AlgemeenTabSheet", QStringLiteral("Al&gemeen")),
        Sleutel(QStringLiteral("Nummer")).MetLengte(9).AlleenCijfers(),
        Paneel("algemeenDataPanel"),
        Kolom("KlantKolom"),
        Groep("KlantGroupBox", QStringLiteral("Klant")),
        Edit(QStringLiteral("Naam"), "DebiteurenDebiteurNaamEdit").MetLengte(30),
        Edit(QStringLiteral("Naam2 (t.a.v.-veld)"), "DebiteurenDebiteurNaam2Edit").MetLengte(30),
        Edit(QStringLiteral("Adres"), "DebiteurenDebiteurStraatnaamEdit").MetLengte(30),
        Edit(QStringLiteral("Huisnummer"), "DebiteurenDebiteurHuisnummerEdit").MetLengte(6),
        Edit(QStringLiteral("Postcode"), "DebiteurenDebiteurPostcodeMaskEdit"),
        Edit(QStringLiteral("Woonplaats"), "DebiteurenDebiteurWoonplaatsEdit").MetLengte(30),
        Edit(QStringLiteral("Zoekvelden"), "DebiteurenZoekveld1Edit").MetLengte(6).Hoofdletters(),
        Edit(QString(), "DebiteurenZoekveld2Edit").MetLengte(6).Hoofdletters(),
        Einde(),
        Einde(),
        Kolom("AfleverKolom"),
        Groep("AfleverGroupBox", QStringLiteral("Aflever")),
        Edit(QStringLiteral("Naam"), "DebiteurenAfleverNaamEdit").MetLengte(30),
        Edit(QStringLiteral("Naam2 (t.a.v.-veld)"), "DebiteurenAfleverNaam2Edit").MetLengte(30),
        Edit(QStringLiteral("Adres"), "DebiteurenAfleverStraatnaamEdit").MetLengte(30),
        Edit(QStringLiteral("Huisnummer"), "DebiteurenAfleverHuisnummerEdit").MetLengte(6),
        Edit(QStringLiteral("Postcode"), "DebiteurenAfleverPostcodeMaskEdit"),
        Edit(QStringLiteral("Woonplaats"), "DebiteurenAfleverWoonplaatsEdit").MetLengte(30),
        Edit(QStringLiteral("Telefoon"), "DebiteurenAfleverTelefoonEdit").MetLengte(20),
        Edit(QStringLiteral("Kontaktpersoon"), "DebiteurenAfleverKontaktpersoonEdit").MetLengte(30),
        Einde(),
        Einde(),
        Einde(),
        Tab("OrderTabSheet", QStringLiteral("O&rder")),
        Paneel("OrderDataPanel"),
        Kolom("OrderLinksKolom"),
        Edit(QStringLiteral("Routekode"), "RouteKodeEdit")
            .MetLengte(6)
            .MetKnop("RouteZoekenSpeedButton", QStringLiteral("..."), [this] { RouteZoekenSpeedButtonClick(); }),
        Edit(QString(), "RouteOmschrijvingEdit").AlleenLezen(),
        Edit(QStringLiteral("Volgnr in route"), "DebiteurenVolgNummerInRouteEdit").MetLengte(6),
        Keuzelijst(QStringLiteral("Faktuurkode"), "DebiteurenFaktuurKodeComboBox", QString(),
                   klanten::FaktuurKodeItems()),
        Memo(QStringLiteral("Opmerking"), "DebiteurenOpmerkingMemo"),
        Edit(QStringLiteral("Slotregel faktuur"), "DebiteurenSlotregelFaktuurEdit").MetLengte(60),
        Keuzelijst(QStringLiteral("Titulatuur en aanhef"), "DebTitulatuurEnAanhefComboBox", QString(), {}),
        Edit(QString(), "TitulatuurOmschrijvingEdit").AlleenLezen(),
        Keuzelijst(QStringLiteral("Prijs niveau"), "PrijsNiveauComboBox", QString(), {}),
        Edit(QStringLiteral("BTW-nummer"), "BtwNummerEdit").MetLengte(25),
        Einde(),
        Kolom("OrderRechtsKolom"),
        JN(QStringLiteral("Korting"), "DebiteurenKortingKeuzeComboBox"),
        JN(QStringLiteral("Retouren"), "DebiteurenRetourKeuzeComboBox"),
        JN(QStringLiteral("Kontant faktuur"), "DebiteurenKontantKeuzeComboBox"),
        JN(QStringLiteral("Passant"), "DebiteurenPassantKeuzeComboBox"),
        JN(QStringLiteral("Afleverbon"), "DebiteurenAfleverBonKeuzeComboBox"),
        JN(QStringLiteral("Prijzen op afleverbon"), "DebiteurenPrijsOpABKeuzeComboBox"),
        JN(QStringLiteral("Bestelbon"), "DebiteurenBestelBonKeuzeComboBox"),
        JN(QStringLiteral("VAK / Commissie ber. ?"), "DebiteurenBakComboBox").MetEenheid(QStringLiteral("J = VAK; C = Comm.")),
        Vrij(QStringLiteral("Commissie"), commissie).MetEenheid(QStringLiteral("%")),
        JN(QStringLiteral("BTW afdragen"), "BtwVerschuldigdComboBox"),
        JN(QStringLiteral("Prijzen excl. afdr."), "PrijslijstexclComboBox"),
        Einde(),
        Einde(),
        Tab("SelectieTabSheet", QStringLiteral("&Selectievelden")),
        Paneel("SelectieDataPanel"),
    };
    for (int i = 1; i <= 10; ++i)
        rijen << selectieRij(i);
    BouwVenster(DebiteurenDS, rijen);
    setFixedSize(790, 560);
    centreOnScreen();
    // The number and name above the tabs are hidden while a customer is
    // added; their place stays, so the tabs do not move between the modes
    // (a row of the form's rows would close up, a holder of its own keeps it).
    for (const char *naam : {"DBText1", "DBText2"}) {
        QWidget *w = Veld(naam);
        for (QFormLayout *rijen : findChildren<QFormLayout *>()) {
            // indexOf gives -1 for a layout that does not hold the widget; the search then goes on
            // to the next form layout.
            if (rijen->indexOf(w) < 0)
                continue;
            auto *houder = new QWidget(w->parentWidget());
            // replaceWidget hands the layout item of the old widget to the caller, hence the
            // delete. The widget itself lives on and moves into the holder, which now has its
            // place in the row.
            delete rijen->replaceWidget(w, houder);
            auto *lay = new QVBoxLayout(houder);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(w);
            break;
        }
        // sizePolicy() returns a copy, so the changed policy has to be set again to take effect.
        QSizePolicy beleid = w->sizePolicy();
        beleid.setRetainSizeWhenHidden(true);
        w->setSizePolicy(beleid);
    }

    // From here m_velden is filled. toonRecord calls fieldByName on DebiteurenTabel with each key,
    // so a key has to be the name of a field in that table.
    for (const auto &[naam, veld] : Tekstvelden)
        m_velden.insert(QString::fromLatin1(veld), Veld(naam));
    for (int i = 1; i <= 10; ++i)
        m_velden.insert(QStringLiteral("SelectieVeld%1").arg(i),
                        component<QWidget>(QStringLiteral("DebiteurenSelectieVeld%1Edit").arg(i)));
    for (const KeuzeVak &k : KeuzeVakken) {
        auto *box = Veld<controls::ChoiceBox>(k.naam);
        const klanten::Keuze keuze = k.keuze();
        box->setChoices(keuze.letters, keuze.leegToegestaan);
        box->setRefusalMessage(keuze.melding);
        box->setToggles(keuze.stappen);
        if (k.veld)
            m_velden.insert(QString::fromLatin1(k.veld), box);
        // This fires for changes made in code as well, so the dependent boxes also follow when
        // toonRecord or BijNieuw fills the letters.
        connect(box, &QComboBox::currentTextChanged, this, [this] { pasAfhankelijkeToe(); });
    }
    auto *prijslijst = Veld<controls::ChoiceBox>("PrijslijstexclComboBox");
    // Replaces the list that came from the choice by N and J. The first item added to an empty
    // combo box becomes its current one, so the text is emptied afterwards.
    prijslijst->clear();
    prijslijst->addItems({QStringLiteral("N"), QStringLiteral("J")});
    prijslijst->setEditText(QString());

    RouteKodeEdit = Veld<QLineEdit>("RouteKodeEdit");
    // Lets digits through and also an empty field. An unknown route can still be typed; it is
    // refused on saving, with Fout::OnbekendeRoute.
    RouteKodeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), RouteKodeEdit));
    connect(RouteKodeEdit, &QLineEdit::textChanged, this, &TOnderhoudDebiteurenForm::routeGewijzigd);
    for (const char *naam : {"RouteOmschrijvingEdit", "TitulatuurOmschrijvingEdit"})
        Veld(naam)->setEnabled(false);
    Veld<QPlainTextEdit>("DebiteurenOpmerkingMemo")->setMaximumHeight(70);
    // Four digits, a space and two letters that are turned into capitals: typing 1234ab gives
    // "1234 AB". Open places show as underscores.
    for (const char *naam : {"DebiteurenDebiteurPostcodeMaskEdit", "DebiteurenAfleverPostcodeMaskEdit"})
        Veld<QLineEdit>(naam)->setInputMask(QStringLiteral("0000 >AA;_"));

    auto *faktuur = Veld<QComboBox>("DebiteurenFaktuurKodeComboBox");
    // textEdited and activated fire for the user's own typing and picking, so the text that
    // zetFaktuurKode sets does not call it again.
    connect(faktuur->lineEdit(), &QLineEdit::textEdited, this, &TOnderhoudDebiteurenForm::zetFaktuurKode);
    connect(faktuur, &QComboBox::activated, this, [this, faktuur] { zetFaktuurKode(faktuur->currentText()); });

    auto *titel = Veld<QComboBox>("DebTitulatuurEnAanhefComboBox");
    connect(titel, &QComboBox::editTextChanged, this, &TOnderhoudDebiteurenForm::titelGewijzigd);
    // An entry picked (or shown) keeps its own code; a typed text does not
    // name an entry.
    connect(titel, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_gekozenTitel = i;
        titelGewijzigd();
    });
    connect(titel->lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_gekozenTitel = -1;
        titelGewijzigd();
    });
    m_titelKode = controls::named<QLabel>("TitulatuurKodeText", this);
    // The hidden label holds the code of the title found. OpslaanBitBtnClick stores this code, and
    // vulTitels uses it to find the entry again.
    m_titelKode->hide();
    vulTitels();

    // The number of the shown record; it hands every change to ZoekEdit.
    m_verborgenNummer = controls::named<QLineEdit>("DebiteurenDebiteurNummerEdit", this);
    m_verborgenNummer->hide();
    // textChanged fires on a real change of text. Showing the same number twice therefore leaves
    // ZoekEdit alone, whatever it holds by then.
    connect(m_verborgenNummer, &QLineEdit::textChanged, ZoekEdit, &QLineEdit::setText);

    // The coupled fields: what the user types in the customer's address is
    // proposed for the delivery address and the search keys.
    const auto koppel = [this](const char *bron, const char *doel, bool alleenNieuw, bool alsZoekSleutel) {
        auto *van = Veld<QLineEdit>(bron);
        auto *naar = Veld<QLineEdit>(doel);
        // textEdited fires for typing and not for setText, so filling the window does not
        // overwrite the target. Nothing is copied while browsing, nor, with alleenNieuw, while an
        // existing customer is being changed.
        connect(van, &QLineEdit::textEdited, this, [this, van, naar, alleenNieuw, alsZoekSleutel] {
            if (!InModus() || (alleenNieuw && !InvoegModus))
                return;
            naar->setText(alsZoekSleutel ? klanten::ZoekSleutel(van->text()) : zonderMasker(van, van->text()));
        });
    };
    // Names and town overwrite their targets at each edit, also for an existing customer, so a
    // delivery name typed earlier is replaced when the customer's name changes. Street, house
    // number and postcode do this just while adding, and a different delivery address survives a
    // later change.
    koppel("DebiteurenDebiteurNaamEdit", "DebiteurenAfleverNaamEdit", false, false);
    koppel("DebiteurenDebiteurNaamEdit", "DebiteurenZoekveld1Edit", false, true);
    koppel("DebiteurenDebiteurNaam2Edit", "DebiteurenAfleverNaam2Edit", false, false);
    koppel("DebiteurenDebiteurStraatnaamEdit", "DebiteurenAfleverStraatnaamEdit", true, false);
    koppel("DebiteurenDebiteurHuisnummerEdit", "DebiteurenAfleverHuisnummerEdit", true, false);
    koppel("DebiteurenDebiteurPostcodeMaskEdit", "DebiteurenAfleverPostcodeMaskEdit", true, false);
    koppel("DebiteurenDebiteurWoonplaatsEdit", "DebiteurenAfleverWoonplaatsEdit", false, false);
    koppel("DebiteurenDebiteurWoonplaatsEdit", "DebiteurenZoekveld2Edit", false, true);

    // Browsing, an emptied number field means customer 1.
    connect(ZoekEdit, &QLineEdit::textEdited, this, [this](const QString &tekst) {
        if (InModus() || !tekst.trimmed().isEmpty())
            return;
        // setText does not fire textEdited, so this handler does not call itself. The text is
        // selected so that the next digit typed replaces the 1 instead of following it.
        ZoekEdit->setText(QStringLiteral("1"));
        ZoekEdit->selectAll();
        DebiteurenTabel->locate(Nummer, 1);
    });
    auto *tabs = component<QTabWidget>(Opties().tabsNaam);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Returning to the first tab puts the cursor in the number box. Adding is excepted, since
        // BijNieuw sends the cursor to the name, and so is a disabled box.
        if (index == 0 && !InvoegModus && ZoekEdit->isEnabled())
            ZoekEdit->setFocus();
    });
    // The signal belongs to the application and also reports focus changes in other windows;
    // focusGewijzigd therefore tests for its own panel.
    connect(qApp, &QApplication::focusChanged, this, &TOnderhoudDebiteurenForm::focusGewijzigd);
    // Calls that came before m_verborgenNummer existed were ignored, so the state for the current
    // mode is set here.
    ModusGewijzigd();
}

// --- Showing ------------------------------------------------------------------------

QString TOnderhoudDebiteurenForm::tekstVan(const QString &veld) const
{
    // A field without a widget gives an empty string. OpslaanBitBtnClick depends on this when it
    // asks for the fields of VeldVolgorde, and then fills in the number and the title code itself.
    QWidget *w = m_velden.value(veld);
    return w ? zonderMasker(w, tekstVanWidget(w)) : QString();
}

void TOnderhoudDebiteurenForm::zetTekst(const QString &veld, const QString &tekst)
{
    if (QWidget *w = m_velden.value(veld))
        zetWidgetTekst(w, tekst);
}

// The loop reaches just the widgets in m_velden; the price-list box and the title are outside it
// and are cleared by name. The invoice code box needs its index reset too, because zetWidgetTekst
// changes only the text. ZoekEdit keeps its number.
void TOnderhoudDebiteurenForm::leegControls()
{
    for (QWidget *w : std::as_const(m_velden))
        zetWidgetTekst(w, QString());
    Veld<QComboBox>("DebiteurenFaktuurKodeComboBox")->setCurrentIndex(-1);
    Veld<QComboBox>("PrijslijstexclComboBox")->setEditText(QString());
    toonTitel(QString());
}

void TOnderhoudDebiteurenForm::toonRecord()
{
    // Returns without effect while bouw is still running, once formClose has begun, and when the
    // table is closed.
    if (m_gesloten || !m_verborgenNummer || !DebiteurenTabel->active())
        return;
    if (DebiteurenTabel->isEmpty()) {
        leegControls();
        return;
    }
    m_verborgenNummer->setText(DebiteurenTabel->fieldByName(Nummer).asString());
    for (auto it = m_velden.cbegin(); it != m_velden.cend(); ++it) {
        const db::Field &f = DebiteurenTabel->fieldByName(it.key());
        if (it.key() == QLatin1String("CommissiePerc"))
            zetWidgetTekst(it.value(), klanten::CommissieTekst(f.asFloat())); // none shows as 0,00
        else
            zetWidgetTekst(it.value(), f.asString());
    }
    // The loop has put the bare code in the box; this replaces it by the full text of its item.
    // For an empty code zetFaktuurKode does nothing, and the empty text from the loop stays.
    zetFaktuurKode(DebiteurenTabel->fieldByName(QStringLiteral("FaktuurKode")).asString());
    // The list is read again for each record shown, and before toonTitel, which looks the code up
    // in the box.
    vulTitels();
    toonTitel(DebiteurenTabel->fieldByName(QStringLiteral("TitulatuurEnAanhefKode")).asString());
    if (AanvDebTable) {
        const QVariant v = AanvDebTable->lookup(QStringLiteral("Debiteurnummer"),
                                                DebiteurenTabel->fieldByName(Nummer).value(),
                                                QStringLiteral("PrijsLijstExclusiefBTW"));
        Veld<QComboBox>("PrijslijstexclComboBox")->setEditText(v.toString());
    }
    pasAfhankelijkeToe();
}

void TOnderhoudDebiteurenForm::toonDBTeksten(bool zichtbaar)
{
    for (const char *naam : {"DBText1", "DBText2"})
        if (QWidget *w = Veld(naam))
            w->setVisible(zichtbaar);
}

// Without a delivery note the box for prices on it is disabled but keeps its letter, which is
// still stored on saving. With Passant on J the cash box is locked and, in an edit mode, put on J;
// while browsing, the stored letter is shown as it is.
void TOnderhoudDebiteurenForm::pasAfhankelijkeToe()
{
    auto *aflever = Veld<QComboBox>("DebiteurenAfleverBonKeuzeComboBox");
    auto *passant = Veld<QComboBox>("DebiteurenPassantKeuzeComboBox");
    auto *kontant = Veld<QComboBox>("DebiteurenKontantKeuzeComboBox");
    auto *prijsOpAB = Veld<QComboBox>("DebiteurenPrijsOpABKeuzeComboBox");
    if (!aflever || !passant || !kontant || !prijsOpAB)
        return;
    prijsOpAB->setEnabled(aflever->currentText() == QLatin1String("J"));
    const bool isPassant = passant->currentText() == QLatin1String("J");
    kontant->setEnabled(!isPassant);
    // The test for J ends the recursion: setEditText fires currentTextChanged, which calls this
    // method again, and that second pass finds J and changes nothing.
    if (isPassant && InModus() && kontant->currentText() != QLatin1String("J"))
        kontant->setEditText(QStringLiteral("J"));
}

// Completes the box to a whole item once the text names one, and empties it for a text that
// FaktuurKodeItem does not know. An empty text is left alone, so the user can clear the box;
// saving then decides whether that is accepted.
void TOnderhoudDebiteurenForm::zetFaktuurKode(const QString &tekst)
{
    auto *box = Veld<QComboBox>("DebiteurenFaktuurKodeComboBox");
    if (tekst.isEmpty())
        return;
    const std::optional<int> item = klanten::FaktuurKodeItem(tekst);
    if (!item) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        return;
    }
    box->setCurrentIndex(*item);
    box->setEditText(box->itemText(*item));
}

// Reads the titles again while keeping what the user sees. Code and text are taken first, because
// clear() empties the box, and the entry is found again by its code, since its position may have
// shifted in the meantime.
void TOnderhoudDebiteurenForm::vulTitels()
{
    auto *box = Veld<QComboBox>("DebTitulatuurEnAanhefComboBox");
    const QString kode = m_titelKode ? m_titelKode->text() : QString();
    const QString tekst = box->currentText();
    m_titels.clear();
    db::Table *t = TitelsTabel;
    if (t->active()) {
        t->disableControls();
        t->first();
        while (!t->eof()) {
            m_titels << Titel{t->fieldByName(QStringLiteral("Kode")).asString(),
                              t->fieldByName(QStringLiteral("TitulatuurTekst")).asString(),
                              t->fieldByName(QStringLiteral("AanhefTekst")).asString()};
            t->next();
        }
        t->enableControls();
    }
    // Without the blocker, clear, addItem and setCurrentIndex would run the slots connected in
    // bouw, and these would overwrite m_gekozenTitel and the code halfway through the rebuild.
    const QSignalBlocker stil(box);
    box->clear();
    for (const Titel &ti : std::as_const(m_titels))
        box->addItem(ti.tekst, ti.kode);
    // The entry of the code shown stays the current one (texts may repeat).
    const int gekozen = m_gekozenTitel;
    // A picked title that moved from position 4 to 5 gives 5 here, and one that was removed gives
    // -1. A typed text had -1 and keeps it.
    m_gekozenTitel = gekozen >= 0 && !kode.isEmpty() ? box->findData(kode) : -1;
    box->setCurrentIndex(m_gekozenTitel);
    // Filling the box and setting the index have changed the text, so the text from before is put
    // back last.
    box->setEditText(tekst);
}

// Finds the entry by its stored code, as the text alone may fit several titles. The signals are
// held back until index, text and m_gekozenTitel agree, and titelGewijzigd is then called once by
// hand. An empty or unknown code ends with an empty box and an empty m_titelKode.
void TOnderhoudDebiteurenForm::toonTitel(const QString &kode)
{
    auto *box = Veld<QComboBox>("DebTitulatuurEnAanhefComboBox");
    const int i = kode.isEmpty() ? -1 : box->findData(kode);
    {
        const QSignalBlocker stil(box);
        box->setCurrentIndex(i);
        box->setEditText(i >= 0 ? box->itemText(i) : QString());
    }
    m_gekozenTitel = i;
    titelGewijzigd();
}

void TOnderhoudDebiteurenForm::titelGewijzigd()
{
    auto *box = Veld<QComboBox>("DebTitulatuurEnAanhefComboBox");
    if (!box || !m_titelKode)
        return;
    const QString tekst = box->currentText();
    // The entry picked keeps its own code; a typed text takes the first
    // title (in code order) with that text.
    int gekozen = -1;
    const int huidig = m_gekozenTitel;
    // m_gekozenTitel is an index into m_titels, which vulTitels fills in the same order as the
    // box. With the same text at positions 2 and 5, picking 5 keeps 5, while typing that text
    // gives 2. Capitals make no difference.
    if (huidig >= 0 && huidig < m_titels.size() && m_titels[huidig].tekst.compare(tekst, Qt::CaseInsensitive) == 0)
        gekozen = huidig;
    for (int i = 0; gekozen < 0 && i < m_titels.size(); ++i)
        if (!tekst.isEmpty() && m_titels[i].tekst.compare(tekst, Qt::CaseInsensitive) == 0)
            gekozen = i;
    // Without a match code and salutation are emptied. A free text is therefore not stored: saving
    // takes the code from this label and not the text in the box.
    m_titelKode->setText(gekozen >= 0 ? m_titels[gekozen].kode : QString());
    Veld<QLineEdit>("TitulatuurOmschrijvingEdit")->setText(gekozen >= 0 ? m_titels[gekozen].aanhef : QString());
}

// Runs at each change of the code, typed or shown. An empty text fails the conversion and gives an
// empty description without a lookup; "007" and "7" find the same route.
void TOnderhoudDebiteurenForm::routeGewijzigd()
{
    const QString t = RouteKodeEdit->text().trimmed();
    QString omschrijving;
    bool ok = false;
    const int kode = t.toInt(&ok);
    db::Table *routes = RoutesTabel;
    if (ok && routes->active())
        omschrijving = routes->lookup(QStringLiteral("Kode"), kode, QStringLiteral("Omschrijving")).toString();
    Veld<QLineEdit>("RouteOmschrijvingEdit")->setText(omschrijving);
}

// --- Modes ----------------------------------------------------------------------------

void TOnderhoudDebiteurenForm::ModusGewijzigd()
{
    if (!m_verborgenNummer)
        return; // still being built
    toonDBTeksten(!InvoegModus);
    for (const char *naam : {"PrijslijstexclComboBox"})
        Veld(naam)->setEnabled(AanvdebAanwezig);
    pasAfhankelijkeToe();
}

void TOnderhoudDebiteurenForm::RecordGewijzigd() { toonRecord(); }

void TOnderhoudDebiteurenForm::BijNieuw(bool /*sleutelBehouden*/)
{
    // Clearing comes first, as it would wipe the starting values set below.
    leegControls();
    for (const char *veld : {"KortingKeuze", "RetourKeuze", "KontantKeuze", "PassantKeuze", "AfleverBonKeuze",
                             "PrijsOpABKeuze", "BestelBonKeuze"})
        zetTekst(QString::fromLatin1(veld), QStringLiteral("N"));
    zetTekst(QStringLiteral("OpBakmatrix"), QStringLiteral("J"));
    zetTekst(QStringLiteral("BTWPlichtig"), QStringLiteral("J"));
    zetTekst(QStringLiteral("CommissiePerc"), klanten::CommissieTekst(0));
    // The starting value of the price-list box is the company's own choice, or empty when there is
    // no company record.
    if (AanvdebAanwezig) {
        db::Table *bedrijf = BedrijfTabel;
        Veld<QComboBox>("PrijslijstexclComboBox")
            ->setEditText(bedrijf->isEmpty() ? QString()
                                             : bedrijf->fieldByName(QStringLiteral("PrijsExclusiefBTWKeuze")).asString());
    }
    pasAfhankelijkeToe();
    // The first tab has to be in front before GaNaar, since a field on a hidden tab cannot take
    // the focus.
    component<QTabWidget>(Opties().tabsNaam)->setCurrentIndex(0);
    // The number is a proposal and is not reserved here. Saving may store the customer under
    // another one, which OpslaanBitBtnClick then reports.
    ZoekEdit->setText(QString::number(klanten::LaagsteVrijeNummer(*HoofdDataModule->ZarnDatabase)));
    GaNaar(Veld("DebiteurenDebiteurNaamEdit"));
}

void TOnderhoudDebiteurenForm::NaAnnuleren()
{
    // Makes NieuweKlant return 0. toonRecord then puts the stored values back over the abandoned
    // input.
    KlantGeannuleerd = true;
    toonRecord();
}

// Takes the number of a klanten::Fout and gives the box to return to after the message. A fault
// without a case of its own leads to the number box.
QWidget *TOnderhoudDebiteurenForm::veldVoor(int fout) const
{
    switch (klanten::Fout(fout)) {
    case klanten::Fout::AfleverEnBestelbon:
        return Veld("DebiteurenAfleverBonKeuzeComboBox");
    case klanten::Fout::OnbekendeRoute:
        return RouteKodeEdit;
    case klanten::Fout::GeenFaktuurKode:
        return Veld("DebiteurenFaktuurKodeComboBox");
    case klanten::Fout::OngeldigVolgNummer:
        return Veld("DebiteurenVolgNummerInRouteEdit");
    case klanten::Fout::OngeldigeCommissie:
        return Veld("CommPercEdit");
    default:
        return ZoekEdit;
    }
}

// Checks the input, gathers it in a Klant and stores it. A refusal or a database error at either
// step returns before the mode changes, so the user can correct the input and save again.
void TOnderhoudDebiteurenForm::OpslaanBitBtnClick()
{
    if (!InModus()) {
        toonDBTeksten(true);
        return;
    }
    // The check gets the texts as they stand in the boxes, so a wrong number can be reported and
    // shown as it was typed.
    klanten::Invoer invoer;
    invoer.nummer = ZoekEdit->text();
    invoer.afleverBon = tekstVan(QStringLiteral("AfleverBonKeuze"));
    invoer.bestelBon = tekstVan(QStringLiteral("BestelBonKeuze"));
    invoer.routeKode = RouteKodeEdit->text();
    invoer.faktuurKode = tekstVan(QStringLiteral("FaktuurKode"));
    invoer.volgNummer = tekstVan(QStringLiteral("VolgNummerInRoute"));
    invoer.commissie = tekstVan(QStringLiteral("CommissiePerc"));
    invoer.nieuw = InvoegModus;
    klanten::Fout fout = klanten::Fout::Geen;
    try {
        fout = klanten::Controleer(invoer, *RoutesTabel, *ZoekDebTabel);
    } catch (const db::DbError &e) {
        FoutMelding(DatabaseFoutTekst(e));
        return;
    }
    if (fout != klanten::Fout::Geen) {
        Informatie(klanten::Melding(fout, invoer.commissie));
        GaNaar(veldVoor(int(fout)));
        return;
    }

    klanten::Klant klant;
    for (const QString &veld : klanten::VeldVolgorde())
        klant.velden.insert(veld, tekstVan(veld));
    // These inserts follow the loop because they replace what it put there: number and title code
    // have no widget in m_velden, and would be stored empty.
    klant.velden.insert(Nummer, ZoekEdit->text().trimmed());
    // The box holds a whole item text; its first character is the code that is stored.
    klant.velden.insert(QStringLiteral("FaktuurKode"), invoer.faktuurKode.trimmed().left(1));
    klant.velden.insert(QStringLiteral("TitulatuurEnAanhefKode"), m_titelKode->text());
    klant.prijsLijstExclusiefBTW = Veld<QComboBox>("PrijslijstexclComboBox")->currentText();
    klanten::Opgeslagen opgeslagen;
    try {
        opgeslagen = klanten::SlaOp(*HoofdDataModule->ZarnDatabase, *DebiteurenTabel, AanvDebTable, klant);
    } catch (const db::DbError &e) {
        // Nothing was stored; the window stays in its mode with all input.
        if (e.kind() == db::ErrorKind::RecordLocked)
            Informatie(bewerking::InGebruikMelding(e.message()));
        else
            FoutMelding(DatabaseFoutTekst(e));
        return;
    }
    if (opgeslagen.hernummerd) {
        // NieuweKlant reads the number from ZoekEdit after the window closes, so the number really
        // stored has to be put there.
        ZoekEdit->setText(QString::number(opgeslagen.nummer));
        Informatie(klanten::HernummerdMelding(opgeslagen));
    }
    Bewerking().Opgeslagen();
    // The mode ends before toonRecord, so that pasAfhankelijkeToe shows the letters as stored and
    // does not force the cash box to J.
    ZetModus(false);
    ToonSleutel();
    toonRecord();
    ZoekEdit->setFocus();
}

// --- Delete, search ------------------------------------------------------------------

bool TOnderhoudDebiteurenForm::MagVerwijderen()
{
    // Brings the tab with name and address to the front. Nothing is refused here.
    component<QTabWidget>(Opties().tabsNaam)->setCurrentIndex(0);
    return true;
}

// Reads the number from the current record, so it has to run while DebiteurenTabel still stands on
// the customer to be deleted.
void TOnderhoudDebiteurenForm::VoorVerwijderen()
{
    if (AanvDebTable)
        klanten::VerwijderAanvulling(*AanvDebTable, DebiteurenTabel->fieldByName(Nummer).asInteger());
}

void TOnderhoudDebiteurenForm::Zoeken()
{
    toonDBTeksten(false);
    const int nummer = KiesKlant(this);
    // Without a choice, or with a number that is no longer found, the window stays on the record
    // it had; toonRecord shows that one again.
    if (nummer > 0 && DebiteurenTabel->locate(Nummer, nummer))
        ToonSleutel();
    toonDBTeksten(true);
    toonRecord();
}

void TOnderhoudDebiteurenForm::RouteZoekenSpeedButtonClick()
{
    // The double click on the route box also comes here while browsing, when the code may not
    // change.
    if (!InModus())
        return;
    QPointer<TzknonddebRtsForm> venster = controls::createForm(controls::formVariable<TzknonddebRtsForm>, this);
    dlg::execModal(venster);
    RouteKodeEdit->setFocus();
}

// --- Keys, focus, closing ---------------------------------------------------------------

bool TOnderhoudDebiteurenForm::formKeyDown(QKeyEvent *event)
{
    // In an edit mode F2 is taken here even when the cursor is in another field, so the base class
    // does not see it. While browsing, the key goes to the base class as usual.
    if (InModus() && event->key() == Qt::Key_F2) {
        if (focusWidget() == RouteKodeEdit)
            RouteZoekenSpeedButtonClick();
        return true;
    }
    return TOnderhoudForm::formKeyDown(event);
}

bool TOnderhoudDebiteurenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RouteKodeEdit && event->type() == QEvent::MouseButtonDblClick) {
        RouteZoekenSpeedButtonClick();
        // Returning true keeps the double click from the box, which would otherwise select text.
        return true;
    }
    // Entering the box fills its list; the focus coming back from its own
    // list (or from a message) is no entering, and refilling then would
    // lose the entry being picked.
    if (watched == Veld("DebTitulatuurEnAanhefComboBox") && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        if (reden != Qt::PopupFocusReason && reden != Qt::ActiveWindowFocusReason)
            vulTitels();
    }
    // The focus event goes on to the base class after the refill, so the box still receives the
    // focus in the normal way.
    return TOnderhoudForm::eventFilter(watched, event);
}

void TOnderhoudDebiteurenForm::focusGewijzigd(QWidget *oud, QWidget *nieuw)
{
    QWidget *paneel = Veld("algemeenDataPanel");
    // Acts when the focus enters the panel from outside; moving between fields inside it is let
    // through. nieuw is null when the application loses the focus, and oud is null when it gets it
    // back.
    if (!nieuw || !paneel || !InModus() || !paneel->isAncestorOf(nieuw) || (oud && paneel->isAncestorOf(oud)))
        return;
    if (!ZoekEdit->text().trimmed().isEmpty())
        return;
    dlg::messageDlg(QStringLiteral("U moet eerst een debiteurennummer invullen s.v.p.!"), dlg::MsgType::Warning,
                    dlg::mbOK);
    // The number box is placed before the panel and not in it, so returning there does not start
    // this check again.
    ZoekEdit->setFocus();
}

void TOnderhoudDebiteurenForm::formClose()
{
    // Set before the base class closes down, so that a record change reported on the way is
    // ignored by toonRecord.
    m_gesloten = true;
    TOnderhoudForm::formClose();
    // The lookup tables close after the base class has finished. AanvDebTable can be null here,
    // hence the test in the loop.
    for (db::Table *t : {ZoekDebTabel, AanvDebTable, RoutesTabel, TitelsTabel, BedrijfTabel})
        if (t)
            t->close();
}
