#pragma once
// The invoicing window over the invoicing company (FaktuurFixture): the
// customers 7 and 8, the last invoice number 500, orders of one line, and
// the steps of a user: typing into a field, choosing a combo item, pressing
// "Uitvoeren", reading the memo.
//
//   class Fakturering : public FaktureringFixture {};
//   TEST_F(Fakturering, ...) { Order(1, 7, "2"); open(); Kies("SoortVerwerkingComboBox", "Afdrukken"); Uitvoeren(); }

#include "faktuurfixture.h"
#include "keuzekit.h"
#include "peer.h"

#include "invoicing/fakturering.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

template<class Basis>
class FaktureringFixtureOp : public VensterFixture<TFaktureringForm, FaktuurFixtureOp<Basis>> {
protected:
    using Venster = VensterFixture<TFaktureringForm, FaktuurFixtureOp<Basis>>;
    using Venster::form;
    using Venster::klant;
    using Venster::bedrijf;
    using Venster::map;
    using Venster::voegToe;

    void SetUp() override
    {
        Venster::SetUp();
        if (this->IsSkipped())
            return;
        bedrijf("LaatsteFaktuurNummer", 500);
        klant(7);
        klant(8);
    }

    static void Order(int nummer, int klantNummer, const char *kode, int status = 2, QDate datum = QDate(2026, 12, 14))
    {
        db::Table h(HoofdDataModule->ZarnDatabase, QString::fromUtf8("ordhg.DB"));
        voegToe(h, {{"OrderNummer", nummer}, {"DebiteurNummer", klantNummer}, {"AfleverDatum", datum},
                    {"Status", status}, {"FaktuurKode", QString::fromUtf8(kode)}, {"KortingKeuze", "N"},
                    {"LumDebiteurNaam", QStringLiteral("Klant %1").arg(klantNummer)}});
        db::Table r(HoofdDataModule->ZarnDatabase, QString::fromUtf8("ordrg.DB"));
        voegToe(r, {{"OrderNummer", nummer}, {"RegelNummer", 1}, {"ArtikelKode", 10}, {"Status", status},
                    {"FaktuurNummer", 0}, {"Type", "N"}, {"BRCKode", "B"}, {"Aantal", 2.0}, {"Prijs", 1.5},
                    {"BTW", "L"}, {"ArtikelOmschrijving", "Brood"}, {"DebiteurNummer", klantNummer}});
    }
    // A second line (article 11) on order `nummer`.
    static void TweedeRegel(int nummer, int klantNummer, int status = 2)
    {
        db::Table r(HoofdDataModule->ZarnDatabase, QString::fromUtf8("ordrg.DB"));
        voegToe(r, {{"OrderNummer", nummer}, {"RegelNummer", 2}, {"ArtikelKode", 11}, {"Status", status},
                    {"FaktuurNummer", 0}, {"Type", "N"}, {"BRCKode", "B"}, {"Aantal", 1.0}, {"Prijs", 2.5},
                    {"BTW", "L"}, {"ArtikelOmschrijving", "Krentenbol"}, {"DebiteurNummer", klantNummer}});
    }
    // "order:status:number" of every line, by order.
    static QStringList Orders()
    {
        QStringList r;
        db::Query q(HoofdDataModule->ZarnDatabase,
                    QString::fromUtf8("SELECT h.OrderNummer AS o, h.Status AS s, l.FaktuurNummer AS f FROM ordhg h "
                      "JOIN ordrg l ON l.OrderNummer = h.OrderNummer ORDER BY h.OrderNummer"));
        for (q.open(); !q.eof(); q.next())
            r << QStringLiteral("%1:%2:%3").arg(q.fieldByName(QString::fromUtf8("o")).asInteger()).arg(q.fieldByName(QString::fromUtf8("s")).asInteger())
                     .arg(q.fieldByName(QString::fromUtf8("f")).asInteger());
        return r;
    }
    int Afdrukken() const { return int(QDir(map).entryList({QString::fromUtf8("*.txt")}, QDir::Files).size()); }

    // Types into a field as a user does: everything selected, then the text.
    void Typ(const char *naam, const QString &tekst)
    {
        auto *e = this->template control<QLineEdit>(naam);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
    }
    void Kies(const char *naam, const QString &tekst) { keuzekit::kies(this->template control<QComboBox>(naam), tekst); }
    void Uitvoeren() { this->click(form, "VerwerkenBitBtn"); }
    // A real print up to 15-12-2026, what was told before it forgotten.
    void DrukAf()
    {
        Typ("FakturerenTotEnMetMaskEdit", QString::fromUtf8("15-12-2026"));
        Kies("SoortVerwerkingComboBox", QString::fromUtf8("Afdrukken"));
        testenv::script().clear();
        Uitvoeren();
    }
    // Orders 1 and 2 of customer 7 and 3 of customer 8: another program
    // (user piet, the company opened at `plaats`) holding the header of 2 or
    // a line of 3 refuses the print, naming piet, before anything is moved
    // (`ookNiets` checks more of what must be as before); once it is let go
    // the same print prints every order.
    void WeigertWatEenAnderBewerkt(const QString &plaats, const std::function<void(const char *tabel)> &ookNiets = {})
    {
        const auto S = [](const char *t) { return QString::fromUtf8(t); };
        Order(1, 7, "2");
        Order(2, 7, "2");
        Order(3, 8, "2");
        this->open();
        const struct {
            const char *tabel, *order;
        } gevallen[] = {{"ordhg", "2"}, {"ordrg", "3"}};
        for (const auto &g : gevallen) {
            Peer piet;
            ASSERT_TRUE(piet.started()) << g.tabel;
            ASSERT_EQ(piet.ask(S("user piet")), S("ok"));
            ASSERT_EQ(piet.ask(S("db ") + plaats), S("ok"));
            ASSERT_EQ(piet.ask(S("edit %1 %2").arg(S(g.tabel), S(g.order))), S("ok")) << g.tabel;
            DrukAf();
            const QStringList gezegd = testenv::script().texts();
            ASSERT_EQ(gezegd.size(), 1) << g.tabel;
            EXPECT_TRUE(gezegd.front().contains(S("piet"))) << gezegd.front().toStdString();
            EXPECT_TRUE(gezegd.front().endsWith(S("Er is niets gewijzigd."))) << gezegd.front().toStdString();
            EXPECT_EQ(Orders(), QStringList({S("1:2:0"), S("2:2:0"), S("3:2:0")})) << g.tabel;
            db::Query q(HoofdDataModule->ZarnDatabase, S("SELECT COUNT(*) AS n FROM fkrvrzpo"));
            q.open();
            EXPECT_EQ(q.fieldByName(S("n")).asInteger(), 0) << g.tabel;
            if (ookNiets)
                ookNiets(g.tabel);
        }
        DrukAf();
        EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
        EXPECT_EQ(Orders(), QStringList({S("1:3:501"), S("2:3:501"), S("3:3:502")}));
    }
    QString Memo() { return this->template control<QPlainTextEdit>("ProcessMemo")->toPlainText(); }
};

using FaktureringFixture = FaktureringFixtureOp<BedrijfFixture>;
