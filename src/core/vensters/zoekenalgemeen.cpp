/*
 * Lets the user pick one record from the result of a caller's SQL and returns the value of its key
 * field as text. ZoekenAlgemeen drives it all: it opens the query, sets the column widths, lays
 * out the search fields and runs the window modally. That order matters, since each step reads the
 * grid columns the previous one left. While the window is open, each change in a search edit
 * rebuilds the whole filter from all search fields and the base filter. The choice travels back
 * through m_resultaat, which is empty after a cancel.
 */
#include "core/vensters/zoekenalgemeen.h"

#include "core/start/hoofddatamodule.h"
#include "platform/controls/datasetmodel.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/datasource.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace zoeken {

// Each column counts its width plus 2, on top of a fixed 30. Widths 100 and 150 give 284, raised
// to 354; 200 and 220 give 454, kept; anything above 500 jumps to 600, so 636 shrinks and 510
// grows. The outcome is thus 354 to 500, or exactly 600.
int InhoudBreedte(const QList<int> &kolomBreedtes)
{
    int w = 30;
    for (int b : kolomBreedtes)
        w += b + 2;
    if (w < 354)
        w = 354;
    if (w > 500)
        w = 600;
    return w;
}

namespace {

// Decides how a value is written in the filter, not which keys are allowed; that is AlleenCijfers.
// The lists differ on purpose of use: a Boolean counts as a number here yet accepts letters, while
// dates and AutoInc accept digits only yet go into the filter as quoted text.
bool isGetal(db::FieldType t)
{
    switch (t) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::Boolean:
    case db::FieldType::Float:
    case db::FieldType::Currency:
        return true;
    default:
        return false;
    }
}

// A numeric search value is a number or nothing: whatever else reached the
// edit (pasted text such as "1) or (Kode>0") never becomes part of the
// filter. The number is written anew, so only its value goes in.
std::optional<QString> alsGetal(const QString &v, db::FieldType t)
{
    const QString k = v.trimmed();
    // The words TRUE and FALSE are the only non-numeric values let through, and only for a Boolean
    // field; they go into the filter in capitals.
    if (t == db::FieldType::Boolean &&
        (k.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
         k.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0))
        return k.toUpper();
    bool ok = false;
    // Whole numbers are tried first for every numeric type, so "007" becomes 7 for a Float field
    // as well.
    const qlonglong heel = k.toLongLong(&ok);
    if (ok)
        return QString::number(heel);
    // Only these two types accept decimals: "2,5" becomes 2.5 here, but for an Integer field it
    // ends as no value. Seventeen digits are enough to bring back the same double, and the
    // isfinite test keeps out "inf" and "nan".
    if (t == db::FieldType::Float || t == db::FieldType::Currency) {
        const double d = QString(k).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && std::isfinite(d))
            return QString::number(d, 'g', 17);
    }
    return std::nullopt;
}

// A value inside quotes of the filter: a quote is doubled, so it stays data.
QString alsTekst(QString v) { return QStringLiteral("'") + v.replace(QLatin1Char('\''), QLatin1String("''")); }

} // namespace

