/*
 * Maintains the standard order lines of each wholesaler, with browsing and editing in one window
 * over the shared tables of HoofdDataModule. While browsing, the user picks a wholesaler and a
 * line; Nieuw and Wijzigen then start an edit through Bewerking, and Opslaan or Annuleren ends it,
 * after which naarBladeren restores the browsing state. Buttons and shortcut keys lead to the same
 * click handlers, so these test the mode themselves. The quantity edits are bound to the
 * assortment's data source and therefore work on whichever record is current, which makes the
 * order of locating, starting the edit and posting important.
 */
#include "recipes/assortiment/assortiment.h"

#include "catalogue/zoekkeuze.h"
#include "core/algemeen/routines.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/errors.h"
#include "platform/dialogs/dialogs.h"
#include "recipes/assortiment/assortimentzoeken.h"
#include "recipes/groothandel/groothandelkop.h"
#include "recipes/grossierprijzen/inkoopgrondstofzoeken.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These are the data module's own tables and not copies, so their current record is shared state:
// choosing a line in TZoekenAssortimentForm moves the very cursor this window shows.
db::Table *groothandels() { return HoofdDataModule->GroothandelTabel; }
db::Table *assortiment() { return HoofdDataModule->AssortimentTabel; }
db::Table *prijzen() { return HoofdDataModule->InkoopGrondstoffenTabel; }

controls::DBLabel *tekst(QWidget *parent, const char *naam, db::DataSource *bron, const char *veld)
{
    auto *l = controls::named<controls::DBLabel>(naam, parent);
    l->setDataSource(bron);
    l->setDataField(QString::fromLatin1(veld));
    return l;
}

void informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

const QString GeenGegevens = QStringLiteral("Er zijn geen gegevens ingevoerd");

} // namespace

