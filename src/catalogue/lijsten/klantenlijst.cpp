/*
 * Prints the customer list, three lines per customer, selected by customer number or by the two
 * search fields. The tab in front decides: for numbers the table gets a range, for search fields
 * the design puts a filtering cursor over the whole table. The printed expressions read the
 * current row of DebiteurenTabel directly, so whichever cursor drives the report must move that
 * table. Uitvoeren checks the input, opens the tables, sets order and selection, prints, and
 * leaves the table in number order without a range.
 */
#include "catalogue/lijsten/klantenlijst.h"

#include "catalogue/lijsten/lijstregels.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/uppercase.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// A labelled edit on the next row of a grid on one of the pages.
QLineEdit *Invoer(QGridLayout *grid, QWidget *ouder, const char *naam, const QString &label, const QString &tekst,
                  bool zoekveld)
{
    // An empty QGridLayout already counts one row, so the first edit comes on row 1 and the second
    // on row 2; the unused row 0 takes no height.
    const int rij = grid->rowCount();
    auto *l = new QLabel(label, ouder);
    auto *e = controls::named<QLineEdit>(naam, tekst, ouder);
    // Search fields hold at most six characters, in capitals, which is why their highest default
    // is ZZZZZZ. Number fields have no such limit.
    if (zoekveld) {
        e->setMaxLength(6);
        controls::setUpperCase(e);
    }
    l->setBuddy(e);
    grid->addWidget(l, rij, 0);
    grid->addWidget(e, rij, 1);
    return e;
}

// The text of a field in the current customer row. Null becomes an empty text, so that the pieces
// of an address can be joined without a test.
QString Tekst(const char *veld)
{
    const QVariant v = HoofdDataModule->DebiteurenTabel->fieldByName(QString::fromLatin1(veld)).value();
    return v.isNull() ? QString() : v.toString();
}

} // namespace

TOntwerpOverzichtDebiteurenForm::TOntwerpOverzichtDebiteurenForm()
    : LijstOntwerp(lijsten::OntwerpOpties(QStringLiteral("Overzicht Klanten"))
                       .zonderSelectieRegel()
                       .metKolomKader()
                       .metDetailHoogte(11)),
      m_klanten(std::make_unique<report::DatasetCursor>(*HoofdDataModule->DebiteurenTabel))
{
    using lijsten::Kolom;
    QuickRep.setDataSet(m_klanten.get());
    // These columns place both the headings and the three detail lines, so a change of position
    // moves them together. They name no field, because the values come from the expressions below.
    const QList<Kolom> kolommen = {
        Kolom(QStringLiteral("KL.NR"), QString(), 0, 12).rechts(),
        Kolom(QStringLiteral("Naam/Adres/Woonplaats"), QString(), 14, 40),
        Kolom(QStringLiteral("Zoekvelden"), QString(), 56, 15),
        Kolom(QStringLiteral("Naam/Adres/Woonplaats Verzendadres"), QString(), 73, 45),
        Kolom(QStringLiteral("Telefoon/Kontaktpersoon/Route"), QString(), 120, 38),
        Kolom(QString(), QString(), 160, 30),
    };
    KolomTitels(kolommen, -9);

    // Three lines per customer, column by column, in the small body font
    // (height -8).
    QFont klein(QStringLiteral("Arial"));
    klein.setPointSizeF(6);
    QuickRep.setFont(klein);
    using Waarde = std::function<QVariant()>;
    // One list per printed line with one entry per column; nullptr leaves that place empty. Each
    // list needs as many entries as there are columns, since the loop below indexes them by
    // column. The functions run during printing, once the table stands on the customer.
    const QList<QList<Waarde>> regels = {
        {[] { return HoofdDataModule->DebiteurenTabel->fieldByName(QStringLiteral("DebiteurNummer")).value(); },
         [] { return Tekst("DebiteurNaam"); }, [] { return Tekst("Zoekveld1"); }, [] { return Tekst("AfleverNaam"); },
         [] { return Tekst("AfleverTelefoon"); },
         [] { return lijstregels::FaktuurTekst(HoofdDataModule->DebiteurenTabel->fieldByName(QStringLiteral("FaktuurKode")).value()); }},
        {nullptr, [] { return Tekst("DebiteurStraatnaam") + u' ' + Tekst("DebiteurHuisnummer"); },
         [] { return Tekst("Zoekveld2"); },
         [] { return Tekst("AfleverStraatnaam") + u' ' + Tekst("AfleverHuisnummer"); },
         [] { return Tekst("AfleverKontaktpersoon"); },
         [] { return lijstregels::KontantTekst(HoofdDataModule->DebiteurenTabel->fieldByName(QStringLiteral("KontantKeuze")).value()); }},
        {nullptr, [] { return Tekst("DebiteurPostcode") + u' ' + Tekst("DebiteurWoonplaats"); }, nullptr,
         [] { return Tekst("AfleverPostcode") + QStringLiteral("  ") + Tekst("AfleverWoonplaats"); },
         [] {
             // Nothing when the code is no number or names no route.
             int kode = 0;
             if (!lijstregels::RouteNummer(HoofdDataModule->DebiteurenTabel->fieldByName(QStringLiteral("RouteKode")).value(), &kode))
                 return QVariant();
             // The lookup needs RoutesTabel to be open, which Uitvoeren sees to.
             return HoofdDataModule->RoutesTabel->lookup(QStringLiteral("Kode"), kode, QStringLiteral("Omschrijving"));
         },
         [] { return lijstregels::KortingTekst(HoofdDataModule->DebiteurenTabel->fieldByName(QStringLiteral("KortingKeuze")).value()); }},
    };
    // The lines start at 0.5, 3.9 and 7.3 and are 3.4 high, so the last ends at 10.7, within the
    // detail height of 11. Numbering in the names starts at 1: the route is Regel3Kolom5QRExpr.
    for (int r = 0; r < regels.size(); ++r)
        for (int k = 0; k < kolommen.size(); ++k)
            if (regels[r][k])
                DetailBand
                    ->addExpression(QStringLiteral("Regel%1Kolom%2QRExpr").arg(r + 1).arg(k + 1), regels[r][k],
                                    QRectF(kolommen[k].links, 0.5 + r * 3.4, kolommen[k].breedte, 3.4))
                    ->setAlignment(kolommen[k].uitlijning | Qt::AlignTop);
}

