// The order search driven as a user would: the defaults from Zarn.ini, the
// sort order per search field, each field narrowed by each comparison, a
// date typed in part, a quote typed in, orders at status 4 and up never
// listed, "  &Selecteren" moving the data module's order headers (an empty
// list leaves them), and "Standaard" storing both items.

#include "catalogusfixture.h"
#include "windowsize.h"

#include "core/hoofdvenster/hoofdvenster.h"
#include "orders/orderzoekregels.h"
#include "orders/ordertables.h"
#include "orders/zoekenorders.h"
#include "platform/controls/dbgrid.h"
#include "platform/settings/settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Each test starts with three customers, seven orders of which five may be listed, a new program
// folder without Zarn.ini, and the data module's headers on order 1201. The tests run the window
// through `zoek`, act in it with `kies` and `typ`, read it with `lijst`, and afterwards ask
// `huidigeOrder` where the headers stand.
class ZoekenOrders : public CatalogusFixture {
protected:
    void SetUp() override
    {
        // First, because the lines below use the HoofdDataModule that the base prepares.
        CatalogusFixture::SetUp();
        programma = testenv::freshDir(QStringLiteral("programma"));
        // The settings are read from Zarn.ini beside the executable, so pointing the program at a
        // fresh folder keeps defaults stored by one test out of the next.
        hfd::Environment::current().executable = programma + QStringLiteral("/facturering");
        // The two search fields sort differently: on Zoekveld1 the customers come as 1, 2, 3 and
        // on Zoekveld2 as 3, 1, 2.
        const struct {
            int nummer;
            const char *z1, *z2;
        } klanten[] = {{1, "BAKKER", "UTRECH"}, {2, "JANSEN", "ZEIST"}, {3, "ONEIL", "AMSTER"}};
        for (const auto &k : klanten)
            voegToe(*HoofdDataModule->DebiteurenTabel, {{"DebiteurNummer", k.nummer},
                                                         {"DebiteurNaam", QStringLiteral("Klant %1").arg(k.nummer)},
                                                         {"Zoekveld1", QString::fromLatin1(k.z1)},
                                                         {"Zoekveld2", QString::fromLatin1(k.z2)}});
        // The rows are chosen to tell the sort orders apart: 1200 and 1203 share name and town but
        // not address, "jansen" is in lower case, "O'Neil" has a quote, and 1206 carries the name
        // Visser while it belongs to customer 2.
        const struct {
            int nummer, klant, status;
            const char *naam, *adres, *plaats, *datum;
        } orders[] = {
            {1200, 1, 1, "Bakker", "Dorpsstraat 1", "Utrecht", "2008-05-12"},
            {1201, 2, 2, "jansen", "Achterweg 4", "Zeist", "2008-05-13"},
            {1202, 3, 3, "O'Neil", "Kade 9", "Amsterdam", "2008-05-12"},
            {1203, 1, 1, "Bakker", "Markt 2", "Utrecht", "2008-05-14"},
            {1204, 2, 4, "Jansen", "Achterweg 4", "Zeist", "2008-05-12"}, // processed: never listed
            {1205, 3, 9, "O'Neil", "Kade 9", "Amsterdam", "2008-05-12"},  // finished elsewhere
            {1206, 2, 2, "Visser", "Zuidlaan 8", "Bunnik", "2008-05-11"},
        };
        db::Table ordhg(HoofdDataModule->ZarnDatabase, QStringLiteral("ordhg.DB"));
        ordhg.open();
        for (const auto &o : orders)
            tablefixture::addRow(ordhg, {{"OrderNummer", o.nummer},
                                         {"DebiteurNummer", o.klant},
                                         {"Status", o.status},
                                         {"ZarnDebiteurNaam", QString::fromLatin1(o.naam)},
                                         {"ZarnDebiteurAdres", QString::fromLatin1(o.adres)},
                                         {"ZarnDebiteurWoonplaats", QString::fromLatin1(o.plaats)},
                                         {"AfleverDatum", QDate::fromString(QString::fromLatin1(o.datum), Qt::ISODate)}});
        ordhg.close();
        HoofdDataModule->OrderHoofdgegevensTabel->open();
        // Order 1201 is not the first by number, so a header table that was moved back to its
        // first row would be noticed.
        HoofdDataModule->OrderHoofdgegevensTabel->findKey({1201});
    }

