// "Verwerken" and "Opschonen" on the invoicing window as a user drives them:
// printed orders move to 4 and are posted, the bookkeeping program gets them
// after the run (and when the window opens) while the link is active, an
// invoice date that is no date is refused then, a failing kind changes
// nothing and says so, and the clean-up with and without its check box.

#include "faktureringfixture.h"

#include "core/tabellen/tabelcatalogus.h"
#include "invoicing/invoicetables.h"
#include "platform/db/fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// The tests share one order of steps: seed the orders, call Koppeling() when the link is wanted,
// then open() the window and drive its controls. Results are read back from the tables and the
// memo, so a test covers the whole path from click to stored row.
class Verwerking : public FaktureringFixture {
protected:
    // Set by Koppeling() and read by Lum(), so Lum() has a folder to open only in a test that
    // called Koppeling() first.
    QString lumMap;

    // An order printed under `faktuur`, in status 3 (or `status`).
    static void Gedrukt(int order, int klant, const char *kode, int faktuur, int status = 3,
                        QDate datum = QDate(2026, 12, 14))
    {
        Order(order, klant, kode, status, datum);
        // The invoice number is written in a second step because Order() takes none; orders made
        // with Order() alone show up with invoice 0, as in "5:2:0".
        HoofdDataModule->ZarnDatabase->execSql(S("UPDATE ordrg SET FaktuurNummer = ? WHERE OrderNummer = ?"),
                                               {faktuur, order});
    }
    // The bookkeeping folder of the company with its transfer tables, and
    // the accounts in the company constants: the link is active.
    void Koppeling(bool doorbDebZonderVreemdeValuta = false)
    {
        // The alias gets Data/Default while the tables go into the sibling folder named after
        // Bedrijf. Rows found through lumMap therefore also prove that the transfer chose the
        // company's folder and not the one the alias names.
        const QString root = testenv::freshDir(S("lum"));
        lumMap = QDir(root).filePath(QStringLiteral("Data/%1").arg(Bedrijf));
        QDir().mkpath(lumMap);
        HoofdDataModule->ZarnSession->aliases().setPath(S("Lum"), root + S("/Data/Default"));
        core::TableCatalog catalogus;
        invoicing::registerInvoiceTables(catalogus);
        db::Database d(HoofdDataModule->ZarnSession, S("LumOpbouw"));
        d.setPath(lumMap);
        d.open();
        // A copy of the catalogue's definition, so a field can be taken out here without changing
        // the catalogue. Without BedrVreemdeVal the table exists but cannot take a complete
        // customer row, which makes the transfer fail.
        db::TableDef deb = *catalogus.table(S("DoorbDeb"));
        if (doorbDebZonderVreemdeValuta)
            deb.fields.removeIf([](const db::FieldDef &f) { return f.name == QLatin1String("BedrVreemdeVal"); });
        d.createTable(deb);
        d.createTable(*catalogus.table(S("DoorbGbr")));
        d.close();
        // No turnover account is set here, which is why the net amount is expected on 89999 with
        // the text "onbekende omz.rek.".
        bedrijf("GBNummerKas", 1000);
        bedrijf("GBNummerBTWHoog", 1510);
        bedrijf("GBNummerBTWLaag", 1520);
    }
    // Every row of a query as "a|b|c", on the company or the bookkeeping folder.
    static QStringList Rijen(db::Database *d, const QString &sql)
    {
        // Values are copied out as text, so the list outlives the query and its connection. No
        // rows gives an empty list. Rows keep the order of the query, hence the ORDER BY wherever
        // several are compared.
        QStringList r;
        db::Query q(d, sql);
        for (q.open(); !q.eof(); q.next()) {
            QStringList v;
            for (int i = 0; i < q.fieldCount(); ++i)
                v << q.field(i).asString();
            r << v.join(u'|');
        }
        return r;
    }
    static QStringList Rijen(const QString &sql) { return Rijen(HoofdDataModule->ZarnDatabase, sql); }
    QStringList Lum(const QString &sql)
    {
        // Opens its own connection for each call, apart from the one the window uses, and so reads
        // what the run has really stored in the folder.
        db::Database d(HoofdDataModule->ZarnSession, S("LumLezen"));
        d.setPath(lumMap);
        d.open();
        return Rijen(&d, sql);
    }
    // Splitting an empty memo still gives one empty string, so first() and last() always have an
    // element, but an empty memo has to be tested with Memo() itself.
    QStringList MemoRegels() { return Memo().split(u'\n'); }
    // Needs an open window. The cutoff of 15-12 takes in the default order date of 14-12, and the
    // invoice date of 16-12 differs from both, so a posted row shows which of the dates was used.
    void Verwerken()
    {
        Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
        Typ("FaktuurdatumMaskEdit", S("16-12-2026"));
        Kies("SoortVerwerkingComboBox", S("Verwerken"));
        Uitvoeren();
    }
};

