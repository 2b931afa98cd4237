/*
 * Checks the four texts of a clock customer and words the refusals. Controleer stops at the first
 * text that fails, so the user gets one message at a time, and Melding turns that result into its
 * text.
 */
#include "orders/veiling/klokklantregels.h"

namespace klokklantregels {

QString Melding(Fout fout)
{
    switch (fout) {
    case Fout::GeenKode: return QStringLiteral("U moet een kode invullen!");
    case Fout::GeenNaam: return QStringLiteral("U moet een naam invullen!");
    case Fout::GeenKlantnummer: return QStringLiteral("U moet een klantnummer invullen!");
    case Fout::FoutieveFustKode: return QStringLiteral("Fustkode moet J of N zijn!");
    // Geen has no message and ends in the empty string. Without a default label, compilers can
    // warn when a new value is left out here.
    case Fout::Geen: break;
    }
    return QString();
}

Fout Controleer(const QString &kode, const QString &naam, const QString &klantnummer, const QString &fust)
{
    if (kode.trimmed().isEmpty())
        return Fout::GeenKode;
    if (naam.trimmed().isEmpty())
        return Fout::GeenNaam;
    if (klantnummer.trimmed().isEmpty())
        return Fout::GeenKlantnummer;
    // Capitals only: " N " passes after trimming, "n" is refused.
    const QString f = fust.trimmed();
    if (f != QLatin1String("J") && f != QLatin1String("N"))
        return Fout::FoutieveFustKode;
    return Fout::Geen;
}

QString BestaatReedsMelding(const QString &kode)
{
    return QStringLiteral("De klant ") + kode + QStringLiteral(" bestaat reeds.\r\r") +
           QStringLiteral("U moet een nieuwe, niet bestaande, klantkode invoeren");
}

} // namespace klokklantregels