TOnderhoudAssortimentBestellingenForm::TOnderhoudAssortimentBestellingenForm(QWidget *owner)
    : Venster(owner, assortiment(), QStringLiteral("U heeft het Record niet opgeslagen"))
{
    setWindowTitle(QStringLiteral("Onderhoud assortiment bestellingen"));

    auto *lay = new QVBoxLayout(this);
    auto *kop = new QFormLayout;
    MaakZoekKop(this, kop, QStringLiteral("Groothandel nummer"), QStringLiteral("Groothandel naam"));
    // Lets eventFilter see the focus leave the number field, where it puts back the current
    // wholesaler's number.
    ZoekEdit->installEventFilter(this);
    GrondstofNummerDBText = tekst(this, "GrondstofNummerDBText", HoofdDataModule->AssortimentDS, "GrondstofNummer");
    kop->addRow(QStringLiteral("Grondstofnummer"), GrondstofNummerDBText);
    AssortimentOmschrijvingDBText =
        tekst(this, "AssortimentOmschrijvingDBText", HoofdDataModule->AssortimentDS, "AssortimentOmschrijving");
    kop->addRow(QStringLiteral("Omschrijving"), AssortimentOmschrijvingDBText);
    lay->addLayout(kop);

    AantalGroupBox = controls::named<QGroupBox>("AantalGroupBox", QStringLiteral("Aantal"), this);
    auto *rooster = new QGridLayout(AantalGroupBox);
    // The object name is the field name plus "DBEdit", which is what Veld searches for: "Muv3a"
    // becomes "Muv3aDBEdit". The group box has to be the parent, because saving collects the edits
    // as its children and the mode switches them together with it.
    const auto aantalEdit = [this](const QString &veld) {
        auto *e = new controls::DBEdit(AantalGroupBox);
        e->setObjectName(veld + QStringLiteral("DBEdit"));
        e->setDataSource(HoofdDataModule->AssortimentDS);
        e->setDataField(veld);
        e->setKeyFilter(controls::DBEdit::KeyFilter::NumberKeys);
        e->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
        return e;
    };
    rooster->addWidget(new QLabel(QStringLiteral("Standaard bestelling"), AantalGroupBox), 0, 0);
    rooster->addWidget(aantalEdit(QStringLiteral("Aantal")), 0, 5);
    rooster->addWidget(new QLabel(QStringLiteral("st"), AantalGroupBox), 0, 6);
    // Each round adds one exception to the standard quantity. For i = 3 the row binds Muv3a and
    // Muv3b as the first and last week and Muv3aantal as the quantity for those weeks. The
    // quantities share column 5 with the standard one in row 0, so they line up.
    for (int i = 1; i <= 5; ++i) {
        rooster->addWidget(new QLabel(QStringLiteral("m.u.v. week"), AantalGroupBox), i, 0);
        rooster->addWidget(aantalEdit(QStringLiteral("Muv%1a").arg(i)), i, 1);
        rooster->addWidget(new QLabel(QStringLiteral("t/m"), AantalGroupBox), i, 2);
        rooster->addWidget(aantalEdit(QStringLiteral("Muv%1b").arg(i)), i, 3);
        rooster->addWidget(new QLabel(QStringLiteral("--------->"), AantalGroupBox), i, 4);
        rooster->addWidget(aantalEdit(QStringLiteral("Muv%1aantal").arg(i)), i, 5);
        rooster->addWidget(new QLabel(QStringLiteral("st"), AantalGroupBox), i, 6);
    }
    lay->addWidget(AantalGroupBox);
    AssortimentDBNavigator = controls::named<controls::DBNavigator>("AssortimentDBNavigator", this);
    AssortimentDBNavigator->setDataSource(HoofdDataModule->AssortimentDS);
    lay->addWidget(AssortimentDBNavigator, 0, Qt::AlignLeft);

    auto *knoppen = new QHBoxLayout;
    ZoekenBitBtn = groothandelkop::Knop(this, "ZoekenBitBtn", QStringLiteral("  &Zoeken"), QString());
    NieuwBitBtn = groothandelkop::Knop(this, "NieuwBitBtn", QStringLiteral("&Nieuw"), QStringLiteral("Record aan assortiment toevoegen"));
    WijzigenBitBtn = groothandelkop::Knop(this, "WijzigenBitBtn", QStringLiteral("&Wijzigen"), QStringLiteral("Record uit assortiment wijzigen"));
    VerwijderenBitBtn = groothandelkop::Knop(this, "VerwijderenBitBtn", QStringLiteral("&Verwijderen"),
                             QStringLiteral("Record verwijderen uit assortiment"));
    OpslaanBitBtn = groothandelkop::Knop(this, "OpslaanBitBtn", QStringLiteral("&Opslaan"), QStringLiteral("Record opslaan"));
    AnnulerenBitBtn = groothandelkop::Knop(this, "AnnulerenBitBtn", QStringLiteral("&Annuleren"), QStringLiteral("Bewerking annuleren"));
    AfsluitenBitBtn = groothandelkop::Knop(this, "AfsluitenBitBtn", QStringLiteral("&Afsluiten"), QStringLiteral("Programma afsluiten"));
    for (QPushButton *b :
         {ZoekenBitBtn, NieuwBitBtn, WijzigenBitBtn, VerwijderenBitBtn, OpslaanBitBtn, AnnulerenBitBtn, AfsluitenBitBtn})
        knoppen->addWidget(b);
    lay->addLayout(knoppen);

    using F = TOnderhoudAssortimentBestellingenForm;
    connect(ZoekenBitBtn, &QPushButton::clicked, this, &F::ZoekenBitBtnClick);
    connect(NieuwBitBtn, &QPushButton::clicked, this, &F::NieuwBitBtnClick);
    connect(WijzigenBitBtn, &QPushButton::clicked, this, &F::WijzigenBitBtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &F::VerwijderenBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &F::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &F::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &F::AfsluitenBitBtnClick);

    // The lines of the current wholesaler, through its index.
    if (!assortiment()->active())
        assortiment()->setIndexName(QStringLiteral("OpGroothandel"));
    // Opened only after the index has been chosen; an assortment table that was already open keeps
    // the index it had.
    OpenTabellen({assortiment(), groothandels(), prijzen()});
    // The first list belongs to browsing, the second to editing. Switching the group box covers
    // all the quantity edits, since a disabled parent disables its children.
    ZetModusKnoppen({ZoekenBitBtn, NieuwBitBtn, WijzigenBitBtn, VerwijderenBitBtn, AfsluitenBitBtn,
                     GroothandelZoekenSpeedButton, GroothandelDBNavigator, AssortimentDBNavigator},
                    {OpslaanBitBtn, AnnulerenBitBtn, AantalGroupBox});
    // F2 in the number searches the wholesalers, elsewhere his assortment.
    const QList<onderhoud::Toets> zoeken{
        {Qt::Key_F2, [this] { return focusWidget() == ZoekEdit; }, [this] { GroothandelZoekenSpeedButtonClick(); }},
        {Qt::Key_F2, {}, [this] { ZoekenBitBtnClick(); }},
    };
    // The F2 entry with a condition stands before the one without, which would otherwise claim the
    // key inside ZoekEdit as well.
    ZetToetsen(zoeken + BladerToetsen(assortiment(), [this] { NieuwBitBtnClick(); }, [this] { WijzigenBitBtnClick(); }));
    ToonNummer();
    adjustSize();
    centreOnScreen();
}

