#pragma once
// TDBGridESC: the data grid that frames the current row and the current
// column (the horizontal and vertical ruler) and lets its owner choose the
// colour and font of every data cell.

#include "platform/controls/dbgrid.h"
#include "platform/controls/ruler.h"

#include <functional>
#include <optional>

class TDBGridESC : public controls::DBGrid {
    Q_OBJECT
public:
    explicit TDBGridESC(QWidget *parent = nullptr);

    bool HRuler() const { return m_h.on; }
    void setHRuler(bool on);
    int HRulerWidth() const { return m_h.width; }
    void setHRulerWidth(int w);
    QColor HRulerColor() const { return m_h.color; }
    void setHRulerColor(const QColor &c);
    QColor HRulerBkColor() const { return m_h.bkColor; }
    void setHRulerBkColor(const QColor &c);
    Qt::BrushStyle HRulerBkStyle() const { return m_h.bkStyle; }
    void setHRulerBkStyle(Qt::BrushStyle s);
    bool VRuler() const { return m_v.on; }
    void setVRuler(bool on);
    int VRulerWidth() const { return m_v.width; }
    void setVRulerWidth(int w);
    QColor VRulerColor() const { return m_v.color; }
    void setVRulerColor(const QColor &c);
    QColor VRulerBkColor() const { return m_v.bkColor; }
    void setVRulerBkColor(const QColor &c);
    Qt::BrushStyle VRulerBkStyle() const { return m_v.bkStyle; }
    void setVRulerBkStyle(Qt::BrushStyle s);

    // Per data cell: the cell's field and value on its row, the background
    // colour and the font (with its colour), both in and out.
    using TDrawFieldCellEvent =
        std::function<void(QObject *Sender, const controls::GridCell &Field, QColor &Color, QFont &Font,
                           QColor &FontColor)>;
    TDrawFieldCellEvent OnDrawFieldCellEvent;

    // Where the rulers are drawn now, in the grid's coordinates (the left
    // edge of the indicator, the top of the titles); none when not drawn.
    std::optional<controls::RulerRect> horizontalRulerRect() const;
    std::optional<controls::RulerRect> verticalRulerRect() const;

protected:
    void cellLook(const controls::GridCell &cell, QColor &color, QFont &font, QColor &fontColor) override;
    void doCellClick(int column) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    struct Ruler {
        bool on = true;
        int width = 3;
        QColor color = QColor(0, 128, 0);    // green
        QColor bkColor = QColor(255, 255, 0);  // yellow
        Qt::BrushStyle bkStyle = Qt::NoBrush;  // no fill
    };
    friend class RulerOverlay;
    void repaintAll();
    int lineWidth() const;
    QPoint dataOrigin() const;

    Ruler m_h, m_v;
    QWidget *m_overlay;
};