// Consulted by eventFilter for each key typed in a search edit. Types not listed, Boolean and
// String among them, accept all characters.
bool AlleenCijfers(db::FieldType t)
{
    switch (t) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::Float:
    case db::FieldType::Currency:
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::DateTime:
    case db::FieldType::Bytes:
    case db::FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

// Joins one part per search field with "and". With base A=1, a text field Naam holding JAN and a
// second field left empty, the parts are (A=1)and(Naam='JAN*') and A=1, giving
// ((A=1)and(Naam='JAN*'))and(A=1). The base is repeated in every part, which is harmless to the
// outcome of an "and".
QString ZoekFilter(const QString &basisFilter, const QList<ZoekRij> &rijen)
{
    QStringList delen;
    for (const ZoekRij &r : rijen) {
        QString deel;
        // The completion supplies only the positions not yet typed: 12 with completion 00000
        // becomes 12000. Once the text is as long as the completion, nothing is added.
        const QString v = r.tekst + r.aanvulling.mid(r.tekst.size());
        const std::optional<QString> getal = isGetal(r.type) ? alsGetal(v, r.type) : std::nullopt;
        // Emptiness is judged on the typed text, not on the completed value, so a completion alone
        // never narrows. A number that cannot be read is treated like an empty field and falls
        // back to the base filter.
        if (!r.tekst.isEmpty() && (!isGetal(r.type) || getal)) {
            // alsTekst writes the opening quote only; the closing one follows the asterisk here,
            // so the two must be changed together. Numbers are compared whole, without an
            // asterisk.
            const QString term = getal ? r.veld + QStringLiteral("=") + *getal
                                       : r.veld + QStringLiteral("=") + alsTekst(v) + QStringLiteral("*'");
            deel = basisFilter.isEmpty() ? term : QStringLiteral("(") + basisFilter + QStringLiteral(")and(") + term +
                                                      QStringLiteral(")");
        } else {
            deel = basisFilter;
        }
        if (!deel.isEmpty())
            delen << deel;
    }
    QString filter;
    for (int i = 0; i < delen.size(); ++i)
        filter += (i == 0 ? QStringLiteral("(") : QStringLiteral("and(")) + delen[i] + QStringLiteral(")");
    return filter;
}

} // namespace zoeken

// --- The window ----------------------------------------------------------------

namespace {

constexpr int kLabelLinks = 12;
constexpr int kEditLinks = 90;
// Rows are 24 pixels apart, and each label starts 4 pixels below the top of its edit.
constexpr int kRijTop[4] = {8, 32, 56, 80};
constexpr int kLabelTop[4] = {12, 36, 60, 84};

} // namespace

