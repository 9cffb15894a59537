#include "files/FileWrite.h"
#include "files/WriteJournal.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/OrdinaryUser.h"
#include "support/StateHome.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The journal of the writes done in place: what a writer that was killed
// left is put back by the next run, what a running writer (another running
// copy of the program) holds is left alone, and a file that is another one
// by now is not touched.
namespace {

QStringList journalEntries()
{
    return QDir(journalFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
}

// A writer in a child process: records the file's old content in the
// journal, overwrites the start of the file, and waits to be killed.
pid_t writerInTheMiddle(const QString& path)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        JournalEntry entry;
        const bool kept = fd >= 0 && entry.keepContent(fd, path) && ::pwrite(fd, "NEW", 3, 0) == 3;
        const char answer = kept ? 'y' : 'n';
        (void)::write(ready[1], &answer, 1);
        if (kept)
            ::pause();
        std::_Exit(0);
    }
    char answer = 0;
    const bool started = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
    return started ? child : -1;
}

// A file "a.txt" whose writer (another process) is in the middle of
// writing it in place.
class WriteJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.write(QStringLiteral("a.txt"), "old content");
        writer = writerInTheMiddle(path);
        ASSERT_GT(writer, 0);
    }
    void TearDown() override { killWriter(); }

    // The writer is killed, as by a crash or the user's kill.
    void killWriter()
    {
        if (writer <= 0)
            return;
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        writer = -1;
    }

    TempFolder folder;
    StateHome state;
    QString path;
    pid_t writer = -1;
};

TEST_F(WriteJournal, ARunningWritersEntryStaysAKilledOnesFileGetsItsOldContentBack)
{
    // Another running copy of the program starts, or writes: the writer is
    // still at work, so its file is left as it is.
    EXPECT_EQ(finishInterruptedWrites(), 0);
    EXPECT_EQ(folder.read(QStringLiteral("a.txt")), QByteArray("NEW content"));
    EXPECT_EQ(journalEntries().size(), 1);

    killWriter();
    EXPECT_EQ(finishInterruptedWrites(), 1);
    EXPECT_EQ(folder.read(QStringLiteral("a.txt")), QByteArray("old content"));
    EXPECT_TRUE(journalEntries().isEmpty());
}

TEST_F(WriteJournal, AFileReplacedSinceTheKillIsLeftAsItIs)
{
    killWriter();
    // Another program puts a new file in its place.
    const QString other = folder.write(QStringLiteral("b.txt"), "another file");
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);

    EXPECT_EQ(finishInterruptedWrites(), 0);
    EXPECT_EQ(folder.read(QStringLiteral("a.txt")), QByteArray("another file"));
    EXPECT_TRUE(journalEntries().isEmpty());
}

// A write in place that fails half-way (the disk fills as the file grows)
// puts the old content back at once: an ordinary user's file in a folder
// they may not write, on a disk of 32 KB.
TEST(WriteJournalFailure, AWriteInPlaceThatFailsPutsTheOldContentBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a disk of its own and another user need root";
    TempFolder folder;
    StateHome state;
    ASSERT_TRUE(giveToOrdinaryUser(state.folder.path()));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QByteArray old(8 * 1024, 'o');
    const QString found = inChildProcess([&]() -> QString {
        if (!mountSmallDisk(folder.path(), 32 * 1024))
            return QStringLiteral("skip");
        const QString path = folder.write(QStringLiteral("home/photo.bmp"), old);
        if (!giveToOrdinaryUser(folder.file(QStringLiteral("home")))
            || ::chmod(QFile::encodeName(folder.file(QStringLiteral("home"))).constData(), 0555) != 0 || !actAsOrdinaryUser())
            return QStringLiteral("could not set up");
        QString reason;
        if (writeWholeFile(path, QByteArray(40 * 1024, 'n'), &reason))
            return QStringLiteral("written");
        if (reason != QStringLiteral("ディスクの空き容量が足りません"))
            return QStringLiteral("reason: ") + reason;
        if (folder.read(QStringLiteral("home/photo.bmp")) != old)
            return QStringLiteral("the old content is not back");
        return journalEntries().isEmpty() ? QString() : QStringLiteral("an entry is left");
    });
    if (found == QLatin1String("skip"))
        GTEST_SKIP() << "a disk of its own needs mount namespaces";
    EXPECT_TRUE(found.isEmpty()) << found.toStdString();
}

} // namespace
