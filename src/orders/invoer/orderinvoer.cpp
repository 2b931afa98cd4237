/*
 * Holds the rules of order entry apart from the window: checking a typed header, writing it with
 * the customer's data, repricing lines, and saving, cancelling or deleting an order. Nieuw() or
 * Wijzig() starts a mode, ControleerHoofdStap() and HoofdStap() check and post the header, the
 * lines follow, and Opslaan() or Annuleer() finishes. Header and lines are registered with
 * m_bewerking as one cache, so their changes are applied or dropped together. Between the steps
 * m_kop, BeginStatus, m_hoofdInCache and m_eersteStap carry the state.
 */
#include "orders/invoer/orderinvoer.h"

#include "catalogue/prijsregel/klantprijsregel.h"
#include "core/start/fouttekst.h"
#include "orders/faktureringsdienst.h"
#include "orders/ordernummers.h"
#include "orders/invoer/orderopslag.h"
#include "orders/invoer/standaardaantal.h"
#include "platform/db/db.h"

#include <QScopeGuard>

namespace orders {

namespace {

QString Veld(const db::Dataset &t, const char *naam) { return t.fieldByName(QString::fromLatin1(naam)).asString(); }

// toInt() also fails on empty text and on values beyond the int range, so a false `ok` covers
// those as well as letters.
int Getal(const QString &tekst, bool *ok)
{
    return tekst.trimmed().toInt(ok);
}

} // namespace

// Returns the first objection found, with the field it concerns. The customer is looked up last,
// so the table is not searched for a header that already fails on its own values.
HoofdWeigering ControleerHoofd(const HoofdInvoer &invoer, const std::function<bool(int)> &klantBestaat)
{
    bool ok = false;
    const int klant = Getal(invoer.debiteurNummer, &ok);
    if (!ok)
        return {HoofdWeigering::Klant, KlantOnjuistMelding};
    if (!invoer.orderDatum.isValid())
        return {HoofdWeigering::OrderDatum, DatumOngeldigMelding};
    if (!invoer.afleverDatum.isValid())
        return {HoofdWeigering::AfleverDatum, DatumOngeldigMelding};
    // Delivery on the order date itself is allowed: ordered and delivered on the 10th passes,
    // delivery on the 9th is refused.
    if (invoer.afleverDatum < invoer.orderDatum)
        return {HoofdWeigering::OrderDatum, DatumVolgordeMelding};
    const QString ab = invoer.vervoer.toUpper();
    if (!ab.isEmpty() && ab != QLatin1String("AFHALEN") && ab != QLatin1String("BRENGEN"))
        return {HoofdWeigering::Vervoer, VervoerMelding};
    // Without a lookup function no customer can be confirmed, so that counts as an unknown
    // customer.
    if (!klantBestaat || !klantBestaat(klant))
        return {HoofdWeigering::Klant, KlantOnjuistMelding};
    // A default refusal stands for no objection; ControleerHoofdStap() tests it as a condition.
    return {};
}

// Expects `h` to be in insert or edit state and does not post. The order number and the status are
// left to SchrijfHoofdStap().
void SchrijfHoofd(db::Dataset &h, const db::Dataset &k, const HoofdInvoer &invoer)
{
    auto zet = [&](const char *veld, const QString &waarde) { h.fieldByName(QString::fromLatin1(veld)).setAsString(waarde); };
    h.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(k.fieldByName(QStringLiteral("DebiteurNummer")).asInteger());
    h.fieldByName(QStringLiteral("OrderDatum")).setAsDate(invoer.orderDatum);
    h.fieldByName(QStringLiteral("AfleverDatum")).setAsDate(invoer.afleverDatum);
    // Empty or non-numeric text is stored as 0, which is what toInt() returns when it fails.
    h.fieldByName(QStringLiteral("ProduktieNummer")).setAsInteger(invoer.produktieNummer.trimmed().toInt());
    h.fieldByName(QStringLiteral("RouteKode")).setAsInteger(k.fieldByName(QStringLiteral("RouteKode")).asInteger());
    h.fieldByName(QStringLiteral("RouteVolgnummer")).setAsInteger(k.fieldByName(QStringLiteral("VolgNummerInRoute")).asInteger());
    zet("PassantKeuze", Veld(k, "PassantKeuze"));
    // With PassantKeuze set, the typed name and address go into both the Lum and the Zarn fields.
    // Otherwise nothing typed is used: Lum takes the customer's Debiteur address and Zarn the
    // Aflever address.
    if (IsJa(Veld(k, "PassantKeuze"))) {
        for (const char *voor : {"Lum", "Zarn"}) {
            const QString p = QString::fromLatin1(voor);
            h.fieldByName(p + "DebiteurNaam").setAsString(invoer.naam);
            h.fieldByName(p + "DebiteurNaam2").setAsString(invoer.naam2);
            h.fieldByName(p + "DebiteurAdres").setAsString(invoer.adres);
            h.fieldByName(p + "DebiteurPostcode").setAsString(invoer.postcode);
            h.fieldByName(p + "DebiteurWoonplaats").setAsString(invoer.woonplaats);
        }
    } else {
        // Street, one space and house number, cut to 40 characters where they are written: a
        // street of 37 characters with number 12 fits exactly, and whatever goes beyond is lost
        // from the end.
        const QString adres = Veld(k, "DebiteurStraatnaam") + u' ' + Veld(k, "DebiteurHuisnummer");
        const QString aflever = Veld(k, "AfleverStraatnaam") + u' ' + Veld(k, "AfleverHuisnummer");
        zet("LumDebiteurNaam", Veld(k, "DebiteurNaam"));
        zet("LumDebiteurNaam2", Veld(k, "DebiteurNaam2"));
        zet("LumDebiteurAdres", adres.left(40));
        zet("LumDebiteurPostcode", Veld(k, "DebiteurPostcode"));
        zet("LumDebiteurWoonplaats", Veld(k, "DebiteurWoonplaats"));
        zet("ZarnDebiteurNaam", Veld(k, "AfleverNaam"));
        zet("ZarnDebiteurNaam2", Veld(k, "AfleverNaam2"));
        zet("ZarnDebiteurAdres", aflever.left(40));
        zet("ZarnDebiteurPostcode", Veld(k, "AfleverPostcode"));
        zet("ZarnDebiteurWoonplaats", Veld(k, "AfleverWoonplaats"));
    }
    // The order keeps its own copy of these choices, so a later change to the customer leaves it
    // as it was. Wijzigbaar() passes some of the order's copies on together with the customer's
    // present ones.
    for (const char *veld : {"KontantKeuze", "FaktuurKode", "KortingKeuze", "RetourKeuze", "AfleverBonKeuze",
                             "BestelBonKeuze", "PrijsOpABKeuze"})
        zet(veld, Veld(k, veld));
    if (invoer.vervoer == QLatin1String("Afhalen"))
        zet("AfhalenOfBrengenKeuze", Afhalen);
    else if (invoer.vervoer == QLatin1String("Brengen"))
        zet("AfhalenOfBrengenKeuze", Brengen);
    zet("Tijd", invoer.tijd);
    zet("KassaLocatie", invoer.locatie);
}

// The status comes from the caller and not from the record. A closed or empty table gives a header
// with that status and nothing else filled in.
OrderKop KopVanHoofd(db::Dataset &hoofd, int status)
{
    OrderKop kop;
    kop.status = status;
    if (!hoofd.active() || hoofd.isEmpty())
        return kop;
    kop.orderNummer = hoofd.fieldByName(QStringLiteral("OrderNummer")).asInteger();
    kop.afleverDatum = hoofd.fieldByName(QStringLiteral("AfleverDatum")).asDate();
    kop.debiteurNummer = hoofd.fieldByName(QStringLiteral("DebiteurNummer")).asInteger();
    for (const QString &vlag : KlantVlaggen)
        kop.vlaggen.insert(vlag, hoofd.fieldByName(vlag).asString());
    return kop;
}

KlantKeuzes KeuzesVan(const db::Dataset &klant)
{
    // Filled by position: as all four values are strings, reordering the members of KlantKeuzes
    // would swap them without a compile error.
    return {Veld(klant, "KontantKeuze"), Veld(klant, "FaktuurKode"), Veld(klant, "BestelBonKeuze"),
            Veld(klant, "AfleverBonKeuze")};
}

OrderInvoer::OrderInvoer(db::Database &zarn, db::Database &bedrijven, int bedrijfsNummer, db::Table &hoofd,
                         db::Table &regels)
    : m_zarn(zarn), m_bedrijven(bedrijven), m_bedrijfsNummer(bedrijfsNummer), m_hoofd(hoofd), m_regels(regels),
      m_bewerking(&hoofd), m_klanten(std::make_unique<db::Table>(&zarn, QStringLiteral("debavl.DB"))),
      m_bedrijf(std::make_unique<db::Table>(&bedrijven, BedrijfsKonstantenTabelNaam))
{
    m_bewerking.ZetCache(&zarn, {&hoofd, &regels});
    m_bewerking.ZetSluitWeigering(QStringLiteral("U heeft deze order nog niet opgeslagen"));
    m_klanten->setIndexFieldNames(QStringLiteral("DebiteurNummer"));
    m_bedrijf->setIndexFieldNames(QStringLiteral("Nummer"));
}

OrderInvoer::~OrderInvoer() = default;

void OrderInvoer::OpenTabellen()
{
    m_hoofd.setIndexFieldNames(QStringLiteral("OrderNummer"));
    // The filters are set before opening, so the first read already leaves out orders with status
    // 4 and up.
    m_hoofd.setFilter(QStringLiteral("Status < 4"));
    m_hoofd.setFiltered(true);
    m_regels.setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
    // Lines of other types still belong to the order though they are not shown; VoorAlleRegels()
    // and Verwijder() lift this filter to reach them.
    m_regels.setFilter(QStringLiteral("Type = 'N' OR Type = 'S' OR Type = 'T'"));
    m_regels.setFiltered(true);
    // On the last order without reading the first ones (on a server those
    // of a filter that skips the processed orders were a scan of them all),
    // then its lines.
    m_hoofd.openOnLast();
    if (!m_regels.active())
        m_regels.open();
}

void OrderInvoer::SluitTabellen()
{
    // Closed first: lifting a filter of an open table reads it again.
    for (db::Table *t : {&m_regels, &m_hoofd})
        if (t->active())
            t->close();
    m_hoofd.setFiltered(false);
    m_regels.setFiltered(false);
}

void OrderInvoer::Herlees()
{
    m_hoofd.refresh();
    m_regels.refresh();
    // The order that was current may be gone after the refresh, leaving the table past its end;
    // the last order is then made current.
    if (!m_hoofd.isEmpty() && m_hoofd.eof())
        m_hoofd.last();
}

void OrderInvoer::HerleesOrder(int nummer)
{
    m_hoofd.refresh();
    m_hoofd.findKey({nummer});
}

// There are two answers: no value means the text is not a number, while `getoond` tells whether
// the order was found and made current. For text that is no number `getoond` keeps the value it
// had.
std::optional<int> OrderInvoer::ZoekOrder(const QString &tekst, bool &getoond)
{
    bool ok = false;
    const int nummer = tekst.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    getoond = m_hoofd.findKey({nummer});
    return nummer;
}

QString OrderInvoer::StatusTekst() const
{
    return m_hoofd.isEmpty() ? QString() : orders::StatusTekst(m_hoofd.fieldByName(QStringLiteral("Status")).asInteger());
}

void OrderInvoer::ToonKop() { m_kop = KopVanHoofd(m_hoofd, BeginStatus); }

// Returns the shared customer table placed on the record, not a copy. The next call moves that
// same table, so a result must be used before another customer is looked up.
const db::Dataset *OrderInvoer::Klant(int nummer)
{
    if (!m_klanten->active())
        m_klanten->open();
    return m_klanten->findKey({nummer}) ? m_klanten.get() : nullptr;
}

db::Table *OrderInvoer::BedrijfsRecord()
{
    if (!m_bedrijf->active())
        m_bedrijf->open();
    // Read anew on every call, because the order counter in this record can be raised from another
    // PC.
    m_bedrijf->refresh();
    return m_bedrijf->findKey({m_bedrijfsNummer}) ? m_bedrijf.get() : nullptr;
}

int OrderInvoer::VoorbeeldNummer()
{
    // Reserves nothing: a last number of 1200 gives 1201, and another PC may still take it. A
    // missing company record gives 0, which the window treats as no number to show.
    const db::Table *bedrijf = BedrijfsRecord();
    return bedrijf ? bedrijf->fieldByName(QStringLiteral("LaatsteOrderNummer")).asInteger() + 1 : 0;
}

const db::Dataset *OrderInvoer::GetyptKlant(const QString &tekst, QString &melding)
{
    const QString t = tekst.trimmed();
    bool ok = false;
    const int nummer = t.toInt(&ok);
    // Empty text gives no customer and no message; `abc` gives the message. In other cases
    // `melding` is not written, so the caller has to pass it in empty.
    if (!t.isEmpty() && !ok)
        melding = KlantnummerOngeldigMelding;
    return ok ? Klant(nummer) : nullptr;
}

KnopBesluit OrderInvoer::VoorWijzigen()
{
    KnopBesluit b;
    if (m_hoofd.isEmpty()) {
        b.weigering = GeenGegevensMelding;
        return b;
    }
    // Three outcomes: a refusal marked as an error, a question for the user, or neither, in which
    // case the change can go ahead.
    const WijzigBesluit besluit = Wijzigbaar();
    if (besluit.soort == WijzigBesluit::Geweigerd) {
        b.weigering = besluit.tekst;
        b.fout = true;
    } else if (besluit.soort == WijzigBesluit::Vragen) {
        b.vraag = besluit.tekst;
    }
    return b;
}

KnopBesluit OrderInvoer::VoorVerwijderen()
{
    KnopBesluit b;
    if (m_hoofd.isEmpty()) {
        b.weigering = GeenGegevensMelding;
        return b;
    }
    // The warning is set beside the delete question and does not replace it.
    if (m_hoofd.fieldByName(QStringLiteral("UitKassa")).asBoolean())
        b.waarschuwing = KassaOrderMelding;
    b.vraag = VerwijderVraag;
    return b;
}

const db::Dataset *OrderInvoer::ControleerHoofdStap(const HoofdInvoer &invoer, HoofdWeigering &weigering)
{
    // The order counter lives in the company record, so its lock is tried first and a busy record
    // is reported before anything is written. If the record is missing, this check is skipped.
    if (db::Table *bedrijf = BedrijfsRecord()) {
        if (const auto bezet = bewerking::ProbeerSlot(*bedrijf)) {
            weigering = {HoofdWeigering::Bezet, *bezet};
            return nullptr;
        }
    }
    const db::Dataset *klant = nullptr;
    // The callback also keeps the record it finds. The check cannot pass without a successful
    // lookup, so an empty refusal means that `klant` is set.
    weigering = ControleerHoofd(invoer, [&](int nummer) {
        klant = Klant(nummer);
        return klant != nullptr;
    });
    return weigering ? nullptr : klant;
}

std::optional<QString> OrderInvoer::PrijzenVraag() const
{
    // Repricing concerns the lines an order already has, and HoofdStap() updates lines in this
    // mode only.
    if (m_bewerking.WijzigModus())
        return NieuwePrijzenVraag;
    return std::nullopt;
}

void OrderInvoer::HoofdStap(const HoofdInvoer &invoer, const db::Dataset &klant, bool nieuwePrijzen)
{
    // Only a new order's first header step offers its standard orders.
    m_eersteStap = m_bewerking.InvoegModus() && !m_hoofdInCache;
    // The lines go before the header: WerkRegelsBij() reads the stored KortingKeuze, which
    // SchrijfHoofdStap() then overwrites with the customer's.
    if (m_bewerking.WijzigModus())
        WerkRegelsBij(klant, invoer.afleverDatum, nieuwePrijzen);
    // Repeated after an error, a new order keeps its one header and number.
    SchrijfHoofdStap(invoer, klant);
}

std::optional<QString> OrderInvoer::StandaardVraag()
{
    if (m_eersteStap && HeeftStandaardBestellingen())
        return StandaardBestellingenVraag;
    return std::nullopt;
}

void OrderInvoer::Nieuw(const std::function<void()> &naModus)
{
    // Must be false when a new order starts: left true, the header step would edit the order that
    // happens to be current where it should append one.
    m_hoofdInCache = false;
    m_bewerking.Nieuw(naModus, false);
}

WijzigBesluit OrderInvoer::Wijzigbaar()
{
    // An order at Ingevoerd may be changed straight away, and BeginStatus is left alone. For any
    // other status BeginStatus is worked out here, ready for TerugNaarIngevoerd().
    const int status = m_hoofd.fieldByName(QStringLiteral("Status")).asInteger();
    if (status == Ingevoerd)
        return {};
    KlantKeuzes klant;
    // If the customer no longer exists, the choices stay at their defaults and the decision is
    // made with those.
    if (const db::Dataset *k = Klant(m_hoofd.fieldByName(QStringLiteral("DebiteurNummer")).asInteger()))
        klant = KeuzesVan(*k);
    BeginStatus = StartStatus(klant);
    return WijzigingToegestaan(status, Veld(m_hoofd, "FaktuurKode"), Veld(m_hoofd, "AfleverBonKeuze"),
                               Veld(m_hoofd, "BestelBonKeuze"), klant);
}

std::optional<QString> OrderInvoer::Wijzig(const std::function<void()> &naModus)
{
    const bool terug = m_hoofd.fieldByName(QStringLiteral("Status")).asInteger() != Ingevoerd;
    // Setting the order back happens in the callback and not before the call, since Wijzig() may
    // still refuse. The caller's own callback comes last, when the records have been changed.
    return m_bewerking.Wijzig([&] {
        if (terug)
            TerugNaarIngevoerd();
        if (naModus)
            naModus();
    });
}

void OrderInvoer::TerugNaarIngevoerd()
{
    // The header goes back to Ingevoerd while the lines get BeginStatus. The next header step
    // gives the header BeginStatus too, and PasToe() makes the lines equal to it on saving.
    m_hoofd.edit();
    m_hoofd.fieldByName(QStringLiteral("Status")).setAsInteger(Ingevoerd);
    m_hoofd.post();
    const int status = BeginStatus;
    VoorAlleRegels([status](db::Dataset &r) { r.fieldByName(QStringLiteral("Status")).setAsInteger(status); });
}

// Checks no order number, so it relies on m_regels holding just the current order's lines. `doe`
// should leave the index fields alone: a post that moves a line within the index could make the
// loop skip or repeat one. The table's position is not restored.
void OrderInvoer::VoorAlleRegels(const std::function<void(db::Dataset &)> &doe)
{
    m_regels.setFiltered(false);
    // Puts the filter back on every way out, also when an edit or a post throws.
    const auto terug = qScopeGuard([this] { m_regels.setFiltered(true); });
    for (m_regels.first(); !m_regels.eof(); m_regels.next()) {
        m_regels.edit();
        doe(m_regels);
        m_regels.post();
    }
}

void OrderInvoer::WerkRegelsBij(const db::Dataset &k, const QDate &lever, bool nieuwePrijzen)
{
    if (m_regels.isEmpty())
        return;
    const int klant = k.fieldByName(QStringLiteral("DebiteurNummer")).asInteger();
    // The order's discount flag as stored before this step.
    const QString korting = Veld(m_hoofd, "KortingKeuze");
    std::unique_ptr<prijsregel::KlantPrijsRegel> regel;
    // Without new prices `regel` stays null, and the loop below leaves Prijs and Korting as they
    // were.
    if (nieuwePrijzen)
        regel = std::make_unique<prijsregel::KlantPrijsRegel>(m_zarn);
    VoorAlleRegels([&](db::Dataset &r) {
        r.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(klant);
        r.fieldByName(QStringLiteral("AfleverDatum")).setAsDate(lever);
        for (const QString &vlag : KlantVlaggen)
            r.fieldByName(vlag).setAsString(k.fieldByName(vlag).asString());
        const QString type = Veld(r, "Type");
        // Customer, delivery date and flags are updated in every line, but lines of type
        // RegelSortering and RegelTekst are not repriced.
        if (regel && type != RegelSortering && type != RegelTekst) {
            const auto pk = regel->BepaalPrijsEnKorting(r.fieldByName(QStringLiteral("ArtikelKode")).asInteger(), klant,
                                                        korting, lever);
            r.fieldByName(QStringLiteral("Prijs")).setAsFloat(pk.prijs);
            r.fieldByName(QStringLiteral("Korting")).setAsFloat(pk.korting);
        }
    });
}

void OrderInvoer::SchrijfHoofdStap(const HoofdInvoer &invoer, const db::Dataset &klant)
{
    const bool nieuw = m_bewerking.InvoegModus();
    try {
        if (nieuw && !m_hoofdInCache)
            m_hoofd.append();
        else
            m_hoofd.edit();
        SchrijfHoofd(m_hoofd, klant, invoer);
        BeginStatus = StartStatus(KeuzesVan(klant));
        if (nieuw) {
            // The first function takes a number from the counter, the second gives one back, so
            // m_bewerking can return the number when the order is dropped.
            const int nummer = m_bewerking.ReserveerNummer(
                [this] { return ReserveerOrderNummer(m_bedrijven, m_bedrijfsNummer, m_zarn); },
                [this](int n) { GeefOrderNummerTerug(m_bedrijven, m_bedrijfsNummer, n); });
            m_hoofd.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(nummer);
        }
        m_hoofd.fieldByName(QStringLiteral("Status")).setAsInteger(BeginStatus);
        m_hoofd.post();
        // Set only after the post has succeeded: if anything before it throws, no header is in the
        // cache and the repeated step has to append again.
        if (nieuw)
            m_hoofdInCache = true;
    } catch (...) {
        // Takes the table out of insert or edit state so the step can be repeated, then lets the
        // error travel on to the caller.
        if (m_hoofd.state() == db::DatasetState::Insert || m_hoofd.state() == db::DatasetState::Edit)
            m_hoofd.cancel();
        throw;
    }
    // Taken from the posted record, because the standard orders read their customer and delivery
    // date from m_kop.
    m_kop = KopVanHoofd(m_hoofd, BeginStatus);
}

bool OrderInvoer::HeeftStandaardBestellingen()
{
    db::Table standaard(&m_zarn, QStringLiteral("stdbst.db"));
    standaard.setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelKode"));
    standaard.open();
    // The range names just the first index field, so the same number at both ends selects all
    // articles of that customer.
    standaard.setRange({m_kop.debiteurNummer}, {m_kop.debiteurNummer});
    return !standaard.isEmpty();
}

void OrderInvoer::NeemStandaardBestellingenOver(RegelBewerking &bewerking)
{
    db::Table standaard(&m_zarn, QStringLiteral("stdbst.db"));
    standaard.setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelKode"));
    standaard.open();
    standaard.setRange({m_kop.debiteurNummer}, {m_kop.debiteurNummer});
    const QString dag = StandaardDagNaam(m_kop.afleverDatum);
    // Reads a quantity column of the current standard order by name, so BepaalStandaardAantal()
    // can choose the column without knowing the table.
    auto veld = [&standaard](const QString &naam) { return standaard.fieldByName(naam).asFloat(); };
    // Starts at 1 because this follows a new order's first header step, when it has no lines. The
    // number rises only for a line that was really added: if the second of three is not, the
    // others become 1 and 2.
    int nummer = 1;
    for (standaard.first(); !standaard.eof(); standaard.next()) {
        const int kode = standaard.fieldByName(QStringLiteral("ArtikelKode")).asInteger();
        const double aantal = BepaalStandaardAantal(dag, m_kop.afleverDatum, veld);
        if (bewerking.VoegStandaardRegelToe(m_kop, nummer, kode, aantal))
            ++nummer;
    }
}

void OrderInvoer::PasToe(RegelBewerking &bewerking, QStringList &meldingen)
{
    // Every line takes the header's status, so a changed order keeps none behind.
    const int status = m_hoofd.fieldByName(QStringLiteral("Status")).asInteger();
    VoorAlleRegels([status](db::Dataset &r) { r.fieldByName(QStringLiteral("Status")).setAsInteger(status); });
    const OrderKop kop = m_kop;
    // Tidying up comes before the cache is applied, so its changes are written along with the
    // order. Objections from splitting a sorting are collected as text and do not stop the save.
    RuimRegelsOp(m_regels, [&](int k, int, int sortering, qint64 aantal, const QString &brc) {
        const QString melding = bewerking.SorteringUitsplitsen(kop, k, sortering, aantal, brc);
        if (!melding.isEmpty())
            meldingen << melding;
    });
    // The order matters: if applying throws, the mode is not ended and m_hoofdInCache stays true,
    // so the same order can be saved again or cancelled.
    m_bewerking.PasToe();
    m_bewerking.Opgeslagen();
    m_hoofdInCache = false;
}

OpslagUitkomst OrderInvoer::Opslaan(RegelBewerking &bewerking)
{
    OpslagUitkomst u;
    // Noted before the write, because the window needs these values afterwards for the invoice and
    // for finding the order again.
    u.orderNummer = m_hoofd.fieldByName(QStringLiteral("OrderNummer")).asInteger();
    u.afleverDatum = m_hoofd.fieldByName(QStringLiteral("AfleverDatum")).asDate();
    u.kontant = IsJa(Veld(m_hoofd, "KontantKeuze"));
    try {
        // Messages go straight into the result, so those gathered before an error are kept. An
        // empty `fout` tells the caller that the order was stored.
        PasToe(bewerking, u.meldingen);
    } catch (const std::exception &e) {
        u.fout = exceptionMessage(e);
    }
    return u;
}

std::optional<QString> OrderInvoer::DrukKontanteFaktuurAf(const OpslagUitkomst &opslag, const QDate &vandaag)
{
    try {
        // The service is asked for at the moment of printing, so one installed after this object
        // was made is used as well. Errors come back as text, since the order itself is already
        // saved.
        Fakturering().DrukKontanteFaktuurAf(opslag.orderNummer, opslag.afleverDatum, vandaag);
    } catch (const std::exception &e) {
        return exceptionMessage(e);
    }
    return std::nullopt;
}

void OrderInvoer::Annuleer(const std::function<void()> &naModus)
{
    m_hoofdInCache = false;
    m_bewerking.Annuleer(naModus);
}

std::optional<QString> OrderInvoer::Verwijder(const std::function<void(const QString &)> &fout)
{
    // Without the lock nothing is touched, and the refusal text goes back to the caller.
    if (auto weigering = m_bewerking.NeemSlot())
        return weigering;
    const int nummer = m_hoofd.fieldByName(QStringLiteral("OrderNummer")).asInteger();
    try {
        // Every line goes, the component lines of a sorting with it.
        m_regels.setFiltered(false);
        {
            // The inner block ends the guard before the header is deleted, so the line filter is
            // back by then, and also when a deletion throws.
            const auto terug = qScopeGuard([this] { m_regels.setFiltered(true); });
            m_regels.first();
            while (!m_regels.isEmpty() && !m_regels.eof()) {
                // A line with another order number is reported and skipped, so a wrong link
                // between the tables cannot delete another order's lines.
                if (m_regels.fieldByName(QStringLiteral("OrderNummer")).asInteger() != nummer) {
                    if (fout)
                        fout(KoppelingFoutMelding);
                    m_regels.next();
                    continue;
                }
                // No next() after this: deleting makes the following line current, and another
                // step would pass over it.
                m_regels.deleteRecord();
            }
        }
        m_hoofd.deleteRecord();
        // Until here the deletions of lines and header are only in the cache; this writes them
        // together. If anything fails, the cancel below drops them all and the error goes on to
        // the caller.
        m_bewerking.PasToe();
    } catch (...) {
        m_bewerking.Annuleer();
        throw;
    }
    // The deleted order has left no position to return to, so the last remaining one becomes
    // current for the window to show.
    m_hoofd.last();
    return std::nullopt;
}

} // namespace orders
