/*
 * Sets up the shared recipe window for production groups: opties() builds the tables and texts,
 * the base class works with them, and the overrides supply what differs for groups. The header and
 * line tables belong to this window, while the groups come from the data module's shared table,
 * whose current record carries the choice made in the search dialog back to ZoekEigenaar. Codes
 * stay text from input to look-up.
 */
#include "recipes/recepten/produktiegroeprecepten.h"

#include "catalogue/groepen/hoofdgroepzoeken.h"
#include "catalogue/zoekkeuze.h"
#include "core/algemeen/routines.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/regelpagina.h"
#include "platform/controls/form.h"
#include "platform/db/db.h"
#include "recipes/recepten/receptzoeken.h"

#include <QLineEdit>

namespace {

// Names the key in the header index, the master link and the options alike; these must agree, or
// the lines no longer follow their recipe.
const QString kSleutel = QStringLiteral("ProduktiegroepKode");

// The window's own header and line tables, made before the window (the
// window takes them over).
ReceptOpties opties()
{
    THoofddatamodule *dm = HoofdDataModule;
    auto *kop = controls::named<db::Table>("ReceptenProduktiegroepTable", dm->ZarnDatabase, QStringLiteral("recp.DB"));
    kop->setIndexFieldNames(kSleutel);
    auto *bron = controls::named<db::DataSource>("ReceptenProduktiegroepDataSource", kop);
    auto *regels = controls::named<db::Table>("ReceptenIngredientenProduktiegroepTable", dm->ZarnDatabase,
                                              QStringLiteral("recpign.db"));
    // The master field has to lead this index for the link below to select one group's lines;
    // VolgNr then puts them in sequence.
    regels->setIndexFieldNames(QStringLiteral("ProduktiegroepKode;VolgNr"));
    // Changes to the lines are held in memory until they are applied, so posting a line does not
    // yet write it to the table.
    regels->setCachedUpdates(true);
    regels->setMasterSource(bron);
    regels->setMasterFields(kSleutel);

    ReceptOpties o;
    o.titel = QStringLiteral("Onderhoud recepten per produktiegroep");
    o.kop = kop;
    o.regels = regels;
    o.kopBron = bron;
    o.sleutelVeld = kSleutel;
    // The code is handled as text, so "01" and "1" are different groups.
    o.numeriekeSleutel = false;
    o.sleutelLengte = 6;
    o.eigenaren = dm->ProduktieGroepenTabel;
    o.opschrift = QStringLiteral("Recept:");
    o.sleutelLabel = QStringLiteral("Produktiegroepkode");
    o.omschrijvingNaam = QStringLiteral("ProduktiegroepOmschrijvingEdit");
    o.kopSleutelNaam = QStringLiteral("ReceptenProduktiegroepKodeDBEdit");
    o.eigenaarZoekenNaam = QStringLiteral("ProduktiegroepZoekenSpeedButton");
    o.regelsKop = QStringLiteral("Ingredienten:");
    o.toevoegenVraag = QStringLiteral(
        "Deze produktiegroep komt nog niet voor in de recepten per produktiegroep tabel.\r\rAls u voor deze "
        "produktiegroep een recept wilt opgeven \rmoet u deze toevoegen.\r\rWilt u deze nu toevoegen?");
    o.verwijderVraag = QStringLiteral("Wilt U dit Recept verwijderen ?");
    o.sluitWeigering = QStringLiteral("U heeft het Record niet opgeslagen");
    o.ongeldigeWaarde = QStringLiteral("Ongeldige waarde voor dit veld");
    o.opzoekFout = QStringLiteral("De ingevoerde kode is onjuist!");
    o.bestaatNiet = QStringLiteral("Deze produktiegroep bestaat niet");
    o.reedsRecept = QStringLiteral("Er is reeds een recept van deze produktiegroep ingevoerd!");
    o.allesHeeftRecept = QStringLiteral("Van elke produktiegroep is reeds een recept gemaakt.");
    o.eersteNaOpslaan = false;
    o.sleutelSelecteren = false;
    return o;
}

} // namespace

TOnderhoudProduktiegroepReceptenForm::TOnderhoudProduktiegroepReceptenForm(QWidget *owner)
    : Venster(opties(), owner)
{
    // The base class has already made the tables' links and the input fields by now; the members
    // here are other names for the same objects, not new ones.
    ReceptenProduktiegroepTable = Recept().kop;
    ReceptenIngredientenProduktiegroepTable = Recept().regels;
    // The three objects were made without a parent, because the window did not exist yet. As its
    // children they are deleted with it. The casts give the list one common type.
    for (QObject *o : {static_cast<QObject *>(ReceptenProduktiegroepTable), static_cast<QObject *>(Recept().kopBron),
                       static_cast<QObject *>(ReceptenIngredientenProduktiegroepTable)})
        o->setParent(this);
    ProduktiegroepOmschrijvingEdit = OmschrijvingSleutelEdit;
    ProduktiegroepOmschrijvingEdit->setEnabled(false);
    ReceptenProduktiegroepKodeDBEdit = KopSleutelEdit;
    ReceptenProduktiegroepKodeDBEdit->setMaxLength(6);
    ProduktiegroepZoekenSpeedButton = EigenaarZoekenSpeedButton;
}

TOnderhoudProduktiegroepReceptenForm::~TOnderhoudProduktiegroepReceptenForm() = default;

bool TOnderhoudProduktiegroepReceptenForm::MagNieuw()
{
    // Compares counts only, which works as long as a group has at most one recipe: with 12 groups
    // and 11 recipes a new one may be made, with 12 it may not.
    return ReceptenProduktiegroepTable->recordCount() < HoofdDataModule->ProduktieGroepenTabel->recordCount();
}

std::optional<QString> TOnderhoudProduktiegroepReceptenForm::ZoekEigenaar()
{
    // Whatever the search did, the group table's current group is taken.
    db::Table &groepen = *HoofdDataModule->ProduktieGroepenTabel;
    zoekkeuze::Toon<TZoekenProduktieGroepenForm>(this, &groepen);
    // Without an open table or a record there is no current group to read a code from.
    if (!groepen.active() || groepen.isEmpty())
        return std::nullopt;
    return groepen.fieldByName(QStringLiteral("Kode")).asString();
}

bool TOnderhoudProduktiegroepReceptenForm::ControleerNieuweCode(const QString &tekst)
{
    // A new code has to meet the same condition as one being saved, an existing group, and gives
    // the same message when refused.
    return ControleerOpslaan(tekst);
}

bool TOnderhoudProduktiegroepReceptenForm::ControleerOpslaan(const QString &tekst)
{
    if (Eigenaar(tekst))
        return true;
    FoutMelding(QStringLiteral("De opgegeven produktiegroep bestaat niet!"));
    return false;
}

void TOnderhoudProduktiegroepReceptenForm::Zoeken()
{
    zoekkeuze::Toon<TZoekenProduktieGroepReceptenForm>(this);
    // The rows go back to the first line whatever the search dialog did, as its outcome is not
    // looked at.
    Rijen()->Blader(1);
}
