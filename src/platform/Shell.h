#pragma once

#include <QString>

// Opens a document with the program the desktop associates with its type
// (xdg-open through QDesktopServices).  Returns false when nothing could be
// started; the caller decides whether to say so.
bool openWithAssociatedProgram(const QString& path);
