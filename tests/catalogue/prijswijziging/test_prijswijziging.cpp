// The mass price change driven by clicks as a table of cases: amount and
// percentage, two and three decimals, lowering only where the price exceeds
// the change, more than 100 %, no group ticked, a range typed backwards, two
// groups with one description; then the messages of a change that cannot
// be read and an article another PC holds (no price changed).

#include "catalogusfixture.h"
#include "onderhoudkit.h"

#include "catalogue/prijswijziging/prijswijziging.h"

#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

#include <functional>
#include <map>

namespace {

using Prijzen = std::map<int, double>;

// Groups in code order; TA shares its description with BR.
const Prijzen kBegin = {{1, 1.234}, {2, 1.50}, {3, 2.50}, {4, 1.51}, {5, 10}, {6, 3}};

// Drives the price change window by mouse and keyboard and compares the stored prices with what
// should have changed. SetUp fills the shared tables with five groups and six articles; a test
// then opens the window, ticks groups, types a change and presses the run button. The helpers act
// on the open form, so they can be used only after open(), whereas prijzen and zetPrijzen go
// straight to the article table through a cursor of their own. Expected results are written as
// differences from kBegin and completed by met.
class PrijsWijziging : public CatalogusVensterFixture<TPrijsWijzigingForm> {
protected:
    void SetUp() override
    {
        // The base class has to go first, because the lines below write to tables of
        // HoofdDataModule.
        CatalogusVensterFixture<TPrijsWijzigingForm>::SetUp();
        for (const auto &[kode, omschrijving] : {std::pair{"BR", "BROOD"}, std::pair{"GB", "GEBAK"},
                                                 std::pair{"KO", "KOEK"}, std::pair{"TA", "BROOD"},
                                                 std::pair{"ZZ", "ZOET"}})
            voegToe(*HoofdDataModule->ArtikelGroepenTabel, {{"Kode", kode}, {"Omschrijving", omschrijving}});
        // Articles 1 and 2 share group BR, while article 4 is in TA, which has the same
        // description. A mix-up of the two groups therefore shows in the price of article 4.
        const std::map<int, const char *> groep = {{1, "BR"}, {2, "BR"}, {3, "GB"}, {4, "TA"}, {5, "KO"}, {6, "ZZ"}};
        for (const auto &[kode, prijs] : kBegin)
            voegToe(*HoofdDataModule->ArtikelTabel,
                    {{"Kode", kode}, {"Artikelgroepkode", groep.at(kode)}, {"Verkoopprijs", prijs}, {"Type", "N"}});
    }

    static Prijzen prijzen()
    {
        db::Table art(HoofdDataModule->ZarnDatabase, QStringLiteral("art"));
        art.open();
        Prijzen uit;
        for (art.first(); !art.eof(); art.next())
            uit[art.fieldByName(QStringLiteral("Kode")).asInteger()] = art.fieldByName(QStringLiteral("Verkoopprijs")).asFloat();
        return uit;
    }
    // Changes only the articles it is given, so a second call can lay a few prices over a full
    // set. The assertion leaves this function but does not end the calling test.
    static void zetPrijzen(const Prijzen &p)
    {
        db::Table art(HoofdDataModule->ZarnDatabase, QStringLiteral("art"));
        art.open();
        for (const auto &[kode, prijs] : p) {
            ASSERT_TRUE(art.findKey({kode}));
            art.edit();
            art.fieldByName(QStringLiteral("Verkoopprijs")).setAsFloat(prijs);
            art.post();
        }
    }

