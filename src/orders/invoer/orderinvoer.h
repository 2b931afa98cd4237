#pragma once
// Entering or changing one order, without a window, on the editing unit
// (the mode, the header's record lock, the reserved number, the two cached
// tables applied together). The header is typed first; the header step
// checks it, writes it from the typed fields and the
// customer's row (HoofdInvoer), reserves a new order's number and posts the
// header into the cache. From then on the lines are written against one
// order header (RegelKop) that this class holds: the rows never ask the
// window back. Saving applies header and lines in one transaction; cancel
// drops both caches and gives a reserved number back while it is still the
// last one issued.
//
// The customers and the company record are read through cursors of this
// class, so the data module's tables stay as other windows left them; the
// order tables are the window's own (cached, the lines a detail of the
// header, filtered as the window shows them).

#include "core/algemeen/bewerking.h"
#include "core/algemeen/knopbesluit.h"
#include "orders/orderstatus.h"
#include "orders/invoer/regelbewerking.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Database;
class Dataset;
class Table;
} // namespace db

namespace orders {

// The header as the window's fields hold it.
struct HoofdInvoer {
    QDate orderDatum;
    QDate afleverDatum;
    QString produktieNummer; // the batch as typed
    QString debiteurNummer;  // the customer number as typed
    QString vervoer;         // "Afhalen", "Brengen", or anything else typed
    QString tijd;
    QString locatie;
    // The name and address fields: typed for a walk-in customer.
    QString naam, naam2, adres, postcode, woonplaats;
};

// The header step's checks, in their order; `veld` is where the focus goes
// (Bezet: the company's record is in use, no field).
struct HoofdWeigering {
    enum Veld { Geen, Klant, OrderDatum, AfleverDatum, Vervoer, Bezet };
    Veld veld = Geen;
    QString melding;
    explicit operator bool() const { return veld != Geen; }
};

inline const QString KlantOnjuistMelding = QStringLiteral("Het ingevoerde klantnummer is onjuist!");
inline const QString DatumOngeldigMelding = QStringLiteral("De door u ingevoerde datum is ongeldig!");
inline const QString DatumVolgordeMelding = QStringLiteral(
    "De door u ingevoerde orderdatum is groter dan de afleverdatum!\rDat kan niet! Voer alsnog de juiste orderdatum in.");
inline const QString VervoerMelding = QStringLiteral("A/B moet zijn Afhalen of Brengen");
inline const QString KoppelingFoutMelding =
    QStringLiteral("Er is een fout aangetroffen in de database (koppeling tussen OrdHg en OrdRg).");
inline const QString KlantnummerOngeldigMelding = QStringLiteral("Het klantnummer is ongeldig!");
inline const QString GeenGegevensMelding = QStringLiteral("Er zijn geen gegevens ingevoerd");
inline const QString KassaOrderMelding =
    QStringLiteral("Let op! \rDeze order is geimporteerd van de kassa.\rVoor een goede werking van de "
                   "kassakoppeling is het niet verstandig deze order te verwijderen!");
inline const QString VerwijderVraag = QStringLiteral("Wilt u deze Order verwijderen?");
inline const QString NieuwePrijzenVraag = QStringLiteral("Artikelprijzen opnieuw ophalen ?");
inline const QString StandaardBestellingenVraag =
    QStringLiteral("Wilt U de Standaard-bestellingen voor deze klant ophalen ?");
inline const QString KontanteFaktuurMelding = QStringLiteral(
    "Deze klant moet een kontante factuur hebben. Druk op OK om de factuur nu af te drukken.");

using bewerking::KnopBesluit;

// A save: the sortings that could not be split (told first), the error of
// a failed write (the order stays in the caches and the mode), and the
// order saved, with whether its cash invoice is printed at once.
struct OpslagUitkomst {
    QStringList meldingen;
    QString fout;
    int orderNummer = 0;
    QDate afleverDatum;
    bool kontant = false;
};

// The customer number must be a whole number, both dates valid (a date that
// is no date would only fail later, in the price rule), the order date not
// after the delivery date, A/B "Afhalen", "Brengen" or empty (any case), and
// the customer known (`klantBestaat`, asked only when all else holds).
HoofdWeigering ControleerHoofd(const HoofdInvoer &invoer, const std::function<bool(int)> &klantBestaat);

// Writes the header's fields from the typed header and the customer's row.
// A walk-in customer (PassantKeuze "J") gets both addresses, the invoice
// (Lum...) and the delivery one (Zarn...), as typed; any other customer the
// invoice address from its own and the delivery address from its delivery
// fields, street and house number as one line of at most 40. The customer's
// flags come along; A/B is stored only when it reads "Afhalen" or "Brengen".
void SchrijfHoofd(db::Dataset &hoofd, const db::Dataset &klant, const HoofdInvoer &invoer);

// What the lines take from a stored header: number, delivery date, customer
// and the customer flags as the header holds them; `status` for new lines.
OrderKop KopVanHoofd(db::Dataset &hoofd, int status);

// The customer's current flags that decide the start status.
KlantKeuzes KeuzesVan(const db::Dataset &klant);

class OrderInvoer {
public:
    // `zarn` the company's database, `bedrijven` the company list with the
    // order counter of company `bedrijfsNummer`; `hoofd` and `regels` the
    // window's order tables.
    OrderInvoer(db::Database &zarn, db::Database &bedrijven, int bedrijfsNummer, db::Table &hoofd, db::Table &regels);
    ~OrderInvoer();
    OrderInvoer(const OrderInvoer &) = delete;
    OrderInvoer &operator=(const OrderInvoer &) = delete;

