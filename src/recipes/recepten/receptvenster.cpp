/*
 * Runs the window in which a recipe is looked up, added, changed and deleted; the options passed
 * in decide its tables, texts and kind of key. What is typed in a row goes through the row
 * handlers into the cached lines, and saving writes these with the header. A new recipe has two
 * stages: accepting its code posts the header at once, after which the window goes on as if
 * changing an existing recipe. m_opgeslagenNieuw remembers that early header until the recipe is
 * saved, so that cancelling can delete it. Fills made by the code run inside AlsVulling, which
 * makes the change handlers hold back.
 */
#include "recipes/recepten/receptvenster.h"

#include "catalogue/zoekkeuze.h"
#include "core/algemeen/routines.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/regelpagina.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "recipes/grondstoffen/grondstofzoeken.h"
#include "recipes/recepten/receptregels.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kKode = QStringLiteral("Kode");
const QString kOmschrijving = QStringLiteral("Omschrijving");
const QString kGrondstofKode = QStringLiteral("GrondstofKode");
const QString kVerhouding = QStringLiteral("Verhouding");

bool vraag(const QString &tekst)
{
    return dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes;
}

// A focus change inside the window, not the window losing the focus to a
// message or another window.
bool binnenVenster(const QEvent *event)
{
    // The cast is right for focus events only, so callers test for FocusOut before they call this.
    const Qt::FocusReason r = static_cast<const QFocusEvent *>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

} // namespace

// The order of the steps matters: maakKop and maakRegels create the controls that the connections
// below use, and the closing ModusGewijzigd and Blader work on those controls.
TReceptVenster::TReceptVenster(const ReceptOpties &opties, QWidget *owner) : TOnderhoudForm(owner), m_recept(opties)
{
    setWindowTitle(opties.titel);
    // These flags give a title bar without a close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The line table first: opened for this workstation alone, it refuses
    // the window (naming who has it) before anything else is shown.
    for (db::Table *t : {opties.regels, opties.eigenaren, HoofdDataModule->GrondstoffenTabel}) {
        GebruikTabel(t);
        t->refresh();
    }

    OnderhoudOpties o;
    o.numeriekeSleutel = opties.numeriekeSleutel;
    o.zoekenKnop = true;
    o.zoekVeldUitBijWijzigen = true;
    o.sluitWeigering = opties.sluitWeigering;
    o.navigatorNaam = QStringLiteral("ReceptenDBNavigator");
    ZetOnderhoud(opties.kop, opties.sleutelVeld, o);
    // The same database is handed to SlaOp and Verwijder, so the cached lines and the header go
    // through one transaction.
    Bewerking().ZetCache(HoofdDataModule->ZarnDatabase, {opties.regels});
    ZoekenBitBtn->setText(QStringLiteral("  &Zoeken"));
    NieuwBitBtn->setObjectName(QStringLiteral("InvoegenBitBtn"));
    WijzigenBitBtn->setObjectName(QStringLiteral("WijzigenBitbtn"));

    maakKop();
    maakRegels();

    // textEdited fires for the user's typing and not for setText, so code that fills this field
    // itself calls zoekTekstGewijzigd afterwards.
    connect(ZoekEdit, &QLineEdit::textEdited, this, &TReceptVenster::zoekTekstGewijzigd);
    // Unlike textEdited, textChanged also fires for setPlainText and clear. Fills of the text
    // therefore go through AlsVulling, and memoGewijzigd returns while Vult() holds.
    connect(ReceptenBereidingsWijzeDBMemo, &QPlainTextEdit::textChanged, this, &TReceptVenster::memoGewijzigd);
    connect(m_rijen, &RegelPagina::geblaaderd, this, &TReceptVenster::RefreshDataOnScreen);
    connect(m_rijen, &RegelPagina::codeGewijzigd, this, &TReceptVenster::codeGewijzigd);
    connect(m_rijen, &RegelPagina::verhoudingGewijzigd, this, &TReceptVenster::verhoudingGewijzigd);
    connect(m_rijen, &RegelPagina::zoekGevraagd, this, &TReceptVenster::zoekGrondstof);
    // Moving to another recipe starts again at the first page of rows, whatever page the previous
    // recipe was showing.
    if (auto *navigator = qobject_cast<controls::DBNavigator *>(Navigator()))
        connect(navigator, &controls::DBNavigator::clicked, this, [this] { m_rijen->Blader(1); });

    // In a mode F2 searches what the field holds: a row's raw material, else
    // the owner. Browsing, the base's keys work.
    m_toetsen = {
        {Qt::Key_F2, [this] { return InModus(); },
         [this] {
             const int rij = m_rijen->RijVan(focusWidget());
             if (rij >= 0)
                 zoekGrondstof(rij);
             else
                 zoekEigenaar();
         }},
    };

    ModusGewijzigd();
    m_rijen->Blader(1);
}

