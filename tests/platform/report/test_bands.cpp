// A small report printed to text: band order, groups on new pages, sums per
// group and per report, page numbers, formats, stretching and suppressed
// bands, sub-details.

#include "platform/report/report.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Two customers with a few lines each, in customer order.
ListCursor orders()
{
    // Rows with the same Klant stand next to each other, so the two keys give two groups. The
    // amounts try the number format as well: 1234.5 needs a thousands separator, 0.75 a leading
    // zero. They add up to 1235.25 for customer 1, 12.00 for customer 2 and 1247.25 in all.
    return ListCursor({QStringLiteral("Klant"), QStringLiteral("Naam"), QStringLiteral("Artikel"),
                       QStringLiteral("Bedrag"), QStringLiteral("Datum")},
                      {
                          {1, "Bakker", "Brood", 1234.5, QDate(2024, 3, 1)},
                          {1, "Bakker", "Krentenbol", 0.75, QDate(2024, 3, 2)},
                          {2, "Visser", "Taart", 12.0, QDate(2024, 3, 3)},
                      });
}

// Sizes are in mm. The top is always 0, so elements placed with this sit at the top edge of their
// band, side by side by x.
QRectF at(double x, double w = 40) { return QRectF(x, 0, w, 5); }

// The list layout most reports use: header with title, groups per customer
// on a new page, sums per customer and in total, footer with page number.
struct ListReport {
    // Declared before the report, which is given a pointer to it: members are destroyed in reverse
    // order, so the cursor outlives the report. A copy of this struct would still point at the
    // cursor of the original.
    ListCursor data = orders();
    Report r;
    Group *group = nullptr;
    ListReport()
    {
        r.setDataSet(&data);
        // 25 mm above and below; the tests work out the positions of header and footer from it.
        r.setMargins(10, 25, 10, 25);
        Band *ph = r.addBand(BandType::PageHeader, QStringLiteral("PageHeader"), 10);
        ph->addLabel(QStringLiteral("Titel"), QStringLiteral("Overzicht"), at(0));
        Band *ch = r.addBand(BandType::ColumnHeader, QStringLiteral("Kolommen"), 5);
        ch->addLabel(QStringLiteral("K1"), QStringLiteral("Artikel"), at(0));
        ch->addLabel(QStringLiteral("K2"), QStringLiteral("Bedrag"), at(60));
        group = r.addGroup(QStringLiteral("KlantKop"), QStringLiteral("Klant"), 6);
        // The first group starts on the page that is open already, so two customers give two pages
        // and no blank one in front.
        group->header()->setForceNewPage(true);
        group->header()->addField(QStringLiteral("Nr"), QStringLiteral("Klant"), at(0, 10));
        group->header()->addField(QStringLiteral("Naam"), QStringLiteral("Naam"), at(20));
        Band *d = r.addBand(BandType::Detail, QStringLiteral("Regel"), 5);
        d->addField(QStringLiteral("Art"), QStringLiteral("Artikel"), at(0));
        // The pattern is written with a comma for thousands and a point for decimals, but the
        // output has them the Dutch way round: 1234.5 prints as 1.234,50.
        d->addField(QStringLiteral("Bedr"), QStringLiteral("Bedrag"), at(60), QStringLiteral("#,###0.00"));
        d->addField(QStringLiteral("Dat"), QStringLiteral("Datum"), at(110), QStringLiteral("dd-mm-yyyy"));
        Band *gf = group->addFooter(QStringLiteral("KlantVoet"), 6);
        gf->addLabel(QStringLiteral("T"), QStringLiteral("Totaal klant"), at(0));
        // Starts again after each print, which is the default for a sum: the second customer's
        // footer shows 12,00 and not 1.247,25.
        gf->addSum(QStringLiteral("Som"), QStringLiteral("Bedrag"), at(60), QStringLiteral("#,###0.00"));
        Band *s = r.addBand(BandType::Summary, QStringLiteral("Eind"), 6);
        s->addLabel(QStringLiteral("T"), QStringLiteral("Totaal"), at(0));
        // Adds up the same column over both customers, 1235.25 + 12.00 = 1247.25, and keeps its
        // value after printing.
        s->addSum(QStringLiteral("Som"), QStringLiteral("Bedrag"), at(60), QStringLiteral("#,###0.00"))
            ->setResetAfterPrint(false);
        Band *pf = r.addBand(BandType::PageFooter, QStringLiteral("PageFooter"), 8);
        // The last argument is put in front of the number as it stands; the tests expect both of
        // its spaces.
        pf->addSysData(QStringLiteral("Pagina"), SysData::PageNumber, at(80), QStringLiteral("Pagina  "));
    }
};

