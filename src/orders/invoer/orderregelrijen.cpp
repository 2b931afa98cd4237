/*
 * Shows one page of an order's lines as rows of line edits and writes what is typed into the line
 * table at once, without a separate confirm step. A change in a field runs its handler, which asks
 * Invoer() whether typing counts, puts the table on the row's line through m_bewerking, stores the
 * value and redraws rows and total. Texts set by the program go through Zet, whose counter m_tonen
 * keeps those handlers from storing them again. EersteRegel decides which lines the rows show; the
 * buttons change it and redraw. The event filter handles what happens on entering and leaving a
 * field: skipping fields, formatting numbers, splitting a changed sorting and scrolling when Tab
 * leaves the page.
 */
#include "orders/invoer/orderregelrijen.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "core/algemeen/rekenregels.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "orders/orderstatus.h"
#include "platform/controls/form.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kHint = QStringLiteral("Dubbelklik om te zoeken, F5 = regel invoegen");
const QString kOnbekendArtikel =
    QStringLiteral("Artikelkode komt niet voor in het artikelbestand\rGeef een geldige artikelkode op");

// Columns: width in digits; the text row's remark covers Omschrijving to Eenheid.
struct Kolom {
    // The row number is put behind this name, so the first row's code field is named
    // ArtikelKodeEdit1.
    const char *naam;
    const char *kop;
    int tekens;
};
// The order here is the grid column, and both velden arrays in bouw() list the fields in the same
// order. A column added or moved must be changed in all three places, and in the loops to 8 and
// the text row's span of 7.
constexpr Kolom kKolommen[] = {
    {"ArtikelKodeEdit", "Artikelnr", 8},
    {"ArtikelOmschrijvingEdit", "Omschrijving", 20},
    {"OpmerkingEdit", "Alternatieve omschrijving", 24},
    {"PrijsRichEdit", "Prijs", 7},
    {"RTEdit", "Tafel", 3},
    {"BRCKodeEdit", "-", 1},
    {"AantalRichEdit", "Aantal", 8},
    {"EenheidEdit", "Eenheid", 8},
};
// The buttons stand right after the eight field columns 0 to 7; the two fields out of sight go one
// column further.
constexpr int kKolomKnoppen = 8;

QString Drie(double v) { return fmt::formatFloat(QString::fromLatin1(fmt::ThreeDecimals), v); }

// A number as typed; "12," is 12 on its way to 12,5.
std::optional<double> Getal(QString tekst)
{
    tekst = tekst.trimmed();
    // The comma is cut off before parsing, so a number half typed is stored as well: "12," gives
    // 12 and "12,5" then gives 12,5. A comma alone leaves an empty text, which counts as no
    // number.
    if (tekst.endsWith(u','))
        tekst.chop(1);
    bool ok = false;
    const double v = fmt::parseNumber(tekst, &ok);
    if (!ok || tekst.isEmpty())
        return std::nullopt;
    return v;
}

void Informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

} // namespace

TOrderRegelRijen::TOrderRegelRijen(db::Database &zarn, db::Table &regels, Koppeling koppeling, QWidget *parent)
    : QFrame(parent), m_bewerking(zarn, regels), m_regels(regels), m_koppeling(std::move(koppeling))
{
    setObjectName(QStringLiteral("RegelRijenPanel"));
    bouw();
}

TOrderRegelRijen::~TOrderRegelRijen() = default;

