#pragma once
// TCKDBGRID: the data grid that shows Boolean fields as check boxes (a
// click or Space toggles and posts at once) and can refuse deleting
// (Ctrl+Delete) and inserting (Insert, and Down at the end) rows from the
// keyboard.

#include "platform/controls/dbgrid.h"

enum TExOption : unsigned {
    eoBooleanAsCheckBox = 1u << 0,
    eoDisableDelete = 1u << 1,
    eoDisableInsert = 1u << 2,
};
using TExOptions = unsigned;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCKDBGRID : public controls::DBGrid {
    Q_OBJECT
public:
    explicit TCKDBGRID(QWidget *parent = nullptr);

    TExOptions ExOptions() const { return m_exOptions; }
    void setExOptions(TExOptions o);
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void setScrollBars(TScrollStyle s);

    void setOptions(controls::GridOptions o) override;

    // A column whose field is Boolean, drawn as a check box.
    bool isCheckBoxColumn(int column) const;

    // The owner's mouse handlers (after the grid's own handling).
    std::function<void(QMouseEvent *)> OnMouseDown, OnMouseUp, OnMouseMove;

protected:
    void keyDown(QKeyEvent *event) override;
    void doCellClick(int column) override;
    void doColEnter(int column) override;
    void doColExit(int column) override;
    void doEnter() override;
    void doExit() override;
    void drawColumnCell(QPainter *p, const QRect &rect, const controls::GridCell &cell) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void toggle();
    void opCheckBox(bool op);

    TExOptions m_exOptions = 0;
    TScrollStyle m_scrollBars = ssBoth;
    controls::GridOptions m_savedOptions = 0;
    bool m_opCheckBox = false;  // a check box is current: editing is held off
};
