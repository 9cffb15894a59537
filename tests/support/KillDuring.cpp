/*
 * Kills a forked child at a random moment while it repeats some work on a folder, then checks what
 * the kill left there. Each file must hold one of its allowed contents in full, or be a partial
 * file known by its name. The rounds share one random generator, so a single seed fixes the whole
 * series of delays.
 */
#include "support/KillDuring.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

KillAtRandom::KillAtRandom()
{
    const char* given = std::getenv("ZELVORA_KILL_SEED");
    seed_ = given ? unsigned(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    random_.seed(seed_);
    std::printf("kill moments from seed %u (ZELVORA_KILL_SEED=%u plays them again)\n", seed_, seed_);
    std::fflush(stdout);
}

bool KillAtRandom::killDuring(const std::function<void()>& work, std::chrono::microseconds longest)
{
    const auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<long long>(0, longest.count())(random_));
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            // Repeats the work without end, so that a short one is still running when a late kill
            // comes.
            for (;;)
                work();
        } catch (...) {
            // An exception gives an ordinary exit, which the check for SIGKILL below turns into
            // false.
            std::_Exit(3);
        }
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

AfterKill inspectAfterKill(const QString& folder, const QMap<QString, QList<QByteArray>>& allowed)
{
    // A name such as .zelvora-partial-a1B2c3 matches; five or seven characters at the end do not.
    static const QRegularExpression partialName(QStringLiteral("^\\.zelvora-partial-[A-Za-z0-9]{6}$"));
    AfterKill after;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (partialName.match(name).hasMatch()) {
            after.partials << name;
        } else if (!allowed.contains(name)) {
            after.unexpected << name;
        } else {
            QFile file(QDir(folder).filePath(name));
            // A file that cannot be opened counts as damaged, like one whose bytes equal none of
            // the versions allowed for its name.
            if (!file.open(QIODevice::ReadOnly) || !allowed.value(name).contains(file.readAll()))
                after.damaged << name;
        }
    }
    return after;
}

QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    QMap<QString, QByteArray> bytes;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        QFile file(dir.filePath(name));
        bytes.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return bytes;
}

void KillAtRandom::killUntilCaughtWriting(const std::function<void()>& work, std::chrono::microseconds longest,
                                          const QString& folder, const QMap<QString, QList<QByteArray>>& allowed,
                                          const std::function<void()>& alsoAfterEachKill,
                                          const std::function<void()>& nextStart)
{
    int caughtWriting = 0;
    int round = 0;
    // Stops once three kills have left a partial file, or after 60 rounds. Too few catches do not
    // fail the test; the last line only prints the count.
    for (; round < 60 && caughtWriting < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(killDuring(work, longest));
        // Runs before the folder is inspected, so the checks see what it has changed there.
        if (nextStart)
            nextStart();
        const AfterKill after = inspectAfterKill(folder, allowed);
        EXPECT_TRUE(after.damaged.isEmpty());
        EXPECT_TRUE(after.unexpected.isEmpty()) << after.unexpected.join(QLatin1Char(' ')).toStdString();
        // Counts rounds, not files: two partial files after one kill add 1.
        caughtWriting += after.partials.isEmpty() ? 0 : 1;
        if (alsoAfterEachKill)
            alsoAfterEachKill();
    }
    std::printf("%d of %d kills came while the file was being written\n", caughtWriting, round);
}