TOnderhoudAssortimentBestellingenForm::~TOnderhoudAssortimentBestellingenForm() = default;

// Gives null when no edit carries the name. The handlers below use the result unchecked, so they
// must ask for a field the constructor has made an edit for, such as "Aantal".
controls::DBEdit *TOnderhoudAssortimentBestellingenForm::Veld(const QString &veld) const
{
    return findChild<controls::DBEdit *>(veld + QStringLiteral("DBEdit"));
}

void TOnderhoudAssortimentBestellingenForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    ZoekEdit->setFocus();
}

// Does nothing while a line is being added or the user is in the number field, so that moving
// through the records cannot overwrite digits being typed.
void TOnderhoudAssortimentBestellingenForm::ToonNummer()
{
    // The number of the current line's wholesaler, empty without lines.
    if (InvoegModus || ZoekEdit->hasFocus())
        return;
    ZoekEdit->setText(heeftRegels() ? QString::number(assortiment()->fieldByName(QStringLiteral("GroothandelNummer")).asInteger())
                                    : QString());
}

// Typing is ignored during an edit, because the refresh and the search would work on a table whose
// current record is still being changed. Outside an edit the refresh comes first, so the base
// class searches with up-to-date lines.
void TOnderhoudAssortimentBestellingenForm::ZoekTekstGewijzigd(const QString &tekst)
{
    if (Bewerking().InModus())
        return;
    assortiment()->refresh();
    TGroothandelVenster::ZoekTekstGewijzigd(tekst);
}

// A number that was typed but led nowhere is thus replaced by that of the current wholesaler.
// Focus lost to a popup does not count, since opening the context menu is not leaving the field.
// The cast is valid only because the event type has been tested before it in the same condition.
bool TOnderhoudAssortimentBestellingenForm::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving ZoekEdit shows the current wholesaler's number.
    if (watched == ZoekEdit && event->type() == QEvent::FocusOut && !Bewerking().InvoegModus() &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason && groothandels()->active() &&
        !groothandels()->isEmpty())
        ZoekEdit->setText(QString::number(groothandels()->fieldByName(QStringLiteral("GroothandelNummer")).asInteger()));
    return controls::Form::eventFilter(watched, event);
}

// Also false for a closed table; active() is tested first, so isEmpty() is asked only of an open
// one.
bool TOnderhoudAssortimentBestellingenForm::heeftRegels() const
{
    return assortiment()->active() && !assortiment()->isEmpty();
}

// Settles the wholesaler, lets the user choose a raw material from the price records, finds the
// wholesaler again and only then starts the edit. The early returns all come before the fields are
// filled, so stopping there leaves no half-made line behind.
void TOnderhoudAssortimentBestellingenForm::NieuwBitBtnClick()
{
    if (Bewerking().InModus() || !ZoekGroothandel())
        return;
    zoekkeuze::Toon<TZoekenInkoopGrondstoffenForm>(this, prijzen());
    if (!prijzen()->active() || prijzen()->isEmpty())
        return;
    // The price record chosen (or current), read before the wholesaler is
    // looked up again: that puts its prices back on their first.
    const int grondstof = prijzen()->fieldByName(QStringLiteral("Grstnr")).asInteger();
    const QString omschrijving = prijzen()->fieldByName(QStringLiteral("Grstoms")).asString();
    if (!ZoekGroothandel())
        return;
    const int groothandel = groothandels()->fieldByName(QStringLiteral("GroothandelNummer")).asInteger();
    // A raw material already in the assortment is opened for change.
    if (assortiment()->locate(QStringLiteral("GrondstofNummer"), grondstof)) {
        // An empty result means the change has started; otherwise it holds the text that tells the
        // user why not. Changing the existing line keeps its quantities and avoids adding the same
        // raw material a second time.
        if (const auto weigering = Bewerking().Wijzig([this] { ZetModus(true); })) {
            informatie(*weigering);
            return;
        }
        // The record is in change, but the window counts as adding: eventFilter then leaves
        // ZoekEdit alone, just as it does for a line that is really new.
        Bewerking().ZetModus(bewerking::Modus::Invoegen);
    } else {
        Bewerking().Nieuw([this] { ZetModus(true); });
    }
    // Filled in for both cases. An existing line already has this raw material number, but its
    // description is renewed from the price record.
    assortiment()->fieldByName(QStringLiteral("GroothandelNummer")).setAsInteger(groothandel);
    assortiment()->fieldByName(QStringLiteral("GrondstofNummer")).setAsInteger(grondstof);
    assortiment()->fieldByName(QStringLiteral("AssortimentOmschrijving")).setAsString(omschrijving);
    // Works only after ZetModus has enabled the group box, as a disabled widget does not take the
    // focus.
    Veld(QStringLiteral("Aantal"))->setFocus();
}

