/*
 * Runs the invoicing window, where the user sets a selection, a kind of processing and an invoice
 * type, and one button carries it out. The constructor builds the controls first, then loads the
 * settings, the bookkeeping link, the layouts and two loops that work on the database. A click
 * reads the fields, copies the selection to both loops and calls one of them per invoice kind. For
 * printing, the layout of that kind reads a work table, which is cleared before the next kind;
 * after processing, the orders are passed to the bookkeeping link.
 */
#include "invoicing/fakturering.h"

#include "core/algemeen/rekenregels.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/fouttekst.h"
#include "core/vensters/onderhoudrijen.h"
#include "core/vensters/toetsen.h"
#include "core/instellingen/vizaved.h"
#include "core/start/hoofddatamodule.h"
#include "invoicing/boekhoudkoppeling.h"
#include "invoicing/faktuurnummers.h"
#include "invoicing/faktuurperartikel.h"
#include "invoicing/faktuurperorder.h"
#include "invoicing/faktuurkeuzes.h"
#include "invoicing/soortverwerking.h"
#include "invoicing/verwerking/lumoverboeking.h"
#include "invoicing/verwerking/verwerkloop.h"
#include "invoicing/weekfaktuur.h"
#include "platform/controls/datepair.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"
#include "platform/settings/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using invoicing::FaktuurSoort;
using invoicing::Verwerking;


TUitvoerKeuzeForm::TUitvoerKeuzeForm(QWidget *owner) : controls::Form(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("UitvoerKeuzeForm"));
    setWindowTitle(QStringLiteral("Uitvoer naar..."));
    // KiesUitvoer makes this window on the stack and reads NaarScherm after it has closed, so
    // closing must not delete it.
    setFreeOnClose(false);
    auto *l = new QVBoxLayout(this);
    SchermRadioButton = controls::named<QRadioButton>("SchermRadioButton", QStringLiteral("Scherm"), this);
    PrinterRadioButton = controls::named<QRadioButton>("PrinterRadioButton", QStringLiteral("Printer"), this);
    OkButton = controls::named<QPushButton>("OkButton", QStringLiteral("&Ok"), this);
    SchermRadioButton->setChecked(true);
    OkButton->setDefault(true);
    l->addWidget(SchermRadioButton);
    l->addWidget(PrinterRadioButton);
    l->addWidget(OkButton);
    // The choice reaches NaarScherm only through this button; closing with Escape leaves the field
    // as it was.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        NaarScherm = SchermRadioButton->isChecked();
        dlg::done(this, dlg::mrOk);
    });
    setKeyPreview(true);
    OkButton->setFocus();
    adjustSize();
    centreOnScreen();
}

// Escape ends the dialog with mrCancel, which KiesUitvoer takes as calling off the whole run, not
// as a choice of the screen.
bool TUitvoerKeuzeForm::formKeyDown(QKeyEvent *event)
{
    return onderhoud::VerwerkToets({{Qt::Key_Escape, {}, [this] { dlg::done(this, dlg::mrCancel); }}}, *event);
}

// The order matters: Maak writes to the memo, the labels and the date fields that BouwBesturing
// creates.
TFaktureringForm::TFaktureringForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Fakturering"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    BouwBesturing();
    Maak();
}

