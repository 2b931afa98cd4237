// The customer search and the route search, driven as a user would: the
// range on the first search key and the filter on the second, a quote and a
// star typed in, Enter on an empty list, "&Afsluiten", and the route search
// writing into the customer window's route field.

#include "catalogusfixture.h"
#include "zoeklijstkit.h"

#include "catalogue/klanten/klanten.h"
#include "catalogue/klanten/zoekenklant.h"
#include "catalogue/klanten/zoekenroute.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Seeds eight customers whose two search keys share beginnings, so that each typed text has both
// rows to keep and rows to drop.
class ZoekenKlant : public CatalogusFixture {
protected:
    void SetUp() override
    {
        CatalogusFixture::SetUp();
        // Customers 1 and 3 share their first key, so the second key is needed to part them. The
        // quote in 5, the star in 6 and the accented letter in 7 (written as UTF-8 bytes) must
        // come through as plain text.
        const struct {
            int nummer;
            const char *z1, *z2;
        } klanten[] = {{1, "BAKKER", "AMSTER"}, {2, "BAAS", "ARNHEM"}, {3, "BAKKER", "EDE"}, {4, "VISSER", "AMERSF"},
                       {5, "O'NEIL", "AM'STD"}, {6, "B*", "EDE"}, {7, "BA\xc3\xa9", "EDE"}, {8, "BB", "AMSTER"}};
        for (const auto &k : klanten)
            voegToe(*HoofdDataModule->DebiteurenTabel, {{"DebiteurNummer", k.nummer},
                                                         {"DebiteurNaam", QStringLiteral("Klant %1").arg(k.nummer)},
                                                         {"Zoekveld1", QString::fromUtf8(k.z1)},
                                                         {"Zoekveld2", QString::fromUtf8(k.z2)}});
    }

    // The numbers the list shows, in its order.
    static QList<int> lijst(TZoekenDebiteurenForm *w)
    {
        // Walks the window's own table, so the numbers reflect the range and filter in force
        // there. The walk moves the row the window stands on.
        QList<int> nummers;
        db::Table *t = w->DebiteurenTabel;
        t->first();
        while (!t->eof()) {
            nummers << t->fieldByName(QStringLiteral("DebiteurNummer")).asInteger();
            t->next();
        }
        // Back from the end of the table, so that a key pressed later starts from the first row.
        t->first();
        return nummers;
    }
    static void typ(QLineEdit *e, const QString &tekst)
    {
        e->setFocus();
        e->selectAll();
        // Typing an empty text sends no key at all and would leave the old text selected, so
        // Delete wipes it instead.
        if (tekst.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, tekst);
    }
};

// With "BA" the range keeps 2, 1, 3 and 7; adding "AM" leaves only 1, since ARNHEM and EDE do not
// begin with it. Lower case finds the same rows, and "B*" finds only customer 6, so the star is no
// wildcard.
TEST_F(ZoekenKlant, TheFirstKeyIsARangeAndTheSecondAFilterWithTypedTextTakenAsIt)
{
    const struct {
        const char *z1, *z2;
        QList<int> getoond;
    } gevallen[] = {
        {"", "", {6, 2, 1, 3, 7, 8, 5, 4}},
        {"BA", "", {2, 1, 3, 7}},
        {"BA", "AM", {1}},
        {"", "AM", {1, 8, 5, 4}},
        {"ba", "", {2, 1, 3, 7}},
        {"BAKKER", "", {1, 3}},
        {"BAKKERX", "", {1, 3}}, // six characters at most
        {"B*", "", {6}},
        {"O'", "", {5}},
        {"", "AM'", {5}},
        {"Z", "", {}},
    };
    // Set before KiesKlant, which returns only after the window has closed. The handler runs
    // inside that call and reads the cases by reference.
    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenDebiteurenForm *>(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Een klant zoeken"));
        EXPECT_TRUE(z->DebiteurenZoekveld1Edit->hasFocus());
        for (const auto &g : gevallen) {
            typ(z->DebiteurenZoekveld1Edit, QString::fromUtf8(g.z1));
            typ(z->DebiteurenZoekveld2Edit, QString::fromUtf8(g.z2));
            EXPECT_EQ(lijst(z), g.getoond) << g.z1 << " / " << g.z2;
        }
        EXPECT_TRUE(testenv::script().texts().isEmpty()) << "no typed value is refused";
        // The last case left "Z" in the first field; both fields are set again before choosing.
        typ(z->DebiteurenZoekveld2Edit, QString());
        typ(z->DebiteurenZoekveld1Edit, QStringLiteral("BA"));
        // "BA" lists 2, 1, 3, 7, so one step down lands on customer 1. Choosing the second row
        // shows that the current row is returned, not simply the first.
        QTest::keyClick(z->DebiteurenZoekveld1Edit, Qt::Key_Down);
        QTest::keyClick(z->DebiteurenZoekveld1Edit, Qt::Key_Return);
        return dlg::mrNone;
    });
    EXPECT_EQ(KiesKlant(nullptr), 1);
}

