// The two calculation windows driven as a user drives them: their commands
// and start values, the article's description and search, the count's
// comma, the checks of "&Uitvoeren" in order, each window's message for an
// article without recipe, and the sheet on screen or on the printer.

#include "calculatiefixture.h"
#include "opdrachtkit.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "recipes/calculatie/calculatievensters.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the two calculation windows with key and mouse events, over the articles and recipes that
// CalculatieFixture puts in the tables. The typed tests run for both windows and take the texts in
// which these differ from Eigen<W>; two plain tests at the end cover what the code field of each
// accepts. A test opens the window, fills in code and count through uitvoeren, and then compares
// the messages kept by testenv::script() and the sheets that afdrukken() finds in the capture
// folder.
template<class W>
class Venster : public VensterFixture<W, CalculatieFixture> {
protected:
    QLineEdit *edit(const char *naam) const { return this->template control<QLineEdit>(naam); }
    // Replaces the text by keystrokes instead of setText, so that what the window does per key,
    // such as turning a point into a comma, takes part. The Delete matters when tekst is empty:
    // keyClicks then sends nothing, and the field must still end up empty.
    void typ(const char *naam, const QString &tekst)
    {
        QLineEdit *e = edit(naam);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
    }
    // Types over both fields, so no value of an earlier call is left behind. The script is cleared
    // after the typing and before the click, which leaves in texts() just what this run reported.
    void uitvoeren(const QString &code, const QString &aantal)
    {
        typ("ArtikelNummerEdit", code);
        typ("AantalEenhedenEdit", aantal);
        testenv::script().clear();
        QTest::mouseClick(this->template control<QPushButton>("UitvoerenBitBtn"), Qt::LeftButton);
        BedrijfFixture::settle();
    }
    // focusWidget gives the child that last took the focus within this window, so the answer does
    // not depend on the window being the active one. Without a form or a focused child it is an
    // empty string.
    QString focus() const
    {
        QWidget *f = this->form ? this->form->focusWidget() : nullptr;
        return f ? f->objectName() : QString();
    }
    // True for exactly one message, with this text and this icon. The list is compared first, so
    // last() is reached only when there is a message to look at.
    static bool Gemeld(const QString &melding, dlg::Icon icon)
    {
        return testenv::script().texts() == QStringList{melding} && testenv::script().last()->icon == icon;
    }
};

// The texts in which the two windows differ. opdracht is the name of the command that opens the
// window, and kop is what follows the article's name on the sheet. They are Latin-1 literals,
// converted where they are used.
struct Soort {
    const char *opdracht, *titel, *label, *geenRecept, *drogeStofNul, *kop;
};

// The general template has no body, so a window added to Vensters without a specialisation of its
// own fails to compile.
template<class W>
struct Eigen;
template<>
struct Eigen<TDrogestofBerekeningForm> {
    static constexpr Soort s{"Drogestofberekening1Click", "Productielijst", "PLU-kode",
                             "Er is geen recept van dit product ingevoerd, de productielijst kan niet worden uitgevoerd!",
                             "Het verpakkingsgewicht van dit product is nul.\r\rKan de productielijst niet maken",
                             "Brutogewicht"};
};
template<>
struct Eigen<TPrijscalculatieBanketForm> {
    static constexpr Soort s{"Prijscalculatiebanket1Click", "Calculatie", "Plu-kode",
                             "Er is geen recept van het product ingevoerd, de calculatie kan niet worden uitgevoerd!",
                             "De hoeveelheid droge stof voor dit artikel is nul.\r\rKan de Prijscalculatie niet uitvoeren",
                             "Bruto gewicht"};
};

using Vensters = ::testing::Types<TDrogestofBerekeningForm, TPrijscalculatieBanketForm>;
TYPED_TEST_SUITE(Venster, Vensters);

