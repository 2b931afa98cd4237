/*
 * Builds the frame of a selection dialog and carries out the steps its print run goes through. A
 * derived dialog fills the selection grid row by row with the voeg...Toe methods, each of which
 * takes the grid's current row count as its row and hands back the widgets for later reading. The
 * run button leads to the derived dialog's Uitvoeren(), where the free functions can be used to
 * check input, test for an empty selection and print or preview. Herstel sits beside this as a
 * scope guard: actions registered on it run backwards when it ends.
 */
#include "core/vensters/afdrukdialoog.h"

#include "core/algemeen/routines.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/datepair.h"
#include "platform/controls/numberkeys.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/cursor.h"
#include "platform/report/report.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// A check without a `fout` function counts as passed. Only the first failure is reported, so a
// later check may rely on the earlier ones: test for an empty edit first, then for a number, and
// the user gets the more precise message.
bool ControleerInvoer(const QList<InvoerControle> &controles, const std::function<void(const QString &)> &melden)
{
    for (const InvoerControle &c : controles) {
        if (c.fout && c.fout()) {
            if (melden)
                melden(c.melding);
            else
                FoutMelding(c.melding);
            // The focus is set after the message, so that the user is back in the field at fault
            // once the message has been given. A check without a field leaves the focus alone.
            if (c.veld)
                c.veld->setFocus();
            return false;
        }
    }
    return true;
}

// The text is not trimmed, so a single blank is not empty here, while IsGeenGeheelGetal does
// reject it.
bool IsLeeg(const QLineEdit *edit) { return edit->text().isEmpty(); }

// Converts the trimmed text to int and looks only at whether that worked: " 12 " passes, while "",
// "12a" and "99999999999" (beyond a 32-bit int) count as no whole number. A minus sign is
// accepted.
bool IsGeenGeheelGetal(const QLineEdit *edit)
{
    bool ok = false;
    edit->text().trimmed().toInt(&ok);
    return !ok;
}

bool IsGeenDatum(const controls::DatePair *datum) { return !datum->date().isValid(); }

bool IsGeenDatum(const controls::DateEdit *datum) { return !datum->date().isValid(); }

// Reading only "Ja" is enough: voegJaNeeToe makes the pair exclusive and checks one of the two
// from the start.
bool JaNeeKeuze::ja() const { return Ja->isChecked(); }

// Returns the position in Knoppen, which is the order of the `keuzes` given to voegKeuzeGroepToe.
// A result of 0 can mean the first button or no button at all; a caller that must tell them apart
// has to look at the buttons.
int KeuzeGroep::gekozen() const
{
    for (int i = 0; i < Knoppen.size(); ++i)
        if (Knoppen[i]->isChecked())
            return i;
    return 0;
}

void MeldLegeSelectie(const QString &titel)
{
    BerichtVenster(titel, LegeSelectieMelding, dlg::MB_OK | dlg::MB_ICONINFORMATION);
}

// Moves the cursor: a position the caller had before is lost.
bool SelectieIsLeeg(report::Cursor &selectie)
{
    selectie.first();
    return selectie.eof();
}

// Only the printer path can return false, and the user has then already seen the error text, so a
// caller need not report it again. A preview counts as gone out as soon as preview() returns.
bool AfdrukkenOfTonen(report::Report &report, bool naarScherm)
{
    if (naarScherm) {
        report.preview();
        return true;
    }
    QString fout;
    if (!report.print(&fout)) {
        FoutMelding(fout);
        return false;
    }
    return true;
}

// Runs what nu() has not run yet. A destructor is noexcept by default, so an action that throws
// here ends the program; registered actions should handle their own errors.
Herstel::~Herstel() { nu(); }

void Herstel::bijAfloop(std::function<void()> terugzetten) { m_acties.push_back(std::move(terugzetten)); }

// Works from the back: after registering A, B and C the order is C, B, A, so each action finds the
// state as it was just after its own change.
void Herstel::nu()
{
    while (!m_acties.empty()) {
        // The action is taken off the list before it runs. If it throws, or calls nu() itself, it
        // is not run a second time, and an action it registers is still picked up by this loop.
        auto actie = std::move(m_acties.back());
        m_acties.pop_back();
        if (actie)
            actie();
    }
}

TAfdrukDialoog::TAfdrukDialoog(const QString &caption, QWidget *parent)
    : TAfdrukDialoog(AfdrukDialoogOpties(caption), parent)
{
}

