/*
 * Reads and checks what is typed for a customer, and stores it in debavl and, where that table is
 * present, Aanvdeb. Controleer names the first rule that the input breaks and Melding turns that
 * answer into text, after which SlaOp writes the record in one transaction. The parsers used by
 * the check are used again while writing, so both accept the same input. SlaOp needs a table
 * already in Insert or Edit, and after a failure it brings that table back to such a state before
 * passing the exception on. The remaining functions supply the letter choices, the search keys and
 * the filtering of the customer list.
 */
#include "catalogue/klanten/klantregels.h"

#include "catalogue/stamregels.h"
#include "core/algemeen/rekenregels.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

namespace klanten {

namespace {

const QString Nummer = QStringLiteral("DebiteurNummer");

// Text of spaces alone counts as empty, so schrijf clears such a field instead of storing the
// spaces.
bool leeg(const QString &tekst) { return tekst.trimmed().isEmpty(); }

// The letters of a J/N choice, turned into capitals and checked on leaving.
Keuze keuze(const QStringList &letters, bool leegToegestaan, const QString &melding,
            const QMap<QString, QString> &stappen)
{
    Keuze k;
    k.letters = letters;
    k.leegToegestaan = leegToegestaan;
    k.melding = melding;
    k.stappen = stappen;
    return k;
}

} // namespace

bool AanvdebAanwezig(db::Database &database) { return database.tableExists(AanvdebTabelNaam); }

// SlaOp also calls this inside its transaction, when the number asked for turns out to be taken.
int LaagsteVrijeNummer(db::Database &database)
{
    return stamregels::LaagsteVrijeNummer(database, QStringLiteral("debavl.DB"), Nummer);
}

// The steps map a letter to its successor: empty goes to N, then N and J alternate. Empty is also
// accepted as an answer.
Keuze JNKeuze()
{
    return keuze({QStringLiteral("J"), QStringLiteral("N")}, true,
                 QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\" of \"N\" s.v.p.)!"),
                 {{QString(), QStringLiteral("N")}, {QStringLiteral("J"), QStringLiteral("N")},
                  {QStringLiteral("N"), QStringLiteral("J")}});
}

// B is accepted when typed, but no step leads to it or away from it; the steps are those of
// JNKeuze.
Keuze JNBKeuze()
{
    return keuze({QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("B")}, true,
                 QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\", \"N\" of \"B\" s.v.p.)!"),
                 {{QString(), QStringLiteral("N")}, {QStringLiteral("J"), QStringLiteral("N")},
                  {QStringLiteral("N"), QStringLiteral("J")}});
}

// Here empty is refused and has no step. The letters go round as N, J, C and back to N.
Keuze JNCKeuze()
{
    return keuze({QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("C")}, false,
                 QStringLiteral("Ongeldige keuze, probeer opnieuw; J,N of C!"),
                 {{QStringLiteral("N"), QStringLiteral("J")}, {QStringLiteral("J"), QStringLiteral("C")},
                  {QStringLiteral("C"), QStringLiteral("N")}});
}

// The position of each item equals its leading digit; FaktuurKodeItem relies on that, so keep the
// two in step when adding a code.
QStringList FaktuurKodeItems()
{
    return {QStringLiteral("0 - Geen faktuur"), QStringLiteral("1 - Weekfaktuur"),
            QStringLiteral("2 - Verzamelen per order"), QStringLiteral("3 - Verzamelen per artikel")};
}

// Looks at the first character alone: "2 - Verzamelen per order" gives 2, while "4", " 2" and an
// empty text give no item.
std::optional<int> FaktuurKodeItem(const QString &tekst)
{
    if (tekst.isEmpty())
        return std::nullopt;
    const QChar c = tekst.at(0);
    if (c < QLatin1Char('0') || c > QLatin1Char('3'))
        return std::nullopt;
    return c.unicode() - '0';
}

QString ZoekSleutel(const QString &tekst)
{
    // The text is cut to six before the capitals are made. schrijf cuts at six as well but leaves
    // the case alone, so capitals have to be made before the text gets there.
    return Hoofdletters(tekst.left(6));
}

// Two kinds of nothing: an empty QVariant means the field was left blank, which is allowed, and
// nullopt means the text is invalid. Callers must test the optional, not the value in it.
std::optional<QVariant> LeesVolgNummer(const QString &tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return QVariant();
    // toInt would accept a sign, so "+5" is turned down here. "007" passes and becomes 7; "40000"
    // passes this loop but fails the upper bound below.
    for (const QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 1 || n > 32767)
        return std::nullopt;
    return QVariant(n);
}

