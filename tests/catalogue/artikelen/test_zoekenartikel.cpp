// The article search and the word search driven as a user drives them:
// narrowing while typing (any case, a quote, the restrictions), the keys,
// the ways to choose and what the caller sees afterwards; the word search's
// words, the sixth-word message and wildcards typed as text.

#include "catalogusfixture.h"
#include "zoeklijstkit.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/artikelen/zoekenartikeloptekst.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/db.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Checks both article windows against one small catalogue of thirteen rows, chosen so that each
// matching rule has a row that tells right from wrong. A test opens a window, types or clicks
// through QTest, then compares the codes in the grid, the window's Geselecteerd flag and the row
// on which the shared ArtikelTabel stands. That table carries the result: a choice moves it,
// leaving without one does not. A chosen or closed window lives on until settle() runs, so
// Geselecteerd has to be read before that call.
class ArtikelFixture : public CatalogusFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the rows below are written through HoofdDataModule.
        CatalogusFixture::SetUp();
        const struct {
            int kode;
            const char *omschrijving;
            const char *type;
        } artikelen[] = {
            {1, "BROOD", "N"},      {2, "bruin bol", "N"}, {3, "BOL", "N"},           {4, "KRENTENMIX", "S"},
            {5, "KRENTENBOL", "N"}, {6, "O'NEIL", "N"},     {7, "OPEN", "N"},         {8, "BRUNCHMIX", "S"},
            {9, "CD AB", "N"},      {10, "XABX CDY", "N"},  {11, "50% KORTING", "N"}, {12, "500 KORTING", "N"},
            {13, "", "N"},
        };
        for (const auto &a : artikelen) {
            // Article 13 gets neither a description nor a price: the field is left out of the
            // record rather than filled with an empty text. The tests use it as the row that sorts
            // before all others and that the word search leaves out.
            if (*a.omschrijving)
                voegToe(*HoofdDataModule->ArtikelTabel,
                        {{"Kode", a.kode}, {"Omschrijving", a.omschrijving}, {"Type", a.type}, {"Verkoopprijs", 1.5}});
            else
                voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", a.kode}, {"Type", a.type}});
        }
        // The tests call locate(), first(), last() and fieldByName() on this table without opening
        // it themselves, so it has to be open from here on.
        HoofdDataModule->ArtikelTabel->open();
    }

    void TearDown() override
    {
        // The casts give both pointers one type, which the braced list needs. A window that a test
        // has already closed and destroyed shows up as null and is skipped.
        for (QWidget *w : {static_cast<QWidget *>(zoek.data()), static_cast<QWidget *>(tekst.data())})
            if (w)
                dlg::done(w, dlg::mrCancel);
        // Lets the closed windows be destroyed while the data module they work on is still there;
        // the base is taken down only after that.
        settle();
        CatalogusFixture::TearDown();
    }

    // QPointer turns null by itself when the window is destroyed. That is how the tests see that a
    // window is gone, and why TearDown can test it.
    QPointer<TZoekenArtikelForm> zoek;
    QPointer<TZoekenArtikelOpTekstForm> tekst;

    TZoekenArtikelForm *openZoeken(bool sorteringen = false, bool artikelen = false)
    {
        zoek = new TZoekenArtikelForm;
        // Both restrictions are set before show(), so the first list the user sees is already
        // limited.
        zoek->AlleenSorteringen = sorteringen;
        zoek->AlleenArtikelen = artikelen;
        zoek->show();
        settle();
        return zoek;
    }
    TZoekenArtikelOpTekstForm *openTekst()
    {
        tekst = new TZoekenArtikelOpTekstForm;
        tekst->show();
        settle();
        return tekst;
    }

    // The codes a grid lists, in its order.
    static QList<int> lijst(controls::DBGrid *grid)
    {
        QAbstractItemModel *m = grid->model();
        // The model hands out its rows in portions and rowCount() counts only those loaded so far.
        // Without this loop a longer list would be compared by its first portion only.
        while (m->canFetchMore({}))
            m->fetchMore({});
        QList<int> codes;
        for (int r = 0; r < m->rowCount(); ++r)
            codes << m->index(r, 0).data().toInt();
        return codes;
    }
    // Reads the shared table, not the query behind the grid, so it tells what the caller would
    // find after the window has closed.
    static int huidigeKode() { return HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asInteger(); }
    // Empties the field with a real Backspace, so the window reacts as it does to a user. With an
    // empty text that Backspace is the only edit, which is what brings the full list back; on a
    // field that is already empty nothing changes at all.
    static void typ(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, t);
    }
};

using ZoekenArtikel = ArtikelFixture;

