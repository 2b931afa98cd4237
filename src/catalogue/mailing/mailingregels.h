#pragma once
// The rules of the mailing export, apart from its two windows (letters and
// labels): the criteria the customers are selected by, the list of chosen
// numbers, the walk over the customers, and the export file itself (its
// lines, the code page, CR LF, written beside and put in place whole).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

namespace mailing {

// Letters (ten columns, selection fields compared by their first characters
// in capitals) or labels (six columns, the whole field as stored).
enum class Soort { Brieven, Etiketten };

// --- Criteria ------------------------------------------------------------------

// The items of "Selectie op": "Nummer", "Postcode", "Selectieveld 1" ..
// "Selectieveld 10"; an item's index is its criterion.
inline constexpr int kNummer = 0;
inline constexpr int kPostcode = 1;
inline constexpr int kSelectieveld1 = 2;
QStringList SelectieOpItems();

// What a criterion means and its starting bounds.
struct BeginWaarden {
    QString omschrijving, van, totEnMet;
};
// `selectieOmschrijvingen` are the company's DebSelectieOmschrijving1..10
// (missing ones count as empty).
BeginWaarden Begin(int selectieOp, const QStringList &selectieOmschrijvingen);

inline constexpr char kGeenKlantnummerMelding[] = "De waarde van of tot en met is geen geldig klantnummer!";

struct Criterium {
    Soort soort = Soort::Brieven;
    int selectieOp = kNummer;
    QString van, totEnMet;
    qint64 vanNummer = 0, totEnMetNummer = 0;
};

// Which bound is no whole number (with "Nummer" only).
enum class CriteriumFout { Geen, Van, TotEnMet };
CriteriumFout LeesCriterium(Soort soort, int selectieOp, const QString &van, const QString &totEnMet,
                            Criterium &criterium);

// The fields of a customer that the criteria look at.
struct Klant {
    qint64 nummer = 0;
    QString postcode;
    QStringList selectievelden; // SelectieVeld1..10
};
// An empty selection field is never selected.
bool Voldoet(const Criterium &criterium, const Klant &klant);

// --- The chosen customers --------------------------------------------------------

// The customer numbers as texts, kept sorted as text ("10" before "2"),
// each once.
class Selectie {
public:
    // False when the number was there already.
    bool VoegToe(const QString &nummer);
    bool Verwijder(const QString &nummer);
    bool Bevat(const QString &nummer) const;
    int Aantal() const { return int(m_nummers.size()); }
    const QStringList &Nummers() const { return m_nummers; }

private:
    QStringList m_nummers;
};

// The walk of "Selectie erbij" (erbij) and "Selectie eraf": every customer of
// debavl in number order, from the first to the last; the ones that meet the
// criterion are added to or removed from the list. Only the number and the
// field the criterion reads are read, streamed as the walk goes.
// `voortgang(gedaan, totaal)` after each customer.
void Selecteer(db::Database &database, const Criterium &criterium, bool erbij, Selectie &selectie,
               const std::function<void(int gedaan, int totaal)> &voortgang = {});

// --- The export file -------------------------------------------------------------

inline constexpr char kInGebruikMelding[] =
    "Het uitvoerbestand voor uw selectie is in gebruik. Waarschijnlijk moet u eerst uw tekstverwerker sluiten.";

// "EXPORT/SELECTIE.TXT" under the program root.
QString ExportBestand(const QString &programmaMap);

// The heading line of the file.
QString KopRegel(Soort soort);
// One value between double quotes, a double quote inside it doubled.
QString Aanhalen(const QString &waarde);
// The values quoted and separated by ";".
QString Regel(const QStringList &waarden);

// The text in Windows-1252, the code page the word processors read; a
// character it cannot hold becomes "?".
QByteArray NaarWindows1252(const QString &tekst);

// Writes the lines, each ending in CR LF, to a new file beside `pad` and
// puts it in place of `pad` whole (the folder is made when it is missing).
// False when that cannot be done: `pad` is then as it was.
bool SchrijfBestand(const QString &pad, const QStringList &regels);

// The lines of the export for the listed customers, in the list's order:
// the heading, then one line per customer of debavl (a number that names no
// customer, deleted meanwhile, is left out), its salutation from titaan.
QStringList ExportRegels(db::Database &database, Soort soort, const QStringList &nummers);

} // namespace mailing
