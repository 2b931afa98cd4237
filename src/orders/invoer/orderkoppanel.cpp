#include "orders/invoer/orderkoppanel.h"

#include "core/algemeen/routines.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/form.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <type_traits>

namespace {

QString Veld(const db::Dataset &t, const char *naam) { return t.fieldByName(QString::fromLatin1(naam)).asString(); }

template <class W>
W *maak(const char *naam, const QString &hint = {}, int lengte = 0)
{
    auto *w = controls::named<W>(naam);
    w->setToolTip(hint);
    if constexpr (std::is_base_of_v<QLineEdit, W>)
        if (lengte > 0)
            w->setMaxLength(lengte);
    return w;
}

// A speed button takes no focus: its keys work on the field beside it.
QToolButton *snelKnop(const char *naam, const QString &tekst, const QString &hint, bool focus = false)
{
    auto *b = maak<QToolButton>(naam, hint);
    b->setText(tekst);
    if (!focus)
        b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

using onderhoud::ZetBreedte;

TOrderKopPanel::TOrderKopPanel(std::function<bool()> invoer, QWidget *parent)
    : QFrame(parent), m_invoer(std::move(invoer))
{
    setObjectName(QStringLiteral("HoofdGegevensPanel"));
    setFrameShape(QFrame::StyledPanel);
    OrdersOrderDatumEdit = maak<controls::DateEdit>("OrdersOrderDatumEdit");
    OrdersAfleverDatumEdit = maak<controls::DateEdit>("OrdersAfleverDatumEdit");
    Daglabel1 = maak<QLabel>("Daglabel1");
    Daglabel2 = maak<QLabel>("Daglabel2");
    ProduktieNummerEdit = maak<QLineEdit>("ProduktieNummerEdit", {}, 1);
    OrdersDebiteurNummerEdit = maak<QLineEdit>("OrdersDebiteurNummerEdit", QStringLiteral("Dubbelklik om te zoeken"));
    DebiteurZoekenSpeedButton =
        snelKnop("DebiteurZoekenSpeedButton", QStringLiteral("..."), QStringLiteral("Een debiteur zoeken"));
    DebiteurAanmakenSpeedButton =
        snelKnop("DebiteurAanmakenSpeedButton", QStringLiteral("+"), QStringLiteral("Een nieuwe debiteur aanmaken"));
    OrdersVervoerComboBox = maak<QComboBox>("OrdersVervoerComboBox");
    OrdersVervoerComboBox->setEditable(true);
    OrdersVervoerComboBox->addItems({QStringLiteral("Afhalen"), QStringLiteral("Brengen")});
    OrdersVervoerComboBox->setInsertPolicy(QComboBox::NoInsert);
    OrdersVervoerComboBox->setCompleter(nullptr);
    OrdersTijdEdit = maak<QLineEdit>("OrdersTijdEdit", {}, 5);
    OrdersLocatieEdit = maak<QLineEdit>("OrdersLocatieEdit", {}, 32);
    HoofdNaarRegelsSpeedButton =
        snelKnop("HoofdNaarRegelsSpeedButton", QStringLiteral(">>"), QStringLiteral("Orderregels toevoegen"), true);
    DebiteurenNaamEdit = maak<QLineEdit>("DebiteurenNaamEdit", QStringLiteral("De naam van de Debiteur"), 30);
    DebiteurenNaam2Edit = maak<QLineEdit>("DebiteurenNaam2Edit", {}, 30);
    DebiteurenAdresEdit = maak<QLineEdit>("DebiteurenAdresEdit", QStringLiteral("Het adres van de Debiteur"), 40);
    DebiteurenPostcodeEdit = maak<QLineEdit>("DebiteurenPostcodeEdit", {}, 7);
    DebiteurenWoonplaatsEdit = maak<QLineEdit>("DebiteurenWoonplaatsEdit", {}, 30);
    // The widths in digits: a date with its calendar button, a day name, the
    // batch, a customer number, the transport, a time, a location, a name.
    ZetBreedte(OrdersOrderDatumEdit, 13);
    ZetBreedte(OrdersAfleverDatumEdit, 13);
    ZetBreedte(Daglabel1, 9, false);
    ZetBreedte(Daglabel2, 9, false);
    ZetBreedte(ProduktieNummerEdit, 2);
    ZetBreedte(OrdersDebiteurNummerEdit, 8);
    ZetBreedte(OrdersVervoerComboBox, 9);
    ZetBreedte(OrdersTijdEdit, 5);
    ZetBreedte(OrdersLocatieEdit, 8);
    ZetBreedte(DebiteurenNaamEdit, 24, false);

    // Three columns, so that the header takes the height of the five address
    // lines and twelve line rows fit below it on a small screen.
    struct Rij {
        QString label;
        QList<QWidget *> velden;
    };
    const QList<QList<Rij>> kolommen = {
        {{QStringLiteral("Orderdatum"), {OrdersOrderDatumEdit, Daglabel1}},
         {QStringLiteral("Leverdatum"), {OrdersAfleverDatumEdit, Daglabel2}},
         {QStringLiteral("Batch"), {ProduktieNummerEdit}},
         {QStringLiteral("Klant"), {OrdersDebiteurNummerEdit, DebiteurZoekenSpeedButton, DebiteurAanmakenSpeedButton}}},
        {{QStringLiteral("A/B"), {OrdersVervoerComboBox}},
         {QStringLiteral("Tijd"), {OrdersTijdEdit}},
         {QStringLiteral("Locatie"), {OrdersLocatieEdit, HoofdNaarRegelsSpeedButton}}},
        {{{}, {DebiteurenNaamEdit}}, {{}, {DebiteurenNaam2Edit}}, {{}, {DebiteurenAdresEdit}},
         {{}, {DebiteurenPostcodeEdit}}, {{}, {DebiteurenWoonplaatsEdit}}},
    };
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(6, 4, 6, 4);
    QList<QWidget *> volgorde;
    for (const QList<Rij> &kolom : kolommen) {
        auto *f = new QFormLayout;
        f->setVerticalSpacing(3);
        for (const Rij &r : kolom) {
            auto *h = new QHBoxLayout;
            for (QWidget *w : r.velden) {
                h->addWidget(w, r.velden.size() == 1 ? 1 : 0);
                w->installEventFilter(this);
                if (w->focusPolicy() != Qt::NoFocus)
                    volgorde << w;
            }
            if (r.velden.size() > 1)
                h->addStretch();
            if (r.label.isEmpty())
                f->addRow(h);
            else
                f->addRow(r.label, h);
        }
        lay->addLayout(f, &kolom == &kolommen.last() ? 1 : 0);
    }
    for (int i = 1; i < volgorde.size(); ++i)
        setTabOrder(volgorde[i - 1], volgorde[i]);

    connect(OrdersOrderDatumEdit, &QLineEdit::textChanged, this, [this] { Daglabels(); });
    connect(OrdersAfleverDatumEdit, &QLineEdit::textChanged, this, [this] { Daglabels(); });
    connect(OrdersLocatieEdit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = OrdersLocatieEdit->cursorPosition();
            OrdersLocatieEdit->setText(t.toUpper());
            OrdersLocatieEdit->setCursorPosition(pos);
        }
    });
    connect(OrdersVervoerComboBox, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (t.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
            OrdersVervoerComboBox->setEditText(QStringLiteral("Afhalen"));
        else if (t.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0)
            OrdersVervoerComboBox->setEditText(QStringLiteral("Brengen"));
    });
}

