/*
 * Maintains sortings: a numbered article of type S with a list of ordinary articles and their
 * ratios. The sorting record, its own article record and its lines are edited side by side and
 * stored together by sorteringen::SlaOp. RegelPagina shows the lines one page at a time and
 * signals changes, which artikelGewijzigd and verhoudingGewijzigd write to the line table. A new
 * sorting needs its number fixed before lines are entered, which rijenBetreden does when the focus
 * enters the rows. Cancelling drops the pending lines and releases the article record.
 */
#include "catalogue/sorteringen/sorteringen.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/sorteringen/sorteringregels.h"
#include "core/algemeen/recordingebruik.h"
#include "core/algemeen/routines.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/regelpagina.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

const QString kKode = QStringLiteral("Kode");
const QString kVolgNr = QStringLiteral("VolgNr");

bool vraag(const QString &tekst)
{
    return dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes;
}

void waarschuw(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Warning, dlg::mbOK); }

// The validator also accepts an empty text, so callers must check for that themselves. It is owned
// by the field and goes with it.
QLineEdit *cijferVeld(QWidget *ouder, const QString &naam, int lengte)
{
    auto *e = controls::named<QLineEdit>(naam.toLatin1().constData(), ouder);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setMaxLength(lengte);
    return e;
}

} // namespace

