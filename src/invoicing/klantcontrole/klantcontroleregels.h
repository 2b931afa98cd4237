#pragma once
// The customer check against the bookkeeping program: every customer of the
// program (debavl) that the bookkeeping customers (Debprs) lack, or whose
// postcode or town differs there, is listed; asked to, the check writes the
// program's data into the bookkeeping customers, all in one transaction of
// the bookkeeping database. Only postcode and town decide equality (without
// regard to case); name, street and telephone are neither compared nor
// corrected for a customer that is equal.
//
//   const klantcontrole::Uitkomst u = klantcontrole::ControleerKlanten(debavl, debprs, bijwerken);
//   ... u.Lijst (the report's rows) ... u.NietBijgewerkt ...

#include <QList>
#include <QString>

#include <functional>

namespace db { class Table; }

namespace klantcontrole {

// "Kan <folder> niet vinden!"
QString MapNietGevondenMelding(const QString &map);
// The customers that could not be written, by number.
QString NietBijgewerktMelding(const QList<int> &nummers);

// A customer as the bookkeeping program gets it, and as the list shows it.
struct Klant {
    int DebiteurNummer = 0;
    QString Naam1;
    QString Zoekveld1;
    QString Zoekveld2;
    QString Adres1;       // street, a blank, house number
    QString PostKode;
    QString Woonplaats;
    QString DebiteurTelefoonnummer;
    bool Ontbreekt = false;   // not in the bookkeeping customers
    bool Gewijzigd = false;   // there, with another postcode or town
    bool operator==(const Klant &) const = default;
};

// Postcode and town equal, without regard to case.
bool AdresGelijk(const QString &lumPostKode, const QString &lumWoonplaats, const QString &postcode,
                 const QString &woonplaats);

struct Uitkomst {
    QList<Klant> Lijst;          // in customer-number order
    QList<int> NietBijgewerkt;   // customers the bookkeeping table refused
};

// Compares every customer of `debiteuren` with `debprs` and, with
// `bijwerken`, adds the missing ones and overwrites the differing ones
// (number kept, the bookkeeping program's other fields left as they are).
// A customer that cannot be written (a required field empty, ...) is left
// out of the writes and named in NietBijgewerkt; any other error rolls the
// writes back and is thrown. `voortgang` hears each customer done.
Uitkomst ControleerKlanten(db::Table &debiteuren, db::Table &debprs, bool bijwerken,
                           const std::function<void(int gedaan, int totaal)> &voortgang = {});

} // namespace klantcontrole