    // A click on a radio button's circle.
    void kies(const char *naam)
    {
        auto *r = control<QRadioButton>(naam);
        // Without a position QTest clicks the centre, which on a stretched radio button can lie
        // beside its text where a click does nothing.
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        ASSERT_TRUE(r->isChecked()) << naam;
    }
    // Ticks list lines as the keyboard does: the line, then Space.
    void vink(int regel)
    {
        // Space works on the current line of the widget with the focus, so both are set first. A
        // second call for the same line would take the tick away again.
        QListWidget *lijst = form->ArtikelGroepenCheckListBox;
        lijst->setFocus();
        lijst->setCurrentRow(regel);
        QTest::keyClick(lijst, Qt::Key_Space);
    }
    void typ(QWidget *veld, const QString &tekst)
    {
        veld->setFocus();
        // Selecting everything makes the typed text replace the old one. With an empty text no key
        // is sent, so whatever the field held stays there.
        if (auto *c = qobject_cast<QComboBox *>(veld))
            c->lineEdit()->selectAll();
        else if (auto *e = qobject_cast<QLineEdit *>(veld))
            e->selectAll();
        QTest::keyClicks(veld, tekst);
    }
    void druk(const char *knop) { click(form, knop); }
    // The kind of change chosen, its fields typed, the run started; no message follows.
    void voerUit(const char *richting, const char *decimalen, const char *soort, const char *bedrag,
                 const char *percentage)
    {
        // The choices are made before the fields are filled, and the run button comes last. An
        // empty bedrag or percentage leaves that field as it was, which fits a window that has
        // just been opened.
        kies(richting);
        kies(decimalen);
        kies(soort);
        typ(form->MutatieBedragEdit, QString::fromUtf8(bedrag));
        typ(form->MutatiePercentageEdit, QString::fromUtf8(percentage));
        druk("UitvoerenBitBtn");
        EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    }
    // The prices of `basis` with those of `anders` in their place.
    static Prijzen met(Prijzen basis, const Prijzen &anders)
    {
        // basis is a copy, so kBegin can be passed again and again without being changed.
        for (const auto &[kode, prijs] : anders)
            basis[kode] = prijs;
        return basis;
    }
    QStringList vinkjes() const
    {
        QStringList uit;
        for (int i = 0; i < form->ArtikelGroepenCheckListBox->count(); ++i)
            uit << (form->ArtikelGroepenCheckListBox->item(i)->checkState() == Qt::Checked ? "x" : "-");
        return uit;
    }
};

// Goes through the expected articles, so callers pass the full set made by met and not just the
// changes. The small tolerance absorbs differences in the last binary digits; an article missing
// from the table makes at() throw.
static ::testing::AssertionResult zelfdePrijzen(const Prijzen &gezien, const Prijzen &verwacht)
{
    for (const auto &[kode, prijs] : verwacht)
        if (std::abs(gezien.at(kode) - prijs) > 1e-9)
            return ::testing::AssertionFailure() << "article " << kode << ": " << gezien.at(kode) << " instead of " << prijs;
    return ::testing::AssertionSuccess();
}

// BROOD appears again after KOEK because the list follows the codes BR, GB, KO, TA, ZZ and not the
// descriptions. Later tests depend on these line numbers: 0 is BR and 3 is TA.
TEST_F(PrijsWijziging, OpensWithItsChoicesAndTheGroupsInCodeOrder)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Prijs verhoging/verlaging"));
    QStringList regels;
    for (int i = 0; i < form->ArtikelGroepenCheckListBox->count(); ++i)
        regels << form->ArtikelGroepenCheckListBox->item(i)->text();
    EXPECT_EQ(regels, QStringList({"BROOD", "GEBAK", "KOEK", "BROOD", "ZOET"}));
    EXPECT_EQ(vinkjes(), QStringList({"-", "-", "-", "-", "-"}));
    EXPECT_TRUE(form->PrijsVerhogingRadioButton->isChecked());
    EXPECT_TRUE(form->Decimalen3RadioButton->isChecked());
    EXPECT_TRUE(form->MutatieBedragRadioButton->isChecked());
    EXPECT_TRUE(form->UitvoerenBitBtn->isDefault());
    // Each range box offers the groups when it is entered.
    form->VanComboBox->setFocus();
    EXPECT_EQ(form->VanComboBox->count(), 5);
    // Only number keys reach the change's fields; "." becomes ",".
    typ(form->MutatieBedragEdit, QStringLiteral("1a.5"));
    EXPECT_EQ(form->MutatieBedragEdit->text(), QStringLiteral("1,5"));
}

