#include "core/vensters/onderhoud.h"

#include "core/algemeen/routines.h"
#include "core/start/foutafhandeling.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/fielderror.h"
#include "platform/db/errors.h"
#include "platform/dialogs/dialogs.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

QPushButton *knop(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = controls::named<QPushButton>(name, caption, parent);
    b->setAutoDefault(false);
    // A click does not leave the search field: its typed key must reach
    // "&Wijzigen" before leaving puts the current key back.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

bool vraag(const QString &tekst)
{
    return dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes;
}

} // namespace

void TOnderhoudForm::Informatie(const QString &tekst)
{
    dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK);
}

TOnderhoudForm::TOnderhoudForm(QWidget *owner) : controls::Form(owner)
{
    setKeyPreview(true);
    ZoekEdit = controls::named<QLineEdit>("ZoekEdit", this);
    NieuwBitBtn = knop(this, "NieuwBitBtn", QStringLiteral("&Nieuw"));
    WijzigenBitBtn = knop(this, "WijzigenBitBtn", QStringLiteral("&Wijzigen"));
    VerwijderenBitBtn = knop(this, "VerwijderenBitBtn", QStringLiteral("&Verwijderen"));
    OpslaanBitBtn = knop(this, "OpslaanBitBtn", QStringLiteral("&Opslaan"));
    AnnulerenBitBtn = knop(this, "AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    AfsluitenBitBtn = knop(this, "AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    ZoekenBitBtn = knop(this, "ZoekenBitBtn", QStringLiteral("&Zoeken"));
    ZoekenBitBtn->hide();
    using onderhoud::Aan;
    for (QPushButton *b : {NieuwBitBtn, WijzigenBitBtn, VerwijderenBitBtn, ZoekenBitBtn, AfsluitenBitBtn})
        m_knoppen.Voeg(b, Aan::Bladeren);
    for (QPushButton *b : {OpslaanBitBtn, AnnulerenBitBtn})
        m_knoppen.Voeg(b, Aan::InModus);

    // In a mode Esc cancels (and Enter moves on when the window says so);
    // browsing, the keys work the buttons that are there, and are taken
    // even where a button is missing or disabled.
    const auto inModus = [this] { return InModus(); };
    const auto enterVolgend = [this] { return InModus() && m_opties.enterNaarVolgendVeld; };
    const auto volgend = [this](const QKeyEvent &e) { focusNextPrevChild(!(e.modifiers() & Qt::ShiftModifier)); };
    const auto bladeren = [this] { return !InModus() && m_tabel && m_tabel->active(); };
    const auto knop = [this](QPushButton *b, void (TOnderhoudForm::*klik)()) {
        return [this, b, klik] {
            if (isBeschikbaar(b))
                (this->*klik)();
        };
    };
    m_toetsen = {
        {Qt::Key_Escape, inModus, [this] { AnnulerenBitBtnClick(); }},
        {Qt::Key_Return, enterVolgend, volgend},
        {Qt::Key_Enter, enterVolgend, volgend},
        {Qt::Key_F2, bladeren, knop(ZoekenBitBtn, &TOnderhoudForm::ZoekenBitBtnClick)},
        {Qt::Key_Up, bladeren, [this] { m_tabel->next(); }},
        {Qt::Key_Down, bladeren, [this] { m_tabel->prior(); }},
        {Qt::Key_Insert, bladeren, knop(NieuwBitBtn, &TOnderhoudForm::NieuwBitBtnClick)},
        {Qt::Key_Return, bladeren, knop(WijzigenBitBtn, &TOnderhoudForm::WijzigenBitBtnClick)},
        {Qt::Key_Enter, bladeren, knop(WijzigenBitBtn, &TOnderhoudForm::WijzigenBitBtnClick)},
    };

    connect(NieuwBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::NieuwBitBtnClick);
    connect(WijzigenBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::WijzigenBitBtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::VerwijderenBitBtnClick);
    // A click or Alt+O does not leave the field, so a choice box's letter
    // is checked here as leaving it would.
    connect(OpslaanBitBtn, &QPushButton::clicked, this, [this] {
        if (!InModus() || KeuzesGeldig())
            OpslaanBitBtnClick();
    });
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::AfsluitenBitBtnClick);
    connect(ZoekenBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::ZoekenBitBtnClick);
    connect(ZoekEdit, &QLineEdit::textEdited, this, &TOnderhoudForm::zoekTekstGewijzigd);
}

TOnderhoudForm::~TOnderhoudForm() = default;

