/*
 * Builds the small modal dialogs in which an order's dates, number, reference and text are typed.
 * The base class supplies the OK button and the date fields; its event filter sees a date field
 * get the focus and queues kiesDatum, which runs the calendar and writes the chosen date into the
 * field as text. The derived constructors add their fields to a layout and call PasBreedteAan
 * last, once caption and contents are known. Nothing is stored here: the caller reads the fields
 * and turns date texts back into dates with LeesDatum.
 */
#include "recipes/bestellingen/bestellingdialogen.h"

#include "core/start/hoofddatamodule.h"
#include "platform/controls/placement.h"
#include "platform/format/format.h"
#include "recipes/bestellingen/selecteerdatum.h"
#include "recipes/inkoop/inkoopregels.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bestelling {

// Day, month and year take two digits each, as the input mask of the fields expects: 5 March 2024
// gives "05-03-24". An invalid date gives an empty text, which empties the field.
QString DatumTekst(const QDate &datum) { return datum.isValid() ? datum.toString(QStringLiteral("dd-MM-yy")) : QString(); }

QDate LeesDatum(const QString &tekst)
{
    bool ok = false;
    const QDate d = fmt::parseDate(tekst.trimmed(), &ok);
    // Callers test the result with isValid(); there is no other sign that the text could not be
    // read.
    return ok ? d : QDate();
}

} // namespace bestelling

namespace {
// The picker's frame stands this far right of its field's left edge and below its bottom.
constexpr QSize OnderVeld(10, 25);
} // namespace

TBestellingDialoog::TBestellingDialoog(QWidget *owner)
    : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Callers make these dialogs as local variables and read the edits after closing, so closing
    // must not delete them.
    setFreeOnClose(false);
    OKBitBtn = controls::named<QPushButton>("OKBitBtn", QStringLiteral("OK"), this);
    OKBitBtn->setToolTip(QStringLiteral("Akkoord"));
    OKBitBtn->setDefault(true);
    connect(OKBitBtn, &QPushButton::clicked, this, [this] { setModalResult(dlg::mrOk); });
}

// Needs the final window title and a filled layout, so constructors call it as their last step.
void TBestellingDialoog::PasBreedteAan()
{
    adjustSize();
    // Wide enough for its caption, which the window system would cut.
    QFont vet = font();
    vet.setBold(true);
    // Qt puts the application's display name behind the window title on some platforms, so it is
    // measured too. The six line heights leave room for the frame and its buttons: a caption of
    // 300 pixels and a line height of 16 ask for 396, and a wider layout keeps its own width.
    const QString titel = windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    resize(qMax(width(), QFontMetrics(vet).horizontalAdvance(titel) + 6 * fontMetrics().height()), height());
}

QLineEdit *TBestellingDialoog::MaakDatumVeld(const char *naam)
{
    auto *e = controls::named<QLineEdit>(naam, this);
    // Six digits with fixed dashes, a space marking an open position. The dashes stay in text()
    // when nothing is filled in, so an empty field does not read as an empty string.
    e->setInputMask(QStringLiteral("99-99-99; "));
    e->installEventFilter(this);
    // Only fields in this list open the picker; the event filter compares the watched object with
    // them.
    m_datumVelden << e;
    return e;
}

bool TBestellingDialoog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && !m_kiezend)
        for (QLineEdit *e : std::as_const(m_datumVelden))
            if (watched == e) {
                // Queued, so that the modal calendar starts after Qt has finished the focus change
                // and not in the middle of it. With the dialog as context, the call is dropped if
                // the dialog is destroyed first.
                QMetaObject::invokeMethod(this, [this, e] { kiesDatum(e); }, Qt::QueuedConnection);
                break;
            }
    return controls::Form::eventFilter(watched, event);
}

void TBestellingDialoog::kiesDatum(QLineEdit *veld)
{
    // The call was queued, so the dialog may have been hidden or another picker opened in the
    // meantime.
    if (m_kiezend || !isVisible())
        return;
    // Stays set until the focus is on OK, so focus events during the picker's own event loop do
    // not queue a second one.
    m_kiezend = true;
    const QDate datum = bestelling::LeesDatum(veld->text());
    QPointer<TSelecteerDatumForm> kiezer = new TSelecteerDatumForm(this);
    // A field without a date starts the calendar on today.
    kiezer->ZetDatum(datum.isValid() ? datum : QDate::currentDate());
    // Below its field, clear of the dialog's other fields.
    controls::placeAt(kiezer, veld->mapToGlobal(QPoint(OnderVeld.width(), veld->height() + OnderVeld.height())));
    dlg::execModal(kiezer);
    // The choice comes back through GekozenDatum and not through the picker, so the picker can go
    // before the date is read. The QPointer is null if it was already destroyed, and deleting null
    // does nothing.
    delete kiezer.data();
    veld->setText(bestelling::DatumTekst(GekozenDatum));
    // Moves the focus off the date field, since the next focus-in there would open the calendar
    // again.
    OKBitBtn->setFocus();
    m_kiezend = false;
}