// The window hints ask for a title bar without a close button. The selection panel must exist
// before any voeg...Toe call, since those add to its grid; a derived constructor can use them
// because this one has finished by then.
TAfdrukDialoog::TAfdrukDialoog(const AfdrukDialoogOpties &opties, QWidget *parent)
    : controls::Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    using controls::named;
    setWindowTitle(opties.titel);

    auto *outer = new QHBoxLayout(this);
    m_links = new QVBoxLayout;
    // Stretch 1 gives extra width to the side with the inputs; the button column keeps its own.
    outer->addLayout(m_links, 1);
    SelectiePanel = named<QGroupBox>(opties.selectieNaam.constData(), opties.selectieTitel, this);
    m_selectie = new QGridLayout(SelectiePanel);
    m_links->addWidget(SelectiePanel);

    FunctionPanel = named<QWidget>("FunctionPanel", this);
    auto *fn = new QVBoxLayout(FunctionPanel);
    // Without the choice both radio pointers stay null, which naarScherm() reads as "to the
    // screen". With it, the stretch pushes the two push buttons to the bottom; otherwise a stretch
    // added after them keeps them at the top.
    if (opties.printerKeuze) {
        PrinterRadioButton = named<QRadioButton>("PrinterRadioButton", QStringLiteral("Naar printer"), FunctionPanel);
        PrinterRadioButton->setChecked(true);
        SchermRadioButton = named<QRadioButton>("SchermRadioButton", QStringLiteral("Naar scherm"), FunctionPanel);
        fn->addWidget(PrinterRadioButton);
        fn->addWidget(SchermRadioButton);
        fn->addStretch();
    }
    UitvoerenBitBtn = named<QPushButton>(opties.uitvoerenKnopNaam.constData(), opties.uitvoerenTekst, FunctionPanel);
    AfsluitenBitBtn = named<QPushButton>(opties.afsluitenKnopNaam.constData(), opties.afsluitenTekst, FunctionPanel);
    fn->addWidget(UitvoerenBitBtn);
    fn->addWidget(AfsluitenBitBtn);
    if (!opties.printerKeuze)
        fn->addStretch();
    outer->addWidget(FunctionPanel);

    // The click goes through a plain method to the pure virtual Uitvoeren(), so it reaches the
    // derived dialog's version.
    connect(UitvoerenBitBtn, &QPushButton::clicked, this, &TAfdrukDialoog::UitvoerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TAfdrukDialoog::AfsluitenBitBtnClick);
}

QLineEdit *TAfdrukDialoog::maakInvoer(const QString &objectName, const QString &tekst, int maxLength)
{
    auto *e = new QLineEdit(tekst, SelectiePanel);
    e->setObjectName(objectName);
    // Zero leaves the QLineEdit's own limit in place. Setting a limit also cuts the text already
    // there: "99999999" with a limit of 6 becomes "999999", so the limit must fit the starting
    // value.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLineEdit *TAfdrukDialoog::voegInvoerToe(const QString &objectName, const QString &label, const QString &tekst,
                                        int maxLength)
{
    // The count must be read before adding, as adding a widget raises it. An empty QGridLayout
    // already counts one row, so the first input lands on row 1 and row 0 stays empty without
    // taking space.
    const int row = m_selectie->rowCount();
    auto *l = new QLabel(label, SelectiePanel);
    QLineEdit *e = maakInvoer(objectName, tekst, maxLength);
    l->setBuddy(e);
    m_selectie->addWidget(l, row, 0);
    m_selectie->addWidget(e, row, 1);
    return e;
}

// The upper edit's limit comes before the lower one's in the parameters: passing a single length
// limits only the upper edit.
Bereik TAfdrukDialoog::voegBereikToe(const QString &vanNaam, const QString &totNaam, const QString &label,
                                     const QString &totLabel, const QString &van, const QString &tot,
                                     bool geheleGetallen, int totMaxLength, int vanMaxLength)
{
    Bereik b;
    b.Van = maakInvoer(vanNaam, van, vanMaxLength);
    b.TotEnMet = maakInvoer(totNaam, tot, totMaxLength);
    if (geheleGetallen) {
        controls::DigitKeyFilter::install(b.Van);
        controls::DigitKeyFilter::install(b.TotEnMet);
    }
    plaatsBereik(label, b.Van, totLabel, b.TotEnMet);
    return b;
}

// Lays out four columns: label, field, label, field. The other rows follow this grid, which is why
// wide inputs span columns 1 to 3 or 2 to 3.
void TAfdrukDialoog::plaatsBereik(const QString &label, QWidget *van, const QString &totLabel, QWidget *tot)
{
    const int row = m_selectie->rowCount();
    auto *l = new QLabel(label, SelectiePanel);
    // The buddy lets a "&" shortcut in the label move the focus to its field.
    l->setBuddy(van);
    auto *t = new QLabel(totLabel, SelectiePanel);
    t->setBuddy(tot);
    // Both fields of a range equally wide.
    m_selectie->setColumnStretch(1, 1);
    m_selectie->setColumnStretch(3, 1);
    m_selectie->addWidget(l, row, 0);
    m_selectie->addWidget(van, row, 1);
    m_selectie->addWidget(t, row, 2);
    m_selectie->addWidget(tot, row, 3);
}

