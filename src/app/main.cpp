#include "app/Application.h"
#include "app/ProgramRun.h"
#include "app/WindowSystem.h"
#include "files/WriteJournal.h"
#include "platform/SettingsLocation.h"

#include <QDir>

int main(int argc, char** argv)
{
    CommandLineForQt commandLine(argc, argv, windowSystemFor(DisplaySession::current(argc, argv)));
    ZelvoraApplication app(commandLine.argc(), commandLine.argv());
    setUpApplication(app);
    // Files a killed run was writing in place get their old content back
    // before anything is read.
    finishInterruptedWrites();

    StartupEnvironment startup;
    startup.arguments = app.arguments().mid(1);
    startup.programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    startup.workingFolder = QDir::currentPath();
    startup.iniFileName = iniFilePath();
    return runProgram(app, startup);
}
