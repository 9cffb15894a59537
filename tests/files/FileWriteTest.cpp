#include "files/FileWrite.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/OrdinaryUser.h"
#include "support/StateHome.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// A write changes the content of the file the user has, and nothing else
// they set up around it: links, owner, group, permission bits, access
// control list and extended attributes stay, hard links keep sharing the
// content, and a file the user may not write is not replaced.  Each case is
// written by a whole rewrite and by an append, as root or as an ordinary
// user, in real folders with real links, groups and a sticky folder.
namespace {

constexpr uid_t kOrdinaryUser = 65534;   // "nobody", as actAsOrdinaryUser
constexpr gid_t kOrdinaryGroup = 65534;
constexpr uid_t kAnotherUser = 4321;     // another member of a team
constexpr gid_t kUsers = 100;            // the group "users" of Debian

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// What the user sees of a file: through its name (a link or not) and of the
// file it names.
struct FileState {
    bool exists = false;
    bool isLink = false;
    QByteArray linkTarget;
    QByteArray content;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    QMap<QByteArray, QByteArray> attributes;
};

FileState stateOf(const QString& path)
{
    FileState state;
    struct stat info {};
    if (::lstat(native(path).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        state.isLink = true;
        char target[4096];
        const ssize_t length = ::readlink(native(path).constData(), target, sizeof target);
        state.linkTarget = QByteArray(target, int(std::max<ssize_t>(length, 0)));
    }
    if (::stat(native(path).constData(), &info) != 0)
        return state;
    state.exists = true;
    state.owner = info.st_uid;
    state.group = info.st_gid;
    state.mode = info.st_mode & 07777;
    state.links = info.st_nlink;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.content = file.readAll();
    char names[4096];
    const ssize_t length = ::listxattr(native(path).constData(), names, sizeof names);
    for (ssize_t at = 0; at < length;) {
        const QByteArray name(names + at);
        char value[4096];
        const ssize_t size = ::getxattr(native(path).constData(), name.constData(), value, sizeof value);
        state.attributes.insert(name, QByteArray(value, int(std::max<ssize_t>(size, 0))));
        at += name.size() + 1;
    }
    return state;
}

// Makes `path` a file of `content`, owner, group and mode.
QString makeFile(const QString& path, const QByteArray& content, uid_t owner, gid_t group, mode_t mode)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size()) << path.toStdString();
    file.close();
    EXPECT_EQ(::chown(native(path).constData(), owner, group), 0);
    EXPECT_EQ(::chmod(native(path).constData(), mode), 0);
    return path;
}

QString makeFolder(const QString& path, uid_t owner, gid_t group, mode_t mode)
{
    EXPECT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(::chown(native(path).constData(), owner, group), 0);
    EXPECT_EQ(::chmod(native(path).constData(), mode), 0);
    return path + QLatin1Char('/');
}

