/*
 * Builds a main window for each test and gives the test short ways to reach its menu items and
 * read the names in its file list.
 */
#include "support/MainWindowTest.h"

#include <QAction>
#include <QListWidget>

void MainWindowTest::SetUp()
{
    StartupEnvironment startup;
    startup.programFolder = settings.path();
    startup.workingFolder = settings.path();
    startup.iniFileName = iniPath();
    // main is declared after fileList, so it is destroyed first, while the list it was given still
    // exists.
    main = std::make_unique<TMain>(fileList, startup);
    main->folder.CurrentDir = pictures.path();
}

QAction* MainWindowTest::item(const char* name) const
{
    return main->menus.item(QString::fromLatin1(name));
}

QStringList MainWindowTest::shownNames() const
{
    QStringList names;
    for (int row = 0; row < fileList.FileList->count(); ++row)
        names << fileList.FileList->item(row)->text();
    return names;
}
