/*
 * Maintains the discount percentage a customer gets on an article group, one row per customer and
 * group. The base form drives the work and calls the overrides here to show, check, choose and
 * write the group part of a row. ToonKode looks the typed group up and remembers in m_groepBestaat
 * whether it exists; ZetBesturing and Controleer rely on that flag, so it must be current before
 * they run. The group table is shared through HoofdDataModule, and looking up or choosing a group
 * moves its cursor.
 */
#include "catalogue/kortingperklant/kortingperartikelgroep.h"

#include "catalogue/groepen/subgroepzoeken.h"
#include "catalogue/kortingperklant/kortingperklantregels.h"
#include "catalogue/kortingperklant/kortingzoeken.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/uppercase.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using TForm = TOnderhoudKortingPerKlantPerArtikelgroepForm;

// Each name is used to build the control and again to find or link it, so the constants keep those
// places in step.
const char *const kKlant = "DebiteurenKortingPerArtikelgroepDebiteurNummerMaskEdit";
const char *const kGroep = "DebiteurenKortingPerArtikelgroepArtikelgroepKodeEdit";
const char *const kKorting = "DebiteurenKortingPerArtikelgroepKortingEdit";

} // namespace

TForm::TOnderhoudKortingPerKlantPerArtikelgroepForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud prijsafspraken per klant/artikelgroep"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    THoofddatamodule *dm = HoofdDataModule;
    GebruikTabel(dm->ArtikelGroepenTabel);
    zoekkeuze::OpenTabel(dm->DebiteurenTabel);

    OnderhoudOpties o;
    o.zoekenKnop = true;
    o.opslaanFoutMelding.clear();
    o.navigatorNaam = QStringLiteral("DebiteurenKortingPerArtikelgroepDBNavigator");
    ZetOnderhoud(dm->DebiteurenKortingPerArtikelgroepTabel, QStringLiteral("DebiteurNummer"), o);
    ZoekenBitBtn->setText(QStringLiteral("  &Zoeken"));

    using namespace onderhoud;
    // Each Paneel or Groep is closed by its own Einde, and the last Einde closes DebiteurPanel. A
    // missing one would put the controls after it in the wrong box.
    BouwVenster(dm->DebiteurenKortingPerArtikelgroepDS,
                {
                    Paneel("DebiteurPanel"),
                    Edit(QStringLiteral("Klantnummer"), kKlant).Breedte(8),
                    Groep("DebiteurGroupBox", QStringLiteral("Debiteur gegevens")),
                    Edit(QStringLiteral("Naam"), "DebiteurNaamEdit")
                        .AlleenLezen()
                        .MetKnop("DebiteurZoekenSpeedButton", QStringLiteral("..."), {}),
                    Edit(QStringLiteral("Adres"), "DebiteurAdresEdit").AlleenLezen(),
                    Edit(QStringLiteral("Woonplaats"), "DebiteurWoonplaatsEdit").AlleenLezen(),
                    Einde(),
                    Groep("ArtikelgroepGroupBox", QStringLiteral("Artikelgroep gegevens")),
                    Edit(QStringLiteral("Artikelgroep"), kGroep)
                        .Breedte(8)
                        .Hoofdletters()
                        .MetLengte(6)
                        .MetKnop("ArtikelgroepZoekenSpeedButton", QStringLiteral("..."), {}),
                    Edit(QStringLiteral("Omschrijving"), "ArtikelgroepenOmschrijvingEdit").AlleenLezen(),
                    Einde(),
                    Groep("KortingGroupBox", QStringLiteral("Korting")),
                    Edit(QStringLiteral("% Korting"), kKorting).Breedte(10),
                    Einde(),
                    Einde(),
                });
    // Veld finds controls by name, so this can't be done before BouwVenster has made them.
    KortingEdit = Veld<QLineEdit>(kKorting);
    KortingEdit->setAlignment(Qt::AlignRight);
    connect(KortingEdit, &QLineEdit::textChanged, this, &TForm::kortingGewijzigd);

    // Hands the base form the names of the customer and group controls, the key field of the
    // group, and the questions asked before a row is added. The %1 in the second question is the
    // place for the group code.
    Koppel({kKlant, "DebiteurZoekenSpeedButton", "DebiteurNaamEdit", "DebiteurAdresEdit", "DebiteurWoonplaatsEdit",
            kGroep, "ArtikelgroepZoekenSpeedButton", "ArtikelgroepenOmschrijvingEdit"},
           {QStringLiteral("ArtikelgroepKode"),
            QStringLiteral("Deze klant komt nog niet voor in de korting per artikelgroep tabel.\r\rAls u voor deze "
                           "klant een korting wilt opgeven \rmoet u deze toevoegen.\r\rWilt u deze nu toevoegen?"),
            QStringLiteral("Voor deze klant komt korting op artikelgroep %1 nog niet voor in de korting per "
                           "artikelgroep tabel.\r\rAls u een korting wilt opgeven voor deze artikelgroep dan \rmoet "
                           "u deze toevoegen.\r\rWilt u deze nu toevoegen?")});
    adjustSize();
    centreOnScreen();
}

