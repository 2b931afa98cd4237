#include "core/instellingen/verkoopkonstanten.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/start/hoofddatamodule.h"
#include "core/algemeen/routines.h"
#include "core/instellingen/vizaved.h"
#include "core/start/foutafhandeling.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/numberkeys.h"
#include "platform/db/errors.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"
#include "platform/settings/settings.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// --- The window --------------------------------------------------------------

namespace {

const QString kLogoFilter = QStringLiteral(
    "All (*.jpg;*.jpeg;*.gif;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.gif;*.bmp;*.ico;*.emf;*.wmf|"
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|CompuServe GIF Image (*.gif)|*.gif|"
    "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");

// "1,5 cm": the edit with its unit after it.
QWidget *metEenheid(QWidget *edit, const QString &eenheid)
{
    auto *rij = new QWidget(edit->parentWidget());
    auto *lay = new QHBoxLayout(rij);
    lay->setContentsMargins(0, 0, 0, 0);
    edit->setParent(rij);
    lay->addWidget(edit);
    lay->addWidget(new QLabel(eenheid, rij));
    lay->addStretch();
    return rij;
}

// The two J/N lists of the installation take only J and N (in either case,
// shown in capitals, replacing the text) and backspace.
class JNToetsen : public QObject {
public:
    // The box has the focus and hands keys to its line edit directly, so
    // the keys are taken at the box (and at the line edit for keys sent
    // there).
    explicit JNToetsen(QComboBox *box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString t = static_cast<QKeyEvent *>(event)->text();
        if (t.isEmpty() || !t.at(0).isPrint())
            return false; // backspace, Tab, Esc and the like go on
        const QString letter = t.left(1).toUpper();
        if (letter == QLatin1String("J") || letter == QLatin1String("N"))
            m_box->setEditText(letter);
        return true;
    }

private:
    QComboBox *m_box;
};

// Leaving a position with a number that is not above 0 shows the message
// and puts the focus back; text that is no number passes.
class PositieControle : public QObject {
public:
    explicit PositieControle(QLineEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || m_melding || !m_edit->isEnabled() || !m_edit->isVisible())
            return false;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A list opening or another window (a message box) becoming active
        // is not the user leaving the field.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        bool getal = false;
        const double waarde = fmt::parseNumber(m_edit->text(), &getal);
        if (!getal || waarde > 0)
            return false;
        m_melding = true;
        dlg::showMessage(QStringLiteral("Waarde moet groter dan 0 zijn!"));
        m_melding = false;
        m_edit->setFocus();
        return false;
    }

private:
    QLineEdit *m_edit;
    bool m_melding = false;
};

} // namespace

TOnderhoudVerkoopkonstantenForm::TOnderhoudVerkoopkonstantenForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud verkoopkonstanten"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    InstellingenBestand = vizaved::bestand();
    bouwScherm();
    leesInstellingen();

    OnderhoudOpties o;
    o.numeriekeSleutel = true;
    ZetOnderhoud(HoofdDataModule->BedrijfsKonstantenTabel, QStringLiteral("Nummer"), o);
    ZetNavigator(VerkoopKonstantenDBNavigator);
    VoegDataPanelToe(DataPanel);

    adjustSize();
    centreOnScreen();
}

TOnderhoudVerkoopkonstantenForm::~TOnderhoudVerkoopkonstantenForm() = default;