TOnderhoudSorteringenForm::TOnderhoudSorteringenForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud sorteringen"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    THoofddatamodule *dm = HoofdDataModule;
    // A cursor of the window's own: it holds the sorting's article in edit while lookups and the
    // search window use the shared ArtikelTabel.
    m_artikel = new db::Table(dm->ZarnDatabase, QStringLiteral("art.DB"), this);
    m_artikel->setIndexFieldNames(kKode);
    m_artikel->open();

    OnderhoudOpties o;
    o.numeriekeSleutel = true;
    o.toevoegenVraag =
        QStringLiteral("Deze sortering komt nog niet voor in de sorteringentabel.\r\rWilt u deze nu toevoegen?");
    o.zoekenKnop = true;
    o.verwijderVraag = QStringLiteral("Wilt U deze Sortering verwijderen ?");
    o.enterNaarVolgendVeld = true;
    o.navigatorNaam = QStringLiteral("SorteringenDBNavigator");
    ZetOnderhoud(dm->SorteringenTabel, kKode, o);
    for (db::Table *t : {dm->SorteringenIngredientenTabel, dm->ArtikelTabel}) {
        GebruikTabel(t);
        t->refresh();
    }
    ZoekenBitBtn->setText(QStringLiteral("  &Zoeken"));
    OpslaanBitBtn->setToolTip(QStringLiteral("Opslaan"));

    using namespace onderhoud;
    BouwVenster(dm->SorteringenDS,
                {
                    Kop(QStringLiteral("Sortering:")),
                    Sleutel(QStringLiteral("Artikelnr.")).MetLengte(6).AlleenCijfers(),
                    Edit(QStringLiteral("Omschrijving"), "ArtikelOmschrijvingEdit").MetLengte(30),
                });
    ArtikelOmschrijvingEdit = Veld<QLineEdit>("ArtikelOmschrijvingEdit");

    // A new sorting's number is typed in a field of its own in the search
    // field's place.
    SorteringenArtikelKodeDBEdit = cijferVeld(this, QStringLiteral("SorteringenArtikelKodeDBEdit"), 6);
    SorteringenArtikelKodeDBEdit->hide();
    // Finds the form row that holds the search field and puts a container there, so that both
    // number fields can share one place.
    for (QFormLayout *rijen : findChildren<QFormLayout *>()) {
        if (rijen->indexOf(ZoekEdit) < 0)
            continue;
        auto *houder = controls::named<QWidget>("SorteringGegevensPanel", ZoekEdit->parentWidget());
        // replaceWidget hands the old layout item to the caller, hence the delete; ZoekEdit itself
        // survives and moves into the container.
        delete rijen->replaceWidget(ZoekEdit, houder);
        auto *lay = new QHBoxLayout(houder);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(ZoekEdit);
        SorteringenArtikelKodeDBEdit->setParent(houder);
        lay->addWidget(SorteringenArtikelKodeDBEdit);
        lay->addStretch();
        break;
    }
    ZoekEdit->setMaximumWidth(90);
    SorteringenArtikelKodeDBEdit->setMaximumWidth(90);
    setTabOrder(ZoekEdit, SorteringenArtikelKodeDBEdit);
    setTabOrder(SorteringenArtikelKodeDBEdit, ArtikelOmschrijvingEdit);

    RegelPaginaOpties r;
    r.paneelNaam = QStringLiteral("SorteringenIngredientenPanel");
    r.codeNaam = QStringLiteral("ArtikelEdit");
    r.totaalNaam = QStringLiteral("SorteringenTotaalDBEdit");
    r.kop = QStringLiteral("Samenstelling:");
    r.codeCijfers = true;
    r.regels = &regels();
    r.codeVeld = QStringLiteral("ArtikelKode");
    m_rijen = new RegelPagina(EersteRegelNummer, r, this);
    // The window's own arrays point to the same edits as the page, so row k means the same in
    // both.
    for (int k = 0; k < AantalRijen; ++k) {
        ArtikelEdit[k] = m_rijen->CodeEdit[k];
        OmschrijvingEdit[k] = m_rijen->OmschrijvingEdit[k];
        VerhoudingEdit[k] = m_rijen->VerhoudingEdit[k];
    }
    SorteringenTotaalDBEdit = m_rijen->TotaalEdit;
    connect(m_rijen, &RegelPagina::geblaaderd, this, &TOnderhoudSorteringenForm::ToonSortering);
    connect(m_rijen, &RegelPagina::codeGewijzigd, this, &TOnderhoudSorteringenForm::artikelGewijzigd);
    connect(m_rijen, &RegelPagina::verhoudingGewijzigd, this, &TOnderhoudSorteringenForm::verhoudingGewijzigd);
    connect(m_rijen, &RegelPagina::zoekGevraagd, this, &TOnderhoudSorteringenForm::zoekRegelArtikel);
    layout()->addWidget(m_rijen);
    // A single border: the window keeps the size its rows need.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    VoegDataPanelToe(m_rijen->Paneel());
    // Tab runs from the description to article, ratio, next article and so on; the description
    // edits of the rows are passed over.
    setTabOrder(ArtikelOmschrijvingEdit, ArtikelEdit[0]);
    for (int k = 0; k < AantalRijen; ++k) {
        setTabOrder(ArtikelEdit[k], VerhoudingEdit[k]);
        if (k + 1 < AantalRijen)
            setTabOrder(VerhoudingEdit[k], ArtikelEdit[k + 1]);
    }

    // Deleting a sorting also concerns its article and lines, so the handler of the base is
    // replaced. With both connected, one click would run two deletions.
    disconnect(VerwijderenBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::VerwijderenBitBtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &TOnderhoudSorteringenForm::verwijderen);
    connect(ZoekEdit, &QLineEdit::textEdited, this, &TOnderhoudSorteringenForm::zoekTekstGewijzigd);
    if (auto *navigator = qobject_cast<controls::DBNavigator *>(Navigator()))
        connect(navigator, &controls::DBNavigator::clicked, this, [this] {
            pagina(1);
            ZoekEdit->setFocus();
        });
    // Watches the focus of the whole application, since any widget inside the rows panel may be
    // the one entered. Using `this` as context ends the connection with the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *nu) {
        if (nu && m_rijen->Paneel()->isAncestorOf(nu))
            rijenBetreden();
    });

    // Calls made before the number field existed returned without effect, so the state of both
    // number fields is set here once.
    ModusGewijzigd();
    pagina(1);
}

TOnderhoudSorteringenForm::~TOnderhoudSorteringenForm() = default;

db::Table &TOnderhoudSorteringenForm::regels() const { return *HoofdDataModule->SorteringenIngredientenTabel; }

// --- Showing -------------------------------------------------------------------

void TOnderhoudSorteringenForm::leegVelden()
{
    // AlsVulling marks the change as made by the program; handlers that test Vult() then leave the
    // tables alone.
    m_rijen->AlsVulling([this] { ArtikelOmschrijvingEdit->clear(); });
    m_rijen->Leeg();
}

