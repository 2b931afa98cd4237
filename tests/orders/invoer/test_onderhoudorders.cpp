// The order window driven as a user would: the first showing and moving
// between orders, the header step's refusals in their order, a new order
// with its reserved number, cancel giving the number back (only while it is
// the last), a change with its questions and refusals and the prices fetched
// again, delete of a till order, a second PC holding the order, the close
// refusal, and numbers that stored orders have passed over.

#include "orderfixture.h"
#include "peer.h"
#include "windowsize.h"

#include "catalogue/klanten/klanten.h"
#include "catalogue/klanten/zoekenklant.h"
#include "platform/db/registrylocks.h"

#include <QCalendarWidget>
#include <QProcess>
#include <QTableView>
#include <QScopeGuard>

namespace {

// Drives the order window through its controls and compares what it shows, which messages it gave
// and what the tables and the number counter hold afterwards. A test stores its orders first and
// then opens the window. Entering runs from "Nieuw" through the header step, which reserves the
// number, to save or cancel. Answers to questions and handlers for modal windows are scripted
// before the click or key that brings them up. Some tests run a second process as another PC, to
// compete for numbers and locks.
class Orders : public OrderVensterFixture {
protected:
    // A key as the user presses it on the control that has the focus, then
    // whatever the window queued in answer.
    void toets(Qt::Key key)
    {
        // The key goes to whatever has the focus, not to a named control, so a wrong focus move
        // also makes the steps after it fail.
        QWidget *f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        QTest::keyClick(f, key);
        settle();
    }
    // Climbs to the nearest parent with a name; gives an empty string when nothing has the focus.
    QString focusNaam() const
    {
        QWidget *f = QApplication::focusWidget();
        // A combo box's or date edit's own line edit stands for its box.
        while (f && f->objectName().isEmpty())
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }
};

TEST_F(Orders, OpensOnTheLastOrderAndMovesByNavigatorNumberAndArrows)
{
    // Customer and status follow the order number: order 5 is of customer 1 and has status 1.
    order(5, 1, 1);
    order(7, 2, 2);
    order(8, 2, 4);  // processed: never shown
    order(9, 1, 3);
    open();
    // The highest number that may be shown, although 8 and 9 were not the last in status.
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("9"));
    EXPECT_EQ(status(), QStringLiteral("Gefaktureerd (3)"));
    EXPECT_EQ(edit("OrdersOrderDatumEdit")->text(), QStringLiteral("14-12-2026"));
    // Daglabel2 tells the weekday of the delivery date; the order date above it, 14 December 2026,
    // is a Monday.
    EXPECT_EQ(control<QLabel>("Daglabel2")->text(), QStringLiteral("dinsdag"));
    // One step back from 9 passes over the processed order 8 and lands on 7.
    QTest::mouseClick(control<QToolButton>("PriorButton"), Qt::LeftButton);
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("7"));
    EXPECT_EQ(edit("DebiteurenNaamEdit")->text(), QStringLiteral("Klant 2"));
    // Down goes to the lower number, 7 to 5, and Up back to the higher one.
    QTest::keyClick(edit("OrdersOrderNummerEdit"), Qt::Key_Down);
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("5"));
    EXPECT_EQ(status(), QStringLiteral("Ingevoerd (1)"));
    QTest::keyClick(edit("OrdersOrderNummerEdit"), Qt::Key_Up);
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("7"));
    typ("OrdersOrderNummerEdit", QStringLiteral("9"));
    EXPECT_EQ(status(), QStringLiteral("Gefaktureerd (3)"));
    typ("OrdersOrderNummerEdit", QStringLiteral("8"));  // not shown: the window stays
    EXPECT_EQ(status(), QStringLiteral("Gefaktureerd (3)"));
    // An order number that cannot be shown is passed over in silence, without a message.
    EXPECT_TRUE(texts().isEmpty());
}

