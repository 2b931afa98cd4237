/*
 * Builds the order header's entry fields and moves their contents both ways: Toon fills them from
 * a stored header, Getypt hands their raw text and dates back as a HoofdInvoer. The constructor
 * has the rows built first and then looks the widgets up by object name, so the public pointers
 * can be used once it has finished. ToonKlant fills the address from a customer's row and opens or
 * closes it; the read-only state it sets is what the event filter later consults to decide where
 * Tab goes. Whether leaving a field has an effect is asked of the owner's function each time, so
 * the panel keeps no mode of its own.
 */
#include "orders/invoer/orderkoppanel.h"

#include "core/algemeen/routines.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/form.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <type_traits>

namespace {

// The names passed in are plain ASCII literals, so the Latin-1 conversion loses nothing.
QString Veld(const db::Dataset &t, const char *naam) { return t.fieldByName(QString::fromLatin1(naam)).asString(); }

} // namespace

TOrderKopPanel::TOrderKopPanel(std::function<bool()> invoer, QWidget *parent)
    : QFrame(parent), m_invoer(std::move(invoer))
{
    setObjectName(QStringLiteral("HoofdGegevensPanel"));
    setFrameShape(QFrame::StyledPanel);
    // Three columns in tab order, so that the header takes the height of the
    // five address lines and twelve line rows fit below it on a small screen.
    // Widths in digits: a date with its calendar button, a day name, the
    // batch, a customer number, the transport, a time, a location, a name.
    using namespace onderhoud;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 4, 6, 4);
    RijenBouwer::Haken haken;
    haken.rijAfstand = 3;
    RijenBouwer bouwer(this, lay, nullptr, haken);
    // The names given to the rows, buttons and day labels become the keys for the lookup below, so
    // a rename has to be made in both places.
    bouwer.Bouw({
        Kolom("OrderDatumKolom").Rek(0),
        DatumKiezer(QStringLiteral("Orderdatum"), "OrdersOrderDatumEdit").Breedte(13).MetLabel("Daglabel1", 9),
        DatumKiezer(QStringLiteral("Leverdatum"), "OrdersAfleverDatumEdit").Breedte(13).MetLabel("Daglabel2", 9),
        Edit(QStringLiteral("Batch"), "ProduktieNummerEdit").MetLengte(1).Breedte(2),
        Edit(QStringLiteral("Klant"), "OrdersDebiteurNummerEdit")
            .MetHint(QStringLiteral("Dubbelklik om te zoeken"))
            .Breedte(8)
            .MetSnelKnop("DebiteurZoekenSpeedButton", QStringLiteral("..."), QStringLiteral("Een debiteur zoeken"))
            .MetSnelKnop("DebiteurAanmakenSpeedButton", QStringLiteral("+"), QStringLiteral("Een nieuwe debiteur aanmaken")),
        Einde(),
        Kolom("OrderVervoerKolom").Rek(0),
        Keuzelijst(QStringLiteral("A/B"), "OrdersVervoerComboBox", {}, {QStringLiteral("Afhalen"), QStringLiteral("Brengen")})
            .Breedte(9),
        Edit(QStringLiteral("Tijd"), "OrdersTijdEdit").MetLengte(5).Breedte(5),
        Edit(QStringLiteral("Locatie"), "OrdersLocatieEdit")
            .MetLengte(32)
            .Breedte(8)
            .MetSnelKnop("HoofdNaarRegelsSpeedButton", QStringLiteral(">>"), QStringLiteral("Orderregels toevoegen"), true),
        Einde(),
        Kolom("OrderAdresKolom"),
        Edit({}, "DebiteurenNaamEdit").MetHint(QStringLiteral("De naam van de Debiteur")).MetLengte(30).Breedte(24, false),
        Edit({}, "DebiteurenNaam2Edit").MetLengte(30),
        Edit({}, "DebiteurenAdresEdit").MetHint(QStringLiteral("Het adres van de Debiteur")).MetLengte(40),
        Edit({}, "DebiteurenPostcodeEdit").MetLengte(7),
        Edit({}, "DebiteurenWoonplaatsEdit").MetLengte(30),
        Einde(),
    });
    bouwer.ZetFocusVolgorde();
    // Takes the widget type from the member pointer it fills, so findChild matches on both type
    // and name. It must run after Bouw, which creates the widgets. A name that is not found stops
    // a debug build at the assert; a release build would go on to use a null pointer. The filter
    // installed here is what brings the focus events of these widgets to eventFilter.
    const auto veld = [this](auto *&w, const char *naam) {
        w = findChild<std::remove_reference_t<decltype(*w)> *>(QString::fromLatin1(naam));
        Q_ASSERT(w);
        w->installEventFilter(this);
    };
    veld(OrdersOrderDatumEdit, "OrdersOrderDatumEdit");
    veld(OrdersAfleverDatumEdit, "OrdersAfleverDatumEdit");
    veld(Daglabel1, "Daglabel1");
    veld(Daglabel2, "Daglabel2");
    veld(ProduktieNummerEdit, "ProduktieNummerEdit");
    veld(OrdersDebiteurNummerEdit, "OrdersDebiteurNummerEdit");
    veld(DebiteurZoekenSpeedButton, "DebiteurZoekenSpeedButton");
    veld(DebiteurAanmakenSpeedButton, "DebiteurAanmakenSpeedButton");
    veld(OrdersVervoerComboBox, "OrdersVervoerComboBox");
    veld(OrdersTijdEdit, "OrdersTijdEdit");
    veld(OrdersLocatieEdit, "OrdersLocatieEdit");
    veld(HoofdNaarRegelsSpeedButton, "HoofdNaarRegelsSpeedButton");
    veld(DebiteurenNaamEdit, "DebiteurenNaamEdit");
    veld(DebiteurenNaam2Edit, "DebiteurenNaam2Edit");
    veld(DebiteurenAdresEdit, "DebiteurenAdresEdit");
    veld(DebiteurenPostcodeEdit, "DebiteurenPostcodeEdit");
    veld(DebiteurenWoonplaatsEdit, "DebiteurenWoonplaatsEdit");
    // Framed for a passer-by's typed address or bare for a customer's, the
    // address lines keep their height: the window's size is fixed.
    for (QLineEdit *e : {DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit, DebiteurenPostcodeEdit,
                         DebiteurenWoonplaatsEdit})
        e->setFixedHeight(e->sizeHint().height());

    connect(OrdersOrderDatumEdit, &QLineEdit::textChanged, this, [this] { Daglabels(); });
    connect(OrdersAfleverDatumEdit, &QLineEdit::textChanged, this, [this] { Daglabels(); });
    // textEdited reports typing only, so the setText inside does not call this again, and a stored
    // location shown by Toon keeps its case. setText puts the cursor at the end, hence the saved
    // position: typing "x" in the middle of "AB" gives "AXB" with the cursor still after the X.
    connect(OrdersLocatieEdit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = OrdersLocatieEdit->cursorPosition();
            OrdersLocatieEdit->setText(t.toUpper());
            OrdersLocatieEdit->setCursorPosition(pos);
        }
    });
    // Setting the full word fires this signal again, but "Afhalen" and "Brengen" match neither
    // single letter, so it ends there. Either case works: "b" becomes "Brengen" at once.
    connect(OrdersVervoerComboBox, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (t.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
            OrdersVervoerComboBox->setEditText(QStringLiteral("Afhalen"));
        else if (t.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0)
            OrdersVervoerComboBox->setEditText(QStringLiteral("Brengen"));
    });
}

