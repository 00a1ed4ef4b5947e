#include "UpperCase.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// A validator may rewrite what is entered; QLineEdit runs it on typed, pasted and inserted text.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void makeUpperCase(QLineEdit *edit)
{
    edit->setValidator(new UpperCase(edit));
}
