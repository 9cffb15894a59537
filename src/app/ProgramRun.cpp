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
    QObject::connect(&Main, &TMain::closed, &app, &QCoreApplication::quit);
    return app.exec();
}