// Lays out the window through the row builder and then collects pointers to the edits and lists it
// made. Controls in a Vrij row are created by the lambda given there, which sets the member
// itself. The signals are connected last, after the starting values are in.
void TFaktureringForm::BouwBesturing()
{
    using namespace onderhoud;
    // The edits hold a whole date or a six-digit number, and are no wider.
    constexpr int breed = 10;
    // A date's text and its calendar beside it.
    auto datum = [](controls::DatePair *&paar, const char *tekst, const char *kiezer) {
        // Returns a factory that runs later, when the builder reaches the row. It captures the
        // member pointer by reference, so the DatePair it creates lands in the form's own field;
        // the two names must be literals that still exist by then.
        return [&paar, tekst, kiezer](QWidget *ouder) {
            auto *w = new QWidget(ouder);
            auto *l = new QHBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            paar = new controls::DatePair(QString::fromLatin1(tekst), QString::fromLatin1(kiezer), w);
            onderhoud::ZetBreedte(paar->Text, breed);
            l->addWidget(paar->Text);
            l->addWidget(paar->Picker);
            return w;
        };
    };
    // Shown or hidden, a control keeps its room: nothing else moves when the
    // run kind or the bookkeeping link shows it.
    auto houdRuimte = [](QWidget *w) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        // Hidden from the start: Maak shows the LUM label when the link is active, and
        // SoortVerwerkingComboBoxChange shows the two cleanup controls.
        w->setVisible(false);
        return w;
    };
    auto *hoofd = new QVBoxLayout(this);
    RijenBouwer bouwer(this, hoofd, nullptr, {});
    // Kolom and Groep each open a level that an Einde closes, so every column here ends with two
    // of them, first for the group and then for the column.
    bouwer.Bouw({
        Kolom("SelectieKolom").Rek(3),
        Groep("SelectiePanel", QStringLiteral("Selectie:")),
        Edit(QStringLiteral("Klantnummer van"), "DebiteurVanEdit").Breedte(breed),
        Edit(QStringLiteral("Klantnummer t/m"), "DebiteurTotEnMetEdit").Breedte(breed),
        Edit(QStringLiteral("Ordernummer van"), "OrdernummerVanEdit").Breedte(breed),
        Edit(QStringLiteral("Ordernummer t/m"), "OrdernummerTotEnMetEdit").Breedte(breed),
        Vrij(QStringLiteral("Faktureren t/m"),
             datum(FakturerenTotEnMet, "FakturerenTotEnMetMaskEdit", "FakturerenTotEnMetDateTimePicker")),
        Vrij(QStringLiteral("Faktuurdatum"), datum(Faktuurdatum, "FaktuurdatumMaskEdit", "FaktuurdatumDateTimePicker")),
        Edit(QStringLiteral("Periode"), "PeriodeEdit").Breedte(breed),
        Edit(QStringLiteral("Week"), "WeekEdit").Breedte(breed),
        Einde(),
        Einde(),
        Kolom("FunctieKolom").Rek(2),
        Groep("FunctionPanel", QStringLiteral("Functie:")),
        Keuzelijst(QStringLiteral("Soort verwerking"), "SoortVerwerkingComboBox", {}, invoicing::VerwerkingTeksten()),
        Keuzelijst(QStringLiteral("Faktuurtype"), "FaktuurtypeComboBox", {}, invoicing::FaktuurtypeTeksten()),
        Vrij({}, [&](QWidget *ouder) {
            auto *w = new QWidget(ouder);
            auto *l = new QHBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            OpschonenCheckBox = controls::named<QCheckBox>("OpschonenCheckBox", w);
            // Ticked by default, so a cleanup run also takes the orders without an invoice unless
            // the user clears it. In other runs the box is hidden and Voer pays no attention to
            // it.
            OpschonenCheckBox->setChecked(true);
            OpschonenLabel = controls::named<QLabel>(
                "OpschonenLabel", QStringLiteral("Opschonen orders met faktuurkode '0-Geen faktuur.'"), w);
            OpschonenLabel->setWordWrap(true);
            l->addWidget(houdRuimte(OpschonenCheckBox), 0, Qt::AlignTop);
            l->addWidget(houdRuimte(OpschonenLabel), 1);
            return w;
        }),
        Vrij({}, [&](QWidget *ouder) {
            // In a frame of its own: a row whose control is hidden gives up its room.
            auto *w = new QWidget(ouder);
            auto *l = new QHBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            LumConnectionLabel = controls::named<QLabel>("LumConnectionLabel", QStringLiteral("LUM"), w);
            l->addWidget(houdRuimte(LumConnectionLabel));
            return w;
        }),
        Vrij({}, [&](QWidget *ouder) {
            VerwerkenBitBtn = controls::named<QPushButton>("VerwerkenBitBtn", QStringLiteral("     &Uitvoeren"), ouder);
            return VerwerkenBitBtn;
        }),
        Vrij({}, [&](QWidget *ouder) {
            AfsluitenBitBtn = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), ouder);
            return AfsluitenBitBtn;
        }),
        Vrij({}, [&](QWidget *ouder) {
            ArtikelText = controls::named<QLabel>("ArtikelText", QStringLiteral("Voortgang"), ouder);
            ArtikelText->setAlignment(Qt::AlignCenter);
            ArtikelText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            return ArtikelText;
        }),
        Einde(),
        Einde(),
    });
    bouwer.ZetFocusVolgorde();
    // Looks a control up by object name and takes the wanted type from the member's declaration. A
    // name that differs from the one given to the builder above yields null, which the assertion
    // reports only in debug builds.
    const auto veld = [this](auto *&w, const char *naam) {
        w = findChild<std::remove_reference_t<decltype(*w)> *>(QString::fromLatin1(naam));
        Q_ASSERT(w);
    };
    veld(DebiteurVanEdit, "DebiteurVanEdit");
    veld(DebiteurTotEnMetEdit, "DebiteurTotEnMetEdit");
    veld(OrdernummerVanEdit, "OrdernummerVanEdit");
    veld(OrdernummerTotEnMetEdit, "OrdernummerTotEnMetEdit");
    veld(PeriodeEdit, "PeriodeEdit");
    veld(WeekEdit, "WeekEdit");
    veld(SoortVerwerkingComboBox, "SoortVerwerkingComboBox");
    veld(FaktuurtypeComboBox, "FaktuurtypeComboBox");
    DebiteurVanEdit->setText(QStringLiteral("1"));
    DebiteurTotEnMetEdit->setText(QStringLiteral("999999"));
    OrdernummerVanEdit->setText(QStringLiteral("1"));
    OrdernummerTotEnMetEdit->setText(QStringLiteral("999999"));
    // The enum value serves as list index, so VerwerkingTeksten must keep the order of Verwerking.
    // This comes before the signal is connected; the change handler does not run, and the cleanup
    // controls are hidden already.
    SoortVerwerkingComboBox->setCurrentIndex(int(Verwerking::Concept));
    FaktuurtypeComboBox->setCurrentIndex(2);

    ProcessMemo = controls::named<QPlainTextEdit>("ProcessMemo", this);
    ProcessMemo->setReadOnly(true);
    ProcessMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    hoofd->addWidget(ProcessMemo, 1);
    ProgressBar = controls::named<QProgressBar>("ProgressBar", this);
    ProgressBar->setTextVisible(false);
    hoofd->addWidget(ProgressBar);

    // A change of the date writes its week number over whatever WeekEdit held. LeesSelectie takes
    // the week from the edit, so a week typed afterwards counts.
    connect(FakturerenTotEnMet, &controls::DatePair::changed, this, [this] {
        WeekEdit->setText(QString::number(BepaalWeekNummer(FakturerenTotEnMet->Picker->date())));
    });
    connect(SoortVerwerkingComboBox, &QComboBox::currentIndexChanged, this, [this] { SoortVerwerkingComboBoxChange(); });
    connect(VerwerkenBitBtn, &QPushButton::clicked, this, [this] { VerwerkenBitBtnClick(); });
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, [this] { close(); });

}

