#include "app/Application.h"
#include "app/TMain.h"
#include "platform/WindowPlacement.h"
#include "browser/TFileListWin.h"
#include "platform/Screen.h"
#include "platform/SettingsLocation.h"

#include <QDir>

int main(int argc, char** argv)
{
    ZelvoraApplication app(argc, argv);
    setUpApplication(app);
    app.setQuitOnLastWindowClosed(false);

    TFileListWin FileListWin;
    placeAtRightEdge(FileListWin, screenSize());

    StartupEnvironment startup;
    startup.arguments = app.arguments().mid(1);
    startup.programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    startup.workingFolder = QDir::currentPath();
    startup.iniFileName = iniFilePath();

    TMain Main(FileListWin, startup);
    QObject::connect(&Main, &TMain::closed, &app, &QCoreApplication::quit);
    return app.exec();
}