// The address comes from the header's own Zarn fields, not from the customer's present row, so an
// old order shows the address it was stored with.
void TOrderKopPanel::Toon(const db::Dataset &h)
{
    DebiteurVeldenInschakelen(false);
    // Keeps listeners to the customer number quiet while a stored order is copied in; one that
    // looked up the customer would otherwise run halfway through the filling.
    const QSignalBlocker blok(OrdersDebiteurNummerEdit);
    OrdersOrderDatumEdit->setDate(h.fieldByName(QStringLiteral("OrderDatum")).asDate());
    OrdersAfleverDatumEdit->setDate(h.fieldByName(QStringLiteral("AfleverDatum")).asDate());
    ProduktieNummerEdit->setText(Veld(h, "ProduktieNummer"));
    OrdersDebiteurNummerEdit->setText(Veld(h, "DebiteurNummer"));
    DebiteurenNaamEdit->setText(Veld(h, "ZarnDebiteurNaam"));
    DebiteurenNaam2Edit->setText(Veld(h, "ZarnDebiteurNaam2"));
    DebiteurenAdresEdit->setText(Veld(h, "ZarnDebiteurAdres"));
    DebiteurenPostcodeEdit->setText(Veld(h, "ZarnDebiteurPostcode"));
    DebiteurenWoonplaatsEdit->setText(Veld(h, "ZarnDebiteurWoonplaats"));
    const QString ab = Veld(h, "AfhalenOfBrengenKeuze");
    // The stored code is turned into the word shown in the list; a code that is neither of the two
    // shows as empty.
    OrdersVervoerComboBox->setEditText(ab == orders::Afhalen   ? QStringLiteral("Afhalen")
                                       : ab == orders::Brengen ? QStringLiteral("Brengen")
                                                               : QString());
    OrdersTijdEdit->setText(Veld(h, "Tijd"));
    OrdersLocatieEdit->setText(Veld(h, "KassaLocatie"));
}

