#include "invoicing/fakturering.h"

#include "core/algemeen/rekenregels.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/instellingen/vizaved.h"
#include "core/start/hoofddatamodule.h"
#include "invoicing/boekhoudkoppeling.h"
#include "invoicing/faktuurnummers.h"
#include "invoicing/faktuurperartikel.h"
#include "invoicing/faktuurperorder.h"
#include "invoicing/faktuurregels.h"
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

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

const QStringList SoortenVerwerking = {S("Concept bekijken"), S("Afdrukken"), S("Kopieen"),
                                       S("Verwerken"), S("Opschonen"), S("Kopieen verwerkte")};
const QStringList Faktuurtypen = {S("Weekfakturen"), S("Verzamelfakturen"), S("Alle fakturen")};

template<class W>
W *Naam(W *w, const char *naam)
{
    w->setObjectName(QString::fromLatin1(naam));
    return w;
}

} // namespace

TUitvoerKeuzeForm::TUitvoerKeuzeForm(QWidget *owner) : controls::Form(owner, Qt::Tool)
{
    setObjectName(S("UitvoerKeuzeForm"));
    setWindowTitle(S("Uitvoer naar..."));
    setFreeOnClose(false);
    auto *l = new QVBoxLayout(this);
    SchermRadioButton = Naam(new QRadioButton(S("Scherm"), this), "SchermRadioButton");
    PrinterRadioButton = Naam(new QRadioButton(S("Printer"), this), "PrinterRadioButton");
    OkButton = Naam(new QPushButton(S("&Ok"), this), "OkButton");
    SchermRadioButton->setChecked(true);
    OkButton->setDefault(true);
    l->addWidget(SchermRadioButton);
    l->addWidget(PrinterRadioButton);
    l->addWidget(OkButton);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        NaarScherm = SchermRadioButton->isChecked();
        dlg::done(this, dlg::mrOk);
    });
    OkButton->setFocus();
}