// The day names beside the dates and the calendar beside them are Dutch on
// a machine whose locale is not (the system's here is C).
TEST_F(Orders, DayNamesAndTheCalendarAreDutchOnAMachineThatIsNot)
{
    // Holds the default locale as it was before the next line changes it for the whole program.
    const QLocale voor;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Puts the locale back also when an ASSERT leaves the test early, so that later tests do not
    // run in English.
    const auto terug = qScopeGuard([&] { QLocale::setDefault(voor); });
    order(9, 1, 3);
    open();
    EXPECT_EQ(control<QLabel>("Daglabel1")->text(), QStringLiteral("maandag"));
    EXPECT_EQ(control<QLabel>("Daglabel2")->text(), QStringLiteral("dinsdag"));
    klik("NieuwBitBtn");
    // Dates can be typed as bare digits; 19 December 2026 is a Saturday.
    typ("OrdersAfleverDatumEdit", QStringLiteral("19122026"));
    EXPECT_EQ(control<QLabel>("Daglabel2")->text(), QStringLiteral("zaterdag"));

    const QStringList dagNamen{"maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"};
    const QStringList maandNamen{"januari", "februari", "maart",     "april",   "mei",      "juni",
                                 "juli",    "augustus", "september", "oktober", "november", "december"};
    QString maand, dag;
    QDate gekozen;
    // Set before F4 is pressed, because the calendar is modal and the key press does not return
    // until it is closed.
    testenv::script().onModal([&](QWidget *w) {
        auto *kalender = w->findChild<QCalendarWidget *>(QStringLiteral("Kalender"));
        // This name and that of the month button are the ones Qt gives the inner parts of its
        // calendar widget.
        auto *dagen = kalender->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        dagen->setFocus();
        // Moves the choice one day on. The names expected below are worked out from the date
        // chosen, so the test does not depend on where the calendar started.
        QTest::keyClick(dagen, Qt::Key_Right);
        gekozen = kalender->selectedDate();
        maand = kalender->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))->text();
        // Row 0 of this model holds the day names, and the column read here has to be Monday,
        // "ma".
        dag = dagen->model()->index(0, 1).data().toString();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
        return dlg::modalResultOf(w);
    });
    edit("OrdersOrderDatumEdit")->setFocus();
    QTest::keyClick(edit("OrdersOrderDatumEdit"), Qt::Key_F4);
    settle();
    // The date stays invalid if the calendar never came up; without this stop the month would be 0
    // and the lookup below would ask for index -1.
    ASSERT_TRUE(gekozen.isValid());
    EXPECT_EQ(maand, maandNamen.at(gekozen.month() - 1));
    EXPECT_EQ(dag, QStringLiteral("ma"));
    EXPECT_EQ(edit("OrdersOrderDatumEdit")->text(), gekozen.toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(control<QLabel>("Daglabel1")->text(), dagNamen.at(gekozen.dayOfWeek() - 1));
    // Ends the entry that was started above, without saving.
    klik("AnnulerenBitBtn");
}

TEST_F(Orders, TheHeaderStepRefusesInOrderKeepingTheModeAndReservingNothing)
{
    open();
    // Most cases hold several errors at once, and the one message expected shows which check comes
    // first. The form of the customer number is checked first ("12a"), then the two dates, their
    // order and "A/B"; whether customer 99 exists comes last, and shows once the rest is right.
    const struct {
        const char *klant, *orderDatum, *leverDatum, *ab;
        const char *melding;
        const char *veld;
    } gevallen[] = {
        {"12a", "16122026", "15122026", "X", "Het ingevoerde klantnummer is onjuist!", "OrdersDebiteurNummerEdit"},
        {"99", "31022026", "15122026", "X", "De door u ingevoerde datum is ongeldig!", "OrdersOrderDatumEdit"},
        {"99", "15122026", "1512", "X", "De door u ingevoerde datum is ongeldig!", "OrdersAfleverDatumEdit"},
        {"99", "16122026", "15122026", "X",
         "De door u ingevoerde orderdatum is groter dan de afleverdatum!\rDat kan niet! Voer alsnog de juiste orderdatum in.",
         "OrdersOrderDatumEdit"},
        {"99", "15122026", "15122026", "X", "A/B moet zijn Afhalen of Brengen", "OrdersVervoerComboBox"},
        {"99", "15122026", "15122026", "b", "Het ingevoerde klantnummer is onjuist!", "OrdersDebiteurNummerEdit"},
    };
    klik("NieuwBitBtn");
    // Shows the number the order would get, while the counter itself is still at 100.
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("101"));  // the preview
    EXPECT_EQ(status(), QStringLiteral("Invoer"));
    for (const auto &g : gevallen) {
        testenv::script().clear();
        typ("OrdersOrderDatumEdit", QString::fromLatin1(g.orderDatum));
        typ("OrdersAfleverDatumEdit", QString::fromLatin1(g.leverDatum));
        typ("OrdersDebiteurNummerEdit", QString::fromLatin1(g.klant));
        testenv::script().clear();  // "12a" is told on typing already
        kiesAB(QString::fromLatin1(g.ab));
        hoofdStap();
        // Compares the whole list, so a second message after the first refusal fails too.
        EXPECT_EQ(texts(), QStringList{QString::fromLatin1(g.melding)}) << g.melding;
        // An editable combo box or date edit passes the focus to a line edit inside it, so the
        // parent's name is accepted as well.
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus->objectName() == QLatin1String(g.veld)
                              || (focus->parentWidget() && focus->parentWidget()->objectName() == QLatin1String(g.veld))))
            << g.veld;
        // The window is still entering a new order, so the next case can correct the same header.
        EXPECT_TRUE(form->InvoegModus);
        EXPECT_FALSE(form->Invoer().NummerGereserveerd());
    }
    // Six refusals later the counter has not moved and no header was stored.
    EXPECT_EQ(teller(), 100);
    EXPECT_TRUE(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg")).toInt() == 0);
}

