/*
 * Makes, replaces and drops the schema that holds one company's tables on a database server.
 * Making a company first reads the template's table definitions over a separate connection, then
 * creates the tables and copies their rows within a transaction on the company list's connection.
 * The filling finds its tables through the search path, which is set for the running transaction
 * only, so schema, rows and record must be written between its start and its commit. Replacing a
 * schema uses the same filling but leaves the transaction to the caller.
 */
#include "core/bedrijven/bedrijfsschema.h"

#include "platform/db/errors.h"
#include "platform/db/session.h"

#include <memory>

namespace bedrijfsschema {

namespace {

// Binds the values by position, counted from 1, and gives the first column of the first row. No
// row gives an empty string, which Bestaat reads as "not there".
QString eenWaarde(db::Database &d, const QString &sql, const QVariantList &waarden = {})
{
    auto st = d.connection().prepare(sql);
    for (int i = 0; i < waarden.size(); ++i)
        st->bind(i + 1, waarden[i]);
    return st->step() ? st->columnText(0) : QString();
}

// The search path for the rest of the transaction (a bound value, never
// pasted into the text).
void zoekpad(db::Database &d, const QString &pad)
{
    // `true` ties the setting to the transaction: a rollback undoes it as well, so the path needs
    // no repair when `vul` throws.
    eenWaarde(d, QStringLiteral("SELECT set_config('search_path', ?, true)"), {pad});
}

// Makes the schema and fills it with `vul` on the connection standing on
// it, which stands on its own schema again afterwards.
void maakEnVul(db::Database &d, const QString &schema, const std::function<void(db::Database &)> &vul)
{
    // Read before the path changes. The answer is already a written-out path, so it goes back
    // through zoekpad unquoted, where StaOpSchema has to quote its single name.
    const QString eigenPad = eenWaarde(d, QStringLiteral("SHOW search_path"));
    d.execSql(QStringLiteral("CREATE SCHEMA ") + d.connection().quoteIdentifier(schema));
    StaOpSchema(d, schema);
    vul(d);
    // Needed before `bewaar` runs: the company's record belongs in the list's own schema, not in
    // the new one.
    zoekpad(d, eigenPad);
}

} // namespace

void StaOpSchema(db::Database &d, const QString &schema)
{
    zoekpad(d, d.connection().quoteIdentifier(schema));
}

bool Bestaat(db::Database &lijst, const QString &schema)
{
    // The name is compared as a plain value, so it is passed without identifier quotes.
    return !eenWaarde(lijst, QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {schema}).isEmpty();
}

bedrijfsmap::Aanmaak MaakBedrijfsSchema(db::Database &lijst, const QString &sjabloonPlaats, const QString &schema,
                                        const std::function<void()> &stap, const std::function<void()> &bewaar,
                                        QString *fout)
{
    using bedrijfsmap::Aanmaak;
    // The template as committed, read on a connection of its own.
    QList<db::TableDef> tabellen;
    QString sjabloonSchema;
    try {
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        db::Database sjabloon(&sessie, QStringLiteral("Sjabloon"));
        sjabloon.setPath(sjabloonPlaats);
        sjabloon.open();
        // Kept because the rows are copied later over the list's connection, where the template's
        // schema must be named in full.
        sjabloonSchema = eenWaarde(sjabloon, QStringLiteral("SELECT current_schema()"));
        for (const QString &t : sjabloon.tableNames())
            tabellen << sjabloon.tableDef(t);
    } catch (const db::DbError &e) {
        if (e.kind() == db::ErrorKind::DatabaseNotFound)
            return Aanmaak::GeenSjabloon;
        if (fout)
            *fout = e.message();
        return Aanmaak::KopieMislukt;
    }
    if (tabellen.isEmpty())
        return Aanmaak::GeenSjabloon;

    return MaakBedrijfsSchemaMet(
        lijst, schema,
        [&](db::Database &d) {
            db::backend::Connection &c = d.connection();
            for (const db::TableDef &def : tabellen) {
                d.createTable(def);
                QStringList velden;
                for (const db::FieldDef &f : def.fields)
                    velden << c.quoteIdentifier(f.name);
                const QString lijstTekst = velden.join(QStringLiteral(", "));
                // For schema c12 and a table T with fields A and B this reads: INSERT INTO
                // "c12"."T" ("A", "B") SELECT "A", "B" from the template's T, in row id order, so
                // the rows keep their sequence.
                d.execSql(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %4.%2 ORDER BY %5")
                              .arg(c.quoteIdentifier(schema), c.quoteIdentifier(def.name), lijstTekst,
                                   c.quoteIdentifier(sjabloonSchema), c.rowIdColumn()));
                if (stap)
                    stap();
            }
        },
        bewaar, fout);
}

bedrijfsmap::Aanmaak MaakBedrijfsSchemaMet(db::Database &lijst, const QString &schema,
                                           const std::function<void(db::Database &)> &vul,
                                           const std::function<void()> &bewaar, QString *fout)
{
    using bedrijfsmap::Aanmaak;
    // The list's write lock queues two PCs making companies.
    bool bewaren = false;
    try {
        lijst.startTransaction();
        // Looked up inside the transaction, so a schema that another PC finished during the wait
        // is seen.
        if (Bestaat(lijst, schema)) {
            lijst.rollback();
            return Aanmaak::MapBestaat;
        }
        maakEnVul(lijst, schema, vul);
        // From here on a DbError comes from saving the record or from the commit and is thrown on;
        // before this point it becomes KopieMislukt.
        bewaren = true;
        if (bewaar)
            bewaar();
        lijst.commit();
        return Aanmaak::Gelukt;
    } catch (const db::DbError &e) {
        if (lijst.connected() && lijst.inTransaction())
            lijst.rollback();
        if (bewaren)
            throw;
        if (fout)
            *fout = e.message();
        return Aanmaak::KopieMislukt;
    } catch (...) {
        if (lijst.connected() && lijst.inTransaction())
            lijst.rollback();
        throw;
    }
}

void VervangSchema(db::Database &d, const QString &schema, const std::function<void(db::Database &)> &vul)
{
    // Without a transaction the drop would take effect at once and the search path would lapse
    // after its own statement.
    if (!d.inTransaction())
        throw db::DbError(db::ErrorKind::General, QStringLiteral("VervangSchema needs the caller's transaction"));
    d.execSql(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(d.connection().quoteIdentifier(schema)));
    maakEnVul(d, schema, vul);
}

bool VerwijderBedrijfsSchema(db::Database &lijst, const QString &schema)
{
    try {
        lijst.execSql(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(lijst.connection().quoteIdentifier(schema)));
    } catch (const db::DbError &) {
        // still there: the caller says so
    }
    // Presence decides, not the outcome of the drop: a schema that never existed counts as
    // removed.
    return !Bestaat(lijst, schema);
}

} // namespace bedrijfsschema