// Brings the window in line with the current sorting. Without one, and outside a mode, everything
// is emptied; in a mode the description and total are left as they are and only the rows are drawn
// again.
void TOnderhoudSorteringenForm::ToonSortering()
{
    db::Table &str = *HoofdDataModule->SorteringenTabel;
    // A first sorting can be under way while the table has no rows yet, so a mode counts as having
    // a record.
    const bool heeftRij = str.active() && (InModus() || !str.isEmpty());
    const QString nummer = heeftRij ? str.fieldByName(kKode).asString() : QString();
    if (nummer.isEmpty() && !InModus()) {
        leegVelden();
        return;
    }
    // In a mode the description is the user's; outside it the article's.
    if (!InModus()) {
        bool ok = false;
        const int kode = nummer.toInt(&ok);
        m_rijen->AlsVulling([&] {
            ArtikelOmschrijvingEdit->setText(
                ok ? HoofdDataModule->ArtikelTabel->lookup(kKode, kode, QStringLiteral("Omschrijving")).toString()
                   : QString());
        });
        // The cast drops decimals, so a stored 12.7 would show as 12; an empty total stays blank
        // instead of becoming 0.
        const db::Field &t = str.fieldByName(QStringLiteral("Totaal"));
        SorteringenTotaalDBEdit->setText(t.isNull() ? QString() : QString::number(qint64(t.asFloat())));
    }
    m_rijen->ToonRegels(nummer.isEmpty());
}

void TOnderhoudSorteringenForm::UpdateSorteringenTotaalDBEdit()
{
    // Computed from the line table and not from the visible edits, so lines on other pages count
    // too.
    SorteringenTotaalDBEdit->setText(QString::number(sorteringen::Totaal(sorteringen::LeesRegels(regels()))));
}

void TOnderhoudSorteringenForm::RecordGewijzigd() { ToonSortering(); }

// Only ever empties the display, and only when the current record is not the typed number. An
// empty or unusable number changes nothing.
void TOnderhoudSorteringenForm::zoekTekstGewijzigd(const QString &tekst)
{
    if (InModus())
        return;
    const QString nummer = sorteringen::OpgeslagenNummer(tekst);
    if (nummer.isEmpty())
        return;
    db::Table *str = HoofdDataModule->SorteringenTabel;
    // No sorting has the typed number: nothing is shown, the table stays.
    if (str->isEmpty() || str->fieldByName(kKode).asString() != nummer)
        leegVelden();
}

void TOnderhoudSorteringenForm::pagina(int eerste) { m_rijen->Blader(eerste); }

// --- The line rows -------------------------------------------------------------

void TOnderhoudSorteringenForm::artikelGewijzigd(int rij)
{
    const QString tekst = ArtikelEdit[rij]->text().trimmed();
    bool ok = false;
    const int kode = tekst.toInt(&ok);
    // Text that is not a number is ignored and the line stays; an empty text goes on, because it
    // removes the line.
    if (!tekst.isEmpty() && !ok)
        return;
    bool gewoon = false;
    QString omschrijving;
    if (ok) {
        const QVariantList a =
            HoofdDataModule->ArtikelTabel->lookup(kKode, kode, QStringLiteral("Omschrijving;Type")).toList();
        // The lookup of two fields must give two values, and the type must be N. An unknown number
        // or another sorting therefore counts as no article.
        gewoon = a.size() == 2 && a[1].toString() == QLatin1String("N");
        if (gewoon)
            omschrijving = a[0].toString();
    }
    OmschrijvingEdit[rij]->setText(omschrijving);
    // The description is refreshed during filling as well; from here on the table is changed,
    // which only the user's own input in a mode may do.
    if (m_rijen->Vult() || !InModus())
        return;
    db::Table &r = regels();
    const int volgNr = m_rijen->VolgNr(rij);
    // Also puts the table on the line when there is one; the edit and the delete below work on
    // that current record.
    const bool bestaat = m_rijen->ZoekRegel(rij);
    if (gewoon) {
        if (bestaat) {
            r.edit();
        } else {
            r.insert();
            r.fieldByName(kVolgNr).setAsInteger(volgNr);
        }
        r.fieldByName(QStringLiteral("ArtikelKode")).setAsString(tekst);
        r.post();
    } else {
        // Without an ordinary article the line cannot exist, so it goes together with its ratio.
        // The ratio edit is cleared as filling, to keep verhoudingGewijzigd from reacting.
        if (bestaat)
            r.deleteRecord();
        m_rijen->AlsVulling([&] { VerhoudingEdit[rij]->clear(); });
    }
    UpdateSorteringenTotaalDBEdit();
}