TReceptVenster::~TReceptVenster() = default;

void TReceptVenster::maakKop()
{
    // Beside the code: the owner search and the owner's description; the
    // caption over them when the window has one.
    QList<onderhoud::Rij> rijen;
    if (!m_recept.opschrift.isEmpty())
        rijen << onderhoud::Kop(m_recept.opschrift);
    rijen << onderhoud::Sleutel(m_recept.sleutelLabel)
               .MetLengte(m_recept.sleutelLengte)
               .MetKnop(m_recept.eigenaarZoekenNaam.toLatin1().constData(), QStringLiteral("..."),
                        [this] { zoekEigenaar(); })
               .MetLeesVeld(m_recept.omschrijvingNaam.toLatin1().constData(), QStringLiteral("Omschrijving"), 32);
    BouwVenster(m_recept.kopBron, rijen);
    // Both controls are found by the names given to the builder, so these lookups have to follow
    // BouwVenster.
    OmschrijvingSleutelEdit = component<QLineEdit>(m_recept.omschrijvingNaam);
    EigenaarZoekenSpeedButton = component<QPushButton>(m_recept.eigenaarZoekenNaam);
    // Clicked, not tabbed to: Tab goes from the code to the first row.
    EigenaarZoekenSpeedButton->setFocusPolicy(Qt::NoFocus);
    ZoekEdit->setMaximumWidth(90);
    // The header's code, never shown.
    KopSleutelEdit = controls::named<QLineEdit>(m_recept.kopSleutelNaam.toLatin1().constData(), this);
    KopSleutelEdit->hide();
}

void TReceptVenster::maakRegels()
{
    // The rows, and the preparation text beside them.
    RegelPaginaOpties r;
    r.paneelNaam = QStringLiteral("ReceptenIngredientenPanel");
    r.codeNaam = QStringLiteral("GrondstofEdit");
    r.totaalNaam = QStringLiteral("ReceptenTotaalDBEdit");
    r.kop = m_recept.regelsKop;
    r.codeLengte = 5;
    r.regels = m_recept.regels;
    r.codeVeld = kGrondstofKode;
    m_rijen = new RegelPagina(EersteRegelNummer, r, this);
    // The row page makes the fields; the window only keeps pointers to them, under the same row
    // index k that the page's signals pass as `rij`.
    for (int k = 0; k < AantalRijen; ++k) {
        GrondstofEdit[k] = m_rijen->CodeEdit[k];
        OmschrijvingEdit[k] = m_rijen->OmschrijvingEdit[k];
        VerhoudingEdit[k] = m_rijen->VerhoudingEdit[k];
    }
    ReceptenTotaalDBEdit = m_rijen->TotaalEdit;
    auto *onder = new QHBoxLayout;
    onder->addWidget(m_rijen);
    auto *bereiding = new QVBoxLayout;
    bereiding->addWidget(new QLabel(QStringLiteral("Bereidingswijze"), this));
    ReceptenBereidingsWijzeDBMemo = controls::named<QPlainTextEdit>("ReceptenBereidingsWijzeDBMemo", this);
    // Tab leaves the text instead of typing a tab character into it, which keeps the tab order
    // working past this field.
    ReceptenBereidingsWijzeDBMemo->setTabChangesFocus(true);
    ReceptenBereidingsWijzeDBMemo->setMinimumWidth(220);
    bereiding->addWidget(ReceptenBereidingsWijzeDBMemo, 1);
    onder->addLayout(bereiding, 1);
    // The cast holds only as long as the window's top layout is a QBoxLayout.
    static_cast<QBoxLayout *>(layout())->addLayout(onder);
    // The window takes the size its contents ask for and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    VoegDataPanelToe(m_rijen->Paneel());
    VoegDataPanelToe(ReceptenBereidingsWijzeDBMemo);

    // The tab order runs row by row, raw material before ratio.
    setTabOrder(ZoekEdit, GrondstofEdit[0]);
    for (int k = 0; k < AantalRijen; ++k) {
        // Each call puts its second field directly after its first, so the pairs have to be laid
        // as one chain from top to bottom; in another order a later call could break a link made
        // before.
        setTabOrder(GrondstofEdit[k], VerhoudingEdit[k]);
        if (k + 1 < AantalRijen)
            setTabOrder(VerhoudingEdit[k], GrondstofEdit[k + 1]);
    }
    setTabOrder(VerhoudingEdit[AantalRijen - 1], ReceptenBereidingsWijzeDBMemo);
}