TYPED_TEST(Venster, OpensFromItsCommandOnTheScreenChoiceAndFits)
{
    const Soort &s = Eigen<TypeParam>::s;
    // A fatal failure inside a helper ends only that helper. This wrapper ends the test too,
    // before the form is used.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(this->form, s.opdracht));
    EXPECT_EQ(this->form->windowTitle(), QString::fromLatin1(s.titel));
    EXPECT_TRUE(this->form->SchermRadioButton->isChecked());
    EXPECT_FALSE(this->form->PrinterRadioButton->isChecked());
    EXPECT_EQ(this->edit("ArtikelNummerEdit")->text(), QString());
    EXPECT_TRUE(this->edit("ArtikelOmschrijvingEdit")->isReadOnly());
    EXPECT_FALSE(this->edit("HoeveelheidEdit")->isVisible());
    EXPECT_FALSE(this->edit("HoeveelheidEdit")->isEnabled());
    bool label = false;
    for (QLabel *l : this->form->template findChildren<QLabel *>())
        label = label || l->text() == QString::fromLatin1(s.label);
    EXPECT_TRUE(label);
    EXPECT_TRUE(Past800x600(this->form));
    this->form->close();
    BedrijfFixture::settle();
    // The tables belong to the data module and not to the window, so they can still be asked after
    // the window has closed.
    EXPECT_FALSE(HoofdDataModule->ReceptenIngredientenTabel->active()) << "the window closes what it opened";
    EXPECT_FALSE(HoofdDataModule->ArtikelTabel->active());
}

TYPED_TEST(Venster, TheCodeShowsItsArticleAndTheCountTakesAComma)
{
    this->open();
    this->typ("ArtikelNummerEdit", "2");
    EXPECT_EQ(this->edit("ArtikelOmschrijvingEdit")->text(), "Krentenbol");
    // Typing 29 passes through 2, which is Krentenbol. The 9 must then blank the description
    // again, because there is no article 29.
    this->typ("ArtikelNummerEdit", "29");
    EXPECT_EQ(this->edit("ArtikelOmschrijvingEdit")->text(), QString());
    this->typ("AantalEenhedenEdit", "12.5");
    EXPECT_EQ(this->edit("AantalEenhedenEdit")->text(), "12,5");
}

TYPED_TEST(Venster, TheChecksComeInOrder)
{
    const Soort &s = Eigen<TypeParam>::s;
    this->open();
    // Where a row breaks two rules, its message shows which check comes first: with both fields
    // empty the code is reported, and "4" with "x" reports the count although article 4 has no
    // recipe either. Article 29 does not exist and gets the same message as one without recipe.
    // Article 3 has a recipe but dry matter 0, so it passes the earlier checks and stops at the
    // last one.
    const struct {
        const char *code, *aantal;
        QString melding;
        dlg::Icon icon;
        const char *focus;
    } gevallen[] = {
        {"", "10", "U moet een geldige kode opgeven.", dlg::Icon::Error, "ArtikelNummerEdit"},
        {"", "", "U moet een geldige kode opgeven.", dlg::Icon::Error, "ArtikelNummerEdit"},
        {"1", "", "U moet een geldig aantal opgeven.", dlg::Icon::Error, "AantalEenhedenEdit"},
        {"1", "0", "U moet een geldig aantal opgeven.", dlg::Icon::Error, "AantalEenhedenEdit"},
        {"1", "0,0", "U moet een geldig aantal opgeven.", dlg::Icon::Error, "AantalEenhedenEdit"},
        {"4", "x", "U moet een geldig aantal opgeven.", dlg::Icon::Error, "AantalEenhedenEdit"},
        {"4", "10", QString::fromLatin1(s.geenRecept), dlg::Icon::Information, "ArtikelNummerEdit"},
        {"29", "10", QString::fromLatin1(s.geenRecept), dlg::Icon::Information, "ArtikelNummerEdit"},
        {"3", "10", QString::fromLatin1(s.drogeStofNul), dlg::Icon::Error, nullptr},
    };
    for (const auto &g : gevallen) {
        this->uitvoeren(QString::fromLatin1(g.code), QString::fromLatin1(g.aantal));
        EXPECT_TRUE(this->Gemeld(g.melding, g.icon))
            << g.code << "/" << g.aantal << ": " << testenv::script().texts().join(" | ").toStdString();
        // A nullptr in the table means that the row makes no claim about the focus.
        if (g.focus) {
            EXPECT_EQ(this->focus(), QString::fromLatin1(g.focus)) << g.code << "/" << g.aantal;
        }
    }
    // Looked at after all the rows: none of the refused runs may have left a sheet in the capture
    // folder.
    EXPECT_TRUE(this->afdrukken().isEmpty());
}

