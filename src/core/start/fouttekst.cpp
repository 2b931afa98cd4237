#include "core/start/fouttekst.h"

#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"

namespace {

// "gehele waarde" in "'abc' is geen geldige gehele waarde".
QString SoortWaarde(db::ValueKind soort)
{
    switch (soort) {
    case db::ValueKind::Integer: return QStringLiteral("gehele waarde");
    case db::ValueKind::Float: return QStringLiteral("getalwaarde");
    case db::ValueKind::Date: return QStringLiteral("datum");
    case db::ValueKind::Time: return QStringLiteral("tijd");
    case db::ValueKind::DateTime: return QStringLiteral("datum en tijd");
    case db::ValueKind::Boolean: return QStringLiteral("ja/nee-waarde");
    case db::ValueKind::None: break;
    }
    return QString();
}

} // namespace

QString DatabaseFoutTekst(const db::DbError &e)
{
    // What the engine knows of the error (a table, a field, a user, a
    // value) goes into the sentence; its own English text does not reach
    // the user.
    const QString wat = e.hasSubject() ? e.subject() : QString();
    const bool genoemd = e.hasSubject() && !wat.isEmpty();
    switch (e.kind()) {
    case db::ErrorKind::General:
        if (e.message().contains(QLatin1String("not a database"), Qt::CaseInsensitive))
            return QStringLiteral("Het bestand is geen database of het is beschadigd.");
        // An error the engine could not place has no words of ours: its
        // own text (a trigger's, SQLite's) is all there is to go on.
        return QStringLiteral("De database meldt een fout.\r") + e.message();
    case db::ErrorKind::TableNotFound:
        return genoemd ? QStringLiteral("De tabel %1 bestaat niet.").arg(wat) : QStringLiteral("De tabel bestaat niet.");
    case db::ErrorKind::KeyViolation: return QStringLiteral("Er bestaat al een record met deze sleutel.");
    case db::ErrorKind::BadFilter: return QStringLiteral("De selectie is ongeldig.");
    case db::ErrorKind::DatasetClosed: return QStringLiteral("De tabel is niet geopend.");
    case db::ErrorKind::NotEditing: return QStringLiteral("Er wordt geen record gewijzigd of toegevoegd.");
    case db::ErrorKind::FieldNotFound:
        return genoemd ? QStringLiteral("Het veld %1 bestaat niet in de tabel.").arg(wat)
                       : QStringLiteral("Het veld bestaat niet in de tabel.");
    case db::ErrorKind::RequiredField:
        return genoemd ? QStringLiteral("Het veld %1 moet ingevuld zijn.").arg(wat)
                       : QStringLiteral("Een verplicht veld is niet ingevuld.");
    case db::ErrorKind::InvalidValue:
        // A conversion names the text, also an empty one.
        if (e.hasSubject() && e.valueKind() != db::ValueKind::None)
            return QStringLiteral("'%1' is geen geldige %2").arg(wat, SoortWaarde(e.valueKind()));
        return genoemd ? QStringLiteral("Een waarde past niet in het veld %1.").arg(wat)
                       : QStringLiteral("Een waarde past niet in zijn veld.");
    case db::ErrorKind::RecordLocked:
        return genoemd ? QStringLiteral("Het record is in gebruik bij een andere gebruiker: %1.").arg(wat)
                       : QStringLiteral("Het record is in gebruik bij een andere gebruiker.");
    case db::ErrorKind::TableInUse: {
        // Which data is held, in the user's words when the catalogue has
        // them: "De tabel baklst (de productielijst) is in gebruik ...".
        QString tabel = QStringLiteral("De tabel");
        if (!e.table().isEmpty()) {
            const QString naam = db::Database::tableNameOf(e.table());
            tabel += QLatin1Char(' ') + naam;
            const core::TableCatalog *c = core::programTables();
            if (const QString woorden = c ? c->words(naam) : QString(); !woorden.isEmpty())
                tabel += QStringLiteral(" (") + woorden + QLatin1Char(')');
        }
        return tabel + (genoemd ? QStringLiteral(" is in gebruik bij een andere gebruiker: %1.").arg(wat)
                                : QStringLiteral(" is in gebruik bij een andere gebruiker."));
    }
    case db::ErrorKind::Busy: return QStringLiteral("De database is bezet. Probeer het later nog eens.");
    case db::ErrorKind::DatabaseNotFound: return QStringLiteral("De database is niet gevonden.");
    case db::ErrorKind::ReadOnly:
        return QStringLiteral("De wijzigingen zijn niet opgeslagen: de database kan alleen gelezen worden (de map of "
                              "het bestand is tegen schrijven beveiligd).");
    case db::ErrorKind::DiskFull: return QStringLiteral("De wijzigingen zijn niet opgeslagen: de schijf is vol.");
    // A database server's own: the engine words them, naming the database
    // and the server.
    case db::ErrorKind::ServerUnreachable:
    case db::ErrorKind::AuthenticationFailed:
    case db::ErrorKind::ConnectionLost: return e.message();
    }
    return QStringLiteral("De database meldt een fout.");
}

QString exceptionMessage(const std::exception &e)
{
    if (auto d = dynamic_cast<const db::DbError *>(&e))
        return DatabaseFoutTekst(*d);
    return QString::fromUtf8(e.what());
}

QString Ingekort(const QString &waarde, int max)
{
    if (waarde.size() <= max)
        return waarde;
    // A character of two halves is not cut between them.
    qsizetype n = max;
    if (n > 0 && waarde.at(n - 1).isHighSurrogate())
        --n;
    return waarde.left(n) + QChar(0x2026);
}

QString FoutTekstNietsGewijzigd(const std::exception &e)
{
    auto d = dynamic_cast<const db::DbError *>(&e);
    if (!d)
        return exceptionMessage(e);
    switch (d->kind()) {
    case db::ErrorKind::Busy:
        return QStringLiteral("Een andere gebruiker of een ander programma is bezig met de gegevens van het bedrijf; "
                              "er is niets gewijzigd.\rProbeer het later nog eens.");
    case db::ErrorKind::DiskFull:
        return QStringLiteral("De schijf met de gegevens van het bedrijf is vol; er is niets gewijzigd.");
    default: break;
    }
    return DatabaseFoutTekst(*d) + QStringLiteral("\rEr is niets gewijzigd.");
}
