/*
 * Lets the user order raw materials from one wholesaler, line after line. The constructor opens a
 * read-only table limited to that wholesaler, and the grid, the navigator and the handlers share
 * its current row. Typing in the key edit sets a filter on the table; the order button takes the
 * row under the cursor, asks for the count and hands it to inkoop::VoegRegelToe with a copy of the
 * order. Lines are written one at a time as they are entered, so closing the dialog has nothing
 * left to save.
 */
#include "recipes/bestellingen/bestellengrondstof.h"

#include "core/algemeen/routines.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "recipes/groothandel/groothandelkop.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TBestellenGrondstofForm::TBestellenGrondstofForm(QWidget *owner, const inkoop::LopendeBestelling &bestelling,
                                                 const QString &groothandelNaam)
    : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_bestelling(bestelling),
      m_groothandelNaam(groothandelNaam)
{
    setObjectName(QStringLiteral("BestellenGrondstofForm"));
    // The caller makes this dialog as a local variable, so closing it must not delete it.
    setFreeOnClose(false);
    setWindowTitle(QStringLiteral("Bestellen van grondstof "));

    // The wholesaler's raw materials by description.
    m_grondstoffen = std::make_unique<db::Table>(HoofdDataModule->ZarnDatabase, QStringLiteral("inkgsn"));
    m_grondstoffen->setObjectName(QStringLiteral("InkoopGrondstoffenTable"));
    // The range set after open() works on the key of this index, so the index has to be chosen
    // first.
    m_grondstoffen->setIndexName(QStringLiteral("OpGroothandelEnOms"));
    m_grondstoffen->setReadOnly(true);
    // With this option the key "sui" also finds "Suiker".
    m_grondstoffen->setFilterOptions(db::FilterCaseInsensitive);
    m_grondstoffen->open();
    // The same number as lower and upper bound leaves the rows of this one wholesaler. The filter
    // of the key edit narrows within that range and does not replace it.
    m_grondstoffen->setRange({bestelling.groothandel}, {bestelling.groothandel});
    m_grondstoffenDS = std::make_unique<db::DataSource>(m_grondstoffen.get());

    auto *lay = new QVBoxLayout(this);
    auto *groep = controls::named<QGroupBox>("OmschrijvingGroupBox", QStringLiteral("Omschrijving"), this);
    auto *gLay = new QHBoxLayout(groep);
    gLay->addWidget(new QLabel(QStringLiteral("Sleutel"), groep));
    SleutelEdit = controls::named<QLineEdit>("SleutelEdit", groep);
    SleutelEdit->setMaxLength(60);
    gLay->addWidget(SleutelEdit, 1);
    lay->addWidget(groep);

    GrondstoffenDBGrid = controls::named<controls::DBGrid>("GrondstoffenDBGrid", this);
    GrondstoffenDBGrid->setOptions(controls::dgTitles | controls::dgIndicator | controls::dgColLines |
                                   controls::dgRowLines | controls::dgRowSelect | controls::dgAlwaysShowSelection);
    GrondstoffenDBGrid->setReadOnly(true);
    GrondstoffenDBGrid->setDataSource(m_grondstoffenDS.get());
    GrondstoffenDBGrid->setColumns({controls::GridColumn(QStringLiteral("Grstnr"), QStringLiteral("Grondstof Nr."), 90),
                                    controls::GridColumn(QStringLiteral("Grstoms"), QStringLiteral("Omschrijving"), 360)});
    GrondstoffenDBGrid->setMinimumSize(500, 260);
    lay->addWidget(GrondstoffenDBGrid, 1);
    GrondstoffenDBNavigator = controls::named<controls::DBNavigator>("GrondstoffenDBNavigator", this);
    GrondstoffenDBNavigator->setDataSource(m_grondstoffenDS.get());

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(GrondstoffenDBNavigator);
    knoppen->addStretch();
    BestellenBitBtn = groothandelkop::Knop(this, "BestellenBitBtn", QStringLiteral("&Bestellen"), QStringLiteral("Bestelling invoeren "));
    SluitenBitBtn = groothandelkop::Knop(this, "SluitenBitBtn", QStringLiteral("&Sluiten"), QStringLiteral("Programma beeindigen"));
    knoppen->addWidget(BestellenBitBtn);
    knoppen->addWidget(SluitenBitBtn);
    lay->addLayout(knoppen);

    connect(BestellenBitBtn, &QPushButton::clicked, this, &TBestellenGrondstofForm::BestellenBitBtnClick);
    connect(SluitenBitBtn, &QPushButton::clicked, this, &TBestellenGrondstofForm::SluitenBitBtnClick);
    connect(SleutelEdit, &QLineEdit::textChanged, this, &TBestellenGrondstofForm::SleutelEditChange);
    adjustSize();
}

