#include "controls/TypingLimit.h"

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace {

class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit& edit, int typingLimit)
        : QValidator(&edit), limit_(typingLimit), accepted_(edit.text())
    {
        // The edit reports its new text only after checking it here, so
        // `accepted_` holds the text from before the change being checked.
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
    }

    State validate(QString& input, int&) const override
    {
        if (input.size() <= limit_ || input.size() < accepted_.size() || input == programText_)
            return Acceptable;
        return Invalid;
    }

    void allow(const QString& text) { programText_ = text; }

private:
    int limit_;
    QString accepted_;
    QString programText_;   // the text the program put in last
};

} // namespace

void limitTyping(QLineEdit& edit, int typingLimit)
{
    edit.setValidator(new TypingLimit(edit, typingLimit));
}

void setProgramText(QLineEdit& edit, const QString& text)
{
    if (auto* limit = dynamic_cast<TypingLimit*>(const_cast<QValidator*>(edit.validator())))
        limit->allow(text);
    edit.setText(text);
}