TEST_F(PrijsWijziging, TheGroupListLeavesTheSharedGroupsWhereTheyWere)
{
    // As the groups window might leave them: open on KO, BR filtered out.
    db::Table &groepen = *HoofdDataModule->ArtikelGroepenTabel;
    // The shared table gets its filter and position before the window opens, so building the list
    // has every chance to disturb them.
    groepen.open();
    groepen.setFilter(QStringLiteral("Kode <> 'BR'"));
    groepen.setFiltered(true);
    // Located after the filter is switched on, so that KO is the position under the filter that
    // has to survive.
    ASSERT_TRUE(groepen.locate(QStringLiteral("Kode"), QStringLiteral("KO")));
    open();
    EXPECT_EQ(form->ArtikelGroepenCheckListBox->count(), 5) << "every group, whatever the other window's filter";
    EXPECT_EQ(groepen.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("KO"));
    EXPECT_FALSE(groepen.eof());
    EXPECT_TRUE(groepen.filtered());
}

TEST_F(PrijsWijziging, EachRunChangesThePricesOfTheTickedGroupsOnly)
{
    const struct {
        const char *wat;
        // A function and not a list of lines, because the ticking can go through buttons or the
        // range boxes too, and it can run only once the window of that round is open.
        std::function<void()> kiesGroepen;
        const char *richting, *decimalen, *soort;
        const char *bedrag, *percentage;
        Prijzen verwacht; // the prices that change
    } gevallen[] = {
        {"raise 0,10 with 2 decimals", [&] { vink(0); }, "PrijsVerhogingRadioButton",
         "Decimalen2RadioButton", "MutatieBedragRadioButton", "0,10", "", {{1, 1.33}, {2, 1.60}}},
        {"raise 0,10 with 3 decimals", [&] { vink(0); }, "PrijsVerhogingRadioButton",
         "Decimalen3RadioButton", "MutatieBedragRadioButton", "0,10", "", {{1, 1.334}, {2, 1.60}}},
        {"lower 1,50: only prices above it", [&] { vink(0); vink(3); },
         "PrijsVerlagingRadioButton", "Decimalen2RadioButton", "MutatieBedragRadioButton", "1,50", "", {{4, 0.01}}},
        {"lower 10 %", [&] { vink(1); }, "PrijsVerlagingRadioButton", "Decimalen2RadioButton",
         "MutatiePercentageRadioButton", "", "10", {{3, 2.25}}},
        {"raise 10 %", [&] { vink(1); }, "PrijsVerhogingRadioButton", "Decimalen2RadioButton",
         "MutatiePercentageRadioButton", "", "10", {{3, 2.75}}},
        {"lower more than 100 %", [&] { druk("SelecteerAllesBitBtn"); },
         "PrijsVerlagingRadioButton", "Decimalen2RadioButton", "MutatiePercentageRadioButton", "", "150", {}},
        {"raise 150 % with 3 decimals", [&] { vink(1); }, "PrijsVerhogingRadioButton",
         "Decimalen3RadioButton", "MutatiePercentageRadioButton", "", "150", {{3, 6.25}}},
        {"no group ticked", [&] {
             // Selecting everything first gives the second button something to clear; on a fresh
             // window there are no ticks yet.
             druk("SelecteerAllesBitBtn");
             druk("SelecteerNietsBitBtn");
         },
         "PrijsVerhogingRadioButton", "Decimalen2RadioButton", "MutatieBedragRadioButton", "1", "", {}},
        {"a range typed backwards", [&] {
             typ(form->VanComboBox, QStringLiteral("ZOET"));
             typ(form->TotEnMetComboBox, QStringLiteral("KOEK"));
             druk("SelecteerBitBtn");
         },
         "PrijsVerhogingRadioButton", "Decimalen2RadioButton", "MutatieBedragRadioButton", "1", "",
         {{4, 2.51}, {5, 11}, {6, 4}}},
        {"the second of two groups with one description", [&] { vink(3); },
         "PrijsVerhogingRadioButton", "Decimalen2RadioButton", "MutatieBedragRadioButton", "1", "", {{4, 2.51}}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.wat);
        // The previous round has changed the stored prices, so every round first puts them back.
        zetPrijzen(kBegin);
        open();
        g.kiesGroepen();
        voerUit(g.richting, g.decimalen, g.soort, g.bedrag, g.percentage);
        EXPECT_TRUE(zelfdePrijzen(prijzen(), met(kBegin, g.verwacht)));
        // The window stays open with its choices; the bar is back at 0.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->MutatieProgressBar->value(), 0);
        // Equals the number of articles, not the number in the ticked groups, so it is 6 even for
        // the case without a tick.
        EXPECT_EQ(form->MutatieProgressBar->maximum(), 6);
        druk("AfsluitenBitBtn");
        settle();
        // The form pointer is empty once the window has closed, and the next round opens a new one
        // with its initial choices and empty fields.
        EXPECT_FALSE(form);
    }
}