TEST_F(ZoekenArtikel, NarrowsToTheBeginningInAnyCaseAndComesBackWhenCleared)
{
    openZoeken();
    EXPECT_EQ(zoek->windowTitle(), QStringLiteral("Zoeken artikel"));
    EXPECT_TRUE(zoek->ArtikelOmschrijvingEdit->hasFocus());
    // Kept as the expected answer for the last case, where the emptied field must give the same
    // rows in the same order.
    const QList<int> alle = lijst(zoek->ArtikelDBGrid);
    EXPECT_EQ(alle.size(), 13);
    EXPECT_EQ(alle.first(), 13); // no description sorts first
    const struct {
        const char *tekst;
        QList<int> codes;
    } gevallen[] = {
        {"br", {1, 2, 8}},  // description order, any case
        {"BRU", {2, 8}},
        {"o'n", {6}},       // the quote is text
        {"krenten", {5, 4}},
        {"50%", {11}},
        {"QQ", {}},
        {"", alle},
    };
    // The cases share one window and each replaces the text of the one before, so the list must
    // also widen again, as from "50%" to nothing found to all thirteen. For "50%" only 11 may
    // remain: if the sign worked as a wildcard, "500 KORTING" would match too.
    for (const auto &g : gevallen) {
        typ(zoek->ArtikelOmschrijvingEdit, QString::fromLatin1(g.tekst));
        EXPECT_EQ(zoek->ArtikelOmschrijvingEdit->text(), QString::fromLatin1(g.tekst).toUpper());
        EXPECT_EQ(lijst(zoek->ArtikelDBGrid), g.codes) << g.tekst;
    }
}

TEST_F(ZoekenArtikel, TheCallersRestrictionHoldsWithAndWithoutText)
{
    const struct {
        bool sorteringen, artikelen;
        const char *tekst;
        QList<int> codes;
    } gevallen[] = {
        {true, false, "", {8, 4}},
        {true, false, "KR", {4}},
        {false, true, "KR", {5}},
        {false, true, "BR", {1, 2}},
    };
    // The S rows are 4 and 8, the others are N. "KR" fits 4 and 5, so the first restriction leaves
    // 4 and the second leaves 5; "BR" fits 1, 2 and 8, and the second restriction drops 8.
    for (const auto &g : gevallen) {
        openZoeken(g.sorteringen, g.artikelen);
        typ(zoek->ArtikelOmschrijvingEdit, QString::fromLatin1(g.tekst));
        EXPECT_EQ(lijst(zoek->ArtikelDBGrid), g.codes) << g.tekst;
        // Each case needs a window of its own, as the restriction is set at opening. It is closed
        // here because zoek is about to point to the next one, and TearDown closes only the window
        // that zoek still holds.
        QTest::mouseClick(zoek->AfsluitenBitBtn, Qt::LeftButton);
        settle();
        EXPECT_FALSE(zoek);
    }
}

TEST_F(ZoekenArtikel, ArrowsInTheDescriptionMoveTheListAndEnterChooses)
{
    openZoeken();
    typ(zoek->ArtikelOmschrijvingEdit, QStringLiteral("B"));
    QTest::keyClick(zoek->ArtikelOmschrijvingEdit, Qt::Key_Down);
    QTest::keyClick(zoek->ArtikelOmschrijvingEdit, Qt::Key_Down);
    QTest::keyClick(zoek->ArtikelOmschrijvingEdit, Qt::Key_Up);
    // The list for "B" starts on row 0. Down, Down, Up goes 0, 1, 2, 1, which is BROOD, while the
    // focus never leaves the edit field.
    EXPECT_EQ(zoek->ArtikelQuery->fieldByName(QStringLiteral("Kode")).asInteger(), 1); // BOL, BROOD, bruin bol
    QPointer<TZoekenArtikelForm> venster = zoek;
    QTest::keyClick(zoek->ArtikelOmschrijvingEdit, Qt::Key_Return);
    // The window must still exist at this point, or reading Geselecteerd on the next line would go
    // through a null pointer. It disappears only in settle().
    ASSERT_TRUE(venster);
    EXPECT_TRUE(venster->Geselecteerd);
    EXPECT_EQ(huidigeKode(), 1);
    settle();
    EXPECT_FALSE(venster);
}