// An access control list giving the ordinary user read and write, in the
// kernel's form of the attribute: version 2, then (tag, permissions, id)
// for the owner, the named user, the owning group, the mask and the others.
QByteArray accessControlList()
{
    QByteArray acl;
    const auto put = [&acl](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += char((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    const quint32 entries[][3] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 6, kOrdinaryUser}, {0x04, 4, 0xFFFFFFFF},
                                  {0x10, 6, 0xFFFFFFFF}, {0x20, 4, 0xFFFFFFFF}};
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return acl;
}

struct Case {
    const char* what;
    // Makes the file (and what is around it) under `base`; returns the path
    // that is written, and in `others` the other names of the same file.
    std::function<QString(const QString& base, QStringList& others)> arrange;
    bool asOrdinaryUser = false;
    std::vector<unsigned> groups;   // the ordinary user's groups besides its own
    const char* refusal = nullptr;  // the reason when the file is not written
};

const QByteArray kOld = "the file the user had\r\n";
const QByteArray kNew = "the program's new content\r\n";

const Case kCases[] = {
    {"a file of the writer's own",
     [](const QString& base, QStringList&) { return makeFile(base + "a.ini", kOld, 0, 0, 0644); }},
    {"a symbolic link into a folder of dotfiles",
     [](const QString& base, QStringList& others) {
         const QString real = makeFile(makeFolder(base + "dotfiles", 0, 0, 0755) + "Pixvoran.ini", kOld, 0, 0, 0644);
         others << real;
         const QString link = makeFolder(base + "config/zelvora", 0, 0, 0755) + "Pixvoran.ini";
         EXPECT_EQ(::symlink(native(real).constData(), native(link).constData()), 0);
         return link;
     }},
    {"a chain of two relative links",
     [](const QString& base, QStringList& others) {
         others << makeFile(makeFolder(base + "real", 0, 0, 0755) + "BookMark.dat", kOld, 0, 0, 0644);
         EXPECT_EQ(::symlink("real/BookMark.dat", native(base + "first").constData()), 0);
         EXPECT_EQ(::symlink("first", native(base + "second").constData()), 0);
         return base + "second";
     }},
    {"a link to a file not made yet",
     [](const QString& base, QStringList&) {
         makeFolder(base + "dotfiles", 0, 0, 0755);
         EXPECT_EQ(::symlink("dotfiles/new.ini", native(base + "new.ini").constData()), 0);
         return base + "new.ini";
     }},
    {"a file with a second hard link",
     [](const QString& base, QStringList& others) {
         const QString path = makeFile(base + "a.jpg", kOld, 0, 0, 0644);
         others << base + "b.jpg";
         EXPECT_EQ(::link(native(path).constData(), native(others[0]).constData()), 0);
         return path;
     }},
    {"an ordinary user's group-writable file, written by root",
     [](const QString& base, QStringList&) {
         return makeFile(base + "theirs.ini", kOld, kOrdinaryUser, kOrdinaryGroup, 0664);
     }},
    {"a file with an access control list and extended attributes",
     [](const QString& base, QStringList&) {
         const QString path = makeFile(base + "shared.jpg", kOld, 0, 0, 0664);
         const QByteArray acl = accessControlList();
         EXPECT_EQ(::setxattr(native(path).constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0), 0);
         EXPECT_EQ(::setxattr(native(path).constData(), "user.origin", "camera", 6, 0), 0);
         return path;
     }},
    {"a read-only file, written by root",
     [](const QString& base, QStringList&) { return makeFile(base + "kept.ini", kOld, 0, 0, 0444); }, false, {},
     "読み取り専用のファイルです"},
    {"a read-only file of the user's own",
     [](const QString& base, QStringList&) {
         const QString home = makeFolder(base + "home", kOrdinaryUser, kOrdinaryGroup, 0755);
         return makeFile(home + "BookMark.dat", kOld, kOrdinaryUser, kOrdinaryGroup, 0444);
     },
     true, {}, "読み取り専用のファイルです"},
    {"root's private file in the user's folder",
     [](const QString& base, QStringList&) {
         const QString home = makeFolder(base + "home", kOrdinaryUser, kOrdinaryGroup, 0755);
         return makeFile(home + "secret.jpg", kOld, 0, 0, 0600);
     },
     true, {}, "アクセスが許可されていません"},
    {"the user's file in a folder the user may not write",
     [](const QString& base, QStringList&) {
         const QString config = base + "zelvora";
         makeFolder(config, kOrdinaryUser, kOrdinaryGroup, 0755);
         const QString path = makeFile(config + "/Pixvoran.ini", kOld, kOrdinaryUser, kOrdinaryGroup, 0644);
         EXPECT_EQ(::chmod(native(config).constData(), 0555), 0);
         return path;
     },
     true},
    {"another user's world-writable file in a sticky folder",
     [](const QString& base, QStringList&) {
         const QString tmp = makeFolder(base + "tmp", 0, 0, 01777);
         return makeFile(tmp + "board.txt", kOld, kAnotherUser, kAnotherUser, 0666);
     },
     true},
    {"another member's file in a team folder of group users",
     [](const QString& base, QStringList&) {
         const QString team = makeFolder(base + "team", 0, kUsers, 02775);
         return makeFile(team + "index.htm", kOld, kAnotherUser, kUsers, 0664);
     },
     true, {kUsers}},
    {"the user's own file shared with group users",
     [](const QString& base, QStringList&) {
         const QString home = makeFolder(base + "home", kOrdinaryUser, kOrdinaryGroup, 0755);
         return makeFile(home + "BookMark.dat", kOld, kOrdinaryUser, kUsers, 0664);
     },
     true, {kUsers}},
    {"a folder where the file should be",
     [](const QString& base, QStringList&) {
         makeFolder(base + "Pixvoran.ini", 0, 0, 0755);
         return base + "Pixvoran.ini";
     },
     false, {}, "フォルダです"},
};

struct Writer {
    const char* name;
    bool (*write)(const QString& path, const QByteArray& bytes, QString* reason);
    bool appends;
};

const Writer kWriters[] = {{"whole rewrite", writeWholeFile, false}, {"append", appendToFile, true}};

TEST(FileWrite, KeepsTheFileTheUserHas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the cases make files of other users: they need root";
    for (const Writer& writer : kWriters) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << writer.name);
            TempFolder folder;
            ASSERT_EQ(::chmod(native(folder.path()).constData(), 0755), 0);
            StateHome state;
            ASSERT_TRUE(giveToOrdinaryUser(state.folder.path()));
            QStringList others;
            const QString path = c.arrange(folder.path(), others);
            const FileState before = stateOf(path);
            std::vector<FileState> othersBefore;
            for (const QString& other : others)
                othersBefore.push_back(stateOf(other));

            const auto write = [&]() -> QString {
                QString reason;
                return writer.write(path, kNew, &reason) ? QStringLiteral("written") : QStringLiteral("refused: ") + reason;
            };
            const QString outcome = !c.asOrdinaryUser ? write() : inChildProcess([&]() -> QString {
                return actAsOrdinaryUser(c.groups) ? write() : QStringLiteral("could not act as an ordinary user");
            });

            const FileState after = stateOf(path);
            if (c.refusal) {
                EXPECT_EQ(outcome, QStringLiteral("refused: ") + QString::fromUtf8(c.refusal));
                EXPECT_EQ(after.content, before.content);
            } else {
                EXPECT_EQ(outcome, QStringLiteral("written"));
                EXPECT_EQ(after.content, (writer.appends && before.exists ? kOld : QByteArray()) + kNew);
            }
            // Nothing but the content has changed.
            EXPECT_EQ(after.isLink, before.isLink);
            EXPECT_EQ(after.linkTarget, before.linkTarget);
            if (before.exists) {
                EXPECT_EQ(after.owner, before.owner);
                EXPECT_EQ(after.group, before.group);
                EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode << " was " << before.mode;
                EXPECT_EQ(after.links, before.links);
                EXPECT_EQ(after.attributes, before.attributes);
            }
            // Every other name of the file shows its content.
            for (const QString& other : others)
                EXPECT_EQ(stateOf(other).content, after.content) << other.toStdString();
            // Nothing else is left in the folders of the names.
            const QStringList names = QStringList(others) << path;
            for (const QString& name : names) {
                const QStringList entries = QDir(QFileInfo(name).absolutePath())
                                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                for (const QString& entry : entries)
                    EXPECT_FALSE(entry.startsWith(QStringLiteral(".zelvora"))) << entry.toStdString();
            }
        }
    }
}

} // namespace