    // The mode, the header's lock and the close refusal.
    bewerking::Bewerking &Bewerking() { return m_bewerking; }
    const bewerking::Bewerking &Bewerking() const { return m_bewerking; }
    // The number reserved for the new order (once, by its header step).
    bool NummerGereserveerd() const { return m_bewerking.GereserveerdNummer().has_value(); }
    int GereserveerdOrderNummer() const { return m_bewerking.GereserveerdNummer().value_or(0); }
    // The status the lines of the order being entered or changed start with.
    int BeginStatus = 0;
    // The new order's header is posted into the cache (the header step ran).
    bool HoofdInCache() const { return m_hoofdInCache; }

    // The orders the window shows (not yet processed) on their number, the
    // lines it shows (no component lines), open, on the last order; closing
    // lifts both filters again.
    void OpenTabellen();
    void SluitTabellen();
    // After a cancel: both tables read anew, on the last order when the
    // current one is gone.
    void Herlees();
    // After a save: read anew (the invoicing run may have moved the order
    // on) and on order `nummer`.
    void HerleesOrder(int nummer);

    // A number typed in the window's number field: nullopt for text that is
    // no number; else the number, and `getoond` when the shown orders moved
    // to that order (one they do not show leaves them where they are).
    std::optional<int> ZoekOrder(const QString &tekst, bool &getoond);
    // The shown order's status as the window names it; empty without orders.
    QString StatusTekst() const;

    // The order header the line rows write against.
    const OrderKop &RegelKop() const { return m_kop; }
    // The order shown while browsing: the lines' header is the stored one.
    void ToonKop();

    // The customer of `nummer` through this class's cursor; null when unknown.
    const db::Dataset *Klant(int nummer);
    // The company's record, read anew (for the lock probe before a number is
    // reserved); null when the company list lacks it.
    db::Table *BedrijfsRecord();
    // LaatsteOrderNummer + 1 as the company record stands: a preview only.
    int VoorbeeldNummer();
    // The customer of the number as typed; null for none, and the message
    // for text that is no number.
    const db::Dataset *GetyptKlant(const QString &tekst, QString &melding);

    // "&Wijzigen" and "&Verwijderen" on the shown order: an empty table is
    // refused, a change as Wijzigbaar decides, a till order's delete warned.
    KnopBesluit VoorWijzigen();
    KnopBesluit VoorVerwijderen();

