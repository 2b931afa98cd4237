/*
 * Builds the grid of exception edits bound to the current row and filters what is typed into them.
 * The constructor makes the edits with one helper that ties each to its field, stores its length
 * limit as a property and installs this panel as event filter. eventFilter then weighs a key press
 * against that limit, the list of week edits and the HeeftArtikel callback, and leaves the verdict
 * on the character to UitzonderingToets.
 */
#include "orders/standaard/uitzonderingenpanel.h"

#include "orders/standaard/standaardregels.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/form.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

// Serves for the headings and as the tail of the field names, such as UZ1AantalMaandag, so a
// changed spelling here breaks the binding.
const char *const Dagen[] = {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"};

} // namespace

TUitzonderingenPanel::TUitzonderingenPanel(db::DataSource *rijen, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UitZonderingenPanel"));
    auto *l = new QGridLayout(this);
    l->setContentsMargins(0, 2, 0, 0);
    l->setHorizontalSpacing(4);
    l->setVerticalSpacing(2);
    OmschrijvingDBText = controls::named<controls::DBLabel>("OmschrijvingDBText", this);
    OmschrijvingDBText->setDataSource(rijen);
    OmschrijvingDBText->setDataField(QStringLiteral("ArtikelOmschrijving"));
    l->addWidget(OmschrijvingDBText, 0, 0, 1, 4);
    for (int d = 0; d < 7; ++d)
        l->addWidget(new QLabel(QString::fromLatin1(Dagen[d]), this), 0, 4 + d, Qt::AlignHCenter);
    const int breedteCijfer = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    auto edit = [&](const QString &veld, int tekens, int breedte) {
        auto *e = controls::named<controls::DBEdit>((veld + QStringLiteral("DBEdit")).toLatin1().constData(), this);
        e->setDataSource(rijen);
        e->setDataField(veld);
        // The edit takes the field's length from its field: the limit is kept here.
        e->setProperty("tekens", tekens);
        e->setFixedWidth(breedteCijfer * breedte + 10);
        e->installEventFilter(this);
        return e;
    };
    for (int u = 1; u <= 5; ++u) {
        const QString uz = QStringLiteral("UZ%1").arg(u);
        l->addWidget(new QLabel(QStringLiteral("M.u.v. week"), this), u, 0);
        WeekVanEdits << edit(uz + QStringLiteral("WeekVan"), 2, 2);
        l->addWidget(WeekVanEdits.last(), u, 1);
        l->addWidget(new QLabel(QStringLiteral("tot en met"), this), u, 2);
        WeekTotEnMetEdits << edit(uz + QStringLiteral("WeekTotEnMet"), 2, 2);
        l->addWidget(WeekTotEnMetEdits.last(), u, 3);
        // eventFilter tells week edits from quantity edits by this list.
        m_weken << WeekVanEdits.last() << WeekTotEnMetEdits.last();
        QList<controls::DBEdit *> aantallen;
        for (int d = 0; d < 7; ++d) {
            aantallen << edit(uz + QStringLiteral("Aantal") + QString::fromLatin1(Dagen[d]), 8, 6);
            aantallen.last()->setKeyFilter(controls::DBEdit::KeyFilter::NumberKeys);
            l->addWidget(aantallen.last(), u, 4 + d, Qt::AlignHCenter);
        }
        AantalEdits << aantallen;
    }
    l->setColumnStretch(11, 1);
    l->setRowStretch(6, 1);
}

bool TUitzonderingenPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    QChar toets;
    // Delete counts as Backspace: both change the value, so both are refused while the row has no
    // article code.
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
        toets = QLatin1Char('\b');
    else if (k->text().size() == 1 && k->text().at(0).unicode() >= 32)
        toets = k->text().at(0);
    else
        return false;  // moving keys, Enter, Esc: the edit's and the window's
    auto *e = static_cast<controls::DBEdit *>(watched);
    const bool week = m_weken.contains(e);
    // Selected text is about to be replaced and does not count. A week edit holding "12" has 2 - 0
    // >= 2 and is full, so a third digit is refused; with "12" selected it is 2 - 2 = 0 and the
    // digit is taken.
    const bool vol = toets != QLatin1Char('\b')
                     && e->text().size() - e->selectedText().size() >= e->property("tekens").toInt();
    // Without a HeeftArtikel callback the row counts as having no article, so no character is
    // taken.
    if (!vol && standaardbestellingen::UitzonderingToets(toets, week, HeeftArtikel && HeeftArtikel()))
        return false;
    QApplication::beep();
    return true;
}