// Names in the order in which the page holds its bands, so that one comparison checks both which
// bands printed and their sequence.
QStringList bandNames(const Page &p)
{
    QStringList out;
    for (const PrintedBand &b : p.bands)
        out << b.name;
    return out;
}

} // namespace

// The full layout on three rows: the page break comes from the change of customer, not from lack
// of room.
TEST(ReportBands, BandsInOrderWithGroupPagesSumsAndPageNumbers)
{
    ListReport lr;
    ASSERT_NE(lr.r.prepare(), nullptr);
    ASSERT_EQ(lr.r.pageCount(), 2);
    const Page &p1 = lr.r.pages()[0];
    const Page &p2 = lr.r.pages()[1];
    EXPECT_EQ(bandNames(p1), QStringList({"PageHeader", "Kolommen", "KlantKop", "Regel", "Regel", "KlantVoet",
                                          "PageFooter"}));
    // The summary follows the last group footer on the same page, ahead of the page footer; it
    // does not start a page.
    EXPECT_EQ(bandNames(p2), QStringList({"PageHeader", "Kolommen", "KlantKop", "Regel", "KlantVoet", "Eind",
                                          "PageFooter"}));
    // The text of a band is its element texts joined by tabs, in the order in which the elements
    // were added to the band.
    EXPECT_EQ(p1.bands[2].text(), "1\tBakker");
    EXPECT_EQ(p1.bands[3].text(), "Brood\t1.234,50\t01-03-2024");
    EXPECT_EQ(p1.bands[4].text(), "Krentenbol\t0,75\t02-03-2024");
    EXPECT_EQ(p1.bands[5].text(), "Totaal klant\t1.235,25");
    EXPECT_EQ(p1.bands[6].text(), "Pagina  1");
    EXPECT_EQ(p2.bands[2].text(), "2\tVisser");
    EXPECT_EQ(p2.bands[4].text(), "Totaal klant\t12,00");
    EXPECT_EQ(p2.bands[5].text(), "Totaal\t1.247,25");
    EXPECT_EQ(p2.bands[6].text(), "Pagina  2");
    // The footer sits at the foot of the page: 297 - 25 - 8.
    EXPECT_DOUBLE_EQ(p1.bands[6].top, 264.0);
    // The first band starts at the top margin, so positions count from the edge of the paper and
    // not from the printable area.
    EXPECT_DOUBLE_EQ(p1.bands[0].top, 25.0);
}

// Runs one report twice. Without rows there are no pages at all; with printIfEmpty there is one
// page with the page bands, the column header and the summary, but no group or detail band.
TEST(ReportBands, EmptyDataPrintsNothingUnlessAsked)
{
    ListReport lr;
    lr.data.clear();
    lr.r.prepare();
    EXPECT_EQ(lr.r.pageCount(), 0);
    lr.r.printIfEmpty = true;
    // The option is read during the run, so it takes effect with a new prepare(), which builds the
    // pages afresh.
    lr.r.prepare();
    ASSERT_EQ(lr.r.pageCount(), 1);
    EXPECT_EQ(bandNames(lr.r.pages()[0]), QStringList({"PageHeader", "Kolommen", "Eind", "PageFooter"}));
}

// Each option drops one band on one page. The column header still prints on page 1 and so becomes
// its first band; page 2 then ends with the summary.
TEST(ReportBands, FirstPageHeaderAndLastPageFooterOptions)
{
    ListReport lr;
    lr.r.firstPageHeader = false;
    lr.r.lastPageFooter = false;
    lr.r.prepare();
    ASSERT_EQ(lr.r.pageCount(), 2);
    EXPECT_EQ(lr.r.pages()[0].bands.first().name, "Kolommen");
    EXPECT_EQ(lr.r.pages()[0].bands.last().name, "PageFooter");
    EXPECT_EQ(lr.r.pages()[1].bands.first().name, "PageHeader");
    EXPECT_EQ(lr.r.pages()[1].bands.last().name, "Eind");
}

