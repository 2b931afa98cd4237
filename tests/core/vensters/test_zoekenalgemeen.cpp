// The generic search window: its width and height rules, the narrowing
// filter while the user types, the key filter of number fields, picking and
// cancelling, and a quote typed in a search edit.

#include "bedrijffixture.h"
#include "platform/db/fields.h"

#include "core/vensters/zoekenalgemeen.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/query.h"

#include <QLabel>

namespace {

const QString kKlantSql = QStringLiteral(
    "SELECT DISTINCT Debnr, Naam, Zoekveld1, Zoekveld2, Straat, Huisnr, Woonplaats FROM klant ORDER BY Debnr");
// One width per column of the query above, in the same order: 50 for Debnr, 150 for Naam and so
// on. A change to the column list needs a change here too.
const QList<int> kKlantBreedtes = {50, 150, 60, 60, 100, 50, 125};

class ZoekForm : public BedrijfFixture {
protected:
    // Makes the klant table anew for each test, so the numbers and counts expected below depend on
    // these rows alone.
    void SetUp() override
    {
        BedrijfFixture::SetUp();
        db::Database &zarn = *HoofdDataModule->ZarnDatabase;
        db::TableDef def;
        def.name = QStringLiteral("klant");
        auto tekst = [](const char *n, int size) { return db::fields::text(QString::fromLatin1(n), size); };
        def.fields = {db::fields::integer(QStringLiteral("Debnr")),
                      tekst("Naam", 40),
                      tekst("Zoekveld1", 10),
                      tekst("Zoekveld2", 10),
                      tekst("Straat", 30),
                      tekst("Huisnr", 6),
                      tekst("Woonplaats", 30)};
        def.primaryKey = {QStringLiteral("Debnr")};
        zarn.createTable(def);
        db::Table t(&zarn, QStringLiteral("klant"));
        t.open();
        // The names are chosen by their beginnings. BAK fits 101 and 102 but not 103, BANK fits
        // only 103, A in the second search field separates 101 from 102, and 104 begins with a
        // quote. Changing a row changes the results of several tests.
        const struct {
            int nr;
            const char *naam, *z1, *z2;
        } klanten[] = {{101, "Bakker Aalt", "BAKKER", "AALT"},
                       {102, "Bakkerij Bram", "BAKKERIJ", "BRAM"},
                       {103, "Banket Anna", "BANKET", "ANNA"},
                       {104, "'t Hoekje", "'T HOEKJE", "HOEK"},
                       {105, "Slager Sam", "SLAGER", "SAM"}};
        for (const auto &k : klanten) {
            t.append();
            t.fieldByName(QStringLiteral("Debnr")).setAsInteger(k.nr);
            t.fieldByName(QStringLiteral("Naam")).setAsString(QString::fromLatin1(k.naam));
            t.fieldByName(QStringLiteral("Zoekveld1")).setAsString(QString::fromLatin1(k.z1));
            t.fieldByName(QStringLiteral("Zoekveld2")).setAsString(QString::fromLatin1(k.z2));
            t.post();
        }
    }

    // Opens the customer search; the handler drives the window.
    QString zoekKlant(std::function<void(TFormZoekenAlg *)> handler, const QList<int> &breedtes = kKlantBreedtes)
    {
        // The handler is set before the call, because ZoekenAlgemeen returns only when its window
        // has closed.
        testenv::script().onModal([handler](QWidget *w) {
            auto *f = qobject_cast<TFormZoekenAlg *>(w);
            EXPECT_TRUE(f);
            if (f)
                handler(f);
            // This result does not undo a choice: when the handler has already picked a row, the
            // search still returns that row's number.
            return int(dlg::mrCancel);
        });
        return ZoekenAlgemeen(QStringLiteral("Zoek klant"), QStringLiteral("Zarndatabase"), kKlantSql, QString(),
                              {QStringLiteral("Zoekveld1"), QStringLiteral("Zoekveld2")}, QStringLiteral("Debnr"),
                              QString(), {QString(), QString()}, breedtes, 0);
    }

