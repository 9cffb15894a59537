#pragma once

#include <QString>

#include <functional>

// Runs `work` in a child process (forked), for what must not touch the test
// process: acting as another user, a private mount, a small disk.  `work`
// returns what it found wrong, empty when nothing; that comes back, or why
// the child ended otherwise.
QString inChildProcess(const std::function<QString()>& work);