TForm::~TOnderhoudKortingPerKlantPerArtikelgroepForm() = default;

QVariant TForm::Kode() const { return KodeEdit->text().trimmed(); }

bool TForm::ToonKode()
{
    // Cleared first, so an empty or unknown code leaves the flag false and the description blank.
    m_groepBestaat = false;
    QString omschrijving;
    const QString kode = KodeEdit->text().trimmed();
    if (!kode.isEmpty()) {
        db::Table *groepen = HoofdDataModule->ArtikelGroepenTabel;
        // Case is ignored, so "ab1" finds a group stored as "AB1". The cursor then stands on that
        // group, and its description can be read.
        if (groepen->locate(QStringLiteral("Kode"), kode, db::LocateCaseInsensitive)) {
            m_groepBestaat = true;
            omschrijving = groepen->fieldByName(QStringLiteral("Omschrijving")).asString();
        }
    }
    OmschrijvingEdit->setText(omschrijving);
    return m_groepBestaat;
}

void TForm::ToonWaarden()
{
    // This fires kortingGewijzigd, which returns at once unless a row is being added or changed.
    KortingEdit->setText(
        kortingperklant::WaardeTekst(Tabel()->fieldByName(QStringLiteral("Korting")).value(), 2));
}

void TForm::LeegWaarden() { KortingEdit->clear(); }

void TForm::SchrijfWaarden(db::Table &rijen)
{
    // Fills the discount and nothing else; the key fields and the post are left to the caller.
    rijen.fieldByName(QStringLiteral("Korting")).setValue(kortingperklant::LeesWaarde(KortingEdit->text()));
}

bool TForm::KiesKode()
{
    db::Table *groepen = HoofdDataModule->ArtikelGroepenTabel;
    const QString kode = KodeEdit->text().trimmed();
    // Puts the table on the typed group first, so the search window can open there. When nothing
    // matches, the window is shown all the same.
    if (!kode.isEmpty())
        groepen->locate(QStringLiteral("Kode"), kode, db::LocateCaseInsensitive);
    if (!zoekkeuze::Toon<TZoekenArtikelGroepForm>(this, groepen))
        return false;
    // The choice comes back as the table's current row, not as a return value. A cancelled search
    // returns earlier and leaves the typed code alone.
    KodeEdit->setText(groepen->fieldByName(QStringLiteral("Kode")).asString());
    return true;
}

