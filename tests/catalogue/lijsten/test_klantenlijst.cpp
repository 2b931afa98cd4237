// The customer list: the dialog opens on the search-field page, the checks
// of both pages in order with their focus, three lines per customer with
// the invoice, cash and discount texts and the route (or nothing), ranges
// of search fields folded for case and accents with a quote typed in a
// bound, and a run by number after one by search fields in number order.

#include "lijstfixture.h"

#include "catalogue/lijsten/klantenlijst.h"
#include "platform/db/db.h"

#include <QTabWidget>

namespace {

// Three customers who differ in each text the list derives from a code, and whose search fields
// cover lower case, an accent and a quote. The expected lines are kept per customer, so a test
// just states which customers are printed and in what order.
class Klantenlijst : public LijstFixture<TAfDrukkenDebiteurenForm> {
protected:
    void SetUp() override
    {
        LijstFixture::SetUp();
        voegToe(*HoofdDataModule->RoutesTabel, {{"Kode", 3}, {"Omschrijving", "NOORD"}});
        // Added as 7, 2, 5, while the lists expect 2, 5, 7. Route 3 exists, route 9 does not and
        // the last customer has none; the latter two must both print an empty route.
        klant(7, "Jansen", "JANSEN", "UTR", "1", "J", "J", 3);
        klant(2, "Bakkerij Aap", "aap", "Zeist", "", "N", "N", 9);
        klant(5, "Crème de la Crème", "CRÈME", "O'BRI", "3", "J", "N", QVariant());
    }
    // Every customer gets the same delivery address; what the tests vary comes in through the
    // parameters. The customer number doubles as house number, which regels() relies on.
    static void klant(int nr, const char *naam, const char *z1, const char *z2, const char *faktuur,
                      const char *kontant, const char *korting, const QVariant &route)
    {
        voegToe(*HoofdDataModule->DebiteurenTabel,
                {{"DebiteurNummer", nr},
                 {"DebiteurNaam", QString::fromUtf8(naam)},
                 {"DebiteurStraatnaam", "Dorpsstraat"},
                 {"DebiteurHuisnummer", QString::number(nr)},
                 {"DebiteurPostcode", "3511 AB"},
                 {"DebiteurWoonplaats", "Utrecht"},
                 {"Zoekveld1", QString::fromUtf8(z1)},
                 {"Zoekveld2", QString::fromUtf8(z2)},
                 {"AfleverNaam", "Filiaal"},
                 {"AfleverStraatnaam", "Kerkweg"},
                 {"AfleverHuisnummer", "2"},
                 {"AfleverPostcode", "3700 AA"},
                 {"AfleverWoonplaats", "Zeist"},
                 {"AfleverTelefoon", "030-1234567"},
                 {"AfleverKontaktpersoon", "Piet"},
                 {"RouteKode", route},
                 {"FaktuurKode", QString::fromLatin1(faktuur)},
                 {"KontantKeuze", QString::fromLatin1(kontant)},
                 {"KortingKeuze", QString::fromLatin1(korting)}});
    }
    // The three lines of a customer as the list prints them.
    static QString regels(int nr, const char *naam, const char *z1, const char *z2, const char *faktuur,
                          const char *kontant, const char *korting, const char *route)
    {
        // Each line carries a part of the address, the delivery address and one of the texts. The
        // delivery postcode is followed by two spaces and the customer's own by one, and the
        // comparison is exact on this.
        return QStringLiteral("%1\t%2\t%3\tFiliaal\t030-1234567\t%4\n").arg(nr).arg(QString::fromUtf8(naam), QString::fromUtf8(z1), QString::fromLatin1(faktuur)) +
               QStringLiteral("Dorpsstraat %1\t%2\tKerkweg 2\tPiet\t%3\n").arg(nr).arg(QString::fromUtf8(z2), QString::fromLatin1(kontant)) +
               QStringLiteral("3511 AB Utrecht\t3700 AA  Zeist\t%1\t%2").arg(QString::fromUtf8(route), QString::fromLatin1(korting));
    }
    static QString lijst(const QStringList &klanten)
    {
        return Kop("Overzicht Klanten") +
               "\nKL.NR\tNaam/Adres/Woonplaats\tZoekvelden\tNaam/Adres/Woonplaats Verzendadres\t"
               "Telefoon/Kontaktpersoon/Route\n" +
               klanten.join(u'\n') + "\nPagina 1";
    }
    QString jansen() const { return regels(7, "Jansen", "JANSEN", "UTR", "Week factuur", "Kontant", "Korting", "NOORD"); }
    // The empty invoice code gives "Geen factuur", and route 9 is not in the route table, so its
    // place stays empty.
    QString aap() const { return regels(2, "Bakkerij Aap", "aap", "Zeist", "Geen factuur", "Op rekening", "Geen korting", ""); }
    QString creme() const
    {
        return regels(5, "Crème de la Crème", "CRÈME", "O'BRI", "Verzamelfactuur per artikel", "Kontant", "Geen korting", "");
    }
    // The dialog opens on the search fields, so a run by customer number has to call this after
    // open().
    void opNummer() { control<QTabWidget>("SelectiePageControl")->setCurrentIndex(0); }
};

TEST_F(Klantenlijst, OpensOnTheSearchFieldPageFromBothMenus)
{
    // Both commands lead to the same dialog. It is closed at the end of each round, so the second
    // opening must show the start values again and not the typed "ABC".
    for (const char *methode : {"Debiteuren1Click", "MailingAfdrukkenKlantenMIClick"}) {
        openViaOpdracht(methode);
        EXPECT_EQ(form->windowTitle(), "Afdrukken klanten");
        auto *pagina = control<QTabWidget>("SelectiePageControl");
        EXPECT_EQ(pagina->currentWidget()->objectName(), "SelectieOpZoekveldenTabSheet");
        EXPECT_EQ(pagina->tabText(0), "Selectie op klantnummer");
        EXPECT_EQ(pagina->tabText(1), "Selectie op zoekvelden");
        for (const char *naam : {"Zoekveld1VanEdit", "Zoekveld2VanEdit"})
            EXPECT_EQ(edit(naam)->text(), " ");
        for (const char *naam : {"Zoekveld1TotEnMetEdit", "Zoekveld2TotEnMetEdit"})
            EXPECT_EQ(edit(naam)->text(), "ZZZZZZ");
        EXPECT_EQ(edit("Zoekveld1VanEdit")->maxLength(), 6);
        EXPECT_EQ(edit("DebiteurnummerVanEdit")->text(), "1");
        EXPECT_EQ(edit("DebiteurnummerTotEnMetEdit")->text(), "99999999");
        // Search fields are turned into capitals while typing.
        typ("Zoekveld2VanEdit", "abc");
        EXPECT_EQ(edit("Zoekveld2VanEdit")->text(), "ABC");
        form->close();
        settle();
    }
}

TEST_F(Klantenlijst, NumberChecksInOrderWithTheirFocus)
{
    // The shared number checks receive the change of page as a step, because the number fields are
    // not on the page the dialog opens with.
    NummerControles("DebiteurnummerVanEdit", "DebiteurnummerTotEnMetEdit", "klantnummer", [this] { opNummer(); });
}

TEST_F(Klantenlijst, SearchFieldChecksInOrderWithTheirFocus)
{
    const struct {
        const char *leeg, *melding;
    } gevallen[] = {
        {"Zoekveld1VanEdit", "U heeft geen waarde voor Zoekveld1 vanaf opgegeven!"},
        {"Zoekveld1TotEnMetEdit", "U heeft geen waarde voor Zoekveld1 tot en met opgegeven!"},
        {"Zoekveld2VanEdit", "U heeft geen waarde voor Zoekveld2 vanaf opgegeven!"},
        {"Zoekveld2TotEnMetEdit", "U heeft geen waarde voor Zoekveld2 tot en met opgegeven!"},
    };
    // The first round leaves all four fields empty and the last round one. As the message names
    // the first empty field each time, the rounds together fix the order of the checks.
    for (int i = 0; i < 4; ++i) {
        open();
        // Every edit from this one on is empty: the first of them is named.
        for (int j = i; j < 4; ++j)
            typ(gevallen[j].leeg, QString());
        uitvoeren();
        EXPECT_TRUE(FoutGemeld(QString::fromLatin1(gevallen[i].melding))) << gevallen[i].leeg;
        EXPECT_EQ(focus(), QString::fromLatin1(gevallen[i].leeg));
        form->close();
        settle();
    }
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(Klantenlijst, ByNumberThreeLinesPerCustomerWithTheirTexts)
{
    open();
    opNummer();
    uitvoeren();
    EXPECT_EQ(laatste(), lijst({aap(), creme(), jansen()}));
    // Neither bound is itself a customer number; of 2, 5 and 7 just 5 lies between 3 and 6.
    typ("DebiteurnummerVanEdit", "3");
    typ("DebiteurnummerTotEnMetEdit", "6");
    uitvoeren();
    EXPECT_EQ(laatste(), lijst({creme()}));
}

TEST_F(Klantenlijst, BySearchFieldsFoldedAndAQuoteInABound)
{
    open();
    uitvoeren();
    EXPECT_EQ(laatste(), lijst({aap(), creme(), jansen()}));
    // Both search fields must be in range. "aap" folds to AAP and falls before B. Jansen passes
    // the first field, but UTR comes after O'C. That leaves the customer with CRÈME and O'BRI, for
    // whom both hold.
    typ("Zoekveld1VanEdit", "B");
    typ("Zoekveld2TotEnMetEdit", "O'C");
    uitvoeren();
    // A quote in a bound must not lead to an error message either.
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(laatste(), lijst({creme()}));
}

TEST_F(Klantenlijst, AfterSearchFieldsANumberRunIsInNumberOrderWithoutFilter)
{
    open();
    // Leaves out customer 2, so that a filter still in force during the number runs would be
    // noticed.
    typ("Zoekveld1VanEdit", "C");
    uitvoeren();
    EXPECT_EQ(laatste(), lijst({creme(), jansen()}));
    opNummer();
    // Run twice, so that the second number run also starts from what a number run leaves behind.
    uitvoeren();
    uitvoeren();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 3);
    // Customer 2 is back, and the list is in number order.
    EXPECT_EQ(a[1], lijst({aap(), creme(), jansen()}));
    EXPECT_EQ(a[2], a[1]);
    // The run must hand the shared table back closed, on its number index and without a filter,
    // and close the route table as well.
    db::Table &klanten = *HoofdDataModule->DebiteurenTabel;
    EXPECT_FALSE(klanten.active());
    EXPECT_EQ(klanten.indexFieldNames(), "DebiteurNummer");
    EXPECT_FALSE(klanten.filtered());
    EXPECT_FALSE(HoofdDataModule->RoutesTabel->active());
}

} // namespace