TEST_F(Orders, ANewOrderReservesItsNumberOnceAndSavesWithItsStartStatus)
{
    open();
    klik("NieuwBitBtn");
    typ("OrdersDebiteurNummerEdit", QStringLiteral("1"));
    // The name comes from the customer's record, and for an ordinary customer it cannot be typed
    // over.
    EXPECT_EQ(edit("DebiteurenNaamEdit")->text(), QStringLiteral("Jansen"));
    EXPECT_TRUE(edit("DebiteurenNaamEdit")->isReadOnly());
    // A small letter is enough: "a" is completed to "Afhalen", and "A" is what gets stored.
    kiesAB(QStringLiteral("a"));
    EXPECT_EQ(control<QComboBox>("OrdersVervoerComboBox")->currentText(), QStringLiteral("Afhalen"));
    typ("OrdersTijdEdit", QStringLiteral("10:30"));
    hoofdStap();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // The number is taken at the header step, before anything is saved, so another PC cannot get
    // 101 in the meantime.
    EXPECT_EQ(teller(), 101);
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("101"));
    EXPECT_EQ(status(), QStringLiteral("Ingevoerd (1)"));  // customer 1 prints delivery notes
    // After the step the header is closed for typing, and its button with it.
    EXPECT_FALSE(control<QWidget>("HoofdGegevensPanel")->isEnabled());
    // Pressed again (F2 on the button): no second header, no second number.
    control<QWidget>("HoofdGegevensPanel")->setEnabled(true);
    // The panel had to be enabled by hand first, since a button in a disabled panel takes neither
    // focus nor keys. The second press therefore really reaches the step.
    control<QToolButton>("HoofdNaarRegelsSpeedButton")->setFocus();
    QTest::keyClick(control<QToolButton>("HoofdNaarRegelsSpeedButton"), Qt::Key_F2);
    EXPECT_EQ(teller(), 101);
    klik("OpslaanBitBtn");
    EXPECT_TRUE(bladeren());
    // The repeated step did not lead to a second header either.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg")).toInt(), 1);
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT Status FROM ordhg WHERE OrderNummer = 101")).toInt(), 1);
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT AfhalenOfBrengenKeuze || Tijd FROM ordhg")).toString(),
              QStringLiteral("A10:30"));
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT ZarnDebiteurAdres FROM ordhg")).toString(), QStringLiteral("Dorpsstraat 1"));
}

TEST_F(Orders, AWalkInCustomersAddressIsTypedAndACashCustomerStartsAtTwo)
{
    open();
    klik("NieuwBitBtn");
    typ("OrdersDebiteurNummerEdit", QStringLiteral("3"));
    // Customer 3 is a walk-in one, so the name is typed on the order, unlike that of customer 1.
    EXPECT_FALSE(edit("DebiteurenNaamEdit")->isReadOnly());
    typ("DebiteurenNaamEdit", QStringLiteral("Mevr. de Boer"));
    hoofdStap();
    klik("OpslaanBitBtn");
    // The typed name goes into both name fields of the header, and the 2 at the end is the start
    // status.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT LumDebiteurNaam || '/' || ZarnDebiteurNaam || '/' || Status FROM ordhg"))
                  .toString(),
              QStringLiteral("Mevr. de Boer/Mevr. de Boer/2"));
}

TEST_F(Orders, CancelGivesTheNumberBackOnlyWhileItIsTheLast)
{
    order(5, 1, 1);
    open();
    // Before the header step nothing was reserved.
    klik("NieuwBitBtn");
    // Cancelling at this point must not lower the counter, which was never raised: it stays 100
    // and does not become 99.
    klik("AnnulerenBitBtn");
    EXPECT_EQ(teller(), 100);
    // After cancelling, the window goes back to a stored order.
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("5"));

    klik("NieuwBitBtn");
    typ("OrdersDebiteurNummerEdit", QStringLiteral("2"));
    hoofdStap();
    EXPECT_EQ(teller(), 101);
    klik("AnnulerenBitBtn");
    // The counter still stood at this order's 101, so the number goes back and the next order can
    // have it.
    EXPECT_EQ(teller(), 100);
    EXPECT_TRUE(bladeren());
    // The one header left is that of order 5; the cancelled order stored none.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg")).toInt(), 1);

    // Another PC reserves after us: our cancel leaves its number alone, and
    // so does closing the window.
    klik("NieuwBitBtn");
    typ("OrdersDebiteurNummerEdit", QStringLiteral("2"));
    hoofdStap();
    ASSERT_EQ(teller(), 101);
    // A real second process, so the counter is changed from outside this program.
    QProcess anderePc;
    anderePc.start(QStringLiteral(NUMMERPEER),
                   {HoofdDataModule->ZarnBedrijfDatabase->directory(), QString::number(Bedrijf), QStringLiteral("1"),
                    BedrijfsMap()});
    ASSERT_TRUE(anderePc.waitForStarted());
    anderePc.write("\n");
    // Waiting until it has ended fixes the order of events: 102 is taken before our cancel begins.
    ASSERT_TRUE(anderePc.waitForFinished());
    EXPECT_TRUE(anderePc.readAllStandardOutput().contains("102"));
    klik("AnnulerenBitBtn");
    // Lowering the counter here would hand out 102 a second time. The unused 101 simply remains a
    // gap.
    EXPECT_EQ(teller(), 102);
    klik("AfsluitenBitBtn");
    settle();
    EXPECT_FALSE(form);
    // Closing the window after the cancel must not try to give the number back once more.
    EXPECT_EQ(teller(), 102);
}

