/*
 * Builds one window for letters and labels alike, in which m_soort decides the title, the first
 * focus, the document folder and the kind of lines exported. The two selection buttons both run
 * selecteer, which changes m_selectie; the list, the count and the export button are then brought
 * in line with it. Exporting needs a chosen document and at least one selected customer, and these
 * may come in either order. A database error is shown as a message and leaves the window open.
 */
#include "catalogue/mailing/afdrukkenmailing.h"

#include "catalogue/mailing/mailingmappen.h"
#include "core/algemeen/routines.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pairs of description and pattern separated by bars, the Windows notation; fileFilterFromWindows
// converts it before the file dialog gets it.
const QString kDocumentFilter = QStringLiteral("Microsoft Word Bestand|*.doc|WordPerfect Bestand|*.wpd");

void Informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

QPushButton *knop(const char *naam, const QString &tekst, QWidget *ouder)
{
    auto *b = controls::named<QPushButton>(naam, tekst, ouder);
    // An auto-default button in a dialog can be pressed by Enter in an edit field; with this off,
    // Enter starts no selection or export by accident.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The window flags ask for a title bar without a close button, so the window offers its own
// Afsluiten button.
TMailingSelectieForm::TMailingSelectieForm(QWidget *owner, mailing::Soort soort)
    : controls::Form(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_soort(soort)
{
    const bool brieven = soort == mailing::Soort::Brieven;
    setWindowTitle(brieven ? QStringLiteral("Afdrukken van een mailing voor klanten")
                           : QStringLiteral("Afdrukken van de etiketten voor een mailing"));
    ProgrammaMap = BepaalProgrammaMap();

    auto *lay = new QVBoxLayout(this);
    // The window takes its size from the layout and cannot be resized by hand, so it can shrink
    // and grow when the list of numbers is hidden or shown.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    auto *paneel = controls::named<QGroupBox>("SelectiePanel", QStringLiteral("Klanten selecteren"), this);
    auto *rooster = new QGridLayout(paneel);
    m_selectieOp = controls::named<QComboBox>("SelectieOpComboBox", paneel);
    m_selectieOp->addItems(mailing::SelectieOpItems());
    m_omschrijving = controls::named<QLineEdit>("SelectieOpOmschrijvingEdit", paneel);
    m_omschrijving->setEnabled(false);
    m_van = controls::named<QLineEdit>("VanEdit", paneel);
    m_totEnMet = controls::named<QLineEdit>("TotEnMetEdit", paneel);
    // The change handler is not connected yet, so the first values are filled in here. The number
    // criterion needs no list of descriptions, hence the empty one.
    const mailing::BeginWaarden begin = mailing::Begin(mailing::kNummer, {});
    m_omschrijving->setText(begin.omschrijving);
    m_van->setText(begin.van);
    m_totEnMet->setText(begin.totEnMet);
    const auto label = [paneel](const QString &tekst, QWidget *buddy) {
        auto *l = new QLabel(tekst, paneel);
        l->setBuddy(buddy);
        return l;
    };
    rooster->addWidget(label(QStringLiteral("Selectie op"), m_selectieOp), 0, 0);
    rooster->addWidget(m_selectieOp, 0, 1);
    rooster->addWidget(m_omschrijving, 0, 2);
    rooster->addWidget(label(QStringLiteral("Van"), m_van), 1, 0);
    rooster->addWidget(m_van, 1, 1);
    rooster->addWidget(label(QStringLiteral("Tot en met"), m_totEnMet), 2, 0);
    rooster->addWidget(m_totEnMet, 2, 1);
    auto *erbij = knop("ErbijBitBtn", QStringLiteral("Selectie erbij"), paneel);
    auto *eraf = knop("ErafBitBtn", QStringLiteral("Selectie eraf"), paneel);
    auto *selectieKnoppen = new QHBoxLayout;
    selectieKnoppen->addWidget(erbij);
    selectieKnoppen->addWidget(eraf);
    selectieKnoppen->addStretch();
    rooster->addLayout(selectieKnoppen, 1, 2, 2, 1);
    m_voortgang = controls::named<QProgressBar>("ProgressBar", paneel);
    m_voortgang->setTextVisible(false);
    m_voortgang->setValue(0);
    rooster->addWidget(m_voortgang, 3, 0, 1, 3);
    m_geselecteerd = controls::named<QLineEdit>("SelectedEdit", paneel);
    m_geselecteerd->setReadOnly(true);
    // Keeps the count out of the tab order; mouse presses still reach it, which eventFilter
    // depends on.
    m_geselecteerd->setFocusPolicy(Qt::NoFocus);
    rooster->addWidget(m_geselecteerd, 4, 0, 1, 3);
    rooster->setColumnMinimumWidth(2, 220);
    lay->addWidget(paneel);

    m_lijst = controls::named<QListWidget>("SelectieListBox", this);
    // Columns of numbers, filled from top to bottom, each as wide as an
    // eight-digit number; more columns than fit scroll sideways.
    m_lijst->setFlow(QListView::TopToBottom);
    m_lijst->setWrapping(true);
    m_lijst->setMovement(QListView::Static);
    m_lijst->setResizeMode(QListView::Adjust);
    m_lijst->setUniformItemSizes(true);
    const QFontMetrics maten(m_lijst->font());
    m_lijst->setGridSize(QSize(maten.horizontalAdvance(QStringLiteral("99999999")) + 12, maten.height() + 2));
    // Room for eight rows of the grid set above. With a font height of 15 a row is 17 high, so the
    // list gets 8 * 17 = 136, plus both frame edges and 4 to spare.
    m_lijst->setFixedHeight(8 * (maten.height() + 2) + 2 * m_lijst->frameWidth() + 4);
    lay->addWidget(m_lijst);

    m_document = knop("SelectDocumentBitBtn", brieven ? QStringLiteral("Selecteren Brief")
                                                      : QStringLiteral("Selecteren etiket"), this);
    m_exporteren = knop("ExportBitBtn", QStringLiteral("Exporteren"), this);
    m_exporteren->setEnabled(false);
    auto *afsluiten = knop("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(m_document);
    knoppen->addWidget(m_exporteren);
    knoppen->addStretch();
    knoppen->addWidget(afsluiten);
    lay->addLayout(knoppen);

    // Each call places the second widget directly after the first, so the chain has to be built
    // from front to back.
    setTabOrder(m_selectieOp, m_van);
    setTabOrder(m_van, m_totEnMet);
    setTabOrder(m_totEnMet, erbij);
    setTabOrder(erbij, eraf);
    setTabOrder(eraf, m_document);
    setTabOrder(m_document, m_exporteren);
    setTabOrder(m_exporteren, afsluiten);

    // Connected only after the combo box has been filled, because adding the first item already
    // changes the current index.
    connect(m_selectieOp, &QComboBox::currentIndexChanged, this, &TMailingSelectieForm::SelectieOpComboBoxChange);
    connect(erbij, &QPushButton::clicked, this, &TMailingSelectieForm::ErbijBitBtnClick);
    connect(eraf, &QPushButton::clicked, this, &TMailingSelectieForm::ErafBitBtnClick);
    connect(m_document, &QPushButton::clicked, this, &TMailingSelectieForm::SelectDocumentBitBtnClick);
    connect(m_exporteren, &QPushButton::clicked, this, &TMailingSelectieForm::ExportBitBtnClick);
    connect(afsluiten, &QPushButton::clicked, this, &QWidget::close);

    toonSelectie();
    adjustSize();
    centreOnScreen();
}

TMailingSelectieForm::~TMailingSelectieForm() = default;

void TMailingSelectieForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    // The first focus is set once; when the window is hidden and shown again, the focus stays as
    // it was.
    if (m_getoond)
        return;
    m_getoond = true;
    QWidget *eerste = m_soort == mailing::Soort::Brieven ? static_cast<QWidget *>(m_selectieOp) : m_document;
    eerste->setFocus(Qt::OtherFocusReason);
}

bool TMailingSelectieForm::eventFilter(QObject *watched, QEvent *event)
{
    // The letters window shows or hides the list of numbers by a press on
    // the count (the window sees its controls' events as a filter already).
    if (watched == m_geselecteerd && event->type() == QEvent::MouseButtonPress && m_soort == mailing::Soort::Brieven) {
        // isHidden looks at the list's own state, whereas isVisible would also be false while the
        // window itself is not shown.
        m_lijst->setVisible(m_lijst->isHidden());
        adjustSize();
    }
    // The press is passed on, so the toggle does not swallow it.
    return controls::Form::eventFilter(watched, event);
}

QString TMailingSelectieForm::documentMap() const
{
    return m_soort == mailing::Soort::Brieven ? mailing::BrievenMap() : mailing::EtikettenMap();
}

void TMailingSelectieForm::SelectieOpComboBoxChange()
{
    const int keuze = m_selectieOp->currentIndex();
    // The descriptions are fetched only for the choices from kSelectieveld1 on; the others get an
    // empty list.
    const mailing::BeginWaarden b =
        mailing::Begin(keuze, keuze >= mailing::kSelectieveld1 ? mailing::SelectieOmschrijvingen() : QStringList());
    m_omschrijving->setText(b.omschrijving);
    m_van->setText(b.van);
    m_totEnMet->setText(b.totEnMet);
}

// Reads the criterion, walks the customers while adding them to or removing them from m_selectie,
// then refreshes all that depends on it. An invalid bound stops it before the selection is
// touched.
void TMailingSelectieForm::selecteer(bool erbij)
{
    mailing::Criterium criterium;
    const mailing::CriteriumFout fout =
        mailing::LeesCriterium(m_soort, m_selectieOp->currentIndex(), m_van->text(), m_totEnMet->text(), criterium);
    if (fout != mailing::CriteriumFout::Geen) {
        FoutMelding(QString::fromUtf8(mailing::kGeenKlantnummerMelding));
        // The error names the bound at fault; its text is selected so that typing replaces it.
        QLineEdit *veld = fout == mailing::CriteriumFout::Van ? m_van : m_totEnMet;
        veld->setFocus(Qt::OtherFocusReason);
        veld->selectAll();
        return;
    }
    try {
        // The bar and the count are shown as often as the eye can follow (a
        // hundred steps), not for each of ten thousand customers.
        int stap = 1;
        mailing::Selecteer(*HoofdDataModule->ZarnDatabase, criterium, erbij, m_selectie, [&](int gedaan, int totaal) {
            if (gedaan == 1) {
                m_voortgang->setMaximum(totaal);
                // The step is fixed on the first call, when the total is known: 10000 customers
                // give 100, 250 give 2. For fewer than 100 the division gives 0, and max keeps the
                // step at 1 so that the remainder below never divides by zero.
                stap = std::max(1, totaal / 100);
            }
            // The last customer is shown whatever the step, so 10050 customers with a step of 100
            // still end on a full bar.
            if (gedaan % stap != 0 && gedaan != totaal)
                return;
            m_voortgang->setValue(gedaan);
            m_geselecteerd->setText(QString::number(m_selectie.Aantal()) + QStringLiteral(" geselecteerd"));
        });
    } catch (const db::DbError &e) {
        // There is no return here: the list, count and button below must match whatever m_selectie
        // holds when the walk breaks off.
        FoutMelding(DatabaseFoutTekst(e));
    }
    toonSelectie();
    zetExporteren();
    m_voortgang->setValue(0);
}

void TMailingSelectieForm::toonSelectie()
{
    m_lijst->clear();
    m_lijst->addItems(m_selectie.Nummers());
    m_geselecteerd->setText(QString::number(m_selectie.Aantal()) + QStringLiteral(" geselecteerd"));
}

void TMailingSelectieForm::zetExporteren()
{
    // Runs after each change, so removing the last customer disables the button again.
    m_exporteren->setEnabled(!Document.isEmpty() && m_selectie.Aantal() > 0);
}

void TMailingSelectieForm::SelectDocumentBitBtnClick()
{
    const QString gekozen = dlg::openFileName(this, QStringLiteral("Selecteer een brief"), documentMap(),
                                              dlg::fileFilterFromWindows(kDocumentFilter));
    // Cancelling keeps the document chosen before.
    if (!gekozen.isEmpty())
        Document = gekozen;
    if (!Document.isEmpty())
        zetExporteren();
}

void TMailingSelectieForm::ExportBitBtnClick()
{
    const QString map = documentMap();
    QStringList regels;
    try {
        // The lines are all read before the file is touched, so a database error leaves the
        // earlier export as it was.
        regels = mailing::ExportRegels(*HoofdDataModule->ZarnDatabase, m_soort, m_selectie.Nummers());
    } catch (const db::DbError &e) {
        FoutMelding(DatabaseFoutTekst(e));
        return;
    }
    if (!mailing::SchrijfBestand(mailing::ExportBestand(ProgrammaMap), regels)) {
        Informatie(QString::fromUtf8(mailing::kInGebruikMelding));
        return;
    }
    // Reached only after the file was written, so the document does not open on an export that
    // failed.
    StartProgramma(Document, {}, map, 1);
}

TAfdrukkenMailingForm::TAfdrukkenMailingForm(QWidget *owner) : Venster(owner, mailing::Soort::Brieven) {}

TAfdrukkenEtikettenMailingForm::TAfdrukkenEtikettenMailingForm(QWidget *owner)
    : Venster(owner, mailing::Soort::Etiketten)
{
}
