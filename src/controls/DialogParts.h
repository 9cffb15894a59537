#pragma once

// The pieces the program's fixed-size dialogs are built from.

#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// A label named `name` at `position`, as large as its text.
QLabel* autoSizedLabel(const char* name, const QString& text, QPoint position, QWidget* parent);

// A push button named `name` at `geometry`, with its help context.
QPushButton* dialogButton(const char* name, const QString& text, const QRect& geometry, int helpContext,
                          QWidget* parent);

// Moves a window to the middle of the screen.
void centreOnScreen(QWidget& window);

// Enables or disables every control of `window`, not the window itself: the
// windows it owns (a progress dialog) stay usable.
void enableControls(QWidget& window, bool enabled);