TFaktureringForm::TFaktureringForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(S("Fakturering"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *hoofd = new QVBoxLayout(this);
    auto *boven = new QHBoxLayout;
    hoofd->addLayout(boven);

    auto *selectie = Naam(new QGroupBox(S("Selectie:"), this), "SelectiePanel");
    auto *sg = new QGridLayout(selectie);
    int rij = 0;
    auto invoer = [&](const char *naam, const char *label, const char *tekst) {
        auto *e = Naam(new QLineEdit(S(tekst), selectie), naam);
        sg->addWidget(new QLabel(S(label), selectie), rij, 0);
        sg->addWidget(e, rij++, 1);
        return e;
    };
    DebiteurVanEdit = invoer("DebiteurVanEdit", "Klantnummer van", "1");
    DebiteurTotEnMetEdit = invoer("DebiteurTotEnMetEdit", "Klantnummer t/m", "999999");
    OrdernummerVanEdit = invoer("OrdernummerVanEdit", "Ordernummer van", "1");
    OrdernummerTotEnMetEdit = invoer("OrdernummerTotEnMetEdit", "Ordernummer t/m", "999999");
    auto datum = [&](const char *tekst, const char *kiezer, const char *label) {
        auto *d = new controls::DatePair(S(tekst), S(kiezer), selectie);
        sg->addWidget(new QLabel(S(label), selectie), rij, 0);
        sg->addWidget(d->Text, rij, 1);
        sg->addWidget(d->Picker, rij++, 2);
        return d;
    };
    FakturerenTotEnMet = datum("FakturerenTotEnMetMaskEdit", "FakturerenTotEnMetDateTimePicker", "Faktureren t/m");
    Faktuurdatum = datum("FaktuurdatumMaskEdit", "FaktuurdatumDateTimePicker", "Faktuurdatum");
    PeriodeEdit = invoer("PeriodeEdit", "Periode", "");
    WeekEdit = invoer("WeekEdit", "Week", "");
    // The edits hold a whole date or a six-digit number.
    const int breed = DebiteurVanEdit->fontMetrics().horizontalAdvance(S("00-00-00000")) + 12;
    for (QLineEdit *e : selectie->findChildren<QLineEdit *>())
        if (!qobject_cast<QDateEdit *>(e->parentWidget()))
            e->setMinimumWidth(breed);
    boven->addWidget(selectie, 3);

    auto *functie = Naam(new QGroupBox(S("Functie:"), this), "FunctionPanel");
    auto *fg = new QGridLayout(functie);
    SoortVerwerkingComboBox = Naam(new QComboBox(functie), "SoortVerwerkingComboBox");
    SoortVerwerkingComboBox->setEditable(true);
    SoortVerwerkingComboBox->addItems(SoortenVerwerking);
    SoortVerwerkingComboBox->setCurrentIndex(0);
    FaktuurtypeComboBox = Naam(new QComboBox(functie), "FaktuurtypeComboBox");
    FaktuurtypeComboBox->setEditable(true);
    FaktuurtypeComboBox->addItems(Faktuurtypen);
    FaktuurtypeComboBox->setCurrentIndex(2);
    fg->addWidget(new QLabel(S("Soort verwerking"), functie), 0, 0);
    fg->addWidget(SoortVerwerkingComboBox, 0, 1);
    fg->addWidget(new QLabel(S("Faktuurtype"), functie), 1, 0);
    fg->addWidget(FaktuurtypeComboBox, 1, 1);
    OpschonenCheckBox = Naam(new QCheckBox(functie), "OpschonenCheckBox");
    OpschonenCheckBox->setChecked(true);
    OpschonenLabel = Naam(new QLabel(S("Opschonen orders met faktuurkode '0-Geen faktuur.'"), functie), "OpschonenLabel");
    OpschonenLabel->setWordWrap(true);
    fg->addWidget(OpschonenCheckBox, 2, 0, Qt::AlignRight);
    fg->addWidget(OpschonenLabel, 2, 1);
    OpschonenCheckBox->setVisible(false);
    OpschonenLabel->setVisible(false);
    LumConnectionLabel = Naam(new QLabel(S("LUM"), functie), "LumConnectionLabel");
    LumConnectionLabel->setVisible(false);
    fg->addWidget(LumConnectionLabel, 3, 0);
    VerwerkenBitBtn = Naam(new QPushButton(S("     &Uitvoeren"), functie), "VerwerkenBitBtn");
    AfsluitenBitBtn = Naam(new QPushButton(S("&Afsluiten"), functie), "AfsluitenBitBtn");
    fg->addWidget(VerwerkenBitBtn, 4, 0, 1, 2);
    fg->addWidget(AfsluitenBitBtn, 5, 0, 1, 2);
    fg->setRowStretch(6, 1);
    ArtikelText = Naam(new QLabel(S("Voortgang"), functie), "ArtikelText");
    ArtikelText->setAlignment(Qt::AlignCenter);
    ArtikelText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fg->addWidget(ArtikelText, 7, 0, 1, 2);
    boven->addWidget(functie, 2);

    ProcessMemo = Naam(new QPlainTextEdit(this), "ProcessMemo");
    ProcessMemo->setReadOnly(true);
    ProcessMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    hoofd->addWidget(ProcessMemo, 1);
    ProgressBar = Naam(new QProgressBar(this), "ProgressBar");
    ProgressBar->setTextVisible(false);
    hoofd->addWidget(ProgressBar);

    connect(FakturerenTotEnMet, &controls::DatePair::changed, this, [this] {
        WeekEdit->setText(QString::number(BepaalWeekNummer(FakturerenTotEnMet->Picker->date())));
    });
    connect(SoortVerwerkingComboBox, &QComboBox::currentIndexChanged, this, [this] { SoortVerwerkingComboBoxChange(); });
    connect(VerwerkenBitBtn, &QPushButton::clicked, this, [this] { VerwerkenBitBtnClick(); });
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, [this] { close(); });

    // Creation, in its order: the settings, the company constants and the
    // bookkeeping link, the dates, the layouts.
    const QString ini = vizaved::bestand();
    {
        const settings::IniFile f(ini);
        TekstRegelsAfdrukken = f.readInteger(S("Layout"), S("TekstRegel"), 0) != 0;
        VuilafvoerkostenPercentage = f.readString(S("ALGEMEEN"), S("VUILAFVOERKOSTEN"), S("2,75"));
    }
    db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
    // Open for the run, as long as it or another window uses it.
    const tabelgebruik::Gebruik bedrijf = NeemInGebruik(&b);
    b.locate(S("Nummer"), HuidigBedrijfsNummer);
    m_koppeling = std::make_unique<invoicing::BoekhoudKoppeling>(*HoofdDataModule->ZarnSession, HuidigBedrijfsNummer,
                                                                 invoicing::LeesKoppelingsKonstanten(b));
    BoekhoudKoppelingActief = m_koppeling->Actief();
    LumConnectionLabel->setVisible(BoekhoudKoppelingActief);
    if (m_koppeling->toestand() == invoicing::BoekhoudKoppeling::Toestand::NietTeOpenen)
        Regel(S("Koppeling met LUM niet actief: ") + m_koppeling->Reden());
    // A number drawn before a kill may not have reached the company list yet.
    try {
        invoicing::FaktuurNummers(*HoofdDataModule->ZarnDatabase, *HoofdDataModule->ZarnBedrijfDatabase,
                                  HuidigBedrijfsNummer)
            .VolgBedrijfsKonstanten();
    } catch (const db::DbError &) {
        // The next draw takes the larger of both counters anyway.
    }

    const QDate vandaag = QDate::currentDate();
    FakturerenTotEnMet->setDate(vandaag.addDays(-1));
    Faktuurdatum->setDate(vandaag);
    PeriodeEdit->setText(QString::number(vandaag.month()) + QString::number(vandaag.year()));

    OntwerpWeekFaktuurForm = std::make_unique<TOntwerpWeekFaktuurForm>();
    OntwerpVerzamelPerOrderFaktuurForm = std::make_unique<TOntwerpVerzamelPerOrderFaktuurForm>();
    OntwerpVerzamelPerOrderFaktuurForm->ZetTekstRegels(TekstRegelsAfdrukken);
    OntwerpVerzamelPerArtikelFaktuurForm = std::make_unique<TOntwerpVerzamelPerArtikelFaktuurForm>();
    for (FaktuurSoort s : {FaktuurSoort::Week, FaktuurSoort::PerOrder, FaktuurSoort::PerArtikel})
        Ontwerp(s).PlaatsBlokken(b, ini);

    m_loop = std::make_unique<invoicing::FaktuurLoop>(*HoofdDataModule->ZarnDatabase,
                                                      *HoofdDataModule->ZarnBedrijfDatabase, HuidigBedrijfsNummer);
    m_loop->Memo = [this](const QString &r) { Regel(r); };
    m_verwerk = std::make_unique<invoicing::VerwerkLoop>(*HoofdDataModule->ZarnDatabase,
                                                         *HoofdDataModule->ZarnBedrijfDatabase, HuidigBedrijfsNummer);
    m_verwerk->Memo = [this](const QString &r) { Regel(r); };
    m_verwerk->Voortgang = [this](int positie, int maximum) {
        ProgressBar->setRange(0, std::max(maximum, 1));
        ProgressBar->setValue(positie);
        // The bar moves during the walk; the user's clicks wait for its end.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Orders processed before a failure or a kill may still wait for the
    // bookkeeping program.
    OverboekenNaarLum();
    AfdrukNaarScherm = true;
    Concept.Bepaald = false;
    adjustSize();
    centreOnScreen();
    DebiteurVanEdit->setFocus();
}

TFaktureringForm::~TFaktureringForm()
{
    if (m_loop)
        m_loop->LeegWerkTabel();
}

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
    const bool opschonen = SoortVerwerkingComboBox->currentIndex() == 4;
    OpschonenCheckBox->setVisible(opschonen);
    OpschonenLabel->setVisible(opschonen);
}

