/*
 * Lets the user choose the company the program works in. The number field drives the dialog:
 * typing, the spin buttons and the arrow keys change only its text, and its change signal looks
 * the number up in the shared company table. A hit leaves that table's cursor on the company and
 * enables the select button. Selecting then reads number and name from that cursor into the
 * program-wide variables, closes the table and connects the company's database. Cancelling also
 * closes the main window.
 */
#include "core/bedrijven/bedrijfselectie.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/hoofdvenster/hoofdvenster.h"
#include "core/vensters/venster.h"
#include "core/start/hoofddatamodule.h"
#include "core/bedrijven/bedrijfskonstanten.h"
#include "core/bedrijven/bedrijfsmap.h"
#include "core/start/programmamap.h"
#include "core/algemeen/routines.h"
#include "platform/db/errors.h"
#include "platform/dialogs/dialogs.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

// The table belongs to the data module and is shared, so its cursor and open state are not private
// to this dialog. The module must exist before the dialog is made.
db::Table &bedrijven() { return *HoofdDataModule->BedrijfsKonstantenTabel; }

} // namespace

TSelectBedrijfForm::TSelectBedrijfForm(QWidget *owner)
    : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SelectBedrijfForm"));
    setWindowTitle(QStringLiteral("Kies uw bedrijf"));
    setKeyPreview(true);

    auto *lay = new QVBoxLayout(this);
    auto *nummerRij = new QHBoxLayout;
    nummerRij->addWidget(new QLabel(QStringLiteral("Bedrijfsnummer"), this));
    BedrijfsnummerEdit = controls::named<QLineEdit>("BedrijfsnummerEdit", this);
    BedrijfsnummerEdit->setMaxLength(bedrijfsmap::kNummerCijfers);
    // Spaces may be typed as well as digits. They are trimmed off at the ends, but "1 2" does not
    // convert and counts as no company.
    BedrijfsnummerEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), BedrijfsnummerEdit));
    nummerRij->addWidget(BedrijfsnummerEdit);
    auto *spin = new QVBoxLayout;
    spin->setSpacing(0);
    SpinUpButton = controls::named<QToolButton>("SpinUpButton", this);
    SpinUpButton->setArrowType(Qt::UpArrow);
    // Without focus on the buttons, the cursor stays in the number field while the user spins.
    SpinUpButton->setFocusPolicy(Qt::NoFocus);
    SpinDownButton = controls::named<QToolButton>("SpinDownButton", this);
    SpinDownButton->setArrowType(Qt::DownArrow);
    SpinDownButton->setFocusPolicy(Qt::NoFocus);
    spin->addWidget(SpinUpButton);
    spin->addWidget(SpinDownButton);
    nummerRij->addLayout(spin);
    nummerRij->addStretch();
    lay->addLayout(nummerRij);

    auto *paneel = controls::named<QFrame>("Panel1", this);
    paneel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *velden = new QFormLayout(paneel);
    BedrijfsnaamEdit = controls::named<QLineEdit>("BedrijfsnaamEdit", paneel);
    PlaatsEdit = controls::named<QLineEdit>("PlaatsEdit", paneel);
    for (QLineEdit *e : {BedrijfsnaamEdit, PlaatsEdit}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    velden->addRow(QStringLiteral("Bedrijfsnaam"), BedrijfsnaamEdit);
    velden->addRow(QStringLiteral("Plaats"), PlaatsEdit);
    lay->addWidget(paneel);

    auto *knoppen = new QHBoxLayout;
    SelecterenBitBtn = controls::named<QPushButton>("SelecterenBitBtn", QStringLiteral("&Selecteren"), this);
    SelecterenBitBtn->setDefault(true);
    // Stays disabled until nummerGewijzigd finds a company.
    SelecterenBitBtn->setEnabled(false);
    BedrijfsgegevensBitBtn =
        controls::named<QPushButton>("BedrijfsgegevensBitBtn", QStringLiteral("&Bedrijfsgegevens..."), this);
    AfsluitenBitBtn = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    knoppen->addWidget(SelecterenBitBtn);
    knoppen->addWidget(BedrijfsgegevensBitBtn);
    knoppen->addWidget(AfsluitenBitBtn);
    lay->addLayout(knoppen);

    // Must be connected before eersteBedrijf runs below, because filling in the first number
    // relies on this signal to show the name and town.
    connect(BedrijfsnummerEdit, &QLineEdit::textChanged, this, &TSelectBedrijfForm::nummerGewijzigd);
    connect(SpinUpButton, &QToolButton::clicked, this, &TSelectBedrijfForm::SpinOmhoog);
    connect(SpinDownButton, &QToolButton::clicked, this, &TSelectBedrijfForm::SpinOmlaag);
    connect(SelecterenBitBtn, &QPushButton::clicked, this, &TSelectBedrijfForm::SelecterenBitBtnClick);
    connect(BedrijfsgegevensBitBtn, &QPushButton::clicked, this, &TSelectBedrijfForm::BedrijfsgegevensBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TSelectBedrijfForm::AfsluitenBitBtnClick);

    adjustSize();
    centreOnScreen();

    ProgrammaMap = BepaalProgrammaMap();
    // From here until a choice succeeds no company is current; 0 stands for that.
    HuidigBedrijfsNummer = 0;
    eersteBedrijf();
}

