#include "files/FileWrite.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Every write goes through a temporary file in the target's folder, renamed
// into place when whole; the temporary files of killed runs are removed by
// the next write into the folder, those of running writers are not.
namespace {

QStringList entries(const TempFolder& folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                         QDir::Name);
}

// The name of the temporary files, written out independently of the code.
bool looksPartial(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.zelvora-partial-[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

TEST(PartialFile, TheTargetAppearsOnlyWhenWholeUnderAPartialNameTillThen)
{
    TempFolder folder;
    folder.write(QStringLiteral("a.txt"), "old");
    FileWrite file(folder.file(QStringLiteral("a.txt")));
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("new content"));
    // Written but not committed: the target is the old file, the new bytes
    // are under a recognisable name beside it.
    EXPECT_EQ(folder.read(QStringLiteral("a.txt")), QByteArray("old"));
    const QStringList during = entries(folder);
    ASSERT_EQ(during.size(), 2) << during.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(looksPartial(during[0])) << during[0].toStdString();
    EXPECT_TRUE(isPartialFileName(during[0]));

    ASSERT_TRUE(file.commit()) << file.reason().toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("a.txt")), QByteArray("new content"));
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("a.txt")});
}

TEST(PartialFile, AFileNotCommittedLeavesNothing)
{
    TempFolder folder;
    folder.write(QStringLiteral("a.txt"), "old");
    {
        FileWrite file(folder.file(QStringLiteral("a.txt")));
        ASSERT_TRUE(file.open());
        file.write("half");
    }
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(folder.read(QStringLiteral("a.txt")), QByteArray("old"));
}

TEST(PartialFile, ACommitWithoutReplacingLeavesATakenNameAlone)
{
    TempFolder folder;
    folder.write(QStringLiteral("taken.txt"), "theirs");
    FileWrite file(folder.file(QStringLiteral("taken.txt")));
    ASSERT_TRUE(file.openAsNewFile());
    file.write("mine");
    EXPECT_FALSE(file.commitAsNew(folder.file(QStringLiteral("taken.txt"))));
    EXPECT_EQ(file.errorNumber(), EEXIST);
    EXPECT_EQ(folder.read(QStringLiteral("taken.txt")), QByteArray("theirs"));
    ASSERT_TRUE(file.commitAsNew(folder.file(QStringLiteral("free.txt"))));
    EXPECT_EQ(folder.read(QStringLiteral("free.txt")), QByteArray("mine"));
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("free.txt"), QStringLiteral("taken.txt")}));
}

// A replaced file keeps its permission bits; the bits given are those of a
// new file only.
TEST(PartialFile, AReplacedFileKeepsItsPermissionBitsANewOneGetsThoseGiven)
{
    TempFolder folder;
    const QByteArray path = QFile::encodeName(folder.write(QStringLiteral("a.txt"), "old"));
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    for (const bool given : {false, true}) {
        FileWrite file(folder.file(QStringLiteral("a.txt")));
        if (given)
            file.setNewFileMode(0600);
        ASSERT_TRUE(file.open() && file.write("new") && file.commit());
        struct stat info {};
        ASSERT_EQ(::stat(path.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }

    FileWrite file(folder.file(QStringLiteral("b.txt")));
    file.setNewFileMode(0604);
    ASSERT_TRUE(file.open() && file.write("new") && file.commit());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.file(QStringLiteral("b.txt"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
}

TEST(PartialFile, AWriteIntoAMissingFolderFailsWithItsReason)
{
    TempFolder folder;
    QString reason;
    EXPECT_FALSE(writeWholeFile(folder.file(QStringLiteral("gone/a.txt")), "x", &reason));
    EXPECT_EQ(reason, QStringLiteral("ファイルまたはフォルダがありません"));
    EXPECT_TRUE(entries(folder).isEmpty());
}

// Leftovers: what a killed writer left is removed by the next write into
// the folder; what a running writer (another instance, here a child process
// holding the lock) is writing stays, and so does everything that only
// resembles the name.
TEST(PartialFile, TheNextWriteRemovesOnlyTheLeftoversOfKilledRuns)
{
    TempFolder folder;
    folder.write(QStringLiteral(".zelvora-partial-Ab3dE9"), "killed run");
    folder.write(QStringLiteral(".zelvora-partial-000000"), "killed run");
    const QStringList lookAlikes{QStringLiteral(".zelvora-partial-abc"),      // too short
                                 QStringLiteral(".zelvora-partial-abcdefg"),  // too long
                                 QStringLiteral(".zelvora-partial-ab-d_f"),   // other characters
                                 QStringLiteral("zelvora-partial-abcdef"),    // not hidden
                                 QStringLiteral("photo.jpg")};
    for (const QString& name : lookAlikes)
        folder.write(name, "keep");
    folder.makeFolder(QStringLiteral(".zelvora-partial-folder"));
    folder.makeFolder(QStringLiteral(".zelvora-partial-dirabc"));
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("photo.jpg")), folder.file(QStringLiteral(".zelvora-partial-link01"))));

    // Another instance in the middle of its write: a child process holds
    // its file locked until told to end.
    const QString running = folder.write(QStringLiteral(".zelvora-partial-Runnin"), "being written");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        const int fd = ::open(QFile::encodeName(running).constData(), O_RDWR);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        const char answer = locked ? 'y' : 'n';
        (void)::write(ready[1], &answer, 1);
        ::pause();
        std::_Exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    EXPECT_EQ(removeLeftoverPartialFiles(folder.path()), 0 + 2);
    QStringList expected = lookAlikes;
    expected << QStringLiteral(".zelvora-partial-Runnin") << QStringLiteral(".zelvora-partial-dirabc")
             << QStringLiteral(".zelvora-partial-folder") << QStringLiteral(".zelvora-partial-link01");
    expected.sort();
    EXPECT_EQ(entries(folder), expected);

    // The same through a write: the running writer's file still stays.
    ASSERT_TRUE(writeWholeFile(folder.file(QStringLiteral("new.txt")), "x"));
    EXPECT_TRUE(QFileInfo::exists(running));

    // Once that writer is gone (killed), its file is a leftover too.
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ASSERT_TRUE(writeWholeFile(folder.file(QStringLiteral("new.txt")), "y"));
    EXPECT_FALSE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("photo.jpg"))));
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
