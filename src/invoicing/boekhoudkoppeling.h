#pragma once
// The link to the bookkeeping program "Lum", whose tables lie one folder per
// company under its own program root. The link is active when the alias
// "Lum" exists, the company's folder under it exists and the company
// constants name the cash and VAT accounts and both VAT rates; it then holds
// the bookkeeping database open with its two transfer tables, and makes the
// ledger of transferred orders (DoorbFkt) when the folder lacks it. A link
// that cannot open them stays inactive and says why.
//
//   invoicing::BoekhoudKoppeling lum(*HoofdDataModule->ZarnSession, HuidigBedrijfsNummer,
//                                    invoicing::LeesKoppelingsKonstanten(*BedrijfsKonstantenTabel));
//   if (lum.Actief()) ... lum.LumDoorbDebTabel() ...

#include <QString>

#include <memory>
#include <optional>

namespace db {
class Database;
class Dataset;
class Session;
class Table;
} // namespace db

namespace invoicing {

inline const QString LumAlias = QStringLiteral("Lum");

// The bookkeeping folder of company `bedrijfsNummer`: the program root of
// the alias's folder (the template folder less its last 13 characters,
// core::programRootOfTemplate), its folder "Data" (in whatever case it is
// written there, "Data" when there is none) and the number in plain digits.
// Empty when the alias's path is too short to hold a root. When the alias
// names a database server ("postgresql:..."), the bookkeeping keeps each
// company in a schema there, as this program does: the place of schema
// "c<number>" of that database.
QString BoekhoudMap(const QString &aliasPad, int bedrijfsNummer);

// The bookkeeping place as messages name it: the folder, or "schema c3 op de
// server <the server as the alias names it>".
QString BoekhoudPlaatsNaam(const QString &aliasPad, int bedrijfsNummer);

// Whether the place BoekhoudMap gave is there: the folder, or the schema on
// the server (a server that cannot be reached counts as there: opening it
// then says why).
bool BoekhoudPlaatsBestaat(const QString &plaats);

// The company constants the link needs; empty when not filled.
struct KoppelingsKonstanten {
    std::optional<int> GBNummerKas;
    std::optional<int> GBNummerBTWHoog;
    std::optional<int> GBNummerBTWLaag;
    std::optional<double> BTWHoog;
    std::optional<double> BTWLaag;
};

// The five from the current record of the company constants.
KoppelingsKonstanten LeesKoppelingsKonstanten(db::Dataset &bedrijfsKonstanten);

class BoekhoudKoppeling
{
public:
    enum class Toestand {
        Actief,
        GeenAlias,          // no alias "Lum": the company keeps no bookkeeping here
        GeenMap,            // the company's bookkeeping folder is not there
        KonstanteOntbreekt, // an account or VAT rate is not filled in
        NietTeOpenen,       // the folder is there, its database or tables are not usable
    };

    // Decides the state at once and, when everything is there, opens the
    // database "Lum" on the folder ("PATH=" + folder) in `sessie`.
    BoekhoudKoppeling(db::Session &sessie, int bedrijfsNummer, const KoppelingsKonstanten &konstanten);
    ~BoekhoudKoppeling();
    BoekhoudKoppeling(const BoekhoudKoppeling &) = delete;
    BoekhoudKoppeling &operator=(const BoekhoudKoppeling &) = delete;

    bool Actief() const { return m_toestand == Toestand::Actief; }
    Toestand toestand() const { return m_toestand; }
    // Why the link is not active, in the program's words ("de map ... bestaat
    // niet"); empty while it is.
    QString Reden() const { return m_reden; }
    // The company's bookkeeping folder (or place on a server); empty
    // without the alias.
    QString Map() const { return m_map; }

    // Open while the link is active, nullptr otherwise.
    db::Database *LumDataBase() const { return m_database.get(); }
    db::Table *LumDoorbDebTabel() const { return m_doorbDeb.get(); }
    db::Table *LumDoorbGbrTabel() const { return m_doorbGbr.get(); }

private:
    void Open(db::Session &sessie);
    void Sluit();

    Toestand m_toestand = Toestand::GeenAlias;
    QString m_reden;
    QString m_map;
    QString m_naam; // the place as the reasons name it
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<db::Table> m_doorbDeb;
    std::unique_ptr<db::Table> m_doorbGbr;
};

} // namespace invoicing