void TOrderKopPanel::Toon(const db::Dataset &h)
{
    DebiteurVeldenInschakelen(false);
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
    OrdersVervoerComboBox->setEditText(ab == orders::Afhalen   ? QStringLiteral("Afhalen")
                                       : ab == orders::Brengen ? QStringLiteral("Brengen")
                                                               : QString());
    OrdersTijdEdit->setText(Veld(h, "Tijd"));
    OrdersLocatieEdit->setText(Veld(h, "KassaLocatie"));
}

void TOrderKopPanel::Leeg()
{
    const QSignalBlocker blok(OrdersDebiteurNummerEdit);
    for (QLineEdit *e : {ProduktieNummerEdit, OrdersDebiteurNummerEdit, OrdersTijdEdit, OrdersLocatieEdit,
                         DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit, DebiteurenPostcodeEdit,
                         DebiteurenWoonplaatsEdit})
        e->clear();
    OrdersVervoerComboBox->setEditText(QString());
}

void TOrderKopPanel::Nieuw()
{
    ProduktieNummerEdit->setText(QStringLiteral("1"));
    OrdersOrderDatumEdit->setDate(QDate::currentDate());
    OrdersAfleverDatumEdit->setDate(QDate::currentDate());
    Daglabels();
}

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

void TOrderKopPanel::ToonKlant(const db::Dataset *k)
{
    DebiteurenNaamEdit->setText(k ? Veld(*k, "AfleverNaam") : QString());
    DebiteurenNaam2Edit->setText(k ? Veld(*k, "AfleverNaam2") : QString());
    DebiteurenAdresEdit->setText(k ? Veld(*k, "AfleverStraatnaam") + u' ' + Veld(*k, "AfleverHuisnummer") : QString());
    DebiteurenPostcodeEdit->setText(k ? Veld(*k, "AfleverPostcode") : QString());
    DebiteurenWoonplaatsEdit->setText(k ? Veld(*k, "AfleverWoonplaats") : QString());
    DebiteurVeldenInschakelen(k && orders::IsJa(Veld(*k, "PassantKeuze")));
}