TEST(ReportBands, OverflowStartsNewPageWithHeaderAndFooter)
{
    ListCursor data({QStringLiteral("N")}, {});
    // With 50 rows a page, 100 rows fill both pages to the last millimetre: a row that fits
    // exactly must not be pushed on, or there would be a third page.
    for (int i = 1; i <= 100; ++i)
        data.addRow({i});
    Report r;
    r.setDataSet(&data);
    r.setMargins(10, 10, 10, 10);
    r.addBand(BandType::PageHeader, QStringLiteral("Kop"), 20)->addLabel("t", "Kop", at(0));
    r.addBand(BandType::Detail, QStringLiteral("Regel"), 5)->addField("n", "N", at(0));
    r.addBand(BandType::PageFooter, QStringLiteral("Voet"), 7)->addSysData("p", SysData::PageNumber, at(0), "Pagina ");
    r.prepare();
    // 297 - 10 - 10 - 20 - 7 = 250 mm of body: 50 rows a page.
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_EQ(r.pages()[0].bandsNamed("Regel").size(), 50);
    EXPECT_EQ(r.pages()[1].bandsNamed("Regel").first()->text(), "51");
    EXPECT_EQ(r.pages()[1].bandsNamed("Voet").first()->text(), "Pagina 2");
}

TEST(ReportBands, A6LandscapeAndSuppressedBandsAndHooks)
{
    ListCursor data({QStringLiteral("Aantal"), QStringLiteral("Tekst")},
                    {{0, "a"}, {3, "b"}, {5, "c"}});
    Report r;
    r.setPageSize(QPageSize::A6);
    r.setOrientation(QPageLayout::Landscape);
    // A6 is 105 by 148 mm upright; landscape swaps the two. The tolerance leaves room for rounding
    // in the conversion of paper sizes.
    EXPECT_NEAR(r.paperWidth(), 148.0, 0.5);
    EXPECT_NEAR(r.paperHeight(), 105.0, 0.5);
    r.setDataSet(&data);
    Band *d = r.addBand(BandType::Detail, QStringLiteral("Regel"), 5);
    d->addField("t", "Tekst", at(0));
    // Returning false leaves the band out for this row, so row "a" with amount 0 gives no line.
    d->beforePrint([&](Band &) { return data.value("Aantal").toInt() != 0; });
    // The hooks below hold this by reference, so it has to live until prepare() is done.
    double carried = 0;
    // Called as the element prints, with the text already made from the value. The hook may
    // replace that text, here 3 by [3], and adds the row's amount to the total on the way: 3 + 5 =
    // 8.
    d->addField("a", "Aantal", at(50))->onPrint([&](Element &, QString &text) {
        carried += data.value("Aantal").toDouble();
        text = QStringLiteral("[") + text + QStringLiteral("]");
    });
    Band *s = r.addBand(BandType::Summary, QStringLiteral("Som"), 5);
    // The function is called when the summary prints, after the last detail, so it sees the
    // finished total. It has a format and gives 8,00; the sum next to it has none and gives 8.
    s->addExpression("c", [&] { return carried; }, at(0), "0.00");
    s->addSum("n", "Aantal", at(50));
    r.prepare();
    ASSERT_EQ(r.pageCount(), 1);
    // Bands are separated by newlines and elements by tabs. The suppressed row leaves no empty
    // line.
    EXPECT_EQ(r.text(), "b\t[3]\nc\t[5]\n8,00\t8");
}

TEST(ReportBands, StretchingBandGrowsWithItsText)
{
    // 20 characters repeated 30 times make 600, far more than one line of a 60 mm field can hold.
    const QString longText = QStringLiteral("een lange opmerking ").repeated(30);
    ListCursor data({QStringLiteral("Opmerking")}, {{QStringLiteral("kort")}, {longText}});
    Report r;
    r.setDataSet(&data);
    Band *d = r.addBand(BandType::Detail, QStringLiteral("Regel"), 5);
    d->addField("o", "Opmerking", QRectF(0, 0, 60, 5))->setAutoStretch();
    r.prepare();
    const auto bands = r.pages()[0].bandsNamed("Regel");
    ASSERT_EQ(bands.size(), 2);
    // The declared height is a minimum: a short text does not shrink or stretch the band.
    EXPECT_DOUBLE_EQ(bands[0]->height, 5.0);
    // Only a lower bound, as the exact height depends on the font with which the text is wrapped.
    EXPECT_GT(bands[1]->height, 20.0);
    EXPECT_DOUBLE_EQ(bands[1]->top, bands[0]->top + 5.0);
}

