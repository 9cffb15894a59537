#pragma once

// The pieces the program's fixed-size dialogs are built from.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QWidget;

// A label named `name` at `position`, as large as its text.
QLabel* autoSizedLabel(const char* name, const QString& text, QPoint position, QWidget* parent);

// A word-wrapped label named `name` at `position` showing `lines` one after
// another, as wide as its widest line, so that the text breaks between the
// lines given and nowhere else (lines of about one width: each line is
// filled as far as it goes).
QLabel* linedLabel(const char* name, const QStringList& lines, QPoint position, QWidget* parent);

// A push button named `name` at `geometry`, with its help context.
QPushButton* dialogButton(const char* name, const QString& text, const QRect& geometry, int helpContext,
                          QWidget* parent);

// Moves a window to the middle of the screen.
void centreOnScreen(QWidget& window);

// Enables or disables every control of `window`, not the window itself: the
// windows it owns (a progress dialog) stay usable.
void enableControls(QWidget& window, bool enabled);
