// The dry matter and losses of an article, typed on the article window's tab
// "Productie" as a user types them, are what the dry-matter window scales
// the article's recipe by.

#include "alleopdrachten.h"
#include "calculatiefixture.h"

#include "catalogue/artikelen/artikelen.h"
#include "recipes/calculatie/calculatievensters.h"

#include <QComboBox>
#include <QPushButton>

namespace {

class DrogeStofVanArtikel : public VensterFixture<TDrogestofBerekeningForm, CalculatieFixture> {
protected:
    void SetUp() override
    {
        VensterFixture<TDrogestofBerekeningForm, CalculatieFixture>::SetUp();
        voegToe(*HoofdDataModule->ArtikelGroepenTabel, {{"Kode", "BR"}, {"Omschrijving", "BROOD"}});
    }

    // A new article entered in the article window; on its tab "Productie"
    // (when there is one) the dry matter and the yeast loss.
    void nieuwArtikel(const QString &drogestof, const QString &gistverlies)
    {
        QPointer<TOnderhoudArtikelenForm> artikelen = new TOnderhoudArtikelenForm;
        artikelen->show();
        settle();
        click(artikelen, "NieuwBitBtn");
        ASSERT_EQ(artikelen->ZoekEdit->text(), QStringLiteral("8"));
        type(artikelen, "ArtikelOmschrijvingDBEdit", QStringLiteral("Boerenbrood"));
        for (const auto &[lijst, letter] : {std::pair{"ArtikelgroepenkodeDBComboBox", "B"},
                                            std::pair{"ArtikelBTWDBComboBox", "L"}}) {
            auto *k = artikelen->findChild<QComboBox *>(QString::fromLatin1(lijst));
            ASSERT_TRUE(k);
            k->setFocus();
            QTest::qWait(QApplication::keyboardInputInterval() + 20);
            QTest::keyClicks(k, QString::fromLatin1(letter));
        }
        type(artikelen, "ArtikelRekeningNrOmzetDBEdit", QStringLiteral("8000"));
        if (!drogestof.isEmpty()) {
            QTest::keyClick(artikelen, Qt::Key_P, Qt::AltModifier);
            type(artikelen, "ArtikelDrogestofDBEdit", drogestof);
            type(artikelen, "ArtikelGistverliesDBEdit", gistverlies);
        }
        click(artikelen, "OpslaanBitBtn");
        EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
        click(artikelen, "AfsluitenBitBtn");
        settle();
        EXPECT_FALSE(artikelen);
        recept(8, QString(), {{1, "MEEL", 100}, {2, "WATER", 60}});
    }

    // "&Uitvoeren" for ten pieces of the new article.
    void tienStuks()
    {
        open();
        for (const auto &[naam, tekst] : {std::pair{"ArtikelNummerEdit", "8"}, std::pair{"AantalEenhedenEdit", "10"}}) {
            auto *e = control<QLineEdit>(naam);
            e->setFocus();
            QTest::keyClicks(e, QString::fromLatin1(tekst));
        }
        testenv::script().clear();
        QTest::mouseClick(control<QPushButton>("UitvoerenBitBtn"), Qt::LeftButton);
        settle();
    }
};

TEST_F(DrogeStofVanArtikel, DryMatter40AndYeastLoss2FromTheTabGiveTheDoughOfTheExample)
{
    const AlleOpdrachten instelling;
    ASSERT_NO_FATAL_FAILURE(nieuwArtikel(QStringLiteral("40"), QStringLiteral("2")));
    tienStuks();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    const QString blad = laatste();
    // D = 87, less 2 %: 85,26; 400 g of dry matter over 85,26 per part.
    EXPECT_TRUE(blad.contains(QStringLiteral("\nTarwebloem\t100,00\t469\t87,00\t408"))) << blad.toStdString();
    EXPECT_TRUE(blad.contains(QStringLiteral("\nWater\t60,00\t281\t"))) << blad.toStdString();
}

TEST_F(DrogeStofVanArtikel, WithoutTheTabANewArticleHasNoDryMatterToScaleBy)
{
    ASSERT_NO_FATAL_FAILURE(nieuwArtikel(QString(), QString()));
    tienStuks();
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Het verpakkingsgewicht van dit product is nul.\r\rKan de productielijst niet maken")});
    EXPECT_TRUE(afdrukken().isEmpty());
}

} // namespace
