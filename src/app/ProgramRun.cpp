#include "app/ProgramRun.h"

#include "browser/TFileListWin.h"
#include "platform/Screen.h"
#include "platform/WindowPlacement.h"

#include <QApplication>

int runProgram(QApplication& app, const StartupEnvironment& startup)
{
    app.setQuitOnLastWindowClosed(false);

    TFileListWin FileListWin;
    placeAtRightEdge(FileListWin, screenSize());

    TMain Main(FileListWin, startup);
    // The first folder opens in the constructor, letting events through: a
    // close then ends the program before its event loop starts (a quit sent
    // now would be lost, and the program would run on with no window).
    if (Main.hasClosed())
        return 0;
    QObject::connect(&Main, &TMain::closed, &app, &QCoreApplication::quit);
    return app.exec();
}
