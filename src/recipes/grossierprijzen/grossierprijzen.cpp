/*
 * Builds the price window and handles its buttons. The window is either browsing or in a mode:
 * "&Nieuw" and "&Wijzigen" enter the mode through Bewerking(), "&Opslaan" and "&Annuleren" leave
 * it, and the handlers that work on data test it first. The edits are bound to
 * InkoopGrondstoffenTabel, so typing and the lookup of a raw material fill the same record. Before
 * a price is added or changed, ZoekGroothandel puts GroothandelTabel on the number in ZoekEdit.
 */
#include "recipes/grossierprijzen/grossierprijzen.h"

#include "catalogue/zoekkeuze.h"
#include "core/algemeen/routines.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/errors.h"
#include "platform/dialogs/dialogs.h"
#include "recipes/groothandel/groothandelkop.h"
#include "recipes/grossierprijzen/grondstofzoeken2.h"
#include "recipes/grossierprijzen/inkoopgrondstofzoeken.h"
#include "recipes/inkoop/inkoopregels.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fetched from the data module on each call, so nothing in this unit needs HoofdDataModule at
// program start.
db::Table *groothandels() { return HoofdDataModule->GroothandelTabel; }
db::Table *prijzen() { return HoofdDataModule->InkoopGrondstoffenTabel; }

const QString OpnemenTitel = QStringLiteral("Opnemen in assortiment");

// Makes an edit bound to one field of the current price record. With `getal` it gets the filter
// for number keys; the code (Grstnr) and the description go without it.
controls::DBEdit *veld(QWidget *parent, const char *naam, const char *veldNaam, bool getal)
{
    auto *e = controls::named<controls::DBEdit>(naam, parent);
    e->setDataSource(HoofdDataModule->InkoopGrondstoffenDS);
    e->setDataField(QString::fromLatin1(veldNaam));
    if (getal)
        e->setKeyFilter(controls::DBEdit::KeyFilter::NumberKeys);
    return e;
}

// True for Yes alone; any other way out of the box counts as no.
bool vraag(const QString &tekst)
{
    return dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes;
}

void informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

} // namespace