TEST_F(ZoekenArtikel, ComingBackFromTheGridChoosesItsRow)
{
    // Puts the table at its end, away from article 4, so that the last check proves the choice
    // moved it.
    HoofdDataModule->ArtikelTabel->last();
    openZoeken();
    typ(zoek->ArtikelOmschrijvingEdit, QStringLiteral("KRENTEN"));
    QPointer<TZoekenArtikelForm> venster = zoek;
    // Item views take their mouse events on the viewport, so the click goes there, at the centre
    // of row 1 in the description column.
    QTest::mouseClick(zoek->ArtikelDBGrid->viewport(), Qt::LeftButton, {},
                      zoek->ArtikelDBGrid->visualRect(zoek->ArtikelDBGrid->model()->index(1, 1)).center());
    ASSERT_TRUE(zoek->ArtikelDBGrid->hasFocus());
    // A single click only moves the focus and the current row. The choice follows when the user
    // clicks back into the description.
    EXPECT_FALSE(zoek->Geselecteerd);
    QTest::mouseClick(zoek->ArtikelOmschrijvingEdit, Qt::LeftButton);
    ASSERT_TRUE(venster);
    EXPECT_TRUE(venster->Geselecteerd);
    EXPECT_EQ(huidigeKode(), 4); // KRENTENBOL, KRENTENMIX: the second row
    settle();
    EXPECT_FALSE(venster);
}

TEST_F(ZoekenArtikel, NothingChosenLeavesTheArticleTableWhereItWas)
{
    HoofdDataModule->ArtikelTabel->locate(QStringLiteral("Kode"), 7);
    openZoeken();
    QPointer<TZoekenArtikelForm> venster = zoek;
    zoeklijstkit::LijstTeltNiet(zoek->ArtikelDBGrid);
    // The helper gets a function instead of a value, so that it can read the table's position at
    // the moment it needs it.
    zoeklijstkit::AfsluitenKiestNiets(zoek, zoek->AfsluitenBitBtn, zoek->SelecterenBitBtn,
                                      [] { return QVariant(huidigeKode()); });
    ASSERT_TRUE(venster);
    EXPECT_EQ(huidigeKode(), 7);
    // Lets the first window go before zoek is pointed at the second one.
    settle();

    openZoeken();
    venster = zoek;
    typ(zoek->ArtikelOmschrijvingEdit, QStringLiteral("QQ"));
    // "QQ" fits no article, so Selecteren has no row to choose: the flag stays false and the table
    // stays on 7.
    QTest::mouseClick(zoek->SelecterenBitBtn, Qt::LeftButton);
    ASSERT_TRUE(venster);
    EXPECT_FALSE(venster->Geselecteerd);
    EXPECT_EQ(huidigeKode(), 7);
}

TEST_F(ZoekenArtikel, KiesArtikelTellsTheCallerAndPositionsArtikelTabel)
{
    bool alleenArtikelen = false;
    // The handler must be set before KiesArtikel is called, since that call returns only when the
    // window has been answered. The flags are copied to a local there, because the window cannot
    // be counted on afterwards.
    testenv::script().onModal([&](QWidget *w) {
        auto *v = qobject_cast<TZoekenArtikelForm *>(w);
        alleenArtikelen = v->AlleenArtikelen && !v->AlleenSorteringen;
        QTest::keyClicks(v->ArtikelOmschrijvingEdit, QStringLiteral("krentenb"));
        QTest::mouseClick(v->SelecterenBitBtn, Qt::LeftButton);
        return dlg::mrOk;
    });
    // "krentenb" leaves just KRENTENBOL, so the table must end on 5.
    EXPECT_TRUE(KiesArtikel(nullptr, artikelzoeken::Beperking::AlleenArtikelen));
    EXPECT_TRUE(alleenArtikelen);
    EXPECT_EQ(huidigeKode(), 5);

    testenv::script().onModal([](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("AfsluitenBitBtn")), Qt::LeftButton);
        return dlg::mrCancel;
    });
    EXPECT_FALSE(KiesArtikel(nullptr));
    // Still 5 from the first call: cancelling returns false and does not move the table.
    EXPECT_EQ(huidigeKode(), 5);
}

TEST_F(ZoekenArtikel, ADoubleClickOnTheListChooses)
{
    openZoeken();
    typ(zoek->ArtikelOmschrijvingEdit, QStringLiteral("BR"));
    QPointer<TZoekenArtikelForm> venster = zoek;
    // Row 2 of the three that "BR" leaves. The place is worked out once, so that the click and the
    // double click hit the same cell.
    const QPoint plek = zoek->ArtikelDBGrid->visualRect(zoek->ArtikelDBGrid->model()->index(2, 1)).center();
    QTest::mouseClick(zoek->ArtikelDBGrid->viewport(), Qt::LeftButton, {}, plek);
    QTest::mouseDClick(zoek->ArtikelDBGrid->viewport(), Qt::LeftButton, {}, plek);
    ASSERT_TRUE(venster);
    EXPECT_TRUE(venster->Geselecteerd);
    EXPECT_EQ(huidigeKode(), 8); // BROOD, bruin bol, BRUNCHMIX
}

