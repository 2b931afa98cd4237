/*
 * Turns a flat list of row descriptions into the widgets of a data-entry window. Small factory
 * functions fill a Rij; RijenBouwer::Bouw then walks the list once, keeping the open containers on
 * a stack, has maakControl make each control and zetNaast put a unit, label or buttons beside it.
 * Along the way it records the tab order and the first editable field per tab page, so
 * ZetFocusVolgorde has to come after Bouw. TOnderhoudForm::BouwVenster drives this with hooks that
 * place its own buttons, search field and data panels, and keeps the tabs and first fields for
 * EersteVeld and GaNaar.
 */
#include "core/vensters/onderhoudrijen.h"

#include "core/vensters/onderhoud.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/numberkeys.h"
#include "platform/controls/uppercase.h"
#include "platform/db/datasource.h"
#include "platform/db/dataset.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace onderhoud {

namespace {

// Common start of the factories below. Rows without a component name pass null, which becomes an
// empty string; other names are read as Latin-1.
Rij rij(Soort soort, const QString &label, const char *naam, const QString &veld)
{
    Rij r;
    r.soort = soort;
    r.label = label;
    r.naam = naam ? QString::fromLatin1(naam) : QString();
    r.veld = veld;
    return r;
}

} // namespace

Rij Edit(const QString &label, const char *naam, const QString &veld) { return rij(Soort::Edit, label, naam, veld); }
Rij Memo(const QString &label, const char *naam, const QString &veld) { return rij(Soort::Memo, label, naam, veld); }
Rij JN(const QString &label, const char *naam, const QString &veld) { return rij(Soort::JN, label, naam, veld); }
Rij Datum(const QString &label, const char *naam, const QString &veld) { return rij(Soort::Datum, label, naam, veld); }
// Passing no field is what makes maakControl choose the calendar control; with a field filled in
// afterwards the row would become an ordinary DBEdit.
Rij DatumKiezer(const QString &label, const char *naam) { return rij(Soort::DatumKiezer, label, naam, {}); }
Rij Tekst(const QString &label, const char *naam, const QString &veld) { return rij(Soort::Tekst, label, naam, veld); }

Rij Keuzelijst(const QString &label, const char *naam, const QString &veld, const QStringList &items)
{
    Rij r = rij(Soort::Keuzelijst, label, naam, veld);
    r.items = items;
    return r;
}

Rij Opzoek(const QString &label, const char *naam, const QString &veld, db::DataSource *lijst,
           const QString &lijstSleutel, const QString &lijstVeld)
{
    Rij r = rij(Soort::Opzoek, label, naam, veld);
    r.lijstBron = lijst;
    r.lijstSleutel = lijstSleutel;
    r.lijstVeld = lijstVeld;
    return r;
}

Rij Getal(const QString &label, const char *naam, const QString &veld, const QString &picture)
{
    Rij r = rij(Soort::Getal, label, naam, veld);
    r.picture = picture;
    return r;
}

Rij Berekend(const QString &label, const char *naam, std::function<QString()> berekening)
{
    Rij r = rij(Soort::Berekend, label, naam, {});
    r.berekening = std::move(berekening);
    return r;
}

// The name is only carried along in the row: Bouw gets the control from the sleutel hook and does
// not set its object name.
Rij Sleutel(const QString &label) { return rij(Soort::Sleutel, label, "ZoekEdit", {}); }

// maakControl hands back the widget from `maak` as it is, so that function has to set any object
// name itself.
Rij Vrij(const QString &label, std::function<QWidget *(QWidget *)> maak)
{
    Rij r = rij(Soort::Vrij, label, nullptr, {});
    r.maak = std::move(maak);
    return r;
}

