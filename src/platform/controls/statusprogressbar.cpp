/*
 * Draws a row of text panels and lays a child progress bar over one of them. The panels are plain
 * data that paintEvent paints, while the bar is a real widget that placeBar positions from the
 * widths of the panels to its left, so a changed width or window size has to end in placeBar.
 * Range, step and position are kept in fields beside the widget, and StepIt calculates from those
 * fields.
 */
#include "platform/controls/statusprogressbar.h"

#include "platform/dialogs/dialogs.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

TStatusProgressBar::TStatusProgressBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar_1"));
    m_bar->setTextVisible(false);
    m_bar->hide();
    m_bar->setGeometry(2, 2, qMax(0, width() - 20), qMax(0, height() - 2));
    m_min = m_bar->minimum();
    m_max = m_bar->maximum();
    // A fresh QProgressBar has a value below its minimum (-1 for 0 to 100); raising it to the
    // minimum makes the first step of 10 land on 10 and not on 9.
    m_position = qMax(m_bar->value(), m_min);
}

void TStatusProgressBar::addPanel(int width, const QString &text)
{
    m_panels.append({width, text});
    placeBar();
    update();
}

void TStatusProgressBar::clearPanels()
{
    m_panels.clear();
    // Forgetting the panel number keeps the bar hidden when new panels are added, until
    // setProgressBarInPanel is called again.
    m_inPanel = -1;
    m_bar->hide();
    update();
}

void TStatusProgressBar::setPanelWidth(int index, int width)
{
    m_panels[index].width = width;
    placeBar();
    update();
}

void TStatusProgressBar::setPanelText(int index, const QString &text)
{
    m_panels[index].text = text;
    update();
}

void TStatusProgressBar::setProgressBarInPanel(int panel)
{
    if (m_panels.isEmpty()) {
        m_inPanel = -1;
        m_bar->hide();
        if (panel != -1)
            dlg::showMessage(QStringLiteral("Panels should be defined first!"));
        return;
    }
    // -1 is valid here: it goes on to placeBar, which hides the bar.
    if (panel > panelCount() - 1 || panel < -1) {
        dlg::showMessage(QStringLiteral("Invalid Panel number"));
        return;
    }
    m_inPanel = panel;
    placeBar();
}

void TStatusProgressBar::placeBar()
{
    if (m_inPanel < 0 || m_inPanel >= panelCount()) {
        m_bar->hide();
        return;
    }
    const QRect client = rect();
    int left = client.left();
    for (int i = 0; i < m_inPanel; ++i)
        left += m_panels.at(i).width;
    // With panels of 100 and 80 and the bar in panel 1, the bar starts at 102 and is 78 wide,
    // which leaves the panel's edge visible.
    m_bar->setGeometry(left + 2, client.top() + 2, m_panels.at(m_inPanel).width - 2, client.height() - 2);
    m_bar->show();
}

void TStatusProgressBar::setProgressMin(int v)
{
    m_min = v;
    m_bar->setMinimum(v);
}

void TStatusProgressBar::setProgressMax(int v)
{
    m_max = v;
    m_bar->setMaximum(v);
}

void TStatusProgressBar::setProgressStep(int v) { m_step = v; }

void TStatusProgressBar::setProgressPosition(int v)
{
    m_position = v;
    m_bar->setValue(v);
}

void TStatusProgressBar::StepIt()
{
    int next = m_position + m_step;
    // Past the end the bar starts again from its minimum.
    if (next > m_max)
        next = m_min + (next - m_max);
    setProgressPosition(next);
}

void TStatusProgressBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    placeBar();
}

void TStatusProgressBar::paintEvent(QPaintEvent *)
{
    // The base class does not paint here, so a message set through QStatusBar::showMessage is not
    // drawn.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    int left = 0;
    for (int i = 0; i < panelCount(); ++i) {
        // The last panel takes the rest of the bar.
        const int w = i == panelCount() - 1 ? qMax(m_panels.at(i).width, width() - left) : m_panels.at(i).width;
        const QRect r(left, 0, w, height());
        // The frame stops two pixels short of the panel's width, which forms the gap between
        // neighbours.
        qDrawShadePanel(&p, r.adjusted(0, 0, -2, 0), palette(), true, 1);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(3, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_panels.at(i).text);
        left += m_panels.at(i).width;
    }
}
