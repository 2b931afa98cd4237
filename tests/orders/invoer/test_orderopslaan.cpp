// Saving an order from the order window, driven as a user: the lines stored
// 1..n without quantity 0, a write that fails leaving the order and the
// window as they were (and nothing of it stored later with another order),
// a cash customer's invoice asked of the invoicing run once, and the
// proposal from the customer's standard orders.

#include "opgeslagenrijen.h"
#include "orderfixture.h"

#include "orders/faktureringsdienst.h"

#include <QPushButton>
#include <QScopeGuard>

namespace {

// Drives the order window through typed fields and clicked buttons, then reads the result straight
// from the database. A test puts its stored orders in place, opens the window, brings it into
// change or entry mode with wijzig or nieuw, and clicks save. An answer to a dialog has to be
// queued before the step that shows it, and the log behind texts() is cleared before the step
// whose messages are counted.
class OrderOpslaan : public OrderVensterFixture {
protected:
    QStringList regels(int order) { return OpgeslagenRegels(HoofdDataModule->ZarnDatabase, order); }
    // Goes past the window straight to the database; the tests use it to set and drop the triggers
    // that make a write fail.
    void sql(const QString &tekst) { db::Query(HoofdDataModule->ZarnDatabase, tekst).execSql(); }
    bool knopAan(const char *naam) const { return control<QPushButton>(naam)->isEnabled(); }
    // "&Wijzigen" on a stored order of status 1, a header field changed,
    // the header step without new prices.
    void wijzig(int order, const QString &tijd)
    {
        typ("OrdersOrderNummerEdit", QString::number(order));
        klik("WijzigenBitbtn");
        // A fatal assertion in a helper ends only the helper; the calling test runs on with its
        // next statement.
        ASSERT_TRUE(form->WijzigModus);
        typ("OrdersTijdEdit", tijd);
        // The question about fetching the article prices again comes up inside hoofdStap, so the
        // answer must already be waiting.
        testenv::script().answer(dlg::mrNo);
        hoofdStap();
        ASSERT_TRUE(knopAan("OpslaanBitBtn"));
    }
    // Dates are typed as bare digits in the order day, month, year: "18122026" is 18 December
    // 2026. For a customer with standard orders the header step asks a question, so the caller
    // queues the answer first.
    void nieuw(int klantNummer, const QString &orderDatum, const QString &leverDatum)
    {
        klik("NieuwBitBtn");
        typ("OrdersOrderDatumEdit", orderDatum);
        typ("OrdersAfleverDatumEdit", leverDatum);
        typ("OrdersDebiteurNummerEdit", QString::number(klantNummer));
        hoofdStap();
    }
};

TEST_F(OrderOpslaan, LinesAreStoredOneToNWithoutZeroQuantitiesAndTheirComponents)
{
    order(50, 2, 1);
    regel(50, 1, 10, "N", 2.5, 1, 3);
    regel(50, 3, 11, "S", 12, 1, 0);   // a sorting left at 0 ...
    regel(50, 3, 101, "B", 1, 1, 2);   // ... goes with its components
    regel(50, 3, 102, "B", 1, 1, 1);
    regel(50, 7, 11, "N", 12, 1, 0);
    regel(50, 9, 0, "T", 0, 1, 1);     // a text line stays
    regel(50, 12, 11, "N", 12, 1, 4);
    order(51, 2, 1);
    regel(51, 3, 10, "N", 2.5, 1, 0);  // another order is not touched
    open();
    wijzig(50, QStringLiteral("09:00"));
    klik("OpslaanBitBtn");
    EXPECT_TRUE(bladeren());
    EXPECT_EQ(regels(50), (QStringList{"1/10/N/3", "2/0/T/1", "3/11/N/4"}));
    EXPECT_EQ(regels(51), QStringList{"3/10/N/0"});
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT Tijd FROM ordhg WHERE OrderNummer = 50")).toString(), QStringLiteral("09:00"));
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("50"));
    // 3 x 2,50 for article 10 plus 4 x 12,00 for article 11; the text line has price 0 and adds
    // nothing.
    EXPECT_EQ(control<QLabel>("TotaalLabel")->text(), QStringLiteral("55,50"));
}

