/*
 * Exercises the file operations on real files in temporary folders: copying over a target, copying
 * into a folder, choosing a free name, renaming and moving to the trash. The tests build their own
 * folders, run an operation and read the disk back, so the returned result and the state left
 * behind are both checked. After a refused copy or rename the files involved must still hold their
 * old bytes. The trash test also redirects a process-wide environment variable for the length of
 * one call.
 */
#include "platform/FileOps.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The last-write time and permission bits of a file, to the nanosecond.
struct Stamp {
    timespec modified{};
    mode_t permissions = 0;
};

// A failed stat is reported without ending the test, since a function that returns a value cannot
// use ASSERT; the stamp is then all zeros.
Stamp stampOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    // st_mode also carries the file type, so a regular file with mode 0444 reads 0100444; the mask
    // leaves the permission, set-id and sticky bits.
    return {status.st_mtim, mode_t(status.st_mode & 07777)};
}

// A copy keeps the source's last-write time; a new copy gets the source's
// permission bits, while a file it replaces keeps its own (it stays the
// user's file).
TEST(FileOps, CopiesKeepTheLastWriteTimeAndThePermissionBits)
{
    // 2001-02-03 04:05:06.789 UTC, read-only for all; and one writable by
    // its owner and readable by its group.
    const timespec old{981173106, 789000000};
    // One way of making a copy. The function returns the path of the copy, or an empty string when
    // copying failed; `replaced` left at 0 means the copy must carry the source's bits.
    struct Copying {
        const char* how;
        std::function<QString(const QString& source, TempFolder& into)> copy;
        mode_t replaced = 0;   // the bits of the file replaced
    };
    const Copying ways[] = {
        {"replacing a missing file",
         [](const QString& source, TempFolder& into) {
             const QString target = into.file(QStringLiteral("t.jpg"));
             return copyReplacing(source, target) ? target : QString();
         }},
        {"replacing an existing file",
         [](const QString& source, TempFolder& into) {
             const QString target = into.write(QStringLiteral("t.jpg"), "older");
             // 0604 differs from both source modes used below, so bits wrongly taken from the
             // source would show.
             EXPECT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
             return copyReplacing(source, target) ? target : QString();
         },
         0604},
        {"into a folder", [](const QString& source, TempFolder& into) { return copyIntoFolder(source, into.path()); }},
        {"into a folder under a new name",
         [](const QString& source, TempFolder& into) {
             // The name is taken, so the copy lands under another one and only the returned path
             // tells where.
             into.write(QStringLiteral("a.jpg"), "taken");
             return copyIntoFolder(source, into.path());
         }},
    };
    for (const mode_t mode : {mode_t(0444), mode_t(0640)}) {
        for (const Copying& way : ways) {
            SCOPED_TRACE(testing::Message() << way.how << ", mode " << std::oct << mode);
            // Fresh folders for each round: a copy left by an earlier way would turn "a missing
            // file" into an existing one.
            TempFolder from;
            TempFolder into;
            const QString source = from.write(QStringLiteral("a.jpg"), "picture bytes");
            // Access time and last-write time, in that order. They are set after the content,
            // because writing would move the last-write time again.
            const timespec times[2] = {old, old};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), mode), 0);

            const QString copy = way.copy(source, into);
            ASSERT_FALSE(copy.isEmpty());
            // "picture bytes" is 13 bytes long.
            EXPECT_EQ(QFile(copy).size(), 13);
            const Stamp stamp = stampOf(copy);
            EXPECT_EQ(stamp.modified.tv_sec, old.tv_sec);
            EXPECT_EQ(stamp.modified.tv_nsec, old.tv_nsec);
            EXPECT_EQ(stamp.permissions, way.replaced ? way.replaced : mode);
            // The source is as it was.
            EXPECT_EQ(stampOf(source).permissions, mode);
            EXPECT_EQ(stampOf(source).modified.tv_sec, old.tv_sec);
        }
    }
}