// Hooks may steer the page while the report runs: one breaks the page in the middle of the data,
// the other moves the print position down.
TEST(ReportBands, NewPageAndPrintPositionFromHooks)
{
    ListCursor data({QStringLiteral("N")}, {{1}, {2}, {3}});
    Report r;
    r.setDataSet(&data);
    r.setMargins(10, 10, 10, 10);
    r.addBand(BandType::PageFooter, QStringLiteral("Voet"), 10)->addSysData("p", SysData::PageNumber, at(0));
    Band *d = r.addBand(BandType::Detail, QStringLiteral("Regel"), 5);
    d->addField("n", "N", at(0));
    // The break comes before the band is placed, so the row whose hook asks for it is itself the
    // first on the new page. Rows 1 and 2 stay on page 1.
    d->beforePrint([&](Band &) {
        if (data.value("N").toInt() == 3)
            r.newPage();
        return true;
    });
    Band *s = r.addBand(BandType::Summary, QStringLiteral("Blok"), 30);
    s->addLabel("x", "Totalen", at(0));
    // Totals at the foot of the page, just above the footer.
    s->beforePrint([&](Band &b) {
        // The position counts from the top of the paper: the footer starts at 297 - 10 - 10 = 277,
        // so a block of 30 mm has to start at 247 to end right on it.
        r.setPrintPosition(r.pageFooterTop() - b.height());
        return true;
    });
    r.prepare();
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_EQ(r.pages()[0].bandsNamed("Regel").size(), 2);
    const PrintedBand *blok = r.pages()[1].bandsNamed("Blok").first();
    EXPECT_DOUBLE_EQ(blok->top, 297.0 - 10 - 10 - 30);
}

TEST(ReportBands, NestedGroupsAndChildBands)
{
    ListCursor data({QStringLiteral("Factuur"), QStringLiteral("Order"), QStringLiteral("Regel")},
                    {{1, 10, "a"}, {1, 10, "b"}, {1, 11, "c"}, {2, 12, "d"}});
    Report r;
    r.setDataSet(&data);
    // Groups nest in the order in which they are added: Factuur is the outer one, Order the inner
    // one.
    Group *f = r.addGroup(QStringLiteral("F"), QStringLiteral("Factuur"), 1);
    f->header()->setForceNewPage(true);
    // The footer still sees the group it closes: it prints "einde 1" although the row that ended
    // the group belongs to invoice 2. The caption goes in front of the value.
    f->addFooter(QStringLiteral("FV"), 5)->addField("n", "Factuur", at(0))->setCaption("einde ");
    Group *o = r.addGroup(QStringLiteral("O"), QStringLiteral("Order"), 5);
    o->header()->addField("o", "Order", at(0))->setCaption("order ");
    Band *d = r.addBand(BandType::Detail, QStringLiteral("D"), 5);
    d->addField("r", "Regel", at(0));
    // A child band prints after its parent, once for each row, before the next detail or any group
    // footer.
    d->addChild(QStringLiteral("C"), 5)->addLabel("t", "tekst", at(0));
    r.prepare();
    ASSERT_EQ(r.pageCount(), 2);
    // The header of the invoice group has no elements and gives no line here. Order 11 gets its
    // own header without a new page, as only the outer group forces one.
    EXPECT_EQ(r.pages()[0].text(), "order 10\na\ntekst\nb\ntekst\norder 11\nc\ntekst\neinde 1");
    EXPECT_EQ(r.pages()[1].text(), "order 12\nd\ntekst\neinde 2");
}