TEST_F(OrderOpslaan, EverySortingIsSplitAnewUnderItsNewNumber)
{
    voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", 20}, {"Omschrijving", "Gemengd"}, {"Type", "S"}});
    sortering(20, {{1, "10", 1}, {2, "11", 1}});  // one Brood to one Taart
    order(80, 2, 1);
    regel(80, 1, 10, "N", 2.5, 1, 0);
    regel(80, 4, 20, "S", 1, 1, 4);
    regel(80, 4, 10, "B", 9, 1, 3);   // stale: the sorting was 4 of another mix
    regel(80, 4, 11, "B", 9, 1, 1);
    open();
    wijzig(80, QStringLiteral("09:00"));
    klik("OpslaanBitBtn");
    EXPECT_TRUE(bladeren());
    EXPECT_EQ(regels(80), (QStringList{"1/10/B/2", "1/11/B/2", "1/20/S/4"}));
    // The sorting's price is its components' value: 2 x 2,50 + 2 x 12,00.
    EXPECT_DOUBLE_EQ(opgeslagen(QStringLiteral("SELECT Prijs FROM ordrg WHERE Type = 'S'")).toDouble(), 29);
    // Order 80 is the only order here, so the count over the whole table covers just its two new
    // component lines.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordrg WHERE Type = 'B' AND Status = 2")).toInt(), 2);
}

