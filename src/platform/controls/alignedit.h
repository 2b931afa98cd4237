#pragma once
// TAlignEdit: an edit with its own alignment, colours and fonts for the
// focused and unfocused state, and a choice of what Enter does.

#include <QColor>
#include <QFont>
#include <QLineEdit>

class TAlignEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAlignEdit(QWidget *parent = nullptr);

    // Qt::AlignLeft (default), Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a);

    QColor ColorOnFocus() const { return m_colorOnFocus; }
    void setColorOnFocus(const QColor &c);
    QColor ColorOnNoFocus() const { return m_colorOnNoFocus; }
    void setColorOnNoFocus(const QColor &c);
    QFont FontOnFocus() const { return m_fontOnFocus; }
    void setFontOnFocus(const QFont &f);
    QFont FontOnNoFocus() const { return m_fontOnNoFocus; }
    void setFontOnNoFocus(const QFont &f);

    bool ExitOnReturn() const { return m_exitOnReturn; }
    void setExitOnReturn(bool on);
    bool MultiLine() const { return m_multiLine; }
    void setMultiLine(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

    // The background colour the edit shows now.
    QColor currentColor() const;

signals:
    void enter();  // the edit received the focus
    void exit();   // the edit lost the focus

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyLook(bool focused);

    Qt::Alignment m_alignment = Qt::AlignLeft;
    QColor m_colorOnFocus;
    QColor m_colorOnNoFocus;
    QFont m_fontOnFocus;
    QFont m_fontOnNoFocus;
    bool m_exitOnReturn = false;
    bool m_multiLine = false;
    bool m_wordWrap = false;
    bool m_autoSelect = true;
};
