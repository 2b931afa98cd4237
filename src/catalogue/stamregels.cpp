#include "catalogue/stamregels.h"

#include "platform/db/db.h"

namespace stamregels {

int LaagsteVrijeNummer(db::Database &database, const QString &tabel, const QString &veld)
{
    // One walk over the numbers in key order from 1: the first number that
    // is not the next row's is free. Cheaper than one look-up per number,
    // and a walk of the whole record would copy every field.
    db::Query nummers(&database, QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= 1 ORDER BY %1").arg(veld, tabel));
    nummers.open();
    db::Field &nummer = nummers.fieldByName(veld);
    int verwacht = 1;
    for (; !nummers.eof() && nummer.asInteger() == verwacht; nummers.next())
        ++verwacht;
    return verwacht;
}

namespace {

bool leeg(const QString &tekst) { return tekst.trimmed().isEmpty(); }

} // namespace

QString Melding(Fout fout)
{
    switch (fout) {
    case Fout::Geen:
        return QString();
    case Fout::GeenKode:
    case Fout::GeenHoofdgroep:
        return QStringLiteral("U moet een kode invullen!");
    case Fout::OnbekendeHoofdgroep:
        return QStringLiteral("De door u opgegeven omzetgroep bestaat niet!");
    case Fout::GeenOmschrijving:
        return QStringLiteral("U moet een omschrijving invullen!");
    case Fout::GeenTekst:
        return QStringLiteral("U moet wel gegevens invoeren!\rAlleen een kode invoeren is niet voldoende! \r"
                              "Kan de niet opgeslaan!");
    }
    return QString();
}

Fout ControleerRoute(const QString &kode, const QString &omschrijving)
{
    if (leeg(kode))
        return Fout::GeenKode;
    if (leeg(omschrijving))
        return Fout::GeenOmschrijving;
    return Fout::Geen;
}

Fout ControleerSubgroep(const QString &kode, const QString &hoofdgroep, db::Dataset &hoofdgroepen)
{
    if (leeg(kode))
        return Fout::GeenKode;
    if (leeg(hoofdgroep))
        return Fout::GeenHoofdgroep;
    if (!hoofdgroepen.lookup(QStringLiteral("Kode"), hoofdgroep, QStringLiteral("Kode")).isValid())
        return Fout::OnbekendeHoofdgroep;
    return Fout::Geen;
}

Fout ControleerTitulatuur(const QString &kode, const QString &titulatuur, const QString &aanhef)
{
    if (leeg(kode))
        return Fout::GeenKode;
    if (leeg(titulatuur) && leeg(aanhef))
        return Fout::GeenTekst;
    return Fout::Geen;
}

QString BegintMet(const QString &veld, const QString &tekst)
{
    if (tekst.isEmpty())
        return QString();
    QString waarde = tekst;
    // A quote written twice is a quote of the text; the one star at the end
    // makes it a prefix test, so a star the user typed is text as well.
    waarde.replace(QLatin1Char('\''), QLatin1String("''"));
    return veld + QStringLiteral(" = '") + waarde + QStringLiteral("*'");
}

QString OmschrijvingBegintMet(const QString &tekst) { return BegintMet(QStringLiteral("Omschrijving"), tekst); }

} // namespace stamregels
