/*
 * Gives the tests of the order lists their tables, two routes and short ways to insert rows and
 * fill in a dialog. Tabellen adds the order tables to those of the base and SetUp inserts the
 * routes. The Voeg overloads for an order and for a line both end in the general Voeg, which
 * builds one insert with bound values. A test inserts its rows, opens the dialog, sets the date
 * and runs it; Controles does the same for a series of wrong inputs that the dialogs with a number
 * range share.
 */
#pragma once
// A catalogue company with the real order tables and its routes, whose
// printed lists land as text in a capture folder, and one order-list dialog
// of type W on it. Orders and lines are put straight into the tables.

#include "lijstfixture.h"

#include "orders/ordertables.h"

#include <QDate>
#include <QRadioButton>
#include <QStringList>

#include <initializer_list>
#include <utility>

// The base depends on W, so its members are not found by their bare names here; that is why the
// code below writes this-> or names a class in front of them.
template<class W>
class OrderlijstFixture : public LijstFixture<W> {
protected:
    // A fixed day keeps the expected texts the same whenever the tests run. The dialogs start from
    // the current date, so a test that prints has to type this one.
    static inline const QDate Dag = QDate(2026, 12, 17);

    void Tabellen(core::TableCatalog &catalogus) override
    {
        // The override replaces the base's version, so the base's own tables are only registered
        // through this call.
        LijstFixture<W>::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }
    void SetUp() override
    {
        LijstFixture<W>::SetUp();
        // Orders are on route 1 unless a test says otherwise.
        Voeg("rts", {{"Kode", 1}, {"Omschrijving", "Noord"}});
        Voeg("rts", {{"Kode", 2}, {"Omschrijving", "Zuid"}});
    }

