#pragma once

#include "app/TMain.h"
#include "platform/Profile.h"
#include "platform/SettingsTable.h"

#include <QTemporaryDir>

// A start of the program with a settings folder of the benchmark's own (the
// start shows that empty folder), the shared thumbnail cache on or off.
inline StartupEnvironment benchStartup(const QTemporaryDir& settings, bool sharedCache)
{
    StartupEnvironment startup;
    startup.programFolder = settings.path() + QLatin1Char('/');
    startup.workingFolder = startup.programFolder;
    startup.iniFileName = startup.programFolder + QStringLiteral("Pixvoran.ini");
    setting::SharedCache.write(Profile(startup.iniFileName), sharedCache ? 1 : 0);
    return startup;
}
