#pragma once

class QApplication;

// Application-wide set-up shared by the program and the tests: the title,
// the Japanese font substitutions and the icon theme.
void setUpApplication(QApplication& app);