    using Waarden = std::initializer_list<std::pair<const char *, QVariant>>;
    // Fields, question marks and values grow together, so their order matches. The first route
    // gives INSERT INTO rts (Kode,Omschrijving) VALUES (?,?) with 1 and Noord bound. Table and
    // field names go into the statement as they are.
    static void Voeg(const char *tabel, Waarden waarden)
    {
        QStringList velden, vragen;
        QVariantList w;
        for (const auto &[veld, waarde] : waarden) {
            velden << QString::fromLatin1(veld);
            vragen << QStringLiteral("?");
            w << waarde;
        }
        HoofdDataModule->ZarnDatabase->execSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(QString::fromLatin1(tabel), velden.join(u','), vragen.join(u',')),
                                               w);
    }

    // Tests fill this by position, as in {5, 7, Dag, Dag, 1, 1, 2, 3}: order 5, customer 7, route
    // 2, sequence number 3. A new field therefore belongs at the end, or the existing rows shift.
    struct Order {
        int nummer;
        int klant = 1;
        QDate afleverDatum = Dag;
        QDate orderDatum = Dag.addDays(-1);
        int status = 1;
        double produktie = 1;
        int route = 1;
        int volgnummer = 1;
        const char *naam = "Bakkerij Jansen";
        const char *adres = "Dorpsstraat 1";
        const char *plaats = "Leiden";
        const char *locatie = "Kassa 1";
    };
    static void Voeg(const Order &o)
    {
        Voeg("ordhg", {{"OrderNummer", o.nummer}, {"DebiteurNummer", o.klant}, {"AfleverDatum", o.afleverDatum},
                       {"OrderDatum", o.orderDatum}, {"Status", o.status}, {"ProduktieNummer", o.produktie},
                       {"RouteKode", o.route}, {"RouteVolgnummer", o.volgnummer},
                       {"ZarnDebiteurNaam", QString::fromUtf8(o.naam)}, {"ZarnDebiteurAdres", QString::fromUtf8(o.adres)},
                       {"ZarnDebiteurWoonplaats", QString::fromUtf8(o.plaats)},
                       {"KassaLocatie", QString::fromUtf8(o.locatie)}});
    }
    // Also filled by position. The line has a delivery date of its own, apart from that of its
    // order, so a test can let the two differ.
    struct Regel {
        int order;
        int regel;
        int artikel = 10;
        const char *type = "N";
        const char *brc = "B";
        double aantal = 1;
        QDate afleverDatum = Dag;
        const char *omschrijving = "Wit brood";
        QVariant opmerking = QVariant();
    };
    static void Voeg(const Regel &r)
    {
        // The line status is fixed at 1; a test varies the status on the order.
        Voeg("ordrg", {{"OrderNummer", r.order}, {"RegelNummer", r.regel}, {"ArtikelKode", r.artikel},
                       {"Type", QString::fromLatin1(r.type)}, {"BRCKode", QString::fromLatin1(r.brc)},
                       {"Aantal", r.aantal}, {"AfleverDatum", r.afleverDatum}, {"Status", 1},
                       {"ArtikelOmschrijving", QString::fromUtf8(r.omschrijving)}, {"Opmerking", r.opmerking}});
    }

    // Types the date and leaves it, as a user does.
    void datum(const char *naam, const QString &tekst)
    {
        this->typ(naam, tekst);
        // Tab takes the focus away, so whatever the dialog does on leaving the date field happens
        // before the run.
        QTest::keyClick(this->edit(naam), Qt::Key_Tab);
    }
    // The checks of a dialog with a range of whole numbers ("artikelnummer",
    // "routenummer"), a production number and a delivery date, in order,
    // each an error with the focus on its field; nothing is printed. A text
    // that the keys would not let in is pasted.
    void Controles(const char *van, const char *tot, const char *wat)
    {
        const QString w = QString::fromLatin1(wat);
        const QString datumFout =
            QStringLiteral("De door u opgegeven afleverdatum is onjuist.\rHet formaat is DD-MM-YYYY (b.v. 31-12-2000).");
        // Each row names the one message expected. In the first row both ends of the range are
        // empty and only the start is reported, which fixes the order of the checks. 31-02-2026
        // has the right form but is no day of the calendar.
        const struct {
            const char *van, *tot, *produktie, *datum;
            bool plakken;
            QString melding;
            const char *focus;
        } gevallen[] = {
            {"", "", "1", "17-12-2026", false, QStringLiteral("U heeft niet opgegeven vanaf welk %1\ru wilt afdrukken.").arg(w), van},
            {"1", "", "1", "17-12-2026", false,
             QStringLiteral("U heeft niet opgegeven tot en met welk %1\ru wilt afdrukken.").arg(w), tot},
            {"99999999999", "5", "1", "17-12-2026", false,
             QStringLiteral("De waarde vanaf welk %1\ru wilt afdrukken is onjuist.").arg(w), van},
            {"1", "5x", "1", "17-12-2026", true,
             QStringLiteral("De waarde tot en met welk %1\ru wilt afdrukken is onjuist.").arg(w), tot},
            {"1", "5", "", "17-12-2026", false, QStringLiteral("De door u opgegeven produktie-nummer is onjuist."),
             "ProduktieNummerEdit"},
            {"1", "5", "1", "31-02-2026", false, datumFout, "AfleverdatumEdit"},
            {"1", "5", "1", "", false, datumFout, "AfleverdatumEdit"},
        };
        for (const auto &g : gevallen) {
            this->open();
            this->typ(van, QString::fromLatin1(g.van));
            // setText bypasses the key events, so 5x arrives whole; typed, the x would be kept out
            // and 5 is a valid end of the range.
            if (g.plakken)
                this->edit(tot)->setText(QString::fromLatin1(g.tot));
            else
                this->typ(tot, QString::fromLatin1(g.tot));
            this->typ("ProduktieNummerEdit", QString::fromLatin1(g.produktie));
            this->typ("AfleverdatumEdit", QString::fromLatin1(g.datum));
            this->uitvoeren();
            EXPECT_TRUE(CatalogusFixture::FoutGemeld(g.melding)) << g.melding.toStdString();
            EXPECT_EQ(this->focus(), QString::fromLatin1(g.focus)) << g.melding.toStdString();
            this->form->close();
            BedrijfFixture::settle();
        }
        // Covers all the cases above at once, as the prints of the whole test are counted.
        EXPECT_TRUE(this->afdrukken().isEmpty());
    }
    // The word template is needed because control is a member template of a base that depends on
    // W; without it the < would be read as less than.
    void naarScherm() { QTest::mouseClick(this->template control<QRadioButton>("SchermRadioButton"), Qt::LeftButton); }
};
