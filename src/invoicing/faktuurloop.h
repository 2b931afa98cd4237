#pragma once
// The walks of the invoicing run over the orders of one invoice kind: the
// real print numbers the selected orders in status 2, moves them and their
// lines to 3 and fills the kind's work table; concepts and copies fill the
// same work table from orders of a given status and change nothing.
//
// A real print is one write transaction of the company's database: the
// numbers drawn (FaktuurNummers), the statuses, the lines' invoice numbers
// and the work-table rows commit together, before anything is printed, so
// a failure or a kill leaves no number used and no order changed.
//
//   invoicing::FaktuurLoop loop(*ZarnDatabase, *ZarnBedrijfDatabase, HuidigBedrijfsNummer);
//   loop.Selectie = {1, 999999, 1, 999999, totEnMet, week};
//   loop.Memo = [&](const QString &r) { ProcessMemo->append(r); };
//   if (loop.Afdrukken(FaktuurSoort::PerOrder) > 0) ... print the work table ...
//   loop.LeegWerkTabel();

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace db {
class Database;
class DbError;
class Table;
namespace backend {
class Statement;
}
} // namespace db

namespace invoicing {

struct PrijsKonstanten;

// The invoice kinds, by the orders' FaktuurKode "1", "2" and "3".
enum class FaktuurSoort { Week, PerOrder, PerArtikel };

// The FaktuurKode of the kind.
QString FaktuurKode(FaktuurSoort soort);
// The kind's work table: "fkrwk", "fkrvrzpo", "fkrvrzpa".
QString WerkTabelNaam(FaktuurSoort soort);

// The window's selection: customer and order ranges, the cutoff and the
// week number the week invoices print.
struct FaktuurSelectie {
    int DebiteurVan = 1;
    int DebiteurTotEnMet = 999999;
    int OrderVan = 1;
    int OrderTotEnMet = 999999;
    QDate TotEnMet;
    int WeekNummer = 0;
};

// The block size of a walk over the headers of a kind (a year holds tens
// of thousands): a table reads blocks of up to sixteen times its block
// size, with room for every field of each row, and on a walk's new table
// that room is fresh memory each time, which cost more than the reading.
inline constexpr int KoppenPerBlok = 8;

// The refusal of a walk whose header is gone (another user deleted the
// order).
db::DbError OrderWeg(int order);

// A line's amount from column `kolom` of a statement over ordrg, as the
// line's field reads it (blank: none). In a SQLite file a number's column
// can hold a text another program wrote there (an import): a "NaN" is no
// number then, not 0, and is refused as such.
std::optional<double> BedragVanKolom(db::backend::Statement &st, int kolom);

// Opens `h` (a table on ordhg, not yet open) on the headers of the kind in
// `status` that a walk of the kind reads, in blocks of KoppenPerBlok: by
// customer (the per-order kind by customer and order), the week's by their
// delivery dates within the seven days up to the cutoff (seven days of a
// year's orders), to be put in the customer order afterwards (KlantVolgorde).
// False when the selection takes none (a week without a cutoff).
bool OpenKoppenVanSoort(db::Table &h, FaktuurSoort soort, int status, const FaktuurSelectie &s);

// The order of the customer index over headers read otherwise: by customer
// (blank first), then by order number, which is the row id the index breaks
// ties by. K has ZonderKlant, DebiteurNummer and OrderNummer.
template<class K>
bool KlantVolgorde(const K &a, const K &b)
{
    return std::tuple(!a.ZonderKlant, a.DebiteurNummer, a.OrderNummer)
        < std::tuple(!b.ZonderKlant, b.DebiteurNummer, b.OrderNummer);
}

// An order within the ranges, delivered on or before the cutoff.
bool VoldoetAanSelectieCriteria(const FaktuurSelectie &s, int debiteurNummer, int orderNummer, const QDate &aflever);
// The same, and delivered within the seven days up to the cutoff.
bool VoldoetAanSelectieCriteriaVoorWeekFaktuur(const FaktuurSelectie &s, int debiteurNummer, int orderNummer,
                                               const QDate &aflever);

// The orders of invoice code `kode` still in status 1 (delivery note or
// order form not printed) within the selection, in index order.
QList<int> IngevoerdeOrders(db::Database &bedrijf, const FaktuurSelectie &s, const QString &kode);
// Whether any order header stands in `status`.
bool OrdersInStatus(db::Database &bedrijf, int status);

// Provisional numbers of concepts: taken from the company's last invoice
// number by the first concept or copy of a run, then counting on across
// the kinds; Bepaald is cleared at the end of every run.
struct ConceptTeller {
    int Nummer = 1000;
    bool Bepaald = false;
};

// The memo heading before the print of a filled work table: the line of
// hyphens, the kind's title lines and two blank lines. `status` 0 for the
// real print, else the status the concept or copy read.
QStringList MemoKop(FaktuurSoort soort, int status);
// The line of 89 hyphens that closes a block of the memo.
QString MemoStreep();

// How a walk numbers the invoice of a header, from the kind, whether it
// is a real print, whether the header's customer differs from the one
// before it (the first header always does) and the invoice number the
// header's first line carries (0: never numbered):
//  - a real print draws a new number for each new customer and keeps it
//    for the customer's further orders (Nieuw, Vorige);
//  - a per-order concept or copy numbers line by line (PerRegel): each
//    line its own number, a line never numbered a provisional one per
//    customer;
//  - a per-article or week concept or copy takes the order's own number
//    (Eigen), else a provisional one per new customer (Voorlopig), else
//    the one before (Vorige).
enum class KopNummer { Nieuw, Voorlopig, Eigen, Vorige, PerRegel };
KopNummer KiesKopNummer(FaktuurSoort soort, bool afdrukken, bool andereKlant, int eigenNummer);

class FaktuurLoop
{
public:
    // `bedrijf` is the company's database (orders, work tables, the number
    // record), `bedrijven` the company list's with the company constants.
    FaktuurLoop(db::Database &bedrijf, db::Database &bedrijven, int bedrijfsNummer);
    ~FaktuurLoop();
    FaktuurLoop(const FaktuurLoop &) = delete;
    FaktuurLoop &operator=(const FaktuurLoop &) = delete;