void TOnderhoudForm::ZetOnderhoud(db::Dataset *tabel, const QString &sleutelVeld, const OnderhoudOpties &opties)
{
    m_tabel = tabel;
    m_sleutel = sleutelVeld;
    m_opties = opties;
    m_bewerking.ZetTabel(tabel);
    m_bewerking.ZetSluitWeigering(opties.sluitWeigering);
    ZoekenBitBtn->setVisible(opties.zoekenKnop);
    m_knoppen.Voeg(AfsluitenBitBtn, opties.afsluitenInModus ? onderhoud::Aan::Altijd : onderhoud::Aan::Bladeren);
    // Enabled together in a mode, the two cannot share Alt+A: "&Afsluiten"
    // keeps it, as in every window, and cancelling goes by Alt+N (there is
    // no "&Nieuw" while a mode is on).
    AnnulerenBitBtn->setText(opties.afsluitenInModus ? QStringLiteral("A&nnuleren") : QStringLiteral("&Annuleren"));
    if (opties.alleenWijzigen) {
        ZoekEdit->hide();
        NieuwBitBtn->hide();
        VerwijderenBitBtn->hide();
    }
    // Shared with the other windows: it stays open while one of them uses it.
    m_tabelGebruik = NeemInGebruik(tabel);
    tabel->refresh();
    // Every move to another record shows its key.
    connect(tabel, &db::Dataset::recordChanged, this, [this] {
        if (InModus())
            return;
        if (!m_typend)
            ToonSleutel();
        RecordGewijzigd();
    });
    ZetModus(false);
    ToonSleutel();
}

void TOnderhoudForm::GebruikTabel(db::Dataset *tabel) { m_gebruiken.Voeg(NeemInGebruik(tabel)); }

void TOnderhoudForm::ZetNavigator(QWidget *navigator)
{
    m_knoppen.Verwijder(m_navigator);
    m_navigator = navigator;
    if (navigator) {
        m_knoppen.Voeg(navigator, onderhoud::Aan::Bladeren);
        navigator->setEnabled(!InModus());
    }
}

void TOnderhoudForm::VoegDataPanelToe(QWidget *panel)
{
    m_panels << panel;
    m_knoppen.Voeg(panel, onderhoud::Aan::InModus);
    panel->setEnabled(InModus());
}

QList<QWidget *> TOnderhoudForm::DataPanels() const
{
    QList<QWidget *> panels;
    for (const QPointer<QWidget> &p : m_panels)
        if (p)
            panels << p;
    return panels;
}

void TOnderhoudForm::ZetModus(bool inModus)
{
    m_knoppen.Zet(inModus);
    if (m_opties.zoekVeldUitBijWijzigen)
        ZoekEdit->setEnabled(!(inModus && m_bewerking.WijzigModus()));
    ModusGewijzigd();
}

QString TOnderhoudForm::HuidigeSleutel() const
{
    if (!m_tabel || !m_tabel->active() || m_tabel->isEmpty())
        return QString();
    return m_tabel->fieldByName(m_sleutel).asString();
}

void TOnderhoudForm::ToonSleutel()
{
    if (!m_tabel || !m_tabel->active())
        return;
    ZoekEdit->setText(HuidigeSleutel());
    // A key shown where the user types replaces nothing by itself: typing does.
    if (ZoekEdit->hasFocus())
        ZoekEdit->selectAll();
}

void TOnderhoudForm::ZetSleutel(const QString &tekst)
{
    db::Field &f = m_tabel->fieldByName(m_sleutel);
    if (tekst.trimmed().isEmpty())
        f.clear();
    else
        f.setAsString(tekst.trimmed());
}

void TOnderhoudForm::BijNieuw(bool sleutelBehouden)
{
    if (!sleutelBehouden) {
        ZoekEdit->clear();
        GaNaar(ZoekEdit);
    }
}

void TOnderhoudForm::focusEersteVeld()
{
    if (QWidget *w = EersteVeld())
        w->setFocus();
}

void TOnderhoudForm::startNieuw(bool sleutelBehouden)
{
    m_bewerking.Nieuw([this] { ZetModus(true); });
    BijNieuw(sleutelBehouden);
    if (sleutelBehouden)
        focusEersteVeld();
}

void TOnderhoudForm::NieuwMetSleutel(const QString &tekst)
{
    if (InModus() || !m_tabel)
        return;
    startNieuw(true);
    ZoekEdit->setText(tekst);
}

void TOnderhoudForm::NieuwBitBtnClick()
{
    if (InModus() || !m_tabel)
        return;
    startNieuw(false);
}