    void TearDown() override
    {
        HoofdDataModule->OrderHoofdgegevensTabel->close();
        // The environment is shared by the whole test program, so the path is cleared before the
        // next test.
        hfd::Environment::current().executable.clear();
        CatalogusFixture::TearDown();
    }

    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }

    QString ini() const { return programma + QStringLiteral("/Zarn.ini"); }

    // The order numbers the list shows, in its order.
    static QList<int> lijst(TZoekenOrdersForm *w)
    {
        QList<int> nummers;
        // Reads the window's query and not the grid. The walk moves the query's current row, so it
        // ends by going back to the first; tests that press arrow keys afterwards count from
        // there.
        db::Query *q = w->ZoekOrderQuery;
        q->first();
        while (!q->eof()) {
            nummers << q->fieldByName(QStringLiteral("OrderNummer")).asInteger();
            q->next();
        }
        q->first();
        return nummers;
    }
    // A choice in a drop-down list as the mouse makes it.
    static void kies(QComboBox *c, int item)
    {
        c->setCurrentIndex(item);
        // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, and it
        // sends nothing at all when the item was already current. So the signal is sent by hand.
        emit c->activated(item);
    }
    static void typ(QLineEdit *e, const QString &tekst)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // In a field with an input mask, such as a date, typed characters go in at the cursor. It
        // has to stand at the first place, or the digits would land in the wrong parts.
        if (!e->inputMask().isEmpty())
            e->setCursorPosition(0);
        QTest::keyClicks(e, tekst);
    }
    // Runs `stap` in the search window shown by KiesOrder; its answer.
    bool zoek(const std::function<void(TZoekenOrdersForm *)> &stap)
    {
        // Set before KiesOrder, which does not return until the window is closed. The handler
        // returns mrNone and so gives no answer itself: each step must close the window, by a
        // button, a key or a double click.
        testenv::script().onModal([&](QWidget *w) {
            auto *z = qobject_cast<TZoekenOrdersForm *>(w);
            EXPECT_NE(z, nullptr);
            if (z)
                stap(z);
            return dlg::mrNone;
        });
        // True when an order was chosen, false after Afsluiten or when there was nothing to
        // select.
        const bool gekozen = KiesOrder(nullptr);
        settle();
        return gekozen;
    }
    int huidigeOrder() const
    {
        return HoofdDataModule->OrderHoofdgegevensTabel->fieldByName(QStringLiteral("OrderNummer")).asInteger();
    }

    QString programma;
};

