/*
 * Finds the customers that the bookkeeping table lacks or holds with another address, and on
 * request writes them there. ControleerKlanten first collects the bookkeeping addresses in a hash
 * by customer number, then walks the program's customers and looks each one up in it. Writing
 * starts only after both walks, from the collected list and in one transaction. A refused customer
 * is noted by number and the rest go on; an error that concerns the whole database ends the run
 * and undoes the writes.
 */
#include "invoicing/klantcontrole/klantcontroleregels.h"

#include "platform/db/db.h"

#include <QHash>
#include <QStringList>

namespace klantcontrole {

namespace {

struct LumAdres {
    QString PostKode;
    QString Woonplaats;
};

QString tekst(db::Dataset &t, const char *veld) { return t.fieldByName(QLatin1String(veld)).asString(); }

// Reads the current row; Ontbreekt and Gewijzigd stay false until the comparison sets them.
Klant leesKlant(db::Table &debiteuren)
{
    Klant k;
    k.DebiteurNummer = debiteuren.fieldByName(QStringLiteral("DebiteurNummer")).asInteger();
    k.Naam1 = tekst(debiteuren, "DebiteurNaam");
    k.Zoekveld1 = tekst(debiteuren, "Zoekveld1");
    k.Zoekveld2 = tekst(debiteuren, "Zoekveld2");
    // The blank is added even when the house number is empty, so the text then ends in a blank.
    k.Adres1 = tekst(debiteuren, "DebiteurStraatnaam") + QLatin1Char(' ') + tekst(debiteuren, "DebiteurHuisnummer");
    k.PostKode = tekst(debiteuren, "DebiteurPostcode");
    k.Woonplaats = tekst(debiteuren, "DebiteurWoonplaats");
    k.DebiteurTelefoonnummer = tekst(debiteuren, "AfleverTelefoon");
    return k;
}

void zetVelden(db::Table &debprs, const Klant &k)
{
    // Points into the caller's customer, so no text is copied. The number is absent because
    // schrijf sets it, and only for a new row.
    const std::pair<const char *, const QString *> velden[] = {
        {"Naam1", &k.Naam1},           {"Zoekveld1", &k.Zoekveld1}, {"Zoekveld2", &k.Zoekveld2},
        {"Adres1", &k.Adres1},         {"PostKode", &k.PostKode},   {"Woonplaats", &k.Woonplaats},
        {"DebiteurTelefoonnummer", &k.DebiteurTelefoonnummer},
    };
    for (const auto &[veld, waarde] : velden)
        debprs.fieldByName(QLatin1String(veld)).setAsString(*waarde);
}

// Writes one customer; false when the table refused it (the edit is
// cancelled, the run goes on).
bool schrijf(db::Table &debprs, const Klant &k)
{
    try {
        if (k.Ontbreekt) {
            debprs.append();
            debprs.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(k.DebiteurNummer);
        } else {
            // Searches by the DebiteurNummer index that ControleerKlanten has set. A row gone
            // since the walk counts as refused.
            if (!debprs.findKey({k.DebiteurNummer}))
                return false;
            debprs.edit();
        }
        zetVelden(debprs, k);
        debprs.post();
        return true;
    } catch (const db::DbError &e) {
        // These errors concern the database and not this one customer, so they go up and make
        // ControleerKlanten roll back.
        if (e.kind() == db::ErrorKind::Busy || e.kind() == db::ErrorKind::DiskFull ||
            e.kind() == db::ErrorKind::ReadOnly)
            throw;
        // Drops the half-filled row, so that the next customer does not start in an unfinished
        // edit.
        debprs.cancel();
        return false;
    }
}

} // namespace

QString MapNietGevondenMelding(const QString &map)
{
    return QStringLiteral("Kan ") + map + QStringLiteral(" niet vinden!");
}

QString NietBijgewerktMelding(const QList<int> &nummers)
{
    QStringList t;
    for (int n : nummers)
        t << QString::number(n);
    return QStringLiteral("De volgende klanten konden niet in LUM worden bijgewerkt: ") + t.join(QStringLiteral(", "));
}

bool AdresGelijk(const QString &lumPostKode, const QString &lumWoonplaats, const QString &postcode,
                 const QString &woonplaats)
{
    // Blanks do count: "1234 ab" equals "1234 AB" but not "1234AB".
    return lumPostKode.compare(postcode, Qt::CaseInsensitive) == 0 &&
           lumWoonplaats.compare(woonplaats, Qt::CaseInsensitive) == 0;
}

Uitkomst ControleerKlanten(db::Table &debiteuren, db::Table &debprs, bool bijwerken,
                           const std::function<void(int, int)> &voortgang)
{
    for (db::Table *t : {&debiteuren, &debprs}) {
        if (!t->active())
            t->open();
        // A range left by earlier use would hide rows, and hidden bookkeeping rows would make
        // their customers look missing.
        t->cancelRange();
        t->setIndexFieldNames(QStringLiteral("DebiteurNummer"));
    }
    // The bookkeeping addresses in one walk, then one walk over the customers.
    QHash<int, LumAdres> lum;
    // Of two rows with the same number the last one read counts, as insert replaces the earlier
    // entry.
    for (debprs.first(); !debprs.eof(); debprs.next())
        lum.insert(debprs.fieldByName(QStringLiteral("DebiteurNummer")).asInteger(),
                   {tekst(debprs, "PostKode"), tekst(debprs, "Woonplaats")});

    Uitkomst u;
    const int totaal = debiteuren.recordCount();
    int gedaan = 0;
    for (debiteuren.first(); !debiteuren.eof(); debiteuren.next()) {
        Klant k = leesKlant(debiteuren);
        const auto gevonden = lum.constFind(k.DebiteurNummer);
        if (gevonden == lum.constEnd())
            k.Ontbreekt = true;
        else if (!AdresGelijk(gevonden->PostKode, gevonden->Woonplaats, k.PostKode, k.Woonplaats))
            k.Gewijzigd = true;
        if (k.Ontbreekt || k.Gewijzigd)
            u.Lijst << k;
        if (voortgang)
            voortgang(++gedaan, totaal);
    }
    if (!bijwerken || u.Lijst.isEmpty())
        return u;

    db::Database &lumDb = *debprs.database();
    lumDb.startTransaction();
    try {
        for (const Klant &k : u.Lijst)
            if (!schrijf(debprs, k))
                u.NietBijgewerkt << k.DebiteurNummer;
        lumDb.commit();
    } catch (...) {
        // An edit still open is dropped before the rollback. This also covers a failing commit,
        // and the caller gets the original error.
        if (debprs.active())
            debprs.cancel();
        lumDb.rollback();
        throw;
    }
    return u;
}

} // namespace klantcontrole