TEST_F(Verwerking, ProcessingMovesThePrintedOrdersAndPostsThem)
{
    Gedrukt(1, 7, "2", 501);
    Gedrukt(2, 8, "3", 502);
    // Dated one day past the cutoff of 15-12, so it has to stay in status 3 while the other two
    // move on.
    Gedrukt(3, 8, "1", 503, 3, QDate(2026, 12, 16)); // after the cutoff
    open();
    Verwerken();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Orders(), QStringList({S("1:4:501"), S("2:4:502"), S("3:3:503")}));
    const QStringList memo = MemoRegels();
    const QString streep(89, u'-');
    EXPECT_EQ(memo, QStringList({S("Verwerken faktuur -> 501"), S("Einde"), streep,
                                 S("Verwerken v.d. verzamelfakturen"), S("per klant per order"), S(" "), S(" "),
                                 S("Verwerken faktuur -> 502"), S("Einde"), streep,
                                 S("Verwerken v.d. verzamelfakturen"), S("per klant per artikel"), S(" "), S(" ")}));
    // 2 x 1,50 at the low rate of 9 %.
    EXPECT_EQ(Rijen(S("SELECT FaktuurNummer, DebiteurNummer, DebiteurNaam, BedragNetto, BedragBTWLaag, BedragBruto, "
                      "FaktuurDatum FROM ftrrgr ORDER BY FaktuurNummer")),
              QStringList({S("501|7|Klant 7|3|0,27|3,27|16-12-2026"), S("502|8|Klant 8|3|0,27|3,27|16-12-2026")}));
    EXPECT_EQ(Rijen(S("SELECT DebiteurNummer, Datum, DebiteurNaam, Aantal, Bedrag FROM omzstat "
                      "ORDER BY DebiteurNummer")),
              QStringList({S("7|16-12-2026|Klant 7|2|3"), S("8|16-12-2026|Klant 8|2|3")}));
    // Without the link nothing waits for the bookkeeping program.
    EXPECT_TRUE(Rijen(S("SELECT * FROM fkrlum")).isEmpty());

    // A second press finds nothing to process.
    Uitvoeren();
    // Orders 1 and 2 are in status 4 by now and order 3 is still past the cutoff, so the memo
    // keeps its 14 lines and no invoice is posted twice.
    EXPECT_EQ(MemoRegels().size(), memo.size());
    EXPECT_EQ(Rijen(S("SELECT COUNT(*) FROM ftrrgr")), QStringList({S("2")}));
}

TEST_F(Verwerking, WithTheLinkTheOrdersReachTheBookkeepingProgramAfterTheRun)
{
    Koppeling();
    Gedrukt(1, 7, "2", 501);
    // Same invoice as order 1, so the amounts add up: net 2 x 3 = 6, low rate 0,54, gross 6,54.
    // The customer table gets one row for the invoice, DoorbFkt one for each order.
    Gedrukt(2, 7, "2", 501);
    open();
    EXPECT_TRUE(control<QLabel>("LumConnectionLabel")->isVisible());
    Verwerken();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Orders(), QStringList({S("1:4:501"), S("2:4:501")}));
    EXPECT_EQ(Lum(S("SELECT Faktnr, Debnr, FaktDatum, periode, jaar, Naam, BedrExclBtw, BTWL, BedrInclBtw, "
                    "BedrVreemdeVal FROM DoorbDeb")),
              QStringList({S("501|7|16-12-2026|12|2026|Klant 7|6|0,54|6,54|6,54")}));
    // The entry balances: 6,54 debit on the cash account against 0,54 tax plus 6 turnover on the
    // credit side.
    EXPECT_EQ(Lum(S("SELECT rekeningnummer, Omschrijving, Bedrag, Type FROM DoorbGbr ORDER BY rekeningnummer")),
              QStringList({S("1000|Fakturering|6,54|D"), S("1520|Fakturering|0,54|C"),
                           S("89999|Fakturering (onbekende omz.rek.)|6|C")}));
    EXPECT_EQ(Lum(S("SELECT Faktnr, OrderNummer FROM DoorbFkt ORDER BY OrderNummer")),
              QStringList({S("501|1"), S("501|2")}));
    // An empty fkrlum shows that the waiting rows are removed once they have gone over; left
    // behind, they could be sent again.
    EXPECT_TRUE(Rijen(S("SELECT * FROM fkrlum")).isEmpty());
}