void TOrderRegelRijen::bouw()
{
    // Grid row 0 holds the headers and rows 1 to AantalRijen the lines, so a row's number is also
    // its grid row and its index in m_rijen.
    m_rooster = new QGridLayout(this);
    m_rooster->setContentsMargins(0, 0, 0, 0);
    m_rooster->setHorizontalSpacing(2);
    m_rooster->setVerticalSpacing(0);
    // The headers keep each column's width, also when every row is text.
    int c = 0;
    for (const Kolom &k : kKolommen) {
        auto *kop = new QLabel(QString::fromLatin1(k.kop), this);
        kop->setMinimumWidth(Breedte(c));
        m_rooster->addWidget(kop, 0, c++);
    }
    // Two fields out of sight before the first row and after the last: the
    // focus passes through them when Tab or Shift+Tab leaves the page.
    const auto onzichtbaar = [this](const char *naam) {
        auto *e = controls::named<QLineEdit>(naam, this);
        // Size 0 instead of hide(), because Qt gives no Tab focus to a hidden widget and these
        // fields exist to receive it.
        e->setMaximumSize(0, 0);
        e->setFrame(false);
        e->installEventFilter(this);
        m_rooster->addWidget(e, 0, kKolomKnoppen + 1);
        return e;
    };
    SpecialPutThroughUpEdit = onzichtbaar("SpecialPutThroughUpEdit");
    // The tab chain is linked from here: each field that takes focus is set behind the previous
    // one, over all rows, until the lower field out of sight closes it.
    QWidget *vorige = SpecialPutThroughUpEdit;
    for (int n = 1; n <= AantalRijen; ++n) {
        Rij &r = m_rijen[n];
        // Addresses of the row's pointers, so that one loop can create the fields and fill the
        // members, with k as both the name's index and the grid column.
        QLineEdit **velden[] = {&r.ArtikelKodeEdit, &r.ArtikelOmschrijvingEdit, &r.OpmerkingEdit, &r.PrijsRichEdit,
                                &r.RTEdit,          &r.BRCKodeEdit,             &r.AantalRichEdit, &r.EenheidEdit};
        for (int k = 0; k < 8; ++k) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(kKolommen[k].naam) + QString::number(n));
            // RijVan reads this tag to find the row an event belongs to.
            e->setProperty("tag", n);
            e->installEventFilter(this);
            m_rooster->addWidget(e, n, k);
            *velden[k] = e;
        }
        r.ArtikelKodeEdit->setMaxLength(16);
        r.ArtikelKodeEdit->setToolTip(kHint);
        r.OpmerkingEdit->setMaxLength(255);
        r.PrijsRichEdit->setMaxLength(7);
        r.AantalRichEdit->setMaxLength(8);
        r.BRCKodeEdit->setMaxLength(1);
        for (QLineEdit *e : {r.PrijsRichEdit, r.AantalRichEdit})
            e->setAlignment(Qt::AlignRight);
        for (QLineEdit *e : {r.ArtikelOmschrijvingEdit, r.EenheidEdit}) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        // Description and unit are left out, as they take no focus.
        for (QLineEdit *e : {r.ArtikelKodeEdit, r.OpmerkingEdit, r.PrijsRichEdit, r.RTEdit, r.BRCKodeEdit, r.AantalRichEdit}) {
            setTabOrder(vorige, e);
            vorige = e;
        }
        // textChanged also fires when the program sets a text. The handlers rely on that: the
        // article search, the upper-casing of the BRC code and the clearing of a wrong code all
        // run them again on purpose, while Zet keeps them from storing.
        connect(r.ArtikelKodeEdit, &QLineEdit::textChanged, this, [this, n] { ArtikelKodeEditChange(n); });
        connect(r.OpmerkingEdit, &QLineEdit::textChanged, this, [this, n] { OpmerkingEditChange(n); });
        connect(r.PrijsRichEdit, &QLineEdit::textChanged, this, [this, n] { PrijsRichEditChange(n); });
        connect(r.AantalRichEdit, &QLineEdit::textChanged, this, [this, n] { AantalRichEditChange(n); });
        connect(r.RTEdit, &QLineEdit::textChanged, this, [this, n] { RTEditChange(n); });
        connect(r.BRCKodeEdit, &QLineEdit::textChanged, this, [this, n] { BRCKodeEditChange(n); });
        RegelVeldenInschakelen(n, false);
    }
    SpecialPutTroughDownEdit = onzichtbaar("SpecialPutTroughDownEdit");
    setTabOrder(vorige, SpecialPutTroughDownEdit);

    // The first member is a reference to the panel's own button pointer, so the loop below fills
    // those members while it creates the buttons.
    struct Knop {
        QToolButton *&knop;
        const char *naam, *tekst, *hint;
        void (TOrderRegelRijen::*klik)();
    } knoppen[] = {
        {TopSpeedButton, "TopSpeedButton", "|<", "Eerste regel", &TOrderRegelRijen::TopSpeedButtonClick},
        {PageUpSpeedButton, "PageUpSpeedButton", "<<", "Vorige pagina", &TOrderRegelRijen::PageUpSpeedButtonClick},
        {LineUpSpeedButton, "LineUpSpeedButton", "<", "Regel terug", &TOrderRegelRijen::LineUpSpeedButtonClick},
        {LineDownSpeedButton, "LineDownSpeedButton", ">", "Regel verder", &TOrderRegelRijen::LineDownSpeedButtonClick},
        {PageDownSpeedButton, "PageDownSpeedButton", ">>", "Volgende pagina", &TOrderRegelRijen::PageDownSpeedButtonClick},
        {BottomSpeedButton, "BottomSpeedButton", ">|", "Laatste regel", &TOrderRegelRijen::BottomSpeedButtonClick},
    };
    // Six of them in the height of the twelve rows.
    auto *kolom = new QVBoxLayout;
    kolom->setSpacing(2);
    for (const Knop &k : knoppen) {
        k.knop = controls::named<QToolButton>(k.naam, this);
        k.knop->setText(QString::fromLatin1(k.tekst));
        k.knop->setToolTip(QString::fromLatin1(k.hint));
        // Without focus on the buttons a click leaves the user in the field, so no leave handling
        // runs and LaatstVerlatenVeld stays as it was.
        k.knop->setFocusPolicy(Qt::NoFocus);
        k.knop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        kolom->addWidget(k.knop);
        connect(k.knop, &QToolButton::clicked, this, k.klik);
    }
    m_rooster->addLayout(kolom, 1, kKolomKnoppen, AantalRijen, 1);
    // The field widths in digits, as the header's columns.
    for (int n = 1; n <= AantalRijen; ++n) {
        const Rij &r = m_rijen[n];
        QLineEdit *velden[] = {r.ArtikelKodeEdit, r.ArtikelOmschrijvingEdit, r.OpmerkingEdit, r.PrijsRichEdit,
                               r.RTEdit,          r.BRCKodeEdit,             r.AantalRichEdit, r.EenheidEdit};
        for (int k = 0; k < 8; ++k) {
            // Minimum and maximum are equal, which fixes the width; ZetTekstRij lifts this for the
            // remark of a text row and puts it back afterwards.
            velden[k]->setMinimumWidth(Breedte(k));
            velden[k]->setMaximumWidth(Breedte(k));
        }
    }
}

