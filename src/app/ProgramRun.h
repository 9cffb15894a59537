#pragma once

#include "app/TMain.h"

class QApplication;

// The program's run: the file list window, the main window started on
// `startup` (which opens its first folder), then the event loop until the
// main window has closed.  Returns the exit code.
int runProgram(QApplication& app, const StartupEnvironment& startup);
