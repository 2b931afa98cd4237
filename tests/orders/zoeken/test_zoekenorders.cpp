// The order search driven as a user would: the defaults from Zarn.ini, the
// sort order per search field, each field narrowed by each comparison, a
// date typed in part, a quote typed in, orders at status 4 and up never
// listed, "  &Selecteren" moving the data module's order headers (an empty
// list leaves them), and "Standaard" storing both items.

#include "catalogusfixture.h"
#include "zoeklijstkit.h"
#include "windowsize.h"

#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/programmamap.h"
#include "orders/zoeken/orderzoekregels.h"
#include "orders/ordertables.h"
#include "orders/zoeken/zoekenorders.h"
#include "platform/controls/dbgrid.h"
#include "platform/settings/settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QMap>

#include <algorithm>
#include <functional>

namespace {

// Each test gets three customers, seven orders and a program folder of its own, then drives the
// real search window through zoek. The helpers kies and typ act as mouse and keyboard would, lijst
// reads what the window shows, and huidigeOrder tells where the data module's order headers ended
// up.
class ZoekenOrders : public CatalogusFixture {
protected:
    void SetUp() override
    {
        CatalogusFixture::SetUp();
        // A fresh folder for each test keeps a Zarn.ini written by one test from choosing the
        // starting items in the next.
        programma = testenv::freshDir(QStringLiteral("programma"));
        ZetInstallatieMap(programma);
        // Customer 2 also owns order 1206, whose own name is Visser. Sorting on Zoekveld1
        // therefore puts 1206 under JANSEN, while sorting on the name puts it last.
        const struct {
            int nummer;
            const char *z1, *z2;
        } klanten[] = {{1, "BAKKER", "UTRECH"}, {2, "JANSEN", "ZEIST"}, {3, "ONEIL", "AMSTER"}};
        for (const auto &k : klanten)
            voegToe(*HoofdDataModule->DebiteurenTabel, {{"DebiteurNummer", k.nummer},
                                                         {"DebiteurNaam", QStringLiteral("Klant %1").arg(k.nummer)},
                                                         {"Zoekveld1", QString::fromLatin1(k.z1)},
                                                         {"Zoekveld2", QString::fromLatin1(k.z2)}});
        // Five of the seven have a status under 4, so a list that is not narrowed has five rows.
        // Two orders share the name Bakker and two open ones share 12 May, which makes the second
        // sort key count. The mixed case and the quote in O'Neil are there for the comparisons.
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
        // The rows go in through a separate table object that is closed again before the data
        // module opens its own order headers.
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
        // The headers start on 1201. The tests compare against this number to see whether a search
        // has moved them.
        HoofdDataModule->OrderHoofdgegevensTabel->findKey({1201});
    }

    void TearDown() override
    {
        // The headers opened in SetUp are closed and the program folder is reset before the base
        // class takes down its own part.
        HoofdDataModule->OrderHoofdgegevensTabel->close();
        ZetInstallatieMap(QString());
        CatalogusFixture::TearDown();
    }

    void Tabellen(core::TableCatalog &catalogus) override
    {
        // The base tables are registered first and the order tables are added to them, because
        // SetUp writes to ordhg.DB as well as to the customers.
        CatalogusFixture::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }

    QString ini() const { return programma + QStringLiteral("/Zarn.ini"); }

    // The order numbers the list shows, in its order.
    static QList<int> lijst(TZoekenOrdersForm *w)
    {
        // Walks the query behind the grid rather than the grid itself, so it moves the window's
        // current row. Going back to the first row at the end gives the key presses that follow a
        // known starting point.
        QList<int> nummers;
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
        // Setting the index from code does not send activated, which Qt keeps for a choice by the
        // user. The signal is sent by hand so that the window reacts, also when the item chosen is
        // the one already showing.
        c->setCurrentIndex(item);
        emit c->activated(item);
    }
    static void typ(QLineEdit *e, const QString &tekst)
    {
        // Old text is selected and deleted by key, so the window sees ordinary edits. With an
        // input mask the cursor must go back to position 0, or the first character typed could
        // land in a later place of the mask.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        if (!e->inputMask().isEmpty())
            e->setCursorPosition(0);
        QTest::keyClicks(e, tekst);
    }
    // Runs `stap` in the search window shown by KiesOrder; its answer.
    bool zoek(const std::function<void(TZoekenOrdersForm *)> &stap)
    {
        // The step must be registered before KiesOrder, which shows the window and returns only
        // when it is done. That also keeps the captured references valid. The callback answers
        // mrNone, so each step has to end the window itself, with a button, the Return key or a
        // double click.
        testenv::script().onModal([&](QWidget *w) {
            auto *z = qobject_cast<TZoekenOrdersForm *>(w);
            EXPECT_NE(z, nullptr);
            if (z)
                stap(z);
            return dlg::mrNone;
        });
        const bool gekozen = KiesOrder(nullptr);
        settle();
        return gekozen;
    }
    int huidigeOrder() const
    {
        // Reads the current row of the data module's table, not the row in the search window. The
        // two may differ until an order has been selected.
        return HoofdDataModule->OrderHoofdgegevensTabel->fieldByName(QStringLiteral("OrderNummer")).asInteger();
    }

