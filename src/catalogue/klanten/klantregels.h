#pragma once
// The rules of the customer master (debavl, with its optional extension
// Aanvdeb), apart from the windows: which letters each choice takes, the
// invoice kind, the number of a new customer, the checks before a save and
// the save itself, and the customer search's narrowing. The windows show
// the messages and put the focus on the field.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace db {
class Database;
class Dataset;
class Table;
} // namespace db

namespace klanten {

// --- Tables ------------------------------------------------------------------

inline const QString DebiteurenTabelNaam = QStringLiteral("debavl.DB");
inline const QString AanvdebTabelNaam = QStringLiteral("Aanvdeb.db");
inline const QString RoutesTabelNaam = QStringLiteral("rts.db");
inline const QString TitelsTabelNaam = QStringLiteral("titaan.db");
inline const QString BedrijfsTabelNaam = QStringLiteral("bdrksn.DB");

// Aanvdeb is optional: a company folder without it keeps every customer on
// the company's price-list choice.
bool AanvdebAanwezig(db::Database &database);

// The lowest customer number from 1 up that no customer has (the numbers of
// deleted customers are given again first); only the numbers are read, from
// 1 up to that gap.
int LaagsteVrijeNummer(db::Database &database);

// --- One-letter choices --------------------------------------------------------

struct Keuze {
    QStringList letters;
    bool leegToegestaan = true;
    QString melding;
    // What a double click makes of a text ("" is the empty box); others stay.
    QMap<QString, QString> stappen;
};
// Kontant faktuur, Passant, Afleverbon, Bestelbon, Korting, Retouren, BTW
// afdragen, Prijzen excl. afdr.
Keuze JNKeuze();
// Prijzen op afleverbon.
Keuze JNBKeuze();
// VAK / Commissie ber. ? (empty is refused).
Keuze JNCKeuze();

// --- Invoice kind ----------------------------------------------------------------

QStringList FaktuurKodeItems();
// The item a text selects by its first character ("2", "2 - Verz..."); none
// for an empty text or a first character other than "0" to "3".
std::optional<int> FaktuurKodeItem(const QString &tekst);

// --- Typed values ----------------------------------------------------------------

// A search key proposed from a name or town: in capitals (ASCII letters
// only), the first 6 characters.
QString ZoekSleutel(const QString &tekst);

// "Volgnr in route": empty (null) or a whole number 1..32767; none when the
// text is anything else ("0", "-3", "05.5", "40000").
std::optional<QVariant> LeesVolgNummer(const QString &tekst);
// The commission as typed with a decimal comma; none when it is no number
// (an empty field is none too).
std::optional<double> LeesCommissie(const QString &tekst);
// The commission as the window shows it: "0.00" with the decimal comma.
QString CommissieTekst(double waarde);

// --- Checks before a save --------------------------------------------------------

enum class Fout {
    Geen,
    NummerTeLaag,       // a number below 1
    GeenNummer,         // the number is empty
    AfleverEnBestelbon, // both "J"
    OnbekendeRoute,     // a route code that no route has
    NummerInGebruik,    // a new customer under a number that exists
    GeenFaktuurKode,    // the invoice kind is empty
    OngeldigVolgNummer, // "Volgnr in route" out of 1..32767 or no whole number
    OngeldigeCommissie, // the commission is no number
};

QString Melding(Fout fout, const QString &tekst = {});

// What the save checks read of the window.
struct Invoer {
    QString nummer;
    QString afleverBon;
    QString bestelBon;
    QString routeKode;
    QString faktuurKode; // the box's text
    QString volgNummer;
    QString commissie;
    bool nieuw = false;
};

// The checks in their order; the first that fails is the answer. The
// routes table is rts; `debiteuren` any dataset on debavl (it does not move).
Fout Controleer(const Invoer &invoer, db::Dataset &routes, db::Dataset &debiteuren);

// --- Saving ----------------------------------------------------------------------

// The customer as typed: every debavl field the window keeps by its name,
// as text (the window's controls). "RouteKode", "PrijsNiveau" and
// "VolgNummerInRoute" empty store no value; "CommissiePerc" is read with the
// decimal comma. `prijsLijstExclusiefBTW` is written to Aanvdeb when the
// table is given.
struct Klant {
    QMap<QString, QString> velden;
    QString prijsLijstExclusiefBTW;
};
// The fields in the order they are written.
QStringList VeldVolgorde();

struct Opgeslagen {
    int nummer = 0;
    // The number the user gave was taken meanwhile (by another user).
    bool hernummerd = false;
    int gevraagdNummer = 0;
};

// Writes the customer and its Aanvdeb row in one transaction of `database`.
// `debiteuren` is in insert state (a new customer) or edit state (its
// record held).
// A new customer whose number another user took meanwhile gets the lowest
// free number (Opgeslagen::hernummerd). Any failure stores nothing, throws
// the error and leaves `debiteuren` in the state it was given in, on the
// same record.
Opgeslagen SlaOp(db::Database &database, db::Table &debiteuren, db::Table *aanvdeb, Klant klant);

// "Klantnummer 3 was al in gebruik; de klant krijgt nummer 4."
QString HernummerdMelding(const Opgeslagen &o);

// Deletes the Aanvdeb row of a customer, when it has one.
void VerwijderAanvulling(db::Table &aanvdeb, int nummer);

// --- The customer search ----------------------------------------------------------

// The index the customer search walks.
inline const QString ZoekVolgorde = QStringLiteral("Zoekveld1;Zoekveld2");
// Narrows `debiteuren` (ordered on Zoekveld1;Zoekveld2, case-insensitive
// filters) to the customers whose Zoekveld1 begins with z1 and whose
// Zoekveld2 begins with z2; an empty text does not narrow. Zoekveld1 is a
// range on the index; the typed texts are values, so a quote or a star
// matches itself.
void PasZoekregelToe(db::Table &debiteuren, const QString &z1, const QString &z2);

} // namespace klanten
