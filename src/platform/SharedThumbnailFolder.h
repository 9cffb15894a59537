#pragma once

#include <QString>

// The thumbnail folder the desktop's picture programs share:
// $XDG_CACHE_HOME/thumbnails/ (~/.cache/thumbnails/ when the variable is
// unset or not an absolute path), ending in "/".  Empty when the system
// names no cache folder at all.  Asked anew on every call, so a change of
// the environment is seen at once.
QString sharedThumbnailFolder();
