/*
 * Writes the lines of one order into the window's line table, prices them, splits a sorting into
 * hidden component lines and keeps a running total per line. Lookups work by cursor: a search
 * leaves a table on a record, and the helpers after it read that record, so the article has to be
 * found before it is priced or copied. The total is not updated by the writing methods themselves
 * but by handlers hooked into the line table's events, which see each post and delete. The same
 * handlers drop the remembered cursor position, which lets repeated searches for one line skip the
 * table.
 */
#include "orders/invoer/regelbewerking.h"

#include "catalogue/prijsregel/klantprijsregel.h"
#include "core/algemeen/rekenregels.h"
#include "orders/orderstatus.h"
#include "orders/invoer/sorteringuitsplitsing.h"
#include "platform/db/db.h"

#include <QScopeGuard>

#include <limits>

#include <vector>

namespace orders {

namespace {

const QString kOrderNummer = QStringLiteral("OrderNummer");
const QString kRegelNummer = QStringLiteral("RegelNummer");
// Also read from the component, own-code and line tables, as kType is from both articles and
// lines, so a change here touches more than the line table.
const QString kArtikelKode = QStringLiteral("ArtikelKode");
const QString kType = QStringLiteral("Type");

// The table comes back closed; Open() is called just before its first search. The index named here
// fixes which values findKey and setRange expect, and in which order.
std::unique_ptr<db::Table> Cursor(db::Database &zarn, const char *tabel, const char *index)
{
    auto t = std::make_unique<db::Table>(&zarn, QString::fromLatin1(tabel));
    t->setIndexFieldNames(QString::fromLatin1(index));
    return t;
}

void Open(db::Table &t)
{
    if (!t.active())
        t.open();
}

// While component lines are worked on, the line filter is lifted.
auto ZonderFilter(db::Table &regels, std::optional<std::tuple<int, int, int>> &staatOp)
{
    // The earlier state is saved rather than assumed on, so the guard puts back what it found.
    // Callers must keep the returned guard in a named variable: as a discarded temporary it would
    // restore the filter at once. The remembered position is dropped on both sides because it only
    // holds for a line found under the filter.
    const bool was = regels.filtered();
    staatOp.reset();
    regels.setFiltered(false);
    return qScopeGuard([&regels, &staatOp, was] {
        staatOp.reset();
        regels.setFiltered(was);
    });
}

} // namespace

QString ActiePrijsMelding(int rij)
{
    return QStringLiteral("Overeengekomen prijs in regel %1 komt boven de actieprijs uit.").arg(rij);
}

// `regels` must outlive this object, since the destructor still writes its handlers back. The
// article and price tables are only prepared here, not opened.
RegelBewerking::RegelBewerking(db::Database &zarn, db::Table &regels)
    : m_zarn(zarn), m_regels(regels), m_artikelen(Cursor(zarn, "art.DB", "Kode")),
      m_sorteringen(Cursor(zarn, "str.db", "Kode")), m_bestanddelen(Cursor(zarn, "strign.DB", "SorteringKode;VolgNr")),
      m_standaard(Cursor(zarn, "stdbst.db", "DebiteurNummer;ArtikelKode")),
      m_acties(Cursor(zarn, "artprsac.db", "ArtikelKode;Van"))
{
    VolgRegels();
}

// The installed handlers capture `this`, so they have to be off the table before the members go.
RegelBewerking::~RegelBewerking() { LaatRegelsLos(); }

// One slot for each event that is taken over; LaatRegelsLos must restore each slot that VolgRegels
// fills.
struct RegelBewerking::Vorige {
    db::Dataset::Event beforeEdit, beforeInsert, beforePost, afterPost, afterCancel;
    db::Dataset::Event beforeDelete, afterDelete, afterOpen, afterClose, afterRefresh;
    db::Dataset::Event beforeScroll, afterScroll;
};

// The parts stand in the order of the line table's index, so m_bedragen sorts its entries as the
// table sorts its lines.
RegelBewerking::Sleutel RegelBewerking::HuidigeSleutel() const
{
    const db::Table &r = m_regels;
    return {r.fieldByName(kOrderNummer).asInteger(), r.fieldByName(kRegelNummer).asInteger(),
            r.fieldByName(kArtikelKode).asInteger()};
}

// No value means the line takes no place in the running total, which differs from an amount of 0:
// a text line may have an entry, a component line has none.
std::optional<double> RegelBewerking::HuidigBedrag() const
{
    const db::Table &r = m_regels;
    const QString type = r.fieldByName(kType).asString();
    // The lines the window's filter shows; the others are not in its walk.
    if (type != RegelNormaal && type != RegelSortering && type != RegelTekst)
        return std::nullopt;
    return RegelBedrag(RegelWaarden{type, r.fieldByName(QStringLiteral("BRCKode")).asString(),
                                    r.fieldByName(QStringLiteral("Aantal")).asFloat(),
                                    r.fieldByName(QStringLiteral("Prijs")).asFloat(),
                                    r.fieldByName(QStringLiteral("Korting")).asFloat()});
}

// Every post and delete of the line table, from this class or from the
// window, passes through its events: the old key is taken before the edit,
// the new key and amount from the edit buffer before the post (after it
// the cursor may stand elsewhere), and both are put into effect once the
// post or delete went through.
void RegelBewerking::VolgRegels()
{
    db::Table &r = m_regels;
    // Has to run before the first assignment below, and only once per object: a second run would
    // save the chained handlers as the earlier ones, and each would then call itself without end.
    m_vorige = std::make_unique<Vorige>(Vorige{r.beforeEdit, r.beforeInsert, r.beforePost, r.afterPost, r.afterCancel,
                                               r.beforeDelete, r.afterDelete, r.afterOpen, r.afterClose, r.afterRefresh,
                                               r.beforeScroll, r.afterScroll});
    // Builds a handler that does this class's work first and then passes the event on. The member
    // pointer picks the saved handler at the moment of the call, so an event that had none before
    // is simply not passed on.
    auto keten = [this](db::Dataset::Event Vorige::*vorig, std::function<void()> doe) {
        return [this, vorig, doe = std::move(doe)](db::Dataset &ds) {
            doe();
            if (const db::Dataset::Event &v = (*m_vorige).*vorig)
                v(ds);
        };
    };
    r.beforeEdit = keten(&Vorige::beforeEdit, [this] { m_oudeSleutel = HuidigeSleutel(); });
    // A new line has no old key, so the post that follows erases nothing from the total.
    r.beforeInsert = keten(&Vorige::beforeInsert, [this] {
        m_oudeSleutel.reset();
        m_staatOp.reset();
    });
    r.beforePost = keten(&Vorige::beforePost, [this] { m_nieuw.emplace(HuidigeSleutel(), HuidigBedrag()); });
    r.afterPost = keten(&Vorige::afterPost, [this] {
        // Erase first, store second. A line moved from number 3 to 4 loses its entry under 3 and
        // gets one under 4; with an unchanged key the reverse order would erase the amount just
        // stored.
        if (m_oudeSleutel)
            m_bedragen.erase(*m_oudeSleutel);
        if (m_nieuw && m_nieuw->second)
            m_bedragen[m_nieuw->first] = *m_nieuw->second;
        // A posted component line has no amount, and the table then stands on no visible line that
        // could be remembered.
        if (m_nieuw && m_nieuw->second)
            StaatNaPostOp(m_nieuw->first);
        else
            m_staatOp.reset();
        m_oudeSleutel.reset();
        m_nieuw.reset();
    });
    // The amounts need no repair here, because an edit reaches m_bedragen only after its post.
    r.afterCancel = keten(&Vorige::afterCancel, [this] {
        m_staatOp.reset();
        m_oudeSleutel.reset();
        m_nieuw.reset();
    });
    // The key is read now because the record can no longer be read after the delete; the amount
    // goes only once the delete went through.
    r.beforeDelete = keten(&Vorige::beforeDelete, [this] {
        m_staatOp.reset();
        m_weg = HuidigeSleutel();
    });
    // Each move of the cursor forgets the position, so code that wants to remember one must set it
    // after its last move, as ZoekRegel does.
    r.beforeScroll = keten(&Vorige::beforeScroll, [this] { m_staatOp.reset(); });
    r.afterScroll = keten(&Vorige::afterScroll, [this] { m_staatOp.reset(); });
    r.afterDelete = keten(&Vorige::afterDelete, [this] {
        if (m_weg)
            m_bedragen.erase(*m_weg);
        m_weg.reset();
    });
    // Only marks the amounts as out of date; the walk itself waits until Totaal() is asked.
    for (auto e : {&db::Dataset::afterOpen, &db::Dataset::afterClose, &db::Dataset::afterRefresh}) {
        // Pairs each event with its own saved slot. The last branch takes whatever is not open or
        // close as refresh, so another event in the list needs a case of its own.
        auto Vorige::*vorig = e == &db::Dataset::afterOpen    ? &Vorige::afterOpen
                              : e == &db::Dataset::afterClose ? &Vorige::afterClose
                                                              : &Vorige::afterRefresh;
        r.*e = keten(vorig, [this] {
            m_geteld = false;
            m_staatOp.reset();
        });
    }
}

// Puts back the handlers found at construction. A handler set on the table later is overwritten
// here, so whoever adds one must count on losing it when this object goes.
void RegelBewerking::LaatRegelsLos()
{
    db::Table &r = m_regels;
    const Vorige &v = *m_vorige;
    r.beforeEdit = v.beforeEdit;
    r.beforeInsert = v.beforeInsert;
    r.beforePost = v.beforePost;
    r.afterPost = v.afterPost;
    r.afterCancel = v.afterCancel;
    r.beforeDelete = v.beforeDelete;
    r.afterDelete = v.afterDelete;
    r.afterOpen = v.afterOpen;
    r.afterClose = v.afterClose;
    r.afterRefresh = v.afterRefresh;
    r.beforeScroll = v.beforeScroll;
    r.afterScroll = v.afterScroll;
}

bool RegelBewerking::StaatOp(int k)
{
    db::Table &r = m_regels;
    // Standing there still: in browse, under the line filter, on that key
    // (the table may have been moved or given another order without an
    // event that reaches here).
    return m_staatOp && std::get<1>(*m_staatOp) == k && r.active() && r.state() == db::DatasetState::Browse &&
           r.filtered() && !r.eof() && HuidigeSleutel() == *m_staatOp;
}

void RegelBewerking::StaatNaPostOp(const Sleutel &s)
{
    m_staatOp.reset();
    // Without a full count m_bedragen may lack a line with the same number, and with the filter
    // off a hidden line could be the one found, so in both cases nothing is remembered.
    if (!m_geteld || !m_regels.filtered())
        return;
    const auto [order, regel, artikel] = s;
    // The visible lines of the order numbered `regel`, as the running total
    // knows them.
    const auto van = m_bedragen.lower_bound({order, regel, std::numeric_limits<int>::min()});
    if (van == m_bedragen.end() || van->first != s)
        return;
    // The posted line is first, but (500, 3, 90) behind it would still share the number, so the
    // position is not kept then either.
    const auto na = std::next(van);
    if (na != m_bedragen.end() && std::get<0>(na->first) == order && std::get<1>(na->first) == regel)
        return;
    m_staatOp = s;
}

// Tries the remembered position first and searches the table only when that no longer holds. On
// false the cursor's place is not to be relied on.
bool RegelBewerking::ZoekRegel(int k)
{
    if (StaatOp(k))
        return true;
    m_staatOp.reset();
    if (!m_regels.active() || m_regels.isEmpty())
        return false;
    if (!m_regels.locate(kRegelNummer, k))
        return false;
    // Set after the locate, whose scrolling clears it. With the filter lifted the line found may
    // be a component, so it is not remembered.
    if (m_regels.filtered())
        m_staatOp = HuidigeSleutel();
    return true;
}

// Relies on the index order, in which the last visible line has the highest number. The cursor is
// left there, so a caller working on another line must find it again.
int RegelBewerking::HoogsteRegelNummer()
{
    if (!m_regels.active() || m_regels.isEmpty())
        return 0;
    m_regels.last();
    return m_regels.fieldByName(kRegelNummer).asInteger();
}

bool RegelBewerking::NaarRegelVanaf(int k)
{
    if (!m_regels.active())
        return false;
    m_regels.first();
    if (!m_regels.eof() && m_regels.fieldByName(kRegelNummer).asInteger() < k)
        m_regels.findNearest({m_regels.fieldByName(kOrderNummer).value(), k});
    return !m_regels.eof();
}

bool RegelBewerking::VolgendeRegel()
{
    m_regels.next();
    return !m_regels.eof();
}

int RegelBewerking::HuidigRegelNummer() const { return m_regels.fieldByName(kRegelNummer).asInteger(); }

// On true the article cursor stands on `kode`, which PrijsArtikel, ZetArtikelGegevens and
// SchrijfArtikel depend on. Within action 7 a second request for the same article reads nothing;
// in action 8, or outside an action, it is read again.
bool RegelBewerking::ZoekArtikel(int kode)
{
    Open(*m_artikelen);
    db::Table &a = *m_artikelen;
    // Read once per action: the cursor still on this article, found in it.
    if (m_stap != 0 && m_artikelStap == m_stap && !a.eof() && a.fieldByName(QStringLiteral("Kode")).asInteger() == kode)
        return true;
    // Cleared before the search, so that a miss does not leave the cursor's record marked as read
    // in this action.
    m_artikelStap = 0;
    if (!a.findKey({kode}))
        return false;
    m_artikelStap = m_stap;
    return true;
}

// Takes whatever record the cursor is on, without a check; call it only after ZoekArtikel gave
// true.
prijsregel::Artikel RegelBewerking::PrijsArtikel() const
{
    const db::Table &a = *m_artikelen;
    prijsregel::Artikel p;
    p.kode = a.fieldByName(QStringLiteral("Kode")).asInteger();
    p.verkoopprijs = a.fieldByName(QStringLiteral("Verkoopprijs")).asFloat();
    p.artikelgroepKode = a.fieldByName(QStringLiteral("Artikelgroepkode")).asString();
    p.btw = a.fieldByName(QStringLiteral("BTW")).asString();
    return p;
}

std::optional<ArtikelGegevens> RegelBewerking::Artikel(int kode)
{
    if (!ZoekArtikel(kode))
        return std::nullopt;
    const db::Table &a = *m_artikelen;
    ArtikelGegevens g;
    g.kode = kode;
    g.type = a.fieldByName(kType).asString();
    // Keeps an empty sales price apart from a price of 0, because BovenActiePrijs compares only
    // with a price that was filled in.
    g.verkoopprijsIngevuld = !a.fieldByName(QStringLiteral("Verkoopprijs")).isNull();
    g.verkoopprijs = a.fieldByName(QStringLiteral("Verkoopprijs")).asFloat();
    return g;
}

// Fills the edit buffer only: the caller must have called edit() or append() before, and posts
// afterwards.
void RegelBewerking::ZetKop(const OrderKop &kop, int k)
{
    db::Table &r = m_regels;
    r.fieldByName(kOrderNummer).setAsInteger(kop.orderNummer);
    r.fieldByName(kRegelNummer).setAsInteger(k);
    r.fieldByName(QStringLiteral("AfleverDatum")).setAsDate(kop.afleverDatum);
    r.fieldByName(QStringLiteral("Status")).setAsInteger(kop.status);
    r.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(kop.debiteurNummer);
    r.fieldByName(QStringLiteral("FaktuurNummer")).clear();
    // Resets the code on an overwritten line as well. A caller that wants another code sets it
    // after ZetKop, as the component lines do.
    r.fieldByName(QStringLiteral("BRCKode")).setAsString(BrcGewoon);
    // A flag missing from the header's table is written as an empty string, so an overwritten line
    // keeps no old flag.
    for (const QString &vlag : KlantVlaggen)
        r.fieldByName(vlag).setAsString(kop.vlaggen.value(vlag));
}

// Needs a line in edit or append. With `gevonden` false the article cursor is not read at all and
// the fields become null.
void RegelBewerking::ZetArtikelGegevens(bool gevonden)
{
    db::Table &r = m_regels;
    const db::Table &a = *m_artikelen;
    auto van = [&](const char *veld) { return gevonden ? a.fieldByName(QString::fromLatin1(veld)).value() : QVariant(); };
    r.fieldByName(QStringLiteral("ArtikelOmschrijving")).setValue(van("Omschrijving"));
    r.fieldByName(QStringLiteral("ArtikelGroepKode"))
        .setValue(gevonden ? QVariant(a.fieldByName(QStringLiteral("Artikelgroepkode")).asString().toUpper()) : QVariant());
    r.fieldByName(QStringLiteral("ArtikelEenheid")).setValue(van("Eenheid"));
    for (const char *veld : {"RekeningNrVoorraad", "RekeningNrOmzet", "RekeningNrKostprijs", "BTW", "Kostprijs"})
        r.fieldByName(QString::fromLatin1(veld)).setValue(van(veld));
    // A remark belongs to the article that stood here before, so it goes when the article data is
    // rewritten.
    r.fieldByName(QStringLiteral("Opmerking")).clear();
}

// Component lines of a sorting that stood on k are not touched here; they have to be deleted
// before this call, while line k still has the sorting type.
void RegelBewerking::SchrijfTekstRegel(const OrderKop &kop, int k)
{
    db::Table &r = m_regels;
    if (ZoekRegel(k))
        r.edit();
    else
        r.append();
    try {
        ZetKop(kop, k);
        r.fieldByName(kArtikelKode).setAsInteger(0);
        r.fieldByName(QStringLiteral("Aantal")).setAsFloat(1);
        r.fieldByName(kType).setAsString(RegelTekst);
        r.fieldByName(QStringLiteral("BTW")).setAsString(BtwTekst);
        for (const char *veld : {"RekeningNrVoorraad", "RekeningNrOmzet", "RekeningNrKostprijs"})
            r.fieldByName(QString::fromLatin1(veld)).setAsInteger(0);
        for (const char *veld : {"Prijs", "Korting", "Kostprijs", "ArtikelOmschrijving", "Opmerking",
                                 "ArtikelGroepKode", "ArtikelEenheid"})
            r.fieldByName(QString::fromLatin1(veld)).clear();
        r.post();
    } catch (...) {
        // Takes the table out of edit or append before the error goes on, so the caller finds no
        // half-filled line pending.
        r.cancel();
        throw;
    }
}

bool RegelBewerking::SchrijfArtikelRegel(const OrderKop &kop, int k, int kode)
{
    if (!ZoekArtikel(kode)) {
        VerwijderRegel(k);
        return false;
    }
    // The quantity 0 also replaces the one on an existing line k, and `false` leaves a sorting
    // without a price.
    SchrijfArtikel(kop, k, kode, 0, false);
    return true;
}

bool RegelBewerking::VoegStandaardRegelToe(const OrderKop &kop, int k, int kode, double aantal)
{
    if (!ZoekArtikel(kode))
        return false;
    SchrijfArtikel(kop, k, kode, aantal, true);
    return true;
}

// The article cursor must already stand on `kode`. The price is worked out before the line goes
// into edit, so an error in the price rule leaves the line as it was.
void RegelBewerking::SchrijfArtikel(const OrderKop &kop, int k, int kode, double aantal, bool sorteringPrijzen)
{
    const db::Table &a = *m_artikelen;
    db::Table &r = m_regels;
    // An article stored without a type is an ordinary one: a line without
    // one would be stored but never shown.
    QString type = a.fieldByName(kType).asString();
    if (type.isEmpty())
        type = RegelNormaal;
    std::optional<prijsregel::PrijsEnKorting> pk;
    if (type != RegelSortering || sorteringPrijzen) {
        if (!m_prijsRegel)
            m_prijsRegel = std::make_unique<prijsregel::KlantPrijsRegel>(m_zarn);
        pk = m_prijsRegel->BepaalPrijsEnKorting(PrijsArtikel(), kop.debiteurNummer,
                                               kop.vlaggen.value(QStringLiteral("KortingKeuze")),
                                               m_prijsRegel->PrijsNiveau(kop.debiteurNummer), kop.afleverDatum);
    }
    // An existing line is overwritten: what the article does not set (the
    // table number) stays.
    if (ZoekRegel(k))
        r.edit();
    else
        r.append();
    try {
        ZetKop(kop, k);
        r.fieldByName(kArtikelKode).setAsInteger(kode);
        r.fieldByName(QStringLiteral("Aantal")).setAsFloat(aantal);
        r.fieldByName(kType).setAsString(type);
        ZetArtikelGegevens(true);
        // A sorting without its components gets null rather than 0 here; SorteringUitsplitsen
        // fills in the price later.
        if (pk) {
            r.fieldByName(QStringLiteral("Prijs")).setAsFloat(pk->prijs);
            r.fieldByName(QStringLiteral("Korting")).setAsFloat(pk->korting);
        } else {
            r.fieldByName(QStringLiteral("Prijs")).clear();
            r.fieldByName(QStringLiteral("Korting")).clear();
        }
        r.post();
    } catch (...) {
        r.cancel();
        throw;
    }
}

void RegelBewerking::VerwijderRegel(int k)
{
    VerwijderSorteringRegels(k);
    // Searched again, because deleting the components moved the cursor and dropped the remembered
    // position.
    if (ZoekRegel(k))
        m_regels.deleteRecord();
}

// Stops when the visible line k is not a sorting, so it must run before that line gets another
// type. When no visible line k exists it goes on, which clears components left behind under that
// number.
void RegelBewerking::VerwijderSorteringRegels(int k)
{
    if (!m_regels.active())
        return;
    // Component lines only ever stand under their sorting line's number.
    if (ZoekRegel(k) && m_regels.fieldByName(kType).asString() != RegelSortering)
        return;
    const auto terug = ZonderFilter(m_regels, m_staatOp);
    // Each delete moves the cursor, so the search starts afresh until no component with this
    // number is left.
    while (m_regels.locate(QStringLiteral("RegelNummer;Type"), QVariantList{k, RegelBestanddeel}))
        m_regels.deleteRecord();
}

// Only adds component lines and does not remove earlier ones; when splitting again, the old ones
// must first go through VerwijderSorteringRegels. SorteringAantallen decides the quantities, and
// this method prices and stores them.
QString RegelBewerking::SorteringUitsplitsen(const OrderKop &kop, int k, int sortering, qint64 aantal,
                                             const QString &brcKode)
{
    if (aantal == 0)
        return {};
    const QString kode = QString::number(sortering);
    std::vector<sorteringen::Regel> delen;
    double totaal = 0;
    Open(*m_sorteringen);
    // A sorting that is not found still goes to the split, with no components and total 0.
    if (m_sorteringen->findKey({kode})) {
        totaal = m_sorteringen->fieldByName(QStringLiteral("Totaal")).asFloat();
        Open(*m_bestanddelen);
        db::Table &b = *m_bestanddelen;
        // This cursor serves only here: its range stays until the next
        // sorting's, which then takes only the new value.
        b.setRange({kode}, {kode});
        for (b.first(); !b.eof(); b.next()) {
            sorteringen::Regel regel;
            regel.volgNr = b.fieldByName(QStringLiteral("VolgNr")).asInteger();
            regel.artikelKode = b.fieldByName(kArtikelKode).asString();
            // An empty ratio leaves the struct's own default standing instead of passing on a
            // value read from a null field.
            if (!b.fieldByName(QStringLiteral("Verhouding")).isNull())
                regel.verhouding = b.fieldByName(QStringLiteral("Verhouding")).asFloat();
            delen.push_back(regel);
        }
    }
    const Uitsplitsing uit = SorteringAantallen(kode, std::move(delen), totaal, double(aantal));
    // Not split means that nothing is written, the price of line k included, and no message is
    // returned.
    if (!uit.uitgesplitst)
        return {};

    if (!m_prijsRegel)
        m_prijsRegel = std::make_unique<prijsregel::KlantPrijsRegel>(m_zarn);
    // Discount choice and price level depend on the customer alone, so they are fetched once for
    // all components.
    const QString korting = kop.vlaggen.value(QStringLiteral("KortingKeuze"));
    const int niveau = m_prijsRegel->PrijsNiveau(kop.debiteurNummer);
    QList<RegelWaarden> waarden;
    {
        // Appending needs no lifted filter: the new lines are stored
        // whether the filter shows them or not.
        db::Table &r = m_regels;
        for (const BestanddeelAantal &deel : uit.regels) {
            const int artikel = deel.artikelKode.toInt();
            const bool gevonden = ZoekArtikel(artikel);
            prijsregel::PrijsEnKorting pk;
            if (gevonden)
                pk = m_prijsRegel->BepaalPrijsEnKorting(PrijsArtikel(), kop.debiteurNummer, korting, niveau, kop.afleverDatum);
            r.append();
            try {
                ZetKop(kop, k);
                r.fieldByName(kArtikelKode).setAsInteger(artikel);
                // After ZetKop, which has just put the ordinary code in this field.
                r.fieldByName(QStringLiteral("BRCKode")).setAsString(brcKode);
                r.fieldByName(QStringLiteral("Aantal")).setAsFloat(double(deel.aantal));
                r.fieldByName(kType).setAsString(RegelBestanddeel);
                // A component whose article is gone keeps no other article's data.
                ZetArtikelGegevens(gevonden);
                r.fieldByName(QStringLiteral("Prijs")).setAsFloat(pk.prijs);
                r.fieldByName(QStringLiteral("Korting")).setAsFloat(pk.korting);
                r.post();
            } catch (...) {
                // Undoes only the component in hand; those posted earlier in the loop stay in the
                // table.
                r.cancel();
                throw;
            }
            waarden << RegelWaarden{RegelBestanddeel, brcKode, double(deel.aantal), pk.prijs, pk.korting};
        }
    }
    // The appends moved the cursor, so line k is found again. Its price comes from the values
    // gathered in the loop, which saves reading the hidden lines back.
    if (ZoekRegel(k)) {
        m_regels.edit();
        m_regels.fieldByName(QStringLiteral("Prijs")).setAsFloat(SorteringPrijs(waarden));
        m_regels.post();
    }
    return uit.melding;
}

void RegelBewerking::RegelInvoegen(int k)
{
    if (!m_regels.active() || m_regels.isEmpty())
        return;
    // With the filter on, the components would keep their old number and lose their sorting line.
    const auto terug = ZonderFilter(m_regels, m_staatOp);
    db::Table &r = m_regels;
    // From the last line down: a moved line takes the number the line after
    // it has just left, so it keeps its place in the table's order and the
    // cursor, which moves with it, goes on to the line before.
    for (r.last(); !r.bof();) {
        const int regel = r.fieldByName(kRegelNummer).asInteger();
        if (regel < k)
            break;
        r.edit();
        r.fieldByName(kRegelNummer).setAsInteger(regel + 1);
        r.post();
        r.prior();
    }
}

int RegelBewerking::ZoekKlantArtikelKode(const QString &eigenKode, int klant)
{
    if (eigenKode.isEmpty())
        return 0;
    Open(*m_standaard);
    // The index runs on customer and article, so an own code has to be located by value, while the
    // reverse lookup below can use findKey.
    if (!m_standaard->locate(QStringLiteral("DebiteurNummer;KlantArtikelKode"), QVariantList{klant, eigenKode},
                             db::LocateCaseInsensitive))
        return 0;
    return m_standaard->fieldByName(kArtikelKode).asInteger();
}

QString RegelBewerking::KlantArtikelKode(int klant, int artikel)
{
    Open(*m_standaard);
    if (!m_standaard->findKey({klant, artikel}))
        return {};
    return m_standaard->fieldByName(QStringLiteral("KlantArtikelKode")).asString();
}

// An ordinary line at 10 with a sales price of 9 gives false whatever the action price. At 8, with
// a valid action price of 7, it gives true; at exactly 7 it gives false.
bool RegelBewerking::BovenActiePrijs(const OrderKop &kop, int k)
{
    if (!ZoekRegel(k))
        return false;
    const double prijs = m_regels.fieldByName(QStringLiteral("Prijs")).asFloat();
    const int artikel = m_regels.fieldByName(kArtikelKode).asInteger();
    if (m_regels.fieldByName(kType).asString() == RegelNormaal) {
        const std::optional<ArtikelGegevens> a = Artikel(artikel);
        if (a && a->verkoopprijsIngevuld && prijs > a->verkoopprijs)
            return false;
    }
    Open(*m_acties);
    db::Table &acties = *m_acties;
    // Only the first index field is given, so the range holds the article's actions for all start
    // dates, in order of start. The guard lifts it on each way out, as this cursor is used again
    // for other articles.
    acties.setRange({artikel}, {artikel});
    const auto geenBereik = qScopeGuard([&acties] { acties.cancelRange(); });
    for (acties.first(); !acties.eof(); acties.next()) {
        const QDate van = acties.fieldByName(QStringLiteral("Van")).asDate();
        const QDate tot = acties.fieldByName(QStringLiteral("TotEnMet")).asDate();
        // Both end dates count as valid. The first action that covers the delivery date decides,
        // and later ones that overlap it are not looked at.
        if (van <= kop.afleverDatum && kop.afleverDatum <= tot)
            return prijs > acties.fieldByName(QStringLiteral("Prijs")).asFloat();
    }
    return false;
}

double RegelBewerking::Totaal()
{
    if (!m_geteld) {
        // Tel only adds or replaces entries, so without this the amounts of lines no longer shown
        // would stay in the sum. What Tel returns is not needed here, since the map is added up
        // below.
        m_bedragen.clear();
        Tel(&m_bedragen);
        m_geteld = true;
    }
    double totaal = 0;
    for (const auto &[sleutel, bedrag] : m_bedragen)
        totaal += bedrag;
    return totaal;
}

double RegelBewerking::GeteldTotaal() { return Tel(nullptr); }

double RegelBewerking::Tel(std::map<Sleutel, double> *bedragen)
{
    if (!m_regels.active() || m_regels.isEmpty())
        return 0;
    db::Table &r = m_regels;
    // Taken before the walk moves the cursor; the values follow the index fields, so findKey can
    // go back to the same line.
    const QVariantList waar = {r.fieldByName(kOrderNummer).value(), r.fieldByName(kRegelNummer).value(),
                               r.fieldByName(kArtikelKode).value()};
    QList<RegelWaarden> regels;
    for (r.first(); !r.eof(); r.next()) {
        regels << RegelWaarden{r.fieldByName(kType).asString(), r.fieldByName(QStringLiteral("BRCKode")).asString(),
                               r.fieldByName(QStringLiteral("Aantal")).asFloat(), r.fieldByName(QStringLiteral("Prijs")).asFloat(),
                               r.fieldByName(QStringLiteral("Korting")).asFloat()};
        if (bedragen)
            if (const std::optional<double> bedrag = HuidigBedrag())
                (*bedragen)[HuidigeSleutel()] = *bedrag;
    }
    // Falls back to the first line when the old one cannot be found. The walk has also cleared the
    // remembered position, so the next ZoekRegel searches again.
    if (!r.findKey(waar))
        r.first();
    return OrderTotaal(regels);
}

} // namespace orders
