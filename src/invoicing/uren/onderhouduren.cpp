/*
 * Edits the hours per table of one date in a fixed set of rows. VulScherm loads the rows of
 * m_datum and remembers their table numbers in m_getoond; the save passes both to uren::SlaOp
 * together with the texts on screen. Leaving the date field with a valid date sets m_datum and
 * reloads the rows, while leaving an hours field only tidies the notation. The Uren table is
 * opened in the constructor and stays open until formClose, so loading and saving have to happen
 * in between.
 */
#include "invoicing/uren/onderhouduren.h"

#include "core/algemeen/routines.h"
#include "core/start/hoofddatamodule.h"
#include "invoicing/uren/urenregels.h"
#include "platform/controls/alignedit.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/numberkeys.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString DatumNietJuist = QStringLiteral("Datum niet juist");

// Tells a real move to another field from focus lost to another window or a popup menu. Without
// this difference, switching programs from the date field would reload the rows over what was
// typed. The event must be a focus event, because the cast is not checked.
bool binnenVenster(const QEvent *event)
{
    const auto reden = static_cast<const QFocusEvent *>(event)->reason();
    return reden != Qt::ActiveWindowFocusReason && reden != Qt::PopupFocusReason;
}

} // namespace

TOnderhoudUrenForm::TOnderhoudUrenForm(QWidget *owner)
    : Venster(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    using controls::named;
    setWindowTitle(QStringLiteral("Onderhoud uren per tafel"));
    setKeyPreview(true);

    auto *hoofd = new QVBoxLayout(this);
    auto *datumRij = new QHBoxLayout;
    DatumEdit = named<controls::DateEdit>("DatumEdit", this);
    auto *datumLabel = new QLabel(QStringLiteral("Datum"), this);
    datumLabel->setBuddy(DatumEdit);
    datumRij->addWidget(datumLabel);
    datumRij->addWidget(DatumEdit);
    datumRij->addStretch();
    hoofd->addLayout(datumRij);

    auto *rijen = new QGridLayout;
    rijen->setVerticalSpacing(2);
    rijen->addWidget(new QLabel(QStringLiteral("Nr."), this), 0, 0);
    rijen->addWidget(new QLabel(QStringLiteral("Beheerder"), this), 0, 1);
    rijen->addWidget(new QLabel(QStringLiteral("Uren"), this), 0, 2, Qt::AlignRight);
    const int smal = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 14;
    const int uren = fontMetrics().horizontalAdvance(QStringLiteral("0.000.000,00")) + 14;
    // Room for a name and the caption in the title bar.
    const int beheerder = fontMetrics().averageCharWidth() * 30;
    // The arrays count from 0 but the object names from 1, so TafelEdit[0] is called Tafel1Edit.
    // Row 0 of the grid holds the captions, hence the n + 1.
    for (int n = 0; n < uren::AantalRegels; ++n) {
        const QString nr = QString::number(n + 1);
        TafelEdit[n] = new QLineEdit(this);
        TafelEdit[n]->setObjectName(QStringLiteral("Tafel") + nr + QStringLiteral("Edit"));
        TafelEdit[n]->setMaxLength(2);
        TafelEdit[n]->setMaximumWidth(smal);
        controls::DigitKeyFilter::install(TafelEdit[n]);
        OmschrEdit[n] = new QLineEdit(this);
        OmschrEdit[n]->setObjectName(QStringLiteral("Omschr") + nr + QStringLiteral("Edit"));
        OmschrEdit[n]->setMaxLength(40);
        OmschrEdit[n]->setMinimumWidth(beheerder);
        UrenEdit[n] = new TAlignEdit(this);
        UrenEdit[n]->setObjectName(QStringLiteral("Uren") + nr + QStringLiteral("Edit"));
        UrenEdit[n]->setAlignment(Qt::AlignRight);
        UrenEdit[n]->setMinimumWidth(uren);
        controls::NumberKeyFilter::install(UrenEdit[n], controls::NumberKeyRules{false, -1, true});
        // The signal also comes when the program sets the text, so the total follows loading and
        // reformatting too. TotaalBerekenen writes to TotaalAlignEdit, so no hours text may be set
        // before that field exists.
        connect(UrenEdit[n], &QLineEdit::textChanged, this, &TOnderhoudUrenForm::TotaalBerekenen);
        rijen->addWidget(TafelEdit[n], n + 1, 0);
        rijen->addWidget(OmschrEdit[n], n + 1, 1);
        rijen->addWidget(UrenEdit[n], n + 1, 2);
    }
    rijen->setColumnStretch(1, 1);
    auto *totaalLabel = new QLabel(QStringLiteral("Totaal"), this);
    TotaalAlignEdit = named<TAlignEdit>("TotaalAlignEdit", this);
    TotaalAlignEdit->setReadOnly(true);
    // Keeps the computed total out of reach of both Tab and the mouse.
    TotaalAlignEdit->setFocusPolicy(Qt::NoFocus);
    TotaalAlignEdit->setAlignment(Qt::AlignRight);
    TotaalAlignEdit->setMinimumWidth(uren);
    rijen->addWidget(totaalLabel, uren::AantalRegels + 1, 1, Qt::AlignRight);
    rijen->addWidget(TotaalAlignEdit, uren::AantalRegels + 1, 2);
    hoofd->addLayout(rijen);

    auto *knoppen = new QHBoxLayout;
    OpslaanBitBtn = named<QPushButton>("OpslaanBitBtn", QStringLiteral("&Opslaan"), this);
    AfsluitenBitBtn = named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Annuleren"), this);
    knoppen->addStretch();
    knoppen->addWidget(OpslaanBitBtn);
    knoppen->addWidget(AfsluitenBitBtn);
    hoofd->addLayout(knoppen);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TOnderhoudUrenForm::OpslaanBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TOnderhoudUrenForm::AfsluitenBitBtnClick);

    // Tab goes down the rows, as the fields are read.
    QWidget *vorige = DatumEdit;
    for (int n = 0; n < uren::AantalRegels; ++n) {
        for (QWidget *w : {static_cast<QWidget *>(TafelEdit[n]), static_cast<QWidget *>(OmschrEdit[n]),
                           static_cast<QWidget *>(UrenEdit[n])}) {
            setTabOrder(vorige, w);
            vorige = w;
        }
    }
    setTabOrder(vorige, OpslaanBitBtn);
    setTabOrder(OpslaanBitBtn, AfsluitenBitBtn);

    UrenTabel = new db::Table(HoofdDataModule->ZarnDatabase, QStringLiteral("Uren.DB"), this);
    UrenTabel->setObjectName(QStringLiteral("UrenTabel"));
    UrenTabel->open();
    DatumEdit->setDate(QDate::currentDate());
    // m_datum holds the date the rows belong to. It changes only once a new date is accepted, so a
    // half-typed date never decides where the rows are saved.
    m_datum = DatumEdit->date();
    DatumEdit->selectAll();
}