Rij Tab(const char *naam, const QString &titel) { return rij(Soort::Tab, titel, naam, {}); }
Rij Groep(const char *naam, const QString &titel) { return rij(Soort::Groep, titel, naam, {}); }
Rij Paneel(const char *naam) { return rij(Soort::Paneel, {}, naam, {}); }
Rij Kolom(const char *naam) { return rij(Soort::Kolom, {}, naam, {}); }
Rij Einde() { return rij(Soort::Einde, {}, nullptr, {}); }
Rij Kop(const QString &tekst) { return rij(Soort::Kop, tekst, nullptr, {}); }

// The width is that many zeros plus two average characters for the frame: with zeros of 8 px and
// an average of 7 px, 5 characters give 5 * 8 + 2 * 7 = 54 px. It is measured once, in the font
// the widget has at the call, so a later font change does not adjust it.
void ZetBreedte(QWidget *w, int tekens, bool vast)
{
    const QFontMetrics fm(w->font());
    const int breedte = fm.horizontalAdvance(QString(tekens, QLatin1Char('0'))) + 2 * fm.averageCharWidth();
    w->setMinimumWidth(breedte);
    if (vast)
        w->setMaximumWidth(breedte);
}

// Bouw uses this to choose the rows it hands to the dataPaneel hook and those that may become a
// tab's first field. A new input kind has to be added here by hand: the default case quietly
// counts it as no data.
bool IsGegevensRij(const Rij &r)
{
    switch (r.soort) {
    case Soort::Edit:
    case Soort::Memo:
    case Soort::JN:
    case Soort::Keuzelijst:
    case Soort::Opzoek:
    case Soort::Datum:
    case Soort::DatumKiezer:
    case Soort::Getal:
    case Soort::Vrij:
        return true;
    default:
        return false;
    }
}

} // namespace onderhoud

// --- Building the window -----------------------------------------------------

