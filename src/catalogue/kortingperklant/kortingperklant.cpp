/*
 * Keeps two key fields, the value fields and the current row of one table in step. A change of
 * either key text runs klantGewijzigd or kodeGewijzigd, which look up what belongs to it, find the
 * row and call RefreshDataOnScreen; that puts texts in the same fields, so m_bezig marks texts set
 * from here. In a mode typing loads no rows: StartNieuw and StartWijzig enter it, Bewaar writes
 * the row, and naarBrowse goes back to the current one. Koppel has to run first, as it fills the
 * control pointers and connects the signals.
 */
#include "catalogue/kortingperklant/kortingperklant.h"

#include "catalogue/kortingperklant/kortingperklantregels.h"
#include "catalogue/klanten/zoekenklant.h"
#include "core/algemeen/routines.h"
#include "core/start/foutafhandeling.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

bool vraag(const QString &tekst)
{
    return dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes;
}

// Counts a handler that puts texts in the fields itself.
struct Teller {
    // A reference to the window's counter, not a flag, because the handlers nest.
    // ClearDataOnScreen empties a filled customer number, klantGewijzigd then calls
    // ClearDataOnScreen again, and the count goes 1, 2, 1, 0; a flag would be off after the inner
    // call.
    int &teller;
    explicit Teller(int &t) : teller(t) { ++teller; }
    ~Teller() { --teller; }
};

} // namespace

TKortingPerKlantForm::TKortingPerKlantForm(QWidget *owner) : TOnderhoudForm(owner) {}

TKortingPerKlantForm::~TKortingPerKlantForm() = default;

void TKortingPerKlantForm::Koppel(const Velden &v, const Teksten &teksten)
{
    m_teksten = teksten;
    // No search field: the customer number and the second key find the row.
    ZoekEdit->hide();
    DebiteurNummerEdit = Veld<QLineEdit>(v.klant);
    DebiteurZoekenSpeedButton = Veld<QPushButton>(v.klantKnop);
    DebiteurNaamEdit = Veld<QLineEdit>(v.naam);
    DebiteurAdresEdit = Veld<QLineEdit>(v.adres);
    DebiteurWoonplaatsEdit = Veld<QLineEdit>(v.plaats);
    KodeEdit = Veld<QLineEdit>(v.kode);
    KodeZoekenSpeedButton = Veld<QPushButton>(v.kodeKnop);
    OmschrijvingEdit = Veld<QLineEdit>(v.omschrijving);

    DebiteurNummerEdit->setMaxLength(6);
    DebiteurNummerEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), DebiteurNummerEdit));
    for (QLineEdit *e : {DebiteurNaamEdit, DebiteurAdresEdit, DebiteurWoonplaatsEdit, OmschrijvingEdit})
        e->setFocusPolicy(Qt::NoFocus);
    // Speed buttons: a click leaves the focus where it is.
    for (QPushButton *b : {DebiteurZoekenSpeedButton, KodeZoekenSpeedButton})
        b->setFocusPolicy(Qt::NoFocus);

    // A click would otherwise run the base's handler as well as the one connected below.
    // NieuwClick and VerwijderenClick are new methods, not overrides, so the connection itself has
    // to change.
    disconnect(NieuwBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::NieuwBitBtnClick);
    disconnect(VerwijderenBitBtn, &QPushButton::clicked, this, &TOnderhoudForm::VerwijderenBitBtnClick);
    connect(NieuwBitBtn, &QPushButton::clicked, this, &TKortingPerKlantForm::NieuwClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &TKortingPerKlantForm::VerwijderenClick);
    connect(DebiteurZoekenSpeedButton, &QPushButton::clicked, this, &TKortingPerKlantForm::DebiteurZoeken);
    connect(KodeZoekenSpeedButton, &QPushButton::clicked, this, &TKortingPerKlantForm::KodeZoekenClick);
    connect(DebiteurNummerEdit, &QLineEdit::textChanged, this, &TKortingPerKlantForm::klantGewijzigd);
    connect(KodeEdit, &QLineEdit::textChanged, this, &TKortingPerKlantForm::kodeGewijzigd);

    // The first refresh needs the connections made above: only klantGewijzigd fills the name,
    // address and place, when the text of the customer number changes.
    ZetBesturing();
    RefreshDataOnScreen();
    DebiteurNummerEdit->setFocus();
}