// The order of the steps matters: the controls must exist before ZetModusKnoppen receives their
// pointers, and the tables must be open before ToonNummer, which does nothing on a closed table.
TOnderhoudGrossierprijzenForm::TOnderhoudGrossierprijzenForm(QWidget *owner)
    : Venster(owner, prijzen(), QStringLiteral("U heeft het Record niet opgeslagen!"))
{
    setWindowTitle(QStringLiteral("Onderhoud grossierprijzen"));

    auto *lay = new QVBoxLayout(this);
    auto *groothandel = controls::named<QGroupBox>("GroothandelGroupBox", QStringLiteral("Groothandel gegevens"), this);
    // Makes ZoekEdit, GroothandelZoekenSpeedButton and GroothandelDBNavigator, which the rest of
    // the constructor uses, so it has to come first.
    MaakZoekKop(groothandel, new QFormLayout(groothandel), QStringLiteral("Groothandel nr."), QStringLiteral("Naam"));
    lay->addWidget(groothandel);

    GrondstofGroupBox = controls::named<QGroupBox>("GrondstofGroupBox", QStringLiteral("Grondstof gegevens"), this);
    auto *rLay = new QFormLayout(GrondstofGroupBox);
    auto *nrRij = new QHBoxLayout;
    GrstnrDBEdit = veld(GrondstofGroupBox, "GrstnrDBEdit", "Grstnr", false);
    GrondstofZoekenSpeedButton = controls::named<QToolButton>("GrondstofZoekenSpeedButton", GrondstofGroupBox);
    GrondstofZoekenSpeedButton->setText(QStringLiteral("..."));
    // A click on the button leaves the focus in the edit, and Tab passes it by.
    GrondstofZoekenSpeedButton->setFocusPolicy(Qt::NoFocus);
    nrRij->addWidget(GrstnrDBEdit);
    nrRij->addWidget(GrondstofZoekenSpeedButton);
    nrRij->addStretch();
    rLay->addRow(QStringLiteral("Grondstof nr."), nrRij);
    GrstomsDBEdit = veld(GrondstofGroupBox, "GrstomsDBEdit", "Grstoms", false);
    rLay->addRow(QStringLiteral("Omschrijving"), GrstomsDBEdit);
    GrstpdrogeDBEdit = veld(GrondstofGroupBox, "GrstpdrogeDBEdit", "Grstpdroge", true);
    rLay->addRow(QStringLiteral("Percentage droge stof"), GrstpdrogeDBEdit);
    GrstgrmpeDBEdit = veld(GrondstofGroupBox, "GrstgrmpeDBEdit", "Grstgrmpe", true);
    rLay->addRow(QStringLiteral("Gram per eenheid"), GrstgrmpeDBEdit);
    GrstgewichtDBEdit = veld(GrondstofGroupBox, "GrstgewichtDBEdit", "Grstgewicht", true);
    rLay->addRow(QStringLiteral("Gewicht"), GrstgewichtDBEdit);
    GrstprspeDBEdit = veld(GrondstofGroupBox, "GrstprspeDBEdit", "Grstprspe", true);
    rLay->addRow(QStringLiteral("Prijs per eenheid"), GrstprspeDBEdit);
    InkoopGrondstoffenDBNavigator =
        controls::named<controls::DBNavigator>("InkoopGrondstoffenDBNavigator", this);
    InkoopGrondstoffenDBNavigator->setDataSource(HoofdDataModule->InkoopGrondstoffenDS);
    lay->addWidget(GrondstofGroupBox);
    lay->addWidget(InkoopGrondstoffenDBNavigator, 0, Qt::AlignLeft);

    auto *knoppen = new QHBoxLayout;
    ZoekenBitBtn = groothandelkop::Knop(this, "ZoekenBitBtn", QStringLiteral("  &Zoeken"));
    NieuwBitBtn = groothandelkop::Knop(this, "NieuwBitBtn", QStringLiteral("&Nieuw"));
    WijzigenBitBtn = groothandelkop::Knop(this, "WijzigenBitBtn", QStringLiteral("&Wijzigen"));
    VerwijderenBitBtn = groothandelkop::Knop(this, "VerwijderenBitBtn", QStringLiteral("&Verwijderen"));
    OpslaanBitBtn = groothandelkop::Knop(this, "OpslaanBitBtn", QStringLiteral("&Opslaan"));
    AnnulerenBitBtn = groothandelkop::Knop(this, "AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    AssortimentBitBtn = groothandelkop::Knop(this, "AssortimentBitBtn", QStringLiteral("A&ssortiment"), OpnemenTitel);
    AfsluitenBitBtn = groothandelkop::Knop(this, "AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    for (QPushButton *b : {ZoekenBitBtn, NieuwBitBtn, WijzigenBitBtn, VerwijderenBitBtn, OpslaanBitBtn, AnnulerenBitBtn,
                           AssortimentBitBtn, AfsluitenBitBtn})
        knoppen->addWidget(b);
    lay->addLayout(knoppen);

    connect(ZoekenBitBtn, &QPushButton::clicked, this, &TOnderhoudGrossierprijzenForm::ZoekenBitBtnClick);
    connect(NieuwBitBtn, &QPushButton::clicked, this, &TOnderhoudGrossierprijzenForm::NieuwBitBtnClick);
    connect(WijzigenBitBtn, &QPushButton::clicked, this, &TOnderhoudGrossierprijzenForm::WijzigenBitBtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &TOnderhoudGrossierprijzenForm::VerwijderenBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TOnderhoudGrossierprijzenForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TOnderhoudGrossierprijzenForm::AnnulerenBitBtnClick);
    connect(AssortimentBitBtn, &QPushButton::clicked, this, &TOnderhoudGrossierprijzenForm::AssortimentBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TOnderhoudGrossierprijzenForm::AfsluitenBitBtnClick);
    connect(GrondstofZoekenSpeedButton, &QToolButton::clicked, this,
            &TOnderhoudGrossierprijzenForm::GrondstofZoekenSpeedButtonClick);

    // The assortment has no controls in this window, but AssortimentBitBtnClick writes to it and
    // needs it open.
    OpenTabellen({groothandels(), prijzen(), HoofdDataModule->AssortimentTabel});
    // GrondstofGroupBox stands among the controls of the mode: a disabled group box disables its
    // children too, so the price fields and their lookup button need no entries of their own.
    ZetModusKnoppen({ZoekenBitBtn, NieuwBitBtn, WijzigenBitBtn, VerwijderenBitBtn, AssortimentBitBtn, AfsluitenBitBtn,
                     GroothandelZoekenSpeedButton, GroothandelDBNavigator, InkoopGrondstoffenDBNavigator},
                    {OpslaanBitBtn, AnnulerenBitBtn, GrondstofGroupBox});
    // Esc selects the number, for the next one to be typed over it.
    const QList<onderhoud::Toets> escape{
        {Qt::Key_Escape, {}, [this] {
             ZoekEdit->setFocus();
             ZoekEdit->selectAll();
         }},
    };
    // Up and Down walk through the wholesalers, not through the prices, while Insert and Enter
    // work on the prices of the wholesaler reached. The Esc entry holds outside a mode; in a mode
    // the base sends Esc to Annuleer.
    ZetToetsen(BladerToetsen(groothandels(), [this] { NieuwBitBtnClick(); }, [this] { WijzigenBitBtnClick(); }) + escape);
    ToonNummer();
    adjustSize();
    centreOnScreen();
}