void TOnderhoudSorteringenForm::verhoudingGewijzigd(int rij)
{
    if (m_rijen->Vult() || !InModus())
        return;
    db::Table &r = regels();
    if (!m_rijen->ZoekRegel(rij)) {
        // A ratio needs an article first.
        m_rijen->AlsVulling([&] { VerhoudingEdit[rij]->clear(); });
        return;
    }
    // `ok` separates bad input from no input: a bad text leaves the stored ratio as it was, while
    // an empty one stores an empty field.
    bool ok = true;
    const std::optional<double> v = RegelPagina::LeesVerhouding(VerhoudingEdit[rij]->text(), ok);
    if (!ok) {
        FoutMelding(QStringLiteral("Ongeldige waarde voor dit veld."));
        return;
    }
    r.edit();
    db::Field &f = r.fieldByName(QStringLiteral("Verhouding"));
    if (v)
        f.setAsFloat(*v);
    else
        f.clear();
    r.post();
    UpdateSorteringenTotaalDBEdit();
}

void TOnderhoudSorteringenForm::zoekRegelArtikel(int rij)
{
    // The row is negative when F2 is pressed with the focus outside the rows.
    if (!InModus() || rij < 0)
        return;
    if (!KiesArtikel(this, artikelzoeken::Beperking::AlleenArtikelen))
        return;
    // Only the text is set; looking up the description and storing the line are the work of
    // artikelGewijzigd.
    ArtikelEdit[rij]->setText(QString::number(HoofdDataModule->ArtikelTabel->fieldByName(kKode).asInteger()));
    VerhoudingEdit[rij]->setFocus();
}

// Runs at every focus change within the rows, but acts once per new sorting: the disabled number
// field is the sign that the number has been fixed.
void TOnderhoudSorteringenForm::rijenBetreden()
{
    if (!InvoegModus || !SorteringenArtikelKodeDBEdit->isEnabled())
        return;
    const QString getypt = SorteringenArtikelKodeDBEdit->text();
    // A number is taken when either table has it, because a sorting also gets an article record
    // under the same number. The sorting key is looked up as text, the article key as an integer.
    const sorteringen::NummerFout fout = sorteringen::ControleerNieuwNummer(getypt, [](const QString &nummer) {
        return !HoofdDataModule->SorteringenTabel->lookup(kKode, nummer, kKode).isNull() ||
               !HoofdDataModule->ArtikelTabel->lookup(kKode, nummer.toInt(), kKode).isNull();
    });
    if (fout != sorteringen::NummerFout::Geen) {
        waarschuw(sorteringen::Melding(fout));
        // Takes the focus out of the rows again, so no line can be typed under a refused number.
        SorteringenArtikelKodeDBEdit->setFocus();
        return;
    }
    // The number is fixed now; the lines typed next belong to it.
    SorteringenArtikelKodeDBEdit->setEnabled(false);
    Tabel()->fieldByName(kKode).setAsString(sorteringen::OpgeslagenNummer(getypt));
    sorteringen::VolgSortering(regels());
}

// --- Modes ---------------------------------------------------------------------

void TOnderhoudSorteringenForm::ModusGewijzigd()
{
    // The base can report a mode change before this window has built its own field.
    if (!SorteringenArtikelKodeDBEdit)
        return;
    // While changing, the number stays visible but locked; while adding, the second field takes
    // its place.
    ZoekEdit->setEnabled(!InModus());
    ZoekEdit->setVisible(!InvoegModus);
    SorteringenArtikelKodeDBEdit->setVisible(InvoegModus);
    SorteringenArtikelKodeDBEdit->setEnabled(InvoegModus);
}

// Goes back to the first page before emptying, so the new sorting does not open on a page left
// over from the previous one.
void TOnderhoudSorteringenForm::BijNieuw(bool)
{
    EersteRegelNummer = 1;
    pagina(1);
    leegVelden();
    SorteringenArtikelKodeDBEdit->clear();
    SorteringenArtikelKodeDBEdit->setFocus();
}

// False means only that the article is held elsewhere. Having no article of type S gives true, and
// the change goes on without one in edit.
bool TOnderhoudSorteringenForm::zetArtikelInBewerking()
{
    const int kode = Tabel()->fieldByName(kKode).asString().toInt();
    m_artikel->refresh();
    // Only the sorting's own row: an ordinary article of that number is
    // never changed here (saving then reports the number as taken).
    if (!m_artikel->locate(kKode, kode) || m_artikel->fieldByName(QStringLiteral("Type")).asString() != QLatin1String("S"))
        return true;
    if (RecordInGebruik(*m_artikel))
        return false;
    // Another user can take the record between the check above and this edit(), so a failure here
    // also stops the change.
    try {
        m_artikel->edit();
    } catch (const db::DbError &) {
        RecordInGebruik(*m_artikel);
        return false;
    }
    return true;
}