std::optional<int> TKortingPerKlantForm::Klant() const
{
    bool ok = false;
    const int n = DebiteurNummerEdit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool TKortingPerKlantForm::KlantBestaat() const
{
    const std::optional<int> n = Klant();
    return n && !HoofdDataModule->DebiteurenTabel
                     ->lookup(QStringLiteral("DebiteurNummer"), *n, QStringLiteral("DebiteurNummer"))
                     .isNull();
}

// The three texts start empty, so a missing customer blanks what the previous one left. A row
// found gives a list of four values; street "Dorpsstraat" and house number "12" become
// "Dorpsstraat 12".
void TKortingPerKlantForm::toonKlant()
{
    QString naam, adres, plaats;
    if (const std::optional<int> n = Klant()) {
        const QVariant v = HoofdDataModule->DebiteurenTabel->lookup(
            QStringLiteral("DebiteurNummer"), *n,
            QStringLiteral("DebiteurNaam;DebiteurStraatnaam;DebiteurHuisnummer;DebiteurWoonplaats"));
        const QVariantList w = v.toList();
        if (w.size() == 4) {
            naam = w[0].toString();
            adres = w[1].toString() + QLatin1Char(' ') + w[2].toString();
            plaats = w[3].toString();
        }
    }
    DebiteurNaamEdit->setText(naam);
    DebiteurAdresEdit->setText(adres);
    DebiteurWoonplaatsEdit->setText(plaats);
}

void TKortingPerKlantForm::RefreshDataOnScreen()
{
    if (m_bezig || !DebiteurNummerEdit)
        return;
    db::Table *t = static_cast<db::Table *>(Tabel());
    if (!t || !t->active())
        return;
    if (t->isEmpty()) {
        ClearDataOnScreen();
        return;
    }
    Teller b(m_bezig);
    // The customer first: it may move to that customer's first row, which
    // the rest then shows.
    DebiteurNummerEdit->setText(t->fieldByName(QStringLiteral("DebiteurNummer")).asString());
    KodeEdit->setText(t->fieldByName(m_teksten.kodeVeld).asString());
    // Called here too, since setText gives no textChanged for an equal text: when another
    // customer's row has the same second key, kodeGewijzigd does not run.
    ToonKode();
    ToonWaarden();
}

void TKortingPerKlantForm::ClearDataOnScreen()
{
    Teller b(m_bezig);
    DebiteurNummerEdit->clear();
    KodeEdit->clear();
    LeegWaarden();
}

void TKortingPerKlantForm::RecordGewijzigd() { RefreshDataOnScreen(); }

void TKortingPerKlantForm::klantGewijzigd()
{
    if (DebiteurNummerEdit->text().trimmed().isEmpty()) {
        ClearDataOnScreen();
        // The number is already empty, so ClearDataOnScreen triggers nothing for it and the old
        // name and address would stay.
        toonKlant();
        return;
    }
    toonKlant();
    if (InModus())
        return;
    const std::optional<int> n = Klant();
    if (!n) {
        DebiteurNummerEdit->setText(QStringLiteral("1"));
        return;
    }
    // During a refresh the table still moves here, but the inner RefreshDataOnScreen returns at
    // once and the outer one goes on with the row found.
    if (kortingperklant::NaarEersteRij(*static_cast<db::Table *>(Tabel()), *n)) {
        RefreshDataOnScreen();
        return;
    }
    // A customer without rows keeps its number: what follows from emptying
    // the second key here does not clear it again.
    Teller b(m_bezig);
    KodeEdit->clear();
    LeegWaarden();
}

void TKortingPerKlantForm::kodeGewijzigd()
{
    if (m_klantZoekenOpen)
        return;
    // Before the test of m_bezig, because the description and the enabled controls must also
    // follow a second key put in by the code. Only the search for a row is skipped then.
    ToonKode();
    ZetBesturing();
    if (m_bezig)
        return;
    const bool geenKode = KodeEdit->text().trimmed().isEmpty();
    const bool geenKlant = DebiteurNummerEdit->text().trimmed().isEmpty();
    // With this rule one empty key empties both, though not in a mode, where a half-typed pair has
    // to stay. Without it both must be empty, and a mode makes no difference.
    if (LegeKodeWistAlles()) {
        if (InModus())
            return;
        if (geenKode || geenKlant) {
            ClearDataOnScreen();
            return;
        }
    } else if (geenKode && geenKlant) {
        ClearDataOnScreen();
        return;
    }
    if (InModus() || geenKode || geenKlant)
        return;
    // Without a row the typed pair stays and only the values go, so that WijzigenBitBtnClick can
    // offer to add it.
    if (ZoekRij())
        RefreshDataOnScreen();
    else
        LeegWaarden();
}

// A text that cannot be a key gives false before the table is searched. The two values stand in
// the order of the two field names, and a missing customer number is searched for as 0.
bool TKortingPerKlantForm::ZoekRij()
{
    const QVariant kode = Kode();
    if (!kode.isValid())
        return false;
    return Tabel()->locate(QStringLiteral("DebiteurNummer;") + m_teksten.kodeVeld,
                           QVariantList{Klant().value_or(0), kode}, db::LocateCaseInsensitive);
}

void TKortingPerKlantForm::ModusGewijzigd()
{
    // The base enables the rows only in a mode; here they follow the
    // window's own rules.
    for (QWidget *p : DataPanels())
        p->setEnabled(true);
    if (DebiteurNummerEdit)
        ZetBesturing();
}

void TKortingPerKlantForm::StartNieuw(bool klantBehouden, bool kodeBehouden, QWidget *focus)
{
    // Copied before ClearDataOnScreen empties the fields. The mode is set before the texts go
    // back, since outside a mode klantGewijzigd would move the table and load that customer's
    // first row.
    const QString klant = DebiteurNummerEdit->text();
    const QString kode = KodeEdit->text();
    // The fields are not bound: the row is written on saving.
    Bewerking().Nieuw([this] { ZetModus(true); }, false);
    ClearDataOnScreen();
    if (klantBehouden)
        DebiteurNummerEdit->setText(klant);
    if (kodeBehouden)
        KodeEdit->setText(kode);
    ZetBesturing();
    if (focus)
        focus->setFocus();
}

void TKortingPerKlantForm::NieuwClick()
{
    if (InModus())
        return;
    StartNieuw(false, false, DebiteurNummerEdit);
}

void TKortingPerKlantForm::StartWijzig()
{
    Bewerking().ZetModus(bewerking::Modus::Wijzigen);
    ZetModus(true);
    WaardeVeld()->setFocus();
}

// A customer without rows and with an empty second key can start a new row with the number kept; a
// pair that has a row is changed; another pair can be added with both keys kept. The typed pair
// decides, not the row the table happens to stand on, as ZoekRij searches again.
void TKortingPerKlantForm::WijzigenBitBtnClick()
{
    if (InModus())
        return;
    if (KlantNodig() && !Klant())
        return;
    const int klant = Klant().value_or(0);
    db::Dataset *t = Tabel();
    if (KodeEdit->text().trimmed().isEmpty() &&
        t->lookup(QStringLiteral("DebiteurNummer"), klant, QStringLiteral("DebiteurNummer")).isNull()) {
        if (vraag(m_teksten.klantVraag))
            StartNieuw(true, false, KodeEdit);
        return;
    }
    if (ZoekRij()) {
        if (!MeldLegeTabel())
            StartWijzig();
        return;
    }
    if (vraag(m_teksten.kodeVraag.arg(OmschrijvingEdit->text()))) {
        StartNieuw(true, true, nullptr);
        NaNieuwPaar();
    }
}

void TKortingPerKlantForm::VerwijderenClick()
{
    if (InModus())
        return;
    if (MeldLegeTabel())
        return;
    // The row shown, which is not the current one when the typed pair has
    // no row: then nothing is deleted.
    if (!ZoekRij()) {
        Informatie(QStringLiteral("Er zijn geen gegevens ingevoerd"));
        return;
    }
    if (!vraag(QStringLiteral("Wilt U deze Korting verwijderen ?")))
        return;
    db::Dataset *t = Tabel();
    try {
        t->deleteRecord();
    } catch (const db::DbError &e) {
        // The fields have not been touched yet, so the row stays on the screen.
        FoutMelding(DatabaseFoutTekst(e));
        return;
    }
    t->refresh();
    if (t->isEmpty()) {
        ClearDataOnScreen();
        return;
    }
    t->first();
    RefreshDataOnScreen();
}

// A new row takes both keys from the fields. A row to change is found again by them, and when it
// is gone an error is thrown, so that edit() does not open another row. Failures leave by
// exception; true is the only result.
bool TKortingPerKlantForm::Bewaar()
{
    db::Table &t = *static_cast<db::Table *>(Tabel());
    if (InvoegModus) {
        t.insert();
        t.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(Klant().value_or(0));
        t.fieldByName(m_teksten.kodeVeld).setValue(Kode());
    } else {
        if (!ZoekRij())
            throw db::DbError(db::ErrorKind::General, QStringLiteral("Record not found"));
        t.edit();
    }
    SchrijfWaarden(t);
    t.post();
    return true;
}

void TKortingPerKlantForm::NaOpslaanFout()
{
    // What was typed stays; the row being written goes.
    Tabel()->cancel();
}

// The table's row replaces what was typed, and with the number selected the next digit typed
// starts a new one.
void TKortingPerKlantForm::naarBrowse()
{
    ZetBesturing();
    RefreshDataOnScreen();
    DebiteurNummerEdit->setFocus();
    DebiteurNummerEdit->selectAll();
}

void TKortingPerKlantForm::NaOpslaan(bool) { naarBrowse(); }

void TKortingPerKlantForm::AnnulerenBitBtnClick()
{
    if (!InModus())
        return;
    Bewerking().Annuleer([this] { ZetModus(false); });
    Tabel()->cancel();
    naarBrowse();
}

void TKortingPerKlantForm::DebiteurZoeken()
{
    // While the search is open kodeGewijzigd does nothing. The flag goes off before the chosen
    // number is put in, because that can change the second key, and the controls have to follow
    // it.
    m_klantZoekenOpen = true;
    const int nummer = KiesKlant(this);
    m_klantZoekenOpen = false;
    if (nummer == 0)
        return;
    DebiteurNummerEdit->setText(QString::number(nummer));
    KodeEdit->setFocus();
}

void TKortingPerKlantForm::KodeZoekenClick()
{
    if (!KiesKode())
        return;
    if (InModus() && WaardeVeld()->isEnabled())
        WaardeVeld()->setFocus();
    else
        KodeEdit->setFocus();
}

bool TKortingPerKlantForm::isOns(QObject *o) const { return o == DebiteurNummerEdit || o == KodeEdit; }

bool TKortingPerKlantForm::formKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    QWidget *focus = focusWidget();
    // Without a customer the second key takes nothing but spaces.
    if (focus == KodeEdit && DebiteurNummerEdit->text().trimmed().isEmpty() && !event->text().isEmpty() &&
        event->text().at(0).isPrint()) {
        KodeEdit->insert(QStringLiteral(" "));
        return true;
    }
    if (key == Qt::Key_F2) {
        if (focus == DebiteurNummerEdit)
            DebiteurZoeken();
        else if (focus == KodeEdit)
            KodeZoekenClick();
        else if (!InModus())
            ZoekenBitBtnClick();
        return true;
    }
    // In a mode Up, Down, Insert and Enter lose their browse meaning, so these keys do not move
    // the table off the row being written.
    if (InModus()) {
        if (key == Qt::Key_Escape) {
            AnnulerenBitBtnClick();
            return true;
        }
        return false;
    }
    db::Dataset *t = Tabel();
    switch (key) {
    case Qt::Key_Up:
        t->next();
        RefreshDataOnScreen();
        return true;
    case Qt::Key_Down:
        t->prior();
        RefreshDataOnScreen();
        return true;
    case Qt::Key_Insert:
        NieuwClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        WijzigenBitBtnClick();
        return true;
    default:
        return false;
    }
}

bool TKortingPerKlantForm::eventFilter(QObject *watched, QEvent *event)
{
    if (isOns(watched) && event->type() == QEvent::MouseButtonDblClick) {
        // The zero timer opens the search after this event has been dealt with, not from inside
        // the filter. Returning true keeps the double click from selecting text in the field.
        if (watched == DebiteurNummerEdit)
            QTimer::singleShot(0, this, &TKortingPerKlantForm::DebiteurZoeken);
        else
            QTimer::singleShot(0, this, &TKortingPerKlantForm::KodeZoekenClick);
        return true;
    }
    return TOnderhoudForm::eventFilter(watched, event);
}