// Parent and child have opposite conditions, so each row prints exactly one of the two: an amount
// line or a text line.
TEST(ReportBands, ChildBandGetsItsTurnWhenItsParentIsLeftOut)
{
    ListCursor data({QStringLiteral("Aantal"), QStringLiteral("Opmerking")},
                    {{2, "brood"}, {0, "tekstregel"}, {1, "bol"}});
    Report r;
    r.setDataSet(&data);
    Band *d = r.addBand(BandType::Detail, QStringLiteral("Regel"), 5);
    d->addField("a", "Aantal", at(0));
    d->beforePrint([&](Band &) { return data.value("Aantal").toInt() != 0; });
    Band *c = d->addChild(QStringLiteral("Tekst"), 5);
    c->addField("o", "Opmerking", at(0));
    // This hook is asked on its own, also when the parent's hook returned false. If the child
    // followed its parent, the row with amount 0 would vanish altogether.
    c->beforePrint([&](Band &) { return data.value("Aantal").toInt() == 0; });
    r.prepare();
    EXPECT_EQ(r.text(), "2\ntekstregel\n1");
}

// Like the hook that places totals above the footer, but on a page which that same hook has just
// started, with a page header on it.
TEST(ReportBands, BlockAtTheFootOfAFreshPage)
{
    ListCursor data({QStringLiteral("N")}, {{1}, {2}});
    Report r;
    r.setDataSet(&data);
    r.setMargins(10, 10, 10, 10);
    r.addBand(BandType::PageHeader, QStringLiteral("Kop"), 20)->addLabel("k", "Kop", at(0));
    r.addBand(BandType::PageFooter, QStringLiteral("Voet"), 10)->addSysData("p", SysData::PageNumber, at(0));
    r.addBand(BandType::Detail, QStringLiteral("Regel"), 5)->addField("n", "N", at(0));
    Band *s = r.addBand(BandType::Summary, QStringLiteral("Blok"), 40);
    s->addLabel("t", "Totaal", at(0));
    s->beforePrint([&](Band &b) {
        // The break has to come first: a new page starts with its own print position below the
        // header, so a position set earlier would be lost.
        r.newPage();
        r.setPrintPosition(r.pageFooterTop() - b.height());
        return true;
    });
    r.prepare();
    ASSERT_EQ(r.pageCount(), 2);
    // The new page holds its header, the block and the footer, with no detail lines.
    EXPECT_EQ(r.pages()[1].text(), "Kop\nTotaal\n2");
    // The footer starts at 277, so the block of 40 mm starts at 237; the page header has no
    // influence on this.
    EXPECT_DOUBLE_EQ(r.pages()[1].bandsNamed("Blok").first()->top, 297.0 - 10 - 10 - 40);
}

