#pragma once

class QFileDialog;
class QString;

// Qt's own file and folder pickers speak the program's language through
// Qt's Japanese translation, but some of their texts follow the system's
// language or the desktop's theme instead: the dates and sizes of the
// listed files (the system's locale), the type of a folder (missing from
// the translation), and the cancel button (the theme's text, which on
// GNOME-family desktops takes the access key C of the accept button).
// These are set here in Japanese; `acceptText` is the accept button's
// caption, with its access key.
void useJapaneseTexts(QFileDialog& picker, const QString& acceptText);