TOnderhoudGrossierprijzenForm::~TOnderhoudGrossierprijzenForm() = default;

// Each time the window is shown the number is selected, so that a new one can be typed over it at
// once.
void TOnderhoudGrossierprijzenForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    ZoekEdit->setFocus();
    ZoekEdit->selectAll();
}

void TOnderhoudGrossierprijzenForm::ToonNummer()
{
    // During an insert the number stays as it is.
    if (InvoegModus || !groothandels()->active())
        return;
    // Without wholesalers the field is made empty, as there is no record to take a number from.
    const QString nummer = groothandels()->isEmpty()
                               ? QString()
                               : QString::number(GroothandelNummer());
    // A field with the focus is left alone, or the number would change under the user's hands:
    // someone who has typed 12 keeps 12, even when the table still stands on wholesaler 1. Callers
    // that want the number refreshed must therefore do so before they focus ZoekEdit.
    if (ZoekEdit->text() != nummer && !ZoekEdit->hasFocus())
        ZoekEdit->setText(nummer);
}

// A closed table counts as having no prices, so the callers give their message instead of working
// on it.
bool TOnderhoudGrossierprijzenForm::heeftPrijzen() const { return prijzen()->active() && !prijzen()->isEmpty(); }

// Starts a new price for the current wholesaler. Both callers have run ZoekGroothandel with
// success first, so the number read here is that of the wholesaler in ZoekEdit. It is written into
// the new record, which would otherwise belong to no wholesaler.
void TOnderhoudGrossierprijzenForm::startNieuw()
{
    const int groothandel = GroothandelNummer();
    Bewerking().Nieuw([this] { ZetModus(true); });
    // The sequence number is drawn when the record is stored.
    prijzen()->fieldByName(QStringLiteral("Grstgrhnd")).setAsInteger(groothandel);
    GrstnrDBEdit->setFocus();
}

void TOnderhoudGrossierprijzenForm::NieuwBitBtnClick()
{
    // With an empty or unknown number in ZoekEdit nothing happens and no message is shown.
    if (Bewerking().InModus() || !ZoekGroothandel())
        return;
    startNieuw();
}