TEST_F(Orders, ChangeAsksByWhatWasPrintedOrRefuses)
{
    // Fields per case: customer and status, the invoice code, whether a delivery note and an order
    // note were printed, and the text with whether it is a question. With customer 1, a printed
    // note leads to a question at status 2, no note to a refusal, and status 3 refuses even with a
    // note.
    const struct {
        int klant, status;
        const char *faktuur, *aflever, *bestel;
        const char *tekst;
        bool vraag;
    } gevallen[] = {
        {2, 2, "1", "N", "N", "Van deze order wordt geen afleverbon of bestelbon afgedrukt.\rWilt u alsnog wijzigen?", true},
        {1, 2, "1", "J", "N", "Van deze order is al een afleverbon afgedrukt.\rWilt u alsnog wijzigen?", true},
        {1, 2, "1", "N", "J", "Van deze order is al een bestelbonbon afgedrukt.\rWilt u alsnog wijzigen?", true},
        {1, 2, "1", "N", "N", "Deze order kan niet meer gewijzigd worden!", false},
        {1, 3, "1", "J", "N", "Deze order kan niet meer gewijzigd worden!", false},
    };
    // The cases become orders 10 to 14, and the second loop counts through the same numbers.
    int nummer = 10;
    for (const auto &g : gevallen)
        order(nummer++, g.klant, g.status,
              {{"FaktuurKode", g.faktuur}, {"AfleverBonKeuze", g.aflever}, {"BestelBonKeuze", g.bestel}});
    open();
    nummer = 10;
    for (const auto &g : gevallen) {
        typ("OrdersOrderNummerEdit", QString::number(nummer++));
        testenv::script().clear();
        // Just the questions get a scripted answer. Cancel on the question has to leave the window
        // browsing, as a refusal does.
        if (g.vraag)
            testenv::script().answer(dlg::mrCancel);
        klik("WijzigenBitbtn");
        EXPECT_EQ(texts(), QStringList{QString::fromLatin1(g.tekst)});
        EXPECT_TRUE(bladeren()) << g.tekst;
    }
    // OK on the question: the header goes to 1 while it is changed.
    typ("OrdersOrderNummerEdit", QStringLiteral("11"));
    // Order 11 is the second case: customer 1, status 2, with a printed delivery note.
    testenv::script().answer(dlg::mrOk);
    klik("WijzigenBitbtn");
    EXPECT_TRUE(form->WijzigModus);
    // The order was stored with status 2, so the 1 shows that the change itself set it.
    EXPECT_EQ(form->Invoer().BeginStatus, 1);
    EXPECT_FALSE(control<QWidget>("WijzigenBitbtn")->isEnabled());
    // The change starts in the first date of the header, ready for typing.
    EXPECT_TRUE(control<QWidget>("OrdersOrderDatumEdit")->hasFocus());
}

TEST_F(Orders, AChangeFetchesPricesAgainExceptForSortingsAndLinesTakeTheHeadersStatus)
{
    order(20, 2, 2, {{"KortingKeuze", "N"}});
    // The price of 9.99 differs from the 2.50 that fetching gives, so it shows whether the price
    // was replaced.
    regel(20, 1, 10, "N", 9.99);
    regel(20, 2, 11, "S", 7.77);
    // The sorting has one component, article 10, which has no line in the order yet. The save adds
    // it, which is why three lines are counted below while two were stored.
    sortering(11, {{1, "10", 1}});
    open();
    testenv::script().answer(dlg::mrOk);   // no note printed: change anyway
    klik("WijzigenBitbtn");
    // Scripted before the header step, because the question about the prices comes up during it.
    testenv::script().answer(dlg::mrYes);  // fetch prices again
    hoofdStap();
    EXPECT_EQ(texts().last(), QStringLiteral("Artikelprijzen opnieuw ophalen ?"));
    // Fetching passes the sorting over: right after the step it still has its old price.
    EXPECT_EQ(edit("PrijsRichEdit2")->text(), QStringLiteral("7,770"));
    klik("OpslaanBitBtn");
    // The ordinary line did take the price of article 10 in place of 9.99.
    EXPECT_DOUBLE_EQ(opgeslagen(QStringLiteral("SELECT Prijs FROM ordrg WHERE RegelNummer = 1")).toDouble(), 2.5);
    // The sorting's price is that of its components, split anew by the save:
    // 2 of article 10 at the fetched 2,50.
    EXPECT_DOUBLE_EQ(opgeslagen(QStringLiteral("SELECT Prijs FROM ordrg WHERE Type = 'S'")).toDouble(), 5);
    // Customer 2 prints nothing and has an invoice: 2, header and lines alike.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordrg WHERE Status = 2")).toInt(), 3);
    // The stored status is the one worked out on saving, not the 1 the header has while it is
    // being changed.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT Status FROM ordhg")).toInt(), 2);
}