int TOrderRegelRijen::Breedte(int kolom) const
{
    const QFontMetrics fm(font());
    // The width of that many zeros in the current font, plus two average characters as room for
    // the frame and margins.
    return fm.horizontalAdvance(QString(kKolommen[kolom].tekens, QLatin1Char('0'))) + 2 * fm.averageCharWidth();
}

// Typing counts only when no text is being set by the program and the caller allows it. Without an
// invoer function in the coupling the rows only show.
bool TOrderRegelRijen::Invoer() const { return m_tonen == 0 && m_koppeling.invoer && m_koppeling.invoer(); }

int TOrderRegelRijen::RijVan(QObject *control) const
{
    const QVariant tag = control->property("tag");
    // Rows count from 1, so 0 can mean that the object belongs to no row.
    return tag.isValid() ? tag.toInt() : 0;
}

void TOrderRegelRijen::Zet(QLineEdit *edit, const QString &tekst)
{
    // setText runs the change handler before it returns, so the counter must be up around the
    // call. It is a counter and not a flag so that nested calls stay covered until the outermost
    // one ends.
    ++m_tonen;
    edit->setText(tekst);
    --m_tonen;
}

// ---- Showing ----

void TOrderRegelRijen::RegelVeldenInschakelen(int rij, bool aan)
{
    // The code field is not in this list: it stays enabled on an empty row, as a new line is begun
    // by typing a code there.
    const Rij &r = m_rijen[rij];
    for (QLineEdit *e : {r.OpmerkingEdit, r.PrijsRichEdit, r.RTEdit, r.BRCKodeEdit, r.AantalRichEdit})
        e->setEnabled(aan);
}

void TOrderRegelRijen::ZetTekstRij(int rij, bool tekst)
{
    const Rij &r = m_rijen[rij];
    // A text row's remark covers the columns from Omschrijving to Eenheid.
    int rijNr = 0, kolom = 0, rijen = 0, kolommen = 0;
    // The layout itself remembers how the row is arranged: a remark spanning more than one column
    // means a text row. The fields are moved only when that differs from what is asked, so a
    // redraw of an unchanged row leaves the grid alone.
    m_rooster->getItemPosition(m_rooster->indexOf(r.OpmerkingEdit), &rijNr, &kolom, &rijen, &kolommen);
    if (tekst != (kolommen > 1)) {
        m_rooster->removeWidget(r.OpmerkingEdit);
        if (tekst) {
            // The fixed column width must go first, or the remark would not fill the seven columns
            // it gets.
            r.OpmerkingEdit->setMinimumWidth(0);
            r.OpmerkingEdit->setMaximumWidth(QWIDGETSIZE_MAX);
            m_rooster->addWidget(r.OpmerkingEdit, rij, 1, 1, 7);
        } else {
            r.OpmerkingEdit->setMinimumWidth(Breedte(2));
            r.OpmerkingEdit->setMaximumWidth(Breedte(2));
            m_rooster->addWidget(r.OpmerkingEdit, rij, 2);
        }
        // At its place at once, as the row shows it.
        m_rooster->activate();
    }
    if (tekst)
        r.OpmerkingEdit->setEnabled(true);
    // Description and unit are only shown, never disabled: an article line
    // scrolled into a row that held text looks as every article line.
    for (QLineEdit *e : {r.ArtikelOmschrijvingEdit, r.EenheidEdit})
        e->setVisible(!tekst);
    // A text row switches these fields off here, but an article row does not switch them on: that
    // is left to RegelVeldenInschakelen, since an empty row has them visible and disabled.
    for (QLineEdit *e : {r.PrijsRichEdit, r.RTEdit, r.BRCKodeEdit, r.AantalRichEdit}) {
        e->setVisible(!tekst);
        if (tekst)
            e->setEnabled(false);
    }
}

void TOrderRegelRijen::LeegRij(int rij, bool ookKode)
{
    const Rij &r = m_rijen[rij];
    // The code field is emptied only on request, because the handlers call this while the user is
    // typing in it and the typed text has to stay.
    for (QLineEdit *e : {r.ArtikelOmschrijvingEdit, r.OpmerkingEdit, r.PrijsRichEdit, r.RTEdit, r.BRCKodeEdit,
                         r.AantalRichEdit, r.EenheidEdit})
        Zet(e, QString());
    if (ookKode)
        Zet(r.ArtikelKodeEdit, QString());
}

// Moves the line table to the row's line, and so is meant for a single row; a whole page goes
// through RefreshRegelDataOnScreen.
void TOrderRegelRijen::ToonRij(int rij) { ToonRijOp(rij, m_bewerking.ZoekRegel(Regel(rij))); }