// The carried amount of a multi-page invoice: summed as each amount text
// prints, shown at the foot of every page but the last of an invoice and
// under the header from its second page on, with page numbers per invoice.
TEST(ReportBands, CarriedAmountsAcrossPagesOfAnInvoice)
{
    // Invoice 1 has a hundred lines of 1.00, so an amount carried over equals the number of lines
    // printed so far. Invoice 2 has one line of 5.00.
    ListCursor data({QStringLiteral("Faktuur"), QStringLiteral("Bedrag")}, {});
    for (int i = 0; i < 100; ++i)
        data.addRow({1, 1.0});
    data.addRow({2, 5.0});
    Report r;
    r.setDataSet(&data);
    r.setMargins(10, 10, 10, 10);
    // Shared by the hooks below. The page header prints it and then raises it, so for the rest of
    // the page it is one ahead: 2 on the first page of an invoice, 3 on the second.
    int pagina = 1;
    double transport = 0;
    Band *ph = r.addBand(BandType::PageHeader, QStringLiteral("Kop"), 10);
    ph->addExpression("p", [&] { return pagina; }, at(0))->setCaption("Pagina ");
    ph->afterPrint([&](Band &, bool) { ++pagina; });
    Band *ch = r.addBand(BandType::ColumnHeader, QStringLiteral("Transport"), 5);
    ch->addExpression("t", [&] { return transport; }, at(60), "0.00")->setCaption("Transport ");
    // Prints after the page header has raised the counter, so "> 2" means from the second page on.
    // Left out on page 1, the band takes no room, which is why a 52nd row fits there.
    ch->beforePrint([&](Band &) { return pagina > 2; });
    // With a height of 0 the header takes no room; it is there for the page break at each new
    // invoice.
    Group *g = r.addGroup(QStringLiteral("Faktuur"), QStringLiteral("Faktuur"), 0);
    g->header()->setForceNewPage(true);
    Band *d = r.addBand(BandType::Detail, QStringLiteral("Regel"), 5);
    // Adds the amount when its text really prints. A row that no longer fits is counted on the
    // next page, so the page footer shows 52,00 and not 53,00.
    d->addField("b", "Bedrag", at(60), "0.00")->onPrint([&](Element &, QString &) {
        transport += data.value("Bedrag").toDouble();
    });
    Band *tot = g->addFooter(QStringLiteral("Totalen"), 10);
    tot->addExpression("t", [&] { return transport; }, at(60), "0.00")->setCaption("Totaal ");
    // Must wait until the totals have printed, as they still show the amount. The reset comes
    // before the page footer and the next page header, which both depend on it.
    tot->afterPrint([&](Band &, bool) {
        pagina = 1;
        transport = 0;
    });
    Band *pf = r.addBand(BandType::PageFooter, QStringLiteral("Transporteren"), 5);
    pf->addExpression("t", [&] { return transport; }, at(60), "0.00")->setCaption("Transporteren ");
    // The counter is at least 2 below any page header, unless the totals have just set it back to
    // 1. So the footer is left out on exactly the page where the invoice ends.
    pf->beforePrint([&](Band &) { return pagina >= 2; });
    r.prepare();

    // 297 - 20 - 10 - 5 = 262 mm: 52 rows on page 1, 51 under "Transport".
    ASSERT_EQ(r.pageCount(), 3);
    const Page &p1 = r.pages()[0];
    const Page &p2 = r.pages()[1];
    const Page &p3 = r.pages()[2];
    EXPECT_EQ(p1.bands.first().text(), "Pagina 1");
    EXPECT_TRUE(p1.bandsNamed("Transport").isEmpty());
    EXPECT_EQ(p1.bandsNamed("Regel").size(), 52);
    EXPECT_EQ(p1.bands.last().text(), "Transporteren 52,00");
    EXPECT_EQ(p2.bands[0].text(), "Pagina 2");
    EXPECT_EQ(p2.bands[1].text(), "Transport 52,00");
    // The 48 rows left over take 240 mm, so the totals of 10 mm still fit below them on the same
    // page.
    EXPECT_EQ(p2.bandsNamed("Regel").size(), 48);
    EXPECT_EQ(p2.bandsNamed("Totalen").first()->text(), "Totaal 100,00");
    EXPECT_TRUE(p2.bandsNamed("Transporteren").isEmpty());
    // Invoice 2 starts again at page 1, without a carried amount from invoice 1.
    EXPECT_EQ(p3.bands[0].text(), "Pagina 1");
    EXPECT_TRUE(p3.bandsNamed("Transport").isEmpty());
    EXPECT_EQ(p3.bandsNamed("Totalen").first()->text(), "Totaal 5,00");
}

// A page counter per order kept by the page header: the header of an
// order's first page prints before that order's group hook runs, with the
// cursor on the order's first row.
TEST(ReportBands, PageHeaderOfAForcedPagePrintsBeforeTheGroupHook)
{
    // 60 rows of 5 mm do not fit in the 297 - 20 - 10 = 267 mm of one page: 53 go on page 1 and 7
    // on page 2. Order 11 then gets page 3.
    ListCursor data({QStringLiteral("Order")}, {});
    for (int i = 0; i < 60; ++i)
        data.addRow({10});
    data.addRow({11});
    Report r;
    r.setDataSet(&data);
    r.setMargins(10, 10, 10, 10);
    // The order last seen by the group hook. It starts at 0, which is no order number in this
    // data, so the first page counts as a new order.
    int onthouden = 0;
    int blad = 0;
    Band *ph = r.addBand(BandType::PageHeader, QStringLiteral("Kop"), 10);
    ph->beforePrint([&](Band &) {
        // Page 1 compares 10 with 0 and gives 1, page 2 compares 10 with 10 and gives 2, page 3
        // compares 11 with 10 and gives 1 again.
        blad = data.value("Order").toInt() != onthouden ? 1 : blad + 1;
        return true;
    });
    ph->addExpression("b", [&] { return blad; }, at(0))->setCaption("BLADNR ");
    ph->addField("o", "Order", at(50))->setCaption("BONNR ");
    Group *g = r.addGroup(QStringLiteral("OrderKop"), QStringLiteral("Order"), 0);
    g->header()->setForceNewPage(true);
    g->header()->beforePrint([&](Band &) {
        // If this ran before the page header, order 11 would already be known there and page 3
        // would show BLADNR 3.
        onthouden = data.value("Order").toInt();
        return true;
    });
    r.addBand(BandType::Detail, QStringLiteral("Regel"), 5)->addField("o", "Order", at(0));
    r.prepare();
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(r.pages()[0].bands.first().text(), "BLADNR 1\tBONNR 10");
    EXPECT_EQ(r.pages()[1].bands.first().text(), "BLADNR 2\tBONNR 10");
    EXPECT_EQ(r.pages()[2].bands.first().text(), "BLADNR 1\tBONNR 11");
}

