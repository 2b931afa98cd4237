#include "core/start/fouttekst.h"

#include "platform/db/errors.h"

QString DatabaseFoutTekst(const db::DbError &e)
{
    QString zin;
    switch (e.kind()) {
    case db::ErrorKind::General:
        zin = e.message().contains(QLatin1String("not a database"), Qt::CaseInsensitive)
                  ? QStringLiteral("Het bestand is geen database of het is beschadigd.")
                  : QStringLiteral("De database meldt een fout.");
        break;
    case db::ErrorKind::TableNotFound: zin = QStringLiteral("De tabel bestaat niet."); break;
    case db::ErrorKind::KeyViolation: zin = QStringLiteral("Er bestaat al een record met deze sleutel."); break;
    case db::ErrorKind::BadFilter: zin = QStringLiteral("De selectie is ongeldig."); break;
    case db::ErrorKind::DatasetClosed: zin = QStringLiteral("De tabel is niet geopend."); break;
    case db::ErrorKind::NotEditing:
        zin = QStringLiteral("Er wordt geen record gewijzigd of toegevoegd.");
        break;
    case db::ErrorKind::FieldNotFound: zin = QStringLiteral("Het veld bestaat niet in de tabel."); break;
    case db::ErrorKind::RequiredField: zin = QStringLiteral("Een verplicht veld is niet ingevuld."); break;
    case db::ErrorKind::InvalidValue: zin = QStringLiteral("Een waarde past niet in zijn veld."); break;
    case db::ErrorKind::RecordLocked: zin = QStringLiteral("Het record is in gebruik bij een andere gebruiker."); break;
    case db::ErrorKind::TableInUse: zin = QStringLiteral("De tabel is in gebruik bij een andere gebruiker."); break;
    case db::ErrorKind::Busy: zin = QStringLiteral("De database is bezet. Probeer het later nog eens."); break;
    case db::ErrorKind::DatabaseNotFound: zin = QStringLiteral("De database is niet gevonden."); break;
    case db::ErrorKind::ReadOnly:
        zin = QStringLiteral("De wijzigingen zijn niet opgeslagen: de database kan alleen gelezen worden (de map of "
                             "het bestand is tegen schrijven beveiligd).");
        break;
    case db::ErrorKind::DiskFull:
        zin = QStringLiteral("De wijzigingen zijn niet opgeslagen: de schijf is vol.");
        break;
    }
    return zin + QStringLiteral("\r") + e.message();
}

QString exceptionMessage(const std::exception &e)
{
    if (auto d = dynamic_cast<const db::DbError *>(&e))
        return DatabaseFoutTekst(*d);
    return QString::fromUtf8(e.what());
}
