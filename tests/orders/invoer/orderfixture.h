/*
 * Drives the order window over a seeded company, with one set of helpers for a company folder and
 * for a company on the server. SetUp lets the base go first, then sets the counter and stores
 * customers and articles through the data module's tables. Those tables are shared with the
 * window, so the helpers for orders and lines switch cached updates off for their write and on
 * again afterwards. What is stored is read by separate queries, which see the database and not
 * rows waiting in a cache.
 */
#pragma once
// The order window over a company folder with the catalogue's and the
// orders' tables: customers 1 (prints delivery notes), 2 (prints nothing)
// and 3 (walks in and pays cash), articles 10 and 11, the order counter at
// 100; helpers to store orders and lines, read what is stored, and type and
// click as a user.

#include "catalogusfixture.h"

#include "orders/invoer/onderhoudorders.h"
#include "orders/invoer/orderinvoer.h"
#include "orders/ordertables.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/dbcontrols.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

// On a company folder, or as OrderVensterFixtureOp<ServerBedrijfFixture> on
// a company of the test server.
template<class Basis>
class OrderVensterFixtureOp : public VensterFixture<TOnderhoudOrdersForm, CatalogusFixtureOp<Basis>> {
protected:
    using Venster = VensterFixture<TOnderhoudOrdersForm, CatalogusFixtureOp<Basis>>;
    using Venster::Bedrijf;
    using Venster::form;
    using Venster::voegToe;

    // Extends the base's registration instead of replacing it, so the catalogue's tables stay
    // available beside the order tables.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixtureOp<Basis>::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }
    void SetUp() override
    {
        Venster::SetUp();
        // A skip in the base's SetUp ends only that method. Without this check the seeding would
        // go on without a company set up.
        if (this->IsSkipped())
            return;
        // With the counter at 100 the first order reserved in a test gets 101.
        zetTeller(100);
        // 1 prints delivery notes, 2 prints nothing, 3 walks in and pays cash.
        klant(1, "Jansen", {{"AfleverBonKeuze", "J"}, {"BestelBonKeuze", "N"}, {"FaktuurKode", "1"}});
        klant(2, "Visser", {{"AfleverBonKeuze", "N"}, {"BestelBonKeuze", "N"}, {"FaktuurKode", "1"}});
        // The two J values replace the N that klant stores first for PassantKeuze and
        // KontantKeuze.
        klant(3, "Passant", {{"PassantKeuze", "J"}, {"KontantKeuze", "J"}, {"FaktuurKode", "0"}});
        voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", 10}, {"Omschrijving", "Brood"}, {"Verkoopprijs", 2.5}});
        voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", 11}, {"Omschrijving", "Taart"}, {"Verkoopprijs", 12.0}});
    }
    void TearDown() override
    {
        // A test may end halfway through an entry, so the window goes back to browsing before the
        // base takes it down. After a skipped SetUp there may be no form.
        if (form)
            form->Bewerking().ZetModus(bewerking::Modus::Bladeren);
        Venster::TearDown();
    }