// Fills the window and creates the objects that the runs need, which live as long as the form.
// Errors here are not caught as a whole: only the counter update and the transfer to the
// bookkeeping program may fail without stopping the window from opening.
void TFaktureringForm::Maak()
{
    // Creation, in its order: the settings, the company constants and the
    // bookkeeping link, the dates, the layouts.
    const QString ini = vizaved::bestand();
    {
        const settings::IniFile f(ini);
        TekstRegelsAfdrukken = f.readInteger(QStringLiteral("Layout"), QStringLiteral("TekstRegel"), 0) != 0;
        // Kept as text with its decimal comma and parsed at each click, so a wrong entry in the
        // settings stops a run with a message instead of stopping the window from opening.
        VuilafvoerkostenPercentage = f.readString(QStringLiteral("ALGEMEEN"), QStringLiteral("VUILAFVOERKOSTEN"), QStringLiteral("2,75"));
    }
    db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
    // Open for the run, as long as it or another window uses it.
    const tabelgebruik::Gebruik bedrijf = NeemInGebruik(&b);
    // LeesKoppelingsKonstanten reads the current record, so the table must stand on this company
    // before the link is made.
    b.locate(QStringLiteral("Nummer"), HuidigBedrijfsNummer);
    m_koppeling = std::make_unique<invoicing::BoekhoudKoppeling>(*HoofdDataModule->ZarnSession, HuidigBedrijfsNummer,
                                                                 invoicing::LeesKoppelingsKonstanten(b));
    BoekhoudKoppelingActief = m_koppeling->Actief();
    LumConnectionLabel->setVisible(BoekhoudKoppelingActief);
    // Only a link that is set up but cannot be opened gets a line. Without the alias, the folder
    // or a constant the label just stays hidden.
    if (m_koppeling->toestand() == invoicing::BoekhoudKoppeling::Toestand::NietTeOpenen)
        Regel(QStringLiteral("Koppeling met LUM niet actief: ") + m_koppeling->Reden());
    // A number drawn before a kill may not have reached the company list yet.
    try {
        invoicing::FaktuurNummers(*HoofdDataModule->ZarnDatabase, *HoofdDataModule->ZarnBedrijfDatabase,
                                  HuidigBedrijfsNummer)
            .VolgBedrijfsKonstanten();
    } catch (const db::DbError &) {
        // The next draw takes the larger of both counters anyway.
    }

    const QDate vandaag = QDate::currentDate();
    // The selection runs up to and including yesterday by default, while the invoices are dated
    // today.
    FakturerenTotEnMet->setDate(vandaag.addDays(-1));
    Faktuurdatum->setDate(vandaag);
    // Month and year are joined without a leading zero: March 2024 gives "32024" and December 2024
    // gives "122024".
    PeriodeEdit->setText(QString::number(vandaag.month()) + QString::number(vandaag.year()));

    OntwerpWeekFaktuurForm = std::make_unique<TOntwerpWeekFaktuurForm>();
    OntwerpVerzamelPerOrderFaktuurForm = std::make_unique<TOntwerpVerzamelPerOrderFaktuurForm>();
    OntwerpVerzamelPerOrderFaktuurForm->ZetTekstRegels(TekstRegelsAfdrukken);
    OntwerpVerzamelPerArtikelFaktuurForm = std::make_unique<TOntwerpVerzamelPerArtikelFaktuurForm>();
    // Each layout gets its blocks while the constants table is still held in use and stands on
    // this company.
    for (FaktuurSoort s : {FaktuurSoort::Week, FaktuurSoort::PerOrder, FaktuurSoort::PerArtikel})
        Ontwerp(s).PlaatsBlokken(b, ini);

    m_loop = std::make_unique<invoicing::FaktuurLoop>(*HoofdDataModule->ZarnDatabase,
                                                      *HoofdDataModule->ZarnBedrijfDatabase, HuidigBedrijfsNummer);
    // Both loops report through callbacks that capture the form, so they must not outlive it; as
    // members they do not.
    m_loop->Memo = [this](const QString &r) { Regel(r); };
    m_verwerk = std::make_unique<invoicing::VerwerkLoop>(*HoofdDataModule->ZarnDatabase,
                                                         *HoofdDataModule->ZarnBedrijfDatabase, HuidigBedrijfsNummer);
    m_verwerk->Memo = [this](const QString &r) { Regel(r); };
    m_verwerk->Voortgang = [this](int positie, int maximum) {
        // Qt shows a range of 0 to 0 as an endless busy bar, so an empty walk gets a maximum of 1.
        ProgressBar->setRange(0, std::max(maximum, 1));
        ProgressBar->setValue(positie);
        // The bar moves during the walk; the user's clicks wait for its end.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Orders processed before a failure or a kill may still wait for the
    // bookkeeping program.
    OverboekenNaarLum();
    // A starting value; KiesUitvoer replaces it each time the user confirms an output choice.
    AfdrukNaarScherm = true;
    Concept.Bepaald = false;
    adjustSize();
    centreOnScreen();
    DebiteurVanEdit->setFocus();
}

// Clears the work table a last time, as Afdrukken and KopieMaken do after each kind, for the case
// that a run broke off before its own clearing.
TFaktureringForm::~TFaktureringForm()
{
    if (m_loop)
        m_loop->LeegWerkTabel();
}

// The layouts are created in Maak, so this may be called only after that point. The switch has no
// default, which lets the compiler warn when a kind is added, and the last kind falls through to
// the return below.
TOntwerpFaktuurForm &TFaktureringForm::Ontwerp(FaktuurSoort soort)
{
    switch (soort) {
    case FaktuurSoort::Week: return *OntwerpWeekFaktuurForm;
    case FaktuurSoort::PerOrder: return *OntwerpVerzamelPerOrderFaktuurForm;
    case FaktuurSoort::PerArtikel: break;
    }
    return *OntwerpVerzamelPerArtikelFaktuurForm;
}

void TFaktureringForm::Regel(const QString &tekst) { ProcessMemo->appendPlainText(tekst); }

void TFaktureringForm::SoortVerwerkingComboBoxChange()
{
    // VerwerkingVan gives an optional; a text it does not know compares unequal, and the two
    // controls are then hidden.
    const bool opschonen = invoicing::VerwerkingVan(SoortVerwerkingComboBox->currentText()) == Verwerking::Opschonen;
    OpschonenCheckBox->setVisible(opschonen);
    OpschonenLabel->setVisible(opschonen);
}

// Puts the work table of one kind on paper or in a preview. The caller must have filled that table
// through m_loop first and clears it afterwards. The settings are copied to the layout on every
// call, so a date changed between two runs is picked up.
bool TFaktureringForm::Druk(FaktuurSoort soort, bool naarScherm, QString *fout)
{
    TOntwerpFaktuurForm &o = Ontwerp(soort);
    o.FaktuurdatumTekst = Faktuurdatum->Text->text();
    o.VuilafvoerkostenPercentage = VuilafvoerkostenPercentage;
    // The titles follow the end date of the selection held by m_loop, which VerwerkenBitBtnClick
    // sets before any printing starts.
    if (soort == FaktuurSoort::Week)
        OntwerpWeekFaktuurForm->ZetKolomTitels(m_loop->Selectie.TotEnMet);
    // Keeps the work table in use until this method returns, thus through the whole preview or
    // print.
    const tabelgebruik::Gebruik werk = NeemInGebruik(&o.WerkTabel());
    if (naarScherm) {
        // The user reads the preview with the normal cursor; the run's
        // hourglass comes back when it is closed.
        const bool zandloper = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (zandloper)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        o.QuickRep.preview();
        if (zandloper)
            QApplication::restoreOverrideCursor();
        // A preview counts as success and leaves fout untouched; only printing can report a
        // failure.
        return true;
    }
    return o.QuickRep.print(fout);
}

// Numbers the invoices of one kind and then prints them. The numbering is done before the printer
// is tried, so a print failure does not undo it; the message sends the user to the copies instead
// of to a second numbering.
void TFaktureringForm::Afdrukken(FaktuurSoort soort)
{
    // With no rows there is nothing to print, and the memo gets no heading for this kind.
    const int rijen = m_loop->Afdrukken(soort);
    if (rijen > 0) {
        for (const QString &r : invoicing::MemoKop(soort, 0))
            Regel(r);
        QString fout;
        if (!Druk(soort, false, &fout))
            dlg::messageDlg(QStringLiteral("De fakturen zijn genummerd, maar het afdrukken is mislukt: ") + fout
                                + QStringLiteral("\rDruk ze af met \"Kopieen\"."),
                            dlg::MsgType::Error, dlg::mbOK);
    }
    m_loop->LeegWerkTabel();
}

// Serves concepts and copies alike: the status decides which orders are taken, and naarScherm
// where they go. Concept is handed to the loop on each call, so the kinds of one run share it.
void TFaktureringForm::KopieMaken(FaktuurSoort soort, int status, bool naarScherm)
{
    if (m_loop->KopieMaken(soort, status, Concept) > 0) {
        for (const QString &r : invoicing::MemoKop(soort, status))
            Regel(r);
        QString fout;
        if (!Druk(soort, naarScherm, &fout))
            dlg::messageDlg(fout, dlg::MsgType::Error, dlg::mbOK);
    }
    m_loop->LeegWerkTabel();
}

// Wraps a whole run so that an error ends in a message box instead of leaving the slot and
// reaching Qt's event loop, which does not support exceptions passing through it.
void TFaktureringForm::MetFoutmelding(const std::function<void()> &routine)
{
    try {
        routine();
    } catch (const std::exception &e) {
        // Each walk is one transaction, rolled back on its error.
        ProgressBar->setValue(0);
        dlg::messageDlg(FoutTekstNietsGewijzigd(e), dlg::MsgType::Error, dlg::mbOK);
    }
}

// Called when the window opens and after each processing run, also a failed one. A database error
// becomes a memo line and is not thrown on, so inside the handler in Voer it cannot take the place
// of the error being passed up.
void TFaktureringForm::OverboekenNaarLum()
{
    if (!BoekhoudKoppelingActief)
        return;
    try {
        invoicing::OverboekenNaarLum(*HoofdDataModule->ZarnDatabase, *m_koppeling->LumDataBase());
    } catch (const db::DbError &e) {
        // One line of the memo.
        Regel(invoicing::OverboekenMisluktTekst(DatabaseFoutTekst(e).replace(u'\r', u' ')));
    }
}

// Turns the fields into a selection, or shows a message, puts the focus on the first wrong field
// and returns nothing. The caller then stops before either loop has been touched.
std::optional<invoicing::FaktuurSelectie> TFaktureringForm::LeesSelectie()
{
    // Returns nullopt, so a check can report its error and leave the method in one statement.
    auto fout = [](QWidget *veld, const QString &label) {
        dlg::messageDlg(QStringLiteral("U heeft een onjuiste waarde ingevuld voor \"") + label + u'"',
                        dlg::MsgType::Error, dlg::mbOK);
        veld->setFocus();
        return std::nullopt;
    };
    invoicing::FaktuurSelectie s;
    s.TotEnMet = FakturerenTotEnMet->date();
    if (!s.TotEnMet.isValid())
        return fout(FakturerenTotEnMet->Text, QStringLiteral("Faktureren t/m"));
    FakturerenTotEnMet->Picker->setDate(s.TotEnMet);
    // Ties each edit to its label and to the member of s it fills. Spaces around a number are
    // allowed, so " 12 " gives 12, while an empty edit or "12a" is refused.
    struct Bereik { QLineEdit *edit; QString label; int *waarde; };
    for (const Bereik &b : {Bereik{DebiteurVanEdit, QStringLiteral("Klantnummer van"), &s.DebiteurVan},
                            Bereik{DebiteurTotEnMetEdit, QStringLiteral("Klantnummer t/m"), &s.DebiteurTotEnMet},
                            Bereik{OrdernummerVanEdit, QStringLiteral("Ordernummer van"), &s.OrderVan},
                            Bereik{OrdernummerTotEnMetEdit, QStringLiteral("Ordernummer t/m"), &s.OrderTotEnMet}}) {
        bool ok = false;
        *b.waarde = b.edit->text().trimmed().toInt(&ok);
        if (!ok)
            return fout(b.edit, b.label);
    }
    s.WeekNummer = WeekEdit->text().toInt();
    return s;
}

// Validates all input first, then hands the same selection to both loops, and only then starts the
// run. Each check that fails returns before the loops are changed.
void TFaktureringForm::VerwerkenBitBtnClick()
{
    dlg::WaitCursor wacht;
    // The destructor clears the mark on every way out, early returns and errors included, so what
    // was settled in Concept holds for the kinds of one click and not for the next.
    struct Einde {
        TFaktureringForm *f;
        ~Einde() { f->Concept.Bepaald = false; }
    } einde{this};

    const std::optional<invoicing::FaktuurSelectie> s = LeesSelectie();
    if (!s)
        return;
    bool getal = true;
    const std::optional<double> vak = invoicing::LeesVuilafvoerkosten(VuilafvoerkostenPercentage, &getal);
    // The flag alone decides here: an empty percentage with the flag still true is passed on to
    // the processing loop as it is.
    if (!getal) {
        dlg::messageDlg(QStringLiteral("Het percentage vuilafvoerkosten in VizAved.ini is geen getal: ")
                            + VuilafvoerkostenPercentage,
                        dlg::MsgType::Error, dlg::mbOK);
        return;
    }
    const std::optional<Verwerking> soort = invoicing::VerwerkingVan(SoortVerwerkingComboBox->currentText());
    // The transfer's rows carry the invoice date: it must be one.
    if (soort == Verwerking::Verwerken && BoekhoudKoppelingActief && !Faktuurdatum->date().isValid()) {
        dlg::messageDlg(QStringLiteral("U heeft een onjuiste waarde ingevuld voor \"Faktuurdatum\""),
                        dlg::MsgType::Error, dlg::mbOK);
        Faktuurdatum->Text->setFocus();
        return;
    }
    m_loop->Selectie = *s;
    m_verwerk->Selectie = *s;
    m_verwerk->Instellingen.Faktuurdatum = Faktuurdatum->date();
    m_verwerk->Instellingen.VuilafvoerkostenPercentage = vak;
    m_verwerk->LumActief = BoekhoudKoppelingActief;
    // Every failure of the run is shown, the ones before the first kind too.
    MetFoutmelding([&] {
        // An unknown processing text gives an empty optional, and the click then does nothing.
        if (soort)
            Voer(*soort, invoicing::FaktuurSoortenVan(FaktuurtypeComboBox->currentText()));
    });
}

// Lists the selected orders that still have the entered status and returns whether the run may go
// on. It clears the memo first, so lines of an earlier run disappear.
bool TFaktureringForm::ControleerIngevoerdeOrders(const QList<FaktuurSoort> &soorten)
{
    ProcessMemo->clear();
    Regel(QStringLiteral("Bezig met controleren van orders ............."));
    bool waarschuwen = false;
    for (FaktuurSoort k : soorten)
        for (int order : invoicing::IngevoerdeOrders(*HoofdDataModule->ZarnDatabase, m_loop->Selectie,
                                                     invoicing::FaktuurKode(k))) {
            Regel(QStringLiteral("OrderNummer: ") + QString::number(order)
                  + QStringLiteral("---> status staat nog op \"ingevoerd\"!"));
            waarschuwen = true;
        }
    Regel(QStringLiteral("Einde controle orders ........................"));
    Regel(invoicing::MemoStreep());
    // Without such orders the question is skipped and the answer is true. With them only Yes
    // continues; No makes Voer return before any invoice is made.
    return !waarschuwen
        || dlg::messageDlg(QStringLiteral("Er zijn orders voor deze selectie, waarvan nog geen aflever- of "
                                          "bestelbonnen zijn afgedrukt!\rLet op: deze orders worden niet meegenomen "
                                          "op de faktuur! (zie voortgang)\rWilt u doorgaan met het afdrukken van de "
                                          "fakturen !"),
                           dlg::MsgType::Warning, dlg::mbYes | dlg::mbNo)
        == dlg::mrYes;
}

// Returns false when the user cancels, and AfdrukNaarScherm then keeps its earlier value.
bool TFaktureringForm::KiesUitvoer()
{
    TUitvoerKeuzeForm keuze(this);
    if (dlg::execModal(&keuze) != dlg::mrOk)
        return false;
    AfdrukNaarScherm = keuze.NaarScherm;
    return true;
}

// Carries out one kind of processing for the chosen invoice kinds. The rule for that processing
// supplies the check beforehand, the title and the order status, so the switch only decides which
// loop method runs and where output goes. Errors pass through to MetFoutmelding.
void TFaktureringForm::Voer(Verwerking soort, const QList<FaktuurSoort> &soorten)
{
    const invoicing::VerwerkingRegel &regel = invoicing::RegelVan(soort);
    if (regel.ControleStatusIngevoerd && !ControleerIngevoerdeOrders(soorten))
        return;

    // The layouts read the company constants on the current company.
    db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
    // Open for the run, as long as it or another window uses it.
    const tabelgebruik::Gebruik bedrijf = NeemInGebruik(&b);
    // The table is shared with other windows, which may have moved it to another record since
    // Maak, so the company is looked up again for each run.
    b.locate(QStringLiteral("Nummer"), HuidigBedrijfsNummer);

    // A processing without a title of its own leaves FaktuurTitel as it stood.
    if (regel.Titel)
        FaktuurTitel = *regel.Titel;
    db::Database &zarn = *HoofdDataModule->ZarnDatabase;
    switch (soort) {
    case Verwerking::Concept:
        if (invoicing::OrdersInStatus(zarn, regel.Status))
            for (FaktuurSoort k : soorten)
                KopieMaken(k, regel.Status, true);
        break;
    case Verwerking::Afdrukken:
        if (invoicing::OrdersInStatus(zarn, regel.Status))
            for (FaktuurSoort k : soorten)
                Afdrukken(k);
        // After numbering, the list moves to the copies, so another click prints again instead of
        // numbering newly selected orders. An error in Afdrukken skips this line and leaves the
        // choice on printing.
        SoortVerwerkingComboBox->setCurrentText(invoicing::RegelVan(Verwerking::Kopieen).Tekst);
        break;
    case Verwerking::Kopieen:
    case Verwerking::KopieenVerwerkte:
        // The tests run from left to right, so the user is asked for screen or printer only when
        // there are orders in this status and at least one kind to print.
        if (invoicing::OrdersInStatus(zarn, regel.Status) && !soorten.isEmpty() && KiesUitvoer())
            for (FaktuurSoort k : soorten)
                KopieMaken(k, regel.Status, AfdrukNaarScherm);
        break;
    case Verwerking::Verwerken:
        // What the kinds committed goes to the bookkeeping program, also
        // when a later kind failed.
        try {
            if (invoicing::OrdersInStatus(zarn, regel.Status))
                for (FaktuurSoort k : soorten)
                    m_verwerk->Verwerken(k);
        } catch (...) {
            // Each kind is a transaction of its own. If the week invoices are committed and the
            // next kind fails, the week's orders are still transferred here before the error goes
            // on to the message box.
            OverboekenNaarLum();
            throw;
        }
        OverboekenNaarLum();
        break;
    case Verwerking::Opschonen:
        if (invoicing::OrdersInStatus(zarn, regel.Status))
            for (FaktuurSoort k : soorten)
                m_verwerk->Opschonen(k);
        // Stands outside the status test, so orders without an invoice are cleaned up even when no
        // order has the status that the other cleanup needs.
        if (OpschonenCheckBox->isChecked() && !OpschonenCheckBox->isHidden())
            m_verwerk->OpschonenGeenFakturen();
        break;
    }
}
