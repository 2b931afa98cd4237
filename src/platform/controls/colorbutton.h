#pragma once
// TColorBtn: a push button filled with its own colour; its caption is
// drawn centred, it draws no glyph, and a double click counts as a second
// click.

#include <QColor>
#include <QPushButton>

class TColorBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TColorBtn(QWidget *parent = nullptr);
    explicit TColorBtn(const QString &caption, QWidget *parent = nullptr);

    QColor ButtonColor() const { return m_color; }
    void setButtonColor(const QColor &c);
    bool Frame3D() const { return m_frame3D; }
    void setFrame3D(bool on);

    // The colour of the main window's buttons (A00000 as a Windows colour
    // value, which is blue A0 green 00 red 00).
    static QColor mainWindowColor() { return QColor(0x00, 0x00, 0xA0); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    bool m_frame3D = false;
};
