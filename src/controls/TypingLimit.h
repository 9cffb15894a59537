#pragma once

class QLineEdit;
class QString;

// A line edit where the user can type at most `typingLimit` characters while
// a longer text that the program puts there stays whole (Qt's own maximum
// length would cut it).  An edit by the user that leaves more than
// `typingLimit` characters is refused unless it shortens the text.
void limitTyping(QLineEdit& edit, int typingLimit);

// Puts the program's `text` into an edit limited by limitTyping, whatever
// its length.
void setProgramText(QLineEdit& edit, const QString& text);
