#include "core/vensters/afdrukdialoog.h"

#include "core/algemeen/routines.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/datepair.h"
#include "platform/controls/numberkeys.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/cursor.h"
#include "platform/report/report.h"

#include <QButtonGroup>
#include <QCheckBox>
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

bool ControleerInvoer(const QList<InvoerControle> &controles)
{
    for (const InvoerControle &c : controles) {
        if (c.fout && c.fout()) {
            FoutMelding(c.melding);
            if (c.veld)
                c.veld->setFocus();
            return false;
        }
    }
    return true;
}

bool IsLeeg(const QLineEdit *edit) { return edit->text().isEmpty(); }

bool IsGeenGeheelGetal(const QLineEdit *edit)
{
    bool ok = false;
    edit->text().trimmed().toInt(&ok);
    return !ok;
}

bool IsGeenDatum(const controls::DatePair *datum) { return !datum->date().isValid(); }

bool JaNeeKeuze::ja() const { return Ja->isChecked(); }

void MeldLegeSelectie(const QString &titel)
{
    BerichtVenster(titel, LegeSelectieMelding, dlg::MB_OK | dlg::MB_ICONINFORMATION);
}

bool SelectieIsLeeg(report::Cursor &selectie)
{
    selectie.first();
    return selectie.eof();
}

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

Herstel::~Herstel() { nu(); }

void Herstel::bijAfloop(std::function<void()> terugzetten) { m_acties.push_back(std::move(terugzetten)); }

void Herstel::nu()
{
    while (!m_acties.empty()) {
        auto actie = std::move(m_acties.back());
        m_acties.pop_back();
        if (actie)
            actie();
    }
}

TAfdrukDialoog::TAfdrukDialoog(const QString &caption, QWidget *parent)
    : controls::Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    using controls::named;
    setWindowTitle(caption);

    auto *outer = new QHBoxLayout(this);
    SelectiePanel = named<QGroupBox>("SelectiePanel", QStringLiteral("Selectie:"), this);
    m_selectie = new QGridLayout(SelectiePanel);
    outer->addWidget(SelectiePanel, 1);

    FunctionPanel = named<QWidget>("FunctionPanel", this);
    auto *fn = new QVBoxLayout(FunctionPanel);
    PrinterRadioButton = named<QRadioButton>("PrinterRadioButton", QStringLiteral("Naar printer"), FunctionPanel);
    PrinterRadioButton->setChecked(true);
    SchermRadioButton = named<QRadioButton>("SchermRadioButton", QStringLiteral("Naar scherm"), FunctionPanel);
    UitvoerenBitBtn = named<QPushButton>("UitvoerenBitBtn", QStringLiteral("&Uitvoeren"), FunctionPanel);
    AfsluitenBitBtn = named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), FunctionPanel);
    fn->addWidget(PrinterRadioButton);
    fn->addWidget(SchermRadioButton);
    fn->addStretch();
    fn->addWidget(UitvoerenBitBtn);
    fn->addWidget(AfsluitenBitBtn);
    outer->addWidget(FunctionPanel);

    connect(UitvoerenBitBtn, &QPushButton::clicked, this, &TAfdrukDialoog::UitvoerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TAfdrukDialoog::AfsluitenBitBtnClick);
}

QLineEdit *TAfdrukDialoog::maakInvoer(const QString &objectName, const QString &tekst, int maxLength)
{
    auto *e = new QLineEdit(tekst, SelectiePanel);
    e->setObjectName(objectName);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLineEdit *TAfdrukDialoog::voegInvoerToe(const QString &objectName, const QString &label, const QString &tekst,
                                        int maxLength)
{
    const int row = m_selectie->rowCount();
    auto *l = new QLabel(label, SelectiePanel);
    QLineEdit *e = maakInvoer(objectName, tekst, maxLength);
    l->setBuddy(e);
    m_selectie->addWidget(l, row, 0);
    m_selectie->addWidget(e, row, 1);
    return e;
}

Bereik TAfdrukDialoog::voegBereikToe(const QString &vanNaam, const QString &totNaam, const QString &label,
                                     const QString &totLabel, const QString &van, const QString &tot,
                                     bool geheleGetallen, int totMaxLength)
{
    const int row = m_selectie->rowCount();
    Bereik b;
    b.Van = maakInvoer(vanNaam, van, 0);
    b.TotEnMet = maakInvoer(totNaam, tot, totMaxLength);
    if (geheleGetallen) {
        controls::DigitKeyFilter::install(b.Van);
        controls::DigitKeyFilter::install(b.TotEnMet);
    }
    auto *l = new QLabel(label, SelectiePanel);
    l->setBuddy(b.Van);
    auto *t = new QLabel(totLabel, SelectiePanel);
    t->setBuddy(b.TotEnMet);
    // Both edits of a range equally wide.
    m_selectie->setColumnStretch(1, 1);
    m_selectie->setColumnStretch(3, 1);
    m_selectie->addWidget(l, row, 0);
    m_selectie->addWidget(b.Van, row, 1);
    m_selectie->addWidget(t, row, 2);
    m_selectie->addWidget(b.TotEnMet, row, 3);
    return b;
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
    d->Text->setParent(SelectiePanel);
    d->Text->setMinimumWidth(d->Text->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    d->setDate(datum);
    auto *l = new QLabel(label, SelectiePanel);
    l->setBuddy(d->Text);
    h->addWidget(d->Picker);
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

bool TAfdrukDialoog::naarScherm() const { return SchermRadioButton->isChecked(); }

void TAfdrukDialoog::UitvoerenBitBtnClick() { Uitvoeren(); }

void TAfdrukDialoog::AfsluitenBitBtnClick() { close(); }