TYPED_TEST(Venster, TheSheetGoesToTheScreenOrThePrinter)
{
    const Soort &s = Eigen<TypeParam>::s;
    this->open();
    this->uitvoeren("1", "10");
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(" | ").toStdString();
    QTest::mouseClick(this->form->PrinterRadioButton, Qt::LeftButton);
    EXPECT_FALSE(this->form->SchermRadioButton->isChecked());
    this->uitvoeren("1", "10");
    // Sheets for the screen and for the printer are both captured, so the two runs give two texts,
    // and these must be equal.
    const QStringList a = this->afdrukken();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0], a[1]);
    EXPECT_TRUE(a[0].startsWith(Kop(QString::fromLatin1(s.titel)) + "\nWit brood\n" + QString::fromLatin1(s.kop)))
        << a[0].toStdString();
    // Ten pieces of 40 g need 400 g of dry matter. The flour brings 87 and the water 0, and 2 %
    // yeast loss leaves 85,26. 400 / 85,26 is 4,69 g per part, so 100 parts of flour weigh 469 g,
    // of which 87 % or 408 g is dry.
    EXPECT_TRUE(a[0].contains("\nTarwebloem\t100,00\t469\t87,00\t408")) << a[0].toStdString();
    // A line whose raw material is gone stops the calculation.
    this->uitvoeren("6", "10");
    EXPECT_TRUE(this->Gemeld("Kan Grondstofkode ZOUT niet vinden!\rDe Droge stof berekening kan niet worden uitgevoerd",
                             dlg::Icon::Information));
    // Still the two sheets from before, so the stopped calculation printed nothing.
    EXPECT_EQ(this->afdrukken().size(), 2);
}

TYPED_TEST(Venster, TheSearchPutsTheChosenCodeIn)
{
    this->open();
    this->typ("ArtikelNummerEdit", "1");
    // The handler has to be set before the click, because the click does not return until the
    // modal search has closed.
    testenv::script().onModal([](QWidget *w) {
        auto *v = qobject_cast<TZoekenArtikelForm *>(w);
        QTest::keyClicks(v->ArtikelOmschrijvingEdit, QStringLiteral("KRENTEN"));
        QTest::mouseClick(v->SelecterenBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    QTest::mouseClick(this->template control<QPushButton>("ZoekenArtikelSpeedButton"), Qt::LeftButton);
    BedrijfFixture::settle();
    EXPECT_EQ(this->edit("ArtikelNummerEdit")->text(), "2");
    EXPECT_EQ(this->edit("ArtikelOmschrijvingEdit")->text(), "Krentenbol");
    // Closing the search without a choice leaves the code as it was.
    testenv::script().onModal([](QWidget *w) {
        QTest::mouseClick(qobject_cast<TZoekenArtikelForm *>(w)->AfsluitenBitBtn, Qt::LeftButton);
        return int(dlg::mrCancel);
    });
    QTest::mouseClick(this->template control<QPushButton>("ZoekenArtikelSpeedButton"), Qt::LeftButton);
    BedrijfFixture::settle();
    EXPECT_EQ(this->edit("ArtikelNummerEdit")->text(), "2");
}

using Prijscalculatie = Venster<TPrijscalculatieBanketForm>;

TEST_F(Prijscalculatie, TheCodeTakesDigitsOnlyAndADoubleClickSearches)
{
    open();
    typ("ArtikelNummerEdit", "1a.2");
    EXPECT_EQ(edit("ArtikelNummerEdit")->text(), "12");
    bool gezocht = false;
    // gezocht is captured by reference. That holds because the handler runs during the double
    // click below, while the local still exists.
    testenv::script().onModal([&](QWidget *w) {
        gezocht = qobject_cast<TZoekenArtikelForm *>(w) != nullptr;
        auto *v = qobject_cast<TZoekenArtikelForm *>(w);
        QTest::keyClicks(v->ArtikelOmschrijvingEdit, QStringLiteral("WIT"));
        QTest::mouseClick(v->SelecterenBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    QTest::mouseDClick(edit("ArtikelNummerEdit"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(gezocht);
    // The field held 12, so a 1 can only come from the search, where "WIT" finds Wit brood.
    EXPECT_EQ(edit("ArtikelNummerEdit")->text(), "1");
}

using DrogeStof = Venster<TDrogestofBerekeningForm>;

// The count is a good one, so the message can only be about the code. The letter stays in the
// field here, where the other window drops it while typing.
TEST_F(DrogeStof, TheCodeTakesAnyTextAndChecksItAtUitvoeren)
{
    open();
    uitvoeren("1a", "10");
    EXPECT_EQ(edit("ArtikelNummerEdit")->text(), "1a");
    EXPECT_TRUE(Gemeld("U moet een geldige kode opgeven.", dlg::Icon::Error));
}

} // namespace
