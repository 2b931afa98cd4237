/*
 * Keeps the company list and the data of its companies in step: saving a new number makes a filled
 * folder or schema, deleting a company removes it. ZarnAlias, read once in the constructor,
 * decides between folder and server, and opServer and plaats follow from it. Controleer judges the
 * typed number and the J/N choice, VoorOpslaan writes the company's place into the record, and
 * Bewaar hands the post to the making of the data so that both stand or fall together. Saving
 * takes the number from ZoekEdit, deleting takes it from the record.
 */
#include "core/bedrijven/bedrijfskonstanten.h"

#include "core/algemeen/routines.h"
#include "core/bedrijven/bedrijfsmap.h"
#include "core/bedrijven/bedrijfsschema.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/bedrijven/voortgang.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "platform/db/errors.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>

// --- The window --------------------------------------------------------------

namespace {

const QString kToevoegenVraag =
    QStringLiteral("Dit bedrijf komt nog niet voor in de Bedrijfskonstanten.\r\rWilt u deze nu toevoegen?");
const QString kInGebruik = QStringLiteral("Huidige nummer is al in gebruik, probeer een ander nummer!");
const QString kLeegVraag =
    QStringLiteral("Er zijn nog geen bedrijven ingevoerd in de Bedrijfskonstanten.\r\rWilt u nu toevoegen?");


} // namespace

TOnderhoudBedrijfsKonstantenForm::TOnderhoudBedrijfsKonstantenForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhouden stamgegevens"));
    // The alias is read first, because SjabloonMap is derived from it and opServer tests it. It is
    // kept for the life of the window, so a later change of the alias is not followed.
    ZarnAlias = HoofdDataModule->AliasPad(QStringLiteral("ZarnDatabase"));
    SjabloonMap = core::templatePlace(ZarnAlias);
    ProgrammaMap = BepaalProgrammaMap();

    OnderhoudOpties o;
    o.numeriekeSleutel = true;
    o.vraagVoorToevoegen = true;
    o.toevoegenVraag = kToevoegenVraag;
    o.leegVraag = kLeegVraag;
    o.verwijderVraag =
        QStringLiteral("Wilt U het bedrijf verwijderen ? (Alle informatie van dit bedrijf wordt verwijderd!)");
    o.dubbeleSleutelMelding = QStringLiteral(
        "Er bestaat reeds een record met het door u opgegeven bedrijfsnummer . Type een ander bedrijfsnummer in.");
    o.elkeDatabaseFoutIsDubbel = true;
    o.beginSleutel = HuidigBedrijf;
    o.navigatorNaam = QStringLiteral("BedrijfsKonstantenDBNavigator");
    ZetOnderhoud(HoofdDataModule->BedrijfsKonstantenTabel, QStringLiteral("Nummer"), o);

    using namespace onderhoud;
    // The quoted object names are how other methods find a control: Controleer asks Veld for
    // "PrijsExclusiefBTWKeuzeDBComboBox", so a name changed here must change there too.
    BouwVenster(HoofdDataModule->BedrijfsKonstantenDS, {
        Tekst(QStringLiteral("Bedrijf"), "DBText1", QStringLiteral("Nummer")),
        Tekst(QString(), "DBText2", QStringLiteral("Naam")),
        Tab("AlgemeenTabSheet", QStringLiteral("Algemeen")),
          // The search field stands in for the record's own number field.
          Sleutel(QStringLiteral("Nummer")).MetLengte(bedrijfsmap::kNummerCijfers).AlleenCijfers(),
          Paneel("AlgemeenDataPanel"),
            Edit(QStringLiteral("Naam"), "NaamDBEdit", QStringLiteral("Naam")),
            Edit(QStringLiteral("Adres"), "AdresDBEdit", QStringLiteral("Adres")),
            Edit(QStringLiteral("Postcode"), "PostcodeDBEdit", QStringLiteral("Postcode")),
            Edit(QStringLiteral("Woonplaats"), "WoonplaatsDBEdit", QStringLiteral("Woonplaats")),
            Edit(QStringLiteral("Telefoon"), "TelefoonDBEdit", QStringLiteral("TelefoonNummer")),
            Edit(QStringLiteral("Fax"), "FaxDBEdit", QStringLiteral("FaxNummer")),
            Edit(QStringLiteral("Laatste Factuurnummer"), "LaatsteFaktuurNummerDBEdit", QStringLiteral("LaatsteFaktuurNummer")),
            Edit(QStringLiteral("Laatste ordernummer"), "LaatsteOrderNummerDBEdit", QStringLiteral("LaatsteOrderNummer")),
          Einde(),
        Tab("FinancieelTabSheet", QStringLiteral("Financieel")),
          Paneel("FinancieelDataPanel"),
            JN(QStringLiteral("Prijs excl. BTW?"), "PrijsExclusiefBTWKeuzeDBComboBox", QStringLiteral("PrijsExclusiefBTWKeuze"))
                .ControleBijWijzigen(),
            Getal(QStringLiteral("BTW hoog"), "BTWHoogDBEdit", QStringLiteral("BTWHoog")),
            Getal(QStringLiteral("BTW laag"), "BTWLaagDBEdit", QStringLiteral("BTWLaag")),
            Getal(QStringLiteral("Produktieloon per minuut"), "ProduktieLoonPerMinuutDBEdit", QStringLiteral("ProduktieLoonPerMinuut")),
            Getal(QStringLiteral("Grootboekrek. Debiteuren"), "GBNummerKasDBEdit", QStringLiteral("GBNummerKas")),
            Getal(QStringLiteral("Grootboekrek. Btw Hoog"), "GBNummerBTWHoogDBEdit", QStringLiteral("GBNummerBTWHoog")),
            Getal(QStringLiteral("Grootboekrek. Btw Laag"), "GBNummerBTWLaagDBEdit", QStringLiteral("GBNummerBTWLaag")),
          Einde(),
    });

    // The header shows the number of a new company as it is typed: the new
    // record carries it from the start (saving sets it again).
    connect(ZoekEdit, &QLineEdit::textChanged, this, [this](const QString &tekst) {
        // Outside insert mode the text in ZoekEdit must not reach the key, or typing there would
        // change the number of an existing record.
        if (!InvoegModus)
            return;
        try {
            ZetSleutel(tekst);
        } catch (const db::DbError &) {
            // no number (yet): the header stays empty
        }
    });

    adjustSize();
    centreOnScreen();
}

