#pragma once
// A value that does not fit its field (letters in a number field, a date
// that is no date, text too long). The application's exception handler
// answers it with "Ongeldige waarde voor dit veld." and focuses the field
// again; the control that raised it is named so it can.

#include <QString>
#include <stdexcept>

class QWidget;

namespace controls {

class FieldValidationError : public std::runtime_error {
public:
    FieldValidationError(const QString &fieldName, const QString &value, QWidget *control = nullptr)
        : std::runtime_error(("'" + value + "' is not a valid value for field '" + fieldName + "'").toStdString()),
          m_field(fieldName), m_value(value), m_control(control)
    {
    }
    const QString &fieldName() const { return m_field; }
    const QString &value() const { return m_value; }
    QWidget *control() const { return m_control; }

private:
    QString m_field;
    QString m_value;
    QWidget *m_control;
};

} // namespace controls