TSelectBedrijfForm::~TSelectBedrijfForm() = default;

// Starts the dialog on the first record of the table. Setting the text triggers the lookup by
// itself; with an empty table the text does not change, so nummerGewijzigd is called directly to
// clear the fields and disable the button.
void TSelectBedrijfForm::eersteBedrijf()
{
    db::Table &t = bedrijven();
    if (!t.active())
        t.open();
    t.refresh();
    t.first();
    if (!t.isEmpty())
        BedrijfsnummerEdit->setText(t.fieldByName(QStringLiteral("Nummer")).asString());
    else
        nummerGewijzigd();
}

// Empty or unreadable text gives 0, so spinning up from an empty field gives 1.
int TSelectBedrijfForm::nummer() const
{
    bool ok = false;
    const int n = BedrijfsnummerEdit->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Looks up the typed number and shows the result. The successful locate has a lasting effect: it
// leaves the table on the record that SelecterenBitBtnClick reads later, so code that moves this
// cursor in between would change which company is chosen.
void TSelectBedrijfForm::nummerGewijzigd()
{
    db::Table &t = bedrijven();
    bool gevonden = false;
    const QString tekst = BedrijfsnummerEdit->text().trimmed();
    if (!tekst.isEmpty() && t.active()) {
        bool ok = false;
        const int n = tekst.toInt(&ok);
        // 0 is "no company": a record of that number cannot be chosen.
        gevonden = ok && bedrijfsmap::GeldigNummer(n) && t.locate(QStringLiteral("Nummer"), n);
    }
    if (gevonden) {
        BedrijfsnaamEdit->setText(t.fieldByName(QStringLiteral("Naam")).asString());
        PlaatsEdit->setText(t.fieldByName(QStringLiteral("Woonplaats")).asString());
    } else {
        BedrijfsnaamEdit->clear();
        PlaatsEdit->clear();
    }
    // Enabled means that the cursor stands on the company shown.
    SelecterenBitBtn->setEnabled(gevonden);
}

// Steps by number, not by record: with companies 3 and 5, going up from 3 shows 4 with empty
// fields and a disabled button, then 5. At the highest number nothing happens.
void TSelectBedrijfForm::SpinOmhoog()
{
    const int n = nummer();
    if (n < bedrijfsmap::kHoogsteNummer)
        BedrijfsnummerEdit->setText(QString::number(n + 1));
}

void TSelectBedrijfForm::SpinOmlaag()
{
    // Down goes on to 0 ("no company"), which "&Selecteren" then refuses.
    const int n = nummer();
    if (n > 0)
        BedrijfsnummerEdit->setText(QString::number(n - 1));
}

void TSelectBedrijfForm::SelecterenBitBtnClick()
{
    // The method is public and can be called without the button, so the check is repeated here.
    if (!SelecterenBitBtn->isEnabled())
        return;
    db::Table &t = bedrijven();
    // The result must be set before the dialog closes, since formCloseQuery refuses a close
    // without one.
    dlg::done(this, dlg::mrOk);
    // Number and name are copied before the table closes, because the current record is gone after
    // that.
    HuidigBedrijfsNummer = t.fieldByName(QStringLiteral("Nummer")).asInteger();
    HuidigeBedrijfsNaam = t.fieldByName(QStringLiteral("Naam")).asString();
    t.close();
    try {
        HoofdDataModule->ZetZarnDatabaseMap(bedrijfsmap::BedrijfsPlaats(
            ProgrammaMap, HoofdDataModule->AliasPad(QStringLiteral("ZarnDatabase")), QString::number(HuidigBedrijfsNummer)));
    } catch (const db::DbError &e) {
        // Another PC has the company shut while it replaces its tables.
        if (e.kind() != db::ErrorKind::TableInUse)
            throw;
        // The refused company must not remain current, so number and name go back to "no company"
        // before the message is shown. Other database errors are thrown on to the caller.
        HuidigBedrijfsNummer = 0;
        HuidigeBedrijfsNaam.clear();
        FoutMelding(e.message());
    }
    // Runs after success and after a refusal alike, once number and name have their final values.
    if (HoofdForm)
        HoofdForm->MenuItemsEnable();
    // A folder made by an older version lacks the tables added since.
    if (const core::TableCatalog *tabellen = core::programTables(); tabellen && HoofdDataModule->ZarnDatabase->connected())
        core::createMissingTables(*HoofdDataModule->ZarnDatabase, *tabellen, core::TableFolder::Company);
}

void TSelectBedrijfForm::BedrijfsgegevensBitBtnClick()
{
    auto *venster = new TOnderhoudBedrijfsKonstantenForm(this);
    controls::formVariable<TOnderhoudBedrijfsKonstantenForm> = venster;
    // Emptying the field makes the later setText a real change. If company 1 was shown and is
    // still the first, setting "1" over "1" would send no signal and an edited name or town would
    // keep its old text.
    BedrijfsnummerEdit->clear();
    dlg::execModal(venster);
    db::Table &t = bedrijven();
    // The maintenance window works modally in between, so the table's open state is checked again
    // before it is read.
    if (!t.active())
        t.open();
    t.refresh();
    // With no companies left the field stays empty and the select button disabled.
    if (!t.isEmpty()) {
        t.first();
        BedrijfsnummerEdit->setText(t.fieldByName(QStringLiteral("Nummer")).asString());
    }
}

void TSelectBedrijfForm::AfsluitenBitBtnClick()
{
    // The dialog gets its result and ends before the main window is asked to close.
    dlg::done(this, dlg::mrCancel);
    if (HoofdForm)
        HoofdForm->close();
}

bool TSelectBedrijfForm::formCloseQuery()
{
    // Only "&Selecteren" and "&Afsluiten" end the dialog (they set its
    // result first); the window system's close would leave the program
    // without a company.
    return modalResult() != dlg::mrNone;
}

bool TSelectBedrijfForm::formKeyDown(QKeyEvent *event)
{
    // Enter presses the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With no company found Enter does nothing, but it still counts as handled.
        if (SelecterenBitBtn->isEnabled())
            SelecterenBitBtn->click();
        return true;
    }
    // The arrow keys take the same path as the spin buttons, so both keep the same limits.
    if (event->key() == Qt::Key_Up) {
        SpinOmhoog();
        return true;
    }
    if (event->key() == Qt::Key_Down) {
        SpinOmlaag();
        return true;
    }
    return false;
}

void TSelectBedrijfForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    // Done at each showing, so the user can type a number at once.
    BedrijfsnummerEdit->setFocus();
}

bool TSelectBedrijfForm::eventFilter(QObject *watched, QEvent *event)
{
    // The selection waits until the event loop runs again: the line edit's own handling of the
    // press places the cursor and would undo a selection made now. With the edit as context object
    // the call is dropped if the edit is destroyed first.
    if (watched == BedrijfsnummerEdit && event->type() == QEvent::MouseButtonPress)
        QTimer::singleShot(0, BedrijfsnummerEdit, &QLineEdit::selectAll);
    return controls::Form::eventFilter(watched, event);
}