void TOnderhoudBedrijfsKonstantenForm::BijNieuw(bool sleutelBehouden)
{
    // A record with a fresh key starts on the first tab, where the number field is; when the key
    // is kept, the user stays on the tab at hand.
    if (!sleutelBehouden)
        Veld<QTabWidget>("PageControl1")->setCurrentIndex(0);
    TOnderhoudForm::BijNieuw(sleutelBehouden);
}

// An invalid QVariant from the lookup means that the number is not in the list. The text goes
// through toInt, so "012" finds company 12, and text that is no number is looked up as 0.
bool TOnderhoudBedrijfsKonstantenForm::nummerInLijst(const QString &nummer) const
{
    return Tabel()->lookup(QStringLiteral("Nummer"), nummer.trimmed().toInt(), QStringLiteral("Nummer")).isValid();
}

bool TOnderhoudBedrijfsKonstantenForm::opServer() const { return core::isServerPlace(ZarnAlias); }

// The callers in this class ask for this only when opServer is false; on a server they need the
// bare schema name instead.
QString TOnderhoudBedrijfsKonstantenForm::plaats(const QString &nummer) const
{
    return bedrijfsmap::BedrijfsPlaats(ProgrammaMap, ZarnAlias, nummer);
}

// Stops at the first wrong entry and returns false with the focus on the field to correct. The
// checks on the text come before the look at disk or server. MapVrij does more than answer: it
// also clears what dead makings of this number left behind.
bool TOnderhoudBedrijfsKonstantenForm::Controleer()
{
    auto nummerWeigeren = [this](const QString &melding) {
        Informatie(melding);
        GaNaar(ZoekEdit);
        ZoekEdit->selectAll();
        return false;
    };
    const QString nummer = ZoekEdit->text().trimmed();
    if (nummer.isEmpty())
        return nummerWeigeren(QStringLiteral("U moet een nummer invullen!"));
    // toLongLong gives 0 for text that is no number or is too large, so it is 0 that GeldigNummer
    // judges then.
    if (!bedrijfsmap::GeldigNummer(nummer.toLongLong()))
        return nummerWeigeren(bedrijfsmap::OngeldigNummerMelding());
    // A folder of that number belongs to an earlier company (or holds its
    // data still): a new company is not saved onto it. What an interrupted
    // making of this number left is cleared first.
    // (A number in the list already is refused by the save as a duplicate.)
    const auto inLijst = [this, &nummer] { return nummerInLijst(nummer); };
    // On a server a schema without its record cannot be left: it is made in
    // one transaction with the record.
    if (InvoegModus && !inLijst() &&
        (opServer() ? bedrijfsschema::Bestaat(*Tabel()->database(), core::companySchema(nummer))
                    : !bedrijfsmap::MapVrij(plaats(nummer), inLijst)))
        return nummerWeigeren(kInGebruik);
    auto *prijsKeuze = Veld<QComboBox>("PrijsExclusiefBTWKeuzeDBComboBox");
    const QString keuze = prijsKeuze->currentText().toUpper();
    // A typed "j" is put back as "J" before the check, so lower case is no reason to refuse. An
    // empty choice passes as well.
    if (keuze != prijsKeuze->currentText())
        prijsKeuze->setEditText(keuze);
    if (!keuze.isEmpty() && keuze != QLatin1String("J") && keuze != QLatin1String("N")) {
        dlg::messageDlg(QStringLiteral("U kunt heeft een verkeerde waarde ingevuld. U mag alleen \"J\" of \"N\" invullen"),
                        dlg::MsgType::Warning, dlg::mbOK);
        GaNaar(prijsKeuze);
        return false;
    }
    return true;
}

