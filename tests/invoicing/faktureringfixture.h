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

#include "invoicing/fakturering.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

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
    QString Memo() { return this->template control<QPlainTextEdit>("ProcessMemo")->toPlainText(); }
};

using FaktureringFixture = FaktureringFixtureOp<BedrijfFixture>;
