/*
 * Maintains the main groups on top of a shared maintenance window, which gets its table, key
 * field, options and fields in the constructor. The description box is given no field name, so two
 * routines carry it: toonOmschrijving copies the record to the box, and VoorOpslaan copies the box
 * to the record. The search, a record change and a cancel each end in toonOmschrijving, because
 * otherwise the box would go on showing the previous group.
 */
#include "catalogue/groepen/hoofdgroepen.h"

#include "catalogue/groepen/hoofdgroepzoeken.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/dialogs/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TOnderhoudProduktieGroepenForm::TOnderhoudProduktieGroepenForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud hoofdgroepen"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    NieuwBitBtn->setToolTip(QStringLiteral("Nieuwe produktiegroep toevoegen"));

    OnderhoudOpties o;
    o.sleutelNegeertHoofdletters = true;
    o.vraagVoorToevoegen = false;
    o.zoekenKnop = true;
    o.verwijderVraag = QStringLiteral("Wilt U deze Produktiegroep verwijderen ?");
    // Another failure shows the database's own message, not a false duplicate.
    o.opslaanFoutMelding.clear();
    o.navigatorNaam = QStringLiteral("ProduktieGroepenDBNavigator");
    ZetOnderhoud(HoofdDataModule->ProduktieGroepenTabel, QStringLiteral("Kode"), o);
    BouwVenster(HoofdDataModule->ProduktieGroepenDS, {
        onderhoud::Sleutel(QStringLiteral("Kode")).MetLengte(6).Hoofdletters(),
        onderhoud::Paneel("ProduktieGroepenGegevensPanel"),
        onderhoud::Edit(QStringLiteral("Omschrijving"), "ProduktieGroepenOmschrijvingEdit").MetLengte(30),
        onderhoud::Einde(),
    });
    // Can be looked up only after BouwVenster has made the controls, and must come before
    // toonOmschrijving, which uses the pointer without a check.
    ProduktieGroepenOmschrijvingEdit = Veld<QLineEdit>("ProduktieGroepenOmschrijvingEdit");
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, [this] { ZoekEdit->selectAll(); });
    toonOmschrijving();
    adjustSize();
    centreOnScreen();
}

void TOnderhoudProduktieGroepenForm::toonOmschrijving()
{
    db::Dataset *t = Tabel();
    // A missing, closed or empty table gives an empty box, so no field is read without a record.
    const bool leeg = !t || !t->active() || t->isEmpty();
    ProduktieGroepenOmschrijvingEdit->setText(leeg ? QString() : t->fieldByName(QStringLiteral("Omschrijving")).asString());
}

bool TOnderhoudProduktieGroepenForm::Controleer()
{
    // Only the code is required, and blanks alone count as empty. An empty description is
    // accepted.
    if (ZoekEdit->text().trimmed().isEmpty()) {
        Informatie(QStringLiteral("U moet een kode invullen!"));
        GaNaar(ZoekEdit);
        return false;
    }
    return true;
}

void TOnderhoudProduktieGroepenForm::VoorOpslaan()
{
    db::Field &f = Tabel()->fieldByName(QStringLiteral("Omschrijving"));
    const QString tekst = ProduktieGroepenOmschrijvingEdit->text();
    // An empty box clears the field instead of storing an empty text.
    if (tekst.isEmpty())
        f.clear();
    else
        f.setAsString(tekst);
}

QString TOnderhoudProduktieGroepenForm::DubbeleSleutelMelding() const
{
    return QStringLiteral("De produktiekode ") + ZoekEdit->text().trimmed() +
           QStringLiteral(" bestaat reeds.\r\rU moet een nieuwe, niet bestaande, produktiekode invoeren.");
}

void TOnderhoudProduktieGroepenForm::NaOpslaanFout() { GaNaar(ZoekEdit); }

QWidget *TOnderhoudProduktieGroepenForm::EersteVeld() { return ProduktieGroepenOmschrijvingEdit; }

void TOnderhoudProduktieGroepenForm::BijNieuw(bool sleutelBehouden)
{
    ProduktieGroepenOmschrijvingEdit->clear();
    TOnderhoudForm::BijNieuw(sleutelBehouden);
}

void TOnderhoudProduktieGroepenForm::Zoeken()
{
    // The search moves the same table that this window edits, so the box is filled again
    // afterwards.
    zoekkeuze::Toon<TZoekenProduktieGroepenForm>(nullptr);
    toonOmschrijving();
}

void TOnderhoudProduktieGroepenForm::RecordGewijzigd() { toonOmschrijving(); }

void TOnderhoudProduktieGroepenForm::NaAnnuleren() { toonOmschrijving(); }

bool TOnderhoudProduktieGroepenForm::formKeyDown(QKeyEvent *event)
{
    // Outside a change or addition, Escape only returns to the code box and counts as handled.
    if (!InModus() && event->key() == Qt::Key_Escape) {
        ZoekEdit->setFocus();
        return true;
    }
    return TOnderhoudForm::formKeyDown(event);
}