void TOnderhoudVerkoopkonstantenForm::bouwScherm()
{
    db::DataSource *ds = HoofdDataModule->BedrijfsKonstantenDS;
    // Only the current record is changed: no search field and no buttons
    // that add, delete or search.
    ZoekEdit->hide();
    NieuwBitBtn->hide();
    VerwijderenBitBtn->hide();
    ZoekenBitBtn->hide();

    auto *hoofd = new QHBoxLayout(this);

    auto *zij = new QVBoxLayout;
    VerkoopKonstantenDBNavigator = controls::named<controls::DBNavigator>("VerkoopKonstantenDBNavigator", this);
    VerkoopKonstantenDBNavigator->setDataSource(ds);
    zij->addWidget(VerkoopKonstantenDBNavigator);
    for (QPushButton *b : {WijzigenBitBtn, OpslaanBitBtn, AnnulerenBitBtn, AfsluitenBitBtn})
        zij->addWidget(b);
    zij->addStretch();
    hoofd->addLayout(zij);

    auto *rechts = new QVBoxLayout;
    hoofd->addLayout(rechts, 1);

    auto *kop = new QFormLayout;
    auto label = [&](const char *naam, const QString &tekst, const char *veld) {
        auto *l = controls::named<controls::DBLabel>(naam, this);
        l->setDataSource(ds);
        l->setDataField(QString::fromLatin1(veld));
        kop->addRow(tekst, l);
        return l;
    };
    NummerDBText = label("NummerDBText", QStringLiteral("Nummer"), "Nummer");
    NaamDBText = label("NaamDBText", QStringLiteral("Naam"), "Naam");
    AdresDBText = label("AdresDBText", QStringLiteral("Adres"), "Adres");
    WoonplaatsDBText = label("WoonplaatsDBText", QStringLiteral("Woonplaats"), "Woonplaats");
    TelefoonDBText = label("TelefoonDBText", QStringLiteral("Telefoon"), "TelefoonNummer");
    rechts->addLayout(kop);

    DataPanel = controls::named<QWidget>("DataPanel", this);
    rechts->addWidget(DataPanel, 1);
    // Two columns, so that the window fits an 800 x 600 screen: the invoice
    // settings on the left, the production list and the positions on the
    // right.
    auto *panel = new QHBoxLayout(DataPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    auto *links = new QVBoxLayout;
    auto *rechtsKolom = new QVBoxLayout;
    panel->addLayout(links, 1);
    panel->addLayout(rechtsKolom, 1);
    auto *faktuur = new QFormLayout;
    links->addLayout(faktuur);
    links->addStretch();

    // A field of the record on a row of its own, with its unit after it.
    auto edit = [&](QFormLayout *lay, const char *naam, const QString &label, const char *veld,
                    const QString &eenheid = QString()) {
        auto *e = controls::named<controls::DBEdit>(naam, lay->parentWidget());
        e->setDataSource(ds);
        e->setDataField(QString::fromLatin1(veld));
        lay->addRow(label, eenheid.isEmpty() ? static_cast<QWidget *>(e) : metEenheid(e, eenheid));
        return e;
    };
    auto keuze = [&](QFormLayout *lay, const char *naam, const QString &label, const char *veld) {
        auto *k = controls::named<controls::DBChoiceBox>(naam, lay->parentWidget());
        k->setDataSource(ds);
        k->setDataField(QString::fromLatin1(veld));
        lay->addRow(label, k);
        return k;
    };

    ReklameTekst1DBEdit = edit(faktuur, "ReklameTekst1DBEdit", QStringLiteral("Reklametekst1"), "ReklameTekst1");
    ReklameTekst2DBEdit = edit(faktuur, "ReklameTekst2DBEdit", QStringLiteral("Reklametekst2"), "ReklameTekst2");
    FaktuurTekst1DBEdit = edit(faktuur, "FaktuurTekst1DBEdit", QStringLiteral("Faktuurtekst1"), "FaktuurTekst1");
    FaktuurTekst2DBEdit = edit(faktuur, "FaktuurTekst2DBEdit", QStringLiteral("Faktuurtekst2"), "FaktuurTekst2");
    FaktuurBlancoDBComboBox =
        keuze(faktuur, "FaktuurBlancoDBComboBox", QStringLiteral("Faktuur papier blanco ?"), "FaktuurBlanco");
    FaktuurBankGiroDBEdit = edit(faktuur, "FaktuurBankGiroDBEdit", QStringLiteral("Faktuur BankGiro"), "FaktuurBankGiro");
    FaktuurGiroBankDBEdit = edit(faktuur, "FaktuurGiroBankDBEdit", QStringLiteral("Faktuur GiroBank"), "FaktuurGiroBank");
    FaktuurKvKDBEdit = edit(faktuur, "FaktuurKvKDBEdit", QStringLiteral("Faktuur KvK"), "FaktuurKvK");

    BTWNummerEdit = controls::named<QLineEdit>("BTWNummerEdit", DataPanel);
    faktuur->addRow(QStringLiteral("Btw-nummer"), BTWNummerEdit);
    VuilafvoerkostenEdit = controls::named<QLineEdit>("VuilafvoerkostenEdit", DataPanel);
    // A percentage, typed with the decimal comma.
    controls::NumberKeyFilter::install(VuilafvoerkostenEdit);
    faktuur->addRow(QStringLiteral("Vuilafvoerkosten"), metEenheid(VuilafvoerkostenEdit, QStringLiteral("%")));
    auto jnLijst = [&](const char *naam) {
        auto *k = controls::named<controls::ChoiceBox>(naam, DataPanel);
        // Only the two items: a typed J or N replaces the text, and a double
        // click switches between them.
        k->setCheckOnExit(false);
        k->setToggles({{QString(), QStringLiteral("J")}, {QStringLiteral("J"), QStringLiteral("N")},
                       {QStringLiteral("N"), QStringLiteral("J")}});
        new JNToetsen(k);
        return k;
    };
    KortingBedragComboBox = jnLijst("KortingBedragComboBox");
    faktuur->addRow(QStringLiteral("Kortingsbedrag op faktuur"), KortingBedragComboBox);
    TekstregelComboBox = jnLijst("TekstregelComboBox");
    faktuur->addRow(QStringLiteral("Tekstregel op faktuur"), TekstregelComboBox);

    auto *letterRij = new QHBoxLayout;
    LetterTypeEdit = controls::named<QLineEdit>("LetterTypeEdit", DataPanel);
    LetterTypeEdit->setReadOnly(true);
    LetterTypeBitBtn = controls::named<QPushButton>("LetterTypeBitBtn", DataPanel);
    LetterTypeBitBtn->setText(QStringLiteral("Lettertype"));
    LetterTypeBitBtn->setAutoDefault(false);
    letterRij->addWidget(LetterTypeEdit, 1);
    letterRij->addWidget(LetterTypeBitBtn);
    faktuur->addRow(QStringLiteral("Faktuur lettertype"), letterRij);

    auto *productie =
        controls::named<QGroupBox>("ProductielijstGroupBox", QStringLiteral("Productielijst opties"), DataPanel);
    auto *p = new QFormLayout(productie);
    BaklijstNewPageProdgrpDBComboBox = keuze(p, "BaklijstNewPageProdgrpDBComboBox",
                                             QStringLiteral("Nieuwe pagina per produktiegroep"), "BaklijstNewPageProdgrp");
    BaklijstCompressieDBComboBox =
        keuze(p, "BaklijstCompressieDBComboBox", QStringLiteral("Gecompr. prod.lijst"), "BaklijstCompressie");
    // A one-letter choice like the company's: first letter in capitals,
    // anything but J or N refused on leaving.
    GrondstofBerekenenComboBox = controls::named<controls::ChoiceBox>("GrondstofBerekenenComboBox", productie);
    p->addRow(QStringLiteral("Grondstof berekenen ?"), GrondstofBerekenenComboBox);
    rechtsKolom->addWidget(productie);

    auto *positie = controls::named<QGroupBox>(
        "PositieGroupBox", QStringLiteral("Positie van logo en klantgegevens op faktuur"), DataPanel);
    auto *q = new QFormLayout(positie);
    const QString cm = QStringLiteral("cm");
    BovenLogoDBEdit = edit(q, "BovenLogoDBEdit", QStringLiteral("Bedr. gegev. vanaf bovenkant"), "BovenLogo", cm);
    LinksLogoDBEdit = edit(q, "LinksLogoDBEdit", QStringLiteral("Bedr. gegev. vanaf linkerkant"), "LinksLogo", cm);
    BovenDebiteurDBEdit =
        edit(q, "BovenDebiteurDBEdit", QStringLiteral("Klantgegevens vanaf bovenkant"), "BovenDebiteur", cm);
    LinksDebiteurDBEdit =
        edit(q, "LinksDebiteurDBEdit", QStringLiteral("Klantgegevens vanaf linkerkant"), "LinksDebiteur", cm);

    auto *logoRij = new QHBoxLayout;
    LocatieLogoEdit = controls::named<QLineEdit>("LocatieLogoEdit", positie);
    LocatieLogoBitBtn = controls::named<QPushButton>("LocatieLogoBitBtn", positie);
    LocatieLogoBitBtn->setText(QStringLiteral("..."));
    LocatieLogoBitBtn->setAutoDefault(false);
    logoRij->addWidget(LocatieLogoEdit, 1);
    logoRij->addWidget(LocatieLogoBitBtn);
    q->addRow(QStringLiteral("Locatie logo bitmap"), logoRij);
    LogoBovenEdit = controls::named<QLineEdit>("LogoBovenEdit", positie);
    controls::NumberKeyFilter::install(LogoBovenEdit);
    q->addRow(QStringLiteral("Logo vanaf bovenkant"), metEenheid(LogoBovenEdit, cm));
    LogoLinksEdit = controls::named<QLineEdit>("LogoLinksEdit", positie);
    controls::NumberKeyFilter::install(LogoLinksEdit);
    q->addRow(QStringLiteral("Logo vanaf linkerkant"), metEenheid(LogoLinksEdit, cm));
    rechtsKolom->addWidget(positie);
    rechtsKolom->addStretch();

    // The company's positions take "." as the decimal comma through their
    // number fields.
    for (QLineEdit *e : {static_cast<QLineEdit *>(BovenLogoDBEdit), static_cast<QLineEdit *>(LinksLogoDBEdit),
                         static_cast<QLineEdit *>(BovenDebiteurDBEdit), static_cast<QLineEdit *>(LinksDebiteurDBEdit),
                         LogoBovenEdit, LogoLinksEdit})
        new PositieControle(e);

    // Two of the company's choices are checked at every change as well.
    for (controls::DBChoiceBox *k : {BaklijstNewPageProdgrpDBComboBox, BaklijstCompressieDBComboBox})
        k->setCheckOnChange(true);

    connect(LetterTypeBitBtn, &QPushButton::clicked, this, &TOnderhoudVerkoopkonstantenForm::LetterTypeBitBtnClick);
    connect(LocatieLogoBitBtn, &QPushButton::clicked, this, &TOnderhoudVerkoopkonstantenForm::LocatieLogoBitBtnClick);
}

verkoopkonstanten::Instellingen TOnderhoudVerkoopkonstantenForm::Instellingen() const
{
    verkoopkonstanten::Instellingen i;
    i.grondstofBerekenen = GrondstofBerekenenComboBox->currentText();
    i.letterType = LetterTypeEdit->text();
    i.locatieLogo = LocatieLogoEdit->text();
    i.logoBoven = LogoBovenEdit->text();
    i.logoLinks = LogoLinksEdit->text();
    i.btwNummer = BTWNummerEdit->text();
    i.vuilafvoerkosten = VuilafvoerkostenEdit->text();
    i.kortingBedrag = KortingBedragComboBox->currentText();
    i.tekstregel = TekstregelComboBox->currentText();
    return i;
}

void TOnderhoudVerkoopkonstantenForm::ToonInstellingen(const verkoopkonstanten::Instellingen &i)
{
    GrondstofBerekenenComboBox->setEditText(i.grondstofBerekenen);
    LetterTypeEdit->setText(i.letterType);
    LocatieLogoEdit->setText(i.locatieLogo);
    LogoBovenEdit->setText(i.logoBoven);
    LogoLinksEdit->setText(i.logoLinks);
    BTWNummerEdit->setText(i.btwNummer);
    VuilafvoerkostenEdit->setText(i.vuilafvoerkosten);
    KortingBedragComboBox->setEditText(i.kortingBedrag);
    TekstregelComboBox->setEditText(i.tekstregel);
}

void TOnderhoudVerkoopkonstantenForm::leesInstellingen()
{
    ToonInstellingen(verkoopkonstanten::Lees(InstellingenBestand));
}

void TOnderhoudVerkoopkonstantenForm::ModusGewijzigd()
{
    // Stays enabled in a mode, where it tells the user to save first.
    AfsluitenBitBtn->setEnabled(true);
}

QWidget *TOnderhoudVerkoopkonstantenForm::EersteVeld() { return ReklameTekst1DBEdit; }

void TOnderhoudVerkoopkonstantenForm::showEvent(QShowEvent *event)
{
    TOnderhoudForm::showEvent(event);
    // The company of the moment is shown when the window comes up; after
    // that the user's own choice in the navigator stays.
    if (m_getoond)
        return;
    m_getoond = true;
    if (HuidigBedrijfsNummer != 0 && !InModus() && Tabel() && Tabel()->active())
        Tabel()->locate(QStringLiteral("Nummer"), HuidigBedrijfsNummer);
}

void TOnderhoudVerkoopkonstantenForm::WijzigenBitBtnClick()
{
    if (InModus() || !Tabel() || MeldLegeTabel())
        return;
    StartWijzigen();
}

void TOnderhoudVerkoopkonstantenForm::OpslaanBitBtnClick()
{
    if (!WijzigModus || !Tabel())
        return;
    if (Tabel()->fieldByName(QStringLiteral("Nummer")).asString().trimmed().isEmpty()) {
        Informatie(QStringLiteral("U moet een nummer invullen!"));
        return;
    }
    // A click on "&Opslaan" leaves no choice (the buttons take no focus
    // from a click), so each one-letter choice is checked here as well.
    for (controls::ChoiceBox *k : JNKeuzes()) {
        const QString t = k->currentText().toUpper();
        if (t != k->currentText())
            k->setEditText(t);
        if (!k->isAccepted(t)) {
            Informatie(k->refusalMessage());
            k->setFocus();
            return;
        }
    }
    try {
        Tabel()->post();
    } catch (const db::DbError &e) {
        FoutMelding(DatabaseFoutTekst(e));
        return;
    } catch (const std::exception &e) {
        FoutMelding(QString::fromLocal8Bit(e.what()));
        return;
    }
    // The record is saved; a file that cannot be written must not pass for
    // saved settings.
    if (!verkoopkonstanten::Schrijf(InstellingenBestand, Instellingen()))
        FoutMelding(QStringLiteral("De instellingen konden niet worden opgeslagen in ") +
                    QDir::toNativeSeparators(InstellingenBestand) + QStringLiteral("."));
    // The window shows what was stored.
    leesInstellingen();
    WijzigModus = false;
    ZetModus(false);
}

QList<controls::ChoiceBox *> TOnderhoudVerkoopkonstantenForm::JNKeuzes() const
{
    return {FaktuurBlancoDBComboBox,      KortingBedragComboBox,        TekstregelComboBox,
            BaklijstNewPageProdgrpDBComboBox, BaklijstCompressieDBComboBox, GrondstofBerekenenComboBox};
}

void TOnderhoudVerkoopkonstantenForm::AnnulerenBitBtnClick()
{
    if (!WijzigModus)
        return;
    leesInstellingen();
    TOnderhoudForm::AnnulerenBitBtnClick();
}

void TOnderhoudVerkoopkonstantenForm::LetterTypeBitBtnClick()
{
    QFont font(LetterTypeEdit->text());
    if (dlg::chooseFont(this, font))
        LetterTypeEdit->setText(font.family());
}

void TOnderhoudVerkoopkonstantenForm::LocatieLogoBitBtnClick()
{
    const QString bestand =
        dlg::openFileName(this, QString(), LocatieLogoEdit->text(), dlg::fileFilterFromWindows(kLogoFilter));
    if (!bestand.isEmpty())
        LocatieLogoEdit->setText(QDir::toNativeSeparators(bestand));
}