TFormZoekenAlg::TFormZoekenAlg(QWidget *owner)
    : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormZoekenAlg"));
    setWindowTitle(QStringLiteral("Zoeken"));
    setKeyPreview(true);
    resize(390, 436);

    QueryZoek = controls::named<db::Query>("QueryZoek", this);
    // Without the data module the query keeps the session it was created with.
    if (HoofdDataModule)
        QueryZoek->setSession(HoofdDataModule->ZarnSession);
    // Needed because typed letters are turned into capitals below, while the stored values may be
    // in mixed case.
    QueryZoek->setFilterOptions(db::FilterCaseInsensitive);
    DSQueryZoek = controls::named<db::DataSource>("DSQueryZoek", QueryZoek, this);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    PanelKnop = controls::named<QWidget>("PanelKnop", this);
    for (int i = 0; i < 4; ++i) {
        LabelZoekveld[i] = new QLabel(QStringLiteral("Nummer"), PanelKnop);
        LabelZoekveld[i]->setObjectName(QStringLiteral("LabelZoekveld%1").arg(i));
        LabelZoekveld[i]->move(kLabelLinks, kLabelTop[i]);
        LabelZoekveld[i]->adjustSize();
        EditZoekVeld[i] = new QLineEdit(PanelKnop);
        EditZoekVeld[i]->setObjectName(QStringLiteral("EditZoekVeld%1").arg(i));
        EditZoekVeld[i]->setGeometry(92, kRijTop[i], 121, 21);
        // textEdited reports typing only, so the setText inside does not call this handler again.
        // It does raise textChanged, which brings the filter up to date with the capitals.
        connect(EditZoekVeld[i], &QLineEdit::textEdited, this, [e = EditZoekVeld[i]](const QString &t) {
            // Typed letters become capitals.
            const QString upper = t.toUpper();
            if (upper != t) {
                // setText moves the cursor to the end; without putting it back, typing in the
                // middle of a word would jump away after one letter.
                const int pos = e->cursorPosition();
                e->setText(upper);
                e->setCursorPosition(pos);
            }
        });
        connect(EditZoekVeld[i], &QLineEdit::textChanged, this, &TFormZoekenAlg::EditZoekVeldChange);
    }
    for (int i = 0; i < 3; ++i)
        setTabOrder(EditZoekVeld[i], EditZoekVeld[i + 1]);
    PanelKnop->setFixedHeight(4 * 23 + 8);
    lay->addWidget(PanelKnop);

    PanelGeg = controls::named<QWidget>("PanelGeg", this);
    auto *geg = new QVBoxLayout(PanelGeg);
    geg->setContentsMargins(10, 10, 10, 10);
    PanelKnoppen = controls::named<QWidget>("PanelKnoppen", PanelGeg);
    PanelKnoppen->setFixedHeight(35);
    auto *knoppen = new QHBoxLayout(PanelKnoppen);
    knoppen->setContentsMargins(0, 0, 0, 0);
    ProjectHoofdgegevensDBNavigator =
        controls::named<controls::DBNavigator>("ProjectHoofdgegevensDBNavigator", PanelKnoppen);
    ProjectHoofdgegevensDBNavigator->setDataSource(DSQueryZoek);
    OpslaanBitBtn = controls::named<QPushButton>("OpslaanBitBtn", QStringLiteral("&Selecteren"), PanelKnoppen);
    OpslaanBitBtn->setToolTip(QStringLiteral("Opslaan"));
    // Neither button may become the implicit Enter button, since formKeyDown decides what Enter
    // does.
    OpslaanBitBtn->setAutoDefault(false);
    AnnulerenBitBtn = controls::named<QPushButton>("AnnulerenBitBtn", QStringLiteral("&Annuleren"), PanelKnoppen);
    AnnulerenBitBtn->setToolTip(QStringLiteral("Annuleren"));
    AnnulerenBitBtn->setAutoDefault(false);
    knoppen->addWidget(ProjectHoofdgegevensDBNavigator);
    knoppen->addStretch();
    knoppen->addWidget(OpslaanBitBtn);
    knoppen->addWidget(AnnulerenBitBtn);
    geg->addWidget(PanelKnoppen);

    DBGridZoek = controls::named<controls::DBGrid>("DBGridZoek", PanelGeg);
    DBGridZoek->setOptions(controls::dgTitles | controls::dgIndicator | controls::dgColLines | controls::dgRowLines |
                           controls::dgTabs | controls::dgConfirmDelete | controls::dgCancelOnExit);
    DBGridZoek->setReadOnly(true);
    DBGridZoek->setDataSource(DSQueryZoek);
    // A count would walk the whole result on every keystroke.
    DBGridZoek->datasetModel()->setCountRows(false);
    geg->addWidget(DBGridZoek, 1);
    lay->addWidget(PanelGeg, 1);

    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TFormZoekenAlg::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TFormZoekenAlg::AnnulerenBitBtnClick);
    connect(DBGridZoek, &QAbstractItemView::doubleClicked, this, &TFormZoekenAlg::OpslaanBitBtnClick);
}

TFormZoekenAlg::~TFormZoekenAlg()
{
    // Clears the variable only while it still points here, so a newer window that has taken it
    // over is not forgotten.
    if (controls::formVariable<TFormZoekenAlg> == this)
        controls::formVariable<TFormZoekenAlg> = nullptr;
}

void TFormZoekenAlg::Open(const QString &caption, const QString &databaseNaam, const QString &sql,
                          const QString &basisFilter)
{
    setWindowTitle(caption);
    QueryZoek->setDatabaseName(databaseNaam);
    QueryZoek->setSql(sql);
    m_basisFilter = basisFilter;
    // Set before open, so the first records shown already obey the base filter.
    QueryZoek->setFilter(basisFilter);
    QueryZoek->setFiltered(true);
    QueryZoek->open();
    QList<controls::GridColumn> kolommen;
    // The columns follow the fields of the opened query in their order. ZetKolomBreedtes relies on
    // this, as it matches widths by position.
    for (const QString &veld : QueryZoek->fieldNames()) {
        controls::GridColumn k;
        k.fieldName = veld;
        kolommen << k;
    }
    DBGridZoek->setColumns(kolommen);
}