    // Stores the common fields first, then finds the row again and writes meer over it, so meer
    // can both add fields and replace the ones given here.
    void klant(int nummer, const char *naam, std::initializer_list<std::pair<const char *, QVariant>> meer)
    {
        voegToe(*HoofdDataModule->DebiteurenTabel, {{"DebiteurNummer", nummer},
                                                    {"DebiteurNaam", QString::fromLatin1(naam)},
                                                    {"AfleverNaam", QString::fromLatin1(naam)},
                                                    {"AfleverStraatnaam", "Dorpsstraat"},
                                                    {"AfleverHuisnummer", "1"},
                                                    {"AfleverWoonplaats", "Utrecht"},
                                                    {"PassantKeuze", "N"},
                                                    {"KontantKeuze", "N"}});
        db::Table &t = *HoofdDataModule->DebiteurenTabel;
        t.open();
        // A failed ASSERT leaves only this helper; the caller goes on with the failure recorded.
        ASSERT_TRUE(t.findKey({nummer}));
        t.edit();
        for (const auto &[veld, waarde] : meer)
            t.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        t.post();
        t.close();
    }
    void order(int nummer, int klantNummer, int status, std::initializer_list<std::pair<const char *, QVariant>> meer = {})
    {
        db::Table &t = *HoofdDataModule->OrderHoofdgegevensTabel;
        // With the cache on, post would keep the row in memory and a query would not find it.
        t.setCachedUpdates(false);
        voegToe(t, {{"OrderNummer", nummer}, {"DebiteurNummer", klantNummer}, {"Status", status},
                    {"OrderDatum", QDate(2026, 12, 14)}, {"AfleverDatum", QDate(2026, 12, 15)},
                    {"ZarnDebiteurNaam", QStringLiteral("Klant %1").arg(klantNummer)}, {"FaktuurKode", "1"},
                    {"AfleverBonKeuze", "N"}, {"BestelBonKeuze", "N"}});
        t.open();
        t.findKey({nummer});
        t.edit();
        for (const auto &[veld, waarde] : meer)
            t.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        t.post();
        t.close();
        // Back to the cached mode in which the window holds a header until it is saved.
        t.setCachedUpdates(true);
    }
    // By default a line has status 2 and two pieces. The order header is not checked or made here.
    void regel(int order, int nummer, int artikel, const char *type, double prijs, int status = 2, double aantal = 2)
    {
        db::Table &t = *HoofdDataModule->OrderRegelgegevensTabel;
        t.setCachedUpdates(false);
        voegToe(t, {{"OrderNummer", order}, {"RegelNummer", nummer}, {"ArtikelKode", artikel},
                    {"Type", QString::fromLatin1(type)}, {"Aantal", aantal}, {"Prijs", prijs}, {"Status", status}});
        t.setCachedUpdates(true);
    }
    struct Deel {
        int volgNr;
        const char *artikel;
        double verhouding;
    };
    // A sorting of the given components, its total their ratios' sum.
    void sortering(int kode, std::initializer_list<Deel> delen)
    {
        // Added up while the components are stored, so the sorting's own row comes last: ratios 1
        // and 3 give a Totaal of 4.
        double totaal = 0;
        // A table of its own: the data module's is a detail of the sortings.
        db::Table regels(HoofdDataModule->ZarnDatabase, QStringLiteral("strign.DB"));
        for (const Deel &d : delen) {
            voegToe(regels, {{"SorteringKode", QString::number(kode)},
                             {"VolgNr", d.volgNr},
                             {"ArtikelKode", QString::fromLatin1(d.artikel)},
                             {"Verhouding", d.verhouding}});
            totaal += d.verhouding;
        }
        voegToe(*HoofdDataModule->SorteringenTabel, {{"Kode", QString::number(kode)}, {"Totaal", totaal}});
    }

    // What is stored, read by a query of its own.
    QVariant opgeslagen(const QString &sql)
    {
        db::Query q(HoofdDataModule->ZarnDatabase, sql);
        q.open();
        // Without a row the result is an invalid QVariant, and its toInt() is 0 as well; test
        // isValid() where the difference matters.
        return q.eof() ? QVariant() : q.field(0).value();
    }
    int teller()
    {
        // The counter is in the company list, a different database from the one opgeslagen reads.
        db::Query q(HoofdDataModule->ZarnBedrijfDatabase,
                    QStringLiteral("SELECT LaatsteOrderNummer FROM bdrksn WHERE Nummer = %1").arg(Bedrijf));
        q.open();
        return q.field(0).asInteger();
    }
    void zetTeller(int waarde)
    {
        db::Query q(HoofdDataModule->ZarnBedrijfDatabase,
                    QStringLiteral("UPDATE bdrksn SET LaatsteOrderNummer = %1 WHERE Nummer = %2").arg(waarde).arg(Bedrijf));
        q.execSql();
    }

    QLineEdit *edit(const char *naam) const { return this->template control<QLineEdit>(naam); }
    void klik(const char *naam) { this->click(form, naam); }
    void typ(const char *naam, const QString &tekst)
    {
        QLineEdit *e = edit(naam);
        e->setFocus();
        e->selectAll();
        // In a date field the selected text is deleted and the cursor put at the start, so that
        // the keys fill it from the first position.
        if (qobject_cast<controls::DateEdit *>(e)) {
            e->del();
            e->home(false);
        }
        QTest::keyClicks(e, tekst);
    }
    void kiesAB(const QString &tekst)
    {
        auto *c = this->template control<QComboBox>("OrdersVervoerComboBox");
        c->setFocus();
        // Typed into the box's line edit, which Qt provides only for an editable combo box.
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), tekst);
    }
    void hoofdStap() { QTest::mouseClick(this->template control<QToolButton>("HoofdNaarRegelsSpeedButton"), Qt::LeftButton); }
    // Browsing is the absence of both modes; a save or cancel that worked ends here.
    bool bladeren() const { return !form->InvoegModus && !form->WijzigModus; }
    QString status() const { return this->template control<QLabel>("OrderStatLabel")->text(); }
};

using OrderVensterFixture = OrderVensterFixtureOp<BedrijfFixture>;