TEST_F(Orders, DeletingATillOrderWarnsAsksAndShowsTheLastOrder)
{
    order(30, 1, 1);
    // The till order lies between two others, so the order shown after deleting it tells which way
    // the window goes.
    order(31, 1, 2, {{"UitKassa", true}});
    regel(31, 1, 10, "N", 2.5);
    order(32, 1, 1);
    open();
    typ("OrdersOrderNummerEdit", QStringLiteral("31"));
    // Two windows come up one after the other and the answers are used in that order: OK for the
    // warning, Yes for the question.
    testenv::script().answer(dlg::mrOk);
    testenv::script().answer(dlg::mrYes);
    klik("VerwijderenBitBtn");
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Let op! \rDeze order is geimporteerd van de kassa.\rVoor een goede "
                                                   "werking van de kassakoppeling is het niet verstandig deze order te "
                                                   "verwijderen!"),
                                    QStringLiteral("Wilt u deze Order verwijderen?")}));
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg WHERE OrderNummer = 31")).toInt(), 0);
    // The order's line goes with its header; it was the single line in the table.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordrg")).toInt(), 0);
    // The last order is shown, not the one before the deleted order, which would be 30.
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("32"));
    // No on the question keeps the order.
    testenv::script().clear();
    // Order 32 did not come from the till, so there is no warning and one answer is enough.
    testenv::script().answer(dlg::mrNo);
    klik("VerwijderenBitBtn");
    // Orders 30 and 32 are both still there.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg")).toInt(), 2);
}

TEST_F(Orders, ASecondPcIsRefusedWhileOneChangesTheOrder)
{
    order(40, 2, 1);
    // This PC's locks go through the registry too, as in the program.
    HoofdDataModule->ZarnSession->setLockManager(&db::RegistryLockManager::instance());
    // Takes the lock manager off the session again, also when an ASSERT ends the test early;
    // otherwise the tests after this one would lock through the registry too.
    const auto terug = qScopeGuard([] { HoofdDataModule->ZarnSession->setLockManager(nullptr); });
    open();
    Peer anderePc;
    ASSERT_TRUE(anderePc.started());
    // The other process opens the same directory, so both work on the same stored orders.
    ASSERT_EQ(anderePc.ask(QStringLiteral("db ") + BedrijfsMap()), QStringLiteral("ok"));
    // The other PC changes order 40: ours is refused and stays browsing.
    ASSERT_EQ(anderePc.ask(QStringLiteral("cachelock ordhg 40")), QStringLiteral("ok"));
    klik("WijzigenBitbtn");
    ASSERT_EQ(texts().size(), 1);
    // Compares the beginning of the message, since the name of the user holding the order follows
    // it.
    EXPECT_TRUE(texts().first().startsWith(QStringLiteral("Scherm is in gebruik door:")));
    EXPECT_TRUE(bladeren());
    testenv::script().clear();
    // Deleting asks its question first and meets the lock after the Yes, so the refusal is the
    // last message and not the first.
    testenv::script().answer(dlg::mrYes);
    klik("VerwijderenBitBtn");
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("Scherm is in gebruik door:")));
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg")).toInt(), 1);
    // The other PC first gives up its change and then closes the table, so nothing of it stays
    // locked.
    ASSERT_EQ(anderePc.ask(QStringLiteral("cachecancel ordhg")), QStringLiteral("ok"));
    ASSERT_EQ(anderePc.ask(QStringLiteral("close ordhg")), QStringLiteral("ok"));

    // Once the other PC is done, the change begins here, and the other PC is
    // refused until it ends.
    testenv::script().clear();
    klik("WijzigenBitbtn");
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_TRUE(texts().isEmpty());
    // The name with ".DB" must lead to the same lock as the plain name, or two PCs could change
    // one order.
    EXPECT_TRUE(anderePc.ask(QStringLiteral("cachelock ordhg.DB 40")).startsWith(QStringLiteral("refused")));
    // A direct edit is refused as well, not just a change kept in the cache.
    EXPECT_TRUE(anderePc.ask(QStringLiteral("edit ordhg 40")).startsWith(QStringLiteral("refused")));
    // Cancelling has to release the lock; the other PC's edit below succeeds because of it.
    klik("AnnulerenBitBtn");
    EXPECT_TRUE(bladeren());
    EXPECT_EQ(anderePc.ask(QStringLiteral("edit ordhg 40")), QStringLiteral("ok"));
}