void TOrderRegelRijen::ToonRijOp(int rij, bool op)
{
    const Rij &r = m_rijen[rij];
    // `op` says whether the line table stands on this row's line. When it does, the fields are
    // read from the current record, so the caller must not move the table in between.
    if (!op) {
        LeegRij(rij, true);
        ZetTekstRij(rij, false);
        RegelVeldenInschakelen(rij, false);
        r.PrijsRichEdit->setReadOnly(false);
        return;
    }
    const db::Table &t = m_regels;
    const QString type = t.fieldByName(QStringLiteral("Type")).asString();
    const bool tekst = type == orders::RegelTekst;
    Zet(r.OpmerkingEdit, t.fieldByName(QStringLiteral("Opmerking")).asString());
    // A text line shows the text marker in place of an article code, the same marker the user
    // types to make one.
    Zet(r.ArtikelKodeEdit, tekst ? orders::RegelTekst : t.fieldByName(QStringLiteral("ArtikelKode")).asString());
    Zet(r.ArtikelOmschrijvingEdit, t.fieldByName(QStringLiteral("ArtikelOmschrijving")).asString());
    Zet(r.PrijsRichEdit, Drie(t.fieldByName(QStringLiteral("Prijs")).asFloat()));
    Zet(r.RTEdit, t.fieldByName(QStringLiteral("TafelNr")).isNull() ? QString() : t.fieldByName(QStringLiteral("TafelNr")).asString());
    Zet(r.AantalRichEdit, Drie(t.fieldByName(QStringLiteral("Aantal")).asFloat()));
    Zet(r.EenheidEdit, t.fieldByName(QStringLiteral("ArtikelEenheid")).asString());
    // Only a credit is shown; for other codes the field is blank. Zet keeps that blank from being
    // stored over the line's code.
    Zet(r.BRCKodeEdit, orders::IsKrediet(t.fieldByName(QStringLiteral("BRCKode")).asString()) ? orders::BrcKrediet : QString());
    if (!tekst)
        RegelVeldenInschakelen(rij, true);
    ZetTekstRij(rij, tekst);
    // The price of a sorting follows from splitting it into components, so it is not typed. This
    // is set on every redraw because a row shows other lines after scrolling.
    r.PrijsRichEdit->setReadOnly(type == orders::RegelSortering);
}

void TOrderRegelRijen::RefreshRegelDataOnScreen()
{
    // One walk of the lines from the first row's on: on a server one read
    // for the twelve rows (a look-up per row was twelve), and it sees what
    // was committed before it.
    bool op = m_bewerking.NaarRegelVanaf(EersteRegel);
    for (int n = 1; n <= AantalRijen; ++n) {
        const int k = Regel(n);
        while (op && m_bewerking.HuidigRegelNummer() < k)
            op = m_bewerking.VolgendeRegel();
        ToonRijOp(n, op && m_bewerking.HuidigRegelNummer() == k);
    }
}

void TOrderRegelRijen::TotaalprijsOrderBijwerken() { ToonTotaal(m_bewerking.Totaal()); }

void TOrderRegelRijen::ToonTotaal(double totaal)
{
    if (m_koppeling.totaal)
        m_koppeling.totaal->setText(fmt::formatFloat(QString::fromLatin1(fmt::ThousandsTwoDecimals), totaal));
}

void TOrderRegelRijen::NaarEersteRegel()
{
    // Another order may stand in the line table now.
    m_bewerking.TelTotaalOpnieuw();
    EersteRegel = 1;
    if (m_koppeling.regelNummer)
        m_koppeling.regelNummer->setText(QStringLiteral("1"));
    RefreshRegelDataOnScreen();
    TotaalprijsOrderBijwerken();
}

void TOrderRegelRijen::LeegRijen()
{
    // Only the screen is emptied; the line table is neither read nor changed.
    EersteRegel = 1;
    ToonTotaal(0);
    for (int n = 1; n <= AantalRijen; ++n) {
        LeegRij(n, true);
        ZetTekstRij(n, false);
        RegelVeldenInschakelen(n, false);
    }
}

void TOrderRegelRijen::FocusOpEersteRij() { m_rijen[1].ArtikelKodeEdit->setFocus(); }

void TOrderRegelRijen::ZetHint(int rij)
{
    QString hint = kHint;
    // Looks up the row's line and so moves the line table. When the customer has an own code for
    // the article, it is put above the standard hint in the form it can be typed, with K in front.
    if (m_koppeling.kop && m_bewerking.ZoekRegel(Regel(rij))) {
        const int artikel = m_regels.fieldByName(QStringLiteral("ArtikelKode")).asInteger();
        const QString eigen = m_bewerking.KlantArtikelKode(m_koppeling.kop->debiteurNummer, artikel);
        if (!eigen.isEmpty())
            hint = QStringLiteral("Klantkode K") + eigen + u'\n' + hint;
    }
    m_rijen[rij].ArtikelKodeEdit->setToolTip(hint);
}

// ---- Typing ----

void TOrderRegelRijen::SchrijfFout(int rij)
{
    // A failed write can leave the table in edit or insert state; cancelling returns it to
    // browsing before anything else uses it. The typed code stays in its field.
    if (m_regels.state() != db::DatasetState::Browse)
        m_regels.cancel();
    LeegRij(rij, false);
    Informatie(orders::OngeldigeWaardeMelding);
}

