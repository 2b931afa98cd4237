#pragma once
// The rules of the customer grid windows (price agreements per article,
// standard orders): the rows of one customer in a table keyed on
// "DebiteurNummer;<second key field>", read and written by key, the
// customer navigation over debavl, and the decimal key filter of their
// number columns. No window in here: the windows ask and show.
//
// Every function that writes does so in one transaction: a failure stores
// nothing and leaves the rows as they were.

#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace db {
class Table;
} // namespace db

namespace klantgrid {

// The stored values of one row, in field order.
using Rij = QVector<QVariant>;

// The customer number in a number text; none for an empty text or one
// that is no number.
std::optional<int> Nummer(const QString &tekst);

// The customers (debavl, a table ordered on DebiteurNummer): whether the
// number exists, and the first, last, previous and next existing number.
// Each is one keyed look-up, however far apart the numbers lie. Previous
// and next give none at either end; a text that is no number counts as 0.
bool KlantBestaat(db::Table &klanten, const QString &tekst);
std::optional<int> EersteKlant(db::Table &klanten);
std::optional<int> LaatsteKlant(db::Table &klanten);
std::optional<int> VorigeKlant(db::Table &klanten, const QString &tekst);
std::optional<int> VolgendeKlant(db::Table &klanten, const QString &tekst);

// The rows table (ordered on its primary key, DebiteurNummer first): the
// rows are read by a range on the customer, never the whole table. The
// table's range is taken away again afterwards.
bool HeeftRijen(db::Table &rijen, int klant);
QList<Rij> LeesRijen(db::Table &rijen, int klant);
// The lowest customer number with rows; none when the table is empty.
std::optional<int> LaagsteKlantMetRijen(db::Table &rijen);
// Deletes every row of the customer.
void VerwijderRijen(db::Table &rijen, int klant);
// Deletes the rows with these key values (DebiteurNummer and the second key
// field, as the grid holds them); a row that is gone already is skipped.
void VerwijderSleutels(db::Table &rijen, const QList<QVariantList> &sleutels);
// Puts back exactly the rows read by LeesRijen: every row of the customer is
// deleted, then each row of `rijen` inserted with its stored values.
void HerstelRijen(db::Table &rijen, int klant, const QList<Rij> &bewaard);
// For each article of `artikelen` (art, in Kode order) that the customer
// has no row for, a row with the customer's number and that article code,
// the rest set by `vul` (may be empty). Gives the number of rows added.
int KopieerVanArtikelen(db::Table &rijen, db::Table &artikelen, int klant,
                        const std::function<void(db::Table &)> &vul = {});
// Each row of customer `bron` whose article the customer has no row for,
// copied with the customer's number. Gives the number of rows added.
int KopieerVanKlant(db::Table &rijen, int bron, int klant);

// The decimal key filter of the grids' number columns: what becomes of a
// typed key given the cell editor's whole text (the caret does not matter).
// Keys other than digits, "," and "." pass; so does every key into an
// empty or wholly selected text. Then: after a "," with something behind
// it no second separator, and no digit once `decimalen` digits follow the
// ","; without a "," a "." becomes ","; right after a trailing "," no
// second separator. A refused key gives a null QChar.
QChar FilterDecimaleToets(const QString &tekst, bool allesGeselecteerd, QChar toets, int decimalen);

} // namespace klantgrid
