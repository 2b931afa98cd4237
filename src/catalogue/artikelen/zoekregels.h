#pragma once
// The rules of the two article searches, apart from their windows: the
// narrowing filter of the article search and the word search's words and
// query. Typed text is always a value: a quote matches a quote, and "%",
// "_" and "*" match themselves.

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

namespace artikelzoeken {

// Which articles a caller lets the search list.
enum class Beperking {
    Geen,
    AlleenSorteringen,  // Type "S"
    AlleenArtikelen,    // Type "N"
};

// The filter of the article list for the typed text: descriptions that
// begin with it (the list's filter options make that case-insensitive), and
// the type of the restriction; empty for no condition at all.
QString ZoekFilter(const QString &tekst, Beperking beperking);

// The words of the word search: the text split at every single space, so
// that two spaces in a row make an empty word. Five at most: with more, the
// first four are searched (the fifth is empty) and teVeel is set.
inline constexpr int kMaxWoorden = 5;
struct ZoekWoorden {
    QStringList woorden;  // always kMaxWoorden, missing ones empty
    bool teVeel = false;
};
ZoekWoorden SplitsWoorden(const QString &tekst);
// What the word search says when there were more than five.
QString TeVeelWoordenMelding();

// The word search's query on art.DB: Kode, Omschrijving and VerkoopPrijs
// of the articles whose description holds every word (any case, any order),
// in order of Kode. Parameters Zoekoms1 .. Zoekoms5.
QString WoordZoekSql();
// The parameter of one word: the word inside "%", with "%", "_" and the
// escape character itself escaped; "%%" for an empty word, which matches
// every article that has a description.
QString WoordPatroon(const QString &woord);
// Closes the query, gives it the text (when it has another) and the words,
// and opens it again.
void ZoekOpWoorden(db::Query &query, const ZoekWoorden &woorden);

} // namespace artikelzoeken