// Chooses between all rows the table offers and only those within both search ranges. The four
// bounds are ignored when opZoekvelden is false.
void TOntwerpOverzichtDebiteurenForm::ZetZoekvelden(bool opZoekvelden, const QString &van1, const QString &tot1,
                                                    const QString &van2, const QString &tot2)
{
    if (!opZoekvelden) {
        m_opZoekvelden.reset();
        QuickRep.setDataSet(m_klanten.get());
        return;
    }
    // The bounds are captured by value, because the filter is still used during printing, after
    // this call has returned.
    m_opZoekvelden = std::make_unique<lijsten::GefilterdeCursor>(*m_klanten, [=](const report::Cursor &c) {
        // A customer must lie in both ranges: with A to C for the first field, JANSEN is left out
        // whatever the second field holds.
        return lijstregels::InBereik(c.value(QStringLiteral("Zoekveld1")).toString(), van1, tot1)
               && lijstregels::InBereik(c.value(QStringLiteral("Zoekveld2")).toString(), van2, tot2);
    });
    QuickRep.setDataSet(m_opZoekvelden.get());
}

TAfDrukkenDebiteurenForm::TAfDrukkenDebiteurenForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken klanten"), owner),
      OntwerpOverzichtDebiteurenForm(std::make_unique<TOntwerpOverzichtDebiteurenForm>())
{
    using controls::named;
    SelectiePageControl = named<QTabWidget>("SelectiePageControl", SelectiePanel);
    selectieLayout()->addWidget(SelectiePageControl, 0, 0, 1, 2);

    // Made without a parent; addTab below gives the page to the tab control, which then owns it.
    SelectieOpNummerTabSheet = named<QWidget>("SelectieOpNummerTabSheet");
    auto *nummers = new QGridLayout(SelectieOpNummerTabSheet);
    DebiteurnummerVanEdit = Invoer(nummers, SelectieOpNummerTabSheet, "DebiteurnummerVanEdit", QStringLiteral("van"),
                                   QStringLiteral("1"), false);
    DebiteurnummerTotEnMetEdit = Invoer(nummers, SelectieOpNummerTabSheet, "DebiteurnummerTotEnMetEdit",
                                        QStringLiteral("tot en met"), QStringLiteral("99999999"), false);
    // The row after the last edit takes up the spare height, so the edits stay together at the
    // top.
    nummers->setRowStretch(nummers->rowCount(), 1);
    SelectiePageControl->addTab(SelectieOpNummerTabSheet, QStringLiteral("Selectie op klantnummer"));

    SelectieOpZoekveldenTabSheet = named<QWidget>("SelectieOpZoekveldenTabSheet");
    auto *zoekvelden = new QGridLayout(SelectieOpZoekveldenTabSheet);
    auto *zoekveld1 = new QGroupBox(QStringLiteral("Zoekveld 1 (naam)"), SelectieOpZoekveldenTabSheet);
    auto *grid1 = new QGridLayout(zoekveld1);
    Zoekveld1VanEdit = Invoer(grid1, zoekveld1, "Zoekveld1VanEdit", QStringLiteral("van"), QStringLiteral(" "), true);
    Zoekveld1TotEnMetEdit =
        Invoer(grid1, zoekveld1, "Zoekveld1TotEnMetEdit", QStringLiteral("tot en met"), QStringLiteral("ZZZZZZ"), true);
    auto *zoekveld2 = new QGroupBox(QStringLiteral("Zoekveld 2 (woonplaats)"), SelectieOpZoekveldenTabSheet);
    auto *grid2 = new QGridLayout(zoekveld2);
    Zoekveld2VanEdit = Invoer(grid2, zoekveld2, "Zoekveld2VanEdit", QStringLiteral("van"), QStringLiteral(" "), true);
    Zoekveld2TotEnMetEdit =
        Invoer(grid2, zoekveld2, "Zoekveld2TotEnMetEdit", QStringLiteral("tot en met"), QStringLiteral("ZZZZZZ"), true);
    zoekvelden->addWidget(zoekveld1, 0, 0);
    zoekvelden->addWidget(zoekveld2, 0, 1);
    SelectiePageControl->addTab(SelectieOpZoekveldenTabSheet, QStringLiteral("Selectie op zoekvelden"));
    // The search fields are the page shown at first, although it was added second.
    SelectiePageControl->setCurrentWidget(SelectieOpZoekveldenTabSheet);
}

