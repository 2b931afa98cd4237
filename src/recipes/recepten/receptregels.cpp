/*
 * Turns what is typed in a recipe's rows into changes of its cached lines, and writes or deletes a
 * header together with its lines in one transaction. The row writers stay inside the line table;
 * SlaOp and Verwijder apply the cache between startTransaction and commit. The cache is told that
 * its changes are stored only after the commit, so a failed save still has them for another try.
 */
#include "recipes/recepten/receptregels.h"

#include "core/algemeen/rekenregels.h"
#include "platform/db/db.h"

#include <QStringList>

namespace recepten {

CodeActie BijCodeWijziging(bool bekendeGrondstof, bool regelBestaat)
{
    if (bekendeGrondstof)
        return regelBestaat ? CodeActie::Wijzig : CodeActie::VoegToe;
    return regelBestaat ? CodeActie::Verwijder : CodeActie::Geen;
}

namespace {

const QString kVolgNr = QStringLiteral("VolgNr");
const QString kGrondstofKode = QStringLiteral("GrondstofKode");
const QString kVerhouding = QStringLiteral("Verhouding");

// A hit also makes the line current, and the edit or deleteRecord that follows in the callers
// works on that current line.
bool zoekRegel(db::Table &regels, int volgNr) { return regels.active() && regels.locate(kVolgNr, volgNr); }

} // namespace

CodeActie SchrijfCode(db::Table &regels, int volgNr, const QString &code, bool bekendeGrondstof)
{
    const CodeActie actie = BijCodeWijziging(bekendeGrondstof, zoekRegel(regels, volgNr));
    switch (actie) {
    case CodeActie::Wijzig:
        regels.edit();
        regels.fieldByName(kGrondstofKode).setAsString(code);
        regels.post();
        break;
    case CodeActie::VoegToe:
        regels.insert();
        // VolgNr ties the line to its row, so it is given once, when the line is added; a changed
        // line keeps it.
        regels.fieldByName(kVolgNr).setAsInteger(volgNr);
        regels.fieldByName(kGrondstofKode).setAsString(code);
        regels.post();
        break;
    case CodeActie::Verwijder:
        regels.deleteRecord();
        break;
    case CodeActie::Geen:
        break;
    }
    return actie;
}

bool SchrijfVerhouding(db::Table &regels, int volgNr, std::optional<double> verhouding)
{
    if (!zoekRegel(regels, volgNr))
        return false;
    regels.edit();
    db::Field &f = regels.fieldByName(kVerhouding);
    if (verhouding)
        f.setAsFloat(*verhouding);
    else
        f.clear();
    regels.post();
    return true;
}

qint64 Totaal(const std::vector<std::optional<double>> &verhoudingen)
{
    // Rounding comes before adding, so 0,4 + 0,4 + 0,4 gives 0 and not 1.
    qint64 som = 0;
    for (const std::optional<double> &v : verhoudingen)
        if (v)
            som += Afronden(*v);
    return som;
}

qint64 Totaal(db::Table &regels, const QString &verhoudingVeld)
{
    std::vector<std::optional<double>> verhoudingen;
    if (regels.active()) {
        for (regels.first(); !regels.eof(); regels.next()) {
            const db::Field &v = regels.fieldByName(verhoudingVeld);
            verhoudingen.push_back(v.isNull() ? std::nullopt : std::optional(v.asFloat()));
        }
        regels.first();
    }
    return Totaal(verhoudingen);
}

std::optional<QString> BegrensBereidingswijze(const QString &tekst)
{
    // A newline typed after the 13th line already makes 14 parts, the last one empty, so the limit
    // is met at that newline and not at the next letter.
    QStringList regels = tekst.split(QLatin1Char('\n'));
    if (regels.size() != MaxBereidingsRegels + 1)
        return std::nullopt;
    regels.removeLast();
    return regels.join(QLatin1Char('\n'));
}

namespace {

// Back to where the user was before a failed save: the header in its state
// again with the values typed (the engine keeps the line cache).
void herstel(db::Table &kop, bool nieuw, const Kop &waarden)
{
    // A failed post can leave the header in its edit or insert state; that is ended first, so the
    // refresh and the new insert or edit start from Browse.
    if (kop.state() != db::DatasetState::Browse)
        kop.cancel();
    try {
        kop.refresh();
        if (nieuw) {
            kop.insert();
            kop.fieldByName(waarden.sleutelVeld).setValue(waarden.sleutel);
        } else if (kop.locate(waarden.sleutelVeld, waarden.sleutel)) {
            kop.edit();
        }
    } catch (const db::DbError &) {
        // Taken by another user meanwhile: the next save says so.
    }
}

} // namespace

void SlaOp(db::Database &database, db::Table &kop, db::Table &regels, const Kop &waarden)
{
    // Read before the post changes the state: herstel needs it to choose between inserting and
    // editing again.
    const bool nieuw = kop.state() == db::DatasetState::Insert;
    if (!nieuw && kop.state() != db::DatasetState::Edit)
        kop.edit();
    database.startTransaction();
    try {
        if (nieuw)
            kop.fieldByName(waarden.sleutelVeld).setValue(waarden.sleutel);
        kop.fieldByName(QStringLiteral("Totaal")).setAsFloat(double(waarden.totaal));
        db::Field &memo = kop.fieldByName(QStringLiteral("BereidingsWijze"));
        if (waarden.bereidingsWijze.isEmpty())
            memo.clear();
        else
            memo.setAsString(waarden.bereidingsWijze);
        kop.post();
        regels.applyUpdates();
        database.commit();
    } catch (...) {
        // A failing call may already have ended the transaction. The rollback comes before
        // herstel, so that its refresh reads the header as stored.
        if (database.inTransaction())
            database.rollback();
        herstel(kop, nieuw, waarden);
        throw;
    }
    regels.commitUpdates();
}

void Verwijder(db::Database &database, db::Table &kop, db::Table &regels)
{
    database.startTransaction();
    try {
        regels.first();
        // Each delete shortens the table, so the loop ends when no line is left. These deletes are
        // applied before the header goes.
        while (!regels.isEmpty())
            regels.deleteRecord();
        regels.applyUpdates();
        kop.deleteRecord();
        database.commit();
    } catch (...) {
        if (database.inTransaction())
            database.rollback();
        // The rollback does not reach the cache, so the deletes waiting there are dropped
        // separately.
        regels.cancelUpdates();
        kop.refresh();
        throw;
    }
    regels.commitUpdates();
}

} // namespace recepten
