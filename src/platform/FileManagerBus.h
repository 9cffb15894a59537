#pragma once

#include <QString>

// Asks the desktop's file manager on the session bus (the freedesktop
// FileManager1 interface, which GNOME Files, Dolphin, Nemo, Thunar and others
// offer, starting on demand) to show `folder`.  False when the session has no
// such file manager.
bool showInFileManagerOnBus(const QString& folder);