TAfDrukkenDebiteurenForm::~TAfDrukkenDebiteurenForm() = default;

// Leaves the test and its messages to the shared check for number ranges; the last argument is the
// word for what is being numbered.
bool TAfDrukkenDebiteurenForm::ControleerNummers()
{
    return lijsten::ControleerNummerBereik(DebiteurnummerVanEdit, DebiteurnummerTotEnMetEdit, QStringLiteral("klantnummer"));
}

// All four bounds must be filled in. Each entry joins a condition with its message and the field
// it concerns.
bool TAfDrukkenDebiteurenForm::ControleerZoekvelden()
{
    return ControleerInvoer({
        {[&] { return IsLeeg(Zoekveld1VanEdit); }, QStringLiteral("U heeft geen waarde voor Zoekveld1 vanaf opgegeven!"),
         Zoekveld1VanEdit},
        {[&] { return IsLeeg(Zoekveld1TotEnMetEdit); },
         QStringLiteral("U heeft geen waarde voor Zoekveld1 tot en met opgegeven!"), Zoekveld1TotEnMetEdit},
        {[&] { return IsLeeg(Zoekveld2VanEdit); }, QStringLiteral("U heeft geen waarde voor Zoekveld2 vanaf opgegeven!"),
         Zoekveld2VanEdit},
        {[&] { return IsLeeg(Zoekveld2TotEnMetEdit); },
         QStringLiteral("U heeft geen waarde voor Zoekveld2 tot en met opgegeven!"), Zoekveld2TotEnMetEdit},
    });
}

void TAfDrukkenDebiteurenForm::Uitvoeren()
{
    // The page in front is the choice; there is no separate button for it.
    const bool opNummer = SelectiePageControl->currentWidget() == SelectieOpNummerTabSheet;
    // Only the fields of that page are checked, so an empty field on the other one does not stop
    // the list.
    if (opNummer ? !ControleerNummers() : !ControleerZoekvelden())
        return;
    db::Table &klanten = *HoofdDataModule->DebiteurenTabel;
    Herstel herstel;
    lijsten::OpenVoorRun(herstel, *HoofdDataModule->BedrijfsKonstantenTabel);
    // Needed for the description of the route on the third line of each customer.
    lijsten::OpenVoorRun(herstel, *HoofdDataModule->RoutesTabel);
    // Afterwards the table is in number order again, without a range.
    herstel.bijAfloop([&klanten] {
        // The range goes first, as it belongs to the index in use, and only then is the order put
        // back.
        klanten.cancelRange();
        klanten.setIndexFieldNames(QStringLiteral("DebiteurNummer"));
    });
    if (opNummer) {
        // The range below is compared with the fields of the current index, so the number index
        // must be set before it.
        klanten.setIndexFieldNames(QStringLiteral("DebiteurNummer"));
        lijsten::OpenVoorRun(herstel, klanten);
        klanten.setRange({DebiteurnummerVanEdit->text().trimmed().toInt()},
                         {DebiteurnummerTotEnMetEdit->text().trimmed().toInt()});
        // Removes the filter of an earlier run by search fields; the design stays alive as long as
        // the dialog.
        OntwerpOverzichtDebiteurenForm->ZetZoekvelden(false, {}, {}, {}, {});
    } else {
        // The ranges are compared in the program (folded), never pasted into
        // a filter.
        klanten.setIndexFieldNames(QStringLiteral("Zoekveld1;Zoekveld2"));
        lijsten::OpenVoorRun(herstel, klanten);
        // The table itself gets no range here: all customers are read in the order of the search
        // fields, and the cursor passes over those outside the bounds.
        OntwerpOverzichtDebiteurenForm->ZetZoekvelden(true, Zoekveld1VanEdit->text(), Zoekveld1TotEnMetEdit->text(),
                                                      Zoekveld2VanEdit->text(), Zoekveld2TotEnMetEdit->text());
    }
    // Prints before herstel goes out of scope, while the tables are still open and the order and
    // range still apply.
    AfdrukkenOfTonen(OntwerpOverzichtDebiteurenForm->QuickRep, naarScherm());
}