void TOnderhoudGrossierprijzenForm::WijzigenBitBtnClick()
{
    if (Bewerking().InModus() || !ZoekGroothandel())
        return;
    // There is no record to change, so the user is offered a new one instead; on No the window
    // stays outside the mode.
    if (!heeftPrijzen()) {
        if (vraag(QStringLiteral("Voor deze groothandel zijn nog geen grondstofprijzen ingevoerd.\r\r"
                                 "Wilt u deze nu invoeren?")))
            startNieuw();
        return;
    }
    // A returned value is the text of a refusal. It is shown, and the fields do not get the focus.
    if (const auto weigering = Bewerking().Wijzig([this] { ZetModus(true); })) {
        informatie(*weigering);
        return;
    }
    GrstnrDBEdit->setFocus();
}

void TOnderhoudGrossierprijzenForm::OpslaanBitBtnClick()
{
    if (!Bewerking().InModus())
        return;
    // Moves the text of the edits into the record first, so that what was typed last is stored
    // too, even if its edit has not been left yet.
    GrstnrDBEdit->updateRecord();
    for (controls::DBEdit *e : {GrstomsDBEdit, GrstpdrogeDBEdit, GrstgrmpeDBEdit, GrstgewichtDBEdit, GrstprspeDBEdit})
        e->updateRecord();
    // A code of spaces alone is refused like an empty one. Nothing has been posted at this point,
    // so the mode and the other input remain.
    if (GrstnrDBEdit->text().trimmed().isEmpty()) {
        dlg::messageDlg(QStringLiteral("Vul een grondstofkode in!"), dlg::MsgType::Warning, dlg::mbOK);
        GrstnrDBEdit->setFocus();
        return;
    }
    // Stored before the mode ends: a failure keeps the mode and the input.
    try {
        inkoop::SlaOpMetVolgnummer(*HoofdDataModule->ZarnDatabase, *prijzen(), QStringLiteral("inkgsn"),
                                   QStringLiteral("Grstvolgnr"));
    } catch (const db::DbError &e) {
        FoutMelding(DatabaseFoutTekst(e));
        GrstnrDBEdit->setFocus();
        return;
    }
    // The mode ends before ToonNummer, which skips its work during an insert, and ZoekEdit gets
    // the focus last, because ToonNummer does not touch a focused field.
    Bewerking().Opgeslagen();
    ZetModus(false);
    ToonNummer();
    ZoekEdit->setFocus();
}

// Also reached by Esc in a mode, through Annuleer. As in OpslaanBitBtnClick, the mode ends first,
// then the number is shown and only then is ZoekEdit focused.
void TOnderhoudGrossierprijzenForm::AnnulerenBitBtnClick()
{
    if (!Bewerking().InModus())
        return;
    Bewerking().Annuleer([this] { ZetModus(false); });
    ToonNummer();
    ZoekEdit->setFocus();
}

void TOnderhoudGrossierprijzenForm::VerwijderenBitBtnClick()
{
    if (Bewerking().InModus())
        return;
    if (!heeftPrijzen()) {
        informatie(QStringLiteral("Er zijn geen gegevens ingevoerd"));
        return;
    }
    // The lock is tried before the question, so the user is not asked to confirm a deletion that
    // is then refused.
    if (const auto weigering = bewerking::ProbeerSlot(*prijzen())) {
        informatie(*weigering);
        return;
    }
    if (!vraag(QStringLiteral("Wilt U de Grossierprijs verwijderen ?")))
        return;
    try {
        prijzen()->deleteRecord();
    } catch (const db::DbError &e) {
        FoutMelding(DatabaseFoutTekst(e));
    }
    // Done after a failure as well as after a success, so the window shows what the table really
    // holds.
    prijzen()->refresh();
}

void TOnderhoudGrossierprijzenForm::ZoekenBitBtnClick()
{
    if (Bewerking().InModus())
        return;
    if (!heeftPrijzen()) {
        informatie(QStringLiteral("Er zijn geen gegevens ingevoerd"));
        return;
    }
    // The choice itself moves InkoopGrondstoffenTabel, in `kies` of the search window's options,
    // so only the focus is left to set here.
    zoekkeuze::Toon<TZoekenInkoopGrondstoffenForm>(this, prijzen());
    ZoekEdit->setFocus();
}

