#include "bookmarks/BookmarkFile.h"
#include "files/WriteJournal.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/KillDuring.h"
#include "support/StateHome.h"
#include "support/TempFolder.h"

#include <QDir>

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <stdexcept>

// BookMark.dat: the reading rule, the end of the list, the line written.
namespace {

TEST(BookmarkLine, FieldsByTheReadingRule)
{
    const struct {
        const char* line;
        const char* fields[5];
    } cases[] = {
        {R"("Trip" "/p/" "/t/" "s_" "120")", {"Trip", "/p/", "/t/", "s_", "120"}},
        {R"("Trip" "/p/" "" "" "132")", {"Trip", "/p/", "", "", "132"}},
        {R"("Trip" "/p/")", {"Trip", "/p/", "", "", ""}},              // too few quotes
        {R"("Trip" "/p/" "/t)", {"Trip", "/p/", "", "", ""}},          // a closing quote missing
        {R"(x"a"b"c" "d")", {"a", "c", "d", "", ""}},                 // text between fields skipped
        {"no quotes at all", {"", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Bookmark b = parseBookmarkLine(QString::fromUtf8(c.line));
        EXPECT_EQ(b.title.toStdString(), c.fields[0]);
        EXPECT_EQ(b.folder.toStdString(), c.fields[1]);
        EXPECT_EQ(b.thumbDir.toStdString(), c.fields[2]);
        EXPECT_EQ(b.prefix.toStdString(), c.fields[3]);
        EXPECT_EQ(b.size.toStdString(), c.fields[4]);
    }
    EXPECT_EQ(bookmarkMenuTitle(QStringLiteral("\"旅行\" \"/p/\"")), QStringLiteral("旅行"));
    EXPECT_EQ(bookmarkMenuTitle(QStringLiteral("\"open end")), QStringLiteral("open end"));
}

TEST(BookmarkLine, WrittenWithEmptyFieldsAsTwoQuotes)
{
    EXPECT_EQ(formatBookmarkLine({QStringLiteral("A b"), QStringLiteral("/p/"), QString(), QString(), QStringLiteral("132")}),
              QStringLiteral("\"A b\" \"/p/\" \"\" \"\" \"132\""));
}

TEST(BookmarkFile, TheListEndsAtAnEmptyLineOrCtrlZ)
{
    TempFolder folder;
    const struct {
        QByteArray bytes;
        int count;
    } cases[] = {
        {"\"a\"\r\n\"b\"\r\n\r\n\"c\"\r\n", 2},
        {"\"a\"\r\n\x1A\"b\"\r\n", 1},
        {"\"a\"\r\n\"b\"", 2},   // no line end after the last
        {"", 0},
    };
    for (const auto& c : cases) {
        const QString path = folder.write(QStringLiteral("BookMark.dat"), c.bytes);
        EXPECT_EQ(readBookmarkLines(path).size(), c.count) << c.bytes.toStdString();
    }
    EXPECT_TRUE(readBookmarkLines(folder.file(QStringLiteral("none.dat"))).isEmpty());

    // Shift-JIS from an older version.
    QStringEncoder toShiftJis("Shift_JIS");
    folder.write(QStringLiteral("BookMark.dat"), toShiftJis.encode(QStringLiteral("\"写真\" \"/p/\"\r\n")));
    EXPECT_EQ(readBookmarkLines(folder.file(QStringLiteral("BookMark.dat"))), QStringList{QStringLiteral("\"写真\" \"/p/\"")});
}

TEST(BookmarkFile, AppendingReachesTheListAndKeepsEverything)
{
    TempFolder folder;
    const QString path = folder.write(QStringLiteral("BookMark.dat"), "\"a\" \"/a/\" \"\" \"\" \"100\"\r\n\r\nold notes\r\n");
    appendBookmark(path, {QStringLiteral("b"), QStringLiteral("/b/"), QString(), QString(), QStringLiteral("132")});
    EXPECT_EQ(folder.read(QStringLiteral("BookMark.dat")),
              QByteArray("\"a\" \"/a/\" \"\" \"\" \"100\"\r\n\"b\" \"/b/\" \"\" \"\" \"132\"\r\n\r\nold notes\r\n"));

    // First start: an empty file.
    const QString fresh = folder.file(QStringLiteral("new/BookMark.dat"));
    EXPECT_THROW(ensureBookmarkFile(fresh), std::runtime_error);   // its folder is missing
    ensureBookmarkFile(folder.file(QStringLiteral("fresh.dat")));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("fresh.dat"))));
    EXPECT_TRUE(folder.read(QStringLiteral("fresh.dat")).isEmpty());
}