namespace {

using onderhoud::Rij;
using onderhoud::Soort;

// W needs a constructor that takes the parent, plus setDataSource and setDataField. The parent
// owns the result.
template<class W>
W *gebonden(const Rij &r, QWidget *parent, db::DataSource *bron)
{
    auto *w = new W(parent);
    w->setObjectName(r.naam);
    w->setDataSource(bron);
    w->setDataField(r.veld);
    return w;
}

template<class W>
W *los(const Rij &r, QWidget *parent)
{
    auto *w = new W(parent);
    w->setObjectName(r.naam);
    return w;
}

// The control of one row; null for rows that make none.
QWidget *maakControl(const Rij &r, QWidget *parent, db::DataSource *bron)
{
    // An empty field selects the unbound variant, except for Opzoek and Tekst, which are bound
    // whatever the field holds.
    const bool gebondenVeld = !r.veld.isEmpty();
    QWidget *w = nullptr;
    switch (r.soort) {
    case Soort::Edit:
    case Soort::Datum:
    case Soort::DatumKiezer:
    case Soort::Getal: {
        QLineEdit *e;
        // The calendar is for the unbound case; a bound date goes through the same DBEdit as a
        // text field.
        if (r.soort == Soort::DatumKiezer && !gebondenVeld) {
            e = los<controls::DateEdit>(r, parent);
        } else if (gebondenVeld) {
            auto *d = gebonden<controls::DBEdit>(r, parent, bron);
            if (r.soort == Soort::Getal) {
                d->setKeyFilter(controls::DBEdit::KeyFilter::NumberKeys);
                // The picture applies to bound numbers; an unbound Getal takes the key filter and
                // ignores it.
                if (!r.picture.isEmpty())
                    d->setDisplayFormat(r.picture);
            }
            e = d;
        } else {
            e = los<QLineEdit>(r, parent);
            if (r.soort == Soort::Getal)
                controls::NumberKeyFilter::install(e);
        }
        if (r.maxLengte > 0)
            e->setMaxLength(r.maxLengte);
        if (r.hoofdletters)
            controls::setUpperCase(e);
        // Read-only leaves the focus policy alone, so such a field remains a tab stop, although
        // Bouw will not choose it as a tab's first field.
        e->setReadOnly(r.alleenLezen);
        w = e;
        break;
    }
    case Soort::Memo: {
        QPlainTextEdit *m = gebondenVeld ? static_cast<QPlainTextEdit *>(gebonden<controls::DBMemo>(r, parent, bron))
                                         : los<QPlainTextEdit>(r, parent);
        m->setReadOnly(r.alleenLezen);
        w = m;
        break;
    }
    case Soort::JN: {
        controls::ChoiceBox *k = gebondenVeld ? gebonden<controls::DBChoiceBox>(r, parent, bron)
                                              : los<controls::ChoiceBox>(r, parent);
        k->setCheckOnChange(r.controleBijWijzigen);
        w = k;
        break;
    }
    case Soort::Keuzelijst: {
        QComboBox *k;
        if (gebondenVeld) {
            k = gebonden<controls::DBComboBox>(r, parent, bron);
        } else {
            // Unbound lists take free text as well, as the settings they show.
            k = los<QComboBox>(r, parent);
            k->setEditable(true);
            k->setInsertPolicy(QComboBox::NoInsert);
            // Making the box editable gives it a completer that fills in typed text from the
            // items. Removing it, which has to follow setEditable, leaves free text exactly as
            // typed.
            k->setCompleter(nullptr);
        }
        k->addItems(r.items);
        w = k;
        break;
    }
    case Soort::Opzoek: {
        auto *k = gebonden<controls::DBLookupComboBox>(r, parent, bron);
        k->setListSource(r.lijstBron);
        k->setKeyField(r.lijstSleutel);
        k->setListField(r.lijstVeld);
        w = k;
        break;
    }
    case Soort::Tekst:
        w = gebonden<controls::DBLabel>(r, parent, bron);
        break;
    case Soort::Berekend: {
        auto *l = los<QLabel>(r, parent);
        // Only over an open table: closing the window closes it first.
        const auto bereken = [l, bron, f = r.berekening] {
            const db::Dataset *d = bron->dataSet();
            l->setText(f && d && d->active() ? f() : QString());
        };
        // With the label as context object both connections end when the label is destroyed, so
        // the lambda cannot reach a deleted label.
        QObject::connect(bron, &db::DataSource::dataChanged, l, bereken);
        QObject::connect(bron, &db::DataSource::fieldChanged, l, bereken);
        // Fills the label at once; otherwise it would stay empty until the first signal from the
        // source.
        bereken();
        w = l;
        break;
    }
    case Soort::Vrij:
        // Without a function, or when it returns null, Bouw leaves out the whole row, its caption
        // included.
        w = r.maak ? r.maak(parent) : nullptr;
        break;
    default:
        break;
    }
    return w;
}

} // namespace

namespace onderhoud {

namespace {

// A widget being filled with rows: the window, a tab page, a group, a panel
// or a column.
struct Houder {
    // Parent for the controls and blocks made inside this container.
    QWidget *widget = nullptr;
    // Stacks forms, blocks and column strips from top to bottom in the order of the rows.
    QVBoxLayout *lagen = nullptr;
    int rijAfstand = -1;
    QFormLayout *rijen = nullptr; // the run of rows being filled
    QHBoxLayout *kolommen = nullptr; // the columns being filled
    // Passed down to nested containers, so that what stands anywhere inside a panel is not handed
    // to the dataPaneel hook a second time.
    bool inPaneel = false;
    bool isTab = false;
    bool isKolom = false;