    QString programma;
};

// By address the open orders run Achterweg 4 (1201), Dorpsstraat 1 (1200), Kade 9 (1202), Markt 2
// (1203) and Zuidlaan 8 (1206). With no text typed, the ">" that is showing narrows nothing.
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
        zoeklijstkit::LijstTeltNiet(z->DebiteurenDBGrid);
        zoeklijstkit::AfsluitenKiestNiets(z, z->AfsluitenBitBtn, z->SelecterenBitBtn,
                                          [this] { return QVariant(huidigeOrder()); });
    });
    EXPECT_EQ(huidigeOrder(), 1201) << "after Afsluiten the headers stay where they were";
}

TEST_F(ZoekenOrders, EachFieldInItsOwnSortOrderAndNarrowedByEachComparison)
{
    using namespace orderzoeken;
    // In each case volgorde is the full list right after the field is chosen and getoond is what
    // remains once the text is typed. The comparisons count from 0 as >, >=, =, < and <=. For
    // example, Woonplaats with 0 and UTRECHT leaves only Zeist, order 1201.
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
        // The cases share one window, so each starts with the text and comparison of the one
        // before. Several in a row use the same field: after "j" has narrowed Klantnaam to three
        // rows, choosing Klantnaam again must bring back all five.
        for (const auto &g : gevallen) {
            kies(z->ZoekVeldComboBox, g.veld);
            // Choosing a field has to return the focus to the text box, so that the user can type
            // at once.
            EXPECT_TRUE(z->ZoekStringMaskEdit->hasFocus());
            EXPECT_EQ(lijst(z), g.volgorde) << "field " << g.veld;
            // Choosing the comparison while the text is still empty must not narrow anything. The
            // rows are checked only after typing.
            kies(z->VergelijkenComboBox, g.vergelijking);
            typ(z->ZoekStringMaskEdit, QString::fromLatin1(g.tekst));
            EXPECT_EQ(lijst(z), g.getoond) << "field " << g.veld << " " << g.vergelijking << " " << g.tekst;
        }
        // Changing the search field empties the text and shows all again.
        kies(z->ZoekVeldComboBox, Klantnaam);
        // The last case left Zoekveld2 narrowed to order 1202 alone, so five rows here show that
        // both the text and its filter are gone.
        EXPECT_EQ(z->ZoekStringMaskEdit->text(), QString());
        EXPECT_EQ(lijst(z).size(), 5);
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << "no filter is refused with a message";
}