void TOnderhoudSorteringenForm::WijzigenBitBtnClick()
{
    if (InModus())
        return;
    const QString getypt = ZoekEdit->text().trimmed();
    const QString nummer = sorteringen::OpgeslagenNummer(getypt);
    if (!nummer.isEmpty() && Tabel()->locate(kKode, nummer)) {
        // The article is claimed before the mode starts; when that fails, the window stays as it
        // was.
        if (!zetArtikelInBewerking())
            return;
        StartWijzigen();
        // StartWijzigen may end without entering the mode. The article must then be released, or
        // it would stay locked for others.
        if (!WijzigModus && m_artikel->state() != db::DatasetState::Browse)
            m_artikel->cancel();
        return;
    }
    if (!vraag(Opties().toevoegenVraag))
        return;
    NieuwBitBtnClick();
    // Filled in after NieuwBitBtnClick, because BijNieuw clears this field. The number is not
    // checked yet; that follows on entering the rows.
    SorteringenArtikelKodeDBEdit->setText(getypt);
    ArtikelOmschrijvingEdit->setFocus();
}

// Checks first and stores last. A failed check returns with the mode still on, so the user can
// correct and save again; only an unusable number cancels the whole entry.
void TOnderhoudSorteringenForm::OpslaanBitBtnClick()
{
    if (!InModus())
        return;
    db::Dataset *str = Tabel();
    const QString getypt = InvoegModus ? SorteringenArtikelKodeDBEdit->text() : str->fieldByName(kKode).asString();
    const QString nummer = sorteringen::OpgeslagenNummer(getypt);
    if (nummer.isEmpty()) {
        FoutMelding(QStringLiteral("Alleen getallen zijn toegestaan!\rKan de gegevens niet opslaan! Click op "
                                   "\"nieuw\" of druk op \"Insert\"."));
        AnnulerenBitBtnClick();
        return;
    }
    // The field is still enabled when the rows were never entered, so the two steps of
    // rijenBetreden that tie key and lines together are made up for here.
    if (InvoegModus && SorteringenArtikelKodeDBEdit->isEnabled()) {
        str->fieldByName(kKode).setAsString(nummer);
        sorteringen::VolgSortering(regels());
    }
    try {
        // A repeated article gives a warning only; saving goes on. The renumbering comes before
        // the checks below, which use the line numbers.
        for (const QString &kode : sorteringen::Hernummer(regels()))
            waarschuw(sorteringen::HerhalingMelding(kode));
        const qint64 totaal = sorteringen::Totaal(sorteringen::LeesRegels(regels()));
        SorteringenTotaalDBEdit->setText(QString::number(totaal));
        // Renumbering can shift lines to other rows, so they are shown again before a message
        // refers to them.
        ToonSortering();
        if (totaal == 0) {
            waarschuw(QString::fromUtf8(sorteringen::kTotaalNulMelding));
            return;
        }
        if (const std::optional<sorteringen::Regel> zonder = sorteringen::ZonderVerhouding(sorteringen::LeesRegels(regels()))) {
            waarschuw(sorteringen::GeenVerhoudingMelding(zonder->artikelKode));
            // To the line's ratio, its page shown when it is not.
            if (zonder->volgNr < EersteRegelNummer || zonder->volgNr >= EersteRegelNummer + AantalRijen)
                pagina(zonder->volgNr);
            VerhoudingEdit[zonder->volgNr - EersteRegelNummer]->setFocus();
            return;
        }
        sorteringen::SlaOp(*HoofdDataModule->ZarnDatabase, *m_artikel, *HoofdDataModule->SorteringenTabel, regels(),
                           {nummer, ArtikelOmschrijvingEdit->text(), totaal});
    } catch (const db::DbError &e) {
        // Nothing was stored: the mode stays, with the lines in the cache.
        if (e.kind() == db::ErrorKind::KeyViolation)
            waarschuw(QString::fromUtf8(sorteringen::kBestaatAlMelding));
        else
            FoutMelding(DatabaseFoutTekst(e));
        ToonSortering();
        return;
    }
    Bewerking().Opgeslagen();
    ZetModus(false);
    // Returns to the saved sorting by its key, so the display does not depend on where the table
    // was left.
    str->locate(kKode, nummer);
    ToonSleutel();
    ToonSortering();
    ZoekEdit->setFocus();
    ZoekEdit->selectAll();
}

