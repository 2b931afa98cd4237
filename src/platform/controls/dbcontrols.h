#pragma once
// Data-aware controls: each shows one field of a data source's current
// record and writes the user's input back into it.
//
//   auto *e = new controls::DBEdit(panel);
//   e->setObjectName("ArtikelOmschrijvingDBEdit");
//   e->setDataSource(ArtikelDS);
//   e->setDataField("Omschrijving");
//
// Typed input reaches the field when the control is left and just before
// the record is posted. With the data source's automatic edit off the
// control refuses input (with a beep) until the window has put the dataset
// into edit or insert state; with it on, the first key does that. A text
// that does not fit the field raises FieldValidationError when it is
// written.

#include "platform/controls/choicebox.h"
#include "platform/controls/fieldlink.h"
#include "platform/controls/numberkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

class QToolButton;

namespace controls {

// The data-binding part every data-aware control offers.
#define FACT_DATA_AWARE                                                        \
public:                                                                        \
    void setDataSource(db::DataSource *s) { m_link->setDataSource(s); }        \
    db::DataSource *dataSource() const { return m_link->dataSource(); }        \
    void setDataField(const QString &f) { m_link->setFieldName(f); }           \
    QString dataField() const { return m_link->fieldName(); }                  \
    db::Field *field() const { return m_link->field(); }                       \
    FieldLink *link() const { return m_link; }                                 \
                                                                               \
private:                                                                       \
    FieldLink *m_link;

class DBEdit : public QLineEdit {
    Q_OBJECT
    FACT_DATA_AWARE
public:
    explicit DBEdit(QWidget *parent = nullptr);
    // Writes pending input into the field now (as leaving the edit does).
    void updateRecord();
    // The keys a field type accepts: integers digits and signs, floats the
    // number keys ("." becomes ","); NumberKeys forces the number-key
    // filter of the number fields (digits, backspace, ",", ".") on any field.
    enum class KeyFilter { ByFieldType, NumberKeys, None };
    void setKeyFilter(KeyFilter f, const NumberKeyRules &rules = {});
    // A number picture ("#,###0.00", fmt::formatFloat) for showing a number
    // field while the edit has no focus; with the focus it shows the plain text.
    void setDisplayFormat(const QString &picture) { m_format = picture; show(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void show();
    KeyFilter m_filter = KeyFilter::ByFieldType;
    QString m_format;
    NumberKeyRules m_rules;
};

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
    FACT_DATA_AWARE
public:
    explicit DBMemo(QWidget *parent = nullptr);
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void show();
};

// A combo box over a text field: a fixed list (not editable) or a list
// with free text (editable).
class DBComboBox : public QComboBox {
    Q_OBJECT
    FACT_DATA_AWARE
public:
    explicit DBComboBox(QWidget *parent = nullptr);
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showPopup() override;

private:
    void show();
    bool m_filling = false;
};

// The one-letter choice box bound to a field.
class DBChoiceBox : public ChoiceBox {
    Q_OBJECT
    FACT_DATA_AWARE
public:
    explicit DBChoiceBox(QWidget *parent = nullptr);
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();
};

// A list that shows one field of another data source (listField) and
// stores another (keyField) into the data field.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
    FACT_DATA_AWARE
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);
    void setListSource(db::DataSource *source);
    db::DataSource *listSource() const { return m_list; }
    void setKeyField(const QString &f) { m_keyField = f; reload(); }
    QString keyField() const { return m_keyField; }
    void setListField(const QString &f) { m_listField = f; reload(); }
    QString listField() const { return m_listField; }
    // The key of the shown entry; null when none is shown.
    QVariant keyValue() const;
    // Reads the list again from the list source.
    void reload();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showPopup() override;

private:
    void show();
    void picked(int index);
    QPointer<db::DataSource> m_list;
    QString m_keyField, m_listField;
    bool m_loaded = false;
};

class DBCheckBox : public QCheckBox {
    Q_OBJECT
    FACT_DATA_AWARE
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    // For a text field: the values stored for ticked and not ticked.
    void setValueChecked(const QString &v) { m_checked = v; show(); }
    void setValueUnchecked(const QString &v) { m_unchecked = v; show(); }

protected:
    void nextCheckState() override;

private:
    void show();
    QString m_checked = QStringLiteral("True");
    QString m_unchecked = QStringLiteral("False");
};

// Shows a field's text (read only).
class DBLabel : public QLabel {
    Q_OBJECT
    FACT_DATA_AWARE
public:
    explicit DBLabel(QWidget *parent = nullptr);
    void setDisplayFormat(const QString &picture) { m_format = picture; show(); }

private:
    void show();
    QString m_format;
};

// First, prior, next and last record. The buttons are named "FirstButton",
// "PriorButton", "NextButton" and "LastButton".
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last };
    explicit DBNavigator(QWidget *parent = nullptr);
    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return m_source; }
    // Presses a button as a click does.
    void btnClick(Button b);
    QToolButton *button(Button b) const { return m_buttons[b]; }

signals:
    // After the move, as the navigator's click event.
    void clicked(controls::DBNavigator::Button button);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateButtons();
    QPointer<db::DataSource> m_source;
    QToolButton *m_buttons[4];
};

#undef FACT_DATA_AWARE

} // namespace controls