    FaktuurSelectie Selectie;
    // Each progress line of the walk.
    std::function<void(const QString &)> Memo;
    // Called after each order handled, inside the write transaction of a
    // real print (a test breaks the walk there).
    std::function<void(int orderNummer)> NaOrder;

    // Numbers, moves and fills as above; answers the rows in the work
    // table, which stays open (exclusively) until LeegWerkTabel. On an
    // error everything is rolled back, the memo says so and the error
    // passes on.
    int Afdrukken(FaktuurSoort soort);
    // Fills the work table from the orders of the kind in `status` (2, 3
    // or 4) without changing them; orders never numbered take provisional
    // numbers from `teller`. Answers the rows made.
    int KopieMaken(FaktuurSoort soort, int status, ConceptTeller &teller);
    // Empties and closes the work table filled last.
    void LeegWerkTabel();

private:
    struct Walk;
    // Fills in one write transaction; on an error it is rolled back.
    void VulInTransactie(Walk &w);
    // The phases: the work table emptied, the company's prices, the
    // headers read, then per header its number (KiesKopNummer), its lines
    // read and checked (a real print moves them on the way; a refusal rolls
    // all back), its rows (per order written at once, else merged) and,
    // for a real print, its status; the merged rows last.
    void Vul(Walk &w);
    void OpenWerkTabel(FaktuurSoort soort);
    PrijsKonstanten LeesPrijsKonstanten();
    // The number of a header's invoice (KiesKopNummer; `vorige` the one in
    // use), drawn or counted on as chosen and told in the memo.
    int NummerVanKop(Walk &w, int eigen, bool andereKlant, int vorige);

    db::Database &m_bedrijf;
    db::Database &m_bedrijven;
    int m_bedrijfsNummer;
    std::unique_ptr<db::Table> m_werk;
};

} // namespace invoicing