TEST_F(Orders, ClosingWhileEnteringIsRefused)
{
    open();
    klik("NieuwBitBtn");
    // Goes through the window's own close, as the cross in the title bar does, not through the
    // close button.
    form->close();
    settle();
    // Must be an ASSERT: had the window closed after all, the lines below would use one that is
    // gone.
    ASSERT_TRUE(form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft deze order nog niet opgeslagen")});
    EXPECT_EQ(testenv::script().last()->caption, QStringLiteral("Afsluiten"));
    // Escape in a field cancels the entry just as the button does.
    QTest::keyClick(edit("OrdersAfleverDatumEdit"), Qt::Key_Escape);
    EXPECT_TRUE(bladeren());
}

TEST_F(Orders, TheBatchFieldAndTheFocusMovesOfAWalkInCustomer)
{
    open();
    klik("NieuwBitBtn");
    // The batch: left empty it becomes 1; no whole number is refused and
    // keeps the focus.
    const struct {
        // What is typed, what the field holds after Tab, the message (null when none is expected)
        // and the control that then has the focus.
        const char *getypt, *daarna, *melding, *focus;
    } batches[] = {
        {"", "1", nullptr, "OrdersDebiteurNummerEdit"},
        {"x", "x", "Ongeldige waarde voor het veld Produktienummer", "ProduktieNummerEdit"},
        {"3", "3", nullptr, "OrdersDebiteurNummerEdit"},
    };
    for (const auto &b : batches) {
        testenv::script().clear();
        typ("ProduktieNummerEdit", QString::fromLatin1(b.getypt));
        // With nothing to type the field is not changed by typing, so Backspace empties it.
        if (!*b.getypt)
            QTest::keyClick(edit("ProduktieNummerEdit"), Qt::Key_Backspace);
        // Leaving the field is what sets off the check. After "x" the text stays as typed and the
        // focus does not move on.
        toets(Qt::Key_Tab);
        EXPECT_EQ(edit("ProduktieNummerEdit")->text(), QString::fromLatin1(b.daarna)) << b.getypt;
        EXPECT_EQ(texts(), b.melding ? QStringList{QString::fromLatin1(b.melding)} : QStringList()) << b.getypt;
        if (b.melding) {
            EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        }
        EXPECT_EQ(focusNaam(), QString::fromLatin1(b.focus)) << b.getypt;
    }

    // An ordinary customer: Tab goes on to "A/B".
    typ("OrdersDebiteurNummerEdit", QStringLiteral("1"));
    // The address of an ordinary customer is not typed, so Tab passes over those fields.
    toets(Qt::Key_Tab);
    EXPECT_EQ(focusNaam(), QStringLiteral("OrdersVervoerComboBox"));
    // A walk-in customer: on to his name, and from his town to "A/B"; Enter
    // moves on as Tab does.
    typ("OrdersDebiteurNummerEdit", QStringLiteral("3"));
    // Enter is used here and Tab further on, so both keys are seen to move the focus.
    toets(Qt::Key_Return);
    EXPECT_EQ(focusNaam(), QStringLiteral("DebiteurenNaamEdit"));
    QTest::keyClicks(edit("DebiteurenNaamEdit"), QStringLiteral("Mevr. de Boer"));
    typ("DebiteurenWoonplaatsEdit", QStringLiteral("Houten"));
    toets(Qt::Key_Tab);
    EXPECT_EQ(focusNaam(), QStringLiteral("OrdersVervoerComboBox"));
    // One letter is enough for the choice: "B" becomes "Brengen", stored as "B".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("B"));
    EXPECT_EQ(control<QComboBox>("OrdersVervoerComboBox")->currentText(), QStringLiteral("Brengen"));
    hoofdStap();
    klik("OpslaanBitBtn");
    // The 3 is the last batch typed in the loop above. The cast makes it read "3" even if the
    // column holds it with decimals.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT CAST(ProduktieNummer AS INTEGER) || '/' || AfhalenOfBrengenKeuze || '/' || "
                                        "ZarnDebiteurNaam || '/' || ZarnDebiteurWoonplaats FROM ordhg"))
                  .toString(),
              QStringLiteral("3/B/Mevr. de Boer/Houten"));
}

