// The sortings window driven as a user drives it: its head's captions, the
// searches, a new sorting with a
// repeated component, the total rounded half to even, lines renumbered on
// saving (stored out of order, with a gap, with a deleted middle line), a
// number typed with leading zeros, the checks of a new number in their
// order, a total of 0 and a line without a ratio refused, cancel, delete,
// paging at both ends and another PC holding the sorting.

#include "catalogusfixture.h"
#include "onderhoudkit.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/sorteringen/sorteringen.h"
#include "core/vensters/venster.h"

#include <QToolButton>

#include <tuple>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// The article is text, as the lines table holds it, and only the pointer is kept, so it has to
// point at text that outlives the Lijn. The ratio is a QVariant so that whole and fractional
// numbers both fit.
struct Lijn {
    int volgNr;
    const char *artikel;
    QVariant verhouding;
};

// A test writes its stored data first, opens the window, drives it with keys and clicks, and then
// reads the tables back through table objects of its own. What the window shows and what is stored
// are thus checked apart. The messages shown pile up in texts() until the script is cleared, so a
// test with several steps clears it in between.
class Sorteringen : public CatalogusVensterFixture<TOnderhoudSorteringenForm> {
protected:
    // The base goes first, since the articles are written through HoofdDataModule, which is not
    // set up here. Articles 1 to 4 are the components the tests choose from.
    void SetUp() override
    {
        CatalogusVensterFixture<TOnderhoudSorteringenForm>::SetUp();
        artikel(1, "BOL");
        artikel(2, "BROOD");
        artikel(3, "KRENT");
        artikel(4, "TAART");
    }

    // Type "N" gives an ordinary article that may be a component; sortering() passes "S" for the
    // article row of a sorting.
    static void artikel(int kode, const char *omschrijving, const char *type = "N")
    {
        voegToe(*HoofdDataModule->ArtikelTabel,
                {{"Kode", kode}, {"Omschrijving", omschrijving}, {"BTW", "L"}, {"Type", type}});
    }
    // A sorting as stored, its lines in the order given (the storage order).
    void sortering(int kode, const char *omschrijving, double totaal, const QList<Lijn> &lijnen)
    {
        // A sorting lives in three tables: an article row of type "S", a row in str with its
        // total, and its lines in strign. The article's Kode is a number, while the other two hold
        // the same number as text.
        artikel(kode, omschrijving, "S");
        // The total is stored as given and not worked out from the lines, so a test that relies on
        // it has to pass a matching one.
        voegToe(*HoofdDataModule->SorteringenTabel, {{"Kode", QString::number(kode)}, {"Totaal", totaal}});
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("strign"));
        t.open();
        for (const Lijn &l : lijnen)
            tablefixture::addRow(t, {{"SorteringKode", QString::number(kode)},
                                     {"VolgNr", l.volgNr},
                                     {"ArtikelKode", l.artikel},
                                     {"Verhouding", l.verhouding}});
    }
    // The stored lines of a sorting: "VolgNr:ArtikelKode=Verhouding".
    static QStringList opgeslagen(const QString &kode)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("strign"));
        // The index puts the lines in VolgNr order whatever order they were stored in. Its first
        // field also lets the range below pick one sorting by SorteringKode alone.
        t.setIndexFieldNames(QStringLiteral("SorteringKode;VolgNr"));
        t.open();
        t.setRange({kode}, {kode});
        QStringList uit;
        for (t.first(); !t.eof(); t.next()) {
            const db::Field &v = t.fieldByName(QStringLiteral("Verhouding"));
            // Ratios are written with a decimal point here, as in "1:1=0.5", while the window
            // shows a comma. An empty ratio reads "-", which keeps it apart from a stored 0.
            uit << QStringLiteral("%1:%2=%3")
                       .arg(t.fieldByName(QStringLiteral("VolgNr")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("ArtikelKode")).asString(),
                            v.isNull() ? QStringLiteral("-") : QString::number(v.asFloat()));
        }
        return uit;
    }
    // The tests take a null result to mean that there is no such row, which is why they look up
    // "Kode" itself to prove a sorting absent.
    static QVariant sorteringVeld(const QString &kode, const char *veld)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("str"));
        t.open();
        return t.lookup(QStringLiteral("Kode"), kode, QString::fromLatin1(veld));
    }
    // The article is looked up by a number, unlike the sorting, whose Kode is text.
    static QVariant artikelVeld(int kode, const char *veld)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("art"));
        t.open();
        return t.lookup(QStringLiteral("Kode"), kode, QString::fromLatin1(veld));
    }

    // The focus is put in the search field because the tests start from there, by typing a number
    // or pressing a key.
    TOnderhoudSorteringenForm *openEnFocus()
    {
        open();
        form->ZoekEdit->setFocus();
        settle();
        return form;
    }
    void druk(const char *knop) { click(form, knop); }
    // The text goes in key by key, so the window reacts as it does to a user. Selecting everything
    // first makes the new text replace the old. An empty text would send no key at all, so
    // Backspace wipes the selection instead. Taking the focus also makes the window handle leaving
    // the previous field.
    void typIn(QLineEdit *veld, const QString &tekst)
    {
        veld->setFocus();
        veld->selectAll();
        if (tekst.isEmpty())
            QTest::keyClick(veld, Qt::Key_Backspace);
        else
            QTest::keyClicks(veld, tekst);
    }
    // One line row: its article, then its ratio (empty: left alone).
    void regel(int rij, const QString &artikel, const QString &verhouding = {})
    {
        // The article has to come first: a ratio typed on a row without an article is emptied
        // again.
        typIn(form->ArtikelEdit[rij], artikel);
        // An empty ratio is skipped and not wiped, so a test that wants to clear one calls typIn
        // on the ratio field itself.
        if (!verhouding.isEmpty())
            typIn(form->VerhoudingEdit[rij], verhouding);
    }
    void zoek(const QString &tekst) { typIn(form->ZoekEdit, tekst); }
    // Return in the search field starts changing the sorting with that number. If there is none,
    // the window first asks whether to add it, so a test must have its answer ready before calling
    // this.
    void wijzig(const QString &nummer)
    {
        zoek(nummer);
        QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    }
    // "&Nieuw", the number, the description, and on into the rows.
    void nieuw(const QString &nummer, const QString &omschrijving = QStringLiteral("GEMENGD"))
    {
        // The order matters. The number is checked when the focus enters the rows, and once
        // accepted its field is disabled, so the number and description are typed before the first
        // row gets the focus.
        druk("NieuwBitBtn");
        typIn(form->SorteringenArtikelKodeDBEdit, nummer);
        typIn(form->ArtikelOmschrijvingEdit, omschrijving);
        form->ArtikelEdit[0]->setFocus();
    }
    QStringList rijen() const
    {
        // Only the rows now on screen are read, and rows without an article are skipped, so the
        // result does not tell on which row a line stands. Ratios appear as displayed, with a
        // comma.
        QStringList uit;
        for (int k = 0; k < TOnderhoudSorteringenForm::AantalRijen; ++k)
            if (!form->ArtikelEdit[k]->text().isEmpty())
                uit << form->ArtikelEdit[k]->text() + QLatin1Char('=') + form->VerhoudingEdit[k]->text();
        return uit;
    }
};