TEST_F(Verwerking, WithTheLinkAnInvoiceDateThatIsNoDateIsRefused)
{
    Koppeling();
    Gedrukt(1, 7, "2", 501);
    open();
    // The steps are written out because Verwerken() would type a valid invoice date.
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Typ("FaktuurdatumMaskEdit", S("geen"));
    Kies("SoortVerwerkingComboBox", S("Verwerken"));
    Uitvoeren();
    EXPECT_EQ(texts(), QStringList({S("U heeft een onjuiste waarde ingevuld voor \"Faktuurdatum\"")}));
    // The focus returns to the field that has to be corrected, and the order keeps status 3.
    EXPECT_EQ(form->focusWidget(), control("FaktuurdatumMaskEdit"));
    EXPECT_EQ(Orders(), QStringList({S("1:3:501")}));
}

TEST_F(Verwerking, OrdersLeftInTheOutboxGoWhenTheWindowOpensAndAFailureIsTold)
{
    Koppeling(true);
    Gedrukt(1, 7, "2", 501);
    open();
    Verwerken();
    // The bookkeeping program's customer table lacks a field: the orders
    // are processed, the transfer waits.
    EXPECT_EQ(Orders(), QStringList({S("1:4:501")}));
    // Only the start and the end of the line are fixed; the error text between them comes from the
    // failure itself.
    const QString laatste = MemoRegels().last();
    EXPECT_TRUE(laatste.startsWith(S("Overboeken naar LUM is niet gelukt: "))) << laatste.toStdString();
    EXPECT_TRUE(laatste.endsWith(S("; het wordt bij de volgende verwerking opnieuw geprobeerd.")))
        << laatste.toStdString();
    EXPECT_EQ(Rijen(S("SELECT COUNT(*) FROM fkrlum")), QStringList({S("4")}));
    // DoorbFkt is not the table with the missing field, yet it must be empty too: a failed
    // transfer leaves no order marked as sent.
    EXPECT_TRUE(Lum(S("SELECT * FROM DoorbFkt")).isEmpty());
    // The window has to be closed first, because the second attempt is made when a window opens.
    dlg::done(form, dlg::mrCancel);
    settle();

    // Mended: the next time the window opens the outbox goes over.
    {
        db::Database d(HoofdDataModule->ZarnSession, S("LumHerstel"));
        d.setPath(lumMap);
        d.open();
        // Puts back the column that Koppeling(true) left out. The block ends this connection
        // before the window opens again.
        d.execSql(S("ALTER TABLE DoorbDeb ADD COLUMN BedrVreemdeVal REAL"));
    }
    open();
    // A transfer on opening that succeeds writes nothing to the memo.
    EXPECT_TRUE(Memo().isEmpty()) << Memo().toStdString();
    EXPECT_EQ(Lum(S("SELECT Faktnr, BedrInclBtw, BedrVreemdeVal FROM DoorbDeb")), QStringList({S("501|3,27|3,27")}));
    EXPECT_EQ(Lum(S("SELECT Faktnr, OrderNummer FROM DoorbFkt")), QStringList({S("501|1")}));
    EXPECT_TRUE(Rijen(S("SELECT * FROM fkrlum")).isEmpty());
}

TEST_F(Verwerking, AFailingKindShowsTheErrorAndChangesNothing)
{
    Gedrukt(1, 7, "2", 501);
    // Dropping the turnover table makes the run fail on a table it needs. Both the order status
    // and ftrrgr are checked afterwards, since a run that was only partly undone would show in one
    // of them.
    HoofdDataModule->ZarnDatabase->dropTable(S("omzstat"));
    open();
    Verwerken();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(MemoRegels().last(), S("Verwerken afgebroken: er is niets gewijzigd."));
    EXPECT_EQ(Orders(), QStringList({S("1:3:501")}));
    EXPECT_TRUE(Rijen(S("SELECT * FROM ftrrgr")).isEmpty());
}

