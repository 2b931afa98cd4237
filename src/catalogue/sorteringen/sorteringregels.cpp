/*
 * Works out how a sorting is numbered, checked and totalled, and stores or deletes it. The rules
 * themselves run on plain Regel vectors; the table version of Hernummer reads the cached lines
 * through LeesRegels, applies the same rules and carries the outcome back into the cache. SlaOp
 * writes the number and total it is handed and neither checks nor renumbers lines, so that work
 * has to be done before it is called. SlaOp and Verwijder empty the line cache only after the
 * commit has succeeded.
 */
#include "catalogue/sorteringen/sorteringregels.h"

#include "platform/db/db.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace sorteringen {

QString OpgeslagenNummer(const QString &getypt)
{
    const QString t = getypt.trimmed();
    // The empty test is needed because all_of is true for an empty text. Comparing with '0' to '9'
    // refuses signs, decimal marks and the digits of other scripts.
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    // Digits alone can still exceed 64 bits; the conversion then fails and the text counts as
    // invalid.
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QString Melding(NummerFout fout)
{
    switch (fout) {
    case NummerFout::Geen:
        return {};
    case NummerFout::Leeg:
        return QStringLiteral("U moet een artikelnummer opgegeven.");
    case NummerFout::Ongeldig:
        return QStringLiteral("U heeft een ongeldige artikelnummer opgegeven.");
    case NummerFout::InGebruik:
        return QStringLiteral("Dit artikelnummer is al in gebruik.\rVul een ander artikelnummer in.");
    }
    return {};
}

qint64 AfgerondeVerhouding(std::optional<double> verhouding)
{
    // NaN is caught here because converting it to an integer is undefined.
    if (!verhouding || std::isnan(*verhouding))
        return 0;
    // The default rounding mode takes a half to the even neighbour, as
    // order entry rounds the total it reads.
    return qint64(std::nearbyint(*verhouding));
}

// Each ratio is rounded before it is added, so two lines of 2,5 give 2 + 2 = 4 and not 5.
qint64 Totaal(const std::vector<Regel> &regels)
{
    qint64 som = 0;
    for (const Regel &r : regels)
        som += AfgerondeVerhouding(r.verhouding);
    return som;
}

std::optional<Regel> ZonderVerhouding(const std::vector<Regel> &regels)
{
    std::optional<Regel> eerste;
    for (const Regel &r : regels) {
        // NaN needs its own test, since NaN <= 0 is false. The lines may come in any order: the
        // lowest volgNr is kept.
        const bool zonder = !r.verhouding || std::isnan(*r.verhouding) || *r.verhouding <= 0;
        if (zonder && (!eerste || r.volgNr < eerste->volgNr))
            eerste = r;
    }
    return eerste;
}

QString GeenVerhoudingMelding(const QString &artikelKode)
{
    return QStringLiteral("Artikelnummer ") + artikelKode.trimmed()
           + QStringLiteral(" heeft geen verhouding groter dan 0.\rVul een verhouding in of wis het artikelnummer.\r"
                            "Kan de sortering zo niet opslaan!");
}

Hernummering Hernummer(std::vector<Regel> regels)
{
    // Stable, so that of two lines with the same volgNr the one that came first also stays first
    // and wins as the original of a repeat.
    std::stable_sort(regels.begin(), regels.end(), [](const Regel &a, const Regel &b) { return a.volgNr < b.volgNr; });
    Hernummering uit;
    std::set<QString> gezien;
    int n = 1;
    for (Regel &r : regels) {
        const QString kode = OpgeslagenNummer(r.artikelKode);
        if (kode.isEmpty()) {
            uit.vervallen.push_back(r.volgNr);
            continue;
        }
        if (!gezien.insert(kode).second) {
            uit.herhaald.push_back(r.artikelKode.trimmed());
            uit.vervallen.push_back(r.volgNr);
            continue;
        }
        // The old number is noted before it is overwritten and the line moved away; both vectors
        // grow together, so an index means the same line in each.
        uit.oudVolgNr.push_back(r.volgNr);
        r.volgNr = n++;
        uit.regels.push_back(std::move(r));
    }
    return uit;
}

QString HerhalingMelding(const QString &artikelKode)
{
    return QStringLiteral("Artikelnummer ") + artikelKode
           + QStringLiteral(" mag maar één keer voorkomen!\rDit wordt nu gecorrigeerd!\r"
                            "Loop de sortering door of verhoudingen kloppen!");
}

namespace {

const QString kVolgNr = QStringLiteral("VolgNr");
const QString kArtikelKode = QStringLiteral("ArtikelKode");
const QString kVerhouding = QStringLiteral("Verhouding");
const QString kKode = QStringLiteral("Kode");

} // namespace

// Walks the whole table and leaves it past its last row, so a caller that needs a certain line has
// to locate it afterwards. An empty ratio stays empty instead of becoming 0.
std::vector<Regel> LeesRegels(db::Table &regels)
{
    std::vector<Regel> uit;
    db::Field &volgNr = regels.fieldByName(kVolgNr);
    db::Field &kode = regels.fieldByName(kArtikelKode);
    db::Field &verhouding = regels.fieldByName(kVerhouding);
    for (regels.first(); !regels.eof(); regels.next())
        uit.push_back(Regel{volgNr.asInteger(), kode.asString(),
                            verhouding.isNull() ? std::nullopt : std::optional(verhouding.asFloat())});
    return uit;
}

std::vector<QString> Hernummer(db::Table &regels)
{
    // The outcome is worked out on a copy first, so that deleting and renumbering rows cannot
    // disturb the walk over them. The deletions come before the renumbering, which frees their
    // numbers.
    const Hernummering nieuw = Hernummer(LeesRegels(regels));
    for (int v : nieuw.vervallen)
        if (regels.locate(kVolgNr, v))
            regels.deleteRecord();
    // Going up, every new number is at most the old one and above those
    // given before it, so it never takes a number a later line still has.
    for (size_t i = 0; i < nieuw.regels.size(); ++i) {
        const int naar = nieuw.regels[i].volgNr;
        // A line that keeps its number is not edited, so it adds no needless change to the cache.
        if (nieuw.oudVolgNr[i] == naar || !regels.locate(kVolgNr, nieuw.oudVolgNr[i]))
            continue;
        regels.edit();
        regels.fieldByName(kVolgNr).setAsInteger(naar);
        regels.post();
    }
    return nieuw.herhaald;
}

// The value assigned is the one already there; the call itself is what matters.
void VolgSortering(db::Table &regels) { regels.setMasterFields(regels.masterFields()); }

namespace {

// Back to where the user was before a failed save or delete: the rows in
// their states again (the cache of the lines is kept by the engine).
void herstel(db::Table &artikel, bool artikelBestond, const QVariant &artikelKode, db::Table &sortering,
             bool nieuw, const QVariant &sorteringKode, db::Table *regels)
{
    // A row posted before the failure is no longer being edited, so only rows still in edit or
    // insert state are cancelled.
    for (db::Table *t : {&artikel, &sortering})
        if (t->state() != db::DatasetState::Browse)
            t->cancel();
    try {
        artikel.refresh();
        if (artikelBestond && artikel.locate(kKode, artikelKode))
            artikel.edit();
        sortering.refresh();
        // The rollback removed the new row, so it is begun again with its key; the lines must then
        // be tied to that key once more.
        if (nieuw) {
            sortering.insert();
            sortering.fieldByName(kKode).setAsString(sorteringKode.toString());
            if (regels)
                VolgSortering(*regels);
        } else if (sortering.locate(kKode, sorteringKode)) {
            sortering.edit();
        }
    } catch (const db::DbError &) {
        // Taken by another user meanwhile: the next save says so.
    }
}

} // namespace

void SlaOp(db::Database &database, db::Table &artikel, db::Table &sortering, db::Table &regels, const Sortering &s)
{
    const bool nieuw = sortering.state() == db::DatasetState::Insert;
    // Thrown before the transaction starts, so there is nothing to undo.
    if (!nieuw && sortering.state() != db::DatasetState::Edit)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("De sortering wordt niet ingevoerd of gewijzigd."));
    const bool artikelBestond = artikel.state() == db::DatasetState::Edit;
    // Both keys are taken before the fields are overwritten, because herstel has to find the rows
    // under the keys they have after a rollback.
    const QVariant artikelKode = artikelBestond ? artikel.fieldByName(kKode).value() : QVariant(s.nummer.toInt());
    const QVariant sorteringKode = nieuw ? QVariant(s.nummer) : sortering.fieldByName(kKode).value();
    database.startTransaction();
    try {
        // Only a new article row gets these defaults; an existing one keeps its own values and
        // changes only its description.
        if (!artikelBestond) {
            artikel.insert();
            artikel.fieldByName(kKode).setAsInteger(s.nummer.toInt());
            artikel.fieldByName(QStringLiteral("BTW")).setAsString(QStringLiteral("L"));
            artikel.fieldByName(QStringLiteral("THTEtiket")).setAsString(QStringLiteral("J"));
            artikel.fieldByName(QStringLiteral("Type")).setAsString(QStringLiteral("S"));
        }
        artikel.fieldByName(QStringLiteral("Omschrijving")).setAsString(s.omschrijving.left(30));
        artikel.post();
        sortering.fieldByName(kKode).setAsString(s.nummer);
        sortering.fieldByName(QStringLiteral("Totaal")).setAsFloat(double(s.totaal));
        sortering.post();
        regels.applyUpdates();
        database.commit();
    } catch (...) {
        // Rolling back comes before herstel, which refreshes the tables and must read the undone
        // state.
        if (database.inTransaction())
            database.rollback();
        herstel(artikel, artikelBestond, artikelKode, sortering, nieuw, sorteringKode, &regels);
        throw;
    }
    // Until this point the cache still holds the changes, which is what makes a second attempt
    // possible after a failure.
    regels.commitUpdates();
}

void Verwijder(db::Database &database, db::Table &artikel, db::Table &sortering, db::Table &regels)
{
    // Read first, because the row it comes from is deleted below.
    const QString nummer = sortering.fieldByName(kKode).asString();
    database.startTransaction();
    try {
        regels.first();
        // No next() is needed: each deletion brings another row under the cursor until none is
        // left.
        while (!regels.isEmpty())
            regels.deleteRecord();
        regels.applyUpdates();
        bool ok = false;
        const int kode = nummer.toInt(&ok);
        // Only the sorting's own row, never an ordinary article.
        if (ok && artikel.locate(kKode, kode) &&
            artikel.fieldByName(QStringLiteral("Type")).asString() == QLatin1String("S"))
            artikel.deleteRecord();
        // The head goes after its lines, since they are selected through it as its detail.
        sortering.deleteRecord();
        database.commit();
    } catch (...) {
        if (database.inTransaction())
            database.rollback();
        // Unlike a failed save, a failed delete drops the cached changes, so the lines show again.
        regels.cancelUpdates();
        artikel.refresh();
        sortering.refresh();
        throw;
    }
    regels.commitUpdates();
}

} // namespace sorteringen
