/*
 * Reads, deletes, restores and copies the rows one customer has in a grid table, steps through the
 * existing customer numbers, and filters keys typed into decimal cells. Reading or clearing one
 * customer goes through opKlant, which sets a range and takes it off again. Writes go through
 * inTransactie, which joins a transaction that is already open, so one writer can call another.
 * The table functions may move the cursor of the table they are given, so a caller can't count on
 * its position afterwards.
 */
#include "catalogue/klantgrid/klantgridregels.h"

#include "platform/db/db.h"

#include <QSet>

#include <limits>

namespace klantgrid {

namespace {

const QString Nr = QStringLiteral("DebiteurNummer");

// Writes in one transaction of the table's database, or in the one that is
// open already.
void inTransactie(db::Table &tabel, const std::function<void()> &werk)
{
    // With a transaction already open, commit and rollback stay with whoever opened it; an
    // exception from `werk` simply passes through to there.
    db::Database *d = tabel.database();
    if (!d || d->inTransaction()) {
        werk();
        return;
    }
    d->startTransaction();
    try {
        werk();
        d->commit();
    } catch (...) {
        // A row that failed to post is dropped with the rest.
        tabel.cancel();
        d->rollback();
        throw;
    }
}

// The table narrowed to one customer while `werk` runs.
void opKlant(db::Table &rijen, int klant, const std::function<void()> &werk)
{
    if (!rijen.active())
        rijen.open();
    // The range holds the first key field alone, so it spans all values of the second one. It has
    // to come off on the exception path too, or later calls would still see one customer.
    rijen.setRange({klant}, {klant});
    try {
        werk();
    } catch (...) {
        rijen.cancel();
        rijen.cancelRange();
        throw;
    }
    rijen.cancelRange();
}

// The second key field's values of the customer's rows.
QSet<QString> sleutelsVan(db::Table &rijen, int klant, int veld)
{
    // Keys are compared as text, so that the key fields of two tables can be matched without
    // regard to their QVariant types.
    QSet<QString> uit;
    opKlant(rijen, klant, [&] {
        for (rijen.first(); !rijen.eof(); rijen.next())
            uit.insert(rijen.field(veld).value().toString());
    });
    return uit;
}

// Field position of the second primary key field, looked up by name because key order and field
// order need not agree.
int tweedeSleutelVeld(db::Table &rijen)
{
    if (!rijen.active())
        rijen.open();
    const QStringList sleutel = rijen.primaryIndexFields();
    return rijen.fieldByName(sleutel.value(1)).index();
}

} // namespace

std::optional<int> Nummer(const QString &tekst)
{
    bool ok = false;
    // Blank text and numbers beyond int fail here: "2147483648" gives none, " 12 " gives 12.
    const int n = tekst.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool KlantBestaat(db::Table &klanten, const QString &tekst)
{
    const auto n = Nummer(tekst);
    return n && klanten.findKey({*n});
}

std::optional<int> EersteKlant(db::Table &klanten)
{
    // The customer table must be open already; unlike the rows table it is not opened here.
    klanten.first();
    return klanten.eof() ? std::nullopt : std::optional<int>(klanten.fieldByName(Nr).asInteger());
}

std::optional<int> LaatsteKlant(db::Table &klanten)
{
    klanten.last();
    // isEmpty() instead of eof(), because last() itself puts the cursor at the end.
    return klanten.isEmpty() ? std::nullopt : std::optional<int>(klanten.fieldByName(Nr).asInteger());
}

std::optional<int> VorigeKlant(db::Table &klanten, const QString &tekst)
{
    const int n = Nummer(tekst).value_or(0);
    // The nearest number at or above n (the last one when none is), then
    // one step back from it.
    klanten.findNearest({n});
    // With customers 10, 20 and 30, "20" lands on 20 and steps back to 10, while "25" lands on 30
    // and steps back to 20.
    if (klanten.isEmpty())
        return std::nullopt;
    // At eof no number reaches n, so the last row is already the answer: "35" gives 30 without a
    // step back.
    if (!klanten.eof())
        klanten.prior();
    const int v = klanten.fieldByName(Nr).asInteger();
    // On the first customer prior() has nowhere to go: "10" stays on 10, which is not below 10, so
    // there is none.
    return v < n ? std::optional<int>(v) : std::nullopt;
}

std::optional<int> VolgendeKlant(db::Table &klanten, const QString &tekst)
{
    const int n = Nummer(tekst).value_or(0);
    // n + 1 below would overflow at this value.
    if (n == std::numeric_limits<int>::max())
        return std::nullopt;
    klanten.findNearest({n + 1});
    if (klanten.eof() || klanten.isEmpty())
        return std::nullopt;
    return klanten.fieldByName(Nr).asInteger();
}

bool HeeftRijen(db::Table &rijen, int klant)
{
    bool ja = false;
    opKlant(rijen, klant, [&] { ja = !rijen.isEmpty(); });
    return ja;
}

QList<Rij> LeesRijen(db::Table &rijen, int klant)
{
    QList<Rij> uit;
    opKlant(rijen, klant, [&] {
        for (rijen.first(); !rijen.eof(); rijen.next())
            uit << rijen.currentRow()->values;
    });
    return uit;
}

std::optional<int> LaagsteKlantMetRijen(db::Table &rijen)
{
    if (!rijen.active())
        rijen.open();
    // A range left on the table would hide lower customers; without one the first row in key order
    // has the lowest number.
    rijen.cancelRange();
    rijen.first();
    return rijen.eof() ? std::nullopt : std::optional<int>(rijen.fieldByName(Nr).asInteger());
}

void VerwijderRijen(db::Table &rijen, int klant)
{
    inTransactie(rijen, [&] {
        opKlant(rijen, klant, [&] {
            rijen.first();
            // There is no next() here: the loop counts on deleteRecord moving on to the following
            // row.
            while (!rijen.eof())
                rijen.deleteRecord();
        });
    });
}

void VerwijderSleutels(db::Table &rijen, const QList<QVariantList> &sleutels)
{
    if (!rijen.active())
        rijen.open();
    // The keys may belong to any customer, so findKey needs the table without a range.
    rijen.cancelRange();
    inTransactie(rijen, [&] {
        for (const QVariantList &s : sleutels)
            if (rijen.findKey(s))
                rijen.deleteRecord();
    });
}

void HerstelRijen(db::Table &rijen, int klant, const QList<Rij> &bewaard)
{
    inTransactie(rijen, [&] {
        // Runs inside the transaction opened here, so a failing insert also brings the deleted
        // rows back.
        VerwijderRijen(rijen, klant);
        for (const Rij &r : bewaard) {
            rijen.append();
            for (int i = 0; i < r.size() && i < rijen.fieldDefs().size(); ++i)
                rijen.field(i).setValue(r.at(i));
            rijen.post();
        }
    });
}

int KopieerVanArtikelen(db::Table &rijen, db::Table &artikelen, int klant, const std::function<void(db::Table &)> &vul)
{
    const int tweede = tweedeSleutelVeld(rijen);
    const QSet<QString> al = sleutelsVan(rijen, klant, tweede);
    int erbij = 0;
    inTransactie(rijen, [&] {
        if (!artikelen.active())
            artikelen.open();
        const int kode = artikelen.fieldByName(QStringLiteral("Kode")).index();
        for (artikelen.first(); !artikelen.eof(); artikelen.next()) {
            const QVariant k = artikelen.field(kode).value();
            if (al.contains(k.toString()))
                continue;
            rijen.append();
            rijen.fieldByName(Nr).setAsInteger(klant);
            rijen.field(tweede).setValue(k);
            // The key fields are set before `vul` runs and the row is posted after it, so `vul`
            // should fill fields and not post.
            if (vul)
                vul(rijen);
            rijen.post();
            ++erbij;
        }
    });
    return erbij;
}

int KopieerVanKlant(db::Table &rijen, int bron, int klant)
{
    const int tweede = tweedeSleutelVeld(rijen);
    const QSet<QString> al = sleutelsVan(rijen, klant, tweede);
    QList<Rij> over;
    // The source rows are read into memory first, because reading and appending share one table
    // and one cursor. With `bron` equal to `klant` each key is already present and nothing is
    // copied.
    for (const Rij &r : LeesRijen(rijen, bron))
        if (!al.contains(r.value(tweede).toString()))
            over << r;
    const int nr = rijen.fieldByName(Nr).index();
    inTransactie(rijen, [&] {
        for (Rij r : over) {
            r[nr] = klant;
            rijen.append();
            for (int i = 0; i < r.size(); ++i)
                rijen.field(i).setValue(r.at(i));
            rijen.post();
        }
    });
    return int(over.size());
}

QChar FilterDecimaleToets(const QString &tekst, bool allesGeselecteerd, QChar toets, int decimalen)
{
    const bool scheiding = toets == QLatin1Char(',') || toets == QLatin1Char('.');
    // Backspace, minus and letters pass here too; this filter judges digits and separators alone.
    if (!toets.isDigit() && !scheiding)
        return toets;
    if (tekst.isEmpty() || allesGeselecteerd)
        return toets;
    const int komma = tekst.indexOf(QLatin1Char(','));
    if (komma < 0)
        return toets == QLatin1Char('.') ? QLatin1Char(',') : toets;
    if (scheiding)
        return QChar();
    // With two decimals, "12,3" has 4 - 2 - 1 = 1 digit behind the comma and takes another;
    // "12,34" has 2 and refuses it.
    const int achter = int(tekst.size()) - komma - 1;
    return achter >= decimalen ? QChar() : toets;
}

} // namespace klantgrid