void TOnderhoudSorteringenForm::NaAnnuleren()
{
    // The lines wait in the cache until they are saved, so dropping the updates restores the
    // stored composition.
    regels().cancelUpdates();
    if (m_artikel->state() != db::DatasetState::Browse)
        m_artikel->cancel();
    // The casts give the list one element type; the loop needs only what Dataset offers.
    for (db::Dataset *t : {Tabel(), static_cast<db::Dataset *>(&regels()),
                           static_cast<db::Dataset *>(HoofdDataModule->ArtikelTabel)})
        t->refresh();
    ToonSortering();
    ZoekEdit->selectAll();
}

void TOnderhoudSorteringenForm::verwijderen()
{
    if (InModus())
        return;
    ToonSleutel();
    if (!MeldLegeTabel()) {
        const int kode = Tabel()->fieldByName(kKode).asString().toInt();
        m_artikel->refresh();
        // An ordinary article that happens to have this number does not belong to the sorting, so
        // a lock on it does not hold up the deletion.
        const bool eigenArtikel = m_artikel->locate(kKode, kode) &&
                                  m_artikel->fieldByName(QStringLiteral("Type")).asString() == QLatin1String("S");
        // The order matters: both records are tested before the question, so nobody confirms a
        // deletion that a lock would then stop.
        if (!(eigenArtikel && RecordInGebruik(*m_artikel)) && !RecordInGebruik(*Tabel()) &&
            vraag(Opties().verwijderVraag)) {
            try {
                sorteringen::Verwijder(*HoofdDataModule->ZarnDatabase, *m_artikel, *HoofdDataModule->SorteringenTabel,
                                       regels());
            } catch (const db::DbError &e) {
                FoutMelding(DatabaseFoutTekst(e));
            }
            // Done after a failure too, so the window shows what the tables really contain.
            Tabel()->refresh();
            HoofdDataModule->ArtikelTabel->refresh();
            if (!Tabel()->isEmpty())
                Tabel()->first();
            ToonSleutel();
            pagina(1);
        }
    }
    ZoekEdit->setFocus();
    ZoekEdit->selectAll();
}

void TOnderhoudSorteringenForm::Zoeken()
{
    KiesArtikel(this, artikelzoeken::Beperking::AlleenSorteringen);
    db::Table *art = HoofdDataModule->ArtikelTabel;
    // The outcome of the search window is not tested: the sorting follows whichever article is
    // current. If that is no sorting, locate finds nothing. The number is passed as text, as the
    // key of the sortings is stored.
    if (art->active() && !art->isEmpty())
        Tabel()->locate(kKode, QString::number(art->fieldByName(kKode).asInteger()));
    pagina(1);
    ZoekEdit->setFocus();
    ZoekEdit->selectAll();
}

// --- Keys, closing ---------------------------------------------------------------

bool TOnderhoudSorteringenForm::formKeyDown(QKeyEvent *event)
{
    if (!InModus())
        return TOnderhoudForm::formKeyDown(event);
    if (event->key() == Qt::Key_F2) {
        // F2 counts as handled even outside the rows, where zoekRegelArtikel does nothing.
        zoekRegelArtikel(m_rijen->RijVan(focusWidget()));
        return true;
    }
    if (TOnderhoudForm::formKeyDown(event))
        return true;
    // In a mode only typed characters, backspace and Tab reach the fields:
    // no arrows, Delete, Home or End.
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const QString t = event->text();
    // True swallows the key. An arrow has no text and Delete gives a control character, so both
    // stop here; a typed 5 passes through.
    return t.isEmpty() || !t.at(0).isPrint();
}

void TOnderhoudSorteringenForm::showEvent(QShowEvent *event)
{
    TOnderhoudForm::showEvent(event);
    // Centred at the first showing only, so a window the user has moved stays put when it is shown
    // again.
    if (!m_gecentreerd) {
        m_gecentreerd = true;
        centreOnScreen();
    }
}

void TOnderhoudSorteringenForm::formClose()
{
    TOnderhoudForm::formClose();
    // The window's own article cursor was opened in the constructor and is closed after the base
    // has dealt with the closing.
    m_artikel->close();
}
