/*
 * Lets the user pick a date from a calendar, by clicking or with buttons that step a year or a
 * month. The calendar holds the current date: the buttons work out a new one and pass it through
 * ZetDatum, and the calendar's own signal then refreshes caption and label. OK copies the date to
 * the global GekozenDatum and ends the dialog with mrOk; until then GekozenDatum keeps its
 * previous value.
 */
#include "recipes/bestellingen/selecteerdatum.h"

#include "platform/format/format.h"
#include "recipes/inkoop/inkoopregels.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSelecteerDatumForm::TSelecteerDatumForm(QWidget *owner)
    : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SelecteerDatumForm"));
    setWindowTitle(QStringLiteral("Selecteer datum"));
    auto *lay = new QVBoxLayout(this);
    DatumLabel = controls::named<QLabel>("DatumLabel", this);
    DatumLabel->setAlignment(Qt::AlignCenter);
    lay->addWidget(DatumLabel);
    Kalender = controls::named<QCalendarWidget>("Kalender", this);
    // The locale first: it brings a first day of its own.
    Kalender->setLocale(fmt::namesLocale());
    Kalender->setFirstDayOfWeek(Qt::Sunday);
    Kalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    lay->addWidget(Kalender);
    auto *knoppen = new QGridLayout;
    const auto knop = [this](const char *naam, const QString &tekst) {
        auto *b = controls::named<QPushButton>(naam, tekst, this);
        // In a Qt dialog an auto-default button takes over the Enter key when it has the focus;
        // switched off, Enter stays with OK.
        b->setAutoDefault(false);
        return b;
    };
    VorigJaarBitBtn = knop("VorigJaarBitBtn", QStringLiteral("Vorig Jaar"));
    VolgendJaarBitBtn = knop("VolgendJaarBitBtn", QStringLiteral("Volgend Jaar"));
    VorigeMaandBitBtn = knop("VorigeMaandBitBtn", QStringLiteral("Vorige Maand"));
    VolgendeMaandBitBtn = knop("VolgendeMaandBitBtn", QStringLiteral("Volgende Maand"));
    VandaagBitBtn = knop("VandaagBitBtn", QStringLiteral("Vandaag"));
    OKBitBtn = knop("OKBitBtn", QStringLiteral("OK"));
    OKBitBtn->setDefault(true);
    knoppen->addWidget(VorigJaarBitBtn, 0, 0);
    knoppen->addWidget(VolgendJaarBitBtn, 0, 1);
    knoppen->addWidget(VandaagBitBtn, 0, 2);
    knoppen->addWidget(VorigeMaandBitBtn, 1, 0);
    knoppen->addWidget(VolgendeMaandBitBtn, 1, 1);
    knoppen->addWidget(OKBitBtn, 1, 2);
    lay->addLayout(knoppen);

    // QDate shortens a day the target month lacks: 31 March one month back is 28 or 29 February.
    // The old day is not remembered, so a step forward from 28 February gives 28 March.
    const auto stap = [this](int jaren, int maanden) { ZetDatum(Datum().addYears(jaren).addMonths(maanden)); };
    connect(VorigJaarBitBtn, &QPushButton::clicked, this, [stap] { stap(-1, 0); });
    connect(VolgendJaarBitBtn, &QPushButton::clicked, this, [stap] { stap(1, 0); });
    connect(VorigeMaandBitBtn, &QPushButton::clicked, this, [stap] { stap(0, -1); });
    connect(VolgendeMaandBitBtn, &QPushButton::clicked, this, [stap] { stap(0, 1); });
    // A whole date at once: no step passes a day the month does not have.
    connect(VandaagBitBtn, &QPushButton::clicked, this, [this] { ZetDatum(QDate::currentDate()); });
    // The date is stored before the modal result ends the dialog, so the caller finds it there on
    // mrOk.
    connect(OKBitBtn, &QPushButton::clicked, this, [this] {
        GekozenDatum = Datum();
        setModalResult(dlg::mrOk);
    });
    connect(Kalender, &QCalendarWidget::selectionChanged, this, &TSelecteerDatumForm::datumGewijzigd);
    // No change signal has come yet, so the label gets its first text by hand.
    DatumLabel->setText(fmt::formatDate(Datum()));
    adjustSize();
}

// A changed selection signals datumGewijzigd, which updates the texts. The page is set as well, so
// the month comes back into view even when the date stays the same but the user had browsed away.
void TSelecteerDatumForm::ZetDatum(const QDate &datum)
{
    Kalender->setSelectedDate(datum);
    Kalender->setCurrentPage(datum.year(), datum.month());
}

QDate TSelecteerDatumForm::Datum() const { return Kalender->selectedDate(); }

// Reached by clicks in the calendar and by the buttons alike, so the texts are kept in step in one
// place.
void TSelecteerDatumForm::datumGewijzigd()
{
    const QDate d = Datum();
    setWindowTitle(QStringLiteral("Week Nummer ") + QString::number(inkoop::KalenderWeekNummer(d)));
    DatumLabel->setText(fmt::formatDate(d));
}