bool TFaktureringForm::Druk(FaktuurSoort soort, bool naarScherm, QString *fout)
{
    TOntwerpFaktuurForm &o = Ontwerp(soort);
    o.FaktuurdatumTekst = Faktuurdatum->Text->text();
    o.VuilafvoerkostenPercentage = VuilafvoerkostenPercentage;
    if (soort == FaktuurSoort::Week)
        OntwerpWeekFaktuurForm->ZetKolomTitels(m_loop->Selectie.TotEnMet);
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
        return true;
    }
    return o.QuickRep.print(fout);
}

void TFaktureringForm::Afdrukken(FaktuurSoort soort)
{
    int rijen = 0;
    MetFoutmelding([&] { rijen = m_loop->Afdrukken(soort); });
    if (rijen > 0) {
        for (const QString &r : invoicing::MemoKop(soort, 0))
            Regel(r);
        QString fout;
        if (!Druk(soort, false, &fout))
            dlg::messageDlg(S("De fakturen zijn genummerd, maar het afdrukken is mislukt: ") + fout
                                + S("\rDruk ze af met \"Kopieen\"."),
                            dlg::MsgType::Error, dlg::mbOK);
    }
    m_loop->LeegWerkTabel();
}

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

void TFaktureringForm::MetFoutmelding(const std::function<void()> &routine)
{
    try {
        routine();
    } catch (const db::DbError &e) {
        ProgressBar->setValue(0);
        dlg::messageDlg(e.message(), dlg::MsgType::Error, dlg::mbOK);
        throw;
    }
}