bool TOrderRegelRijen::SchrijfVeld(const std::function<void(db::Table &)> &zet)
{
    // The caller must have put the table on the right line with ZoekRegel. If setting or posting
    // fails, the edit is cancelled, the user is told and false is returned, so callers can skip
    // the steps that follow a stored value.
    try {
        m_regels.edit();
        zet(m_regels);
        m_regels.post();
        return true;
    } catch (const std::exception &) {
        if (m_regels.state() != db::DatasetState::Browse)
            m_regels.cancel();
        Informatie(orders::OngeldigeWaardeMelding);
        return false;
    }
}

void TOrderRegelRijen::ArtikelKodeEditChange(int rij)
{
    const Rij &r = m_rijen[rij];
    const QString tekst = r.ArtikelKodeEdit->text().trimmed().left(20);
    const bool tekstRegel = tekst.compare(orders::RegelTekst, Qt::CaseInsensitive) == 0;
    // The row takes its text or article form while typing even when Invoer() is false, but not
    // while the program sets the text, as ToonRijOp then arranges the row itself.
    if (m_tonen == 0)
        ZetTekstRij(rij, tekstRegel);
    if (!Invoer())
        return;
    const int k = Regel(rij);
    // The coupling must have a header whenever its invoer function returns true, since it is read
    // here without a further test.
    const orders::OrderKop kop = *m_koppeling.kop;
    const orders::RegelBewerking::Stap stap(m_bewerking);
    try {
        // This runs on each change of the code, before the new text is looked at, so components of
        // the previous article do not remain whichever way the handler continues.
        m_bewerking.VerwijderSorteringRegels(k);
        if (tekst.isEmpty()) {
            m_bewerking.VerwijderRegel(k);
            LeegRij(rij, false);
            TotaalprijsOrderBijwerken();
            ZetHint(rij);
            return;
        }
        if (tekstRegel) {
            m_bewerking.SchrijfTekstRegel(kop, k);
            RefreshRegelDataOnScreen();
            TotaalprijsOrderBijwerken();
            return;
        }
    } catch (const std::exception &) {
        SchrijfFout(rij);
        return;
    }
    // A code starting with K is the customer's own: for "K123" the part "123" is looked up for
    // this customer. When nothing is found `kode` becomes empty, which fails as a number below and
    // leaves the typed text standing.
    const bool eigenKode = tekst.startsWith(u'K', Qt::CaseInsensitive);
    QString kode = tekst;
    if (eigenKode) {
        const int artikel = m_bewerking.ZoekKlantArtikelKode(tekst.mid(1), kop.debiteurNummer);
        kode = artikel ? QString::number(artikel) : QString();
    }
    bool heel = false;
    const int artikel = kode.toInt(&heel);
    // Clearing another text that is no number, such as "12x", runs this handler again with an
    // empty text, and that run deletes the line.
    if (!heel) {
        // A "K" may be the start of a customer's own code: the user goes on.
        if (!eigenKode)
            r.ArtikelKodeEdit->clear();
        return;
    }
    try {
        // The handler runs per character: typing 1234 tries 1, 12, 123 and 1234 in turn. A number
        // that is refused therefore gives no message here; the other fields are emptied and
        // disabled and the user can type on. The message comes on leaving the field.
        if (!m_bewerking.SchrijfArtikelRegel(kop, k, artikel)) {
            RegelVeldenInschakelen(rij, false);
            LeegRij(rij, false);
            r.PrijsRichEdit->setReadOnly(false);
            TotaalprijsOrderBijwerken();
            ZetHint(rij);
            return;
        }
    } catch (const std::exception &) {
        SchrijfFout(rij);
        return;
    }
    RegelVeldenInschakelen(rij, true);
    // A redraw replaces the code field by the stored article number. For a plain number that is
    // the same article, but an own code would be overwritten while the user may still be typing
    // it.
    if (!eigenKode) {
        RefreshRegelDataOnScreen();
    } else {
        // The typed own code stays until the field is left.
        const QString getypt = r.ArtikelKodeEdit->text();
        ToonRij(rij);
        Zet(r.ArtikelKodeEdit, getypt);
    }
    TotaalprijsOrderBijwerken();
    ZetHint(rij);
    ActiePrijsControle(rij);
}

void TOrderRegelRijen::OpmerkingEditChange(int rij)
{
    if (!Invoer())
        return;
    QLineEdit *e = m_rijen[rij].OpmerkingEdit;
    // A remark needs a line to belong to. Without one the typed text is removed again; the number,
    // table and BRC fields do the same.
    if (!m_bewerking.ZoekRegel(Regel(rij))) {
        Zet(e, QString());
        return;
    }
    SchrijfVeld([&](db::Table &t) { t.fieldByName(QStringLiteral("Opmerking")).setAsString(e->text()); });
}

bool TOrderRegelRijen::GetalEditChange(int rij, QLineEdit *e, const QString &veld)
{
    if (!Invoer())
        return false;
    if (!m_bewerking.ZoekRegel(Regel(rij))) {
        Zet(e, QString());
        return false;
    }
    const std::optional<double> waarde = Getal(e->text());
    // A text that is no number, an emptied field included, is replaced by the stored value and
    // selected, so that the next key typed overwrites it.
    if (!waarde) {
        Zet(e, Drie(m_regels.fieldByName(veld).asFloat()));
        e->selectAll();
        return false;
    }
    // Returns true only after the value is stored. After a failed write the line is looked up
    // again before its old value is shown.
    if (!SchrijfVeld([&](db::Table &t) { t.fieldByName(veld).setAsFloat(*waarde); })) {
        if (m_bewerking.ZoekRegel(Regel(rij)))
            Zet(e, Drie(m_regels.fieldByName(veld).asFloat()));
        return false;
    }
    TotaalprijsOrderBijwerken();
    return true;
}

