#include "core/bedrijven/bedrijfskonstanten.h"

#include "core/bedrijven/bedrijfsmap.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "core/algemeen/routines.h"
#include "core/bedrijven/voortgang.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/db/lockregistry.h"
#include "platform/db/session.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

controls::FormVariable<TOnderhoudBedrijfsKonstantenForm> OnderhoudBedrijfsKonstantenForm;


// --- The window --------------------------------------------------------------

namespace {

const QString kToevoegenVraag =
    QStringLiteral("Dit bedrijf komt nog niet voor in de Bedrijfskonstanten.\r\rWilt u deze nu toevoegen?");
const QString kInGebruik = QStringLiteral("Huidige nummer is al in gebruik, probeer een ander nummer!");
const QString kLeegVraag =
    QStringLiteral("Er zijn nog geen bedrijven ingevoerd in de Bedrijfskonstanten.\r\rWilt u nu toevoegen?");


controls::DBEdit *veld(QWidget *parent, QFormLayout *lay, const char *naam, const QString &label,
                       const char *veldNaam, bool decimaal = false)
{
    auto *e = controls::named<controls::DBEdit>(naam, parent);
    e->setDataSource(HoofdDataModule->BedrijfsKonstantenDS);
    e->setDataField(QString::fromLatin1(veldNaam));
    if (decimaal)
        e->setKeyFilter(controls::DBEdit::KeyFilter::NumberKeys);
    lay->addRow(label, e);
    return e;
}

} // namespace

