/*
 * Keeps a wholesaler's current order lines in bsl and moves them to the history in bsltot when a
 * new order starts. The data of the order as a whole (number, dates, reference, text) are repeated
 * on each line: UitRegel reads them back from one line, and ZetDatums and ZetReferentie rewrite
 * them on all of the wholesaler's lines. The functions that write do so inside InTransactie, so
 * that an order is not left half changed.
 */
#include "recipes/inkoop/bestelregels.h"

#include "platform/db/db.h"
#include "recipes/inkoop/inkoopregels.h"

#include <functional>
#include <memory>

namespace inkoop {

namespace {

const QString Regels = QStringLiteral("bsl");
const QString Historie = QStringLiteral("bsltot");
const QString VolgNr = QStringLiteral("BestVolgNr");

// The wholesaler's current lines, in the order the window shows them.
std::unique_ptr<db::Table> regelsVan(db::Database &database, int groothandel)
{
    // The same number at both ends of the range leaves just this wholesaler's lines. The caller
    // owns the table, and the range goes with it.
    auto t = std::make_unique<db::Table>(&database, Regels);
    t->setIndexName(QStringLiteral("bestelgrthnd"));
    t->open();
    t->setRange({groothandel}, {groothandel});
    return t;
}

// Every field of a line but its sequence number.
const QString RegelVelden = QStringLiteral("BestOrderNr, BestGrndNr, BestOrderRef, BestTekst, BestGrMemo, BestGrhNr, "
                                           "BestDat, BestLevDat, BestAant1, BestAant2, BestAant3, BestNu");

// A text as the table stores it: cut to its field's size, empty as null.
QVariant opgeslagen(db::Database &database, const QString &veld, const QString &tekst)
{
    // Meant for values bound to an SQL statement, where no dataset field stands in between. With a
    // field size of 10, a text of 14 characters keeps its first 10; an unknown field or a size of
    // 0 leaves the text whole.
    if (tekst.isEmpty())
        return {};
    const db::TableDef def = database.tableDef(Regels);
    const db::FieldDef *f = def.field(veld);
    return f && f->size > 0 ? tekst.left(f->size) : tekst;
}

// Only fills the fields; the caller appends and posts. BestAant1 to BestAant3 are not set here.
void vulRegel(db::Dataset &regel, const LopendeBestelling &b, int volgNr, int grondstof, const QString &omschrijving,
              double aantal)
{
    regel.fieldByName(VolgNr).setAsInteger(volgNr);
    regel.fieldByName(QStringLiteral("BestOrderNr")).setAsInteger(b.orderNummer);
    regel.fieldByName(QStringLiteral("BestGrndNr")).setAsInteger(grondstof);
    regel.fieldByName(QStringLiteral("BestOrderRef")).setAsString(b.referentie);
    regel.fieldByName(QStringLiteral("BestTekst")).setAsString(b.tekst);
    regel.fieldByName(QStringLiteral("BestGrMemo")).setAsString(omschrijving);
    regel.fieldByName(QStringLiteral("BestGrhNr")).setAsInteger(b.groothandel);
    regel.fieldByName(QStringLiteral("BestDat")).setAsDate(b.bestelDatum);
    regel.fieldByName(QStringLiteral("BestLevDat")).setAsDate(b.leverDatum);
    regel.fieldByName(QStringLiteral("BestNu")).setAsFloat(aantal);
}

// Every line of the wholesaler changed by `wijzig`.
void wijzigRegels(db::Database &database, int groothandel, const std::function<void(db::Table &)> &wijzig)
{
    // `wijzig` must leave BestGrhNr alone: the walk runs over a range on the wholesaler, and a
    // line given another number would drop out of it halfway. It must not post either, as the loop
    // does that.
    InTransactie(database, [&] {
        const auto regels = regelsVan(database, groothandel);
        for (regels->first(); !regels->eof(); regels->next()) {
            regels->edit();
            wijzig(*regels);
            regels->post();
        }
    });
}

} // namespace

// `regel` must stand on a line. Any line of the order will do, since each carries the same order
// data.
LopendeBestelling UitRegel(const db::Dataset &regel)
{
    LopendeBestelling b;
    b.groothandel = regel.fieldByName(QStringLiteral("BestGrhNr")).asInteger();
    b.orderNummer = regel.fieldByName(QStringLiteral("BestOrderNr")).asInteger();
    b.bestelDatum = regel.fieldByName(QStringLiteral("BestDat")).asDate();
    b.leverDatum = regel.fieldByName(QStringLiteral("BestLevDat")).asDate();
    b.referentie = regel.fieldByName(QStringLiteral("BestOrderRef")).asString();
    b.tekst = regel.fieldByName(QStringLiteral("BestTekst")).asString();
    return b;
}

// Spaces around the number are allowed: " 12 " gives 12. An empty text, "1,5" or a number too
// large for an int gives no value, while "-3" is passed on as -3, so the sign is for the caller to
// judge.
std::optional<int> LeesGeheelAantal(const QString &tekst)
{
    bool ok = false;
    const int aantal = tekst.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return aantal;
}

void NieuweBestelling(db::Database &database, const LopendeBestelling &bestelling, bool standaardAssortiment)
{
    // Whole sets at once: a wholesaler's order is moved and refilled by
    // three statements, whatever its length.
    InTransactie(database, [&] {
        database.execSql(QStringLiteral("INSERT INTO bsltot (BestVolgNr, %1) "
                                        "SELECT (SELECT COALESCE(MAX(BestVolgNr), 0) FROM bsltot) "
                                        "+ ROW_NUMBER() OVER (ORDER BY BestVolgNr), %1 FROM bsl WHERE BestGrhNr = ?")
                             .arg(RegelVelden),
                         {bestelling.groothandel});
        // Must follow the copy, which reads these same lines.
        database.execSql(QStringLiteral("DELETE FROM bsl WHERE BestGrhNr = ?"), {bestelling.groothandel});
        // Leaves only the lambda: the move to the history stands, and the wholesaler has no
        // current lines.
        if (!standaardAssortiment)
            return;
        // In the order of the assortment's index on the wholesaler (then
        // the order the lines were made in).
        database.execSql(QStringLiteral("INSERT INTO bsl (BestVolgNr, BestOrderNr, BestGrndNr, BestOrderRef, BestTekst, "
                                        "BestGrMemo, BestGrhNr, BestDat, BestLevDat, BestNu) "
                                        "SELECT (SELECT COALESCE(MAX(BestVolgNr), 0) FROM bsl) "
                                        "+ ROW_NUMBER() OVER (ORDER BY rowid), ?, GrondstofNummer, ?, ?, "
                                        "AssortimentOmschrijving, ?, ?, ?, Aantal FROM ass WHERE GroothandelNummer = ? "
                                        "ORDER BY rowid"),
                         {bestelling.orderNummer, opgeslagen(database, QStringLiteral("BestOrderRef"), bestelling.referentie),
                          opgeslagen(database, QStringLiteral("BestTekst"), bestelling.tekst), bestelling.groothandel,
                          bestelling.bestelDatum.toString(Qt::ISODate), bestelling.leverDatum.toString(Qt::ISODate),
                          bestelling.groothandel});
    });
}

void VoegRegelToe(db::Database &database, const LopendeBestelling &bestelling, int grondstof,
                  const QString &omschrijving, double aantal)
{
    InTransactie(database, [&] {
        db::Table regels(&database, Regels);
        regels.open();
        regels.append();
        // The highest number is read in the same transaction that posts the line, so the number
        // and its use belong together.
        vulRegel(regels, bestelling, HoogsteNummer(database, Regels, VolgNr) + 1, grondstof, omschrijving, aantal);
        regels.post();
    });
}

// The dates live on the lines alone, so for a wholesaler without lines this changes nothing.
void ZetDatums(db::Database &database, int groothandel, const QDate &bestelDatum, const QDate &leverDatum)
{
    wijzigRegels(database, groothandel, [&](db::Table &regel) {
        regel.fieldByName(QStringLiteral("BestDat")).setAsDate(bestelDatum);
        regel.fieldByName(QStringLiteral("BestLevDat")).setAsDate(leverDatum);
    });
}

void ZetReferentie(db::Database &database, int groothandel, const QString &referentie, const QString &tekst)
{
    wijzigRegels(database, groothandel, [&](db::Table &regel) {
        regel.fieldByName(QStringLiteral("BestOrderRef")).setAsString(referentie);
        regel.fieldByName(QStringLiteral("BestTekst")).setAsString(tekst);
    });
}

// Deletes the current lines without copying them to the history, unlike NieuweBestelling.
void VerwijderBestelling(db::Database &database, int groothandel)
{
    InTransactie(database, [&] {
        const auto regels = regelsVan(database, groothandel);
        regels->first();
        // No next() here: a deletion already brings the following line under the cursor, and a
        // step more would skip it.
        while (!regels->eof())
            regels->deleteRecord();
    });
}

// Removes the lines with amount 0 and returns how many went. Lines of VrijeTekstGrondstof stay,
// whatever their amount. The cursor moves on only past a line that is kept: with amounts 0, 0 and
// 5, the second line is current after the first deletion, goes as well, and the result is 2.
int VerwijderNul(db::Database &database, int groothandel)
{
    int verwijderd = 0;
    InTransactie(database, [&] {
        const auto regels = regelsVan(database, groothandel);
        regels->first();
        while (!regels->eof()) {
            if (regels->fieldByName(QStringLiteral("BestNu")).asFloat() == 0 &&
                regels->fieldByName(QStringLiteral("BestGrndNr")).asInteger() != VrijeTekstGrondstof) {
                regels->deleteRecord();
                ++verwijderd;
            } else {
                regels->next();
            }
        }
    });
    return verwijderd;
}

} // namespace inkoop