    // Continues the current form or starts a new one below what is already there, and ends a strip
    // of columns. For rows A and B, a group and then row C, A and B share one form; voegBlokToe
    // clears `rijen`, so C starts a second form under the group instead of joining the one above
    // it.
    QFormLayout *rijenLaag()
    {
        kolommen = nullptr;
        if (!rijen) {
            rijen = new QFormLayout;
            rijen->setContentsMargins(0, 0, 0, 0);
            if (rijAfstand >= 0)
                rijen->setVerticalSpacing(rijAfstand);
            lagen->addLayout(rijen);
        }
        return rijen;
    }
    void voegRijToe(const QString &label, QWidget *w) { rijenLaag()->addRow(label, w); }
    // A caption over the next rows, across the labels and the controls.
    void voegKopToe(QWidget *w) { rijenLaag()->addRow(w); }
    void voegBlokToe(QWidget *w, int rek = 0)
    {
        rijen = nullptr;
        kolommen = nullptr;
        lagen->addWidget(w, rek);
    }
};

// What a row sets beside its control, in a row widget of their own: its
// unit, its label, its tool buttons, its button and its read-only field.
// Without any of them the control stands alone. The buttons that take the
// focus come after the control in the tab order.
struct Naast {
    QWidget *rij = nullptr;
    QList<QWidget *> focusKnoppen;
};

// Returns the control itself when there is nothing to set beside it, otherwise a new row widget
// that has become its parent. The caller lays out `rij`, but keeps using the control for focus.
Naast zetNaast(const Rij &r, QWidget *control, QWidget *ouder, QWidget *basis)
{
    Naast uit{control, {}};
    const bool leesVeld = !r.leesVeldNaam.isEmpty();
    // The names decide what is made: a button text, click handler or read-only field's label has
    // no effect while the matching name is empty.
    if (r.eenheid.isEmpty() && r.knopNaam.isEmpty() && r.labelNaam.isEmpty() && r.snelKnoppen.isEmpty() && !leesVeld)
        return uit;
    uit.rij = new QWidget(ouder);
    auto *lay = new QHBoxLayout(uit.rij);
    lay->setContentsMargins(0, 0, 0, 0);
    control->setParent(uit.rij);
    // One part takes the spare width. With a button and no read-only field that is the control;
    // with a read-only field it is that field; with neither it is the stretch added at the end.
    lay->addWidget(control, r.knopNaam.isEmpty() || leesVeld ? 0 : 1);
    if (!r.eenheid.isEmpty())
        lay->addWidget(new QLabel(r.eenheid, uit.rij));
    if (!r.labelNaam.isEmpty()) {
        auto *label = new QLabel(uit.rij);
        label->setObjectName(r.labelNaam);
        if (r.labelBreedte > 0)
            ZetBreedte(label, r.labelBreedte, false);
        lay->addWidget(label);
    }
    for (const Rij::SnelKnop &s : r.snelKnoppen) {
        auto *b = new QToolButton(uit.rij);
        b->setObjectName(s.naam);
        b->setText(s.tekst);
        b->setToolTip(s.hint);
        // A click then leaves the focus in the control, so the button's action can work on it;
        // such a button also stays out of focusKnoppen.
        if (!s.focus)
            b->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(b);
        if (s.focus)
            uit.focusKnoppen << b;
    }
    if (!r.knopNaam.isEmpty()) {
        auto *knop = new QPushButton(r.knopTekst, uit.rij);
        knop->setObjectName(r.knopNaam);
        // Push buttons in a dialog are auto-default, which would let Enter in a field press this
        // one.
        knop->setAutoDefault(false);
        // A short caption ("...") makes a small button, not the style's
        // least width of a dialog button.
        const QFontMetrics fm(knop->font());
        // The ampersand marks the shortcut letter and is not drawn, so it is left out of the
        // measurement. If "..." measures 9 px and an average character 7 px, 9 + 4 * 7 = 37 px are
        // needed; under a size hint of 75 px the button is then capped at 37.
        const int nodig =
            fm.horizontalAdvance(QString(r.knopTekst).remove(QLatin1Char('&'))) + 4 * fm.averageCharWidth();
        if (nodig < knop->sizeHint().width())
            knop->setMaximumWidth(nodig);
        // Using `basis` as context drops the handler when that widget is destroyed, which matters
        // if the handler refers to it.
        if (r.knopKlik)
            QObject::connect(knop, &QPushButton::clicked, basis, r.knopKlik);
        lay->addWidget(knop);
        uit.focusKnoppen << knop;
    }
    if (leesVeld) {
        if (!r.leesVeldLabel.isEmpty())
            lay->addWidget(new QLabel(r.leesVeldLabel, uit.rij));
        auto *veld = new QLineEdit(uit.rij);
        veld->setObjectName(r.leesVeldNaam);
        veld->setReadOnly(true);
        veld->setFocusPolicy(Qt::NoFocus);
        if (r.leesVeldBreedte > 0)
            ZetBreedte(veld, r.leesVeldBreedte, false);
        lay->addWidget(veld, 1);
    } else if (r.knopNaam.isEmpty()) {
        // Nothing else here takes the spare width, so the stretch keeps the control and its
        // additions together at the left.
        lay->addStretch();
    }
    return uit;
}

} // namespace

// What is kept between calls on the builder. Bouw adds to it without clearing, so a second call
// reuses the same tab control and continues the focus order.
struct RijenBouwer::Staat {
    QWidget *basis = nullptr;
    QVBoxLayout *inhoud = nullptr;
    db::DataSource *bron = nullptr;
    Haken haken;
    QTabWidget *tabs = nullptr;
    // Plain pointers, so ZetFocusVolgorde has to run while these widgets still exist.
    QList<QWidget *> focusVolgorde;
    // Pairs of tab page and first field. The guarded pointers become null when a widget is
    // deleted, so the copy the window keeps does not dangle.
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> eersteVelden;
};

// The builder stores the widget, layout and source without owning them. `bron` may be null as long
// as no row needs data.
RijenBouwer::RijenBouwer(QWidget *basis, QVBoxLayout *inhoud, db::DataSource *bron, Haken haken)
    : d(std::make_unique<Staat>())
{
    d->basis = basis;
    d->inhoud = inhoud;
    d->bron = bron;
    d->haken = std::move(haken);
}

// Defined here because the unique_ptr can delete Staat only where that type is complete.
RijenBouwer::~RijenBouwer() = default;

QTabWidget *RijenBouwer::Tabs() const { return d->tabs; }
const QList<QWidget *> &RijenBouwer::FocusVolgorde() const { return d->focusVolgorde; }
const QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> &RijenBouwer::EersteVelden() const
{
    return d->eersteVelden;
}

// Links neighbours pairwise: for A, B and C it sets A before B, then B before C. Qt needs both
// widgets of a pair in the same window, so call it once the rows are in place; an order of fewer
// than two entries does nothing.
void RijenBouwer::ZetFocusVolgorde() const
{
    for (int i = 1; i < d->focusVolgorde.size(); ++i)
        QWidget::setTabOrder(d->focusVolgorde[i - 1], d->focusVolgorde[i]);
}

// One pass over the rows. Container rows push a Houder, Einde and Tab pop them, and other rows go
// into the one on top of the stack.
void RijenBouwer::Bouw(const QList<Rij> &rijen)
{
    const Haken &haken = d->haken;
    const auto voorBlok = [&] {
        if (haken.voorBlok)
            haken.voorBlok();
    };
    const auto dataPaneel = [&](QWidget *w) {
        if (haken.dataPaneel)
            haken.dataPaneel(w);
    };
    const auto houder = [&](QWidget *w, QVBoxLayout *lagen) {
        Houder h{w, lagen};
        // Copied into each container because its forms are made later, when the first row arrives.
        h.rijAfstand = haken.rijAfstand;
        return h;
    };
    // The bottom entry is the top level. It is never popped, since each call of `sluit` is guarded
    // by a size above 1, and so stapel.last() stays valid throughout.
    QList<Houder> stapel{houder(d->basis, d->inhoud)};
    QList<QWidget *> &focusVolgorde = d->focusVolgorde;
    // The closing stretch keeps the rows at the top of a tab, column or panel that is taller than
    // its contents. A group outside a panel gets none.
    const auto sluit = [&] {
        Houder h = stapel.takeLast();
        if (h.isTab || h.inPaneel || h.isKolom)
            h.lagen->addStretch();
    };

    for (const Rij &r : rijen) {
        switch (r.soort) {
        case Soort::Tab: {
            // A new tab closes everything still open, the previous page included, so pages do not
            // nest and an Einde before a Tab may be left out.
            while (stapel.size() > 1)
                sluit();
            // The first Tab row makes the tab control, after the loop above has returned to the
            // top level; later ones add their page to it.
            if (!d->tabs) {
                voorBlok();
                d->tabs = new QTabWidget(d->basis);
                d->tabs->setObjectName(haken.tabsNaam);
                stapel.last().voegBlokToe(d->tabs, 1);
            }
            // Made without a parent because addTab takes ownership of the page.
            auto *blad = new QWidget;
            blad->setObjectName(r.naam);
            d->tabs->addTab(blad, r.label);
            auto *lagen = new QVBoxLayout(blad);
            Houder h = houder(blad, lagen);
            h.isTab = true;
            stapel << h;
            break;
        }
        case Soort::Groep:
        case Soort::Paneel: {
            // Called for each group or panel at the top level, so the hook must cope with repeated
            // calls. A Kolom does not trigger it, nor does a block inside one.
            if (stapel.size() == 1)
                voorBlok();
            // This refers to an element of the stack, so it may not be used after the push at the
            // end of the case, which can move the elements.
            Houder &ouder = stapel.last();
            QWidget *blok;
            if (r.soort == Soort::Groep) {
                auto *g = new QGroupBox(r.label, ouder.widget);
                blok = g;
            } else {
                blok = new QWidget(ouder.widget);
            }
            blok->setObjectName(r.naam);
            const bool paneel = r.soort == Soort::Paneel;
            // Qt disables children along with their parent, so registering the outermost panel
            // covers the panels inside it.
            if (paneel && !ouder.inPaneel)
                dataPaneel(blok);
            // A panel at the top level takes the spare height; groups and nested panels keep to
            // what they need.
            ouder.voegBlokToe(blok, paneel && stapel.size() == 1 ? 1 : 0);
            auto *lagen = new QVBoxLayout(blok);
            if (paneel)
                lagen->setContentsMargins(0, 0, 0, 0);
            Houder h = houder(blok, lagen);
            h.inPaneel = ouder.inPaneel || paneel;
            stapel << h;
            break;
        }
        case Soort::Kolom: {
            Houder &ouder = stapel.last();
            // A strip stays open until its container receives a row or block. Kolom, rows, Einde,
            // Kolom therefore puts two columns side by side, while leaving out the Einde nests the
            // second in the first.
            if (!ouder.kolommen) {
                // Ends the form above, so that rows following the columns start a new one below
                // them.
                ouder.rijen = nullptr;
                ouder.kolommen = new QHBoxLayout;
                ouder.kolommen->setContentsMargins(0, 0, 0, 0);
                ouder.lagen->addLayout(ouder.kolommen, stapel.size() == 1 ? 1 : 0);
            }
            auto *kolom = new QWidget(ouder.widget);
            kolom->setObjectName(r.naam);
            // The share works as a stretch factor: columns with `rek` 2 and 1 divide the spare
            // width two to one.
            ouder.kolommen->addWidget(kolom, r.rek);
            auto *lagen = new QVBoxLayout(kolom);
            lagen->setContentsMargins(0, 0, 0, 0);
            Houder h = houder(kolom, lagen);
            h.inPaneel = ouder.inPaneel;
            h.isKolom = true;
            stapel << h;
            break;
        }
        case Soort::Einde:
            // Closes whatever is innermost, which can also be a tab page; later rows then go below
            // the tab control. An Einde with nothing open is ignored.
            if (stapel.size() > 1)
                sluit();
            break;
        case Soort::Sleutel: {
            Houder &h = stapel.last();
            QWidget *zoek = haken.sleutel ? haken.sleutel(r, h.widget) : nullptr;
            if (!zoek)
                break;
            const Naast naast = zetNaast(r, zoek, h.widget, d->basis);
            h.voegRijToe(r.label, naast.rij);
            // The search field is not handed to dataPaneel and not noted as a first field, but it
            // does take its place in the tab order.
            focusVolgorde << zoek << naast.focusKnoppen;
            break;
        }
        case Soort::Kop: {
            Houder &h = stapel.last();
            h.voegKopToe(new QLabel(r.label, h.widget));
            break;
        }
        default: {
            Houder &h = stapel.last();
            QWidget *control = maakControl(r, h.widget, d->bron);
            if (!control)
                break;
            if (!r.hint.isEmpty())
                control->setToolTip(r.hint);
            if (r.breedte > 0)
                ZetBreedte(control, r.breedte, r.breedteVast && r.knopNaam.isEmpty());
            const Naast naast = zetNaast(r, control, h.widget, d->basis);
            QWidget *rijWidget = naast.rij;
            h.voegRijToe(r.label, rijWidget);
            const bool gegevens = IsGegevensRij(r);
            // The row widget is passed instead of the control, so its unit, label and buttons are
            // enabled and disabled along with it. Inside a panel this is skipped because the panel
            // covers the row.
            if (gegevens && !h.inPaneel)
                dataPaneel(rijWidget);
            // Buttons join the order together with their control; beside a control that takes no
            // focus, such as a label, they are not listed.
            if (control->focusPolicy() != Qt::NoFocus)
                focusVolgorde << control << naast.focusKnoppen;
            // The first field of each tab gets the focus when a mode starts.
            if (gegevens && !r.alleenLezen && control->focusPolicy() != Qt::NoFocus) {
                // Stays null for a row outside the tabs, and that null is a key of its own. A
                // header field before the first tab is thus stored under null, and the first field
                // of each page under that page.
                QWidget *blad = nullptr;
                for (const Houder &o : std::as_const(stapel))
                    if (o.isTab)
                        blad = o.widget;
                const bool al = std::any_of(d->eersteVelden.cbegin(), d->eersteVelden.cend(),
                                            [blad](const auto &p) { return p.first == blad; });
                // The first match wins; later fields of the same page change nothing.
                if (!al)
                    d->eersteVelden.append(qMakePair(QPointer<QWidget>(blad), QPointer<QWidget>(control)));
            }
            break;
        }
        }
    }
    // Containers still open at the end of the list get their closing stretch too, so the last
    // Einde may be omitted.
    while (stapel.size() > 1)
        sluit();
}

} // namespace onderhoud