void TOrderKopPanel::DebiteurVeldenInschakelen(bool aan)
{
    for (QLineEdit *e : {DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit, DebiteurenPostcodeEdit,
                         DebiteurenWoonplaatsEdit}) {
        e->setReadOnly(!aan);
        e->setFrame(aan);
        e->setFocusPolicy(aan ? Qt::StrongFocus : Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, aan ? QColor(Qt::white) : p.color(QPalette::Midlight));
        e->setPalette(p);
    }
}

QWidget *TOrderKopPanel::VeldVoor(orders::HoofdWeigering::Veld veld) const
{
    using W = orders::HoofdWeigering;
    switch (veld) {
    case W::OrderDatum:
        return OrdersOrderDatumEdit;
    case W::AfleverDatum:
        return OrdersAfleverDatumEdit;
    case W::Vervoer:
        return OrdersVervoerComboBox;
    default:
        return OrdersDebiteurNummerEdit;
    }
}

void TOrderKopPanel::Daglabels()
{
    const QDate d1 = OrdersOrderDatumEdit->date();
    const QDate d2 = OrdersAfleverDatumEdit->date();
    const bool beide = d1.isValid() && d2.isValid();
    Daglabel1->setText(beide ? fmt::dayName(d1) : QString());
    Daglabel2->setText(beide ? fmt::dayName(d2) : QString());
}

bool TOrderKopPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == OrdersTijdEdit || watched == OrdersLocatieEdit)) {
        auto *e = static_cast<QLineEdit *>(watched);
        QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (event->type() != QEvent::FocusOut || !m_invoer || !m_invoer())
        return QFrame::eventFilter(watched, event);
    const bool tab = static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason;
    if (watched == ProduktieNummerEdit) {
        const QString t = ProduktieNummerEdit->text().trimmed();
        bool ok = false;
        t.toInt(&ok);
        if (t.isEmpty()) {
            ProduktieNummerEdit->setText(QStringLiteral("1"));
        } else if (!ok) {
            FoutMelding(QStringLiteral("Ongeldige waarde voor het veld Produktienummer"));
            QMetaObject::invokeMethod(ProduktieNummerEdit, [this] { ProduktieNummerEdit->setFocus(); }, Qt::QueuedConnection);
        }
    } else if (watched == OrdersDebiteurNummerEdit && !DebiteurenNaamEdit->isReadOnly() && tab) {
        // As Tab enters a field: its text selected, so typing replaces it.
        QMetaObject::invokeMethod(
            DebiteurenNaamEdit, [this] { DebiteurenNaamEdit->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
    } else if (watched == DebiteurenWoonplaatsEdit && tab) {
        QMetaObject::invokeMethod(
            OrdersVervoerComboBox, [this] { OrdersVervoerComboBox->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
    }
    return QFrame::eventFilter(watched, event);
}
