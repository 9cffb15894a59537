#pragma once

#include <QString>

// Where the program keeps Pixvoran.ini and BookMark.dat.
//
// In order: the folder named by $ZELVORA_CONFIG_DIR; else the program's own
// folder when it already holds Pixvoran.ini or is writable (a portable copy
// kept with its settings) and is not a system folder such as /usr/bin; else
// $XDG_CONFIG_HOME/zelvora/ (~/.config/zelvora/), created when first needed.
// The returned folder always ends in "/".
QString settingsFolder();

// The same rule with every input given, for tests.
struct SettingsLocationInputs {
    QString configDirVariable;   // $ZELVORA_CONFIG_DIR, empty when unset
    QString programFolder;       // folder of the running executable
    QString xdgConfigHome;       // QStandardPaths' generic config location
};
QString settingsFolderFor(const SettingsLocationInputs& inputs);

// Full paths of the two files in the settings folder.
QString iniFilePath();        // <settings folder>/Pixvoran.ini
QString bookmarkFilePath();   // <settings folder>/BookMark.dat

// Makes sure the folder of a file exists before it is written.
bool ensureFolderOf(const QString& filePath);