// ZarnDirectory must name the place that Bewaar creates, so both derive it from ZoekEdit with the
// same calls. A change to one has to be made in the other.
void TOnderhoudBedrijfsKonstantenForm::VoorOpslaan()
{
    // On a server the schema's name: the connection string is the alias's.
    Tabel()->fieldByName(QStringLiteral("ZarnDirectory"))
        .setAsString(opServer() ? core::companySchema(ZoekEdit->text())
                                : QDir::toNativeSeparators(plaats(ZoekEdit->text())));
}

// A new company's record is saved only once its folder is whole: the
// folder is filled beside its place and renamed into it, then the record
// is posted (a failed post takes the folder away again).
bool TOnderhoudBedrijfsKonstantenForm::Bewaar()
{
    // A number in the list already is refused by the post as a duplicate.
    if (!InvoegModus || nummerInLijst(ZoekEdit->text()))
        return TOnderhoudForm::Bewaar();
    // The QPointer becomes null if the progress window is deleted while the work runs. That is why
    // stap and the closing guard test it before each use.
    QPointer<TVoortgangForm> voortgang = new TVoortgangForm(this);
    VoortgangForm = voortgang;
    voortgang->InitForm(QStringLiteral("Initialiseren database"), 126);
    voortgang->show();
    voortgang->repaint();
    // Closes the progress window on every way out, also when the post throws.
    const auto sluitVoortgang = qScopeGuard([&voortgang] {
        if (voortgang)
            voortgang->close();
    });
    QString fout;
    const auto stap = [&voortgang] {
        if (voortgang)
            voortgang->IncProgress();
    };
    // The post runs inside the making, once the data is in place. In the folder case an exception
    // from it passes through MaakBedrijfsMap, which takes the new folder away on the way out, and
    // then leaves Bewaar uncaught for its caller.
    const auto bewaar = [this] { Tabel()->post(); };
    const bedrijfsmap::Aanmaak r =
        opServer() ? bedrijfsschema::MaakBedrijfsSchema(*Tabel()->database(), SjabloonMap,
                                                        core::companySchema(ZoekEdit->text()), stap, bewaar, &fout)
                   : bedrijfsmap::MaakBedrijfsMap(SjabloonMap, plaats(ZoekEdit->text()), stap, bewaar, &fout);
    // On a server the template is named by its schema.
    const QString sjabloon = opServer() ? core::templateSchema() : QDir::toNativeSeparators(SjabloonMap);
    switch (r) {
    // The record has been posted by now, so the base form's Bewaar must not follow.
    case bedrijfsmap::Aanmaak::Gelukt:
        return true;
    // Controleer may have found the place free and another program taken it since. For a folder
    // the making looks again, and its rename refuses an existing target.
    case bedrijfsmap::Aanmaak::MapBestaat:
        Informatie(kInGebruik);
        break;
    case bedrijfsmap::Aanmaak::GeenSjabloon:
        FoutMelding(QStringLiteral("Het nieuwe bedrijf kan niet worden aangemaakt: de sjabloonmap %1 ontbreekt of "
                                   "bevat geen database.\rEr is niets opgeslagen.")
                        .arg(sjabloon));
        break;
    case bedrijfsmap::Aanmaak::SjabloonBeschadigd:
        FoutMelding(QStringLiteral("Het nieuwe bedrijf kan niet worden aangemaakt: de database in de sjabloonmap %1 "
                                   "is beschadigd (%2).\rEr is niets opgeslagen.")
                        .arg(sjabloon, fout));
        break;
    case bedrijfsmap::Aanmaak::KopieMislukt:
        FoutMelding(QStringLiteral("Aanmaken van nieuwe database voor dit bedrijf is niet goed gegaan."));
        break;
    }
    return false;
}

// Refuses the company this program works in, since VoorVerwijderen would remove the data from
// under it.
bool TOnderhoudBedrijfsKonstantenForm::MagVerwijderen()
{
    if (Tabel()->fieldByName(QStringLiteral("Nummer")).asInteger() == HuidigBedrijfsNummer) {
        Informatie(QStringLiteral("U probeert het bedrijf te verwijderen waar u op dit moment mee werkt. Dit wordt "
                                  "niet toegestaan."));
        return false;
    }
    return true;
}

// Needs the record to be still the current one, because the number is read from it. For a folder,
// VerwijderBedrijfsMap stops at the first file it cannot delete, so part of the data may be gone
// when it returns false. The folder then still exists and MapVrij refuses the number for a new
// company, which is what the message warns of.
void TOnderhoudBedrijfsKonstantenForm::VoorVerwijderen()
{
    const QString nummer = Tabel()->fieldByName(QStringLiteral("Nummer")).asString();
    if (!(opServer() ? bedrijfsschema::VerwijderBedrijfsSchema(*Tabel()->database(), core::companySchema(nummer))
                     : bedrijfsmap::VerwijderBedrijfsMap(plaats(nummer))))
        FoutMelding(QStringLiteral("Er is geprobeerd de data van het te verwijderen bedrijf van de harde-schijf te "
                                   "wissen. Dit is niet (volledig) gelukt. In de toekomst zullen nieuw aan te maken "
                                   "bedrijven met nummer ") +
                    nummer + QStringLiteral(" niet geaccepteerd worden"));
}
