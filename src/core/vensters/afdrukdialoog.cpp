#include "core/vensters/afdrukdialoog.h"

#include "core/algemeen/routines.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/cursor.h"
#include "platform/report/report.h"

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

QLineEdit *TAfdrukDialoog::voegInvoerToe(const QString &objectName, const QString &label, const QString &tekst,
                                        int maxLength)
{
    const int row = m_selectie->rowCount();
    auto *l = new QLabel(label, SelectiePanel);
    auto *e = new QLineEdit(tekst, SelectiePanel);
    e->setObjectName(objectName);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    l->setBuddy(e);
    m_selectie->addWidget(l, row, 0);
    m_selectie->addWidget(e, row, 1);
    return e;
}

bool TAfdrukDialoog::naarScherm() const { return SchermRadioButton->isChecked(); }

void TAfdrukDialoog::UitvoerenBitBtnClick() { Uitvoeren(); }

void TAfdrukDialoog::AfsluitenBitBtnClick() { close(); }
