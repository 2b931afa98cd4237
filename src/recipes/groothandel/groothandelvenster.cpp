/*
 * Base for the windows that work on one wholesaler's records. It ties the number field, navigator
 * and name to the shared GroothandelTabel, so that a number typed, a search or a browse step all
 * move the same record. m_bewerking tells whether an edit mode is on; in a mode the choice of
 * wholesaler is locked, the button sets swap and the keyboard answers to Esc only. A derived
 * window builds its controls with the Maak methods, takes its tables through OpenTabellen and
 * registers its buttons with ZetModusKnoppen.
 */
#include "recipes/groothandel/groothandelvenster.h"

#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "recipes/groothandel/groothandelkop.h"
#include "recipes/groothandel/groothandelzoeken.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// With these flags the title bar has a title but no close button. Key preview lets formKeyDown see
// the keys before the focused control does.
TGroothandelVenster::TGroothandelVenster(QWidget *owner, db::Dataset *tabel, const QString &sluitWeigering)
    : controls::Form(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_bewerking(tabel)
{
    setKeyPreview(true);
    m_bewerking.ZetSluitWeigering(sluitWeigering);
}

void TGroothandelVenster::MaakZoekKop(QWidget *parent, QFormLayout *kop, const QString &nummerLabel,
                                      const QString &naamLabel)
{
    auto *rij = new QHBoxLayout;
    ZoekEdit = groothandelkop::MaakZoekEdit(parent);
    GroothandelZoekenSpeedButton = controls::named<QToolButton>("GroothandelZoekenSpeedButton", parent);
    GroothandelZoekenSpeedButton->setText(QStringLiteral("..."));
    GroothandelZoekenSpeedButton->setToolTip(QStringLiteral("Zoek van Groothandel"));
    GroothandelZoekenSpeedButton->setFocusPolicy(Qt::NoFocus);
    rij->addWidget(ZoekEdit);
    rij->addWidget(GroothandelZoekenSpeedButton);
    rij->addStretch();
    rij->addWidget(MaakGroothandelNavigator(parent));
    kop->addRow(nummerLabel, rij);
    kop->addRow(naamLabel, MaakGroothandelNaam(parent));
    connect(GroothandelZoekenSpeedButton, &QToolButton::clicked, this,
            &TGroothandelVenster::GroothandelZoekenSpeedButtonClick);
    // textEdited fires for the user's typing and not for setText, so a number written into the
    // field by code does not start a new lookup.
    connect(ZoekEdit, &QLineEdit::textEdited, this, [this](const QString &tekst) { ZoekTekstGewijzigd(tekst); });
    // Any change in the current wholesaler, also one made with the navigator, calls ToonNummer.
    connect(HoofdDataModule->GroothandelDS, &db::DataSource::dataChanged, this, [this] { ToonNummer(); });
}

controls::DBNavigator *TGroothandelVenster::MaakGroothandelNavigator(QWidget *parent)
{
    GroothandelDBNavigator = controls::named<controls::DBNavigator>("GroothandelDBNavigator", parent);
    GroothandelDBNavigator->setDataSource(HoofdDataModule->GroothandelDS);
    return GroothandelDBNavigator;
}

controls::DBLabel *TGroothandelVenster::MaakGroothandelNaam(QWidget *parent)
{
    GroothandelNaamDBText = controls::named<controls::DBLabel>("GroothandelNaamDBText", parent);
    GroothandelNaamDBText->setDataSource(HoofdDataModule->GroothandelDS);
    GroothandelNaamDBText->setDataField(QStringLiteral("Naam"));
    return GroothandelNaamDBText;
}

void TGroothandelVenster::OpenTabellen(std::initializer_list<db::Table *> tabellen)
{
    for (db::Table *t : tabellen) {
        // Each use is recorded in m_gebruiken, which gives them back in formClose. The refresh
        // follows because a shared table may already have been open with older rows.
        m_gebruiken.Voeg(NeemInGebruik(t));
        t->refresh();
    }
}

void TGroothandelVenster::ZetModusKnoppen(const QList<QWidget *> &buitenModus, const QList<QWidget *> &inModus)
{
    m_buitenModus = buitenModus;
    m_inModus = inModus;
    // Applied at once, so the buttons are right before the first change of mode.
    ZetModus(m_bewerking.InModus());
}

void TGroothandelVenster::ZetModus(bool inModus)
{
    for (QWidget *w : std::as_const(m_buitenModus))
        w->setEnabled(!inModus);
    for (QWidget *w : std::as_const(m_inModus))
        w->setEnabled(inModus);
}

// ZoekEdit is null in a window that did not call MaakZoekKop; the answer is then false.
bool TGroothandelVenster::ZoekGroothandel() const { return ZoekEdit && groothandelkop::ZoekGroothandel(ZoekEdit->text()); }

int TGroothandelVenster::GroothandelNummer() const
{
    // Reads the table's current record and not the text in ZoekEdit, so the two can differ when
    // the number typed was not found.
    return HoofdDataModule->GroothandelTabel->fieldByName(QStringLiteral("GroothandelNummer")).asInteger();
}

void TGroothandelVenster::ZoekTekstGewijzigd(const QString &tekst)
{
    // In a mode the table must stay on its wholesaler, or the records being edited would come
    // under another one.
    if (!m_bewerking.InModus())
        groothandelkop::VolgGetypteNummer(ZoekEdit, tekst);
}

void TGroothandelVenster::GroothandelZoekenSpeedButtonClick()
{
    if (m_bewerking.InModus())
        return;
    zoekkeuze::Toon<TZoekenGroothandelForm>(this, HoofdDataModule->GroothandelTabel);
    ToonNummer();
}

// The handlers keep the bare pointer to tabel and the window itself, so the list may not outlive
// either of them.
QList<onderhoud::Toets> TGroothandelVenster::BladerToetsen(db::Dataset *tabel, std::function<void()> nieuw,
                                                           std::function<void()> wijzig) const
{
    // Enter on a focused push button belongs to that button, so there it does not start a change.
    const auto nietOpKnop = [this] { return !qobject_cast<QPushButton *>(focusWidget()); };
    return {
        {Qt::Key_Up, {}, [tabel] { tabel->next(); }},
        {Qt::Key_Down, {}, [tabel] { tabel->prior(); }},
        {Qt::Key_Insert, {}, nieuw},
        {Qt::Key_Return, nietOpKnop, wijzig},
        {Qt::Key_Enter, nietOpKnop, wijzig},
    };
}

void TGroothandelVenster::MeldSluitWeigering(const QString &tekst)
{
    dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK);
}

bool TGroothandelVenster::formKeyDown(QKeyEvent *event)
{
    // Outside a mode the key list decides; the result tells whether the key was used up.
    if (!m_bewerking.InModus())
        return onderhoud::VerwerkToets(m_toetsen, *event);
    // In a mode only Esc acts.
    if (event->key() != Qt::Key_Escape)
        return false;
    Annuleer();
    return true;
}

bool TGroothandelVenster::formCloseQuery()
{
    // The refusal, when there is one, carries its own text. The window then stays open, so an edit
    // is not lost by closing.
    if (const auto weigering = m_bewerking.SluitWeigering()) {
        MeldSluitWeigering(*weigering);
        return false;
    }
    return true;
}

void TGroothandelVenster::formClose()
{
    // A second close must not give the uses back again. The flag is set before the tables are
    // released, so a close arriving meanwhile also stops here.
    if (m_afgesloten)
        return;
    m_afgesloten = true;
    m_gebruiken.GeefTerug();
}