using ZoekenOpTekst = ArtikelFixture;

TEST_F(ZoekenOpTekst, ListsTheArticlesHoldingEveryWord)
{
    openTekst();
    EXPECT_TRUE(tekst->OmschrijvingZoekveldEdit->hasFocus());
    const struct {
        const char *tekst;
        QList<int> codes;
        bool melding;
    } gevallen[] = {
        {"AB CD", {9, 10}, false},
        {"cd ab", {9, 10}, false},
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false}, // every article that has a description
        {"0%", {11}, false},                                 // "%" is text
        {"o'n", {6}, false},
        {"O  N", {2, 5, 6, 7, 11, 12}, false},                // two spaces: an empty word between
        {"B B B B B X", {1, 2, 3, 5, 8, 9, 10}, true},   // searched on the first four
        {"zz", {}, false},
    };
    // Words may stand in any order and inside other words: "AB CD" finds both "CD AB" and "XABX
    // CDY". In the case with six words the X is not applied, or only 8 and 10 would be left of the
    // rows with a B.
    for (const auto &g : gevallen) {
        // Drops the messages of the case before, so that texts() holds only what this search
        // reported.
        testenv::script().clear();
        typ(tekst->OmschrijvingZoekveldEdit, QString::fromLatin1(g.tekst));
        QTest::keyClick(tekst->OmschrijvingZoekveldEdit, Qt::Key_Return);
        EXPECT_EQ(lijst(tekst->ArtikelDBGrid), g.codes) << g.tekst;
        EXPECT_EQ(texts(), g.melding ? QStringList{QStringLiteral("Max. 5 zoekarg. gescheiden door spaties ingeven!")}
                                     : QStringList{})
            << g.tekst;
        // Any first row will do, as all articles with a description were given the price 1.5 and
        // article 13, which has none, is never listed.
        if (!g.codes.isEmpty()) { // the price as "0.00"
            EXPECT_EQ(tekst->ArtikelDBGrid->model()->index(0, 2).data().toString(), QStringLiteral("1,50"));
        }
    }
}

TEST_F(ZoekenOpTekst, ChoosingPositionsArtikelTabel)
{
    HoofdDataModule->ArtikelTabel->first();
    openTekst();
    typ(tekst->OmschrijvingZoekveldEdit, QStringLiteral("KORTING"));
    QTest::mouseClick(tekst->StartBitBtn, Qt::LeftButton);
    ASSERT_EQ(lijst(tekst->ArtikelDBGrid), (QList<int>{11, 12}));
    tekst->ArtikelDBGrid->setFocus();
    // Moves from 11 to 12, so the check below cannot pass on the row where the list starts.
    QTest::keyClick(tekst->ArtikelDBGrid, Qt::Key_Down);
    QPointer<TZoekenArtikelOpTekstForm> venster = tekst;
    QTest::keyClick(tekst->ArtikelDBGrid, Qt::Key_Return);
    ASSERT_TRUE(venster);
    EXPECT_TRUE(venster->Geselecteerd);
    EXPECT_EQ(huidigeKode(), 12);
    settle();
    EXPECT_FALSE(venster);

    openTekst();
    venster = tekst;
    typ(tekst->OmschrijvingZoekveldEdit, QStringLiteral("BOL"));
    QTest::mouseClick(tekst->StartBitBtn, Qt::LeftButton);
    ASSERT_EQ(lijst(tekst->ArtikelDBGrid), (QList<int>{2, 3, 5}));
    // Row 1 of 2, 3, 5, so article 3 is expected.
    const QPoint plek = tekst->ArtikelDBGrid->visualRect(tekst->ArtikelDBGrid->model()->index(1, 1)).center();
    QTest::mouseClick(tekst->ArtikelDBGrid->viewport(), Qt::LeftButton, {}, plek);
    QTest::mouseDClick(tekst->ArtikelDBGrid->viewport(), Qt::LeftButton, {}, plek);
    ASSERT_TRUE(venster);
    EXPECT_TRUE(venster->Geselecteerd);
    EXPECT_EQ(huidigeKode(), 3);
    settle();

    openTekst();
    venster = tekst;
    QTest::mouseClick(tekst->AfsluitenBitBtn, Qt::LeftButton);
    ASSERT_TRUE(venster);
    EXPECT_FALSE(venster->Geselecteerd);
    // Afsluiten leaves the table on 3, the choice of the window before.
    EXPECT_EQ(huidigeKode(), 3);
}

} // namespace