void TFormZoekenAlg::ZetKolomBreedtes(const QList<int> &breedtes)
{
    QList<controls::GridColumn> kolommen = DBGridZoek->columns();
    // The shorter of the two lists sets the limit, so surplus widths are ignored and columns
    // without one keep theirs. A negative width also means keep: {80, -1, 120} leaves the second
    // column alone.
    for (int j = 0; j < breedtes.size() && j < kolommen.size(); ++j)
        if (breedtes[j] >= 0)
            kolommen[j].width = breedtes[j];
    DBGridZoek->setColumns(kolommen);
}

void TFormZoekenAlg::ZetZoekVelden(const QStringList &zoekVelden, const QStringList &aanvullingen,
                                   const QString &sleutelVeld)
{
    const QList<controls::GridColumn> kolommen = DBGridZoek->columns();
    QList<int> breedtes;
    for (const controls::GridColumn &k : kolommen)
        breedtes << k.width;
    // Uses the widths as they are now, so the column widths have to be set before this call.
    const int w = zoeken::InhoudBreedte(breedtes);

    // There are four edits, so a fifth search field and beyond are dropped; unused edits are
    // hidden below.
    const int n = qMin(int(zoekVelden.size()), 4);
    m_velden = zoekVelden.mid(0, n);
    m_aanvullingen = aanvullingen;
    m_sleutelVeld = sleutelVeld;
    m_resultaat.clear();
    for (int i = 0; i < 4; ++i) {
        LabelZoekveld[i]->setVisible(i < n);
        EditZoekVeld[i]->setVisible(i < n);
        if (i >= n)
            continue;
        QLabel *label = LabelZoekveld[i];
        label->setText(m_velden[i]);
        label->adjustSize();
        const int rechts = label->x() + label->width();
        // Edits line up at 90 unless the label is too long. A label 60 wide ends at 72, so the
        // edit starts at 90; one 100 wide ends at 112 and pushes it to 117.
        const int links = rechts + 5 > kEditLinks ? rechts + 5 : kEditLinks;
        // The edit takes the width of the grid column showing the same field, compared without
        // regard to case; with no such column it keeps its present width.
        int breedte = EditZoekVeld[i]->width();
        for (const controls::GridColumn &k : kolommen)
            if (k.fieldName.compare(m_velden[i], Qt::CaseInsensitive) == 0)
                breedte = k.width;
        EditZoekVeld[i]->setGeometry(links, kRijTop[i], breedte, 21);
    }
    PanelKnop->setFixedHeight(n * 23 + 8);
    setFixedWidth(w + 26);
}

db::FieldType TFormZoekenAlg::typeVan(const QString &veld) const
{
    if (db::Field *f = QueryZoek->findField(veld))
        return f->dataType();
    // A field the query does not have is treated as text: its value is quoted in the filter and
    // its edit accepts all characters.
    return db::FieldType::String;
}

int TFormZoekenAlg::rijVan(const QObject *edit) const
{
    for (int i = 0; i < 4; ++i)
        if (EditZoekVeld[i] == edit)
            return i;
    return -1;
}

void TFormZoekenAlg::EditZoekVeldChange()
{
    // A text change can arrive before Open has run, when there is nothing to filter yet.
    if (!QueryZoek->active())
        return;
    QList<zoeken::ZoekRij> rijen;
    // value(i) gives an empty string when there are fewer completions than fields, so the caller
    // may pass a shorter list.
    for (int i = 0; i < m_velden.size(); ++i)
        rijen << zoeken::ZoekRij{m_velden[i], typeVan(m_velden[i]), m_aanvullingen.value(i), EditZoekVeld[i]->text()};
    const QString filter = zoeken::ZoekFilter(m_basisFilter, rijen);
    // Kept so that a refused filter can be replaced by the one that was in force.
    const QString vorig = QueryZoek->filter();
    try {
        QueryZoek->setFilter(filter);
    } catch (const db::DbError &) {
        // Text that is no value of its field (pasted letters in a number
        // field) narrows nothing further.
        QueryZoek->setFilter(vorig);
    }
}