// Leaves both dates, and whether the address lines are open, as they were.
void TOrderKopPanel::Leeg()
{
    const QSignalBlocker blok(OrdersDebiteurNummerEdit);
    for (QLineEdit *e : {ProduktieNummerEdit, OrdersDebiteurNummerEdit, OrdersTijdEdit, OrdersLocatieEdit,
                         DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit, DebiteurenPostcodeEdit,
                         DebiteurenWoonplaatsEdit})
        e->clear();
    OrdersVervoerComboBox->setEditText(QString());
}

// Sets only the batch and the dates; the other fields keep their text, so an empty new header also
// needs Leeg.
void TOrderKopPanel::Nieuw()
{
    ProduktieNummerEdit->setText(QStringLiteral("1"));
    OrdersOrderDatumEdit->setDate(QDate::currentDate());
    OrdersAfleverDatumEdit->setDate(QDate::currentDate());
    Daglabels();
}

// Nothing is trimmed or checked here: the numbers stay text and the transport may be anything
// typed, since judging them is left to ControleerHoofd.
orders::HoofdInvoer TOrderKopPanel::Getypt() const
{
    orders::HoofdInvoer h;
    h.orderDatum = OrdersOrderDatumEdit->date();
    h.afleverDatum = OrdersAfleverDatumEdit->date();
    h.produktieNummer = ProduktieNummerEdit->text();
    h.debiteurNummer = OrdersDebiteurNummerEdit->text();
    h.vervoer = OrdersVervoerComboBox->currentText();
    h.tijd = OrdersTijdEdit->text();
    h.locatie = OrdersLocatieEdit->text();
    h.naam = DebiteurenNaamEdit->text();
    h.naam2 = DebiteurenNaam2Edit->text();
    h.adres = DebiteurenAdresEdit->text();
    h.postcode = DebiteurenPostcodeEdit->text();
    h.woonplaats = DebiteurenWoonplaatsEdit->text();
    return h;
}

// Null clears the five lines and closes them. For a walk-in customer the row's own delivery
// address is filled in first and can then be typed over.
void TOrderKopPanel::ToonKlant(const db::Dataset *k)
{
    DebiteurenNaamEdit->setText(k ? Veld(*k, "AfleverNaam") : QString());
    DebiteurenNaam2Edit->setText(k ? Veld(*k, "AfleverNaam2") : QString());
    // Street and house number share one line: "Dorpsstraat" and "12" show as "Dorpsstraat 12".
    DebiteurenAdresEdit->setText(k ? Veld(*k, "AfleverStraatnaam") + u' ' + Veld(*k, "AfleverHuisnummer") : QString());
    DebiteurenPostcodeEdit->setText(k ? Veld(*k, "AfleverPostcode") : QString());
    DebiteurenWoonplaatsEdit->setText(k ? Veld(*k, "AfleverWoonplaats") : QString());
    // The null test comes first, so the row is read only when there is one.
    DebiteurVeldenInschakelen(k && orders::IsJa(Veld(*k, "PassantKeuze")));
}

// Signals are not blocked here, unlike in Toon, so listeners to the number hear of the chosen
// customer as if it had been typed.
void TOrderKopPanel::ZetKlantNummer(int nummer)
{
    if (nummer != 0)
        OrdersDebiteurNummerEdit->setText(QString::number(nummer));
}