TEST_F(Orders, InsertOnTheCustomerNumberMakesANewCustomerAndADoubleClickSearches)
{
    {
        // Gives customer 2 a search name for the double click at the end, and closes the table
        // again before the window opens.
        db::Table &t = *HoofdDataModule->DebiteurenTabel;
        t.open();
        ASSERT_TRUE(t.findKey({2}));
        t.edit();
        t.fieldByName(QStringLiteral("Zoekveld1")).setAsString(QStringLiteral("VISSER"));
        t.post();
        t.close();
    }
    open();
    klik("NieuwBitBtn");
    // Insert on the number: the customer window opens in new mode; what it
    // saved comes back as the order's customer.
    edit("OrdersDebiteurNummerEdit")->setFocus();
    // The handler works the customer window while the key press that opened it is still waiting
    // for it to close.
    testenv::script().onModal([&](QWidget *w) {
        auto *k = qobject_cast<TOnderhoudDebiteurenForm *>(w);
        // An EXPECT followed by a return, because ASSERT returns without a value and cannot be
        // used in a function that gives one.
        EXPECT_TRUE(k && k->InvoegModus);
        if (!k)
            return dlg::mrNone;
        auto *naam = k->findChild<QLineEdit *>(QStringLiteral("DebiteurenDebiteurNaamEdit"));
        auto *faktuur = k->findChild<QComboBox *>(QStringLiteral("DebiteurenFaktuurKodeComboBox"));
        naam->setFocus();
        QTest::keyClicks(naam, QStringLiteral("Bakker"));
        faktuur->setFocus();
        // Selects the text already there, so that the "1" replaces it instead of being added to
        // it.
        faktuur->lineEdit()->selectAll();
        QTest::keyClicks(faktuur, QStringLiteral("1"));
        QTest::mouseClick(k->OpslaanBitBtn, Qt::LeftButton);
        // The window is closed by its own button after saving, so the handler adds no result of
        // its own.
        QTest::mouseClick(k->AfsluitenBitBtn, Qt::LeftButton);
        return dlg::mrNone;
    });
    QTest::keyClick(edit("OrdersDebiteurNummerEdit"), Qt::Key_Insert);
    settle();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // The next number after customers 1 to 3, filled in on the order without being typed.
    EXPECT_EQ(edit("OrdersDebiteurNummerEdit")->text(), QStringLiteral("4"));
    EXPECT_EQ(edit("DebiteurenNaamEdit")->text(), QStringLiteral("Bakker"));
    // (Offscreen no window system gives the order window its activation
    // back; the field it focused is its focus field.)
    EXPECT_EQ(form->focusWidget(), edit("OrdersDebiteurNummerEdit"));
    // Making a customer in between does not end the entry of the order.
    EXPECT_TRUE(form->InvoegModus);
    form->activateWindow();
    settle();

    // Cancelled in the customer window: the number stays as it was.
    testenv::script().onModal([&](QWidget *w) {
        auto *k = qobject_cast<TOnderhoudDebiteurenForm *>(w);
        if (k) {
            // Nothing is typed this time: cancel and close, so no new customer is made.
            QTest::mouseClick(k->AnnulerenBitBtn, Qt::LeftButton);
            QTest::mouseClick(k->AfsluitenBitBtn, Qt::LeftButton);
        }
        return dlg::mrNone;
    });
    QTest::keyClick(edit("OrdersDebiteurNummerEdit"), Qt::Key_Insert);
    settle();
    // Shows that the customer window did open again; the unchanged number alone would also fit a
    // key that did nothing.
    EXPECT_EQ(testenv::script().last()->className, QStringLiteral("TOnderhoudDebiteurenForm"));
    EXPECT_EQ(edit("OrdersDebiteurNummerEdit")->text(), QStringLiteral("4"));
    form->activateWindow();
    settle();

    // A double click searches; the customer picked is the order's.
    testenv::script().clear();
    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenDebiteurenForm *>(w);
        EXPECT_TRUE(z);
        if (!z)
            return dlg::mrNone;
        // Searches by the search name stored at the start, goes down into the list and picks with
        // Enter.
        QTest::keyClicks(z->DebiteurenZoekveld1Edit, QStringLiteral("VISSER"));
        QTest::keyClick(z->DebiteurenZoekveld1Edit, Qt::Key_Down);
        QTest::keyClick(z->DebiteurenZoekveld1Edit, Qt::Key_Return);
        return dlg::mrNone;
    });
    QTest::mouseDClick(edit("OrdersDebiteurNummerEdit"), Qt::LeftButton);
    settle();
    EXPECT_EQ(testenv::script().last()->className, QStringLiteral("TZoekenDebiteurenForm"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // The customer picked replaces number 4, and the name on the order follows it.
    EXPECT_EQ(edit("OrdersDebiteurNummerEdit")->text(), QStringLiteral("2"));
    EXPECT_EQ(edit("DebiteurenNaamEdit")->text(), QStringLiteral("Visser"));
    hoofdStap();
    klik("OpslaanBitBtn");
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT DebiteurNummer FROM ordhg")).toInt(), 2);
}

TEST_F(Orders, AFailedReservationInTheHeaderStepKeepsTheModeAndReservesOnceWhenRepeated)
{
    // Another PC writes in the company list and holds it: our reservation
    // waits, then fails, told in Dutch.
    // (The wait is short here: a connection takes it when it opens.)
    HoofdDataModule->ZarnSession->setBusyTimeoutMs(300);
    // Puts the waiting time back to 10000 however the test ends, since the session is shared
    // through HoofdDataModule.
    const auto terug = qScopeGuard([] { HoofdDataModule->ZarnSession->setBusyTimeoutMs(10000); });
    // Closed and opened again so that the connection works with the short wait set above.
    HoofdDataModule->ZarnBedrijfDatabase->close();
    HoofdDataModule->ZarnBedrijfDatabase->open();
    open();
    klik("NieuwBitBtn");
    typ("OrdersDebiteurNummerEdit", QStringLiteral("2"));
    Peer anderePc;
    ASSERT_TRUE(anderePc.started());
    ASSERT_EQ(anderePc.ask(QStringLiteral("db ") + HoofdDataModule->ZarnBedrijfDatabase->directory()),
              QStringLiteral("ok"));
    ASSERT_EQ(anderePc.ask(QStringLiteral("cachefill bdrksn 50 1")), QStringLiteral("ok"));
    // The changes are written but not yet committed, so the other process holds the database until
    // its "commit" further on.
    ASSERT_EQ(anderePc.ask(QStringLiteral("apply bdrksn")), QStringLiteral("ok"));
    testenv::script().clear();
    hoofdStap();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_EQ(texts().first(), QStringLiteral("De database is bezet. Probeer het later nog eens."));
    // The failed step must leave the window as it was before: still entering, without a number and
    // with the header open.
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_FALSE(form->Invoer().NummerGereserveerd());
    EXPECT_TRUE(control<QWidget>("HoofdGegevensPanel")->isEnabled()) << "the header can still be corrected";
    // There is nothing to save yet, because the header step has not succeeded.
    EXPECT_FALSE(control<QWidget>("OpslaanBitBtn")->isEnabled());
    EXPECT_EQ(edit("OrdersDebiteurNummerEdit")->text(), QStringLiteral("2")) << "what was typed stays";
    // The failed attempt did not use up a number.
    EXPECT_EQ(teller(), 100);

    // Once the other PC is done, the step again: one header, one number.
    ASSERT_EQ(anderePc.ask(QStringLiteral("commit")), QStringLiteral("ok"));
    testenv::script().clear();
    // The same header is sent again without typing anything anew, now that the database is free.
    hoofdStap();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(teller(), 101);
    EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QStringLiteral("101"));
    klik("OpslaanBitBtn");
    EXPECT_TRUE(bladeren());
    // One query for both rules: the "1" is the number of headers, the "101" the order's number.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) || '/' || MIN(OrderNummer) FROM ordhg")).toString(),
              QStringLiteral("1/101"));
    // Saving does not move the counter again; the header step had already done that.
    EXPECT_EQ(teller(), 101);
}