// A file of both kinds of lines: UTF-8 ones and one Shift-JIS line from an
// older version.  Each line is read in its own encoding, and adding a
// bookmark inserts one line before the list's end, every other byte kept.
TEST(BookmarkFile, EachLineInItsOwnEncodingAndAddingKeepsEveryOtherByte)
{
    QStringEncoder toShiftJis("Shift_JIS");
    const QByteArray utf8Line = QStringLiteral("\"夏の旅\" \"/写真/夏/\" \"\" \"\" \"132\"").toUtf8();
    const QByteArray sjisLine = toShiftJis.encode(QStringLiteral("\"冬\" \"/写真/冬/\" \"\" \"\" \"100\""));
    const QByteArray before = "\xEF\xBB\xBF" + utf8Line + "\r\n" + sjisLine + "\r\n\r\nメモ\r\n";
    TempFolder folder;
    const QString path = folder.write(QStringLiteral("BookMark.dat"), before);

    EXPECT_EQ(readBookmarkLines(path), QStringList({QStringLiteral("\"夏の旅\" \"/写真/夏/\" \"\" \"\" \"132\""),
                                                    QStringLiteral("\"冬\" \"/写真/冬/\" \"\" \"\" \"100\"")}));

    appendBookmark(path, {QStringLiteral("春"), QStringLiteral("/写真/春/"), QString(), QString(), QStringLiteral("90")});
    const QByteArray added = QStringLiteral("\"春\" \"/写真/春/\" \"\" \"\" \"90\"\r\n").toUtf8();
    const qsizetype end = before.indexOf("\r\n\r\n") + 2;
    EXPECT_EQ(folder.read(QStringLiteral("BookMark.dat")), before.left(end) + added + before.mid(end));
    EXPECT_EQ(readBookmarkLines(path).value(1), QStringLiteral("\"冬\" \"/写真/冬/\" \"\" \"\" \"100\""));

    // A last line without its line end gets one before the new line.
    folder.write(QStringLiteral("open.dat"), sjisLine);
    appendBookmark(folder.file(QStringLiteral("open.dat")), {QStringLiteral("春"), QStringLiteral("/写真/春/"), QString(), QString(), QStringLiteral("90")});
    EXPECT_EQ(folder.read(QStringLiteral("open.dat")), sjisLine + "\r\n" + added);
}

TEST(BookmarkFile, AFileThatCannotBeReadIsNeverEmptied)
{
    TempFolder folder;
    // A folder where the file should be: it exists and cannot be read as one.
    folder.makeFolder(QStringLiteral("BookMark.dat"));
    EXPECT_THROW(readBookmarkLines(folder.file(QStringLiteral("BookMark.dat"))), std::runtime_error);
    EXPECT_THROW(appendBookmark(folder.file(QStringLiteral("BookMark.dat")), {}), std::runtime_error);
}


// Adding a bookmark needs room for its line only (it is appended): a 20 KB
// file on a disk with 12 KB left takes the line of 60 bytes, where writing
// the file anew needed room for all of it.
TEST(BookmarkFile, AddingNeedsRoomForTheLineOnly)
{
    TempFolder folder;
    StateHome state;
    QByteArray before;
    for (int i = 0; before.size() < 20 * 1024; ++i)
        before += QByteArray("\"bookmark ") + QByteArray::number(100000 + i) + "\" \"/pictures/x/\" \"\" \"\" \"132\"\r\n";
    const Bookmark bookmark{QStringLiteral("夏の旅"), QStringLiteral("/写真/2024/夏の旅/"), QString(), QString(),
                            QStringLiteral("132")};
    const QByteArray line = QStringLiteral("\"夏の旅\" \"/写真/2024/夏の旅/\" \"\" \"\" \"132\"\r\n").toUtf8();
    const QString found = inChildProcess([&]() -> QString {
        if (!mountSmallDisk(folder.path(), 32 * 1024))
            return QStringLiteral("skip");
        const QString path = folder.write(QStringLiteral("BookMark.dat"), before);
        try {
            appendBookmark(path, bookmark);
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return folder.read(QStringLiteral("BookMark.dat")) == before + line ? QString() : QStringLiteral("other content");
    });
    if (found == QLatin1String("skip"))
        GTEST_SKIP() << "a disk of its own needs root and mount namespaces";
    EXPECT_TRUE(found.isEmpty()) << found.toStdString();
}

// The program killed (SIGKILL) at random moments while it writes a list of
// 5000 bookmarks and adds one to it, over and over: after the next start
// the file is always the list with or without the new bookmark, whole,
// whatever else is left is a temporary file recognisable by its name, and
// the next write removes it.
TEST(BookmarkWriteKillTest, AKilledWriteLeavesTheListWholeAndTheNextWriteCleansUp)
{
    TempFolder temp;
    StateHome state;
    QStringList lines;
    QByteArray before;
    for (int i = 0; i < 5000; ++i) {
        const QString line = QStringLiteral("\"写真 %1\" \"/home/user/写真/%1/\" \"\" \"\" \"96\"").arg(i);
        lines << line;
        before += line.toUtf8() + "\r\n";
    }
    const QString path = temp.write(QStringLiteral("BookMark.dat"), before);
    const QByteArray added = before + "\"new\" \"/new/\" \"\" \"\" \"96\"\r\n";
    const Bookmark bookmark{QStringLiteral("new"), QStringLiteral("/new/"), QString(), QString(), QStringLiteral("96")};
    const QMap<QString, QList<QByteArray>> allowed{{QStringLiteral("BookMark.dat"), {before, added}}};

    KillAtRandom killer;
    ASSERT_NO_FATAL_FAILURE(killer.killUntilCaughtWriting(
        [&] {
            // The list as it was, then with the new bookmark: a kill
            // anywhere leaves one of the two.
            writeBookmarkLines(path, lines);
            appendBookmark(path, bookmark);
        },
        std::chrono::milliseconds(200), temp.path(), allowed, {}, [] { finishInterruptedWrites(); }));

    // The next writes: the list as it was, then with the new bookmark.
    writeBookmarkLines(path, lines);
    EXPECT_EQ(temp.read(QStringLiteral("BookMark.dat")), before);
    appendBookmark(path, bookmark);
    EXPECT_EQ(temp.read(QStringLiteral("BookMark.dat")), added);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("BookMark.dat")});
}

} // namespace
