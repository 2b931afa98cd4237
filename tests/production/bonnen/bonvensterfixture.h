/*
 * Prepares a company with catalogue and order tables for driving a note dialog of type W through
 * its controls. Tabellen registers the order tables next to those of LijstFixture, and SetUp then
 * fills in the company's constants and one route on the database of HoofdDataModule. Tests add
 * rows with order and regel, operate the dialog, and read the result back with status and
 * regelStatussen, which use the same database.
 */
#pragma once
// A company with the catalogue's and the orders' tables and its constants
// filled, whose printed notes land as text in a capture folder, and one
// note dialog of type W on it.

#include "bonfixture.h"
#include "lijstfixture.h"

#include "orders/ordertables.h"

#include <QRadioButton>

template<class W>
class BonVensterFixture : public LijstFixture<W> {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        LijstFixture<W>::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }
    // The base class has to go first: the data module and the company's record are used straight
    // after it.
    void SetUp() override
    {
        LijstFixture<W>::SetUp();
        db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
        b.open();
        ASSERT_TRUE(b.findKey({CatalogusFixture::Bedrijf}));
        b.edit();
        // The printed page header repeats the address and telephone values literally, so a change
        // here also changes the expected texts of the tests.
        const std::pair<const char *, QVariant> waarden[] = {
            {"Adres", "Molenweg 3"},       {"Postcode", "3511 AA"},     {"TelefoonNummer", "030-1111111"},
            {"FaxNummer", "030-2222222"},  {"FaktuurBankGiro", "12.34.56.789"}, {"FaktuurGiroBank", "123456"},
            {"PrijsExclusiefBTWKeuze", "J"}, {"BTWHoog", 19.0},          {"BTWLaag", 6.0},
        };
        for (const auto &[veld, waarde] : waarden)
            b.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        b.post();
        b.close();
        // Route 1 is the default route of an Order, which is why its notes show "Noord".
        zarn().execSql(QStringLiteral("INSERT INTO rts (Kode, Omschrijving) VALUES (1, 'Noord')"));
    }
    static db::Database &zarn() { return *HoofdDataModule->ZarnDatabase; }
    // Changes one constant of the company, for a test that needs something other than what SetUp
    // stored.
    static void bedrijf(const char *veld, const QVariant &waarde)
    {
        db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
        b.open();
        b.findKey({CatalogusFixture::Bedrijf});
        b.edit();
        b.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        b.post();
        b.close();
    }
    static void order(const bonfixture::Order &o) { bonfixture::Voeg(zarn(), o); }
    static void regel(const bonfixture::Regel &r) { bonfixture::Voeg(zarn(), r); }
    static int status(int order) { return bonfixture::HoofdStatus(zarn(), order); }
    static QList<int> regelStatussen(int order) { return bonfixture::RegelStatussen(zarn(), order); }

    // Types the date and leaves it, as a user does.
    void datum(const QString &tekst)
    {
        // The Tab takes the focus away, so whatever the dialog does on leaving the date field
        // happens before the next step.
        this->typ("AfleverdatumEdit", tekst);
        QTest::keyClick(this->edit("AfleverdatumEdit"), Qt::Key_Tab);
    }
    // One check of "&Uitvoeren": the edits typed over as given, then the
    // error and the focus.
    void controle(std::initializer_list<std::pair<const char *, const char *>> invoer, const char *melding,
                  const char *focus)
    {
        // Opens and closes the dialog itself, so one call leaves no typed text behind for the
        // next.
        this->open();
        this->form->activateWindow();
        // The focus can be checked reliably only in an active window, hence the wait before
        // typing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(this->form));
        for (const auto &[naam, tekst] : invoer)
            this->typ(naam, QString::fromLatin1(tekst));
        this->uitvoeren();
        EXPECT_TRUE(CatalogusFixture::FoutGemeld(QString::fromLatin1(melding))) << melding;
        EXPECT_EQ(this->focus(), QString::fromLatin1(focus)) << melding;
        EXPECT_TRUE(this->template control<QPushButton>("UitvoerenBitBtn")->isEnabled()) << "on again after the run";
        this->form->close();
        BedrijfFixture::settle();
    }
    void naarScherm() { QTest::mouseClick(this->template control<QRadioButton>("SchermRadioButton"), Qt::LeftButton); }
    void ja() { QTest::mouseClick(this->template control<QRadioButton>("InclusiefAfgewerkteJaRadioButton"), Qt::LeftButton); }
};