// The head reads "Sortering:" over the sorting's number, the rows
// "Samenstelling:".
TEST_F(Sorteringen, TheHeadReadsSorteringOverTheNumberAndTheRowsSamenstelling)
{
    sortering(800, "MIX", 1, {{1, "1", 1}});
    openEnFocus();
    // The array counts from 0 and the object names from 1, so ArtikelEdit[0] is reported as
    // "ArtikelEdit1".
    EXPECT_EQ(VanBovenNaarOnder(form, {"Sortering:", "Samenstelling:"}, {form->ZoekEdit, form->ArtikelEdit[0]}),
              (QStringList{"Sortering:", "ZoekEdit", "Samenstelling:", "ArtikelEdit1"}));
}

TEST_F(Sorteringen, TheSearchesChooseASortingAndALinesArticle)
{
    sortering(800, "MIX", 1, {{1, "1", 1}});
    sortering(810, "ZOET", 2, {{1, "2", 2}});
    openEnFocus();
    // "  &Zoeken" offers sortings only and shows the chosen one.
    bool alleenSorteringen = false;
    // The handler has to be in place before F2 is pressed: the search is a modal window, and the
    // key press does not return until that window has closed. The flag is therefore filled by the
    // time it is checked.
    testenv::script().onModal([&](QWidget *w) {
        auto *v = qobject_cast<TZoekenArtikelForm *>(w);
        alleenSorteringen = v->AlleenSorteringen && !v->AlleenArtikelen;
        QTest::keyClicks(v->ArtikelOmschrijvingEdit, QStringLiteral("ZOET"));
        QTest::mouseClick(v->SelecterenBitBtn, Qt::LeftButton);
        return dlg::mrOk;
    });
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
    EXPECT_TRUE(alleenSorteringen);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("810"));
    EXPECT_EQ(rijen(), QStringList{"2=2"});
    // The chosen number is left selected, so the next number typed replaces it.
    EXPECT_EQ(form->ZoekEdit->selectedText(), QStringLiteral("810"));

    // In a mode a double click or F2 in a row's article field searches
    // ordinary articles; the choice writes the line and goes on to its ratio.
    wijzig(QStringLiteral("810"));
    ASSERT_TRUE(form->WijzigModus);
    // Row 1 is searched by double click and row 2 by F2; both must end in the same state.
    for (const auto &[rij, omschrijving, metF2] : {std::tuple{1, "TAART", false}, std::tuple{2, "KRENT", true}}) {
        SCOPED_TRACE(omschrijving);
        bool alleenArtikelen = false;
        // The description is copied into a capture of its own because C++17 does not let a lambda
        // capture a structured binding directly.
        testenv::script().onModal([&, oms = omschrijving](QWidget *w) {
            auto *v = qobject_cast<TZoekenArtikelForm *>(w);
            alleenArtikelen = v->AlleenArtikelen && !v->AlleenSorteringen;
            QTest::keyClicks(v->ArtikelOmschrijvingEdit, QString::fromLatin1(oms));
            QTest::mouseClick(v->SelecterenBitBtn, Qt::LeftButton);
            return dlg::mrOk;
        });
        form->ArtikelEdit[rij]->setFocus();
        if (metF2)
            QTest::keyClick(form->ArtikelEdit[rij], Qt::Key_F2);
        else
            QTest::mouseDClick(form->ArtikelEdit[rij], Qt::LeftButton);
        EXPECT_TRUE(alleenArtikelen);
        EXPECT_EQ(form->OmschrijvingEdit[rij]->text(), QString::fromLatin1(omschrijving));
        // The search was a window of its own: back in this one.
        form->activateWindow();
        // A field reports the focus only while its window is the active one, so the check on the
        // ratio field has to wait for this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        EXPECT_TRUE(form->VerhoudingEdit[rij]->hasFocus());
        QTest::keyClicks(form->VerhoudingEdit[rij], QStringLiteral("1"));
    }
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_EQ(opgeslagen(QStringLiteral("810")), QStringList({"1:2=2", "2:4=1", "3:3=1"}));
}

