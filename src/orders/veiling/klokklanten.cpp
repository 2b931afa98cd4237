/*
 * Maintains the clock customers on top of the general maintenance form. The constructor sets the
 * options, has the base build the fields and looks up the three plain edits; from then on the
 * overrides keep edits and record in step. VulGegevensMetData copies the record to the screen when
 * the record changes or an edit is cancelled. For saving, Controleer judges the typed texts and
 * Bewaar copies them into the fields before handing over to the base class.
 */
#include "orders/veiling/klokklanten.h"

#include "core/start/foutafhandeling.h"
#include "core/start/hoofddatamodule.h"
#include "orders/veiling/klokklantregels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

TOnderhoudKlokKlantenForm::TOnderhoudKlokKlantenForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud klokklanten"));
    // With CustomizeWindowHint only the listed parts of the title bar are shown, so there is a
    // caption but no close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    NieuwBitBtn->setObjectName(QStringLiteral("InvoegenBitBtn"));
    WijzigenBitBtn->setObjectName(QStringLiteral("WijzigenBitbtn"));
    AnnulerenBitBtn->setToolTip(QStringLiteral("Annuleren"));
    OpslaanBitBtn->setToolTip(QStringLiteral("Opslaan"));

    OnderhoudOpties o;
    o.sleutelNegeertHoofdletters = true;
    o.vraagVoorToevoegen = false;
    o.verwijderVraag = QStringLiteral("Wilt u deze klant verwijderen ?");
    // Another failure shows the database's own message, not a false duplicate.
    o.opslaanFoutMelding.clear();
    o.sluitWeigering = QStringLiteral("U heeft het record niet opgeslagen");
    o.navigatorNaam = QStringLiteral("KlokKlantenDBNavigator");
    ZetOnderhoud(HoofdDataModule->KlokKlantenTabel, QStringLiteral("Kode"), o);
    BouwVenster(HoofdDataModule->KlokKlantenDS, {
        onderhoud::Sleutel(QStringLiteral("Kode")).MetLengte(2).Hoofdletters(),
        onderhoud::Paneel("KlokKlantenGegevensPanel"),
        onderhoud::Edit(QStringLiteral("Naam"), "NaamEdit").MetLengte(30),
        onderhoud::Edit(QStringLiteral("Klantnummer"), "DebNrEdit").Breedte(10),
        onderhoud::Edit(QStringLiteral("Fust doorberekenen?"), "FustEdit")
            .MetLengte(1).Hoofdletters().Breedte(2).MetEenheid(QStringLiteral("J / N")),
        onderhoud::Einde(),
    });
    // The names come from the field list given to BouwVenster, so the lookups have to follow it;
    // VulGegevensMetData below needs all three pointers.
    NaamEdit = Veld<QLineEdit>("NaamEdit");
    DebNrEdit = Veld<QLineEdit>("DebNrEdit");
    FustEdit = Veld<QLineEdit>("FustEdit");
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, [this] { ZoekEdit->selectAll(); });
    VulGegevensMetData();
    adjustSize();
    setFixedSize(size());
    centreOnScreen();
}

void TOnderhoudKlokKlantenForm::ResetDataOpScherm()
{
    NaamEdit->clear();
    DebNrEdit->clear();
    FustEdit->setText(QStringLiteral("N"));
}

void TOnderhoudKlokKlantenForm::VulGegevensMetData()
{
    db::Dataset *t = Tabel();
    if (!t || !t->active() || t->isEmpty()) {
        ResetDataOpScherm();
        return;
    }
    NaamEdit->setText(t->fieldByName(QStringLiteral("Naam")).asString());
    const db::Field &debNr = t->fieldByName(QStringLiteral("DebNr"));
    // A null number shows as an empty edit, not as a figure.
    DebNrEdit->setText(debNr.isNull() ? QString() : QString::number(debNr.asInteger()));
    FustEdit->setText(t->fieldByName(QStringLiteral("Fust")).asString());
}

bool TOnderhoudKlokKlantenForm::Controleer()
{
    const klokklantregels::Fout fout =
        klokklantregels::Controleer(ZoekEdit->text(), NaamEdit->text(), DebNrEdit->text(), FustEdit->text());
    if (fout != klokklantregels::Fout::Geen) {
        Informatie(klokklantregels::Melding(fout));
        QLineEdit *veld = nullptr;
        switch (fout) {
        case klokklantregels::Fout::GeenKode: veld = ZoekEdit; break;
        case klokklantregels::Fout::GeenNaam: veld = NaamEdit; break;
        case klokklantregels::Fout::GeenKlantnummer: veld = DebNrEdit; break;
        // Geen has been ruled out above, so the default stands for FoutieveFustKode.
        default: veld = FustEdit; break;
        }
        GaNaar(veld);
        return false;
    }
    bool getal = false;
    // The rules only ask for a filled number. A text such as "12a", or a number beyond the range
    // of int, gets this far and is refused here.
    DebNrEdit->text().trimmed().toInt(&getal);
    if (!getal) {
        // As any conversion that fails: the application's error message.
        TExceptionHandler().AppException(
            OpslaanBitBtn, std::invalid_argument(QStringLiteral("'%1' is geen geldige gehele waarde")
                                                     .arg(DebNrEdit->text())
                                                     .toStdString()));
        GaNaar(DebNrEdit);
        return false;
    }
    return true;
}

bool TOnderhoudKlokKlantenForm::Bewaar()
{
    // Relies on Controleer having passed: toInt gives 0 for a text that is no number, and that 0
    // would be written to the record.
    db::Dataset *t = Tabel();
    t->fieldByName(QStringLiteral("Naam")).setAsString(NaamEdit->text().trimmed());
    t->fieldByName(QStringLiteral("DebNr")).setAsInteger(DebNrEdit->text().trimmed().toInt());
    t->fieldByName(QStringLiteral("Fust")).setAsString(FustEdit->text().trimmed());
    return TOnderhoudForm::Bewaar();
}

QString TOnderhoudKlokKlantenForm::DubbeleSleutelMelding() const
{
    return klokklantregels::BestaatReedsMelding(ZoekEdit->text().trimmed());
}

void TOnderhoudKlokKlantenForm::NaOpslaanFout() { GaNaar(ZoekEdit); }

QWidget *TOnderhoudKlokKlantenForm::EersteVeld() { return NaamEdit; }

void TOnderhoudKlokKlantenForm::BijNieuw(bool sleutelBehouden)
{
    // The plain edits are not emptied by themselves; without this the new record would start with
    // the texts of the previous customer.
    ResetDataOpScherm();
    TOnderhoudForm::BijNieuw(sleutelBehouden);
}

void TOnderhoudKlokKlantenForm::RecordGewijzigd() { VulGegevensMetData(); }

void TOnderhoudKlokKlantenForm::NaAnnuleren() { VulGegevensMetData(); }

bool TOnderhoudKlokKlantenForm::formKeyDown(QKeyEvent *event)
{
    // When InModus() holds, all keys go to the base class, Escape included.
    if (InModus())
        return TOnderhoudForm::formKeyDown(event);
    switch (event->key()) {
    case Qt::Key_Escape:
        ZoekEdit->setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The base class acts first, since it may move the focus or the record; the text of the
        // edit that has the focus afterwards is selected, so typing replaces it.
        const bool gedaan = TOnderhoudForm::formKeyDown(event);
        if (auto *veld = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            veld->selectAll();
        return gedaan;
    }
    default:
        return TOnderhoudForm::formKeyDown(event);
    }
}