TEST_F(ZoekenOrders, WithoutDefaultsItOpensOnAdresAndGreaterSortedByAddress)
{
    zoek([&](TZoekenOrdersForm *z) {
        EXPECT_EQ(z->windowTitle(), QStringLiteral("Zoeken van een Order"));
        EXPECT_EQ(z->ZoekVeldComboBox->currentText(), QStringLiteral("Adres"));
        EXPECT_EQ(z->VergelijkenComboBox->currentText(), QStringLiteral(">"));
        EXPECT_TRUE(z->ZoekStringMaskEdit->hasFocus());
        const QSize nodig = windowsize::needed(z);
        EXPECT_LE(nodig.width(), windowsize::kRoom.width());
        EXPECT_LE(nodig.height(), windowsize::kRoom.height());
        // Status 4 and 9 never appear.
        EXPECT_EQ(lijst(z), (QList<int>{1201, 1200, 1202, 1203, 1206}));
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
    EXPECT_EQ(huidigeOrder(), 1201) << "after Afsluiten the headers stay where they were";
}

TEST_F(ZoekenOrders, EachFieldInItsOwnSortOrderAndNarrowedByEachComparison)
{
    using namespace orderzoeken;
    // `volgorde` is the full list after choosing the field, `getoond` what is left after the
    // comparison and the text. `vergelijking` is the item number in the drop-down list: 0 is >, 1
    // is >=, 2 is =, 3 is < and 4 is <=. So Woonplaats with 0 and "UTRECHT" leaves just Zeist,
    // order 1201.
    const struct {
        int veld;
        QList<int> volgorde;
        int vergelijking;
        const char *tekst;
        QList<int> getoond;
    } gevallen[] = {
        {Klantnaam, {1200, 1203, 1201, 1202, 1206}, 1, "j", {1201, 1202, 1206}}, // case ignored
        {Klantnaam, {1200, 1203, 1201, 1202, 1206}, 2, "O'NEIL", {1202}},        // a quote matches itself
        {Klantnaam, {1200, 1203, 1201, 1202, 1206}, 3, "JANSEN", {1200, 1203}},
        {Adres, {1201, 1200, 1202, 1203, 1206}, 4, "KADE 9", {1201, 1200, 1202}},
        {Woonplaats, {1202, 1206, 1200, 1203, 1201}, 0, "UTRECHT", {1201}},
        {OrderNummer, {1200, 1201, 1202, 1203, 1206}, 2, "1200", {1200}},
        {OrderNummer, {1200, 1201, 1202, 1203, 1206}, 1, "1202", {1202, 1203, 1206}},
        {OrderNummer, {1200, 1201, 1202, 1203, 1206}, 2, "1204", {}}, // status 4
        {AfleverDatum, {1206, 1200, 1202, 1201, 1203}, 2, "12052008", {1200, 1202}},
        {AfleverDatum, {1206, 1200, 1202, 1201, 1203}, 0, "12052008", {1201, 1203}},
        {AfleverDatum, {1206, 1200, 1202, 1201, 1203}, 2, "1205", {1206, 1200, 1202, 1201, 1203}}, // in part
        {Zoekveld1, {1200, 1203, 1201, 1206, 1202}, 2, "BAKKER", {1200, 1203}},
        {Zoekveld2, {1202, 1200, 1203, 1201, 1206}, 3, "UTRECH", {1202}},
    };
    zoek([&](TZoekenOrdersForm *z) {
        for (const auto &g : gevallen) {
            // The text of the previous case still stands here. Choosing a field must clear it,
            // even when it is the same field again as in the first three cases, or the full list
            // expected below would still be narrowed.
            kies(z->ZoekVeldComboBox, g.veld);
            EXPECT_TRUE(z->ZoekStringMaskEdit->hasFocus());
            EXPECT_EQ(lijst(z), g.volgorde) << "field " << g.veld;
            kies(z->VergelijkenComboBox, g.vergelijking);
            // A date is typed as digits, day first: "12052008" finds the orders of 12 May 2008.
            // With "1205" the date is unfinished and the list stays whole.
            typ(z->ZoekStringMaskEdit, QString::fromLatin1(g.tekst));
            // On Zoekveld1 and Zoekveld2 it is the customer's record that counts: order 1206 sorts
            // with JANSEN, its customer, although the name on the order is Visser.
            EXPECT_EQ(lijst(z), g.getoond) << "field " << g.veld << " " << g.vergelijking << " " << g.tekst;
        }
        // Changing the search field empties the text and shows all again.
        kies(z->ZoekVeldComboBox, Klantnaam);
        EXPECT_EQ(z->ZoekStringMaskEdit->text(), QString());
        EXPECT_EQ(lijst(z).size(), 5);
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
    // Covers all cases at once: neither the quote nor the unfinished date may lead to a message.
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << "no filter is refused with a message";
}

TEST_F(ZoekenOrders, TheComparisonNarrowsAtOnceAndTheArrowsMoveInTheList)
{
    const bool gekozen = zoek([&](TZoekenOrdersForm *z) {
        kies(z->ZoekVeldComboBox, orderzoeken::OrderNummer);
        kies(z->VergelijkenComboBox, 1);
        typ(z->ZoekStringMaskEdit, QStringLiteral("1201"));
        EXPECT_EQ(lijst(z), (QList<int>{1201, 1202, 1203, 1206}));
        // The text "1201" stays and just the comparison changes from >= to >, so 1201 must drop
        // out without any typing.
        kies(z->VergelijkenComboBox, 0);
        EXPECT_EQ(lijst(z), (QList<int>{1202, 1203, 1206}));
        // The keys go to the text field but move the list. From 1202, twice down gives 1206 and
        // once up gives 1203, which Return then selects.
        QTest::keyClick(z->ZoekStringMaskEdit, Qt::Key_Down);
        QTest::keyClick(z->ZoekStringMaskEdit, Qt::Key_Down);
        QTest::keyClick(z->ZoekStringMaskEdit, Qt::Key_Up);
        QTest::keyClick(z->ZoekStringMaskEdit, Qt::Key_Return);
    });
    EXPECT_TRUE(gekozen);
    EXPECT_EQ(huidigeOrder(), 1203);
}

TEST_F(ZoekenOrders, SelectingMovesTheHeadersAndAnEmptyListLeavesThem)
{
    EXPECT_TRUE(zoek([&](TZoekenOrdersForm *z) {
        kies(z->ZoekVeldComboBox, orderzoeken::Klantnaam);
        kies(z->VergelijkenComboBox, 2);
        typ(z->ZoekStringMaskEdit, QStringLiteral("visser"));
        // Row 0 is the one order found, 1206; "visser" matches "Visser" because case is ignored.
        // The position is in the coordinates of the viewport, which is the widget that receives a
        // list's mouse events.
        const QPoint plek = z->DebiteurenDBGrid->visualRect(z->DebiteurenDBGrid->model()->index(0, 1)).center();
        QTest::mouseClick(z->DebiteurenDBGrid->viewport(), Qt::LeftButton, {}, plek);
        QTest::mouseDClick(z->DebiteurenDBGrid->viewport(), Qt::LeftButton, {}, plek);
    }));
    EXPECT_EQ(huidigeOrder(), 1206);

    // The second search starts with the headers on 1206. Selecting from an empty list must answer
    // false and leave them there.
    EXPECT_FALSE(zoek([&](TZoekenOrdersForm *z) {
        kies(z->ZoekVeldComboBox, orderzoeken::Klantnaam);
        kies(z->VergelijkenComboBox, 2);
        typ(z->ZoekStringMaskEdit, QStringLiteral("NIEMAND"));
        EXPECT_TRUE(lijst(z).isEmpty());
        QTest::mouseClick(z->SelecterenBitBtn, Qt::LeftButton);
    }));
    EXPECT_EQ(huidigeOrder(), 1206);
}

TEST_F(ZoekenOrders, StandaardStoresBothItemsForTheNextSearch)
{
    zoek([&](TZoekenOrdersForm *z) {
        kies(z->ZoekVeldComboBox, orderzoeken::Woonplaats);
        kies(z->VergelijkenComboBox, 4);
        QTest::mouseClick(z->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
    const settings::IniFile zarn(ini());
    // Both numbers are 4 here: Woonplaats among the fields and <= among the comparisons. The
    // default of -1 makes a missing entry differ from a stored item 0.
    EXPECT_EQ(zarn.readInteger(QStringLiteral("Zoeken Orders"), QStringLiteral("idx1"), -1), 4);
    EXPECT_EQ(zarn.readInteger(QStringLiteral("Zoeken Orders"), QStringLiteral("idx2"), -1), 4);
    // A new search must take its choices from the file. Opening on Woonplaats, it also has to sort
    // the list by town at once, without a choice by the user.
    zoek([&](TZoekenOrdersForm *z) {
        EXPECT_EQ(z->ZoekVeldComboBox->currentText(), QStringLiteral("Woonplaats"));
        EXPECT_EQ(z->VergelijkenComboBox->currentText(), QStringLiteral("<="));
        EXPECT_EQ(lijst(z), (QList<int>{1202, 1206, 1200, 1203, 1201}));
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
}

TEST_F(ZoekenOrders, ItemNumbersOutsideTheListsChooseNothingAndTheWholeListShows)
{
    settings::IniFile zarn(ini());
    // Both numbers lie past the end of their list; the comparisons, for one, run from 0 to 4. They
    // are written before the window opens, because that is when the defaults are read.
    zarn.writeInteger(QStringLiteral("Zoeken Orders"), QStringLiteral("idx1"), 12);
    zarn.writeInteger(QStringLiteral("Zoeken Orders"), QStringLiteral("idx2"), 9);
    zoek([&](TZoekenOrdersForm *z) {
        // An index of -1 means that the drop-down list has no item chosen.
        EXPECT_EQ(z->ZoekVeldComboBox->currentIndex(), -1);
        EXPECT_EQ(z->VergelijkenComboBox->currentIndex(), -1);
        // Without a field and a comparison the text has nothing to work on, so all five open
        // orders stay listed.
        typ(z->ZoekStringMaskEdit, QStringLiteral("ZZZ"));
        EXPECT_EQ(lijst(z).size(), 5);
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
}

} // namespace