void TOrderRegelRijen::PrijsRichEditChange(int rij) { GetalEditChange(rij, m_rijen[rij].PrijsRichEdit, QStringLiteral("Prijs")); }

void TOrderRegelRijen::AantalRichEditChange(int rij)
{
    // A new quantity is stored at once, but a sorting is split only when the quantity field is
    // left, so not for each digit typed.
    if (GetalEditChange(rij, m_rijen[rij].AantalRichEdit, QStringLiteral("Aantal")))
        RegelGewijzigd = true;
}

void TOrderRegelRijen::RTEditChange(int rij)
{
    if (!Invoer())
        return;
    QLineEdit *e = m_rijen[rij].RTEdit;
    if (!m_bewerking.ZoekRegel(Regel(rij))) {
        Zet(e, QString());
        return;
    }
    const QString tekst = e->text().trimmed();
    bool heel = true;
    const int tafel = tekst.toInt(&heel);
    // An empty field is valid and is stored as null, not as table 0; toInt also fails on it, hence
    // the separate test.
    if (!tekst.isEmpty() && !heel) {
        const db::Field &f = m_regels.fieldByName(QStringLiteral("TafelNr"));
        Zet(e, f.isNull() ? QString() : f.asString());
        e->selectAll();
        return;
    }
    if (!SchrijfVeld([&](db::Table &t) {
            t.fieldByName(QStringLiteral("TafelNr")).setValue(tekst.isEmpty() ? QVariant() : QVariant(tafel));
        }))
        return;
    TotaalprijsOrderBijwerken();
    RegelGewijzigd = true;
}

void TOrderRegelRijen::BRCKodeEditChange(int rij)
{
    QLineEdit *e = m_rijen[rij].BRCKodeEdit;
    const QString tekst = e->text();
    // Setting the upper-case text runs this handler again, and that inner run does the checking
    // and storing; this one must stop, or the value would be handled twice.
    if (tekst != tekst.toUpper()) {
        e->setText(tekst.toUpper());
        return;
    }
    if (!Invoer())
        return;
    // Clearing runs the handler once more with an empty text, which is accepted, so a letter that
    // is not allowed ends as an empty code on the line.
    if (!tekst.isEmpty() && tekst != orders::BrcKrediet && tekst != orders::BrcR && tekst != QLatin1String(" ")) {
        e->clear();
        return;
    }
    if (!m_bewerking.ZoekRegel(Regel(rij))) {
        Zet(e, QString());
        return;
    }
    if (!SchrijfVeld([&](db::Table &t) { t.fieldByName(QStringLiteral("BRCKode")).setAsString(orders::OpgeslagenBrcKode(tekst)); }))
        return;
    TotaalprijsOrderBijwerken();
}

// ---- Leaving ----

void TOrderRegelRijen::AantalRichEditExit(int rij)
{
    const Rij &r = m_rijen[rij];
    const std::optional<double> aantal = Getal(r.AantalRichEdit->text());
    Zet(r.AantalRichEdit, aantal ? Drie(*aantal) : QString());
    // ZoekRegel has to come before the type is read, as it puts the table on the line. Leaving the
    // field without a change, or on a line that is no sorting, splits nothing.
    if (RegelGewijzigd && Invoer() && m_bewerking.ZoekRegel(Regel(rij))
        && m_regels.fieldByName(QStringLiteral("Type")).asString() == orders::RegelSortering) {
        // The values are copied first: fieldByName reads the current record, and removing the
        // component lines may move the table away from it.
        const int k = Regel(rij);
        const int sortering = m_regels.fieldByName(QStringLiteral("ArtikelKode")).asInteger();
        const qint64 stuks = Afronden(m_regels.fieldByName(QStringLiteral("Aantal")).asFloat());
        const QString brc = m_regels.fieldByName(QStringLiteral("BRCKode")).asString();
        QString melding;
        try {
            m_bewerking.VerwijderSorteringRegels(k);
            melding = m_bewerking.SorteringUitsplitsen(*m_koppeling.kop, k, sortering, stuks, brc);
        } catch (const std::exception &e) {
            if (m_regels.state() != db::DatasetState::Browse)
                m_regels.cancel();
            melding = exceptionMessage(e);
        }
        // The split may have changed the sorting's price, so it is read back. The message waits
        // until price and total are up to date on the screen.
        if (m_bewerking.ZoekRegel(k))
            Zet(r.PrijsRichEdit, Drie(m_regels.fieldByName(QStringLiteral("Prijs")).asFloat()));
        TotaalprijsOrderBijwerken();
        if (!melding.isEmpty())
            Informatie(melding);
    }
    // Cleared also when the split failed, so leaving the field again without a new change does not
    // repeat it.
    RegelGewijzigd = false;
}

