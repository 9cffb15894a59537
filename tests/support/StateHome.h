#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QFile>

// A state folder ($XDG_STATE_HOME, where the journal of writes done in place
// lives) of the test's own while it lives, so that no other test's writes
// meet its journal.
class StateHome {
public:
    StateHome() : variable_("XDG_STATE_HOME", QFile::encodeName(folder.path())) {}

    TempFolder folder;

private:
    ScopedEnvironment variable_;
};