// The repeat is allowed while typing and only dealt with on saving: the first line stays, the
// later one is dropped and one message names the article.
TEST_F(Sorteringen, ANewSortingDropsARepeatedComponentWithItsMessage)
{
    openEnFocus();
    nieuw(QStringLiteral("900"));
    EXPECT_TRUE(inMode(form));
    EXPECT_FALSE(form->SorteringenArtikelKodeDBEdit->isEnabled()); // the number is fixed
    regel(0, QStringLiteral("1"), QStringLiteral("3"));
    regel(1, QStringLiteral("2"), QStringLiteral("2"));
    regel(2, QStringLiteral("1"), QStringLiteral("5"));
    EXPECT_EQ(form->OmschrijvingEdit[0]->text(), QStringLiteral("BOL"));
    EXPECT_EQ(form->OmschrijvingEdit[1]->text(), QStringLiteral("BROOD"));
    // The repeated line still counts here: 3 + 2 + 5 = 10. After saving the total is 5, so it has
    // to be worked out again once the repeat is gone.
    EXPECT_EQ(form->SorteringenTotaalDBEdit->text(), QStringLiteral("10"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    druk("OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Artikelnummer 1 mag maar één keer voorkomen!\rDit wordt nu "
                                                  "gecorrigeerd!\rLoop de sortering door of verhoudingen kloppen!")});
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(QStringLiteral("900")), QStringList({"1:1=3", "2:2=2"}));
    EXPECT_EQ(sorteringVeld(QStringLiteral("900"), "Totaal").toDouble(), 5.0);
    // Saving also makes the article row. Type, BTW and THTEtiket were not typed anywhere, so these
    // values come from the window itself.
    EXPECT_EQ(artikelVeld(900, "Type").toString(), QStringLiteral("S"));
    EXPECT_EQ(artikelVeld(900, "BTW").toString(), QStringLiteral("L"));
    EXPECT_EQ(artikelVeld(900, "THTEtiket").toString(), QStringLiteral("J"));
    EXPECT_EQ(artikelVeld(900, "Omschrijving").toString(), QStringLiteral("GEMENGD"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("900"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    // The number field shows only during entry; while browsing the search field takes its place.
    EXPECT_FALSE(form->SorteringenArtikelKodeDBEdit->isVisible());
    EXPECT_EQ(rijen(), QStringList({"1=3", "2=2"}));
    EXPECT_EQ(form->SorteringenTotaalDBEdit->text(), QStringLiteral("5"));
}

TEST_F(Sorteringen, TheTotalRoundsEachRatioHalfToEven)
{
    // Rounding is done for each ratio before adding. Twice 0,5 gives 0 + 0 = 0 although the plain
    // sum is 1; 1,5 and 2,49 give 2 + 2 = 4; 2,51 and 7 give 3 + 7 = 10. In "4.5" a typed point
    // works as a comma, and the wiped second ratio adds nothing.
    const struct {
        const char *a, *b;
        const char *totaal;
    } gevallen[] = {
        {"2,5", "3,5", "6"}, {"0,5", "0,5", "0"}, {"1,5", "2,49", "4"}, {"4.5", "", "4"}, {"2,51", "7", "10"},
    };
    // Both rows need an article beforehand, or the window would empty the ratios typed on them.
    sortering(800, "MIX", 2, {{1, "1", 1}, {2, "2", 1}});
    openEnFocus();
    wijzig(QStringLiteral("800"));
    ASSERT_TRUE(form->WijzigModus);
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.a);
        typIn(form->VerhoudingEdit[0], QString::fromLatin1(g.a));
        typIn(form->VerhoudingEdit[1], QString::fromLatin1(g.b));
        // The second ratio still has the focus here, so the total must follow the typing and not
        // wait until the field is left.
        EXPECT_EQ(form->SorteringenTotaalDBEdit->text(), QString::fromLatin1(g.totaal));
    }
    // Only the total is rounded; the ratio keeps its decimals.
    EXPECT_EQ(form->VerhoudingEdit[0]->text(), QStringLiteral("2,51"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
}

// Both lines have a ratio above 0, so the check for a missing ratio lets them pass. Each 0,5
// rounds to 0, however, and it is the total that stops the saving.
TEST_F(Sorteringen, ATotalOfZeroIsRefusedAndTheModeStays)
{
    openEnFocus();
    nieuw(QStringLiteral("901"));
    regel(0, QStringLiteral("1"), QStringLiteral("0,5"));
    regel(1, QStringLiteral("2"), QStringLiteral("0,5"));
    druk("OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Het totaal van de verhoudingen is 0.\rKan de sortering zo niet opslaan!")});
    EXPECT_TRUE(form->InvoegModus);
    // A refusal must leave no trace in the sortings, the articles or the lines, since half a
    // sorting would also make its number count as in use.
    EXPECT_TRUE(sorteringVeld(QStringLiteral("901"), "Kode").isNull());
    EXPECT_TRUE(artikelVeld(901, "Kode").isNull());
    EXPECT_TRUE(opgeslagen(QStringLiteral("901")).isEmpty());
    // Mended, it saves.
    testenv::script().clear();
    regel(1, QStringLiteral("2"), QStringLiteral("2"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_EQ(opgeslagen(QStringLiteral("901")), QStringList({"1:1=0.5", "2:2=2"}));
    // The 0.5 adds 0 to the total but is stored unrounded in its line.
    EXPECT_EQ(sorteringVeld(QStringLiteral("901"), "Totaal").toDouble(), 2.0);
}

TEST_F(Sorteringen, ALineWithoutARatioIsRefusedWithTheFocusOnIt)
{
    const QString melding = QStringLiteral("Artikelnummer 2 heeft geen verhouding groter dan 0.\rVul een verhouding "
                                           "in of wis het artikelnummer.\rKan de sortering zo niet opslaan!");
    openEnFocus();
    nieuw(QStringLiteral("902"));
    regel(0, QStringLiteral("1"), QStringLiteral("2"));
    // Row 1 gets an article and no ratio; the rows around it are complete, so only this one can
    // cause the refusal.
    regel(1, QStringLiteral("2"));
    regel(2, QStringLiteral("3"), QStringLiteral("1"));
    // Empty and 0 alike.
    for (const char *verhouding : {"", "0", "0,0"}) {
        SCOPED_TRACE(verhouding);
        testenv::script().clear();
        typIn(form->VerhoudingEdit[1], QString::fromLatin1(verhouding));
        druk("OpslaanBitBtn");
        EXPECT_EQ(texts(), QStringList{melding});
        EXPECT_TRUE(form->InvoegModus);
        EXPECT_TRUE(form->VerhoudingEdit[1]->hasFocus());
        EXPECT_TRUE(sorteringVeld(QStringLiteral("902"), "Kode").isNull());
        EXPECT_TRUE(artikelVeld(902, "Kode").isNull());
        EXPECT_TRUE(opgeslagen(QStringLiteral("902")).isEmpty());
    }
    // A stored sorting with such a line past the first page pages to it.
    const char *const kodes[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    QList<Lijn> lijnen;
    for (int v = 1; v <= 12; ++v) {
        // SetUp has already stored articles 1 to 4.
        if (v > 4)
            artikel(v, "BROOD");
        lijnen << Lijn{v, kodes[v - 1], v == 12 ? QVariant(0) : QVariant(1)};
    }
    sortering(800, "MIX", 11, lijnen);
    testenv::script().clear();
    // Escape drops the unsaved 902. The search field that wijzig() types in is hidden during
    // entry, so the mode has to end first.
    QTest::keyClick(form->VerhoudingEdit[1], Qt::Key_Escape);
    HoofdDataModule->SorteringenTabel->refresh();
    wijzig(QStringLiteral("800"));
    ASSERT_TRUE(form->WijzigModus);
    druk("OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QString(melding).replace(QLatin1String(" 2 "), QLatin1String(" 12 "))});
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_EQ(form->EersteRegelNummer, 12);
    EXPECT_EQ(rijen(), QStringList{"12=0"});
    EXPECT_TRUE(form->VerhoudingEdit[0]->hasFocus());
    // Mended, it saves.
    testenv::script().clear();
    typIn(form->VerhoudingEdit[0], QStringLiteral("3"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(QStringLiteral("800")).last(), QStringLiteral("12:12=3"));
    // Eleven lines of 1 and the mended 3 make 14.
    EXPECT_EQ(sorteringVeld(QStringLiteral("800"), "Totaal").toDouble(), 14.0);
}

TEST_F(Sorteringen, SavingRenumbersTheLinesWithoutCollisions)
{
    const struct {
        const char *wat;
        QList<Lijn> lijnen;
        int legeRij; // the row whose article is wiped before saving, -1 none
        QStringList verwacht;
    } gevallen[] = {
        {"stored 3, 2, 1", {{3, "3", 3}, {2, "2", 2}, {1, "1", 1}}, -1, {"1:1=1", "2:2=2", "3:3=3"}},
        {"stored 1, 4, 9", {{1, "1", 1}, {4, "2", 2}, {9, "3", 3}}, -1, {"1:1=1", "2:2=2", "3:3=3"}},
        {"stored 3, 2, 1, line 1 deleted", {{3, "3", 3}, {2, "2", 2}, {1, "1", 1}}, 0, {"1:2=2", "2:3=3"}},
        {"a middle line deleted", {{1, "1", 1}, {2, "2", 2}, {3, "3", 3}, {4, "4", 4}}, 1,
         {"1:1=1", "2:3=3", "3:4=4"}},
    };
    openEnFocus();
    int kode = 700;
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.wat);
        testenv::script().clear();
        // Each case gets a sorting of its own, from 701 on, so lines left by an earlier case
        // cannot mix in.
        ++kode;
        sortering(kode, "MIX", 6, g.lijnen);
        HoofdDataModule->SorteringenTabel->refresh();
        wijzig(QString::number(kode));
        ASSERT_TRUE(form->WijzigModus);
        if (g.legeRij >= 0) {
            typIn(form->ArtikelEdit[g.legeRij], QString());
            // Wiping the article deletes the line, and the ratio has to go with it.
            EXPECT_TRUE(form->VerhoudingEdit[g.legeRij]->text().isEmpty());
        }
        druk("OpslaanBitBtn");
        EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
        EXPECT_TRUE(browsing(form));
        EXPECT_EQ(opgeslagen(QString::number(kode)), g.verwacht);
    }
}

// The number is stored in its plain form, "7" for a typed "007". The sorting's Kode is text, so a
// row stored as "007" would not be found by a lookup with "7".
TEST_F(Sorteringen, ANumberTypedWithLeadingZerosIsStoredAsOrderEntryLooksItUp)
{
    openEnFocus();
    nieuw(QStringLiteral("007"));
    regel(0, QStringLiteral("2"), QStringLiteral("4"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    // Order entry looks the sorting up by the article number in plain decimal.
    const QString alsNummer = QString::number(7);
    EXPECT_EQ(sorteringVeld(alsNummer, "Totaal").toDouble(), 4.0);
    EXPECT_EQ(opgeslagen(alsNummer), QStringList{"1:2=4"});
    // There must be no second row under the number as typed.
    EXPECT_TRUE(sorteringVeld(QStringLiteral("007"), "Kode").isNull());
    EXPECT_EQ(artikelVeld(7, "Type").toString(), QStringLiteral("S"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
    // Typed again with zeros, the search finds it.
    zoek(QStringLiteral("1"));
    zoek(QStringLiteral("007"));
    EXPECT_EQ(HoofdDataModule->SorteringenTabel->fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("7"));
    EXPECT_EQ(rijen(), QStringList{"2=4"});
}

// The check runs when the focus moves from the number into the rows. A refusal brings the focus
// back and leaves the number open for typing, so the cases can follow one another in a single
// entry.
TEST_F(Sorteringen, ANewNumberIsCheckedInOrderWhenTheRowsAreEntered)
{
    sortering(800, "MIX", 2, {{1, "1", 2}});
    // This article has no sorting. Its number is still taken, because a sorting needs an article
    // row of its own under the same number.
    artikel(850, "LOS");
    // "1" and "0850" belong to ordinary articles, and "0850" is refused because it is compared as
    // 850.
    const struct {
        const char *nummer;
        const char *melding;
    } gevallen[] = {
        {"", "U moet een artikelnummer opgegeven."},
        {"800", "Dit artikelnummer is al in gebruik.\rVul een ander artikelnummer in."},
        {"1", "Dit artikelnummer is al in gebruik.\rVul een ander artikelnummer in."},
        {"0850", "Dit artikelnummer is al in gebruik.\rVul een ander artikelnummer in."},
    };
    openEnFocus();
    druk("NieuwBitBtn");
    EXPECT_TRUE(form->SorteringenArtikelKodeDBEdit->hasFocus());
    EXPECT_FALSE(form->ZoekEdit->isVisible());
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.nummer);
        testenv::script().clear();
        typIn(form->SorteringenArtikelKodeDBEdit, QString::fromLatin1(g.nummer));
        form->ArtikelEdit[0]->setFocus();
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(g.melding)});
        EXPECT_TRUE(form->SorteringenArtikelKodeDBEdit->hasFocus());
        EXPECT_TRUE(form->SorteringenArtikelKodeDBEdit->isEnabled());
    }
    // Letters cannot be typed at all.
    typIn(form->SorteringenArtikelKodeDBEdit, QStringLiteral("9a1"));
    // The letter is dropped and the digits around it stay, so "9a1" leaves 91, a free number that
    // the next step can use.
    EXPECT_EQ(form->SorteringenArtikelKodeDBEdit->text(), QStringLiteral("91"));
    testenv::script().clear();
    // Entering the rows by a ratio field sets off the same check as entering by an article field.
    // An accepted number is fixed from then on.
    form->VerhoudingEdit[0]->setFocus();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_FALSE(form->SorteringenArtikelKodeDBEdit->isEnabled());
}

// Saving straight from the description never enters the rows, so the check made there has not run.
// Saving meets the empty number itself, gives an error and ends the entry, unlike the refusals
// above, which keep the mode.
TEST_F(Sorteringen, SavingWithoutANumberCancelsTheEntry)
{
    openEnFocus();
    druk("NieuwBitBtn");
    typIn(form->ArtikelOmschrijvingEdit, QStringLiteral("ZONDER"));
    druk("OpslaanBitBtn");
    ASSERT_TRUE(FoutGemeld(QStringLiteral("Alleen getallen zijn toegestaan!\rKan de gegevens niet opslaan! Click op "
                                          "\"nieuw\" of druk op \"Insert\".")));
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(form->ZoekEdit->isVisible());
    EXPECT_FALSE(form->SorteringenArtikelKodeDBEdit->isVisible());
    // SetUp stores only articles, so a count of 0 proves that nothing was added.
    EXPECT_EQ(HoofdDataModule->SorteringenTabel->recordCount(), 0);
}

TEST_F(Sorteringen, WijzigenOnAnUnknownNumberAsksBeforeAdding)
{
    openEnFocus();
    const QString vraag =
        QStringLiteral("Deze sortering komt nog niet voor in de sorteringentabel.\r\rWilt u deze nu toevoegen?");
    // The answer is set before wijzig(), because the question comes up while Return is still being
    // handled.
    testenv::script().answer(dlg::mrNo);
    wijzig(QStringLiteral("950"));
    EXPECT_EQ(texts(), QStringList{vraag});
    EXPECT_TRUE(browsing(form));
    testenv::script().clear();
    testenv::script().answer(dlg::mrYes);
    wijzig(QStringLiteral("950"));
    EXPECT_EQ(texts(), QStringList{vraag});
    ASSERT_TRUE(form->InvoegModus);
    // The number searched for is taken over, so the focus can go straight to the description.
    EXPECT_EQ(form->SorteringenArtikelKodeDBEdit->text(), QStringLiteral("950"));
    EXPECT_TRUE(form->ArtikelOmschrijvingEdit->hasFocus());
    regel(0, QStringLiteral("3"), QStringLiteral("1"));
    druk("OpslaanBitBtn");
    EXPECT_EQ(opgeslagen(QStringLiteral("950")), QStringList{"1:3=1"});
}

TEST_F(Sorteringen, TypingOnRowsWritesAndDeletesTheirLines)
{
    sortering(800, "MIX", 2, {{1, "1", 2}});
    openEnFocus();
    wijzig(QStringLiteral("800"));
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_TRUE(form->ArtikelOmschrijvingEdit->hasFocus());
    // A ratio on an empty row is emptied again.
    typIn(form->VerhoudingEdit[1], QStringLiteral("5"));
    EXPECT_TRUE(form->VerhoudingEdit[1]->text().isEmpty());
    // A sorting is no component: its line goes, with the ratio.
    typIn(form->ArtikelEdit[0], QStringLiteral("800"));
    EXPECT_TRUE(form->OmschrijvingEdit[0]->text().isEmpty());
    EXPECT_TRUE(form->VerhoudingEdit[0]->text().isEmpty());
    // A ratio that is no number is refused with a message.
    regel(0, QStringLiteral("4"), QStringLiteral("3"));
    EXPECT_EQ(form->OmschrijvingEdit[0]->text(), QStringLiteral("TAART"));
    // These keys come after the 3 already there and make "3,5,5", which is no number. Exactly one
    // message is expected for the whole run of keys.
    QTest::keyClicks(form->VerhoudingEdit[0], QStringLiteral(",5,5"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Ongeldige waarde voor dit veld.")});
    testenv::script().clear();
    typIn(form->VerhoudingEdit[0], QStringLiteral("3.5"));
    // A typed point is turned into the comma the window uses.
    EXPECT_EQ(form->VerhoudingEdit[0]->text(), QStringLiteral("3,5"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_EQ(opgeslagen(QStringLiteral("800")), QStringList{"1:4=3.5"});
    // The ratio of 3.5 rounds to the even 4 in the total, while the line keeps 3.5.
    EXPECT_EQ(sorteringVeld(QStringLiteral("800"), "Totaal").toDouble(), 4.0);
}

TEST_F(Sorteringen, CancelLeavesTheStoredLinesAsTheyWere)
{
    sortering(800, "MIX", 3, {{1, "1", 1}, {2, "2", 2}});
    // Taken before the window opens, so it holds the lines as they were before any edit.
    const QStringList voor = opgeslagen(QStringLiteral("800"));
    openEnFocus();
    wijzig(QStringLiteral("800"));
    ASSERT_TRUE(form->WijzigModus);
    typIn(form->ArtikelOmschrijvingEdit, QStringLiteral("ANDERS"));
    // The three rows cover each kind of edit: row 0 loses its line, row 1 gets another article and
    // ratio, and row 2 is a new line. Cancel has to undo them all.
    regel(0, QString());
    regel(1, QStringLiteral("3"), QStringLiteral("7"));
    regel(2, QStringLiteral("4"), QStringLiteral("1"));
    QTest::keyClick(form->VerhoudingEdit[2], Qt::Key_Escape);
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(QStringLiteral("800")), voor);
    // Edits to the lines wait in the table until saving. Any left after a cancel could still be
    // written later, so none may be pending.
    EXPECT_FALSE(HoofdDataModule->SorteringenIngredientenTabel->updatesPending());
    EXPECT_EQ(rijen(), QStringList({"1=1", "2=2"}));
    EXPECT_EQ(form->ArtikelOmschrijvingEdit->text(), QStringLiteral("MIX"));
    // The description belongs to the article row and not to the sorting, so it is checked there as
    // well.
    EXPECT_EQ(artikelVeld(800, "Omschrijving").toString(), QStringLiteral("MIX"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
}

TEST_F(Sorteringen, PagingStopsAtTheFirstLineAndShowsTheLastTen)
{
    QList<Lijn> lijnen;
    // Each ratio equals its line number, so the ratio on the top row tells which line is there.
    // The article is the same throughout, which does no harm because nothing is saved. The total
    // is 1 + 2 + ... + 25 = 325.
    for (int v = 1; v <= 25; ++v)
        lijnen << Lijn{v, "1", v};
    sortering(800, "MIX", 325, lijnen);
    openEnFocus();
    auto knop = [&](const char *naam) { return form->findChild<QToolButton *>(QString::fromLatin1(naam)); };
    auto eersteRij = [&] { return form->VerhoudingEdit[0]->text(); };
    // At the first line the three buttons that go up must be disabled together.
    auto bovensteUit = [&] {
        return !knop("FirstSpeedButton")->isEnabled() && !knop("PageUpSpeedButton")->isEnabled() &&
               !knop("LineUpSpeedButton")->isEnabled();
    };
    EXPECT_EQ(eersteRij(), QStringLiteral("1"));
    EXPECT_TRUE(bovensteUit());
    QTest::mouseClick(knop("LastSpeedButton"), Qt::LeftButton);
    EXPECT_EQ(form->EersteRegelNummer, 16);
    EXPECT_EQ(eersteRij(), QStringLiteral("16"));
    EXPECT_EQ(form->VerhoudingEdit[9]->text(), QStringLiteral("25"));
    EXPECT_FALSE(bovensteUit());
    QTest::mouseClick(knop("PageUpSpeedButton"), Qt::LeftButton);
    EXPECT_EQ(eersteRij(), QStringLiteral("6"));
    QTest::mouseClick(knop("PageUpSpeedButton"), Qt::LeftButton);
    EXPECT_EQ(eersteRij(), QStringLiteral("1"));
    EXPECT_TRUE(bovensteUit());
    QTest::mouseClick(knop("LineDownSpeedButton"), Qt::LeftButton);
    EXPECT_EQ(eersteRij(), QStringLiteral("2"));
    QTest::mouseClick(knop("LineUpSpeedButton"), Qt::LeftButton);
    EXPECT_EQ(eersteRij(), QStringLiteral("1"));
    // Past the last line the rows stay empty.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(knop("PageDownSpeedButton"), Qt::LeftButton);
    EXPECT_EQ(form->EersteRegelNummer, 31);
    EXPECT_TRUE(rijen().isEmpty());
    QTest::mouseClick(knop("FirstSpeedButton"), Qt::LeftButton);
    EXPECT_EQ(eersteRij(), QStringLiteral("1"));
    EXPECT_TRUE(bovensteUit());
}

TEST_F(Sorteringen, VerwijderenDeletesTheSortingItsLinesAndItsArticleRow)
{
    sortering(800, "MIX", 3, {{1, "1", 1}, {2, "2", 2}});
    sortering(810, "MIX2", 1, {{1, "3", 1}});
    openEnFocus();
    // On opening the first sorting is already shown, so Verwijderen acts on 800 without a search.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("800"));
    testenv::script().answer(dlg::mrYes);
    druk("VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt U deze Sortering verwijderen ?")});
    EXPECT_TRUE(sorteringVeld(QStringLiteral("800"), "Kode").isNull());
    EXPECT_TRUE(opgeslagen(QStringLiteral("800")).isEmpty());
    // The article row has to go too, or the number would still count as in use for a new sorting.
    EXPECT_TRUE(artikelVeld(800, "Kode").isNull());
    // Article 1 was a component of the deleted sorting and must stay.
    EXPECT_EQ(artikelVeld(1, "Omschrijving").toString(), QStringLiteral("BOL"));
    EXPECT_EQ(opgeslagen(QStringLiteral("810")), QStringList{"1:3=1"});
    // The window moves on to the sorting that is left and shows its rows.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("810"));
    EXPECT_EQ(rijen(), QStringList{"3=1"});
}

TEST_F(Sorteringen, ASortingHeldOnAnotherPcCannotBeChanged)
{
    sortering(800, "MIX", 3, {{1, "1", 1}});
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(ander.ready());
    // Changing a sorting needs both its article row and its row in str, so a hold on either one
    // must be enough to refuse it. Each is tried by itself.
    for (const char *tabel : {"art", "str"}) {
        SCOPED_TRACE(tabel);
        ASSERT_TRUE(ander.hold(QString::fromLatin1(tabel), 800));
        testenv::script().clear();
        // The window is opened once, in the first pass, when the other PC already has its hold.
        // Later passes use the same window.
        if (!form)
            openEnFocus();
        wijzig(QStringLiteral("800"));
        EXPECT_EQ(texts(), QStringList{onderhoudkit::inUseBy(QStringLiteral("piet"))});
        EXPECT_TRUE(browsing(form));
        // Without this release the article would still be held in the second pass, and the refusal
        // would prove nothing about str.
        ASSERT_TRUE(ander.release(QString::fromLatin1(tabel)));
    }
    testenv::script().clear();
    // With both holds gone the same step succeeds, which shows that the refusals left nothing
    // behind.
    wijzig(QStringLiteral("800"));
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(form->WijzigModus);
}

TEST_F(Sorteringen, ClosingInAModeIsRefused)
{
    openEnFocus();
    druk("NieuwBitBtn");
    form->close();
    settle();
    // form becomes null once the window is gone, so this shows that closing was refused, and the
    // steps below need the window.
    ASSERT_TRUE(form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
    // Leaving the mode is what makes closing possible again.
    QTest::keyClick(form->SorteringenArtikelKodeDBEdit, Qt::Key_Escape);
    EXPECT_TRUE(browsing(form));
    druk("AfsluitenBitBtn");
    settle();
    EXPECT_FALSE(form);
    // The table with the lines serves this window, so it must not stay open after it.
    EXPECT_FALSE(HoofdDataModule->SorteringenIngredientenTabel->active());
}

TEST_F(Sorteringen, ClosingLeavesTheSharedTablesAsItFoundThem)
{
    // The articles it reads and the sortings it maintains.
    for (db::Table *gedeeld : {HoofdDataModule->ArtikelTabel, HoofdDataModule->SorteringenTabel}) {
        SCOPED_TRACE(gedeeld->objectName().toStdString());
        onderhoudkit::closingLeavesSharedTable(*gedeeld, [this] { openEnFocus(); }, [this] {
            druk("AfsluitenBitBtn");
            settle();
            // The window has to be really gone, since the next round opens a new one.
            EXPECT_FALSE(form);
        });
    }
}

} // namespace