TEST(FileOps, CopiesGetFreeNamesInsteadOfReplacing)
{
    TempFolder from;
    TempFolder into;
    const QString source = from.write(QStringLiteral("a.jpg"), "new");
    into.write(QStringLiteral("a.jpg"), "old");
    // The copies pile up: each round leaves its file in place, so the next round finds that name
    // taken and must go one further.
    const char* expected[] = {"a - コピー.jpg", "a - コピー (2).jpg", "a - コピー (3).jpg"};
    for (const char* name : expected) {
        const QString written = copyIntoFolder(source, into.path());
        EXPECT_EQ(written, into.file(QString::fromUtf8(name)));
        EXPECT_EQ(into.read(QString::fromUtf8(name)), QByteArray("new"));
    }
    EXPECT_EQ(into.read(QStringLiteral("a.jpg")), QByteArray("old"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(into.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);

    // A free name comes back unchanged; a taken one without an extension gets the suffix at its
    // very end.
    EXPECT_EQ(freeCopyName(into.path(), QStringLiteral("b.jpg")), QStringLiteral("b.jpg"));
    into.write(QStringLiteral("noext"), "x");
    EXPECT_EQ(freeCopyName(into.path(), QStringLiteral("noext")), QStringLiteral("noext - コピー"));
}

TEST(FileOps, CopyReplacingNeverHarmsTheSource)
{
    TempFolder folder;
    const QString source = folder.write(QStringLiteral("a.jpg"), "picture");
    const QString target = folder.write(QStringLiteral("b.jpg"), "older");
    EXPECT_TRUE(copyReplacing(source, target));
    EXPECT_EQ(folder.read(QStringLiteral("b.jpg")), QByteArray("picture"));

    // Onto itself, directly or through another spelling of the path.
    QString error;
    EXPECT_FALSE(copyReplacing(source, source, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(copyReplacing(source, folder.path() + QStringLiteral("./a.jpg")));
    // Or through a link to it, or a second hard link of it.
    ASSERT_TRUE(QFile::link(source, folder.file(QStringLiteral("link.jpg"))));
    // A hard link has a path of its own that resolves to no other, so comparing resolved paths
    // cannot reveal that it is the source; the file's identity has to be compared.
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(folder.file(QStringLiteral("hard.jpg"))).constData()), 0);
    EXPECT_FALSE(copyReplacing(source, folder.file(QStringLiteral("link.jpg"))));
    EXPECT_FALSE(copyReplacing(source, folder.file(QStringLiteral("hard.jpg"))));
    // Opening the target for writing before noticing it is the source would have emptied this
    // file.
    EXPECT_EQ(folder.read(QStringLiteral("a.jpg")), QByteArray("picture"));

    // A source that cannot be read changes nothing.
    EXPECT_FALSE(copyReplacing(folder.file(QStringLiteral("missing.jpg")), target));
    EXPECT_EQ(folder.read(QStringLiteral("b.jpg")), QByteArray("picture"));
    // The four are a.jpg, b.jpg, link.jpg and hard.jpg; a fifth would be a leftover of a refused
    // copy.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// POSIX rename silently replaces an existing target, so the refusal has to come from the function
// under test.
TEST(FileOps, RenameNeverReplaces)
{
    TempFolder folder;
    const QString a = folder.write(QStringLiteral("a.jpg"), "a");
    const QString b = folder.write(QStringLiteral("b.jpg"), "b");
    EXPECT_FALSE(renameWithoutReplacing(a, b));
    EXPECT_EQ(folder.read(QStringLiteral("a.jpg")), QByteArray("a"));
    EXPECT_EQ(folder.read(QStringLiteral("b.jpg")), QByteArray("b"));
    EXPECT_TRUE(renameWithoutReplacing(a, folder.file(QStringLiteral("c.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(folder.read(QStringLiteral("c.jpg")), QByteArray("a"));
}

TEST(FileOps, MoveToTrashUsesTheDesktopTrash)
{
    TempFolder data;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Points the home trash into the temporary folder, away from the user's own; it must be set
    // before the move.
    qputenv("XDG_DATA_HOME", QDir(data.path()).absolutePath().toUtf8());
    TempFolder pictures;
    const QString file = pictures.write(QStringLiteral("a b.jpg"), "picture");

    const bool trashed = moveToTrash(file);
    // Restored before the first ASSERT, which would leave the test at once and let later tests run
    // with the redirected folder.
    qputenv("XDG_DATA_HOME", saved);

    ASSERT_TRUE(trashed);
    EXPECT_FALSE(QFileInfo::exists(file));
    // Either the home trash or the trash at the top of the file's volume.
    QStringList trashes{data.path() + QStringLiteral("Trash/")};
    const QString volumeTrash = QDir::rootPath() + QStringLiteral(".Trash-0/");
    trashes << volumeTrash;
    bool found = false;
    for (const QString& trash : trashes) {
        if (QFileInfo::exists(trash + QStringLiteral("files/a b.jpg"))) {
            found = true;
            // The desktop's trash keeps a pair for each item, the file itself and a .trashinfo
            // record.
            EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("info/a b.jpg.trashinfo")));
        }
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(moveToTrash(pictures.file(QStringLiteral("missing.jpg"))));
}

} // namespace
