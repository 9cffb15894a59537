#pragma once

#include <QString>

// Where the program puts working files that only it reads and that go when
// it ends (the grid's cell pictures beyond what it keeps in memory):
// $XDG_CACHE_HOME/zelvora/ (~/.cache/zelvora/), made readable by the owner
// only, ending in "/".  Empty when the system names no cache folder or the
// folder cannot be made.
QString spillFolder();
