#include "controls/TypingLimit.h"

#include <QLineEdit>

#include <algorithm>

void setTextWithTypingLimit(QLineEdit& edit, const QString& text, int typingLimit)
{
    edit.setMaxLength(std::max(typingLimit, int(text.size())));
    edit.setText(text);
}
