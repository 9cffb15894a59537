/*
 * Brings about faults through kernel limits, mounts and user ids, all of which act on the calling
 * process and are not undone here. The mounts are made in a private mount namespace, so they
 * vanish with the last process in it. The functions that return bool report whether every system
 * call they need succeeded.
 */
#include "support/FaultInjection.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

void limitFileSize(std::int64_t bytes)
{
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The signal's default action ends the process; ignored, the write returns an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool limitAddressSpace(std::int64_t room)
{
    long long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return false;
    const bool read = std::fscanf(statm, "%lld", &pages) == 1;
    std::fclose(statm);
    if (!read)
        return false;
    // The first field of statm is the whole address space in pages. With 1000 pages of 4096 bytes
    // and a room of 1048576, the limit is 5144576 bytes.
    const rlim_t bytes = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(room);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

namespace {

// System calls only, so that it may run in the child of a forked process.
bool mountReadOnly(const char* path)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Mounts made from here on stay in this process's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    // Bound onto itself, the folder becomes a mount of its own, so that read-only covers it and
    // not the file system around it.
    if (::mount(path, path, nullptr, MS_BIND, nullptr) != 0)
        return false;
    // A first bind mount ignores the read-only flag, so it takes this second step.
    return ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

} // namespace

bool mountSmallDisk(const QString& folder, std::int64_t bytes)
{
    const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
    const QByteArray options = "size=" + QByteArray::number(bytes);
    // Making the mounts private comes before the tmpfs, which would otherwise spread to other
    // namespaces where mounts are shared.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) == 0;
}

bool makeReadOnly(const QString& folder)
{
    return mountReadOnly(QFile::encodeName(QDir(folder).absolutePath()).constData());
}

bool canMakeReadOnly()
{
    // Everything Qt is needed for is done before the fork: the child of a
    // process with threads may only make system calls.
    const QByteArray probe = QFile::encodeName(QDir(QDir::tempPath()).absolutePath());
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::_exit(mountReadOnly(probe.constData()) && ::access(probe.constData(), W_OK) != 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool actAsOrdinaryUser(const std::vector<unsigned>& groups)
{
    if (::geteuid() != 0)
        return true;
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNoGroup = 65534;
    const std::vector<gid_t> list(groups.begin(), groups.end());
    // The user id goes last, since changing groups needs the root rights it gives up. Real,
    // effective and saved ids all change, so none is left to return to root with.
    return ::setgroups(list.size(), list.data()) == 0 && ::setresgid(kNoGroup, kNoGroup, kNoGroup) == 0
        && ::setresuid(kNobody, kNobody, kNobody) == 0 && ::geteuid() == kNobody;
}
