#pragma once

class QLineEdit;
class QString;

// A line edit where the user can type at most `typingLimit` characters but
// the program can put a longer text, which then stays whole (Qt's own
// maximum length would cut it): puts `text` into `edit` and sets its
// maximum length to `typingLimit`, or to the text's length when it is longer.
void setTextWithTypingLimit(QLineEdit& edit, const QString& text, int typingLimit);