TBestAlgForm::TBestAlgForm(QWidget *owner, const QDate &bestelDatum, const QDate &leverDatum)
    : TBestellingDialoog(owner)
{
    setObjectName(QStringLiteral("BestAlgForm"));
    setWindowTitle(QStringLiteral("Algemene Gegevens voor de Bestelling"));
    auto *lay = new QFormLayout(this);
    BestDatEdit = MaakDatumVeld("BestDatEdit");
    LevDatEdit = MaakDatumVeld("LevDatEdit");
    OrderNrEdit = controls::named<QLineEdit>("OrderNrEdit", this);
    OrderRefEdit = controls::named<QLineEdit>("OrderRefEdit", this);
    OrderRefEdit->setMaxLength(30);
    AanvTEdit = controls::named<QLineEdit>("AanvTEdit", this);
    AanvTEdit->setMaxLength(60);
    lay->addRow(QStringLiteral("Bestel Datum"), BestDatEdit);
    lay->addRow(QStringLiteral("Lever Datum"), LevDatEdit);
    lay->addRow(QStringLiteral("Order nummer"), OrderNrEdit);
    lay->addRow(QStringLiteral("Order referentie"), OrderRefEdit);
    lay->addRow(QStringLiteral("Aanvullende tekst"), AanvTEdit);
    lay->addRow(OKBitBtn);
    BestDatEdit->setText(bestelling::DatumTekst(bestelDatum));
    LevDatEdit->setText(bestelling::DatumTekst(leverDatum));
    // Only a proposal: the user may overwrite it, and the caller checks that the text is a number.
    OrderNrEdit->setText(QString::number(inkoop::VoorgesteldOrderNummer(*HoofdDataModule->ZarnDatabase)));
    PasBreedteAan();
}

void TBestAlgForm::showEvent(QShowEvent *event)
{
    TBestellingDialoog::showEvent(event);
    centreOnScreen();
    // A date field that took the focus on showing would open its calendar at once. Starting on OK
    // lets the user accept the proposed data with Enter.
    OKBitBtn->setFocus();
}

TWijzigenDatumForm::TWijzigenDatumForm(QWidget *owner) : TBestellingDialoog(owner)
{
    setObjectName(QStringLiteral("WijzigenDatumForm"));
    setWindowTitle(QStringLiteral("Wijzigen Bestel / Lever Datum"));
    auto *lay = new QFormLayout(this);
    // Both fields start empty here; the caller fills in the order's present dates before showing
    // the dialog.
    WBestDatEdit = MaakDatumVeld("WBestDatEdit");
    WLevDatEdit = MaakDatumVeld("WLevDatEdit");
    lay->addRow(QStringLiteral("Nieuwe Bestel Datum"), WBestDatEdit);
    lay->addRow(QStringLiteral("Nieuwe Lever Datum"), WLevDatEdit);
    lay->addRow(OKBitBtn);
    PasBreedteAan();
}

TWijzigenReferentieTextForm::TWijzigenReferentieTextForm(QWidget *owner) : TBestellingDialoog(owner)
{
    setObjectName(QStringLiteral("WijzigenReferentieTextForm"));
    setWindowTitle(QStringLiteral("Wijzigen order Referentie / Text"));
    OKBitBtn->setToolTip(QString());
    auto *lay = new QVBoxLayout(this);
    auto *groep = controls::named<QGroupBox>("OmschrijvingGroupBox", QStringLiteral("Omschrijving"), this);
    auto *rijen = new QFormLayout(groep);
    RefEdit = controls::named<QLineEdit>("RefEdit", groep);
    // The limits of 30 and 60 characters equal those of the reference and the extra text in
    // TBestAlgForm, which end up in the same order data.
    RefEdit->setMaxLength(30);
    OmsEdit = controls::named<QLineEdit>("OmsEdit", groep);
    OmsEdit->setMaxLength(60);
    rijen->addRow(QStringLiteral("Nieuwe referentie"), RefEdit);
    rijen->addRow(QStringLiteral("Nieuwe text"), OmsEdit);
    lay->addWidget(groep);
    lay->addWidget(OKBitBtn, 0, Qt::AlignRight);
    PasBreedteAan();
}

void TWijzigenReferentieTextForm::showEvent(QShowEvent *event)
{
    TBestellingDialoog::showEvent(event);
    // Both are typed again: an empty field empties the order's.
    RefEdit->clear();
    OmsEdit->clear();
}