TOnderhoudUrenForm::~TOnderhoudUrenForm() = default;

void TOnderhoudUrenForm::showEvent(QShowEvent *event)
{
    Venster::showEvent(event);
    // Only the first show fills the screen; a later one, after the window was hidden, must leave
    // the typed rows alone.
    if (!m_gevuld) {
        m_gevuld = true;
        VulScherm();
        DatumEdit->setFocus();
        DatumEdit->selectAll();
    }
}

// All rows are emptied first, so a date with fewer records than the previous one leaves no old
// rows behind.
void TOnderhoudUrenForm::VulScherm()
{
    for (int n = 0; n < uren::AantalRegels; ++n) {
        TafelEdit[n]->clear();
        OmschrEdit[n]->clear();
        UrenEdit[n]->clear();
    }
    m_getoond.clear();
    const QList<uren::UrenRij> rijen = uren::LeesDatum(*UrenTabel, m_datum);
    // Records beyond the number of rows on screen are neither shown nor entered in m_getoond.
    for (int k = 0; k < rijen.size() && k < uren::AantalRegels; ++k) {
        TafelEdit[k]->setText(QString::number(rijen[k].TafelNr));
        OmschrEdit[k]->setText(rijen[k].Beheerder);
        UrenEdit[k]->setText(uren::UrenTekst(rijen[k].Uren));
        m_getoond << rijen[k].TafelNr;
    }
    // Needed even though changed hours recompute the total themselves: on a date without records
    // no text may have changed, and the total would not be set.
    TotaalBerekenen();
}

void TOnderhoudUrenForm::TotaalBerekenen()
{
    QStringList teksten;
    for (const TAlignEdit *e : UrenEdit)
        teksten << e->text();
    TotaalAlignEdit->setText(uren::TotaalTekst(uren::Totaal(teksten)));
}