void TOnderhoudGrossierprijzenForm::GrondstofZoekenSpeedButtonClick()
{
    // The choice is written into the record being edited, so outside a mode there is nothing to
    // fill.
    if (!Bewerking().InModus())
        return;
    // A QPointer, because the window may be destroyed while it runs modally; the pointer is then
    // null, and that counts as no choice.
    QPointer<TZoekenGrondstofForm2> zoeken =
        controls::createForm(controls::formVariable<TZoekenGrondstofForm2>, this);
    dlg::execModal(zoeken);
    if (!zoeken || !zoeken->Gekozen)
        return;
    // The raw material's own number is not taken over.
    const TZoekenGrondstofForm2::Keuze k = *zoeken->Gekozen;
    db::Table *p = prijzen();
    p->fieldByName(QStringLiteral("Grstoms")).setAsString(k.omschrijving);
    // The grams go into two fields: a raw material with Gram 1000 gets both Grstgrmpe and
    // Grstgewicht 1000. The values are handed on as QVariant, without a conversion to a number in
    // between.
    const std::pair<const char *, QVariant> getallen[] = {{"Grstpdroge", k.percentageDrogeStof},
                                                          {"Grstgrmpe", k.gram},
                                                          {"Grstgewicht", k.gram},
                                                          {"Grstprspe", k.prijs}};
    for (const auto &[naam, waarde] : getallen)
        p->fieldByName(QString::fromLatin1(naam)).setValue(waarde);
    // The code is still to be typed by the user, and OpslaanBitBtnClick refuses to store without
    // it.
    GrstnrDBEdit->setFocus();
}

void TOnderhoudGrossierprijzenForm::AssortimentBitBtnClick()
{
    if (Bewerking().InModus())
        return;
    // The destructor gives the focus back to ZoekEdit on every way out from here, the early
    // returns included. It is made after the test on the mode, so a call in a mode leaves the
    // focus where it is.
    struct FocusTerug {
        QLineEdit *e;
        ~FocusTerug() { e->setFocus(); }
    } terug{ZoekEdit};
    if (BerichtVenster(OpnemenTitel, QStringLiteral("Wilt u het Artikel opnemen in het assortiment?"),
                       dlg::MB_YESNO | dlg::MB_ICONQUESTION) != dlg::IDYES)
        return;
    if (!heeftPrijzen()) {
        BerichtVenster(OpnemenTitel, QStringLiteral("Er zijn geen Artikelen van deze groothandel ingevoerd"),
                       dlg::MB_OK | dlg::MB_ICONINFORMATION);
        return;
    }
    QString tekst;
    // Cancel ends the action without a message.
    if (!dlg::inputQuery(QStringLiteral("Opnemen in Assortiment"), QStringLiteral("Aantal :"), tekst))
        return;
    // The amount is checked before the assortment is touched, so a wrong entry changes nothing.
    const inkoop::Aantal aantal = inkoop::LeesAantal(tekst);
    if (!aantal.geldig) {
        dlg::showMessage(QStringLiteral("Het aantal is fout ingevuld."));
        return;
    }
    try {
        inkoop::NeemInAssortiment(*HoofdDataModule->AssortimentTabel, *prijzen(),
                                  GroothandelNummer(),
                                  aantal.waarde);
    } catch (const db::DbError &) {
        BerichtVenster(OpnemenTitel, QStringLiteral("Het Grondstof nummer komt al voor in het assortiment"),
                       dlg::MB_OK | dlg::MB_ICONINFORMATION);
    }
}

// The refusal in a mode lies in the base's formCloseQuery, so nothing is tested here.
void TOnderhoudGrossierprijzenForm::AfsluitenBitBtnClick() { close(); }

// Shows the text given to the base in the constructor, in a box with its own title instead of the
// base's.
void TOnderhoudGrossierprijzenForm::MeldSluitWeigering(const QString &tekst)
{
    BerichtVenster(QStringLiteral("Afsluiten"), tekst, dlg::MB_OK | dlg::MB_ICONINFORMATION);
}
