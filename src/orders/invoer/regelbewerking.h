#pragma once
// The lines of the order being entered, as order entry writes them: a row of
// the window is the visible line (ordinary, sorting or text) with one line
// number; component lines stay hidden under their sorting line and are
// rebuilt from the sorting's ratios. Everything works on the window's cached
// line table, which shows only the order's own lines; articles, sortings,
// own codes and action prices are read through cursors of this class, so
// the data module's tables stay where they are. No widget in here: the
// window reads its fields, asks, and shows.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace db {
class Database;
class Table;
} // namespace db

namespace prijsregel {
class KlantPrijsRegel;
struct Artikel;
}

namespace orders {

// The seven customer flags a line copies from its order's header.
inline const QStringList KlantVlaggen = {
    QStringLiteral("KontantKeuze"), QStringLiteral("PassantKeuze"), QStringLiteral("FaktuurKode"),
    QStringLiteral("KortingKeuze"), QStringLiteral("RetourKeuze"), QStringLiteral("AfleverBonKeuze"),
    QStringLiteral("BestelBonKeuze")};

// What every line of an order takes from the order.
struct OrderKop {
    int orderNummer = 0;
    QDate afleverDatum;
    int debiteurNummer = 0;
    int status = 0;                  // the status new lines start with
    QHash<QString, QString> vlaggen; // KlantVlaggen, as the header holds them
};

// What a line shows of its article.
struct ArtikelGegevens {
    int kode = 0;
    QString type;
    double verkoopprijs = 0;
    bool verkoopprijsIngevuld = false;
};

inline const QString OngeldigeWaardeMelding = QStringLiteral("Ongeldige waarde ingegeven.");

// "Overeengekomen prijs in regel <rij> komt boven de actieprijs uit."
QString ActiePrijsMelding(int rij);

class RegelBewerking {
public:
    // `regels`: the order's lines (cached, filtered on "N", "S" and "T",
    // in the order OrderNummer;RegelNummer;ArtikelKode).
    RegelBewerking(db::Database &zarn, db::Table &regels);
    ~RegelBewerking();
    RegelBewerking(const RegelBewerking &) = delete;
    RegelBewerking &operator=(const RegelBewerking &) = delete;

    db::Table &Regels() { return m_regels; }

    // Puts the line table on the visible line k; false when there is none.
    // The order's lines are this window's own (a new order's number is
    // reserved for it, a changed order is locked, and the cached changes
    // stay on this PC until they are saved): a table still standing on the
    // line k it found or wrote, with no other line written since, reads
    // nothing.
    bool ZoekRegel(int k);
    // The highest visible line number, 0 without lines.
    int HoogsteRegelNummer();
    // A walk of the visible lines in their order (the rows of a page from
    // one read): the table on the first line numbered k or higher, or on
    // the next line; false when there is none. HuidigRegelNummer is the
    // number of the line it stands on.
    bool NaarRegelVanaf(int k);
    bool VolgendeRegel();
    int HuidigRegelNummer() const;

    // The article of `kode` in art.DB.
    std::optional<ArtikelGegevens> Artikel(int kode);

    // One user action (a key typed into a line): while one lasts, an
    // article read in it is not read again in it (a line is written from
    // its article and then checked against the same article's price).
    // Actions do not nest; each read of a new action sees every commit
    // made before it.
    class Stap {
    public:
        explicit Stap(RegelBewerking &b) : m_b(b) { m_b.m_stap = ++m_b.m_stappen; }
        ~Stap() { m_b.m_stap = 0; }
        Stap(const Stap &) = delete;
        Stap &operator=(const Stap &) = delete;

    private:
        RegelBewerking &m_b;
    };

    // Line k becomes a text line (overwritten or added).
    void SchrijfTekstRegel(const OrderKop &kop, int k);
    // Line k becomes a line of article `kode` with the price rule's price (a
    // sorting gets none: its price follows from its components). False when
    // the article does not exist: line k is then deleted.
    bool SchrijfArtikelRegel(const OrderKop &kop, int k, int kode);
    // A proposed line k (none there yet) of article `kode` with `aantal`,
    // priced by the price rule, sortings too (their price follows from
    // their components when the order is saved). False, and nothing added,
    // when the article does not exist.
    bool VoegStandaardRegelToe(const OrderKop &kop, int k, int kode, double aantal);
    // Deletes the visible line k with its component lines.
    void VerwijderRegel(int k);