// Many orders with names in mixed case, blanks, equal names at other
// addresses and dates: each search field lists every open order in its own
// order, and narrowed from a value in the middle, as a sort of the rows in
// the program says; the grid shows them all as it scrolls, never counting.
TEST_F(ZoekenOrders, EachSortOrderListsTheRightRowsOnManyOrders)
{
    using namespace orderzoeken;
    {
        // Names that differ only in case count as equal in the sort. Bakker, bakker and BAKKER mix
        // together and the next key decides between them.
        const char *const namen[] = {"Bakker", "bakker", "BAKKER", "de Vries", "Visser", "", "jansen", "Smit"};
        const char *const adressen[] = {"Kade 9", "kade 9", "", "Markt 2", "Dorpsstraat 1", "Achterweg 4"};
        const char *const plaatsen[] = {"Utrecht", "utrecht", "Zeist", "", "Bunnik"};
        db::Table ordhg(HoofdDataModule->ZarnDatabase, QStringLiteral("ordhg.DB"));
        ordhg.open();
        // 37 and 90 share no factor, so the numbers 3000 to 3089 each come up once, out of order.
        // The status runs through 0 to 5, which leaves 60 of the 90 rows open. Every eleventh row,
        // from i = 0, has no delivery date, to test where empty dates sort.
        for (int i = 0; i < 90; ++i)
            tablefixture::addRow(ordhg, {{"OrderNummer", 3000 + (i * 37) % 90},
                                         {"DebiteurNummer", 1 + i % 3},
                                         {"Status", (i * 7) % 6},
                                         {"ZarnDebiteurNaam", QString::fromLatin1(namen[(i * 5) % 8])},
                                         {"ZarnDebiteurAdres", QString::fromLatin1(adressen[(i * 7) % 6])},
                                         {"ZarnDebiteurWoonplaats", QString::fromLatin1(plaatsen[(i * 3) % 5])},
                                         {"AfleverDatum", i % 11 == 0 ? QVariant() : QVariant(QDate(2008, 5, 1 + (i * 13) % 20))}});
    }
    // The open orders as the program reads them, with their customer's keys.
    struct Order {
        int nummer;
        QString naam, adres, plaats, z1, z2;
        QDate datum;
    };
    // Maps a customer number to its Zoekveld1 and Zoekveld2. The order rows do not hold these
    // keys, so they are joined here by hand.
    QMap<int, QPair<QString, QString>> klanten;
    {
        db::Table debavl(HoofdDataModule->ZarnDatabase, QStringLiteral("debavl.DB"));
        debavl.open();
        for (debavl.first(); !debavl.eof(); debavl.next())
            klanten[debavl.fieldByName(QStringLiteral("DebiteurNummer")).asInteger()] = {
                debavl.fieldByName(QStringLiteral("Zoekveld1")).asString(), debavl.fieldByName(QStringLiteral("Zoekveld2")).asString()};
    }
    QList<Order> open;
    {
        db::Table ordhg(HoofdDataModule->ZarnDatabase, QStringLiteral("ordhg.DB"));
        ordhg.open();
        for (ordhg.first(); !ordhg.eof(); ordhg.next()) {
            // The same limit the window keeps: status 4 and up is left out before the expected
            // lists are made.
            if (ordhg.fieldByName(QStringLiteral("Status")).asInteger() >= 4)
                continue;
            // A customer number without a row would give two empty strings here, which then sort
            // first like any other blank.
            const auto k = klanten.value(ordhg.fieldByName(QStringLiteral("DebiteurNummer")).asInteger());
            open << Order{ordhg.fieldByName(QStringLiteral("OrderNummer")).asInteger(),
                          ordhg.fieldByName(QStringLiteral("ZarnDebiteurNaam")).asString(),
                          ordhg.fieldByName(QStringLiteral("ZarnDebiteurAdres")).asString(),
                          ordhg.fieldByName(QStringLiteral("ZarnDebiteurWoonplaats")).asString(),
                          k.first, k.second,
                          ordhg.fieldByName(QStringLiteral("AfleverDatum")).asDate()};
        }
    }
    // There should be 65: the 60 open rows added above and five from SetUp. The check stops the
    // test if too few rows are left for the comparison of sort orders to mean much.
    ASSERT_GT(open.size(), 50);
    // Text without regard to case, a blank first; then dates and numbers.
    using Sleutel = std::function<int(const Order &, const Order &)>;
    // Turns a pointer to a text member into a three-way comparison, so one lambda serves all five
    // text fields. The result is negative, zero or positive, and zero hands the decision to the
    // next key.
    const auto tekst = [](QString Order::*veld) {
        return Sleutel([veld](const Order &a, const Order &b) { return QString::compare(a.*veld, b.*veld, Qt::CaseInsensitive); });
    };
    // Two missing dates are equal, and a missing date comes before a real one. The validity test
    // must precede the "<", which is only meant for two real dates.
    const Sleutel datum = [](const Order &a, const Order &b) {
        if (a.datum == b.datum)
            return 0;
        if (!a.datum.isValid() || !b.datum.isValid())
            return a.datum.isValid() ? 1 : -1;
        return a.datum < b.datum ? -1 : 1;
    };
    const Sleutel nummer = [](const Order &a, const Order &b) { return a.nummer == b.nummer ? 0 : a.nummer < b.nummer ? -1 : 1; };
    const Sleutel naam = tekst(&Order::naam), adres = tekst(&Order::adres), plaats = tekst(&Order::plaats),
                  z1 = tekst(&Order::z1), z2 = tekst(&Order::z2);
    // The sort keys of each field in order of weight. Each list ends in the order number, which is
    // unique. No two rows can then tie, so the expected order is fixed even though std::sort does
    // not keep equal rows in place.
    const struct {
        int veld;
        QList<Sleutel> volgorde;
    } velden[] = {
        {Adres, {adres, naam, plaats, datum, nummer}},
        {AfleverDatum, {datum, naam, adres, plaats, nummer}},
        {Klantnaam, {naam, adres, plaats, datum, nummer}},
        {OrderNummer, {nummer}},
        {Woonplaats, {plaats, naam, adres, datum, nummer}},
        {Zoekveld1, {z1, nummer}},
        {Zoekveld2, {z2, nummer}},
    };
    // Gives the text a user would type to find this order. The date becomes eight digits, such as
    // 12052008 for 12 May 2008, and a missing date becomes an empty string, which the test below
    // uses to leave out blanks.
    const auto tekstVan = [](int veld, const Order &o) {
        switch (veld) {
        case Adres: return o.adres;
        case AfleverDatum: return o.datum.toString(QStringLiteral("ddMMyyyy"));
        case Klantnaam: return o.naam;
        case OrderNummer: return QString::number(o.nummer);
        case Woonplaats: return o.plaats;
        case Zoekveld1: return o.z1;
        default: return o.z2;
        }
    };
    // The grid's rows, read to the end as a user scrolls there.
    const auto gridRijen = [](TZoekenOrdersForm *z) {
        // The model hands out its rows in portions, so it is asked for more until nothing is left.
        // Without this, rowCount would cover only the rows loaded so far. Column 4 is read as the
        // order number.
        QAbstractItemModel *m = z->DebiteurenDBGrid->model();
        while (m->canFetchMore({}))
            m->fetchMore({});
        QList<int> nummers;
        for (int r = 0; r < m->rowCount(); ++r)
            nummers << m->index(r, 4).data().toString().toInt();
        return nummers;
    };
    zoek([&](TZoekenOrdersForm *z) {
        for (const auto &v : velden) {
            QList<Order> verwacht = open;
            std::sort(verwacht.begin(), verwacht.end(), [&](const Order &a, const Order &b) {
                // The first key that differs decides. Only a row compared with itself gets through
                // all keys, and std::sort needs false for that.
                for (const Sleutel &k : v.volgorde)
                    if (const int c = k(a, b))
                        return c < 0;
                return false;
            });
            QList<int> nummers;
            for (const Order &o : verwacht)
                nummers << o.nummer;
            kies(z->ZoekVeldComboBox, v.veld);
            EXPECT_EQ(lijst(z), nummers) << "field " << v.veld;
            // The grid may start with no more than 100 rows loaded. The 65 open orders stay under
            // that limit, so all of them are expected here.
            EXPECT_EQ(z->DebiteurenDBGrid->datasetModel()->loadedRows(), std::min<qsizetype>(100, nummers.size()));
            EXPECT_EQ(gridRijen(z), nummers) << "field " << v.veld;

            // ">=" a value in the middle: the rows from there on, blanks not.
            const Order &midden = verwacht[verwacht.size() / 2];
            // Only the first key counts, so rows that tie with the middle one are included even
            // where they sort before it. By address, rows 0 to 14 are blank, 15 is Achterweg 4, 16
            // is Dorpsstraat 1 and 17 to 47 are Kade 9 in either case. The middle row, 32, is a
            // Kade 9, so the result starts at row 17 and has 48 rows.
            QList<int> vanaf;
            for (const Order &o : verwacht)
                if (!tekstVan(v.veld, o).isEmpty() && v.volgorde.first()(o, midden) >= 0)
                    vanaf << o.nummer;
            // Item 1 is ">=". It stays chosen in the next round, where choosing another field
            // empties the text and so shows the full list again.
            kies(z->VergelijkenComboBox, 1);
            typ(z->ZoekStringMaskEdit, tekstVan(v.veld, midden));
            EXPECT_EQ(lijst(z), vanaf) << "field " << v.veld << " from " << tekstVan(v.veld, midden).toStdString();
            EXPECT_EQ(gridRijen(z), vanaf) << "field " << v.veld;
        }
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
}

TEST_F(ZoekenOrders, TheComparisonNarrowsAtOnceAndTheArrowsMoveInTheList)
{
    const bool gekozen = zoek([&](TZoekenOrdersForm *z) {
        kies(z->ZoekVeldComboBox, orderzoeken::OrderNummer);
        kies(z->VergelijkenComboBox, 1);
        typ(z->ZoekStringMaskEdit, QStringLiteral("1201"));
        EXPECT_EQ(lijst(z), (QList<int>{1201, 1202, 1203, 1206}));
        // Going from ">=" to ">" must drop 1201 without the text being typed again.
        kies(z->VergelijkenComboBox, 0);
        EXPECT_EQ(lijst(z), (QList<int>{1202, 1203, 1206}));
        // lijst left the query on its first row, 1202. Down twice goes to 1203 and 1206, Up
        // returns to 1203, and Return selects it. The focus stays in the text box throughout.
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
        // visualRect gives a place within the viewport, so the clicks go to the viewport and not
        // to the grid widget. Row 0 is the only match, order 1206.
        const QPoint plek = z->DebiteurenDBGrid->visualRect(z->DebiteurenDBGrid->model()->index(0, 1)).center();
        QTest::mouseClick(z->DebiteurenDBGrid->viewport(), Qt::LeftButton, {}, plek);
        QTest::mouseDClick(z->DebiteurenDBGrid->viewport(), Qt::LeftButton, {}, plek);
    }));
    EXPECT_EQ(huidigeOrder(), 1206);

    // The headers are on 1206 from the search before, not on 1201 from SetUp. With no rows listed,
    // Selecteren must report that nothing was chosen and leave them there.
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
        // BitBtn1 stores the items. The window is then closed without selecting, so what is stored
        // does not depend on an order being chosen.
        QTest::mouseClick(z->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
    const settings::IniFile zarn(ini());
    // The -1 is returned when the key is absent, so a search that stored nothing cannot pass as
    // item 4.
    EXPECT_EQ(zarn.readInteger(QStringLiteral("Zoeken Orders"), QStringLiteral("idx1"), -1), 4);
    EXPECT_EQ(zarn.readInteger(QStringLiteral("Zoeken Orders"), QStringLiteral("idx2"), -1), 4);
    zoek([&](TZoekenOrdersForm *z) {
        EXPECT_EQ(z->ZoekVeldComboBox->currentText(), QStringLiteral("Woonplaats"));
        EXPECT_EQ(z->VergelijkenComboBox->currentText(), QStringLiteral("<="));
        // The restored "<=" has no text to compare with, so all five orders show, sorted by town
        // from Amsterdam to Zeist.
        EXPECT_EQ(lijst(z), (QList<int>{1202, 1206, 1200, 1203, 1201}));
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
}

TEST_F(ZoekenOrders, ItemNumbersOutsideTheListsChooseNothingAndTheWholeListShows)
{
    settings::IniFile zarn(ini());
    // Both numbers lie past the end of their lists and must be in the file before the window
    // opens. They have to end as index -1, no item, rather than as the nearest valid one.
    zarn.writeInteger(QStringLiteral("Zoeken Orders"), QStringLiteral("idx1"), 12);
    zarn.writeInteger(QStringLiteral("Zoeken Orders"), QStringLiteral("idx2"), 9);
    zoek([&](TZoekenOrdersForm *z) {
        EXPECT_EQ(z->ZoekVeldComboBox->currentIndex(), -1);
        EXPECT_EQ(z->VergelijkenComboBox->currentIndex(), -1);
        typ(z->ZoekStringMaskEdit, QStringLiteral("ZZZ"));
        // With neither a field nor a comparison chosen, the typed text has nothing to work on and
        // must not empty the list.
        EXPECT_EQ(lijst(z).size(), 5);
        QTest::mouseClick(z->AfsluitenBitBtn, Qt::LeftButton);
    });
}

} // namespace