// Builds the frame and then the rows. The window may not have a layout yet, and its buttons and
// ZoekEdit must already exist, because they are placed here and not made.
void TOnderhoudForm::BouwVenster(db::DataSource *bron, const QList<onderhoud::Rij> &rijen)
{
    m_bron = bron;
    // The frame: the navigator and the buttons beside the rows or above
    // them, below the rows of the header (those before the first tab, group
    // or panel).
    QBoxLayout *hoofd = m_opties.knoppenOpzij ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                              : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    QBoxLayout *knoppen = m_opties.knoppenOpzij ? static_cast<QBoxLayout *>(new QVBoxLayout)
                                                : static_cast<QBoxLayout *>(new QHBoxLayout);
    controls::DBNavigator *navigator = nullptr;
    if (!m_opties.navigatorNaam.isEmpty()) {
        navigator = new controls::DBNavigator(this);
        navigator->setObjectName(m_opties.navigatorNaam);
        navigator->setDataSource(bron);
        knoppen->addWidget(navigator);
    }
    const QList<QPushButton *> volgorde =
        m_opties.knoppenOpzij
            ? QList<QPushButton *>{NieuwBitBtn, WijzigenBitBtn, VerwijderenBitBtn, ZoekenBitBtn, OpslaanBitBtn,
                                   AnnulerenBitBtn, AfsluitenBitBtn}
            : QList<QPushButton *>{NieuwBitBtn, WijzigenBitBtn, VerwijderenBitBtn, ZoekenBitBtn, AfsluitenBitBtn,
                                   AnnulerenBitBtn, OpslaanBitBtn};
    // Buttons hidden beforehand are left out of the layout. isHidden reports explicit hiding,
    // whereas isVisible would be false for all of them while the window is not yet shown.
    for (QPushButton *b : volgorde)
        if (!b->isHidden())
            knoppen->addWidget(b);
    knoppen->addStretch();

    auto *inhoud = new QVBoxLayout;
    inhoud->setContentsMargins(0, 0, 0, 0);
    if (m_opties.knoppenOpzij) {
        hoofd->addLayout(knoppen);
        hoofd->addLayout(inhoud, 1);
    } else {
        hoofd->addLayout(inhoud, 1);
    }
    // Beside the rows the buttons are in place already. Above them they wait for the first block,
    // so that the header rows come first.
    bool knoppenGeplaatst = m_opties.knoppenOpzij;
    const auto plaatsKnoppen = [&] {
        if (knoppenGeplaatst)
            return;
        // The builder calls the hook for each block at the top level, but a layout can be added to
        // a parent just once.
        knoppenGeplaatst = true;
        inhoud->addLayout(knoppen);
    };

    onderhoud::RijenBouwer::Haken haken;
    haken.tabsNaam = m_opties.tabsNaam;
    haken.voorBlok = plaatsKnoppen;
    haken.dataPaneel = [this](QWidget *w) { VoegDataPanelToe(w); };
    // Sets up the existing search field instead of making one. Digits need both the window option
    // and the row's flag; if either is off, the capitals setting still applies. A row with both
    // flags in a window without numeric keys therefore gets capitals.
    haken.sleutel = [this](const Rij &r, QWidget *ouder) -> QWidget * {
        if (r.maxLengte > 0)
            ZoekEdit->setMaxLength(r.maxLengte);
        if (m_opties.numeriekeSleutel && r.alleenCijfers)
            ZoekEdit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ZoekEdit));
        else if (r.hoofdletters)
            controls::setUpperCase(ZoekEdit);
        ZoekEdit->setParent(ouder);
        return ZoekEdit;
    };
    // The builder must stay local: its hooks refer to variables of this function. The widgets
    // belong to the window and outlive it, so the results are copied out below.
    onderhoud::RijenBouwer bouwer(this, inhoud, bron, haken);
    bouwer.Bouw(rijen);
    m_tabs = bouwer.Tabs();
    m_eersteVelden = bouwer.EersteVelden();
    // Covers a window without tabs, groups or panels at the top level, where the hook has not run
    // and the buttons would otherwise not be placed.
    plaatsKnoppen();
    if (navigator)
        ZetNavigator(navigator);
    bouwer.ZetFocusVolgorde();
    if (m_tabs)
        m_tabs->setCurrentIndex(0);
}

// Looks up the first field of the current page. Without tabs the page is null, which matches the
// key Bouw stores for rows outside them. A page without fields falls back to the first entry,
// possibly on another page, and the result is null when there are no entries or the widget has
// been deleted.
QWidget *TOnderhoudForm::EersteVeld()
{
    QWidget *blad = m_tabs ? m_tabs->currentWidget() : nullptr;
    for (const auto &[b, w] : std::as_const(m_eersteVelden))
        if (b == blad)
            return w;
    // Without tabs, or a tab without fields: the window's first field.
    return m_eersteVelden.isEmpty() ? nullptr : m_eersteVelden.first().second.data();
}

void TOnderhoudForm::GaNaar(QWidget *veld)
{
    if (!veld)
        return;
    // The page has to come forward before setFocus, since a widget on a hidden page cannot take
    // the focus right away. A field outside the tabs matches no page and leaves the current one
    // showing.
    if (m_tabs) {
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->widget(i)->isAncestorOf(veld))
                m_tabs->setCurrentIndex(i);
    }
    veld->setFocus();
}