void TOnderhoudForm::WijzigenBitBtnClick()
{
    if (InModus() || !m_tabel)
        return;
    if (m_opties.alleenWijzigen) {
        if (!MeldLegeTabel())
            StartWijzigen();
        return;
    }
    const QString tekst = ZoekEdit->text().trimmed();
    if (tekst.isEmpty() && !m_opties.legeSleutelIsNieuw)
        return;
    if (m_tabel->isEmpty() && !m_opties.leegVraag.isEmpty()) {
        if (vraag(m_opties.leegVraag))
            startNieuw(false);
        return;
    }
    bool gevonden = false;
    if (!tekst.isEmpty()) {
        try {
            if (m_opties.numeriekeSleutel) {
                bool ok = false;
                const qlonglong n = tekst.toLongLong(&ok);
                gevonden = ok && m_tabel->locate(m_sleutel, n);
            } else {
                gevonden = m_tabel->locate(m_sleutel, tekst, zoekOpties());
            }
        } catch (const db::DbError &) {
            gevonden = false; // text that does not fit the key field
        }
    }
    if (!gevonden) {
        if (!m_opties.vraagVoorToevoegen || m_opties.toevoegenVraag.isEmpty() || vraag(m_opties.toevoegenVraag)) {
            NieuwMetSleutel(tekst);
        } else {
            AnnulerenBitBtnClick();
        }
        return;
    }
    // A key found without regard to case is saved as it is stored.
    ToonSleutel();
    StartWijzigen();
}

void TOnderhoudForm::StartWijzigen()
{
    if (const auto weigering = m_bewerking.Wijzig([this] { ZetModus(true); })) {
        Informatie(*weigering);
        return;
    }
    focusEersteVeld();
}

bool TOnderhoudForm::MeldLegeTabel()
{
    if (!m_tabel->isEmpty())
        return false;
    Informatie(QStringLiteral("Er zijn geen gegevens ingevoerd"));
    return true;
}

void TOnderhoudForm::VerwijderenBitBtnClick()
{
    if (InModus() || !m_tabel)
        return;
    if (MeldLegeTabel())
        return;
    if (const auto weigering = bewerking::ProbeerSlot(*m_tabel)) {
        Informatie(*weigering);
        return;
    }
    if (!MagVerwijderen())
        return;
    if (!m_opties.verwijderVraag.isEmpty() && !vraag(m_opties.verwijderVraag))
        return;
    VoorVerwijderen();
    try {
        m_tabel->deleteRecord();
    } catch (const db::DbError &e) {
        FoutMelding(DatabaseFoutTekst(e));
        return;
    }
    m_tabel->refresh();
    if (!m_tabel->isEmpty())
        m_tabel->first();
    ToonSleutel();
}

bool TOnderhoudForm::KeuzesGeldig()
{
    for (QWidget *w = focusWidget(); w && w != this; w = w->parentWidget())
        if (auto *k = qobject_cast<controls::ChoiceBox *>(w))
            return !k->checksOnExit() || !k->isEnabled() || k->checkChoice();
    return true;
}

bool TOnderhoudForm::Bewaar()
{
    m_tabel->post();
    return true;
}

void TOnderhoudForm::OpslaanBitBtnClick()
{
    if (!InModus() || !m_tabel)
        return;
    if (!m_opties.alleenWijzigen) {
        try {
            ZetSleutel(ZoekEdit->text());
        } catch (const db::DbError &e) {
            // A key its field cannot hold is refused here: left empty, the
            // database would store the record under a number of its own.
            FoutMelding(DatabaseFoutTekst(e));
            GaNaar(ZoekEdit);
            return;
        }
    }
    if (!Controleer())
        return;
    VoorOpslaan();
    try {
        if (!Bewaar())
            return;
    } catch (const db::DbError &e) {
        // A read-only folder or a full disk is told as such, never as a
        // duplicate key or a bare "cannot save".
        const bool schijf = e.kind() == db::ErrorKind::ReadOnly || e.kind() == db::ErrorKind::DiskFull;
        const bool dubbel = e.kind() == db::ErrorKind::KeyViolation || m_opties.elkeDatabaseFoutIsDubbel;
        const QString dubbelMelding = DubbeleSleutelMelding();
        if (schijf)
            FoutMelding(DatabaseFoutTekst(e));
        else if (dubbel && !dubbelMelding.isEmpty())
            FoutMelding(dubbelMelding);
        else
            FoutMelding(m_opties.opslaanFoutMelding.isEmpty() ? DatabaseFoutTekst(e) : m_opties.opslaanFoutMelding);
        NaOpslaanFout();
        return;
    } catch (const controls::FieldValidationError &e) {
        // A typed text its field cannot hold: the field's own answer, as on
        // leaving the field, and back to the field on its tab.
        TExceptionHandler().AppException(this, e);
        GaNaar(e.control());
        return;
    } catch (const std::exception &e) {
        FoutMelding(m_opties.opslaanFoutMelding.isEmpty() ? exceptionMessage(e)
                                                          : m_opties.opslaanFoutMelding);
        NaOpslaanFout();
        return;
    }
    const bool nieuw = m_bewerking.InvoegModus();
    m_bewerking.Opgeslagen();
    ZetModus(false);
    ToonSleutel();
    NaOpslaan(nieuw);
    if (ZoekEdit->isVisibleTo(this))
        ZoekEdit->setFocus();
}