void TOnderhoudUrenForm::datumVerlaten()
{
    // After a refusal m_datum and the rows stay those of the last accepted date. The focus goes
    // back through the queue, because the move to the next field is still under way and would
    // override a direct setFocus.
    const auto terug = [this] {
        FoutMelding(DatumNietJuist);
        QMetaObject::invokeMethod(this, [this] { DatumEdit->setFocus(); }, Qt::QueuedConnection);
    };
    if (DatumEdit->isBlank()) {
        terug();
        return;
    }
    QString tekst = DatumEdit->displayText();
    // The year stands at positions 6 to 9. With only the day and month filled in, as in "11-01-",
    // the first six characters are kept and the current year is added, which gives 11-01-2007 in
    // 2007.
    if (tekst.mid(6, 4).trimmed().isEmpty())
        tekst = tekst.left(6) + QString::number(QDate::currentDate().year());
    bool ok = false;
    const QDate datum = fmt::parseDate(tekst, &ok);
    if (!ok) {
        terug();
        return;
    }
    DatumEdit->setDate(datum);
    // Must be set before VulScherm, which reads the rows of m_datum.
    m_datum = datum;
    VulScherm();
}

// Goes over all rows, not just the one that was left. An empty field stays empty instead of
// turning into a zero.
void TOnderhoudUrenForm::urenVerlaten()
{
    // A text that is no number stays as typed; the save names its row.
    for (TAlignEdit *e : UrenEdit) {
        if (e->text().isEmpty())
            continue;
        if (const auto getal = uren::UrenGetal(e->text()))
            e->setText(uren::UrenTekst(*getal));
    }
}

// The window sees the events of every control (controls::Form).
bool TOnderhoudUrenForm::eventFilter(QObject *watched, QEvent *event)
{
    // Queued so that the selection comes after the focus change is finished; the mouse click that
    // gave the focus would otherwise undo it.
    if (event->type() == QEvent::FocusIn && watched == DatumEdit)
        QMetaObject::invokeMethod(DatumEdit, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (event->type() == QEvent::FocusOut && binnenVenster(event)) {
        if (watched == DatumEdit)
            datumVerlaten();
        else if (std::find(UrenEdit.begin(), UrenEdit.end(), watched) != UrenEdit.end())
            urenVerlaten();
    }
    // The handling above does not consume the event; the base class still decides about it.
    return Venster::eventFilter(watched, event);
}

bool TOnderhoudUrenForm::formKeyDown(QKeyEvent *event)
{
    // Enter moves to the next field as Tab does, and with Shift to the previous one. Returning
    // true marks the key as handled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget()) {
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    return Venster::formKeyDown(event);
}

void TOnderhoudUrenForm::OpslaanBitBtnClick()
{
    QList<uren::Regel> regels;
    // Rows left empty are handed over too, so the position in the list stays equal to the row on
    // screen.
    for (int n = 0; n < uren::AantalRegels; ++n)
        regels << uren::Regel{TafelEdit[n]->text(), OmschrEdit[n]->text(), UrenEdit[n]->text()};
    const uren::Uitkomst u = uren::SlaOp(*UrenTabel, m_datum, regels, m_getoond);
    using Soort = uren::Uitkomst::Soort;
    // The window closes only after a successful save. Every other outcome shows its message, keeps
    // the typed rows and returns the focus to the first table number.
    switch (u.soort) {
    case Soort::Opgeslagen:
        close();
        return;
    case Soort::DubbeleTafel:
        dlg::showMessage(u.melding);
        break;
    case Soort::GeenGetal:
    case Soort::BestaatReeds:
    case Soort::Fout:
        FoutMelding(u.melding);
        break;
    }
    TafelEdit[0]->setFocus();
}

void TOnderhoudUrenForm::AfsluitenBitBtnClick()
{
    // The question comes whether or not anything was changed; any answer but yes keeps the window
    // open.
    if (dlg::messageDlg(QStringLiteral("Gegevens worden niet opgeslagen; wilt u toch afsluiten ?"),
                        dlg::MsgType::Confirmation, dlg::mbYes | dlg::mbNo) == dlg::mrYes) {
        close();
        return;
    }
    TafelEdit[0]->setFocus();
}

void TOnderhoudUrenForm::formClose() { UrenTabel->close(); }
