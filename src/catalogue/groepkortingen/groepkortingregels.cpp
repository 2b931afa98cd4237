/*
 * Fills, filters and writes back the discount rows of one customer. LaadAfspraken copies the
 * stored rows and the groups still missing into the work table, TeBewaren later reads that table
 * into a plain list, and SchrijfAfspraken replaces the stored rows by the list. Loading and
 * writing run through inTransactie, so each is one unit of work. The functions move the cursors of
 * the tables they get.
 */
#include "catalogue/groepkortingen/groepkortingregels.h"

#include "catalogue/klantgrid/klantgridregels.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"
#include "platform/db/tableops.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QSet>

#include <functional>

namespace groepkorting {

namespace {

const QString Nr = QStringLiteral("DebiteurNummer");
const QString Groep = QStringLiteral("ArtikelgroepKode");

// Inside a running transaction the work joins it, and commit or rollback is left to whoever
// started it. Otherwise an exception rolls the work back before it travels on.
void inTransactie(db::Database &d, const std::function<void()> &werk)
{
    if (d.inTransaction()) {
        werk();
        return;
    }
    d.startTransaction();
    try {
        werk();
        d.commit();
    } catch (...) {
        d.rollback();
        throw;
    }
}

} // namespace

QString WerkTabelNaam()
{
    // Letters and digits only: the name is a table name of the folder.
    QString pc;
    // A PC called "PC-01" on process 4120 gives "TmpKtag_PC01_4120".
    for (const QChar c : QSysInfo::machineHostName())
        if (c.isLetterOrNumber() && c.unicode() < 128)
            pc += c;
    return QStringLiteral("TmpKtag_%1_%2").arg(pc.left(20)).arg(QCoreApplication::applicationPid());
}

db::TableDef WerkTabelDef(const QString &naam)
{
    using namespace db::fields;
    return db::workTableDef(naam,
                            {integer("Debiteurnummer"), text("ArtikelgroepKode", 6), text("Omschrijving", 30),
                             real("Korting"), boolean("KortingJaNee"), boolean("Geselecteerd")},
                            QStringLiteral("Debiteurnummer;ArtikelgroepKode"));
}

void VerwijderWerkTabel(db::Database &db, const QString &naam)
{
    if (!db::tableNames(db, naam).isEmpty())
        db::deleteTable(db, naam);
}

void LaadAfspraken(db::Table &werk, db::Table &opgeslagen, db::Table &groepen, std::optional<int> klant)
{
    db::Database &d = *werk.database();
    inTransactie(d, [&] {
        if (!werk.active())
            werk.open();
        // A range left on the table would hide rows from the emptying loop.
        werk.cancelRange();
        // The loop has no next(): it counts on deleteRecord leaving the cursor on the following
        // row.
        for (werk.first(); !werk.eof();)
            werk.deleteRecord();
        if (!klant)
            return;
        if (!groepen.active())
            groepen.open();
        // The codes added so far, in capitals, so that a stored "ab" keeps group "AB" from being
        // added again.
        QSet<QString> al;
        auto voegToe = [&](const QString &kode, const QString &oms, double korting) {
            werk.append();
            werk.fieldByName(QStringLiteral("Debiteurnummer")).setAsInteger(*klant);
            werk.fieldByName(Groep).setAsString(kode);
            werk.fieldByName(QStringLiteral("Omschrijving")).setAsString(oms);
            werk.fieldByName(QStringLiteral("Korting")).setAsFloat(korting);
            werk.fieldByName(QStringLiteral("KortingJaNee")).setAsBoolean(korting != 0);
            werk.fieldByName(QStringLiteral("Geselecteerd")).setAsBoolean(false);
            werk.post();
            al.insert(kode.toUpper());
        };
        if (!opgeslagen.active())
            opgeslagen.open();
        opgeslagen.setRange({*klant}, {*klant});
        for (opgeslagen.first(); !opgeslagen.eof(); opgeslagen.next()) {
            const QString kode = opgeslagen.fieldByName(Groep).asString();
            // A code missing from the group table gets an empty description, by which Bewaren
            // drops the row on saving.
            const QString oms =
                groepen.findKey({kode}) ? groepen.fieldByName(QStringLiteral("Omschrijving")).asString() : QString();
            voegToe(kode, oms, opgeslagen.fieldByName(QStringLiteral("Korting")).asFloat());
        }
        opgeslagen.cancelRange();
        if (al.isEmpty() && *klant != -1)
            return;
        // One stored row for a group out of 40 ends as 40 work rows: that one and 39 with 0.
        for (groepen.first(); !groepen.eof(); groepen.next()) {
            const QString kode = groepen.fieldByName(QStringLiteral("Kode")).asString();
            if (!al.contains(kode.toUpper()))
                voegToe(kode, groepen.fieldByName(QStringLiteral("Omschrijving")).asString(), 0);
        }
    });
    werk.first();
}

// Ticked with 2.5 and a description stays; the same row unticked or with 0 is dropped. A negative
// percentage passes.
bool Bewaren(bool kortingJaNee, double korting, const QString &omschrijving)
{
    return kortingJaNee && korting != 0 && !omschrijving.isEmpty();
}

QList<Korting> TeBewaren(db::Table &werk)
{
    QList<Korting> uit;
    for (werk.first(); !werk.eof(); werk.next()) {
        const double korting = werk.fieldByName(QStringLiteral("Korting")).asFloat();
        if (Bewaren(werk.fieldByName(QStringLiteral("KortingJaNee")).asBoolean(), korting,
                    werk.fieldByName(QStringLiteral("Omschrijving")).asString()))
            uit << Korting{werk.fieldByName(Groep).asString(), korting};
    }
    return uit;
}

void SchrijfAfspraken(db::Table &opgeslagen, int klant, const QList<Korting> &rijen)
{
    inTransactie(*opgeslagen.database(), [&] {
        try {
            // The old rows go first, so an empty list just removes the customer's discounts.
            klantgrid::VerwijderRijen(opgeslagen, klant);
            if (!opgeslagen.active())
                opgeslagen.open();
            for (const Korting &k : rijen) {
                opgeslagen.append();
                opgeslagen.fieldByName(Nr).setAsInteger(klant);
                opgeslagen.fieldByName(Groep).setAsString(k.groep);
                opgeslagen.fieldByName(QStringLiteral("Korting")).setAsFloat(k.korting);
                opgeslagen.post();
            }
        } catch (...) {
            // Drops a row left half filled by a failure, before the exception reaches the
            // rollback.
            opgeslagen.cancel();
            throw;
        }
    });
}

} // namespace groepkorting
