#include "core/instellingen/verkoopkonstanten.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/algemeen/routines.h"
#include "core/instellingen/vizaved.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/choicebox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QString kLogoFilter = QStringLiteral(
    "All (*.jpg;*.jpeg;*.gif;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.gif;*.bmp;*.ico;*.emf;*.wmf|"
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|CompuServe GIF Image (*.gif)|*.gif|"
    "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");

// Every one-letter choice of the window, checked again on saving.
const char *const kJNKeuzes[] = {"FaktuurBlancoDBComboBox",          "KortingBedragComboBox",
                                 "TekstregelComboBox",               "BaklijstNewPageProdgrpDBComboBox",
                                 "BaklijstCompressieDBComboBox",     "GrondstofBerekenenComboBox"};

// The positions: leaving one with a number that is not above 0 is refused.
const char *const kPosities[] = {"BovenLogoDBEdit",     "LinksLogoDBEdit", "BovenDebiteurDBEdit",
                                 "LinksDebiteurDBEdit", "LogoBovenEdit",   "LogoLinksEdit"};

// The two J/N lists of the installation take only J and N (in either case,
// shown in capitals, replacing the text) and backspace; a double click
// switches between them.
class JNToetsen : public QObject {
public:
    // The box has the focus and hands keys to its line edit directly, so
    // the keys are taken at the box (and at the line edit for keys sent
    // there).
    explicit JNToetsen(controls::ChoiceBox *box) : QObject(box), m_box(box)
    {
        box->setCheckOnExit(false);
        box->setToggles({{QString(), QStringLiteral("J")}, {QStringLiteral("J"), QStringLiteral("N")},
                         {QStringLiteral("N"), QStringLiteral("J")}});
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
    using namespace onderhoud;
    setWindowTitle(QStringLiteral("Onderhoud verkoopkonstanten"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    InstellingenBestand = vizaved::bestand();

    OnderhoudOpties o;
    o.numeriekeSleutel = true;
    o.alleenWijzigen = true;
    o.afsluitenInModus = true;
    o.beginSleutel = HuidigBedrijf;
    o.opslaanFoutMelding.clear();
    o.navigatorNaam = QStringLiteral("VerkoopKonstantenDBNavigator");
    o.knoppenOpzij = true;
    ZetOnderhoud(HoofdDataModule->BedrijfsKonstantenTabel, QStringLiteral("Nummer"), o);

    const QString cm = QStringLiteral("cm");
    // Two columns, so that the window fits an 800 x 600 screen: the invoice
    // settings on the left, the production list and the positions on the
    // right. Rows without a field are the installation's.
    BouwVenster(HoofdDataModule->BedrijfsKonstantenDS, {
        Tekst(QStringLiteral("Nummer"), "NummerDBText", QStringLiteral("Nummer")),
        Tekst(QStringLiteral("Naam"), "NaamDBText", QStringLiteral("Naam")),
        Tekst(QStringLiteral("Adres"), "AdresDBText", QStringLiteral("Adres")),
        Tekst(QStringLiteral("Woonplaats"), "WoonplaatsDBText", QStringLiteral("Woonplaats")),
        Tekst(QStringLiteral("Telefoon"), "TelefoonDBText", QStringLiteral("TelefoonNummer")),
        Paneel("DataPanel"),
          Kolom("FaktuurKolom"),
            Edit(QStringLiteral("Reklametekst1"), "ReklameTekst1DBEdit", QStringLiteral("ReklameTekst1")),
            Edit(QStringLiteral("Reklametekst2"), "ReklameTekst2DBEdit", QStringLiteral("ReklameTekst2")),
            Edit(QStringLiteral("Faktuurtekst1"), "FaktuurTekst1DBEdit", QStringLiteral("FaktuurTekst1")),
            Edit(QStringLiteral("Faktuurtekst2"), "FaktuurTekst2DBEdit", QStringLiteral("FaktuurTekst2")),
            JN(QStringLiteral("Faktuur papier blanco ?"), "FaktuurBlancoDBComboBox", QStringLiteral("FaktuurBlanco")),
            Edit(QStringLiteral("Faktuur BankGiro"), "FaktuurBankGiroDBEdit", QStringLiteral("FaktuurBankGiro")),
            Edit(QStringLiteral("Faktuur GiroBank"), "FaktuurGiroBankDBEdit", QStringLiteral("FaktuurGiroBank")),
            Edit(QStringLiteral("Faktuur KvK"), "FaktuurKvKDBEdit", QStringLiteral("FaktuurKvK")),
            Edit(QStringLiteral("Btw-nummer"), "BTWNummerEdit"),
            // A percentage, typed with the decimal comma.
            Getal(QStringLiteral("Vuilafvoerkosten"), "VuilafvoerkostenEdit").MetEenheid(QStringLiteral("%")).Breedte(6),
            JN(QStringLiteral("Kortingsbedrag op faktuur"), "KortingBedragComboBox"),
            JN(QStringLiteral("Tekstregel op faktuur"), "TekstregelComboBox"),
            Edit(QStringLiteral("Faktuur lettertype"), "LetterTypeEdit").AlleenLezen().Breedte(7)
                .MetKnop("LetterTypeBitBtn", QStringLiteral("Lettertype"), [this] { LetterTypeBitBtnClick(); }),
          Einde(),
          Kolom("OptiesKolom"),
            Groep("ProductielijstGroupBox", QStringLiteral("Productielijst opties")),
              JN(QStringLiteral("Nieuwe pagina per produktiegroep"), "BaklijstNewPageProdgrpDBComboBox",
                 QStringLiteral("BaklijstNewPageProdgrp")).ControleBijWijzigen(),
              JN(QStringLiteral("Gecompr. prod.lijst"), "BaklijstCompressieDBComboBox",
                 QStringLiteral("BaklijstCompressie")).ControleBijWijzigen(),
              JN(QStringLiteral("Grondstof berekenen ?"), "GrondstofBerekenenComboBox"),
            Einde(),
            Groep("PositieGroupBox", QStringLiteral("Positie van logo en klantgegevens op faktuur")),
              Edit(QStringLiteral("Bedr. gegev. vanaf bovenkant"), "BovenLogoDBEdit", QStringLiteral("BovenLogo")).MetEenheid(cm).Breedte(6),
              Edit(QStringLiteral("Bedr. gegev. vanaf linkerkant"), "LinksLogoDBEdit", QStringLiteral("LinksLogo")).MetEenheid(cm).Breedte(6),
              Edit(QStringLiteral("Klantgegevens vanaf bovenkant"), "BovenDebiteurDBEdit", QStringLiteral("BovenDebiteur")).MetEenheid(cm).Breedte(6),
              Edit(QStringLiteral("Klantgegevens vanaf linkerkant"), "LinksDebiteurDBEdit", QStringLiteral("LinksDebiteur")).MetEenheid(cm).Breedte(6),
              Edit(QStringLiteral("Locatie logo bitmap"), "LocatieLogoEdit").Breedte(7)
                  .MetKnop("LocatieLogoBitBtn", QStringLiteral("..."), [this] { LocatieLogoBitBtnClick(); }),
              Getal(QStringLiteral("Logo vanaf bovenkant"), "LogoBovenEdit").MetEenheid(cm).Breedte(6),
              Getal(QStringLiteral("Logo vanaf linkerkant"), "LogoLinksEdit").MetEenheid(cm).Breedte(6),
            Einde(),
          Einde(),
        Einde(),
    });
    new JNToetsen(Veld<controls::ChoiceBox>("KortingBedragComboBox"));
    new JNToetsen(Veld<controls::ChoiceBox>("TekstregelComboBox"));
    for (const char *positie : kPosities)
        new PositieControle(Veld<QLineEdit>(positie));
    ToonInstellingen(verkoopkonstanten::Lees(InstellingenBestand));

    adjustSize();
    centreOnScreen();
}

verkoopkonstanten::Instellingen TOnderhoudVerkoopkonstantenForm::Instellingen() const
{
    const auto tekst = [this](const char *naam) {
        if (auto *k = Veld<QComboBox>(naam))
            return k->currentText();
        return Veld<QLineEdit>(naam)->text();
    };
    verkoopkonstanten::Instellingen i;
    i.grondstofBerekenen = tekst("GrondstofBerekenenComboBox");
    i.letterType = tekst("LetterTypeEdit");
    i.locatieLogo = tekst("LocatieLogoEdit");
    i.logoBoven = tekst("LogoBovenEdit");
    i.logoLinks = tekst("LogoLinksEdit");
    i.btwNummer = tekst("BTWNummerEdit");
    i.vuilafvoerkosten = tekst("VuilafvoerkostenEdit");
    i.kortingBedrag = tekst("KortingBedragComboBox");
    i.tekstregel = tekst("TekstregelComboBox");
    return i;
}

void TOnderhoudVerkoopkonstantenForm::ToonInstellingen(const verkoopkonstanten::Instellingen &i)
{
    const auto zet = [this](const char *naam, const QString &tekst) {
        if (auto *k = Veld<QComboBox>(naam))
            k->setEditText(tekst);
        else
            Veld<QLineEdit>(naam)->setText(tekst);
    };
    zet("GrondstofBerekenenComboBox", i.grondstofBerekenen);
    zet("LetterTypeEdit", i.letterType);
    zet("LocatieLogoEdit", i.locatieLogo);
    zet("LogoBovenEdit", i.logoBoven);
    zet("LogoLinksEdit", i.logoLinks);
    zet("BTWNummerEdit", i.btwNummer);
    zet("VuilafvoerkostenEdit", i.vuilafvoerkosten);
    zet("KortingBedragComboBox", i.kortingBedrag);
    zet("TekstregelComboBox", i.tekstregel);
}

bool TOnderhoudVerkoopkonstantenForm::Controleer()
{
    if (Tabel()->fieldByName(QStringLiteral("Nummer")).asString().trimmed().isEmpty()) {
        Informatie(QStringLiteral("U moet een nummer invullen!"));
        return false;
    }
    // A click on "&Opslaan" leaves no choice (the buttons take no focus
    // from a click), so each one-letter choice is checked here as well.
    for (const char *naam : kJNKeuzes) {
        auto *k = Veld<controls::ChoiceBox>(naam);
        const QString t = k->currentText().toUpper();
        if (t != k->currentText())
            k->setEditText(t);
        if (!k->isAccepted(t)) {
            Informatie(k->refusalMessage());
            GaNaar(k);
            return false;
        }
    }
    return true;
}

void TOnderhoudVerkoopkonstantenForm::NaOpslaan(bool)
{
    // The record is saved; a file that cannot be written must not pass for
    // saved settings.
    QString fout;
    if (!verkoopkonstanten::Schrijf(InstellingenBestand, Instellingen()))
        FoutMelding(QStringLiteral("De instellingen konden niet worden opgeslagen in ") +
                    QDir::toNativeSeparators(InstellingenBestand) + QStringLiteral("."));
    // On a server they are the office's: the other PCs read them from there.
    else if (!vizaved::BewaarGedeeld(&fout))
        FoutMelding(QStringLiteral("De instellingen konden niet op de server worden opgeslagen: ") + fout);
    // The window shows what was stored.
    ToonInstellingen(verkoopkonstanten::Lees(InstellingenBestand));
}

void TOnderhoudVerkoopkonstantenForm::NaAnnuleren() { ToonInstellingen(verkoopkonstanten::Lees(InstellingenBestand)); }

void TOnderhoudVerkoopkonstantenForm::LetterTypeBitBtnClick()
{
    auto *e = Veld<QLineEdit>("LetterTypeEdit");
    QFont font(e->text());
    if (dlg::chooseFont(this, font))
        e->setText(font.family());
}

void TOnderhoudVerkoopkonstantenForm::LocatieLogoBitBtnClick()
{
    auto *e = Veld<QLineEdit>("LocatieLogoEdit");
    const QString bestand = dlg::openFileName(this, QString(), e->text(), dlg::fileFilterFromWindows(kLogoFilter));
    if (!bestand.isEmpty())
        e->setText(QDir::toNativeSeparators(bestand));
}