// Defined here because the header only forward-declares db::Table and db::DataSource, and
// unique_ptr needs the complete types to destroy them.
TBestellenGrondstofForm::~TBestellenGrondstofForm() = default;

void TBestellenGrondstofForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    setWindowTitle(QStringLiteral("Bestellen grondstof bij ") + m_groothandelNaam);
    centreOnScreen();
    // When there was text, clear() sends textChanged and SleutelEditChange lifts the old filter,
    // so a dialog shown again starts with the full list.
    SleutelEdit->clear();
    SleutelEdit->setFocus();
}

void TBestellenGrondstofForm::SleutelEditChange(const QString &tekst)
{
    // The descriptions that begin with the text (a quote in it doubled,
    // as the filter reads it).
    if (tekst.isEmpty()) {
        m_grondstoffen->setFiltered(false);
        return;
    }
    QString waarde = tekst;
    // For d'or the filter becomes Grstoms = 'd''or*'. A single quote left as typed would end the
    // filter's string too early.
    waarde.replace(QLatin1Char('\''), QStringLiteral("''"));
    m_grondstoffen->setFilter(QStringLiteral("Grstoms = '%1*'").arg(waarde));
    m_grondstoffen->setFiltered(true);
}

void TBestellenGrondstofForm::BestellenBitBtnClick()
{
    // A key that matches no description leaves the list empty, and then there is no current row to
    // order.
    if (m_grondstoffen->isEmpty())
        return;
    QString tekst;
    if (!dlg::inputQuery(QStringLiteral("Bestel"), QStringLiteral("Aantal:"), tekst))
        return;
    const std::optional<int> aantal = inkoop::LeesGeheelAantal(tekst);
    if (!aantal) {
        dlg::showMessage(QStringLiteral("Het aantal is fout ingevuld."));
        SleutelEdit->setFocus();
        return;
    }
    const int grondstof = m_grondstoffen->fieldByName(QStringLiteral("Grstnr")).asInteger();
    QString omschrijving = m_grondstoffen->fieldByName(QStringLiteral("Grstoms")).asString();
    // The free-text raw material takes its description from the user. Cancelling this question or
    // leaving it empty does not stop the order line: the description from the table is used
    // instead.
    if (grondstof == inkoop::VrijeTekstGrondstof) {
        QString vrij;
        if (dlg::inputQuery(QStringLiteral("Omschijving"), QStringLiteral("Voer de text in :"), vrij) &&
            !vrij.isEmpty())
            omschrijving = vrij;
    }
    // Works on a copy, so m_bestelling stays as the caller passed it; the wholesaler's number is
    // taken from the chosen row.
    inkoop::LopendeBestelling b = m_bestelling;
    b.groothandel = m_grondstoffen->fieldByName(QStringLiteral("Grstgrhnd")).asInteger();
    try {
        inkoop::VoegRegelToe(*HoofdDataModule->ZarnDatabase, b, grondstof, omschrijving, *aantal);
    } catch (const db::DbError &e) {
        FoutMelding(DatabaseFoutTekst(e));
    }
    // Also reached after a failed write: the error has been shown by then and the dialog stays
    // open for another try.
    m_grondstoffen->refresh();
    SleutelEdit->setFocus();
}

void TBestellenGrondstofForm::SluitenBitBtnClick() { close(); }
