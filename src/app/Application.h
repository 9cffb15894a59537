#pragma once

#include <QApplication>

// The application object.  An exception that escapes an event handler ends
// in the standard error box instead of ending the program.
class ZelvoraApplication : public QApplication {
public:
    ZelvoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Application-wide set-up shared by the program and the tests: the title,
// the Japanese locale and font substitutions, the icon theme and Qt's Japanese texts.
void setUpApplication(QApplication& app);