// In each case article 1 would round to 0.00 and keeps its price, while article 2 shows that the
// run did take place. 1.504 less 1.50 is 0.004, but 1.514 leaves 0.014 and becomes 0.01. Likewise
// 99,9 % off 2.00 leaves 0.002, and off 20.00 exactly 0.02.
TEST_F(PrijsWijziging, ALoweringThatRoundsToZeroKeepsThePrice)
{
    const struct {
        const char *wat;
        Prijzen begin;
        const char *soort, *bedrag, *percentage;
        Prijzen verwacht;
    } gevallen[] = {
        {"1,504 lowered by 1,50", {{1, 1.504}, {2, 1.514}}, "MutatieBedragRadioButton", "1,50", "", {{2, 0.01}}},
        {"2,00 lowered by 99,9 %", {{1, 2.00}, {2, 20.00}}, "MutatiePercentageRadioButton", "", "99,9", {{2, 0.02}}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.wat);
        // The full set goes back first, since g.begin names only articles 1 and 2 and the round
        // before may have changed either.
        zetPrijzen(kBegin);
        zetPrijzen(g.begin);
        open();
        vink(0);
        voerUit("PrijsVerlagingRadioButton", "Decimalen2RadioButton", g.soort, g.bedrag, g.percentage);
        EXPECT_TRUE(zelfdePrijzen(prijzen(), met(met(kBegin, g.begin), g.verwacht)));
        druk("AfsluitenBitBtn");
        settle();
    }
}

TEST_F(PrijsWijziging, EachButtonHasItsOwnAltKeyEscClosesAndEnterRunsTheChange)
{
    // The keys below go to the application's focus widget, which exists only while a window is
    // active. The result of the wait is not checked here.
    auto openActief = [this] {
        open();
        form->activateWindow();
        [[maybe_unused]] const bool actief = QTest::qWaitForWindowActive(form);
        settle();
    };
    // Asks for the focus widget at each key press, because it changes with every window that is
    // opened and every field that is entered.
    auto toets = [](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        settle();
    };
    openActief();
    EXPECT_EQ(form->SelecteerAllesBitBtn->text(), QStringLiteral("A&lles selecteren"));
    EXPECT_EQ(form->SelecteerNietsBitBtn->text(), QStringLiteral("&Niets selecteren"));
    EXPECT_EQ(form->AfsluitenBitBtn->text(), QStringLiteral("&Afsluiten"));
    // A mnemonic presses its button a moment later, as a click shows.
    const QStringList alles{"x", "x", "x", "x", "x"}, niets{"-", "-", "-", "-", "-"};
    form->ArtikelGroepenCheckListBox->setFocus();
    toets(Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return vinkjes() == alles; }, 2000)) << "Alt+L ticks every group";
    toets(Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return vinkjes() == niets; }, 2000)) << "Alt+N clears every tick";
    toets(Qt::Key_A, Qt::AltModifier);
    // Events are processed inside the condition, so the closed window can be deleted while the
    // test waits for the pointer to become empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { settle(); return !form; }, 2000)) << "Alt+A closes";
    // Esc closes as "&Afsluiten" does, from any field.
    openActief();
    form->MutatieBedragEdit->setFocus();
    toets(Qt::Key_Escape);
    EXPECT_FALSE(form) << "Esc closes";
    // Enter in a field presses the default button.
    openActief();
    vink(1);
    typ(form->MutatieBedragEdit, QStringLiteral("1"));
    toets(Qt::Key_Return);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(zelfdePrijzen(prijzen(), met(kBegin, {{3, 3.5}})));
    // Enter must run the change without closing the window, unlike Esc above.
    EXPECT_TRUE(form);
}