TEST(ReportBands, SubDetailPrintsTheLinesOfEachMasterRow)
{
    ListCursor headers({QStringLiteral("OrderNummer")}, {{1}, {2}, {3}});
    ListCursor lines({QStringLiteral("OrderNummer"), QStringLiteral("Artikel")},
                     {{1, "brood"}, {1, "bol"}, {3, "taart"}});
    Report r;
    r.setDataSet(&headers);
    r.addBand(BandType::Detail, QStringLiteral("Kop"), 5)->addField("o", "OrderNummer", at(0))->setCaption("Order ");
    SubDetail *sd = r.addSubDetail(QStringLiteral("Regel"), &lines, 5);
    sd->detail()->addField("a", "Artikel", at(10));
    // Each line adds 1, so this sum counts the lines of the sub-detail: 2 for order 1. It starts
    // again after printing, so order 3 shows 1 and not 3.
    sd->addFooter(QStringLiteral("Voet"), 5)->addSum("n", [] { return 1; }, at(10))->setSumOver(sd->detail());
    // Runs for each master row, before its lines print, and narrows the line cursor to the current
    // order.
    sd->setLink([&] {
        const int order = headers.value("OrderNummer").toInt();
        // The order number is captured by value, as the filter is called after the link function
        // has returned. It reads the row it is asked about with rowValue(), not the cursor's
        // current row.
        lines.setFilter([order](const ListCursor &c, int row) { return c.rowValue(row, "OrderNummer").toInt() == order; });
    });
    r.prepare();
    // Order 2 has no lines and prints neither details nor a footer, so there is no count of 0.
    EXPECT_EQ(r.text(), "Order 1\nbrood\nbol\n2\nOrder 2\nOrder 3\ntaart\n1");
}

// Order 1 with that many lines, order 2 with one.
static QList<QVariantList> tweeOrders(int regels)
{
    QList<QVariantList> rows;
    // The lines of order 1 stay together, so the order changes just once.
    for (int i = 0; i < regels; ++i)
        rows << QVariantList{1, i};
    rows << QVariantList{2, 0};
    return rows;
}

TEST(ReportBands, PageWithinAGroupCountsFromOneForEachKey)
{
    // Order 1 fills two pages, order 2 one: the page header counts 1, 2, 1
    // while the report's page number goes on.
    ListCursor data({QStringLiteral("Order"), QStringLiteral("Regel")}, tweeOrders(40));
    // Forty rows of 5 mm take 200 mm, more than an A6 sheet of 148 mm, so order 1 needs its second
    // page.
    Report r;
    r.setDataSet(&data);
    r.setPageSize(QPageSize::A6);
    Group *order = r.addGroup(QStringLiteral("O"), QStringLiteral("Order"), 0);
    order->header()->setForceNewPage(true);
    Band *kop = r.addBand(BandType::PageHeader, QStringLiteral("Kop"), 5);
    // Asked while the page header prints, so the group's counter must already be back at 1 by the
    // time the header of a new order's first page prints.
    kop->addExpression("blad", [order] { return order->pageNumber(); }, at(0))->setCaption("BLADNR ");
    kop->addSysData("pagina", SysData::PageNumber, at(60), "Pagina ");
    r.addBand(BandType::Detail, QStringLiteral("D"), 5)->addField("r", "Regel", at(0));
    r.prepare();
    QStringList koppen;
    for (const Page &p : r.pages())
        koppen << p.bands.first().text();
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(koppen, QStringList({"BLADNR 1\tPagina 1", "BLADNR 2\tPagina 2", "BLADNR 1\tPagina 3"}));
    // Both counters belong to one run and have to start afresh with the next.
    r.prepare();
    EXPECT_EQ(r.pages().first().bands.first().text(), "BLADNR 1\tPagina 1") << "a second run starts again";
}