    // The header step's checks: the company's record free (for the number),
    // then ControleerHoofd. The customer's row, or null and the refusal.
    const db::Dataset *ControleerHoofdStap(const HoofdInvoer &invoer, HoofdWeigering &weigering);
    // Asked before the header step of a change.
    std::optional<QString> PrijzenVraag() const;
    // The header step after its checks: while changing the lines first
    // (WerkRegelsBij), then SchrijfHoofdStap.
    void HoofdStap(const HoofdInvoer &invoer, const db::Dataset &klant, bool nieuwePrijzen);
    // After a new order's first header step, when its customer has
    // standard orders: the question whether to take them over.
    std::optional<QString> StandaardVraag();

    // A new order: the mode, then `naModus`; its header is written by the
    // header step.
    void Nieuw(const std::function<void()> &naModus);
    // A change of the shown stored order: BeginStatus from its customer's
    // current flags, and whether the change may begin.
    WijzigBesluit Wijzigbaar();
    // The change begins once the header's lock is taken (else the refusal
    // to show): an order that had left status 1 goes back to 1 in the
    // cache, every line, component lines too, to BeginStatus; then the
    // mode and `naModus`.
    std::optional<QString> Wijzig(const std::function<void()> &naModus);

    // The header step's changes of the lines, while changing: every line gets
    // the customer's number, the delivery date and the customer's choices,
    // and with `nieuwePrijzen` (not sortings or text lines) the price rule's
    // price and discount.
    void WerkRegelsBij(const db::Dataset &klant, const QDate &lever, bool nieuwePrijzen);
    // The header step's write: a new order's one header (appended once,
    // also when the step is repeated after an error) or the changed one,
    // BeginStatus from the customer, a new order's number reserved once,
    // and the header posted into the cache. Afterwards RegelKop is this
    // header. An error cancels the header's edit and goes on.
    void SchrijfHoofdStap(const HoofdInvoer &invoer, const db::Dataset &klant);

    // The customer's standard orders, for a new order's first header step.
    bool HeeftStandaardBestellingen();
    // Each standard order as a line for the delivery day's quantity; an
    // article removed since is passed over without leaving a gap.
    void NeemStandaardBestellingenOver(RegelBewerking &bewerking);

    // Saving: every line takes the header's status, the lines are tidied and
    // every sorting split anew (what could not be split goes to `meldingen`),
    // then header and lines are applied in one transaction and the mode
    // ends. An error goes on and leaves the order in the caches and the mode.
    void PasToe(RegelBewerking &bewerking, QStringList &meldingen);
    // "&Opslaan": PasToe with its messages and error as one outcome.
    OpslagUitkomst Opslaan(RegelBewerking &bewerking);
    // The cash customer's invoice of the order just saved, by the invoicing
    // run (through cursors of its own); the error text when it failed.
    std::optional<QString> DrukKontanteFaktuurAf(const OpslagUitkomst &opslag, const QDate &vandaag);
    // Cancel: the mode ends, `naModus` runs, both caches are dropped and a
    // new order's reserved number is given back while it is still the last
    // one issued (an error of that goes on).
    void Annuleer(const std::function<void()> &naModus = {});
    // Deletes the shown order, its lines with it, under the header's lock
    // (else the refusal to show): in the caches first, a line of another
    // order skipped and told through `fout`, then applied; then on the last
    // order. An error of either drops both caches and the lock, and goes on.
    std::optional<QString> Verwijder(const std::function<void(const QString &)> &fout);

private:
    void TerugNaarIngevoerd();
    // Each line of the shown order (the line filter lifted) through `doe`.
    void VoorAlleRegels(const std::function<void(db::Dataset &)> &doe);

    db::Database &m_zarn;
    db::Database &m_bedrijven;
    int m_bedrijfsNummer;
    db::Table &m_hoofd;
    db::Table &m_regels;
    bewerking::Bewerking m_bewerking;
    std::unique_ptr<db::Table> m_klanten;
    std::unique_ptr<db::Table> m_bedrijf;
    bool m_hoofdInCache = false;
    // The header step running is a new order's first.
    bool m_eersteStap = false;
    OrderKop m_kop;
};

} // namespace orders