// Opens or closes the five lines as one group, so the name field's read-only state can stand for
// all of them in eventFilter. A closed line takes no focus by Tab or click.
void TOrderKopPanel::DebiteurVeldenInschakelen(bool aan)
{
    for (QLineEdit *e : {DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit, DebiteurenPostcodeEdit,
                         DebiteurenWoonplaatsEdit}) {
        e->setReadOnly(!aan);
        e->setFrame(aan);
        e->setFocusPolicy(aan ? Qt::StrongFocus : Qt::NoFocus);
        QPalette p = e->palette();
        // Only Base is replaced and Midlight is left alone, so the closed colour stays the same
        // however often this switches.
        p.setColor(QPalette::Base, aan ? QColor(Qt::white) : p.color(QPalette::Midlight));
        e->setPalette(p);
    }
}

void TOrderKopPanel::GaNaar(orders::HoofdWeigering::Veld veld)
{
    using W = orders::HoofdWeigering;
    if (veld == W::Geen || veld == W::Bezet)
        return;
    if (veld == W::Vervoer) {
        OrdersVervoerComboBox->setFocus();
        return;
    }
    // What remains after the two dates is Klant, which goes to the customer number.
    QLineEdit *e = veld == W::OrderDatum     ? OrdersOrderDatumEdit
                   : veld == W::AfleverDatum ? OrdersAfleverDatumEdit
                                             : OrdersDebiteurNummerEdit;
    e->setFocus();
    e->selectAll();
}

// Both day names appear together or not at all: while the delivery date is half typed, the order
// date's name disappears too.
void TOrderKopPanel::Daglabels()
{
    const QDate d1 = OrdersOrderDatumEdit->date();
    const QDate d2 = OrdersAfleverDatumEdit->date();
    const bool beide = d1.isValid() && d2.isValid();
    Daglabel1->setText(beide ? fmt::dayName(d1) : QString());
    Daglabel2->setText(beide ? fmt::dayName(d2) : QString());
}

// Each path passes the event on to QFrame, so the fields still do their own focus handling.
// Selecting the text on entry happens in any mode; the rest needs the owner's function to be set
// and to return true.
bool TOrderKopPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == OrdersTijdEdit || watched == OrdersLocatieEdit)) {
        auto *e = static_cast<QLineEdit *>(watched);
        // Queued, because a mouse click that gives the focus places the cursor afterwards and
        // would undo a selection made now.
        QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (event->type() != QEvent::FocusOut || !m_invoer || !m_invoer())
        return QFrame::eventFilter(watched, event);
    // The cast holds because only FocusOut events get this far. Shift+Tab has a different reason,
    // so going backwards follows the ordinary tab order.
    const bool tab = static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason;
    if (watched == ProduktieNummerEdit) {
        const QString t = ProduktieNummerEdit->text().trimmed();
        bool ok = false;
        t.toInt(&ok);
        // Blanks alone count as empty and become batch 1; a text such as "x" is refused instead.
        if (t.isEmpty()) {
            ProduktieNummerEdit->setText(QStringLiteral("1"));
        } else if (!ok) {
            FoutMelding(QStringLiteral("Ongeldige waarde voor het veld Produktienummer"));
            // The focus is still moving to another widget at this point, so the return to the
            // batch waits until that is done.
            QMetaObject::invokeMethod(ProduktieNummerEdit, [this] { ProduktieNummerEdit->setFocus(); }, Qt::QueuedConnection);
        }
    } else if (watched == OrdersDebiteurNummerEdit && !DebiteurenNaamEdit->isReadOnly() && tab) {
        // As Tab enters a field: its text selected, so typing replaces it.
        QMetaObject::invokeMethod(
            DebiteurenNaamEdit, [this] { DebiteurenNaamEdit->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
    } else if (watched == DebiteurenWoonplaatsEdit && tab) {
        // Second half of the walk-in detour: Tab goes from the customer number to the name,
        // through the address lines, and from the town back to the transport, although the address
        // column comes last in the tab order.
        QMetaObject::invokeMethod(
            OrdersVervoerComboBox, [this] { OrdersVervoerComboBox->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
    }
    return QFrame::eventFilter(watched, event);
}
