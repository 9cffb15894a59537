#include "support/FaultInjection.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdlib>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

void limitFileSize(std::int64_t bytes)
{
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool makeReadOnly(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Mounts made from here on stay in this process's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    return ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool canMakeReadOnly()
{
    const QString probe = QDir::tempPath();
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(makeReadOnly(probe) && ::access(QFile::encodeName(probe).constData(), W_OK) != 0 ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