QLineEdit *TAfdrukDialoog::voegGeheelGetalToe(const QString &objectName, const QString &label, const QString &tekst,
                                             int maxLength)
{
    QLineEdit *e = voegInvoerToe(objectName, label, tekst, maxLength);
    controls::DigitKeyFilter::install(e);
    return e;
}

QLineEdit *TAfdrukDialoog::voegGetalToe(const QString &objectName, const QString &label, const QString &tekst)
{
    QLineEdit *e = voegInvoerToe(objectName, label, tekst);
    controls::NumberKeyFilter::install(e);
    return e;
}

DatumBereik TAfdrukDialoog::voegDatumBereikToe(const QString &vanNaam, const QString &totNaam, const QString &label,
                                               const QString &totLabel, const QDate &van, const QDate &tot)
{
    DatumBereik b;
    b.Van = new controls::DateEdit(SelectiePanel);
    b.Van->setObjectName(vanNaam);
    b.Van->setDate(van);
    b.TotEnMet = new controls::DateEdit(SelectiePanel);
    b.TotEnMet->setObjectName(totNaam);
    b.TotEnMet->setDate(tot);
    plaatsBereik(label, b.Van, totLabel, b.TotEnMet);
    return b;
}

QComboBox *TAfdrukDialoog::voegKeuzelijstToe(const QString &objectName, const QString &label, const QStringList &items)
{
    const int row = m_selectie->rowCount();
    auto *k = new QComboBox(SelectiePanel);
    k->setObjectName(objectName);
    k->addItems(items);
    // An empty list gets index -1, no choice, so the caller must expect that from currentIndex().
    k->setCurrentIndex(items.isEmpty() ? -1 : 0);
    auto *l = new QLabel(label, SelectiePanel);
    l->setBuddy(k);
    m_selectie->addWidget(l, row, 0);
    m_selectie->addWidget(k, row, 1);
    return k;
}

