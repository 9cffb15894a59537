/*
 * Forks the test process, runs the work in the child and carries its text back through a pipe as
 * UTF-8. The parent reads the pipe to its end before it waits for the child, and an abnormal end
 * then outranks whatever text arrived.
 */
#include "support/ChildProcess.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

QString inChildProcess(const std::function<QString()>& work)
{
    int report[2];
    if (::pipe(report) != 0)
        return QStringLiteral("no pipe");
    // Output still buffered would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("no child process");
    if (child == 0) {
        ::close(report[0]);
        QByteArray found;
        try {
            found = work().toUtf8();
        } catch (const std::exception& error) {
            found = QByteArray("exception: ") + error.what();
        }
        for (qsizetype at = 0; at < found.size();) {
            const ssize_t written = ::write(report[1], found.constData() + at, size_t(found.size() - at));
            if (written <= 0)
                break;
            at += written;
        }
        // Leaves without static destructors and exit handlers, which belong to the parent.
        std::_Exit(0);
    }
    ::close(report[1]);
    QByteArray found;
    char chunk[4096];
    // The end comes when no write end is open, hence the parent closed its own. Waiting first
    // could hang: a child blocks once the pipe is full.
    for (;;) {
        const ssize_t got = ::read(report[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        found.append(chunk, got);
    }
    ::close(report[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return QStringLiteral("the child was ended by signal %1").arg(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child exited with %1").arg(WEXITSTATUS(status));
    return QString::fromUtf8(found);
}
