#pragma once
// What one customer pays for one article: a unit price and a discount,
// taken in a fixed order from the agreement per customer per article
// (debkrtar), the discount per customer per article group (debkrtag, only
// for customers who get discounts), the customer's price level (artprsnv),
// the action price valid on the day (artprsac) and the article's sales
// price. Order entry asks it with price and discount apart; the price list
// asks for one net price, shown with or without VAT as the customer's list
// wants it.
//
// The rule reads every table by its key through cursors of its own, so the
// windows' cursors stay where they are, and it writes nothing.

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Database;
class Table;
class Field;
} // namespace db

namespace prijsregel {

struct PrijsEnKorting {
    double prijs = 0;
    double korting = 0;   // percent: 10 is 10 %
};

// What the rule reads of an article.
struct Artikel {
    int kode = 0;
    double verkoopprijs = 0;      // empty counts 0
    QString artikelgroepKode;     // compared exactly as stored
    QString btw;                  // "H", "L" or anything else (no VAT)
};

// What the price list reads of a customer.
struct Klant {
    int nummer = 0;
    QString kortingKeuze;         // discounts only for exactly "J"
    int prijsNiveau = 0;          // a level price only above 0
    bool prijsLijstExclusiefBTW = false;
};

// The company's VAT settings the price list converts by.
struct BTWInstellingen {
    bool prijsExclusiefBTW = false;   // stored prices exclude VAT
    double hoog = 0;                  // rates in percent
    double laag = 0;
};

// The settings of company `nummer` in the company list (bdrksn), read by
// key; a company that is not there converts nothing.
BTWInstellingen LeesBTWInstellingen(db::Database &bedrijven, int nummer);

// The VAT conversion of a net price: from the stored prices (with or
// without VAT as the company keeps them) to the list's (`lijstExclusief`).
// Only codes "H" and "L" (any case) are converted.
double ZetOmVoorBTW(double prijs, const QString &btw, bool lijstExclusief, const BTWInstellingen &btwInstellingen);

class KlantPrijsRegel {
public:
    // On the tables of a company folder. The optional Aanvdeb is looked for
    // once, here; `btw` serves the price list only.
    explicit KlantPrijsRegel(db::Database &bedrijf, const BTWInstellingen &btw = {});
    ~KlantPrijsRegel();
    KlantPrijsRegel(const KlantPrijsRegel &) = delete;
    KlantPrijsRegel &operator=(const KlantPrijsRegel &) = delete;

    // Order entry: the gross unit price at three decimals and the discount
    // as stored. `kortingKeuze` is the order header's; the price level is
    // that of the customer found by number (0 when there is none); action
    // prices are dated by `leverDatum` (an invalid date matches no action).
    // An article that is not there has sales price 0 and no group.
    PrijsEnKorting BepaalPrijsEnKorting(int artikelKode, int debiteurNummer, const QString &kortingKeuze,
                                        const QDate &leverDatum);
    // The same for an article and a price level the caller has read (the
    // components of a sorting priced for one customer).
    PrijsEnKorting BepaalPrijsEnKorting(const Artikel &artikel, int debiteurNummer, const QString &kortingKeuze,
                                        int prijsNiveau, const QDate &leverDatum);
    // The price level of the customer found by number; 0 when there is none.
    int PrijsNiveau(int debiteurNummer);

    // The price list: the net price (discount applied), converted for VAT,
    // not rounded. The first form reads the article and the customer by key;
    // the second takes them from rows the caller already walks.
    double PrijsVoorDebiteur(int artikelKode, int debiteurNummer, const QDate &peildatum = QDate::currentDate());
    double PrijsVoorDebiteur(const Artikel &artikel, const Klant &klant,
                             const QDate &peildatum = QDate::currentDate());

    // Whether this customer's list shows prices without VAT: his Aanvdeb
    // choice when the table is there and the choice is filled in, else the
    // company's.
    bool PrijsLijstExclusiefBTW(int debiteurNummer);
    // The same for a choice already read (`keuze` is PrijsLijstExclusiefBTW
    // of Aanvdeb, empty when there is no row or no table).
    bool PrijsLijstExclusiefBTW(const QString &keuze) const;

    // The customer and the article read by key; a customer that is not
    // there gets no discounts, no level and the company's VAT choice.
    Klant LeesKlant(int debiteurNummer);
    Artikel LeesArtikel(int artikelKode);

    bool AanvdebAanwezig() const { return m_aanvdeb != nullptr; }
    const BTWInstellingen &BTW() const { return m_btw; }

private:
    enum class Variant { Order, Prijslijst };
    PrijsEnKorting Bepaal(const Artikel &artikel, int debiteurNummer, const QString &kortingKeuze,
                          int prijsNiveau, const QDate &datum, Variant variant);
    std::optional<double> ActiePrijs(int artikelKode, const QDate &datum);

    BTWInstellingen m_btw;
    std::unique_ptr<db::Table> m_afspraken;     // debkrtar
    std::unique_ptr<db::Table> m_groepen;       // debkrtag
    std::unique_ptr<db::Table> m_niveaus;       // artprsnv
    std::unique_ptr<db::Table> m_acties;        // artprsac, in key order ArtikelKode;Van
    std::unique_ptr<db::Table> m_artikelen;     // art
    std::unique_ptr<db::Table> m_klanten;       // debavl
    std::unique_ptr<db::Table> m_aanvdeb;       // Aanvdeb, when the company has it

    struct Velden;
    std::unique_ptr<Velden> m_v;
};

} // namespace prijsregel
