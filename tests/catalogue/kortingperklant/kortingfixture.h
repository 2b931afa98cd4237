#pragma once
// What the tests of the two single-record price windows share: three
// customers (one with a quote in its name and place), the stored rows of a
// table in key order, a click, and typing over a field as a user does.

#include "catalogusfixture.h"
#include "opdrachtkit.h"

#include "catalogue/kortingperklant/kortingperklant.h"
#include "core/vensters/venster.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <initializer_list>

template<class W>
class KortingVensterFixture : public CatalogusVensterFixture<W> {
protected:
    void SetUp() override
    {
        CatalogusVensterFixture<W>::SetUp();
        for (const auto &[nr, naam, plaats] : {std::tuple{5, "BAKKER VIJF", "UTRECHT"},
                                               {12, "D'ARTAGNAN", "'S-GRAVENHAGE"},
                                               {17, "ZEVENTIEN", "UTRECHT"}})
            CatalogusFixture::voegToe(*HoofdDataModule->DebiteurenTabel,
                                      {{"DebiteurNummer", nr},
                                       {"DebiteurNaam", QString::fromLatin1(naam)},
                                       {"DebiteurStraatnaam", "Dorpsstraat"},
                                       {"DebiteurHuisnummer", "3"},
                                       {"DebiteurWoonplaats", QString::fromLatin1(plaats)}});
    }
    // Every row of the table in the order of `sleutel`, its fields joined by "/".
    static QStringList opgeslagen(const char *tabel, const char *sleutel, std::initializer_list<const char *> velden)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.setIndexFieldNames(QString::fromLatin1(sleutel));
        t.open();
        QStringList uit;
        for (t.first(); !t.eof(); t.next()) {
            QStringList rij;
            for (const char *v : velden)
                rij << t.fieldByName(QString::fromLatin1(v)).asString();
            uit << rij.join(QLatin1Char('/'));
        }
        return uit;
    }
    // Opens the window as its hidden command does and shows it; call it
    // under ASSERT_NO_FATAL_FAILURE.
    void openDoorOpdracht(const char *opdracht) { openViaOpdracht(this->form, opdracht); }
    QLineEdit *klant() const { return this->form->DebiteurNummerEdit; }
    static void klik(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void typ(QLineEdit *e, const QString &tekst)
    {
        e->setFocus();
        e->selectAll();
        // Typed over the selection: an emptied field on the way would
        // count as a change of its own.
        if (tekst.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, tekst);
    }
};