// Unlike the sequence number, a blank commission is invalid: Controleer reports it and schrijf
// throws on it.
std::optional<double> LeesCommissie(const QString &tekst)
{
    if (leeg(tekst))
        return std::nullopt;
    bool ok = false;
    const double v = fmt::parseNumber(tekst.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString CommissieTekst(double waarde) { return fmt::formatFloat(QStringLiteral("0.00"), waarde); }

// The text is used for OngeldigeCommissie alone, where it is quoted in the message. Without a
// default label the compiler can warn when a new Fout has no case.
QString Melding(Fout fout, const QString &tekst)
{
    switch (fout) {
    case Fout::Geen:
        return QString();
    case Fout::NummerTeLaag:
        return QStringLiteral("Een klantnummer moet minimaal de waarde 1 hebben, kies een ander nummer!");
    case Fout::GeenNummer:
        return QStringLiteral("U moet wel een nummer invullen!");
    case Fout::AfleverEnBestelbon:
        return QStringLiteral("Bestelbon en afleverbon mogen niet allebei geselecteerd zijn.");
    case Fout::OnbekendeRoute:
        return QStringLiteral("De ingevoerde routekode bestaat niet!!!");
    case Fout::NummerInGebruik:
        return QStringLiteral("Dit klantnummer is reeds in gebruik, kies een ander nummer!");
    case Fout::GeenFaktuurKode:
        return QStringLiteral("U heeft geen faktuurkode ingevuld !\rKan de gegevens zo niet opslaan !");
    case Fout::OngeldigVolgNummer:
        return QStringLiteral("De waarde die u heeft ingevuld in het veld Volgnr in route is niet correct! "
                              "U kunt alleen gehele getallen van 1 t/m 32767 invoeren!");
    case Fout::OngeldigeCommissie:
        return QStringLiteral("'%1' is geen geldig getal voor de commissie.").arg(tekst);
    }
    return QString();
}

// The checks run in a fixed order and the first failure is the answer, so a later problem shows up
// once the earlier ones are solved.
Fout Controleer(const Invoer &invoer, db::Dataset &routes, db::Dataset &debiteuren)
{
    const QString nummerTekst = invoer.nummer.trimmed();
    bool isGetal = false;
    const qlonglong nummer = nummerTekst.toLongLong(&isGetal);
    // Comes before the test for a missing number so that "0" and "-3" are reported as too low; ""
    // and "abc" fail to parse and fall through to GeenNummer.
    if (isGetal && nummer < 1)
        return Fout::NummerTeLaag;
    if (nummerTekst.isEmpty() || !isGetal)
        return Fout::GeenNummer;
    if (invoer.afleverBon.toUpper() == QLatin1String("J") && invoer.bestelBon.toUpper() == QLatin1String("J"))
        return Fout::AfleverEnBestelbon;
    const QString route = invoer.routeKode.trimmed();
    // A route is optional. Once filled in, it must be a whole number that exists as Kode in the
    // routes.
    if (!route.isEmpty()) {
        bool ok = false;
        const int kode = route.toInt(&ok);
        if (!ok || !routes.lookup(QStringLiteral("Kode"), kode, QStringLiteral("Kode")).isValid())
            return Fout::OnbekendeRoute;
    }
    // Checked for a new customer only, since an existing one would find its own record. Another
    // user can still take the number after this, which SlaOp handles.
    if (invoer.nieuw && debiteuren.lookup(Nummer, nummer, Nummer).isValid())
        return Fout::NummerInGebruik;
    if (invoer.faktuurKode.trimmed().isEmpty())
        return Fout::GeenFaktuurKode;
    if (!LeesVolgNummer(invoer.volgNummer))
        return Fout::OngeldigVolgNummer;
    if (!LeesCommissie(invoer.commissie))
        return Fout::OngeldigeCommissie;
    return Fout::Geen;
}

// schrijf walks this list, so a field missing here is not saved, and each name must exist in
// debavl because it is passed to fieldByName.
QStringList VeldVolgorde()
{
    QStringList v = {Nummer,
                     QStringLiteral("DebiteurNaam"),
                     QStringLiteral("DebiteurNaam2"),
                     QStringLiteral("DebiteurStraatnaam"),
                     QStringLiteral("DebiteurHuisnummer"),
                     QStringLiteral("DebiteurPostcode"),
                     QStringLiteral("DebiteurWoonplaats"),
                     QStringLiteral("AfleverNaam"),
                     QStringLiteral("AfleverNaam2"),
                     QStringLiteral("AfleverStraatnaam"),
                     QStringLiteral("AfleverHuisnummer"),
                     QStringLiteral("AfleverPostcode"),
                     QStringLiteral("AfleverWoonplaats"),
                     QStringLiteral("Zoekveld1"),
                     QStringLiteral("Zoekveld2"),
                     QStringLiteral("AfleverTelefoon"),
                     QStringLiteral("AfleverKontaktpersoon"),
                     QStringLiteral("RouteKode"),
                     QStringLiteral("VolgNummerInRoute"),
                     QStringLiteral("KortingKeuze"),
                     QStringLiteral("RetourKeuze"),
                     QStringLiteral("FaktuurKode"),
                     QStringLiteral("Opmerking"),
                     QStringLiteral("SlotRegelFaktuur"),
                     QStringLiteral("KontantKeuze"),
                     QStringLiteral("PassantKeuze"),
                     QStringLiteral("AfleverBonKeuze"),
                     QStringLiteral("PrijsOpABKeuze"),
                     QStringLiteral("BestelBonKeuze"),
                     QStringLiteral("OpBakmatrix"),
                     QStringLiteral("PrijsNiveau")};
    for (int i = 1; i <= 10; ++i)
        v << QStringLiteral("SelectieVeld%1").arg(i);
    v << QStringLiteral("TitulatuurEnAanhefKode") << QStringLiteral("BTWPlichtig") << QStringLiteral("BTWNummer")
      << QStringLiteral("CommissiePerc");
    return v;
}

namespace {

// Fills the record buffer without posting. A field absent from klant.velden reads as empty text
// and is therefore cleared, not left as it was, except that a missing commission throws.
void schrijf(db::Dataset &debiteuren, const Klant &klant)
{
    for (const QString &naam : VeldVolgorde()) {
        db::Field &f = debiteuren.fieldByName(naam);
        const QString tekst = klant.velden.value(naam);
        if (naam == QLatin1String("CommissiePerc")) {
            const std::optional<double> c = LeesCommissie(tekst);
            if (!c)
                throw db::DbError(db::ErrorKind::InvalidValue, Melding(Fout::OngeldigeCommissie, tekst));
            f.setAsFloat(*c);
        } else if (naam == QLatin1String("VolgNummerInRoute")) {
            const std::optional<QVariant> v = LeesVolgNummer(tekst);
            if (!v)
                throw db::DbError(db::ErrorKind::InvalidValue, Melding(Fout::OngeldigVolgNummer));
            f.setValue(*v);
        } else if (naam == QLatin1String("Zoekveld1") || naam == QLatin1String("Zoekveld2")) {
            // Tested before the empty case, so an empty search key is stored through setAsString
            // and not cleared.
            f.setAsString(tekst.left(6));
        } else if (leeg(tekst)) {
            f.clear();
        } else {
            // These three lose their surrounding spaces; other texts are stored exactly as typed.
            f.setAsString(naam == Nummer || naam == QLatin1String("RouteKode") || naam == QLatin1String("PrijsNiveau")
                              ? tekst.trimmed()
                              : tekst);
        }
    }
}

// Back to the state the save began in, after the transaction was rolled
// back: the controls still hold what the user typed.
void herstel(db::Table &debiteuren, bool nieuw, const QVariant &sleutel)
{
    // A table still in Insert or Edit has kept its record, so nothing needs reopening. Browse
    // means the post had gone through before a later step failed.
    if (debiteuren.state() != db::DatasetState::Browse)
        return;
    debiteuren.refresh();
    if (nieuw) {
        debiteuren.insert();
    } else if (debiteuren.locate(Nummer, sleutel)) {
        debiteuren.edit();
    }
}

} // namespace

// The klant is written as given, without the checks of Controleer on number, route or delivery and
// order slips, so call that first. The result holds the number really used, which can differ from
// the typed one.
Opgeslagen SlaOp(db::Database &database, db::Table &debiteuren, db::Table *aanvdeb, Klant klant)
{
    const bool nieuw = debiteuren.state() == db::DatasetState::Insert;
    if (!nieuw && debiteuren.state() != db::DatasetState::Edit)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("De klant wordt niet ingevoerd of gewijzigd."));
    // Taken before schrijf overwrites the field: herstel needs the number under which the record
    // was stored.
    const QVariant sleutel = nieuw ? QVariant() : debiteuren.fieldByName(Nummer).value();
    Opgeslagen o;
    o.nummer = klant.velden.value(Nummer).trimmed().toInt();
    o.gevraagdNummer = o.nummer;
    database.startTransaction();
    try {
        schrijf(debiteuren, klant);
        try {
            debiteuren.post();
        } catch (const db::DbError &e) {
            // Only a new customer is renumbered. For a change, or for another kind of error, the
            // exception goes to the outer handler and the whole save is undone.
            if (!nieuw || e.kind() != db::ErrorKind::KeyViolation)
                throw;
            // Another user took the number since the checks: the lowest free
            // one now, read inside this transaction, is the customer's.
            o.nummer = LaagsteVrijeNummer(database);
            o.hernummerd = true;
            // The other fields are still in the insert buffer, so replacing the number is enough
            // for a second post. If that fails too, the save is rolled back.
            debiteuren.fieldByName(Nummer).setAsInteger(o.nummer);
            debiteuren.post();
        }
        if (aanvdeb) {
            // Looks for the final number, after any renumbering, so both rows share it. A row
            // already there is changed, which avoids a duplicate key.
            if (aanvdeb->findKey({o.nummer})) {
                aanvdeb->edit();
            } else {
                aanvdeb->insert();
                aanvdeb->fieldByName(QStringLiteral("Debiteurnummer")).setAsInteger(o.nummer);
            }
            db::Field &f = aanvdeb->fieldByName(QStringLiteral("PrijsLijstExclusiefBTW"));
            if (leeg(klant.prijsLijstExclusiefBTW))
                f.clear();
            else
                f.setAsString(klant.prijsLijstExclusiefBTW.trimmed().toUpper());
            aanvdeb->post();
        }
        database.commit();
    } catch (...) {
        // A failed post can leave this table in Insert or Edit; the pending row is dropped before
        // the rollback and the refresh.
        if (aanvdeb && aanvdeb->state() != db::DatasetState::Browse)
            aanvdeb->cancel();
        database.rollback();
        if (aanvdeb)
            aanvdeb->refresh();
        herstel(debiteuren, nieuw, sleutel);
        throw;
    }
    return o;
}

// Meant for a result with hernummerd set: asked for 12 and given 15, the text names 12 as taken
// and 15 as the new number.
QString HernummerdMelding(const Opgeslagen &o)
{
    return QStringLiteral("Klantnummer %1 was al in gebruik; de klant krijgt nummer %2.")
        .arg(o.gevraagdNummer)
        .arg(o.nummer);
}

// A customer without a row in Aanvdeb is normal, and nothing happens then.
void VerwijderAanvulling(db::Table &aanvdeb, int nummer)
{
    if (aanvdeb.findKey({nummer}))
        aanvdeb.deleteRecord();
}

// Empty keys put no condition on the list; two filled keys must both match. The range needs the
// table to be on an index that starts with Zoekveld1.
void PasZoekregelToe(db::Table &debiteuren, const QString &z1, const QString &z2)
{
    QStringList voorwaarden;
    if (!z1.isEmpty()) {
        // The range on the index holds every key that begins with z1 (and
        // perhaps a few more); the filter then takes exactly those. A key
        // has at most 6 units, so what may follow z1 is bounded by the
        // highest character that still fits.
        QString eind = z1;
        // This character takes two UTF-16 units, so it fits after at most four: "BA" runs from
        // "BA" to "BA" plus that character. Five units leave room for one more, and with six the
        // range is the key itself.
        if (z1.size() <= 4)
            eind += QString::fromUcs4(U"\U0010FFFF");
        else if (z1.size() == 5)
            eind += QChar(0xFFFF);
        debiteuren.setRange({z1}, {eind});
        voorwaarden << stamregels::BegintMet(QStringLiteral("Zoekveld1"), z1);
    } else {
        debiteuren.cancelRange();
    }
    if (!z2.isEmpty())
        voorwaarden << stamregels::BegintMet(QStringLiteral("Zoekveld2"), z2);
    // Reached with z1 empty too, so the range is already gone and switching off the filter shows
    // the full list again.
    if (voorwaarden.isEmpty()) {
        debiteuren.setFiltered(false);
        return;
    }
    debiteuren.setFilter(voorwaarden.join(QStringLiteral(" and ")));
    debiteuren.setFiltered(true);
}

} // namespace klanten