void TOrderRegelRijen::PrijsRichEditExit(int rij)
{
    const Rij &r = m_rijen[rij];
    const std::optional<double> prijs = Getal(r.PrijsRichEdit->text());
    // Only the display is set here: a text that is no number shows as zero, and the table was
    // already written while typing.
    Zet(r.PrijsRichEdit, Drie(prijs.value_or(0)));
    ActiePrijsControle(rij);
}

void TOrderRegelRijen::ActiePrijsControle(int rij)
{
    if (!Invoer() || !m_koppeling.kop)
        return;
    if (m_bewerking.BovenActiePrijs(*m_koppeling.kop, Regel(rij)))
        Informatie(orders::ActiePrijsMelding(rij));
}

bool TOrderRegelRijen::ArtikelKodeEditExit(int rij)
{
    QLineEdit *e = m_rijen[rij].ArtikelKodeEdit;
    const QString tekst = e->text().trimmed();
    if (tekst.startsWith(u'K', Qt::CaseInsensitive)) {
        // The own code has served its purpose once the field is left; the redraw shows the article
        // number stored for it.
        RefreshRegelDataOnScreen();
        return true;
    }
    if (tekst.isEmpty() || tekst.startsWith(u'T', Qt::CaseInsensitive))
        return true;
    bool heel = false;
    const int kode = tekst.toInt(&heel);
    // An empty field, a text beginning with T or K and a known article may be left. For the rest
    // false is returned and the caller does not record the field as left.
    if (heel && m_bewerking.Artikel(kode))
        return true;
    dlg::showMessage(kOnbekendArtikel);
    // Queued, because the focus is still moving to another field at this point and would undo a
    // setFocus done now. The field is the context object, so the call is dropped if the field is
    // gone by then.
    QMetaObject::invokeMethod(
        e,
        [e] {
            e->setFocus();
            e->selectAll();
        },
        Qt::QueuedConnection);
    return false;
}

// ---- Search, insert, moving ----

void TOrderRegelRijen::ArtikelKodeEditDblClick(int rij)
{
    if (!Invoer())
        return;
    if (!KiesArtikel(window(), artikelzoeken::Beperking::Geen))
        return;
    QLineEdit *e = m_rijen[rij].ArtikelKodeEdit;
    // Set without Zet on purpose: the change handler then stores the chosen article as if it had
    // been typed, and enables the row's fields before the focus goes to one of them.
    e->setText(HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asString());
    m_rijen[rij].RTEdit->setFocus();
}

void TOrderRegelRijen::RegelEditBoxEnter(int rij)
{
    if (m_koppeling.regelNummer)
        m_koppeling.regelNummer->setText(QString::number(Regel(rij)));
}

void TOrderRegelRijen::RegelInvoegen(int rij)
{
    // Inserting needs an existing line at this row; on an empty row F5 changes nothing.
    if (!Invoer() || !m_bewerking.ZoekRegel(Regel(rij)))
        return;
    try {
        m_bewerking.RegelInvoegen(Regel(rij));
    } catch (const std::exception &e) {
        Informatie(exceptionMessage(e));
    }
    RefreshRegelDataOnScreen();
    TotaalprijsOrderBijwerken();
    m_rijen[rij].ArtikelKodeEdit->setFocus();
}

void TOrderRegelRijen::VolgendeAantalRegel(int rij, bool omlaag)
{
    // Empty rows have this field disabled and text rows have it hidden, so both are passed over:
    // going down from row 3 with a text in row 4 ends in row 5.
    auto open = [this](int n) { return m_rijen[n].AantalRichEdit->isEnabled() && !m_rijen[n].AantalRichEdit->isHidden(); };
    int doel = 0;
    for (int n = omlaag ? rij + 1 : rij - 1; n >= 1 && n <= AantalRijen; n += omlaag ? 1 : -1)
        if (open(n)) {
            doel = n;
            break;
        }
    // No usable field is left on the page in that direction: the page scrolls by one line and the
    // outermost row is taken, the last going down and the first going up.
    if (doel == 0) {
        if (omlaag) {
            LineDownSpeedButtonClick();
            doel = AantalRijen;
        } else {
            LineUpSpeedButtonClick();
            doel = 1;
        }
    }
    QLineEdit *e = m_rijen[doel].AantalRichEdit;
    e->setFocus();
    e->selectAll();
}

void TOrderRegelRijen::ToonPagina(int eersteRegel, int focusRij)
{
    EersteRegel = eersteRegel;
    RefreshRegelDataOnScreen();
    // focusRij 0 leaves the focus where it is, as scrolling by one line does. The first line must
    // be set before the redraw, which reads it.
    if (focusRij && Invoer())
        m_rijen[focusRij].ArtikelKodeEdit->setFocus();
}

void TOrderRegelRijen::TopSpeedButtonClick()
{
    if (m_koppeling.regelNummer)
        m_koppeling.regelNummer->setText(QStringLiteral("1"));
    ToonPagina(1, 1);
}

void TOrderRegelRijen::PageUpSpeedButtonClick()
{
    // The first line and the number shown are each kept at 1 or higher, since the number may
    // belong to a row further down the page.
    const int eerste = std::max(1, EersteRegel - Pagina);
    if (m_koppeling.regelNummer) {
        const int nummer = m_koppeling.regelNummer->text().toInt() - Pagina;
        m_koppeling.regelNummer->setText(QString::number(std::max(1, nummer)));
    }
    ToonPagina(eerste, 1);
}

