#pragma once
// The windows over a wholesaler's records (prices, assortment, purchase
// order, on TGroothandelVenster): their records made in code, a user's
// hands on them, and the steps the base promises to every one of them.
//
//   class Grossierprijzen : public GroothandelVensterFixture<TOnderhoudGrossierprijzenForm> {};

#include "receptfixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

template<class W>
class GroothandelVensterFixture : public ReceptVensterFixture<W> {
protected:
    void TearDown() override
    {
        // A window left in a mode would refuse to close.
        if (this->form && this->form->Bewerking().InModus())
            if (auto *annuleren = this->form->template findChild<QAbstractButton *>(QStringLiteral("AnnulerenBitBtn")))
                klik(annuleren);
        ReceptVensterFixture<W>::TearDown();
    }

    static void voeg(const char *tabel, std::initializer_list<std::pair<const char *, QVariant>> waarden)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        tablefixture::addRow(t, waarden);
    }
    static void groothandel(int nummer, const char *naam)
    {
        CatalogusFixture::voegToe(*HoofdDataModule->GroothandelTabel, {{"GroothandelNummer", nummer}, {"Naam", naam}});
    }
    static void prijs(int volgnr, int grstnr, int groothandel, const char *oms, const QVariant &prijsPerEenheid = {})
    {
        voeg("inkgsn", {{"Grstvolgnr", volgnr},
                        {"Grstnr", grstnr},
                        {"Grstgrhnd", groothandel},
                        {"Grstoms", oms},
                        {"Grstprspe", prijsPerEenheid}});
    }
    static void assortiment(int grondstof, int groothandel, const char *oms, double aantal)
    {
        voeg("ass", {{"GrondstofNummer", grondstof},
                     {"GroothandelNummer", groothandel},
                     {"AssortimentOmschrijving", oms},
                     {"Aantal", aantal}});
    }

    // The wholesaler's number typed over ZoekEdit.
    void zoek(const QString &nummer)
    {
        this->form->ZoekEdit->setFocus();
        this->form->ZoekEdit->selectAll();
        QTest::keyClick(this->form->ZoekEdit, Qt::Key_Delete);
        QTest::keyClicks(this->form->ZoekEdit, nummer);
    }
    static void typ(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
    }
    static void klik(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    // In a mode the window refuses to close, saying `melding`, and Esc in
    // `veld` takes it out of the mode.
    void SluitenInModusGeweigerd(QWidget *veld, const QString &melding)
    {
        ASSERT_TRUE(this->form->Bewerking().InModus());
        testenv::script().clear();
        this->form->close();
        BedrijfFixture::settle();
        EXPECT_EQ(testenv::script().texts(), QStringList{melding});
        EXPECT_TRUE(this->form->isVisible());
        QTest::keyClick(veld, Qt::Key_Escape);
        EXPECT_FALSE(this->form->Bewerking().InModus());
    }
};
