#pragma once

#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class QAction;

// A main window with its settings file in a folder of its own, started
// silently on that empty folder and then pointed at `pictures`; every dialog
// goes through `dialogs`.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;

    QAction* item(const char* name) const;
    // The names of the shown pictures, in cell order.
    QStringList shownNames() const;
    QString iniPath() const { return settings.file(QStringLiteral("Pixvoran.ini")); }

    TempFolder settings;
    TempFolder pictures;
    ScriptedDialogs dialogs;
    TFileListWin fileList;
    std::unique_ptr<TMain> main;
};