    // Reads the numbers of the rows that pass the current filter. It walks through the window's
    // own query and puts it back on the first row, so a selection made earlier is lost.
    static QStringList nummers(db::Query *q)
    {
        QStringList out;
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName(QStringLiteral("Debnr")).asString();
        q->first();
        return out;
    }
};

TEST(ZoekBreedte, ContentWidthRules)
{
    // The totals in the remarks are the sum of the columns plus 30 plus 2 per column: seven
    // columns with a sum of 595 give 595 + 30 + 14 = 639, and 80 + 200 give 280 + 30 + 4 = 314. A
    // total of 500 stays, the larger ones here become 600, and small ones are raised to 354, also
    // for an empty list.
    const struct {
        QList<int> kolommen;
        int breedte;
    } gevallen[] = {
        {{50, 150, 60, 60, 100, 50, 125}, 600}, // 639 is lowered
        {{80, 200}, 354},                       // 314 is raised
        {{488}, 600},                           // 520 becomes 600
        {{868}, 600},                           // 900 as well
        {{468}, 500},                           // 500 stays
        {{}, 354},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(zoeken::InhoudBreedte(g.kolommen), g.breedte);
}

TEST_F(ZoekForm, TheWindowIsAsWideAsItsColumnsAllow)
{
    // The window is 26 wider than its content: 600 gives 626, and the smallest content of 354
    // gives the 380 below.
    const struct {
        QList<int> breedtes;
        int venster;
    } gevallen[] = {{kKlantBreedtes, 626}, {{488, -1, -1, -1, -1, -1, -1}, 626}};
    for (const auto &g : gevallen) {
        int breedte = 0;
        zoekKlant([&breedte](TFormZoekenAlg *f) { breedte = f->width(); }, g.breedtes);
        EXPECT_EQ(breedte, g.venster);
    }
    // Two columns of 80 and 200 give the smallest window.
    testenv::script().onModal([](QWidget *w) {
        EXPECT_EQ(w->width(), 380);
        // One search row gives a height of 31; with two rows, as in the customer search, it is 54.
        EXPECT_EQ(static_cast<TFormZoekenAlg *>(w)->PanelKnop->height(), 31);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Zoeken artikel"));
        return int(dlg::mrCancel);
    });
    ZoekenAlgemeen(QStringLiteral("Zoeken artikel"), QStringLiteral("ZarnDatabase"),
                   QStringLiteral("Select Kode, Omschrijving  From art.db  Order by Omschrijving"), QString(),
                   {QStringLiteral("Omschrijving")}, QStringLiteral("Kode"), QString(), {QString()}, {80, 200}, 0);
}

TEST_F(ZoekForm, SearchRowsTakeTheirLabelsAndTheirColumnsWidths)
{
    zoekKlant([](TFormZoekenAlg *f) {
        EXPECT_EQ(f->PanelKnop->height(), 54);
        EXPECT_EQ(f->LabelZoekveld[0]->text(), QStringLiteral("Zoekveld1"));
        EXPECT_EQ(f->LabelZoekveld[1]->text(), QStringLiteral("Zoekveld2"));
        EXPECT_EQ(f->EditZoekVeld[0]->width(), 60);
        EXPECT_FALSE(f->EditZoekVeld[2]->isVisible());
        for (int i = 0; i < 2; ++i) {
            const QLabel *l = f->LabelZoekveld[i];
            // An edit starts 5 pixels after its label but never to the left of 90. A label that
            // ends at 80 gives 85 and so 90; one that ends at 100 gives 105.
            const int verwacht = l->x() + l->width() + 5 > 90 ? l->x() + l->width() + 5 : 90;
            EXPECT_EQ(f->EditZoekVeld[i]->x(), verwacht);
        }
        EXPECT_TRUE(f->EditZoekVeld[0]->hasFocus());
    });
    // A long label pushes its edit to the right.
    testenv::script().onModal([](QWidget *w) {
        auto *f = static_cast<TFormZoekenAlg *>(w);
        const QLabel *l = f->LabelZoekveld[0];
        EXPECT_GT(l->x() + l->width() + 5, 90);
        EXPECT_EQ(f->EditZoekVeld[0]->x(), l->x() + l->width() + 5);
        return int(dlg::mrCancel);
    });
    // The long label comes from a column alias, since the label shows the name of the search
    // field.
    ZoekenAlgemeen(QStringLiteral("Zoek"), QStringLiteral("ZarnDatabase"),
                   QStringLiteral("SELECT Naam AS EenHeelLangeVeldnaamVoorHetLabel, Debnr FROM klant"), QString(),
                   {QStringLiteral("EenHeelLangeVeldnaamVoorHetLabel")}, QStringLiteral("Debnr"), QString(), {},
                   {100, 40}, 0);
}

TEST_F(ZoekForm, TypingNarrowsTheRowsWithAFilterOfEveryRow)
{
    zoekKlant([this](TFormZoekenAlg *f) {
        EXPECT_EQ(nummers(f->QueryZoek).size(), 5);
        QTest::keyClicks(f->EditZoekVeld[0], QStringLiteral("bak"));
        EXPECT_EQ(f->EditZoekVeld[0]->text(), QStringLiteral("BAK"));
        // The typed text is put in capitals, as the search fields are stored, and the star makes
        // it match on the beginning. BANKET drops out at the third letter.
        EXPECT_EQ(f->QueryZoek->filter(), QStringLiteral("(Zoekveld1='BAK*')"));
        EXPECT_EQ(nummers(f->QueryZoek), (QStringList{"101", "102"}));
        f->EditZoekVeld[1]->setFocus();
        QTest::keyClicks(f->EditZoekVeld[1], QStringLiteral("a"));
        // The terms are joined with "and", so 102 goes because its second search field is BRAM.
        EXPECT_EQ(f->QueryZoek->filter(), QStringLiteral("(Zoekveld1='BAK*')and(Zoekveld2='A*')"));
        EXPECT_EQ(nummers(f->QueryZoek), QStringList{"101"});
        // Clearing both shows every row again.
        f->EditZoekVeld[0]->clear();
        f->EditZoekVeld[1]->clear();
        EXPECT_TRUE(f->QueryZoek->filter().isEmpty());
        EXPECT_EQ(nummers(f->QueryZoek).size(), 5);
    });
}

TEST_F(ZoekForm, AQuoteTypedInASearchEditMatchesLiterally)
{
    zoekKlant([this](TFormZoekenAlg *f) {
        QTest::keyClicks(f->EditZoekVeld[0], QStringLiteral("'t"));
        EXPECT_EQ(nummers(f->QueryZoek), QStringList{"104"});
        // This is typed after the 't already there, so the edit holds one long text. Its quotes
        // are part of the value searched for, and no customer has such a name; the empty message
        // list shows that the filter was still accepted.
        QTest::keyClicks(f->EditZoekVeld[0], QStringLiteral("' or 'a'='a"));
        EXPECT_TRUE(nummers(f->QueryZoek).isEmpty());
        EXPECT_TRUE(testenv::script().texts().isEmpty());
    });
}

TEST(ZoekFilterTekst, BaseFilterCompletionsAndNumbers)
{
    using zoeken::ZoekRij;
    const auto S = db::FieldType::String;
    const auto I = db::FieldType::Integer;
    // Each row gives its field, its type, a completion and the typed text. Of the completion and
    // the text the longer one counts: BAKKERIJ wins from BA, but ABCD wins from AB. Text gets a
    // star, a number is compared exactly, and a row without a usable value adds no term. A base
    // filter stands before the first term and again at the end, or once by itself when there are
    // no terms.
    const struct {
        QString basis;
        QList<ZoekRij> rijen;
        QString filter;
    } gevallen[] = {
        {{}, {{"Zoekveld1", S, {}, "BAK"}, {"Zoekveld2", S, {}, "A"}}, "(Zoekveld1='BAK*')and(Zoekveld2='A*')"},
        {{}, {{"Zoekveld1", S, {}, {}}, {"Zoekveld2", S, {}, "A"}}, "(Zoekveld2='A*')"},
        {{}, {{"Debnr", I, {}, "12"}}, "(Debnr=12)"},
        {"Soort='K'", {{"Naam", S, {}, "B"}, {"Plaats", S, {}, {}}}, "((Soort='K')and(Naam='B*'))and(Soort='K')"},
        {{}, {{"Naam", S, "BAKKERIJ", "BA"}}, "(Naam='BAKKERIJ*')"},
        {{}, {{"Naam", S, "AB", "ABCD"}}, "(Naam='ABCD*')"},
        {{}, {{"Naam", S, {}, "O'B"}}, "(Naam='O''B*')"},
        {{}, {{"Naam", S, {}, {}}}, ""},
        // A numeric value is a number or nothing: pasted filter text stays out.
        {"Kode<4", {{"Kode", I, {}, "1) or (Kode>0"}}, "(Kode<4)"},
        {{}, {{"Kode", I, {}, "1) or (Kode>0"}}, ""},
        {{}, {{"Kode", I, {}, "007"}}, "(Kode=7)"},
        {{}, {{"Prijs", db::FieldType::Float, {}, "2,5"}}, "(Prijs=2.5)"},
        {{}, {{"Prijs", db::FieldType::Float, {}, "2,5)or(1=1"}}, ""},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(zoeken::ZoekFilter(g.basis, g.rijen), g.filter) << g.filter.toStdString();
}

TEST_F(ZoekForm, NumberFieldsTakeDigitsOnly)
{
    testenv::script().onModal([this](QWidget *w) {
        auto *f = static_cast<TFormZoekenAlg *>(w);
        // The letter and the point are dropped while typing, which leaves 102. A number has no
        // star, so the row is found only when the whole number is there.
        QTest::keyClicks(f->EditZoekVeld[0], QStringLiteral("1a0.2"));
        EXPECT_EQ(f->EditZoekVeld[0]->text(), QStringLiteral("102"));
        EXPECT_EQ(f->QueryZoek->filter(), QStringLiteral("(Debnr=102)"));
        EXPECT_EQ(nummers(f->QueryZoek), QStringList{"102"});
        // The key filter must let editing keys through, or a mistyped digit could not be removed.
        QTest::keyClick(f->EditZoekVeld[0], Qt::Key_Backspace);
        EXPECT_EQ(f->EditZoekVeld[0]->text(), QStringLiteral("10"));
        return int(dlg::mrCancel);
    });
    ZoekenAlgemeen(QStringLiteral("Zoek"), QStringLiteral("ZarnDatabase"), kKlantSql, QString(),
                   {QStringLiteral("Debnr")}, QStringLiteral("Debnr"), QString(), {}, kKlantBreedtes, 0);
}

TEST_F(ZoekForm, PickingAndCancelling)
{
    // Each case opens a new window and compares the returned Debnr; an empty text means that
    // nothing was picked.
    const struct {
        const char *naam;
        std::function<void(TFormZoekenAlg *)> doe;
        QString resultaat;
    } gevallen[] = {
        {"Enter in an edit", [](TFormZoekenAlg *f) {
             QTest::keyClicks(f->EditZoekVeld[0], QStringLiteral("BANK"));
             // Enter takes the current row of the narrowed list, and BANK leaves only 103.
             QTest::keyClick(f->EditZoekVeld[0], Qt::Key_Return);
         }, "103"},
        {"Down then Selecteren", [](TFormZoekenAlg *f) {
             // Down works from the edit and moves the list from 101 to 102 without a change of
             // focus first.
             QTest::keyClick(f->EditZoekVeld[0], Qt::Key_Down);
             QTest::mouseClick(f->OpslaanBitBtn, Qt::LeftButton);
         }, "102"},
        {"Enter in the grid", [](TFormZoekenAlg *f) {
             f->QueryZoek->last();
             f->DBGridZoek->setFocus();
             QTest::keyClick(f->DBGridZoek, Qt::Key_Return);
         }, "105"},
        {"Esc", [](TFormZoekenAlg *f) { QTest::keyClick(f->EditZoekVeld[0], Qt::Key_Escape); }, ""},
        {"Annuleren", [](TFormZoekenAlg *f) { QTest::mouseClick(f->AnnulerenBitBtn, Qt::LeftButton); }, ""},
        {"an empty list", [](TFormZoekenAlg *f) {
             // No row is left to pick, so Enter must not return the customer that was current
             // before the typing.
             QTest::keyClicks(f->EditZoekVeld[0], QStringLiteral("XYZ"));
             QTest::keyClick(f->EditZoekVeld[0], Qt::Key_Return);
         }, ""},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(zoekKlant(g.doe), g.resultaat) << g.naam;
}

} // namespace
