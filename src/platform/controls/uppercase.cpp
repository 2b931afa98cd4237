#include "platform/controls/uppercase.h"

#include <QLineEdit>
#include <QValidator>

namespace controls {

namespace {

// A validator may change the text it is given; the edit then shows the
// changed text with the caret where it was.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void setUpperCase(QLineEdit *edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

} // namespace controls