void TForm::ZetBesturing()
{
    for (const char *paneel : {"DebiteurPanel"})
        Veld(paneel)->setEnabled(true);
    // While a row is being changed its customer and group are fixed, because together they form
    // the key; the percentage is what can be edited.
    DebiteurNummerEdit->setEnabled(!WijzigModus);
    Veld("DebiteurGroupBox")->setEnabled(!WijzigModus);
    Veld("ArtikelgroepGroupBox")->setEnabled(!WijzigModus);
    // When adding, the discount opens once the group is known to exist, so ToonKode has to run
    // before this.
    Veld("KortingGroupBox")->setEnabled(WijzigModus || (InvoegModus && m_groepBestaat));
    KortingEdit->setEnabled(InModus());
}

void TForm::kortingGewijzigd()
{
    if (!InModus())
        return;
    const QString t = KortingEdit->text().trimmed();
    // These are the beginnings of a number, such as "-" before "-5", and must survive while the
    // user is still typing.
    if (t.isEmpty() || t == QLatin1String(",") || t == QLatin1String("-"))
        return;
    bool ok = false;
    // A trailing comma gets a zero for the test alone: "12," is parsed as "12,0" while the box
    // keeps "12,".
    fmt::parseNumber(t.endsWith(QLatin1Char(',')) ? t + QLatin1Char('0') : t, &ok);
    if (!ok)
        KortingEdit->clear();
}

bool TForm::Controleer()
{
    // Returns false so that a check can report and refuse in one statement; without a field the
    // focus is not moved.
    const auto weiger = [this](QWidget *veld, const QString &melding) {
        Informatie(melding);
        if (veld)
            GaNaar(veld);
        return false;
    };
    if (DebiteurNummerEdit->text().trimmed().isEmpty() || KodeEdit->text().trimmed().isEmpty() ||
        KortingEdit->text().trimmed().isEmpty())
        return weiger(nullptr, QStringLiteral("U moet alle velden invullen."));
    // Comes before the duplicate test below, which dereferences Klant() and so needs a valid
    // customer number.
    if (!KlantBestaat())
        return weiger(DebiteurNummerEdit, QStringLiteral("Er is geen geldig klantnummer ingevoerd!"));
    if (!m_groepBestaat)
        return weiger(KodeEdit, QStringLiteral("Er is geen geldige kode ingevoerd!"));
    // Tested when adding only: for a row being changed the look-up would find that row itself. A
    // null result means the pair is still free.
    if (InvoegModus && !Tabel()
                            ->lookup(QStringLiteral("DebiteurNummer;ArtikelgroepKode"), QVariantList{*Klant(), Kode()},
                                     QStringLiteral("DebiteurNummer"))
                            .isNull())
        return weiger(KodeEdit, QStringLiteral("Voor deze klant en deze Artikelgroep geldt reeds een korting!"));
    return true;
}

void TForm::Zoeken()
{
    // The result of the search window is not used; the screen is refreshed after a cancel too.
    zoekkeuze::Toon<TZoekenKortingPerKlantPerArtikelgroepForm>(this);
    RefreshDataOnScreen();
}

bool TForm::formKeyDown(QKeyEvent *event)
{
    // The decimal sign here is the comma, so a typed point is entered as one at the caret.
    // Returning true keeps the point itself out of the box.
    if (focusWidget() == KortingEdit && event->text() == QLatin1String(".")) {
        KortingEdit->insert(QStringLiteral(","));
        return true;
    }
    return TKortingPerKlantForm::formKeyDown(event);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving for another field reformats; a message box or a list that
    // opens over the window does not leave it.
    if (watched == KortingEdit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        // The rewritten text passes through kortingGewijzigd like typed text.
        if (reden != Qt::ActiveWindowFocusReason && reden != Qt::PopupFocusReason)
            KortingEdit->setText(kortingperklant::HerschrijfGetal(KortingEdit->text(), 2));
    }
    // A click in the customer number takes its whole text.
    if (watched == DebiteurNummerEdit && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, DebiteurNummerEdit, &QLineEdit::selectAll);
    return TKortingPerKlantForm::eventFilter(watched, event);
}

