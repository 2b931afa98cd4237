#pragma once
// TStatusProgressBar: a status bar of panels that can hold a progress bar
// in one of its panels.

#include <QList>
#include <QProgressBar>
#include <QStatusBar>

class TStatusProgressBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusProgressBar(QWidget *parent = nullptr);

    // The panels, left to right, each with its width and text.
    int panelCount() const { return int(m_panels.size()); }
    void addPanel(int width, const QString &text = QString());
    void clearPanels();
    int panelWidth(int index) const { return m_panels.at(index).width; }
    void setPanelWidth(int index, int width);
    QString panelText(int index) const { return m_panels.at(index).text; }
    void setPanelText(int index, const QString &text);

    // The panel that holds the progress bar; -1 for none. Without panels,
    // or with a number outside them, the user is told and nothing moves.
    int ProgressBarInPanel() const { return m_inPanel; }
    void setProgressBarInPanel(int panel);

    int ProgressMin() const { return m_min; }
    void setProgressMin(int v);
    int ProgressMax() const { return m_max; }
    void setProgressMax(int v);
    int ProgressStep() const { return m_step; }
    void setProgressStep(int v);
    int ProgressPosition() const { return m_position; }
    void setProgressPosition(int v);
    // Moves the bar on by one step.
    void StepIt();

    QProgressBar *progressBar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Panel {
        int width = 50;
        QString text;
    };
    void placeBar();

    QList<Panel> m_panels;
    QProgressBar *m_bar;
    int m_inPanel = -1;
    int m_min = 0, m_max = 100, m_step = 10, m_position = 0;
};