// --- Showing ---------------------------------------------------------------------

QVariant TReceptVenster::Sleutel(const QString &tekst) const
{
    // An invalid QVariant means that the text can be no code. With a numeric key " 12 " gives 12,
    // while "12a" and an empty text give none. A text key is taken as typed, spaces included, and
    // only the empty text is refused.
    const QString t = tekst.trimmed();
    if (!m_recept.numeriekeSleutel)
        return tekst.isEmpty() ? QVariant() : QVariant(tekst);
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

std::optional<QString> TReceptVenster::Eigenaar(const QString &code) const
{
    const QVariant sleutel = Sleutel(code);
    if (!sleutel.isValid() || !m_recept.eigenaren->active())
        return std::nullopt;
    // The code is asked for along with the description to tell two cases apart: an owner without a
    // description gives an empty string, no owner gives nullopt. accepteer refuses only the
    // second.
    const QVariantList gevonden = m_recept.eigenaren->lookup(kKode, sleutel, kKode + QStringLiteral(";") + kOmschrijving).toList();
    if (gevonden.size() != 2 || gevonden[0].isNull())
        return std::nullopt;
    return gevonden[1].toString();
}

QVariant TReceptVenster::HuidigeKop() const
{
    db::Table &kop = *m_recept.kop;
    // A header being inserted does not count as current, because it is not a stored recipe yet.
    // Callers test isValid() before they read the header's fields.
    if (!kop.active() || kop.isEmpty() || kop.state() == db::DatasetState::Insert)
        return {};
    return kop.fieldByName(m_recept.sleutelVeld).value();
}

void TReceptVenster::toonOmschrijving()
{
    // Starts empty, so after a failed lookup the field is blank and does not go on showing the
    // previous owner.
    QString oms;
    if (!ZoekEdit->text().isEmpty()) {
        try {
            oms = Eigenaar(ZoekEdit->text()).value_or(QString());
        } catch (const db::DbError &) {
            Informatie(m_recept.opzoekFout);
        }
    }
    OmschrijvingSleutelEdit->setText(oms);
}

void TReceptVenster::RefreshDataOnScreen()
{
    toonOmschrijving();
    db::Table &kop = *m_recept.kop;
    const bool heeftKop = InModus() ? true : HuidigeKop().isValid();
    // In a mode the preparation text, the total and the header's code stay as they are on screen:
    // what the user typed is not in the header yet, and a fill from the table would wipe it. This
    // is what lets the user page through the rows halfway through a change.
    if (!InModus()) {
        const QString memo = heeftKop ? kop.fieldByName(QStringLiteral("BereidingsWijze")).asString() : QString();
        const db::Field *t = heeftKop ? &kop.fieldByName(QStringLiteral("Totaal")) : nullptr;
        m_rijen->AlsVulling([&] {
            ReceptenBereidingsWijzeDBMemo->setPlainText(memo);
            // A total that was never stored shows as an empty field, not as 0.
            ReceptenTotaalDBEdit->setText(t && !t->isNull() ? QString::number(qint64(t->asFloat())) : QString());
        });
        KopSleutelEdit->setText(heeftKop ? kop.fieldByName(m_recept.sleutelVeld).asString() : QString());
    }
    m_rijen->ToonRegels(!heeftKop);
}

void TReceptVenster::UpdateReceptenTotaalDBEdit()
{
    // Totaal walks the lines and leaves the table on the first one, so code that needs a row's
    // line after this call has to locate it again.
    ReceptenTotaalDBEdit->setText(QString::number(recepten::Totaal(*m_recept.regels, kVerhouding)));
}

void TReceptVenster::RecordGewijzigd() { RefreshDataOnScreen(); }

void TReceptVenster::zoekTekstGewijzigd()
{
    const QString tekst = ZoekEdit->text();
    // While a recipe is being changed, typing here must not replace its rows. An emptied field
    // leaves the screen as it was.
    if (WijzigModus || tekst.trimmed().isEmpty())
        return;
    if (m_recept.numeriekeSleutel && !Sleutel(tekst).isValid()) {
        // The whole text goes, not just the last character: "12a" leaves an empty field. clear()
        // does not fire textEdited, so this handler is not entered again.
        ZoekEdit->clear();
        return;
    }
    // A typed code that no recipe has shows its owner over empty rows; the
    // current recipe stays where it was.
    const QVariant huidig = HuidigeKop();
    // With recipe 12 current, typing "1" shows the owner of 1 over empty rows, and typing on to
    // "12" brings the recipe back through RefreshDataOnScreen. The table does not move here;
    // WijzigenBitBtnClick locates the typed code when it is needed.
    if (InvoegModus || !huidig.isValid() || huidig != Sleutel(tekst)) {
        toonOmschrijving();
        m_rijen->Leeg(false);
        return;
    }
    RefreshDataOnScreen();
}

void TReceptVenster::KiesCode(const QString &code)
{
    ZoekEdit->setText(code);
    const QVariant sleutel = Sleutel(code);
    // The locate comes before zoekTekstGewijzigd, which compares the code with the current recipe
    // and would otherwise show empty rows. In a mode the header must stay on the recipe being
    // edited.
    if (!InModus() && sleutel.isValid())
        m_recept.kop->locate(m_recept.sleutelVeld, sleutel);
    zoekTekstGewijzigd();
}

// --- The rows -----------------------------------------------------------------------

void TReceptVenster::codeGewijzigd(int rij)
{
    const QString tekst = GrondstofEdit[rij]->text();
    db::Table &grondstoffen = *HoofdDataModule->GrondstoffenTabel;
    // Closing the window empties the rows after the tables went.
    const QVariantList gevonden = tekst.isEmpty() || !grondstoffen.active()
                                      ? QVariantList()
                                      : grondstoffen.lookup(kKode, tekst, kKode + QStringLiteral(";") + kOmschrijving).toList();
    const bool bekend = gevonden.size() == 2 && !gevonden[0].isNull();
    OmschrijvingEdit[rij]->setText(bekend ? gevonden[1].toString() : QString());
    // The description above is set for fills too, but the lines are written only for a change made
    // by the user in a mode. Without this test, showing a recipe would write its own lines back.
    if (m_rijen->Vult() || !InModus())
        return;
    const recepten::CodeActie actie = recepten::SchrijfCode(*m_recept.regels, m_rijen->VolgNr(rij), tekst, bekend);
    if (actie == recepten::CodeActie::Wijzig || actie == recepten::CodeActie::VoegToe)
        return;
    // The row has no line now, so a ratio left on screen would belong to nothing. Clearing it as a
    // fill keeps verhoudingGewijzigd from taking it for a typed change.
    m_rijen->AlsVulling([&] { VerhoudingEdit[rij]->clear(); });
}

void TReceptVenster::verhoudingGewijzigd(int rij)
{
    // A ratio is stored in the line of a raw material, so in a row without a line there is nothing
    // to write.
    if (m_rijen->Vult() || !InModus() || !m_rijen->ZoekRegel(rij))
        return;
    bool ok = true;
    const std::optional<double> v = RegelPagina::LeesVerhouding(VerhoudingEdit[rij]->text(), ok);
    // The line keeps its last valid ratio while the text on screen is not a number;
    // verhoudingVerlaten checks the text again when the field is left.
    if (!ok) {
        FoutMelding(m_recept.ongeldigeWaarde);
        return;
    }
    // An emptied ratio clears the stored one, in every row.
    recepten::SchrijfVerhouding(*m_recept.regels, m_rijen->VolgNr(rij), v);
    UpdateReceptenTotaalDBEdit();
}

void TReceptVenster::verhoudingVerlaten(int rij)
{
    if (!InModus())
        return;
    bool ok = true;
    RegelPagina::LeesVerhouding(VerhoudingEdit[rij]->text(), ok);
    if (ok)
        return;
    FoutMelding(m_recept.ongeldigeWaarde);
    QLineEdit *veld = VerhoudingEdit[rij];
    // The focus is still on its way to the next field, so a setFocus made here would be overtaken
    // by that move; the timer runs after it. With `veld` as context, the call lapses when the
    // field is destroyed first.
    QTimer::singleShot(0, veld, [veld] { veld->setFocus(); });
}

void TReceptVenster::zoekGrondstof(int rij)
{
    if (!InModus() || rij < 0)
        return;
    if (!zoekkeuze::Toon<TZoekenGrondstofForm>(this, HoofdDataModule->GrondstoffenTabel))
        return;
    // The search leaves the raw-material table on the chosen record, so the code is read from
    // there. When nothing is chosen, the row stays as it was.
    GrondstofEdit[rij]->setText(HoofdDataModule->GrondstoffenTabel->fieldByName(kKode).asString());
    VerhoudingEdit[rij]->setFocus();
}

void TReceptVenster::zoekEigenaar()
{
    // Only a new recipe's code comes from the search: a stored header keeps
    // the code its lines are stored under.
    if (!InvoegModus)
        return;
    if (const std::optional<QString> code = ZoekEigenaar()) {
        ZoekEdit->setText(*code);
        zoekTekstGewijzigd();
    }
}

void TReceptVenster::memoGewijzigd()
{
    if (m_rijen->Vult())
        return;
    QPlainTextEdit *memo = ReceptenBereidingsWijzeDBMemo;
    QString tekst = memo->toPlainText();
    bool naarOpslaan = false;
    // The lines are limited first and the characters after that. A text of 13 lines and 395
    // characters passes here unchanged and is then cut to 390.
    if (const std::optional<QString> begrensd = recepten::BegrensBereidingswijze(tekst)) {
        tekst = *begrensd;
        naarOpslaan = true;
    }
    if (tekst.size() > recepten::MaxBereidingsTekens)
        tekst.truncate(recepten::MaxBereidingsTekens);
    // The text is put back only when it was cut, because setPlainText also moves the cursor to the
    // start; hence the move to the end. As a fill it does not enter this handler again.
    if (tekst != memo->toPlainText()) {
        m_rijen->AlsVulling([&] { memo->setPlainText(tekst); });
        memo->moveCursor(QTextCursor::End);
    }
    // Only the line limit moves the focus; at the character limit the user stays in the text and
    // can still change it.
    if (naarOpslaan)
        OpslaanBitBtn->setFocus();
}

// --- Commands ---------------------------------------------------------------------

QWidget *TReceptVenster::EersteVeld() { return GrondstofEdit[0]; }

void TReceptVenster::ModusGewijzigd()
{
    // Without the button there is nothing to set. The constructor calls this once the button
    // exists.
    if (!EigenaarZoekenSpeedButton)
        return;
    EigenaarZoekenSpeedButton->setEnabled(InvoegModus);
}

void TReceptVenster::naarZoekVeld()
{
    ZoekEdit->setFocus();
    if (m_recept.sleutelSelecteren)
        ZoekEdit->selectAll();
}

void TReceptVenster::NieuwBitBtnClick()
{
    if (InModus())
        return;
    if (!MagNieuw()) {
        Informatie(m_recept.allesHeeftRecept);
        return;
    }
    // A header remembered from an earlier recipe must not be deleted when this new one is
    // cancelled.
    m_opgeslagenNieuw.reset();
    Bewerking().Nieuw([this] { ZetModus(true); });
    ZoekEdit->clear();
    OmschrijvingSleutelEdit->clear();
    m_rijen->AlsVulling([this] { ReceptenBereidingsWijzeDBMemo->clear(); });
    m_rijen->Leeg();
    KopSleutelEdit->clear();
    ZoekEdit->setFocus();
}

bool TReceptVenster::accepteer()
{
    // Turns the new recipe into a stored header that is being changed. True means that the window
    // is now in change mode; after false the caller must not go on saving.
    const QString tekst = ZoekEdit->text();
    const QVariant sleutel = Sleutel(tekst);
    std::optional<QString> eigenaar;
    try {
        eigenaar = Eigenaar(tekst);
    } catch (const db::DbError &e) {
        // Not known to be no owner: the error as it is, and the new recipe
        // stays as typed, for another try or "&Annuleren".
        FoutMelding(DatabaseFoutTekst(e));
        return false;
    }
    if (!eigenaar) {
        FoutMelding(m_recept.bestaatNiet);
        AnnulerenBitBtnClick();
        return false;
    }
    db::Table &kop = *m_recept.kop;
    try {
        // No lookup is made beforehand for a recipe already under this code: that shows when the
        // post is refused.
        kop.fieldByName(m_recept.sleutelVeld).setValue(sleutel);
        kop.post();
    } catch (const db::DbError &) {
        FoutMelding(m_recept.reedsRecept);
        AnnulerenBitBtnClick();
        return false;
    }
    // From here on the header is in the table, although the user has not saved yet. Its key is
    // kept for AnnulerenBitBtnClick, which deletes the header again.
    m_opgeslagenNieuw = sleutel;
    kop.locate(m_recept.sleutelVeld, sleutel);
    KopSleutelEdit->setText(tekst);
    // Lines typed before the code was accepted belonged to no recipe.
    m_recept.regels->cancelUpdates();
    m_recept.regels->refresh();
    Bewerking().ZetModus(bewerking::Modus::Bladeren);
    StartWijzigen();
    if (!WijzigModus) {
        AnnulerenBitBtnClick();
        return false;
    }
    RefreshDataOnScreen();
    return true;
}

void TReceptVenster::WijzigenBitBtnClick()
{
    if (InModus())
        return;
    const QString tekst = ZoekEdit->text();
    const QVariant sleutel = Sleutel(tekst);
    if (!sleutel.isValid())
        return;
    // Typing a code does not move the header table, so the current recipe can be another than the
    // one on screen. Locating it first makes sure that the typed one is changed.
    if (m_recept.kop->locate(m_recept.sleutelVeld, sleutel)) {
        StartWijzigen();
        return;
    }
    if (!vraag(m_recept.toevoegenVraag)) {
        AnnulerenBitBtnClick();
        return;
    }
    NieuwBitBtnClick();
    // The new recipe can be refused, for instance when MagNieuw says no; its code is then not
    // filled in.
    if (!InvoegModus)
        return;
    // NieuwBitBtnClick emptied the field, so the code saved at the top is put back.
    ZoekEdit->setText(tekst);
    zoekTekstGewijzigd();
    // Leaving the code for the first row accepts it.
    GrondstofEdit[0]->setFocus();
}

void TReceptVenster::OpslaanBitBtnClick()
{
    if (!InModus())
        return;
    // Still in insert mode means that the code has not been accepted by leaving its field.
    // accepteer does it now, so the save below works on a stored header in change mode for new and
    // existing recipes alike.
    if (InvoegModus) {
        if (!ControleerNieuweCode(ZoekEdit->text())) {
            ZoekEdit->setFocus();
            return;
        }
        if (!accepteer())
            return;
    }
    if (!ControleerOpslaan(ZoekEdit->text())) {
        ZoekEdit->setFocus();
        return;
    }
    // The key comes from the header and not from the search field, because the lines are stored
    // under the header's key. It is read before the save and used again afterwards to find the
    // recipe.
    const QVariant sleutel = m_recept.kop->fieldByName(m_recept.sleutelVeld).value();
    UpdateReceptenTotaalDBEdit();
    try {
        recepten::SlaOp(*HoofdDataModule->ZarnDatabase, *m_recept.kop, *m_recept.regels,
                        {m_recept.sleutelVeld, sleutel, recepten::Totaal(*m_recept.regels, kVerhouding),
                         ReceptenBereidingsWijzeDBMemo->toPlainText()});
    } catch (const db::DbError &e) {
        // Nothing was stored: the mode stays, with the lines in the cache.
        FoutMelding(DatabaseFoutTekst(e));
        return;
    }
    // The header now belongs to a saved recipe. If its key stayed here, a later cancel would
    // delete that recipe.
    m_opgeslagenNieuw.reset();
    Bewerking().Opgeslagen();
    ZetModus(false);
    // The screen is filled from the current header, so the table has to be on the saved recipe
    // first.
    m_recept.kop->locate(m_recept.sleutelVeld, sleutel);
    ToonSleutel();
    if (m_recept.eersteNaOpslaan)
        m_rijen->Blader(1);
    else
        RefreshDataOnScreen();
    naarZoekVeld();
}

void TReceptVenster::AnnulerenBitBtnClick()
{
    if (!InModus())
        return;
    // The edit is ended before the early header is deleted, since until then that header is itself
    // the record being changed.
    Bewerking().Annuleer([this] { ZetModus(false); });
    db::Table &kop = *m_recept.kop;
    if (m_opgeslagenNieuw) {
        // The new recipe's header stored when its code was accepted.
        try {
            kop.refresh();
            // The header may be gone after the refresh, so it is deleted only when found. An error
            // is reported, and the cancel still goes on to show the stored data.
            if (kop.locate(m_recept.sleutelVeld, *m_opgeslagenNieuw))
                kop.deleteRecord();
        } catch (const db::DbError &e) {
            FoutMelding(DatabaseFoutTekst(e));
        }
        m_opgeslagenNieuw.reset();
    }
    kop.refresh();
    m_recept.regels->refresh();
    ToonSleutel();
    RefreshDataOnScreen();
    naarZoekVeld();
}

void TReceptVenster::VerwijderenBitBtnClick()
{
    if (InModus())
        return;
    db::Table &kop = *m_recept.kop;
    if (MeldLegeTabel())
        return;
    // A text back means that the record is refused. This is tried before the question, so the user
    // is not asked about a recipe that cannot be deleted now.
    if (const auto weigering = bewerking::ProbeerSlot(kop)) {
        Informatie(*weigering);
        return;
    }
    if (vraag(m_recept.verwijderVraag)) {
        try {
            recepten::Verwijder(*HoofdDataModule->ZarnDatabase, kop, *m_recept.regels);
        } catch (const db::DbError &e) {
            FoutMelding(DatabaseFoutTekst(e));
        }
        // Read again after a failure as well, so the screen shows what is really stored. Answering
        // no skips all this and leaves the recipe on screen.
        kop.refresh();
        if (!kop.isEmpty())
            kop.first();
        ToonSleutel();
        m_rijen->Blader(1);
    }
    ZoekEdit->setFocus();
}

// --- Keys, focus, closing ---------------------------------------------------------

bool TReceptVenster::formKeyDown(QKeyEvent *event)
{
    // The window's own keys go first; the base gets a key only when none of them took it.
    return onderhoud::VerwerkToets(m_toetsen, *event) || TOnderhoudForm::formKeyDown(event);
}

bool TReceptVenster::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ZoekEdit && event->type() == QEvent::MouseButtonDblClick && m_recept.sleutelDubbelklikZoekt) {
        zoekEigenaar();
        // The double click ends here, so the field does not select a word as well.
        return true;
    }
    // A code that is no number is left alone; an empty text code is no group.
    if (watched == ZoekEdit && event->type() == QEvent::FocusOut && InvoegModus && binnenVenster(event) &&
        ZoekEdit->isEnabled() && (!m_recept.numeriekeSleutel || Sleutel(ZoekEdit->text()).isValid())) {
        // Leaving a new recipe's code accepts it (a text that can be no
        // code is left alone). Refused, the focus goes back to the code once
        // the move that left it is done.
        if (!accepteer())
            QTimer::singleShot(0, this, [this] { naarZoekVeld(); });
    }
    if (event->type() == QEvent::FocusOut && binnenVenster(event)) {
        // The filter sees events of other objects too, so the ratio field is looked for among the
        // rows. The event is still passed on below: the field has to handle its own loss of focus.
        for (int k = 0; k < AantalRijen; ++k)
            if (watched == VerhoudingEdit[k])
                verhoudingVerlaten(k);
    }
    return TOnderhoudForm::eventFilter(watched, event);
}

void TReceptVenster::showEvent(QShowEvent *event)
{
    TOnderhoudForm::showEvent(event);
    // A show event comes each time the window is shown. Centring only the first time leaves the
    // window where the user has moved it since.
    if (!m_gecentreerd) {
        m_gecentreerd = true;
        centreOnScreen();
    }
}