// Two failures at different points of the save: first on deleting the old lines, after the header
// was written, then on the header itself. The first is followed by a successful retry, the second
// by a cancel and a save of another order.
TEST_F(OrderOpslaan, AFailedWriteKeepsTheOrderAndTheWindowEnteringItUntilSavedOrCancelled)
{
    order(60, 2, 1, {{"Tijd", "08:00"}});
    regel(60, 2, 10, "N", 2.5, 1);
    regel(60, 5, 11, "N", 12, 1);
    order(61, 2, 1, {{"Tijd", "08:00"}});
    regel(61, 1, 10, "N", 2.5, 1);
    // The database refuses to move order 60's lines, as a full disk would:
    // the header, written first in the same transaction, is not stored either.
    sql(QStringLiteral("CREATE TRIGGER weiger BEFORE DELETE ON ordrg WHEN OLD.OrderNummer = 60 "
                       "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    open();
    wijzig(60, QStringLiteral("11:00"));
    // Drops the price question that wijzig answered, so that the count below covers only the
    // message from saving.
    testenv::script().clear();
    klik("OpslaanBitBtn");
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().contains(QStringLiteral("geweigerd"))) << texts().first().toStdString();
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_TRUE(knopAan("OpslaanBitBtn"));
    EXPECT_TRUE(knopAan("AnnulerenBitBtn"));
    EXPECT_FALSE(knopAan("NieuwBitBtn"));
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open. The old
    // time is back only if the save rolls the whole transaction back.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT Tijd FROM ordhg WHERE OrderNummer = 60")).toString(), QStringLiteral("08:00"));
    // The old numbers 2 and 5 show that no renumbering got through; the successful save below
    // turns them into 1 and 2.
    EXPECT_EQ(regels(60), (QStringList{"2/10/N/2", "5/11/N/2"}));
    // Once the database takes it, saving again stores the whole order.
    sql(QStringLiteral("DROP TRIGGER weiger"));
    testenv::script().clear();
    klik("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_TRUE(bladeren());
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT Tijd FROM ordhg WHERE OrderNummer = 60")).toString(), QStringLiteral("11:00"));
    EXPECT_EQ(regels(60), (QStringList{"1/10/N/2", "2/11/N/2"}));

    // Failed again (now its header) and cancelled: nothing of it goes with
    // the next order.
    sql(QStringLiteral("CREATE TRIGGER weiger BEFORE UPDATE ON ordhg WHEN OLD.OrderNummer = 60 "
                       "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    wijzig(60, QStringLiteral("12:00"));
    klik("OpslaanBitBtn");
    ASSERT_TRUE(form->WijzigModus);
    klik("AnnulerenBitBtn");
    EXPECT_TRUE(bladeren());
    // The trigger is still in place but refuses only order 60. If a pending change of that order
    // were written along with 61, the save would fail and show a message.
    wijzig(61, QStringLiteral("13:00"));
    testenv::script().clear();
    klik("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT Tijd FROM ordhg WHERE OrderNummer = 60")).toString(), QStringLiteral("11:00"));
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT Tijd FROM ordhg WHERE OrderNummer = 61")).toString(), QStringLiteral("13:00"));
    EXPECT_EQ(regels(60), (QStringList{"1/10/N/2", "2/11/N/2"}));
}

// The number is taken from the counter before the save, so a failed save must hold on to it. The
// retry stores the order as 101 and the counter still stands at 101, with no second number used.
TEST_F(OrderOpslaan, ANewOrderWhoseHeaderCannotBeWrittenKeepsItsNumberAndIsSavedLater)
{
    sql(QStringLiteral("CREATE TRIGGER weiger BEFORE INSERT ON ordhg BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    open();
    nieuw(2, QStringLiteral("15122026"), QStringLiteral("16122026"));
    ASSERT_EQ(teller(), 101);
    testenv::script().clear();
    klik("OpslaanBitBtn");
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_TRUE(form->Invoer().NummerGereserveerd());
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg")).toInt(), 0);
    sql(QStringLiteral("DROP TRIGGER weiger"));
    klik("OpslaanBitBtn");
    EXPECT_TRUE(bladeren());
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT OrderNummer FROM ordhg")).toInt(), 101);
    EXPECT_EQ(teller(), 101);
}

TEST_F(OrderOpslaan, ACashOrderAsksTheInvoicingRunOnceForItsOwnInvoice)
{
    orders::OpnemendeFakturering run;
    orders::FaktureringsDienst *vorige = orders::InstalleerFakturering(&run);
    // Declared after run, so it is destroyed first: the previous service is back before run
    // disappears, also when a fatal assertion leaves the test early.
    const auto terug = qScopeGuard([vorige] { orders::InstalleerFakturering(vorige); });
    order(150, 1, 4);  // processed: still not shown afterwards
    order(20, 2, 1);
    open();
    // Not a cash customer: nothing is printed.
    wijzig(20, QStringLiteral("10:00"));
    testenv::script().clear();
    klik("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(run.verzoeken.empty());

    // The new order gets 101 from the counter, although order 150 already exists.
    nieuw(3, QStringLiteral("15122026"), QStringLiteral("18122026"));
    testenv::script().clear();
    klik("OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Deze klant moet een kontante factuur hebben. Druk op OK om de factuur nu af te drukken.")});
    using V = orders::OpnemendeFakturering::Verzoek;
    // One request for order 101, carrying the typed delivery date and today's date, not the typed
    // order date of 15 December. Comparing the whole vector also proves that there was no second
    // request.
    EXPECT_EQ(run.verzoeken, (std::vector<V>{V{101, QDate(2026, 12, 18), QDate::currentDate()}}));
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT Status FROM ordhg WHERE OrderNummer = 101")).toInt(), 2);
    EXPECT_TRUE(bladeren());
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("101"));
    // The window works on afterwards.
    QTest::mouseClick(control<QToolButton>("PriorButton"), Qt::LeftButton);
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("20"));
}

class StandaardVoorstel : public OrderOpslaan {
protected:
    // The exceptions of article 10 overlap on purpose: weeks 1 to 4 give 6 on Tuesdays, and week 3
    // alone gives 8. A week 3 delivery therefore shows which one takes precedence.
    void SetUp() override
    {
        OrderOpslaan::SetUp();
        voegToe(*HoofdDataModule->ArtikelTabel,
                {{"Kode", 13}, {"Omschrijving", "Koek"}, {"Verkoopprijs", 1.0}, {"Artikelgroepkode", "bk"}, {"Type", "N"}});
        // Customer 1: Tuesdays 10 of article 10 with exceptions, article 12
        // (removed from the articles since), article 13 never on Tuesdays.
        standaard(1, 10, {{"StandaardAantalDinsdag", 10}, {"UZ2WeekVan", 1}, {"UZ2WeekTotEnMet", 4},
                          {"UZ2AantalDinsdag", 6}, {"UZ3WeekVan", 3}, {"UZ3WeekTotEnMet", 3}, {"UZ3AantalDinsdag", 8},
                          {"StandaardAantalZondag", 4}});
        standaard(1, 12, {{"StandaardAantalDinsdag", 5}});
        standaard(1, 13, {{"StandaardAantalWoensdag", 3}, {"StandaardAantalZondag", 2}});
        standaard(3, 11, {{"StandaardAantalDinsdag", 9}});
    }
    void standaard(int klant, int artikel, std::initializer_list<std::pair<const char *, QVariant>> aantallen)
    {
        db::Table &t = *HoofdDataModule->StandaardBestellingenTabel;
        voegToe(t, {{"DebiteurNummer", klant}, {"ArtikelKode", artikel}});
        t.open();
        // Customer and article together form the key. The row must be found before edit, which
        // works on the current record.
        ASSERT_TRUE(t.findKey({klant, artikel}));
        t.edit();
        for (const auto &[veld, waarde] : aantallen)
            t.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        t.post();
        t.close();
    }
    // The lines of the order in the window, before saving.
    QStringList getoond()
    {
        // The last part is the article group, not the type that regels gives, so the two results
        // can't be compared directly.
        db::Table &r = *HoofdDataModule->OrderRegelgegevensTabel;
        QStringList out;
        for (r.first(); !r.eof(); r.next())
            out << QStringLiteral("%1/%2/%3/%4").arg(r.fieldByName("RegelNummer").asString(),
                                                     r.fieldByName("ArtikelKode").asString(),
                                                     r.fieldByName("Aantal").asString(),
                                                     r.fieldByName("ArtikelGroepKode").asString());
        // The loop leaves the table at its end. Tests read fields of the first line straight after
        // this call and depend on the return to it.
        r.first();
        return out;
    }
};

// The delivery date decides, not the order date, which is a Monday. Both exceptions of article 10
// cover week 3 and the first one wins, giving 6 instead of 8 or the usual 10. Article 12 is left
// out, while article 13 is proposed with 0.
TEST_F(StandaardVoorstel, TheWeeksQuantitiesOfTheCustomersStandardOrdersWithoutVanishedArticles)
{
    open();
    testenv::script().answer(dlg::mrYes);
    nieuw(1, QStringLiteral("13012025"), QStringLiteral("14012025"));  // a Tuesday of week 3
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt U de Standaard-bestellingen voor deze klant ophalen ?")});
    EXPECT_EQ(getoond(), (QStringList{"1/10/6/", "2/13/0/BK"}));
    db::Table &r = *HoofdDataModule->OrderRegelgegevensTabel;
    EXPECT_EQ(r.fieldByName("ArtikelOmschrijving").asString(), QStringLiteral("Brood"));
    EXPECT_DOUBLE_EQ(r.fieldByName("Prijs").asFloat(), 2.5);
    EXPECT_EQ(r.fieldByName("BRCKode").asString(), QStringLiteral("B"));
    EXPECT_EQ(r.fieldByName("Status").asInteger(), 1);
    EXPECT_EQ(r.fieldByName("AfleverBonKeuze").asString(), QStringLiteral("J"));
    // 6 x 2,50 for article 10; article 13 has quantity 0 and adds nothing.
    EXPECT_EQ(control<QLabel>("TotaalLabel")->text(), QStringLiteral("15,00"));
    klik("OpslaanBitBtn");
    EXPECT_EQ(regels(101), QStringList{"1/10/N/6"});  // Type from the article; 0 on a Tuesday is dropped
}

// The proposal shows the sorting as a single line at its own selling price of 3,00. Saving adds
// the component lines, 4 pieces split 1:1 into 2 and 2, and replaces that price.
TEST_F(StandaardVoorstel, AProposedSortingIsPricedByThePriceRuleAndSplitWhenSaved)
{
    voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", 20}, {"Omschrijving", "Gemengd"}, {"Verkoopprijs", 3.0}, {"Type", "S"}});
    sortering(20, {{1, "10", 1}, {2, "13", 1}});
    standaard(2, 20, {{"StandaardAantalDinsdag", 4}});
    open();
    testenv::script().answer(dlg::mrYes);
    nieuw(2, QStringLiteral("13012025"), QStringLiteral("14012025"));
    EXPECT_EQ(getoond(), QStringList{"1/20/4/"});
    EXPECT_DOUBLE_EQ(HoofdDataModule->OrderRegelgegevensTabel->fieldByName("Prijs").asFloat(), 3);
    klik("OpslaanBitBtn");
    EXPECT_EQ(regels(101), (QStringList{"1/10/B/2", "1/13/B/2", "1/20/S/4"}));
    // Then its price is its components' value: 2 x 2,50 + 2 x 1,00.
    EXPECT_DOUBLE_EQ(opgeslagen(QStringLiteral("SELECT Prijs FROM ordrg WHERE Type = 'S'")).toDouble(), 7);
}

// The exceptions end in week 4, so the standard Sunday quantities apply: 4 of article 10 and 2 of
// article 13.
TEST_F(StandaardVoorstel, SundayTakesTheSundayQuantities)
{
    open();
    testenv::script().answer(dlg::mrYes);
    nieuw(1, QStringLiteral("09022025"), QStringLiteral("09022025"));  // week 6, past the exceptions
    EXPECT_EQ(getoond(), (QStringList{"1/10/4/", "2/13/2/BK"}));
}

TEST_F(StandaardVoorstel, NoLeavesTheOrderWithoutLinesAndACustomerWithoutStandardOrdersIsNotAsked)
{
    open();
    testenv::script().answer(dlg::mrNo);
    nieuw(1, QStringLiteral("13012025"), QStringLiteral("14012025"));
    EXPECT_EQ(texts().size(), 1);
    EXPECT_TRUE(getoond().isEmpty());
    klik("AnnulerenBitBtn");
    // The question for customer 1 is still in the log; without this the check for customer 2 would
    // see it.
    testenv::script().clear();
    nieuw(2, QStringLiteral("13012025"), QStringLiteral("14012025"));
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(getoond().isEmpty());
}

// Customer 1 has standard orders and order 70 has no lines, so a new order would bring the offer
// here. The price question must be the only one shown.
TEST_F(StandaardVoorstel, AChangedOrderIsNeverOffered)
{
    order(70, 1, 1);
    open();
    typ("OrdersOrderNummerEdit", QStringLiteral("70"));
    klik("WijzigenBitbtn");
    testenv::script().clear();
    testenv::script().answer(dlg::mrNo);
    hoofdStap();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Artikelprijzen opnieuw ophalen ?")});
}

} // namespace