void TFormZoekenAlg::OpslaanBitBtnClick()
{
    m_resultaat.clear();
    // With no record or no such key field the window still closes with mrOk, but the result stays
    // empty, which the caller of ZoekenAlgemeen sees just like a cancel.
    if (QueryZoek->active() && !QueryZoek->isEmpty())
        if (db::Field *f = QueryZoek->findField(m_sleutelVeld))
            m_resultaat = f->asString();
    setModalResult(dlg::mrOk);
}

void TFormZoekenAlg::AnnulerenBitBtnClick()
{
    m_resultaat.clear();
    setModalResult(dlg::mrCancel);
}

bool TFormZoekenAlg::formKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        // The window moves first and passes the key on.
        ProjectHoofdgegevensDBNavigator->btnClick(controls::DBNavigator::Next);
        return false;
    case Qt::Key_Up:
        ProjectHoofdgegevensDBNavigator->btnClick(controls::DBNavigator::Prior);
        return false;
    case Qt::Key_Escape:
        AnnulerenBitBtnClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *f = focusWidget();
        // Enter selects only from a search edit, the grid or a child of the grid; elsewhere, such
        // as on a button, the key is passed on. With no focus widget rijVan gives -1 and the last
        // test is skipped, as it needs a pointer.
        if (rijVan(f) >= 0 || f == DBGridZoek || (f && DBGridZoek->isAncestorOf(f))) {
            OpslaanBitBtnClick();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool TFormZoekenAlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int rij = rijVan(watched);
        // The size check matters because a hidden edit has a row number but no field in m_velden.
        if (rij >= 0 && rij < m_velden.size() && zoeken::AlleenCijfers(typeVan(m_velden[rij]))) {
            auto *k = static_cast<QKeyEvent *>(event);
            const QString t = k->text();
            // Only printable characters are held back. Arrow keys have no text and Backspace gives
            // a control character, so editing goes on as usual, as does Ctrl+V; pasted text is
            // judged later by alsGetal or setFilter.
            const bool teken = !t.isEmpty() && t.at(0).isPrint();
            // One digit from 0 to 9 passes; a comma, a minus sign or a space is swallowed, for
            // Float fields as well.
            if (teken && !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))) {
                // Let the window's preview see it first, then swallow it.
                controls::Form::eventFilter(watched, event);
                return true;
            }
        }
    }
    return controls::Form::eventFilter(watched, event);
}

void TFormZoekenAlg::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    // Centred at show time, because ZetZoekVelden has changed the width by then.
    centreOnScreen();
    EditZoekVeld[0]->setFocus();
}

QString ZoekenAlgemeen(const QString &caption, const QString &databaseNaam, const QString &sql,
                       const QString &basisFilter, const QStringList &zoekVelden, const QString &sleutelVeld,
                       const QString & /*huidigeWaarde*/, const QStringList &aanvullingen, const QList<int> &breedtes,
                       int /*optie*/)
{
    auto *venster = new TFormZoekenAlg(nullptr);
    controls::formVariable<TFormZoekenAlg> = venster;
    // Freed here, after its result has been read.
    venster->setFreeOnClose(false);
    QString resultaat;
    // The window has no owner to free it, so a failing query or dialog must delete it before the
    // error goes on to the caller.
    try {
        venster->Open(caption, databaseNaam, sql, basisFilter);
        venster->ZetKolomBreedtes(breedtes);
        venster->ZetZoekVelden(zoekVelden, aanvullingen, sleutelVeld);
        // The modal result need not be looked at: cancelling has already emptied the text that
        // Resultaat returns.
        dlg::execModal(venster);
        resultaat = venster->Resultaat();
    } catch (...) {
        delete venster;
        throw;
    }
    // Runs after the result is copied out; the destructor then also clears the global variable set
    // above.
    delete venster;
    return resultaat;
}
