#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QFile>

#include <cstdlib>

// A state folder ($XDG_STATE_HOME, where the journal of writes done in place
// lives) of the test's own while it lives, so that no other test's writes
// meet its journal.
class StateHome {
public:
    StateHome() : saved_(qgetenv("XDG_STATE_HOME")), had_(qEnvironmentVariableIsSet("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(folder.path()));
    }
    ~StateHome()
    {
        if (had_)
            qputenv("XDG_STATE_HOME", saved_);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;

    TempFolder folder;

private:
    QByteArray saved_;
    bool had_;
};