TOnderhoudBedrijfsKonstantenForm::TOnderhoudBedrijfsKonstantenForm(QWidget *owner) : TOnderhoudForm(owner)
{
    setObjectName(QStringLiteral("OnderhoudBedrijfsKonstantenForm"));
    setWindowTitle(QStringLiteral("Onderhouden stamgegevens"));
    SjabloonMap = HoofdDataModule->AliasPad(QStringLiteral("ZarnDatabase"));
    ProgrammaMap = BepaalProgrammaMap();
    bouwScherm();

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
    ZetOnderhoud(HoofdDataModule->BedrijfsKonstantenTabel, QStringLiteral("Nummer"), o);
    ZetNavigator(BedrijfsKonstantenDBNavigator);
    VoegDataPanelToe(AlgemeenDataPanel);
    VoegDataPanelToe(FinancieelTabSheet);
    PageControl1->setCurrentWidget(AlgemeenTabSheet);

    // The header shows the number of a new company as it is typed: the new
    // record carries it from the start (saving sets it again).
    connect(ZoekEdit, &QLineEdit::textChanged, this, [this](const QString &tekst) {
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

TOnderhoudBedrijfsKonstantenForm::~TOnderhoudBedrijfsKonstantenForm() = default;

void TOnderhoudBedrijfsKonstantenForm::bouwScherm()
{
    db::DataSource *ds = HoofdDataModule->BedrijfsKonstantenDS;
    auto *hoofd = new QVBoxLayout(this);

    auto *kop = new QHBoxLayout;
    DBText1 = controls::named<controls::DBLabel>("DBText1", this);
    DBText1->setDataSource(ds);
    DBText1->setDataField(QStringLiteral("Nummer"));
    DBText2 = controls::named<controls::DBLabel>("DBText2", this);
    DBText2->setDataSource(ds);
    DBText2->setDataField(QStringLiteral("Naam"));
    kop->addWidget(DBText1);
    kop->addWidget(DBText2, 1);
    hoofd->addLayout(kop);

    auto *knoppen = new QHBoxLayout;
    BedrijfsKonstantenDBNavigator = controls::named<controls::DBNavigator>("BedrijfsKonstantenDBNavigator", this);
    BedrijfsKonstantenDBNavigator->setDataSource(ds);
    knoppen->addWidget(BedrijfsKonstantenDBNavigator);
    for (QPushButton *b : {NieuwBitBtn, WijzigenBitBtn, VerwijderenBitBtn, AfsluitenBitBtn, AnnulerenBitBtn, OpslaanBitBtn})
        knoppen->addWidget(b);
    hoofd->addLayout(knoppen);

    PageControl1 = controls::named<QTabWidget>("PageControl1", this);
    hoofd->addWidget(PageControl1, 1);

    AlgemeenTabSheet = controls::named<QWidget>("AlgemeenTabSheet");
    auto *algemeen = new QVBoxLayout(AlgemeenTabSheet);
    auto *zoek = new QFormLayout;
    // The search field stands in for the record's own number field.
    ZoekEdit->setMaxLength(bedrijfsmap::kNummerCijfers);
    ZoekEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ZoekEdit));
    zoek->addRow(QStringLiteral("Nummer"), ZoekEdit);
    algemeen->addLayout(zoek);
    AlgemeenDataPanel = controls::named<QWidget>("AlgemeenDataPanel", AlgemeenTabSheet);
    auto *a = new QFormLayout(AlgemeenDataPanel);
    a->setContentsMargins(0, 0, 0, 0);
    NaamDBEdit = veld(AlgemeenDataPanel, a, "NaamDBEdit", QStringLiteral("Naam"), "Naam");
    AdresDBEdit = veld(AlgemeenDataPanel, a, "AdresDBEdit", QStringLiteral("Adres"), "Adres");
    PostcodeDBEdit = veld(AlgemeenDataPanel, a, "PostcodeDBEdit", QStringLiteral("Postcode"), "Postcode");
    WoonplaatsDBEdit = veld(AlgemeenDataPanel, a, "WoonplaatsDBEdit", QStringLiteral("Woonplaats"), "Woonplaats");
    TelefoonDBEdit = veld(AlgemeenDataPanel, a, "TelefoonDBEdit", QStringLiteral("Telefoon"), "TelefoonNummer");
    FaxDBEdit = veld(AlgemeenDataPanel, a, "FaxDBEdit", QStringLiteral("Fax"), "FaxNummer");
    LaatsteFaktuurNummerDBEdit = veld(AlgemeenDataPanel, a, "LaatsteFaktuurNummerDBEdit",
                                      QStringLiteral("Laatste Factuurnummer"), "LaatsteFaktuurNummer");
    LaatsteOrderNummerDBEdit = veld(AlgemeenDataPanel, a, "LaatsteOrderNummerDBEdit",
                                    QStringLiteral("Laatste ordernummer"), "LaatsteOrderNummer");
    algemeen->addWidget(AlgemeenDataPanel);
    algemeen->addStretch();
    PageControl1->addTab(AlgemeenTabSheet, QStringLiteral("Algemeen"));

    FinancieelTabSheet = controls::named<QWidget>("FinancieelTabSheet");
    auto *f = new QFormLayout(FinancieelTabSheet);
    PrijsExclusiefBTWKeuzeDBComboBox =
        controls::named<controls::DBChoiceBox>("PrijsExclusiefBTWKeuzeDBComboBox", FinancieelTabSheet);
    PrijsExclusiefBTWKeuzeDBComboBox->setDataSource(ds);
    PrijsExclusiefBTWKeuzeDBComboBox->setDataField(QStringLiteral("PrijsExclusiefBTWKeuze"));
    PrijsExclusiefBTWKeuzeDBComboBox->setCheckOnChange(true);
    f->addRow(QStringLiteral("Prijs excl. BTW?"), PrijsExclusiefBTWKeuzeDBComboBox);
    BTWHoogDBEdit = veld(FinancieelTabSheet, f, "BTWHoogDBEdit", QStringLiteral("BTW hoog"), "BTWHoog", true);
    BTWLaagDBEdit = veld(FinancieelTabSheet, f, "BTWLaagDBEdit", QStringLiteral("BTW laag"), "BTWLaag", true);
    ProduktieLoonPerMinuutDBEdit = veld(FinancieelTabSheet, f, "ProduktieLoonPerMinuutDBEdit",
                                        QStringLiteral("Produktieloon per minuut"), "ProduktieLoonPerMinuut", true);
    GBNummerKasDBEdit = veld(FinancieelTabSheet, f, "GBNummerKasDBEdit", QStringLiteral("Grootboekrek. Debiteuren"),
                             "GBNummerKas", true);
    GBNummerBTWHoogDBEdit = veld(FinancieelTabSheet, f, "GBNummerBTWHoogDBEdit",
                                 QStringLiteral("Grootboekrek. Btw Hoog"), "GBNummerBTWHoog", true);
    GBNummerBTWLaagDBEdit = veld(FinancieelTabSheet, f, "GBNummerBTWLaagDBEdit",
                                 QStringLiteral("Grootboekrek. Btw Laag"), "GBNummerBTWLaag", true);
    PageControl1->addTab(FinancieelTabSheet, QStringLiteral("Financieel"));
}

void TOnderhoudBedrijfsKonstantenForm::showEvent(QShowEvent *event)
{
    TOnderhoudForm::showEvent(event);
    if (m_getoond)
        return;
    m_getoond = true;
    if (HuidigBedrijfsNummer != 0 && !InModus() && Tabel()->active())
        Tabel()->locate(QStringLiteral("Nummer"), HuidigBedrijfsNummer);
    ZoekEdit->setFocus();
}

QWidget *TOnderhoudBedrijfsKonstantenForm::EersteVeld()
{
    if (PageControl1->currentWidget() == FinancieelTabSheet)
        return PrijsExclusiefBTWKeuzeDBComboBox;
    return NaamDBEdit;
}

void TOnderhoudBedrijfsKonstantenForm::BijNieuw(bool sleutelBehouden)
{
    if (!sleutelBehouden)
        PageControl1->setCurrentWidget(AlgemeenTabSheet);
    TOnderhoudForm::BijNieuw(sleutelBehouden);
}

bool TOnderhoudBedrijfsKonstantenForm::nummerInLijst(const QString &nummer) const
{
    return Tabel()->lookup(QStringLiteral("Nummer"), nummer.trimmed().toInt(), QStringLiteral("Nummer")).isValid();
}

bool TOnderhoudBedrijfsKonstantenForm::Controleer()
{
    auto nummerWeigeren = [this](const QString &melding) {
        Informatie(melding);
        PageControl1->setCurrentWidget(AlgemeenTabSheet);
        ZoekEdit->setFocus();
        ZoekEdit->selectAll();
        return false;
    };
    const QString nummer = ZoekEdit->text().trimmed();
    if (nummer.isEmpty())
        return nummerWeigeren(QStringLiteral("U moet een nummer invullen!"));
    if (!bedrijfsmap::GeldigNummer(nummer.toLongLong()))
        return nummerWeigeren(bedrijfsmap::OngeldigNummerMelding());
    // A folder of that number belongs to an earlier company (or holds its
    // data still): a new company is not saved onto it. What an interrupted
    // making of this number left is cleared first.
    // (A number in the list already is refused by the save as a duplicate.)
    const auto inLijst = [this, &nummer] { return nummerInLijst(nummer); };
    if (InvoegModus && !inLijst() && !bedrijfsmap::MapVrij(bedrijfsmap::BedrijfsMap(ProgrammaMap, nummer), inLijst))
        return nummerWeigeren(kInGebruik);
    const QString keuze = PrijsExclusiefBTWKeuzeDBComboBox->currentText().toUpper();
    if (keuze != PrijsExclusiefBTWKeuzeDBComboBox->currentText())
        PrijsExclusiefBTWKeuzeDBComboBox->setEditText(keuze);
    if (!keuze.isEmpty() && keuze != QLatin1String("J") && keuze != QLatin1String("N")) {
        dlg::messageDlg(QStringLiteral("U kunt heeft een verkeerde waarde ingevuld. U mag alleen \"J\" of \"N\" invullen"),
                        dlg::MsgType::Warning, dlg::mbOK);
        PageControl1->setCurrentWidget(FinancieelTabSheet);
        PrijsExclusiefBTWKeuzeDBComboBox->setFocus();
        return false;
    }
    return true;
}

void TOnderhoudBedrijfsKonstantenForm::VoorOpslaan()
{
    Tabel()->fieldByName(QStringLiteral("ZarnDirectory"))
        .setAsString(QDir::toNativeSeparators(bedrijfsmap::BedrijfsMap(ProgrammaMap, ZoekEdit->text())));
}

// A new company's record is saved only once its folder is whole: the
// folder is filled beside its place and renamed into it, then the record
// is posted (a failed post takes the folder away again).
bool TOnderhoudBedrijfsKonstantenForm::Bewaar()
{
    // A number in the list already is refused by the post as a duplicate.
    if (!InvoegModus || nummerInLijst(ZoekEdit->text()))
        return TOnderhoudForm::Bewaar();
    QPointer<TVoortgangForm> voortgang = new TVoortgangForm(this);
    VoortgangForm = voortgang;
    voortgang->InitForm(QStringLiteral("Initialiseren database"), 126);
    voortgang->show();
    voortgang->repaint();
    const auto sluitVoortgang = qScopeGuard([&voortgang] {
        if (voortgang)
            voortgang->close();
    });
    const QString map = bedrijfsmap::BedrijfsMap(ProgrammaMap, ZoekEdit->text());
    QString fout;
    const bedrijfsmap::Aanmaak r = bedrijfsmap::MaakBedrijfsMap(
        SjabloonMap, map, [&voortgang] { if (voortgang) voortgang->IncProgress(); }, [this] { Tabel()->post(); }, &fout);
    const QString sjabloon = QDir::toNativeSeparators(SjabloonMap);
    switch (r) {
    case bedrijfsmap::Aanmaak::Gelukt:
        return true;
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

bool TOnderhoudBedrijfsKonstantenForm::MagVerwijderen()
{
    if (Tabel()->fieldByName(QStringLiteral("Nummer")).asInteger() == HuidigBedrijfsNummer) {
        Informatie(QStringLiteral("U probeert het bedrijf te verwijderen waar u op dit moment mee werkt. Dit wordt "
                                  "niet toegestaan."));
        return false;
    }
    return true;
}

void TOnderhoudBedrijfsKonstantenForm::VoorVerwijderen()
{
    const QString nummer = Tabel()->fieldByName(QStringLiteral("Nummer")).asString();
    if (!bedrijfsmap::VerwijderBedrijfsMap(bedrijfsmap::BedrijfsMap(ProgrammaMap, nummer)))
        FoutMelding(QStringLiteral("Er is geprobeerd de data van het te verwijderen bedrijf van de harde-schijf te "
                                   "wissen. Dit is niet (volledig) gelukt. In de toekomst zullen nieuw aan te maken "
                                   "bedrijven met nummer ") +
                    nummer + QStringLiteral(" niet geaccepteerd worden"));
}