    // Every component line (Type "B") with number k is deleted.
    void VerwijderSorteringRegels(int k);
    // The component lines of sorting line k (article `sortering`) for
    // `aantal` whole pieces, each priced by the price rule, and the line's
    // price their net value. Quantity 0 does nothing. A sorting that cannot
    // be split (its total is 0) gets no lines and price 0; the message for
    // the user is returned. A component whose article is gone gets a line
    // without article data at price 0. The table stands on line k after.
    QString SorteringUitsplitsen(const OrderKop &kop, int k, int sortering, qint64 aantal, const QString &brcKode);

    // Makes number k free: every line from k on (component lines with them)
    // moves one number up, the highest first, so no two lines ever share a
    // key.
    void RegelInvoegen(int k);

    // The article of a customer's own code (the standard orders' KlantArtikelKode,
    // without regard to case); 0 when none.
    int ZoekKlantArtikelKode(const QString &eigenKode, int klant);
    // The customer's own code of an article; empty when none.
    QString KlantArtikelKode(int klant, int artikel);

    // Whether the price of line k calls for the action-price warning: not
    // for an ordinary line priced above its article's sales price; else when
    // an action price of the article valid on the delivery date is lower.
    bool BovenActiePrijs(const OrderKop &kop, int k);

    // The order's total: the visible lines' amounts, credit lines negative.
    // Kept per line as lines are posted and deleted (by anyone), so asking
    // costs no walk; the lines are counted afresh after the table opens,
    // closes or refreshes, and when TelTotaalOpnieuw() asks.
    double Totaal();
    // The lines changed in a way the table tells no one (another order shown
    // through the master link, cached changes dropped): the next Totaal()
    // counts them again.
    void TelTotaalOpnieuw() { m_geteld = false; }
    // The total counted from every line, as Totaal() gives it. The table
    // stays on the line where it was.
    double GeteldTotaal();

private:
    void ZetKop(const OrderKop &kop, int k);
    // The line's article data from the article cursor's record, or none.
    void ZetArtikelGegevens(bool gevonden);
    // Line k (overwritten or added) of the article the article cursor stands on.
    void SchrijfArtikel(const OrderKop &kop, int k, int kode, double aantal, bool sorteringPrijzen);
    bool ZoekArtikel(int kode);
    // The article the article cursor stands on, as the price rule reads it.
    prijsregel::Artikel PrijsArtikel() const;
    // The running total: each visible line's amount under its key, summed in
    // the table's order so that it is the very sum a walk makes.
    using Sleutel = std::tuple<int, int, int>;
    void VolgRegels();
    void LaatRegelsLos();
    Sleutel HuidigeSleutel() const;
    std::optional<double> HuidigBedrag() const; // none for a line not shown
    // Walks the lines for their total, keeping each amount when asked.
    double Tel(std::map<Sleutel, double> *bedragen);

    db::Database &m_zarn;
    db::Table &m_regels;
    std::unique_ptr<db::Table> m_artikelen;
    std::unique_ptr<db::Table> m_sorteringen;
    std::unique_ptr<db::Table> m_bestanddelen;
    std::unique_ptr<db::Table> m_standaard;
    std::unique_ptr<db::Table> m_acties;
    std::unique_ptr<prijsregel::KlantPrijsRegel> m_prijsRegel;
    std::map<Sleutel, double> m_bedragen;
    bool m_geteld = false;
    std::optional<Sleutel> m_oudeSleutel;                       // of the line being edited
    std::optional<std::pair<Sleutel, std::optional<double>>> m_nieuw; // what the post writes
    std::optional<Sleutel> m_weg;                               // the line being deleted
    // The visible line the table stands on as the first of its number (see
    // ZoekRegel), kept until the table moves or another line is written.
    std::optional<Sleutel> m_staatOp;
    bool StaatOp(int k);
    // After a post: the table stands on the posted line; it is the first of
    // its number when no other visible line has that number.
    void StaatNaPostOp(const Sleutel &s);
    quint64 m_stappen = 0;
    quint64 m_stap = 0;        // the action that lasts, 0 for none
    quint64 m_artikelStap = 0; // the action the article cursor's record was read in
    struct Vorige;
    std::unique_ptr<Vorige> m_vorige; // handlers the table had before, still called
};

} // namespace orders