TEST_F(Orders, ANumberTakenAlreadyIsPassedOverSoTheOrderIsSaved)
{
    // The counter typed back behind the orders: 101 and 102 are taken, 104
    // too, 103 is free.
    for (int nummer : {101, 102, 104})
        order(nummer, 1, 1);
    open();
    // The counter starts at 100. The first order passes over 101 and 102 and gets 103; the second
    // starts from 103, passes over 104 and gets 105.
    for (const auto &[klant, nummer] : {std::pair{2, 103}, std::pair{1, 105}}) {
        SCOPED_TRACE(nummer);
        testenv::script().clear();
        klik("NieuwBitBtn");
        typ("OrdersDebiteurNummerEdit", QString::number(klant));
        hoofdStap();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(edit("OrdersOrderNummerEdit")->text(), QString::number(nummer));
        // The counter itself moves to the number given out, so the next order does not have to
        // pass the same ones again.
        EXPECT_EQ(teller(), nummer);
        klik("OpslaanBitBtn");
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_TRUE(bladeren());
        // Looks the customer up under the new number, which shows that the order was stored there
        // and not over an existing one.
        EXPECT_EQ(opgeslagen(QStringLiteral("SELECT DebiteurNummer FROM ordhg WHERE OrderNummer = %1").arg(nummer)).toInt(),
                  klant);
    }
    // Three orders from the start and the two entered here.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg")).toInt(), 5);
}

TEST_F(Orders, AFailedSaveKeepsTheReservedNumberAndCancelGivesItBackOnce)
{
    // Stored before the trigger is made, because the trigger refuses each new header from then on.
    order(90, 1, 1);
    // The database refuses the new header, as a full disk would.
    db::Query(HoofdDataModule->ZarnDatabase,
              QStringLiteral("CREATE TRIGGER weiger BEFORE INSERT ON ordhg BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"))
        .execSql();
    open();
    klik("NieuwBitBtn");
    typ("OrdersDebiteurNummerEdit", QStringLiteral("2"));
    hoofdStap();
    // The number is reserved while the trigger is already there: the header goes into the table at
    // the save, not at the header step.
    EXPECT_EQ(teller(), 101);
    testenv::script().clear();
    klik("OpslaanBitBtn");
    // The save failed with one message; its wording is left open here.
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(form->InvoegModus) << "the order is kept to correct or cancel";
    // Pressed again, the header step reserves nothing new.
    testenv::script().clear();
    hoofdStap();
    EXPECT_EQ(teller(), 101);
    // Gives back the one reserved number, from 101 to 100, although the save failed and the header
    // step was pressed twice.
    klik("AnnulerenBitBtn");
    EXPECT_TRUE(bladeren());
    EXPECT_EQ(teller(), 100);
    // The single header left belongs to customer 1, which is order 90; nothing of the refused
    // order stayed behind.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT COUNT(*) || '/' || DebiteurNummer FROM ordhg")).toString(),
              QStringLiteral("1/1"));
}

} // namespace

namespace {

// "&Nieuw" shows the total with two decimals, and typing a customer (whose
// address is shown bare) or a walk-in one (typed in frames) leaves the
// window's size as it is.
TEST_F(Orders, ANewOrderShowsTheTotalAsZeroWithTwoDecimalsAndTheWindowKeepsItsSize)
{
    open();
    settle();
    // Measured after settle(), when the first layout is done, so later differences come from the
    // customer typed.
    const QSize maat = form->size();
    klik("NieuwBitBtn");
    EXPECT_EQ(control<QLabel>("TotaalLabel")->text(), QStringLiteral("0,00"));
    // From an ordinary customer to a walk-in one and back, so the change of the address fields is
    // tried in both directions.
    for (const char *klant : {"1", "3", "1"}) {
        typ("OrdersDebiteurNummerEdit", QString::fromLatin1(klant));
        settle();
        EXPECT_EQ(form->size(), maat) << klant;
    }
    // Choosing customers adds no lines, so the total still reads zero in the same form.
    EXPECT_EQ(control<QLabel>("TotaalLabel")->text(), QStringLiteral("0,00"));
}

} // namespace