void TOnderhoudForm::AnnulerenBitBtnClick()
{
    if (!m_tabel)
        return;
    const bool wasInModus = InModus();
    m_bewerking.Annuleer([this] { ZetModus(false); });
    if (wasInModus)
        NaAnnuleren();
    ToonSleutel();
    if (ZoekEdit->isVisibleTo(this))
        ZoekEdit->setFocus();
}

void TOnderhoudForm::AfsluitenBitBtnClick()
{
    if (const auto weigering = m_bewerking.SluitWeigering()) {
        if (!weigering->isEmpty())
            Informatie(*weigering);
        return;
    }
    close();
}

void TOnderhoudForm::ZoekenBitBtnClick()
{
    if (InModus() || !m_opties.zoekenKnop)
        return;
    Zoeken();
}

bool TOnderhoudForm::formCloseQuery()
{
    if (const auto weigering = m_bewerking.SluitWeigering()) {
        if (!weigering->isEmpty())
            Informatie(*weigering);
        return false;
    }
    return true;
}

void TOnderhoudForm::formClose()
{
    if (!m_afgesloten) {
        m_tabelGebruik.GeefTerug();
        m_gebruiken.GeefTerug();
    }
    m_afgesloten = true;
}

db::LocateOptions TOnderhoudForm::zoekOpties() const
{
    return m_opties.sleutelNegeertHoofdletters ? db::LocateCaseInsensitive : db::LocateOptions(0);
}

bool TOnderhoudForm::isBeschikbaar(QPushButton *b) const { return !b->isHidden() && b->isEnabled(); }

bool TOnderhoudForm::formKeyDown(QKeyEvent *event) { return onderhoud::VerwerkToets(m_toetsen, *event); }

void TOnderhoudForm::zoekTekstGewijzigd(const QString &tekst)
{
    if (InModus() || !m_tabel || !m_tabel->active())
        return;
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return;
    // The user's text stays as typed while the table follows it.
    m_typend = true;
    struct Klaar {
        bool &vlag;
        ~Klaar() { vlag = false; }
    } klaar{m_typend};
    if (m_opties.numeriekeSleutel) {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok) {
            ZoekEdit->clear();
            return;
        }
        if (m_opties.zoekenBijTypen)
            m_tabel->locate(m_sleutel, n);
        return;
    }
    if (!m_opties.zoekenBijTypen)
        return;
    try {
        m_tabel->locate(m_sleutel, t, zoekOpties());
    } catch (const db::DbError &) {
        // text that does not fit the key field finds nothing
    }
}

void TOnderhoudForm::zoekVeldVerlaten()
{
    if (!m_bewerking.InvoegModus())
        ToonSleutel();
}

bool TOnderhoudForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ZoekEdit && event->type() == QEvent::FocusOut)
        zoekVeldVerlaten();
    // The search field entered other than by a click (opening, after a save,
    // a delete or Esc, Tab): its key selected, so a typed code replaces it.
    if (watched == ZoekEdit && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        if (reden != Qt::MouseFocusReason && reden != Qt::PopupFocusReason)
            ZoekEdit->selectAll();
    }
    return controls::Form::eventFilter(watched, event);
}

void TOnderhoudForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    if (m_getoond)
        return;
    m_getoond = true;
    // The first showing goes to the record of the moment (the current
    // company, say); after that the user's own choice stays.
    if (m_opties.beginSleutel && m_tabel && m_tabel->active() && !InModus()) {
        const QVariant sleutel = m_opties.beginSleutel();
        if (sleutel.isValid() && !sleutel.isNull())
            m_tabel->locate(m_sleutel, sleutel);
    }
    if (m_opties.beginSleutel && ZoekEdit->isVisibleTo(this))
        ZoekEdit->setFocus();
}