void TOnderhoudAssortimentBestellingenForm::WijzigenBitBtnClick()
{
    if (Bewerking().InModus())
        return;
    if (!heeftRegels()) {
        dlg::messageDlg(QStringLiteral("Er zijn bij deze groothandel nog nog geen grondstoffen ingevoerd.\r\r"
                                       "Als u bij deze groothandel een grondstof wilt invoeren\r"
                                       "moet u deze toevoegen.\r\r"
                                       "Het toevoegen van grondstoffen kunt u doen in het venster "
                                       "\"Onderhoud grosierprijzen\".\r"
                                       "U moet dan op de knop \"Assortiment\" klikken"),
                        dlg::MsgType::Information, dlg::mbOK);
        return;
    }
    // The refusal is handled before the focus moves, so a record that cannot be changed leaves the
    // user browsing.
    if (const auto weigering = Bewerking().Wijzig([this] { ZetModus(true); })) {
        informatie(*weigering);
        return;
    }
    Veld(QStringLiteral("Aantal"))->setFocus();
}

// The common end of saving and cancelling. Call it only once Bewerking has finished the edit, as
// the refresh must not meet a record that is still being changed. ToonNummer reads the current
// record and therefore comes after the refresh.
void TOnderhoudAssortimentBestellingenForm::naarBladeren()
{
    ZetModus(false);
    ZoekEdit->setFocus();
    assortiment()->refresh();
    ToonNummer();
}

void TOnderhoudAssortimentBestellingenForm::OpslaanBitBtnClick()
{
    if (!Bewerking().InModus())
        return;
    // Moves what so far stands only in the edits into the record; without this, post could miss
    // the value typed last.
    for (controls::DBEdit *e : AantalGroupBox->findChildren<controls::DBEdit *>())
        e->updateRecord();
    try {
        // A failing post throws, so Opgeslagen is reached only when the line has really been
        // stored.
        assortiment()->post();
        Bewerking().Opgeslagen();
    } catch (const db::DbError &) {
        informatie(QStringLiteral("Het Grondstof nummer komt al voor in het assortiment"));
        // The refused line is given up and not kept open, because naarBladeren below returns to
        // browsing in either case.
        Bewerking().Annuleer();
    }
    naarBladeren();
}

// Also reached through the Annuleer override, so it has to do nothing when no edit is under way.
void TOnderhoudAssortimentBestellingenForm::AnnulerenBitBtnClick()
{
    if (!Bewerking().InModus())
        return;
    Bewerking().Annuleer();
    naarBladeren();
}

void TOnderhoudAssortimentBestellingenForm::VerwijderenBitBtnClick()
{
    if (Bewerking().InModus())
        return;
    if (!heeftRegels()) {
        informatie(GeenGegevens);
        return;
    }
    // The lock is tried before the question, so the user is not asked to confirm a deletion that
    // would then be refused.
    if (const auto weigering = bewerking::ProbeerSlot(*assortiment())) {
        informatie(*weigering);
        return;
    }
    if (dlg::messageDlg(QStringLiteral("Wilt U de bestelling verwijderen ?"), dlg::MsgType::Information,
                        dlg::mbYes | dlg::mbNo) != dlg::mrYes)
        return;
    try {
        assortiment()->deleteRecord();
    } catch (const db::DbError &e) {
        // A failed deletion is reported without leaving the method: the refresh below then shows
        // what the table really holds.
        FoutMelding(DatabaseFoutTekst(e));
    }
    assortiment()->refresh();
    // After deleting the last line this empties the number field, unless the user is in it.
    ToonNummer();
}

void TOnderhoudAssortimentBestellingenForm::ZoekenBitBtnClick()
{
    if (Bewerking().InModus())
        return;
    if (!heeftRegels()) {
        informatie(GeenGegevens);
        return;
    }
    // The choice comes back as the position of the shared table and not as a return value, so
    // nothing remains to be done here.
    zoekkeuze::Toon<TZoekenAssortimentForm>(this, assortiment());
}

void TOnderhoudAssortimentBestellingenForm::AfsluitenBitBtnClick() { close(); }