// All cases run in one open window, so each has to clear away what the one before left in the
// messages and the fields.
TEST_F(PrijsWijziging, AChangeThatCannotBeReadChangesNothing)
{
    const struct {
        const char *soort, *bedrag, *percentage, *melding;
    } gevallen[] = {
        {"MutatieBedragRadioButton", "", "", "Geef het mutatiebedrag of een mutatiepercentage op!"},
        {"MutatieBedragRadioButton", "", "10", "Het mutatiebedrag is geen geldig getal!"},
        {"MutatiePercentageRadioButton", "1", "", "Het mutatiepercentage is geen geldig getal!"},
        {"MutatieBedragRadioButton", "1,2,3", "", "Het mutatiebedrag is geen geldig getal!"},
    };
    open();
    // With every group ticked, a change that was carried out after all would show in the prices.
    druk("SelecteerAllesBitBtn");
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.melding);
        // Otherwise the messages of earlier cases would still be in texts(), which must hold
        // exactly one.
        testenv::script().clear();
        kies(g.soort);
        typ(form->MutatieBedragEdit, QString::fromUtf8(g.bedrag));
        // Typing an empty text sends no keys, so the field is emptied by hand. The "10" of the
        // second case would otherwise remain as percentage in the third, which expects the
        // percentage to be missing.
        if (!*g.bedrag)
            form->MutatieBedragEdit->clear();
        typ(form->MutatiePercentageEdit, QString::fromUtf8(g.percentage));
        if (!*g.percentage)
            form->MutatiePercentageEdit->clear();
        druk("UitvoerenBitBtn");
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(g.melding)});
        EXPECT_TRUE(zelfdePrijzen(prijzen(), kBegin));
    }
}

// The held article is the second of six, so article 1 comes before it in code order. Its unchanged
// price shows that a run that stops at article 2 leaves nothing behind.
TEST_F(PrijsWijziging, AnArticleAnotherPcHoldsLeavesEveryPriceAsItWas)
{
    onderhoudkit::OtherPc piet(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(piet.ready());
    // The record has to be held before the run starts. The second session works in the same
    // company folder, so both see the same table.
    ASSERT_TRUE(piet.hold(QStringLiteral("art"), 2));
    open();
    druk("SelecteerAllesBitBtn");
    typ(form->MutatieBedragEdit, QStringLiteral("1"));
    druk("UitvoerenBitBtn");
    ASSERT_TRUE(FoutGemeld(QStringLiteral("Artikel 2 is in gebruik; er zijn geen prijzen gewijzigd.")));
    ASSERT_TRUE(piet.release(QStringLiteral("art")));
    EXPECT_TRUE(zelfdePrijzen(prijzen(), kBegin));
    // The bar has to return to 0 after a failed run too, not only after one that finished.
    EXPECT_EQ(form->MutatieProgressBar->value(), 0);
}

} // namespace