TEST(ReportBands, ARunningSumInThePageFooterCountsTheRowsOfItsPagesOnly)
{
    QList<QVariantList> rijen;
    // Each row is worth 1.00, so the sum in the footer reads as a number of rows.
    for (int i = 1; i <= 30; ++i)
        rijen.append(QVariantList{i, 1.0});
    ListCursor data({QStringLiteral("Nr"), QStringLiteral("Bedrag")}, rijen);
    Report r;
    r.setDataSet(&data);
    r.setMargins(10, 10, 10, 10);
    // With 20 mm a row, 13 rows fit in the 297 - 20 - 8 = 269 mm of a page, so the footers read
    // 13,00, 26,00 and 30,00.
    Band *d = r.addBand(BandType::Detail, QStringLiteral("Regel"), 20);
    d->addField(QStringLiteral("Nr"), QStringLiteral("Nr"), at(0));
    Band *pf = r.addBand(BandType::PageFooter, QStringLiteral("PageFooter"), 8);
    // The sum follows the detail band and goes on over the pages. The row that causes a page break
    // must not be in it yet, or page 1 would show 14,00.
    pf->addSum(QStringLiteral("Som"), QStringLiteral("Bedrag"), at(60), QStringLiteral("0.00"))
        ->setSumOver(d)
        ->setResetAfterPrint(false);
    r.prepare();
    ASSERT_GE(r.pageCount(), 2);
    int tot = 0;
    for (const Page &p : r.pages()) {
        tot += int(p.bandsNamed(QStringLiteral("Regel")).size());
        EXPECT_EQ(p.bandsNamed(QStringLiteral("PageFooter")).first()->text(), QStringLiteral("%1,00").arg(tot))
            << p.number;
    }
    // Each row printed once, none lost or doubled at a page break.
    EXPECT_EQ(tot, 30);
}

TEST(ReportBands, GroupClosedOnPageHoldsFromItsFooterToTheNextPage)
{
    // A page footer that carries on ("verder") while the order goes on: not
    // on the page where the order's footer printed, also when that footer
    // was pushed onto a page of its own, and not on the last page.
    struct Geval {
        // Height of the order's footer, which decides whether it still fits below the last lines;
        // then the expected page footer text for each page.
        double voetHoogte;
        QStringList voeten;
    };
    // Thirty lines of 5 mm run on to a second page. A footer of 5 mm fits there, so page 2 has no
    // "verder". One of 100 mm moves to page 3, so page 2 does carry on and the group's page number
    // goes on to 3.
    const QList<Geval> gevallen{
        {5, {"Kop 1\tverder", "Kop 2", "Kop 1"}},
        {100, {"Kop 1\tverder", "Kop 2\tverder", "Kop 3", "Kop 1"}},
    };
    for (const Geval &g : gevallen) {
        ListCursor data({QStringLiteral("Order"), QStringLiteral("Regel")}, tweeOrders(30));
        Report r;
        r.setDataSet(&data);
        r.setPageSize(QPageSize::A6);
        // Each page must end with its page footer, as the loop below reads the last band of every
        // page.
        r.lastPageFooter = true;
        Group *order = r.addGroup(QStringLiteral("O"), QStringLiteral("Order"), 0);
        order->header()->setForceNewPage(true);
        order->addFooter(QStringLiteral("Totaal"), g.voetHoogte)->addLabel("t", "Totaal", at(0));
        r.addBand(BandType::Detail, QStringLiteral("D"), 5)->addField("r", "Regel", at(0));
        Band *voet = r.addBand(BandType::PageFooter, QStringLiteral("Voet"), 5);
        voet->addExpression("kop", [order] { return order->pageNumber(); }, at(0))->setCaption("Kop ");
        // An empty string when the order's footer is already on this page; otherwise the word
        // itself.
        voet->addExpression("verder", [order] { return order->closedOnPage() ? QString() : QStringLiteral("verder"); },
                            at(40));
        r.prepare();
        QStringList voeten;
        for (const Page &p : r.pages())
            voeten << p.bands.last().text().trimmed();
        EXPECT_EQ(voeten, g.voeten) << "footer height " << g.voetHoogte;
    }
}