controls::DatePair *TAfdrukDialoog::voegDatumToe(const QString &tekstNaam, const QString &kiezerNaam,
                                                 const QString &label, const QDate &datum,
                                                 const QString &dagLabelNaam)
{
    const int row = m_selectie->rowCount();
    // Picker and weekday share the columns of a range's "t/m" and its edit,
    // so the panel is no wider than the widest of the two.
    auto *rest = new QWidget(SelectiePanel);
    auto *h = new QHBoxLayout(rest);
    h->setContentsMargins(0, 0, 0, 0);
    auto *d = new controls::DatePair(tekstNaam, kiezerNaam, rest, dagLabelNaam);
    // The text field sits in a grid column of the panel itself, so it moves out of `rest`, which
    // keeps only the picker and the weekday.
    d->Text->setParent(SelectiePanel);
    // Room for one digit more than a date such as 31-12-2024 needs, plus 12 pixels for the frame
    // and margins.
    d->Text->setMinimumWidth(d->Text->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    d->setDate(datum);
    auto *l = new QLabel(label, SelectiePanel);
    l->setBuddy(d->Text);
    h->addWidget(d->Picker);
    // The weekday label can be null, so it is added only when present.
    if (d->DayLabel)
        h->addWidget(d->DayLabel);
    h->addStretch();
    m_selectie->addWidget(l, row, 0);
    m_selectie->addWidget(d->Text, row, 1);
    m_selectie->addWidget(rest, row, 2, 1, 2);
    return d;
}

controls::ChoiceBox *TAfdrukDialoog::voegKeuzeToe(const QString &objectName, const QString &label,
                                                 const QString &letter)
{
    const int row = m_selectie->rowCount();
    auto *k = new controls::ChoiceBox(SelectiePanel);
    k->setObjectName(objectName);
    k->setEditText(letter);
    auto *l = new QLabel(label, SelectiePanel);
    l->setBuddy(k);
    m_selectie->addWidget(l, row, 0);
    m_selectie->addWidget(k, row, 1);
    return k;
}

JaNeeKeuze TAfdrukDialoog::voegJaNeeToe(const QString &jaNaam, const QString &neeNaam, const QString &vraag, bool ja)
{
    const int row = m_selectie->rowCount();
    auto *paar = new QWidget(SelectiePanel);
    auto *h = new QHBoxLayout(paar);
    h->setContentsMargins(0, 0, 0, 0);
    JaNeeKeuze k;
    // The Latin-1 bytes are temporaries that last until the end of the statement. Component names
    // should stay within Latin-1, or characters are lost.
    k.Ja = controls::named<QRadioButton>(jaNaam.toLatin1().constData(), QStringLiteral("Ja"), paar);
    k.Nee = controls::named<QRadioButton>(neeNaam.toLatin1().constData(), QStringLiteral("Nee"), paar);
    // A group of its own, apart from "Naar printer" / "Naar scherm".
    auto *groep = new QButtonGroup(paar);
    groep->addButton(k.Ja);
    groep->addButton(k.Nee);
    (ja ? k.Ja : k.Nee)->setChecked(true);
    h->addWidget(k.Ja);
    h->addWidget(k.Nee);
    h->addStretch();
    m_selectie->addWidget(new QLabel(vraag, SelectiePanel), row, 0);
    // Spans columns 1 to 3, so the pair does not widen the first field column.
    m_selectie->addWidget(paar, row, 1, 1, 3);
    return k;
}

QCheckBox *TAfdrukDialoog::voegVinkToe(const QString &objectName, const QString &tekst, bool aan)
{
    const int row = m_selectie->rowCount();
    auto *v = new QCheckBox(tekst, SelectiePanel);
    v->setObjectName(objectName);
    v->setChecked(aan);
    m_selectie->addWidget(v, row, 0, 1, 4);
    return v;
}

// Groups fill the current row until one asks for a new one. Adding A (Onder), B (Ernaast) and C
// (Onder) puts A and B side by side and C below them. Ernaast for the very first group still
// starts a row, as there is none to join.
QGroupBox *TAfdrukDialoog::maakGroep(const QString &groepNaam, const QString &titel, GroepPlaats plaats)
{
    auto *groep = new QGroupBox(titel, this);
    groep->setObjectName(groepNaam);
    if (plaats == GroepPlaats::Onder || !m_groepenRij) {
        m_groepenRij = new QHBoxLayout;
        m_links->addLayout(m_groepenRij);
    }
    m_groepenRij->addWidget(groep);
    return groep;
}

KeuzeGroep TAfdrukDialoog::voegKeuzeGroepToe(const QString &groepNaam, const QString &titel,
                                             const QList<GroepKeuze> &keuzes, int gekozen, int rijen,
                                             GroepPlaats plaats)
{
    KeuzeGroep g;
    g.Groep = maakGroep(groepNaam, titel, plaats);
    auto *raster = new QGridLayout(g.Groep);
    // A group of its own, apart from "Naar printer" / "Naar scherm" and the other groups.
    auto *knoppen = new QButtonGroup(g.Groep);
    for (int i = 0; i < keuzes.size(); ++i) {
        auto *r = new QRadioButton(keuzes[i].tekst, g.Groep);
        r->setObjectName(keuzes[i].naam);
        knoppen->addButton(r, i);
        // With `rijen` the buttons run down first and then to the right: for 3 rows, button 4 goes
        // to row 4 % 3 = 1, column 4 / 3 = 1. The test also keeps zero out of the division.
        if (rijen > 0)
            raster->addWidget(r, i % rijen, i / rijen);
        else
            raster->addWidget(r, i, 0);
        g.Knoppen << r;
    }
    // An index outside the list, such as -1, leaves all buttons unchecked, and gekozen() then
    // gives 0.
    if (gekozen >= 0 && gekozen < g.Knoppen.size())
        g.Knoppen[gekozen]->setChecked(true);
    return g;
}

// The boxes come back in the order of `vinken`, so a caller can match them by index. They are
// independent: none or several may be checked.
QList<QCheckBox *> TAfdrukDialoog::voegVinkGroepToe(const QString &groepNaam, const QString &titel,
                                                    const QList<GroepKeuze> &vinken, bool aan, GroepPlaats plaats)
{
    QGroupBox *groep = maakGroep(groepNaam, titel, plaats);
    auto *l = new QVBoxLayout(groep);
    QList<QCheckBox *> r;
    for (const GroepKeuze &k : vinken) {
        auto *v = new QCheckBox(k.tekst, groep);
        v->setObjectName(k.naam);
        v->setChecked(aan);
        l->addWidget(v);
        r << v;
    }
    return r;
}

// The null test comes first because the button does not exist when the dialog offers no choice.
bool TAfdrukDialoog::naarScherm() const { return !SchermRadioButton || SchermRadioButton->isChecked(); }

void TAfdrukDialoog::UitvoerenBitBtnClick() { Uitvoeren(); }

void TAfdrukDialoog::AfsluitenBitBtnClick() { close(); }