// The caller gets 0 both ways, so a customer number of 0 stands for no choice.
TEST_F(ZoekenKlant, EnterOnAnEmptyListSaysNoCustomerWasChosenAndAfsluitenGivesNone)
{
    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenDebiteurenForm *>(w);
        typ(z->DebiteurenZoekveld1Edit, QStringLiteral("QQ"));
        QTest::keyClick(z->DebiteurenZoekveld1Edit, Qt::Key_Return);
        EXPECT_FALSE(z->Geselecteerd);
        return dlg::mrNone;
    });
    EXPECT_EQ(KiesKlant(nullptr), 0);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Er is geen klant geselecteerd")});
    settle();

    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenDebiteurenForm *>(w);
        EXPECT_EQ(lijst(z).size(), 8) << "every opening starts from all customers";
        zoeklijstkit::LijstTeltNiet(z->DebiteurenDBGrid);
        // The lambda hands the shared check this window's chosen number as a QVariant.
        zoeklijstkit::AfsluitenKiestNiets(z, z->AfsluitenBitBtn, z->SelecterenBitBtn,
                                          [z] { return QVariant(z->GekozenKlantNummer); });
        EXPECT_EQ(z->GekozenKlantNummer, 0);
        return dlg::mrNone;
    });
    EXPECT_EQ(KiesKlant(nullptr), 0);
}

class ZoekenRoute : public CatalogusVensterFixture<TOnderhoudDebiteurenForm> {
protected:
    void SetUp() override
    {
        VensterFixture::SetUp();
        // The first entry spells out std::pair because the list's type is deduced from it; the
        // bare braces after it follow. Two descriptions begin with NOORD, so a search can leave
        // more than one row.
        for (const auto &[kode, oms] : {std::pair{1, "NOORD"}, {2, "OOST"}, {5, "NOORDOOST"}, {8, "ZUID"}})
            voegToe(*HoofdDataModule->RoutesTabel, {{"Kode", kode}, {"Omschrijving", QString::fromLatin1(oms)}});
    }
};

// The lower-case "no" keeps NOORD and NOORDOOST, codes 1 and 5; OOST does not match, though
// NOORDOOST contains it.
TEST_F(ZoekenRoute, TypingNarrowsTheRoutesAndChoosingFillsTheRouteField)
{
    open();
    QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
    QLineEdit *route = form->RouteKodeEdit;
    testenv::script().onModal([&](QWidget *w) {
        auto *r = qobject_cast<TzknonddebRtsForm *>(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Zoeken op route"));
        QTest::keyClicks(r->RouteOmschrijvingEdit2, QStringLiteral("no"));
        QList<int> kodes;
        r->RouteQuery->first();
        while (!r->RouteQuery->eof()) {
            kodes << r->RouteQuery->fieldByName(QStringLiteral("Kode")).asInteger();
            r->RouteQuery->next();
        }
        EXPECT_EQ(kodes, (QList<int>{1, 5}));
        // The loop ended past the last row. From the first row, code 1, Down reaches code 5, the
        // value expected in the route field.
        r->RouteQuery->first();
        QTest::keyClick(r->RouteOmschrijvingEdit2, Qt::Key_Down);
        QTest::mouseClick(r->SelecterenBitBtn, Qt::LeftButton);
        return dlg::mrNone;
    });
    route->setFocus();
    // F2 opens the search from the route field, and the key press returns only once that window is
    // closed, so the checks below see the outcome.
    QTest::keyClick(route, Qt::Key_F2);
    EXPECT_EQ(route->text(), QStringLiteral("5"));
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("RouteOmschrijvingEdit"))->text(), QStringLiteral("NOORDOOST"));

    // "&Afsluiten" leaves the field as it was.
    testenv::script().onModal([&](QWidget *w) {
        QTest::mouseClick(qobject_cast<TzknonddebRtsForm *>(w)->AfsluitenBitBtn, Qt::LeftButton);
        return dlg::mrNone;
    });
    // This time the search is opened with the button instead of F2.
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("RouteZoekenSpeedButton")), Qt::LeftButton);
    EXPECT_EQ(route->text(), QStringLiteral("5"));
}

} // namespace