void TFaktureringForm::OverboekenNaarLum()
{
    if (!BoekhoudKoppelingActief)
        return;
    try {
        invoicing::OverboekenNaarLum(*HoofdDataModule->ZarnDatabase, *m_koppeling->LumDataBase());
    } catch (const db::DbError &e) {
        Regel(invoicing::OverboekenMisluktTekst(e.message()));
    }
}

void TFaktureringForm::VerwerkenBitBtnClick()
{
    dlg::WaitCursor wacht;
    struct Einde {
        TFaktureringForm *f;
        ~Einde() { f->Concept.Bepaald = false; }
    } einde{this};

    auto fout = [](QWidget *veld, const QString &label) {
        dlg::messageDlg(S("U heeft een onjuiste waarde ingevuld voor \"") + label + u'"', dlg::MsgType::Error,
                        dlg::mbOK);
        veld->setFocus();
    };
    invoicing::FaktuurSelectie s;
    s.TotEnMet = FakturerenTotEnMet->date();
    if (!s.TotEnMet.isValid())
        return fout(FakturerenTotEnMet->Text, S("Faktureren t/m"));
    FakturerenTotEnMet->Picker->setDate(s.TotEnMet);
    struct Bereik { QLineEdit *edit; const char *label; int *waarde; };
    for (const Bereik &b : {Bereik{DebiteurVanEdit, "Klantnummer van", &s.DebiteurVan},
                            Bereik{DebiteurTotEnMetEdit, "Klantnummer t/m", &s.DebiteurTotEnMet},
                            Bereik{OrdernummerVanEdit, "Ordernummer van", &s.OrderVan},
                            Bereik{OrdernummerTotEnMetEdit, "Ordernummer t/m", &s.OrderTotEnMet}}) {
        bool ok = false;
        *b.waarde = b.edit->text().trimmed().toInt(&ok);
        if (!ok)
            return fout(b.edit, S(b.label));
    }
    s.WeekNummer = WeekEdit->text().toInt();
    bool getal = true;
    const std::optional<double> vak = invoicing::LeesVuilafvoerkosten(VuilafvoerkostenPercentage, &getal);
    if (!getal) {
        dlg::messageDlg(S("Het percentage vuilafvoerkosten in VizAved.ini is geen getal: ") + VuilafvoerkostenPercentage,
                        dlg::MsgType::Error, dlg::mbOK);
        return;
    }
    const QString soort = SoortVerwerkingComboBox->currentText();
    // The transfer's rows carry the invoice date: it must be one.
    if (soort == SoortenVerwerking[3] && BoekhoudKoppelingActief && !Faktuurdatum->date().isValid())
        return fout(Faktuurdatum->Text, S("Faktuurdatum"));
    m_loop->Selectie = s;
    m_verwerk->Selectie = s;
    m_verwerk->Instellingen.Faktuurdatum = Faktuurdatum->date();
    m_verwerk->Instellingen.VuilafvoerkostenPercentage = vak;
    m_verwerk->LumActief = BoekhoudKoppelingActief;

    db::Database &zarn = *HoofdDataModule->ZarnDatabase;
    const QString type = FaktuurtypeComboBox->currentText();
    const bool week = type == Faktuurtypen[0] || type == Faktuurtypen[2];
    const bool verzamel = type == Faktuurtypen[1] || type == Faktuurtypen[2];

    // Orders still in status 1 within the selection.
    if (soort == SoortenVerwerking[0] || soort == SoortenVerwerking[1]) {
        ProcessMemo->clear();
        Regel(S("Bezig met controleren van orders ............."));
        bool waarschuwen = false;
        QStringList kodes;
        if (week)
            kodes << S("1");
        if (verzamel)
            kodes << S("2") << S("3");
        for (const QString &kode : kodes)
            for (int order : invoicing::IngevoerdeOrders(zarn, s, kode)) {
                Regel(S("OrderNummer: ") + QString::number(order) + S("---> status staat nog op \"ingevoerd\"!"));
                waarschuwen = true;
            }
        Regel(S("Einde controle orders ........................"));
        Regel(invoicing::MemoStreep());
        if (waarschuwen
            && dlg::messageDlg(S("Er zijn orders voor deze selectie, waarvan nog geen aflever- of bestelbonnen zijn "
                                 "afgedrukt!\rLet op: deze orders worden niet meegenomen op de faktuur! (zie "
                                 "voortgang)\rWilt u doorgaan met het afdrukken van de fakturen !"),
                               dlg::MsgType::Warning, dlg::mbYes | dlg::mbNo)
                   != dlg::mrYes)
            return;
    }

    // The layouts read the company constants on the current company.
    db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
    // Open for the run, as long as it or another window uses it.
    const tabelgebruik::Gebruik bedrijf = NeemInGebruik(&b);
    b.locate(S("Nummer"), HuidigBedrijfsNummer);

    QList<FaktuurSoort> soorten;
    if (week)
        soorten << FaktuurSoort::Week;
    if (verzamel)
        soorten << FaktuurSoort::PerOrder << FaktuurSoort::PerArtikel;

    try {
        if (soort == SoortenVerwerking[0]) {
            FaktuurTitel = S("CONCEPT FAKTUUR VOOR:");
            if (invoicing::OrdersInStatus(zarn, 2))
                for (FaktuurSoort k : soorten)
                    KopieMaken(k, 2, true);
        } else if (soort == SoortenVerwerking[1]) {
            FaktuurTitel = S("FAKTUUR VOOR:");
            if (invoicing::OrdersInStatus(zarn, 2))
                for (FaktuurSoort k : soorten)
                    Afdrukken(k);
            SoortVerwerkingComboBox->setCurrentText(SoortenVerwerking[2]);
        } else if (soort == SoortenVerwerking[2] || soort == SoortenVerwerking[5]) {
            const int status = soort == SoortenVerwerking[2] ? 3 : 4;
            FaktuurTitel = status == 3 ? S("FAKTUUR VOOR:") : S("KOPIE FAKTUUR VOOR:");
            if (invoicing::OrdersInStatus(zarn, status) && !soorten.isEmpty()) {
                auto *keuze = new TUitvoerKeuzeForm(this);
                dlg::execModal(keuze);
                AfdrukNaarScherm = keuze->NaarScherm;
                delete keuze;
                for (FaktuurSoort k : soorten)
                    KopieMaken(k, status, AfdrukNaarScherm);
            }
        } else if (soort == SoortenVerwerking[3]) {
            // What the kinds committed goes to the bookkeeping program, also
            // when a later kind failed.
            try {
                if (invoicing::OrdersInStatus(zarn, 3))
                    for (FaktuurSoort k : soorten)
                        MetFoutmelding([&] { m_verwerk->Verwerken(k); });
            } catch (const db::DbError &) {
                OverboekenNaarLum();
                throw;
            }
            OverboekenNaarLum();
        } else if (soort == SoortenVerwerking[4]) {
            if (invoicing::OrdersInStatus(zarn, 4))
                for (FaktuurSoort k : soorten)
                    MetFoutmelding([&] { m_verwerk->Opschonen(k); });
            if (OpschonenCheckBox->isChecked() && !OpschonenCheckBox->isHidden())
                MetFoutmelding([&] { m_verwerk->OpschonenGeenFakturen(); });
        }
    } catch (const db::DbError &) {
        // Shown where it happened; the memo says what stands.
    }
}
