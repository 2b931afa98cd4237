/*
 * Builds the work table for the order-line labels and turns its records into label text.
 * BouwWerkTabel reads the selected order lines with one query, recreates the table from
 * TmpEtikeDefinitie and copies the lines into it inside a transaction. A database error on one
 * line is reported and skipped, while an error outside that step undoes the whole build.
 * LabelTekst then works on whichever record the work table stands on, so the caller moves through
 * the table.
 */
#include "production/etiketten/besteletiketten.h"

#include "core/start/fouttekst.h"
#include "platform/db/db.h"
#include "platform/db/errors.h"
#include "platform/db/fields.h"
#include "platform/db/tableops.h"
#include "platform/format/format.h"

namespace besteletiketten {

using namespace db::fields;

// Volgnr comes last in the index, so lines with the same article and location stay in the order in
// which they were read. The width of Opmerking has to match the cut made in BouwWerkTabel.
db::TableDef TmpEtikeDefinitie()
{
    return table(TabelNaam,
                 {integer("ArtikelKode"), text("KassaLocatie", 32), integer("Volgnr"), integer("OrderNummer"),
                  integer("DebiteurNummer"), text("ZarnDebiteurNaam", 30), real("Aantal"),
                  text("ArtikelOmschrijving", 30), text("Opmerking", 40)},
                 Werkindex);
}

int BouwWerkTabel(db::Database &zarn, const Selectie &s, const std::function<void(int, int)> &voortgang,
                  const std::function<void(const QString &)> &bijFout)
{
    // The LEFT JOIN keeps order lines without a header; their location and customer fields are
    // then empty. Type needs its own NULL test, because a comparison with NULL is not true and
    // lines without a type would otherwise drop out.
    db::Query regels(&zarn, QStringLiteral("SELECT ordrg.ArtikelKode, ordhg.KassaLocatie, ordrg.OrderNummer, "
                                           "ordhg.DebiteurNummer, ordhg.ZarnDebiteurNaam, ordrg.Aantal, "
                                           "ordrg.ArtikelOmschrijving, ordrg.Opmerking FROM ordrg\n"
                                           "LEFT JOIN ordhg ON ordhg.OrderNummer = ordrg.OrderNummer\n"
                                           "WHERE (ordrg.OrderNummer BETWEEN :dVanOrder AND :dTotEnMetOrder) AND "
                                           "(ordrg.ArtikelKode BETWEEN :dVanArtikel AND :dTotEnMetArtikel) AND "
                                           "(ordrg.Type IS NULL OR (ordrg.Type <> 'B' AND ordrg.Type <> 'T'))\n"
                                           "ORDER BY ordrg.OrderNummer, ordrg.RegelNummer, ordrg.ArtikelKode"));
    regels.paramByName(QStringLiteral("dVanOrder")).setAsInteger(s.vanOrder);
    regels.paramByName(QStringLiteral("dTotEnMetOrder")).setAsInteger(s.totEnMetOrder);
    regels.paramByName(QStringLiteral("dVanArtikel")).setAsInteger(s.vanArtikel);
    regels.paramByName(QStringLiteral("dTotEnMetArtikel")).setAsInteger(s.totEnMetArtikel);
    regels.open();
    const int totaal = regels.recordCount();

    int aantal = 0;
    // Recreating and filling belong to one transaction, so a failure halfway does not leave a
    // partly filled table behind.
    zarn.startTransaction();
    try {
        db::recreateTable(zarn, TmpEtikeDefinitie());
        db::Table werk(&zarn, TabelNaam);
        werk.open();
        // These fields have the same name in the query and the work table and are copied
        // unchanged. Volgnr and Opmerking are missing here because they are set separately below.
        static const char *const velden[] = {"ArtikelKode", "KassaLocatie", "OrderNummer", "DebiteurNummer",
                                             "ZarnDebiteurNaam", "Aantal", "ArtikelOmschrijving"};
        db::Field &volgnr = werk.fieldByName(QStringLiteral("Volgnr"));
        db::Field &opmerking = werk.fieldByName(QStringLiteral("Opmerking"));
        int opgeslagen = 0;
        for (; !regels.eof(); regels.next()) {
            try {
                werk.append();
                for (const char *v : velden) {
                    const QString naam = QString::fromLatin1(v);
                    werk.fieldByName(naam).setValue(regels.fieldByName(naam).value());
                }
                // Counts from 0 over the lines read, including failed ones. If the second of three
                // lines fails, the stored numbers are 0 and 2, the progress still ends at 3 of 3
                // and the result is 2.
                volgnr.setAsInteger(aantal);
                // Longer remarks are cut to what the label holds.
                opmerking.setAsString(regels.fieldByName(QStringLiteral("Opmerking")).asString().left(40));
                werk.post();
                ++opgeslagen;
            } catch (const db::DbError &e) {
                // This line gets no label; the others still do.
                werk.cancel();
                // The record is cancelled before the report, so the next append starts clean. An
                // exception thrown by bijFout itself leaves the loop and rolls back the build.
                if (bijFout)
                    bijFout(NietAfdrukbaarMelding(exceptionMessage(e),
                                                  regels.fieldByName(QStringLiteral("OrderNummer")).asString(),
                                                  regels.fieldByName(QStringLiteral("ArtikelKode")).asString()));
            }
            ++aantal;
            if (voortgang)
                voortgang(aantal, totaal);
        }
        // From here on the count means stored records instead of lines read.
        aantal = opgeslagen;
        werk.close();
        zarn.commit();
    } catch (...) {
        // The transaction may already have ended when the error arrives, hence the test; the
        // caller still gets the original exception.
        if (zarn.inTransaction())
            zarn.rollback();
        throw;
    }
    return aantal;
}

QString NietAfdrukbaarMelding(const QString &fout, const QString &orderNummer, const QString &artikelKode)
{
    const QChar cr(13);
    return fout + cr + QStringLiteral("Orderregel met ordernummer ") + orderNummer + QStringLiteral(" en artikelkode ") +
           artikelKode + cr + QStringLiteral(" kan niet worden afgedrukt!");
}

// The carriage returns are added whatever the fields hold, so an empty location or remark leaves a
// blank line and the other lines keep their place on the label.
QString LabelTekst(const db::Table &werk)
{
    const auto v = [&werk](const char *veld) { return werk.fieldByName(QString::fromLatin1(veld)).asString(); };
    const QChar cr(13);
    return v("KassaLocatie") + cr + QStringLiteral("Aantal:  ") +
           fmt::floatToStr(werk.fieldByName(QStringLiteral("Aantal")).asFloat()) + QStringLiteral(" st.") +
           QStringLiteral("       Artnr:   ") + v("ArtikelKode") + cr + v("ArtikelOmschrijving") + cr +
           v("Opmerking") + cr + v("OrderNummer") + QStringLiteral(" ") + v("ZarnDebiteurNaam");
}

} // namespace besteletiketten