void TOrderRegelRijen::LineUpSpeedButtonClick()
{
    if (EersteRegel == 1)
        return;
    if (m_koppeling.regelNummer)
        m_koppeling.regelNummer->setText(QString::number(m_koppeling.regelNummer->text().toInt() - 1));
    ToonPagina(EersteRegel - 1, 0);
}

void TOrderRegelRijen::LineDownSpeedButtonClick()
{
    if (m_koppeling.regelNummer)
        m_koppeling.regelNummer->setText(QString::number(m_koppeling.regelNummer->text().toInt() + 1));
    ToonPagina(EersteRegel + 1, 0);
}

void TOrderRegelRijen::PageDownSpeedButtonClick()
{
    if (m_koppeling.regelNummer)
        m_koppeling.regelNummer->setText(QString::number(m_koppeling.regelNummer->text().toInt() + Pagina));
    ToonPagina(EersteRegel + Pagina, AantalRijen);
}

void TOrderRegelRijen::BottomSpeedButtonClick()
{
    const int hoogste = m_bewerking.HoogsteRegelNummer();
    ToonPagina(hoogste > Pagina ? hoogste - (AantalRijen - 2) : 1, AantalRijen);
}

// ---- Events of the row fields ----

bool TOrderRegelRijen::eventFilter(QObject *watched, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (!e)
        return QFrame::eventFilter(watched, event);
    if (e == SpecialPutThroughUpEdit || e == SpecialPutTroughDownEdit) {
        // Tab past the last field of the page arrives here, scrolls one line and goes on in the
        // last row's code field; Shift+Tab does the same at the top. Focus arriving for another
        // reason is passed on without scrolling.
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
            if (e == SpecialPutTroughDownEdit) {
                if (reden == Qt::TabFocusReason)
                    LineDownSpeedButtonClick();
                m_rijen[AantalRijen].ArtikelKodeEdit->setFocus();
            } else {
                if (reden == Qt::BacktabFocusReason)
                    LineUpSpeedButtonClick();
                m_rijen[1].ArtikelKodeEdit->setFocus();
            }
            return true;
        }
        return QFrame::eventFilter(watched, event);
    }
    const int rij = RijVan(e);
    if (rij == 0)
        return QFrame::eventFilter(watched, event);
    const Rij &r = m_rijen[rij];
    switch (event->type()) {
    case QEvent::FocusIn: {
        RegelEditBoxEnter(rij);
        // Shortens the usual way through a row: from code on to table, from remark on to quantity
        // and from table on to quantity. The rules look at the field last left, so a skipped field
        // can still be reached from elsewhere.
        QLineEdit *verder = nullptr;
        if (e == r.OpmerkingEdit && LaatstVerlatenVeld == r.ArtikelKodeEdit)
            verder = r.RTEdit;
        else if (e == r.PrijsRichEdit && LaatstVerlatenVeld == r.OpmerkingEdit)
            verder = r.AantalRichEdit;
        else if (e == r.BRCKodeEdit && LaatstVerlatenVeld == r.RTEdit)
            verder = r.AantalRichEdit;
        // In a text row the table field is hidden, so the focus then stays in the remark, the one
        // field to fill in there.
        if (verder && verder->isEnabled() && verder->isVisible()) {
            verder->setFocus();
            return true;
        }
        // Queued so that it runs after the field's own handling of the focus event, which comes
        // after this filter.
        if (e == r.PrijsRichEdit || e == r.AantalRichEdit)
            QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
        break;
    }
    case QEvent::FocusOut: {
        // A message box or menu taking the focus for a while leaves nothing.
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        if (reden == Qt::ActiveWindowFocusReason || reden == Qt::PopupFocusReason)
            break;
        if (e == r.ArtikelKodeEdit) {
            // After a refused code the field is not recorded as left, so the skip rules above do
            // not act on it while the focus is on its way back.
            if (ArtikelKodeEditExit(rij))
                LaatstVerlatenVeld = e;
        } else {
            if (e == r.AantalRichEdit)
                AantalRichEditExit(rij);
            else if (e == r.PrijsRichEdit)
                PrijsRichEditExit(rij);
            LaatstVerlatenVeld = e;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (e == r.ArtikelKodeEdit) {
            ArtikelKodeEditDblClick(rij);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        if (e == r.ArtikelKodeEdit && k->key() == Qt::Key_F2) {
            ArtikelKodeEditDblClick(rij);
            return true;
        }
        if (e == r.ArtikelKodeEdit && k->key() == Qt::Key_F5) {
            RegelInvoegen(rij);
            return true;
        }
        if (e == r.AantalRichEdit && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            VolgendeAantalRegel(rij, k->key() == Qt::Key_Down);
            return true;
        }
        // A point, as on the numeric keypad, is entered as the decimal comma. insert() changes the
        // text like typing does, so the value is stored as usual.
        if ((e == r.AantalRichEdit || e == r.PrijsRichEdit) && k->text() == QLatin1String(".")) {
            e->insert(QStringLiteral(","));
            return true;
        }
        break;
    }
    default:
        break;
    }
    // Events not handled above go on to the field itself, so ordinary typing and focus drawing
    // work as in a plain line edit.
    return QFrame::eventFilter(watched, event);
}