TEST_F(Verwerking, CleanUpWithItsCheckBoxAlsoRemovesTheOrdersWithoutInvoice)
{
    Gedrukt(1, 7, "2", 501, 4);
    // Orders 1 and 2 belong to customer 7, as does order 3. If the clean-up counted them as well,
    // customer 7 would end above the expected 2|3.
    Gedrukt(2, 7, "1", 502, 9);
    Order(3, 7, "0", 3);
    Order(4, 8, "", 3);
    // An empty invoice code counts as no invoice, just like "0".
    Order(5, 8, "0", 2);                           // not yet delivered: stays
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Typ("FaktuurdatumMaskEdit", S("17-12-2026"));
    Kies("SoortVerwerkingComboBox", S("Opschonen"));
    // The box is already ticked when the window opens, so this test leaves it alone.
    ASSERT_TRUE(control<QCheckBox>("OpschonenCheckBox")->isChecked());
    Uitvoeren();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Orders(), QStringList({S("5:2:0")}));
    const QString streep(89, u'-');
    // The memo also fixes the sequence: code 1 first, then code 2, and the orders without invoice
    // last.
    EXPECT_EQ(MemoRegels(), QStringList({S("Opschonen faktuur -> 502"), streep, S("Opschonen v.d. weekfakturen"),
                                         S(" "), S(" "), S("Opschonen faktuur -> 501"), streep,
                                         S("Opschonen v.d. verzamelfakturen"), S("per klant per order"), S(" "),
                                         S(" "), S("Opschonen en verwerken van order -> 4"),
                                         S("Opschonen en verwerken van order -> 3"), streep,
                                         S("Opschonen v.d. orders"), S("met faktuurkode = 0"), S(" "), S(" ")}));
    // Only the orders without invoice are counted, on the date typed.
    EXPECT_EQ(Rijen(S("SELECT DebiteurNummer, Datum, Aantal, Bedrag FROM omzstat ORDER BY DebiteurNummer")),
              QStringList({S("7|17-12-2026|2|3"), S("8|17-12-2026|2|3")}));
    EXPECT_EQ(control<QProgressBar>("ProgressBar")->value(), 0);
}

TEST_F(Verwerking, CleanUpWithoutItsCheckBoxLeavesTheOrdersWithoutInvoice)
{
    Gedrukt(1, 7, "2", 501, 4);
    Order(3, 7, "0", 3);
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Kies("SoortVerwerkingComboBox", S("Opschonen"));
    auto *box = control<QCheckBox>("OpschonenCheckBox");
    box->setFocus();
    // The space bar toggles a check box only while it has the focus, hence setFocus() first.
    QTest::keyClick(box, Qt::Key_Space);
    ASSERT_FALSE(box->isChecked());
    Uitvoeren();
    EXPECT_EQ(Orders(), QStringList({S("3:3:0")}));
    // Order 3 was not processed, and the removed order 1 adds no turnover, so the table stays
    // empty.
    EXPECT_TRUE(Rijen(S("SELECT * FROM omzstat")).isEmpty());
}

TEST_F(Verwerking, CleanUpOfOrdersWithoutInvoiceRunsAlsoWithoutProcessedOrders)
{
    // Status 9 instead of 3: an order without invoice is cleaned up from there too. With no
    // invoices to remove, its line is the first in the memo.
    Order(3, 7, "0", 9);
    open();
    Typ("FakturerenTotEnMetMaskEdit", S("15-12-2026"));
    Kies("SoortVerwerkingComboBox", S("Opschonen"));
    Uitvoeren();
    EXPECT_TRUE(Orders().isEmpty());
    EXPECT_EQ(MemoRegels().first(), S("Opschonen en verwerken van order -> 3"));
}

// The buttons stay where the user found them: choosing a run kind only
// shows or hides the clean-up check box and its label, and an active
// bookkeeping link only shows its label.
TEST_F(Verwerking, TheControlsStayWhereTheyAreWhateverTheKindOrTheLink)
{
    auto plekken = [this] {
        // Pending layout work has to finish before measuring, or old positions would be compared.
        settle();
        QStringList r;
        for (const char *naam : {"VerwerkenBitBtn", "AfsluitenBitBtn", "DebiteurVanEdit", "SoortVerwerkingComboBox",
                                 "ProcessMemo"}) {
            const QWidget *w = control(naam);
            // Mapped to the form, so a control inside a panel also shows a shift when the panel
            // itself moves.
            const QRect g(w->mapTo(form, QPoint(0, 0)), w->size());
            r << QStringLiteral("%1 %2,%3 %4x%5").arg(QString::fromLatin1(naam)).arg(g.x()).arg(g.y()).arg(g.width())
                     .arg(g.height());
        }
        return r;
    };
    open();
    const QStringList eerst = plekken();
    // "Opschonen" comes twice, so the check box is shown, hidden and shown again; a layout that
    // does not return to its place is caught.
    for (const QString &soort : {S("Opschonen"), S("Verwerken"), S("Opschonen"), S("Kopieen verwerkte"),
                                 S("Concept bekijken")}) {
        Kies("SoortVerwerkingComboBox", soort);
        EXPECT_EQ(control("OpschonenCheckBox")->isVisible(), soort == S("Opschonen"));
        EXPECT_EQ(plekken(), eerst) << soort.toStdString();
    }
    dlg::done(form, dlg::mrCancel);
    settle();

    Koppeling();
    open();
    EXPECT_TRUE(control<QLabel>("LumConnectionLabel")->isVisible());
    // Compared with the positions from the first window, which was opened without the link.
    EXPECT_EQ(plekken(), eerst);
    Kies("SoortVerwerkingComboBox", S("Opschonen"));
    EXPECT_EQ(plekken(), eerst);
}

} // namespace
