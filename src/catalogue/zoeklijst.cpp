#include "catalogue/zoeklijst.h"

#include "catalogue/zoekkeuze.h"
#include "platform/controls/datasetmodel.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/dialogs/dialogs.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>

TZoekLijstForm::TZoekLijstForm(QWidget *owner, Qt::WindowFlags vlaggen) : controls::Form(owner, vlaggen)
{
    setKeyPreview(true);
}

TZoekLijstForm::~TZoekLijstForm() = default;

void TZoekLijstForm::ZetLijst(db::Dataset *lijst, controls::DBGrid *grid, std::initializer_list<QWidget *> zoekvelden)
{
    m_lijst = lijst;
    m_grid = grid;
    m_zoekvelden.clear();
    for (QWidget *w : zoekvelden)
        m_zoekvelden << w;
    // A count would walk the whole list on every keystroke.
    if (grid)
        grid->datasetModel()->setCountRows(false);
}

namespace {
// The client width of a window on an 800 x 600 screen.
constexpr int KleinsteSchermBreedte = 790;
} // namespace

void TZoekLijstForm::ZetVasteGrootte(int rijen)
{
    m_rijen = rijen;
    if (!m_grid || !layout())
        return;
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The columns' widths are known once the list is open; a list opened
    // later (or a column the title widens) makes the window follow.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &TZoekLijstForm::pasGrootteAan,
            Qt::UniqueConnection);
    pasGrootteAan();
}

void TZoekLijstForm::pasGrootteAan()
{
    if (!m_grid || m_rijen <= 0)
        return;
    const QHeaderView *kop = m_grid->horizontalHeader();
    const QList<controls::GridColumn> &kolommen = m_grid->columns();
    const QFontMetrics fm(kop->font());
    const int marge = 2 * kop->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kop) + 4;
    int breedte = 0;
    for (int i = 0; i < kolommen.size(); ++i) {
        // A closed list has no sections yet: the width asked for, or its title's.
        const controls::GridColumn &k = kolommen[i];
        breedte += i < kop->count()
                       ? kop->sectionSize(i)
                       : qMax(k.width, fm.horizontalAdvance(k.title.isEmpty() ? k.fieldName : k.title) + marge);
    }
    if (m_grid->verticalHeader()->isVisibleTo(m_grid))
        breedte += m_grid->verticalHeader()->width();
    // Room for the vertical scroll bar, so that it never brings a horizontal one.
    breedte += m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid->verticalScrollBar()) +
               2 * m_grid->frameWidth();
    int hoogte = m_rijen * m_grid->verticalHeader()->defaultSectionSize() + 2 * m_grid->frameWidth();
    if (kop->isVisibleTo(m_grid))
        hoogte += kop->sizeHint().height();
    // Never wider than the smallest screen (800 less a window frame) allows.
    const QMargins m = layout()->contentsMargins();
    m_grid->setMinimumSize(qMin(breedte, KleinsteSchermBreedte - m.left() - m.right()), hoogte);
}

void TZoekLijstForm::SelecterenBitBtnClick()
{
    if (m_gesloten)
        return;
    Geselecteerd = Kies();
    m_gesloten = true;
    setModalResult(Geselecteerd || m_altijdOk ? dlg::mrOk : dlg::mrCancel);
}

void TZoekLijstForm::AfsluitenBitBtnClick()
{
    if (m_gesloten)
        return;
    Geselecteerd = false;
    m_gesloten = true;
    setModalResult(dlg::mrCancel);
}

void TZoekLijstForm::NaSluiten()
{
    if (m_lijst)
        m_lijst->close();
}

bool TZoekLijstForm::formKeyDown(QKeyEvent *event)
{
    QList<const QWidget *> velden;
    for (const QPointer<QWidget> &w : std::as_const(m_zoekvelden))
        velden << w.data();
    return zoekkeuze::ZoekToets(event, focusWidget(), velden, m_lijst, [this] { SelecterenBitBtnClick(); });
}

void TZoekLijstForm::formClose()
{
    m_gesloten = true;
    NaSluiten();
}

void TZoekLijstForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    if (!m_gesloten)
        Activeer();
    if (m_rijen > 0 && layout()) {
        // Centred at the size it keeps: the list Activeer opened has its columns.
        pasGrootteAan();
        layout()->activate();
    }
    centreOnScreen();
}

bool TZoekLijstForm::event(QEvent *event)
{
    const bool r = controls::Form::event(event);
    if (event->type() == QEvent::WindowActivate && m_opnieuwBijActiveren && !m_gesloten && m_lijst && m_lijst->active())
        Activeer();
    return r;
}
