#include "catalogue/zoeklijst.h"

#include "catalogue/zoekkeuze.h"
#include "platform/controls/datasetmodel.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/dialogs/dialogs.h"

#include <QEvent>
#include <QKeyEvent>

TZoekLijstForm::TZoekLijstForm(QWidget *owner, Qt::WindowFlags vlaggen) : controls::Form(owner, vlaggen)
{
    setKeyPreview(true);
}

TZoekLijstForm::~TZoekLijstForm() = default;

void TZoekLijstForm::ZetLijst(db::Dataset *lijst, controls::DBGrid *grid, std::initializer_list<QWidget *> zoekvelden)
{
    m_lijst = lijst;
    m_zoekvelden.clear();
    for (QWidget *w : zoekvelden)
        m_zoekvelden << w;
    // A count would walk the whole list on every keystroke.
    if (grid)
        grid->datasetModel()->setCountRows(false);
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
    centreOnScreen();
    if (!m_gesloten)
        Activeer();
}

bool TZoekLijstForm::event(QEvent *event)
{
    const bool r = controls::Form::event(event);
    if (event->type() == QEvent::WindowActivate && m_opnieuwBijActiveren && !m_gesloten && m_lijst && m_lijst->active())
        Activeer();
    return r;
}
