#include "files/FileWrite.h"
#include "files/WriteJournal.h"
#include "support/FaultInjection.h"
#include "support/KillDuring.h"
#include "support/OrdinaryUser.h"
#include "support/StateHome.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

// The program killed (SIGKILL) at random moments while it writes a file in
// place (a file with a second hard link, and as an ordinary user a file in a
// folder that takes no new file): after the next run's start the file holds
// its old content or the whole new one, never a part, and so does its other
// name; an append leaves every line there was and whole lines after them.
namespace {

QByteArray noise(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// Entries of the journal: a kill came while a file was being written.
int journalEntries()
{
    return int(QDir(journalFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files).size());
}

struct InPlace {
    const char* what;
    bool asOrdinaryUser;
};

TEST(FileWriteKillTest, AKilledWriteInPlaceLeavesTheOldOrTheWholeNewContentAfterTheNextStart)
{
    const InPlace cases[] = {{"a file with a second hard link", false},
                             {"a file in a folder the user may not write", true}};
    KillAtRandom killer;
    for (const InPlace& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        StateHome state;
        const QString path = folder.file(QStringLiteral("pictures/photo.bmp"));
        const QString other = folder.file(QStringLiteral("photo-link.bmp"));
        // Two contents of 6 MB: the writes go on long enough to be caught.
        const QByteArray first = noise(6 << 20, 1);
        const QByteArray second = noise(6 << 20, 2);
        folder.write(QStringLiteral("pictures/photo.bmp"), first);
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        if (c.asOrdinaryUser) {
            if (::geteuid() != 0)
                GTEST_SKIP() << "making the folder another user's needs root";
            ASSERT_TRUE(giveToOrdinaryUser(folder.path()));
            ASSERT_TRUE(giveToOrdinaryUser(state.folder.path()));
            ASSERT_EQ(::chmod(QFile::encodeName(folder.file(QStringLiteral("pictures"))).constData(), 0555), 0);
        }

        int caughtWriting = 0;
        int torn = 0;   // kills that left the file a part of each content until the next start
        int round = 0;
        for (; round < 60 && caughtWriting < 3; ++round) {
            SCOPED_TRACE(round);
            // Each write changes the file: the two contents by turns.
            bool toSecond = true;
            ASSERT_TRUE(killer.killDuring(
                [&] {
                    if (c.asOrdinaryUser && !actAsOrdinaryUser())
                        std::_Exit(2);
                    if (!writeWholeFile(path, toSecond ? second : first))
                        std::_Exit(3);
                    toSecond = !toSecond;
                },
                std::chrono::milliseconds(400)));
            caughtWriting += journalEntries() > 0 ? 1 : 0;
            const QByteArray killed = folder.read(QStringLiteral("pictures/photo.bmp"));
            torn += killed != first && killed != second ? 1 : 0;
            // The next start of the program.
            finishInterruptedWrites();
            const QByteArray now = folder.read(QStringLiteral("pictures/photo.bmp"));
            EXPECT_TRUE(now == first || now == second) << now.size() << " bytes, neither content";
            EXPECT_TRUE(now == folder.read(QStringLiteral("photo-link.bmp")));
            EXPECT_EQ(journalEntries(), 0);
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
            EXPECT_EQ(info.st_nlink, 2u);
        }
        std::printf("%s: %d of %d kills came while the file was being written, %d of them with the file torn\n",
                    c.what, caughtWriting, round, torn);
        EXPECT_GT(caughtWriting, 0);
    }
}

TEST(FileWriteKillTest, AKilledAppendLeavesEveryLineThereWasAndWholeLines)
{
    TempFolder folder;
    StateHome state;
    QByteArray old;
    for (int k = 0; k < 5000; ++k)
        old += "\"bookmark " + QByteArray::number(k) + "\" \"/pictures/" + QByteArray::number(k) + "/\" \"\" \"\" \"132\"\r\n";
    // A long line, so that a kill can come in the middle of its write.
    const QByteArray line = "\"" + QByteArray(256 * 1024, 'x') + "\" \"/new/\" \"\" \"\" \"132\"\r\n";
    const QString path = folder.write(QStringLiteral("BookMark.dat"), old);

    KillAtRandom killer;
    int caughtWriting = 0;
    int round = 0;
    for (; round < 60 && caughtWriting < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(killer.killDuring(
            [&] {
                if (!appendToFile(path, line))
                    std::_Exit(3);
            },
            std::chrono::milliseconds(100)));
        caughtWriting += journalEntries() > 0 ? 1 : 0;
        finishInterruptedWrites();
        const QByteArray now = folder.read(QStringLiteral("BookMark.dat"));
        ASSERT_TRUE(now.startsWith(old));
        const QByteArray added = now.mid(old.size());
        EXPECT_EQ(added.size() % line.size(), 0) << added.size() << " bytes after the old lines";
        EXPECT_EQ(added, line.repeated(added.size() / line.size()));
        // The next round starts from the old lines again.
        folder.write(QStringLiteral("BookMark.dat"), old);
    }
    std::printf("%d of %d kills came while a line was being appended\n", caughtWriting, round);
    EXPECT_GT(caughtWriting, 0);
}

} // namespace
