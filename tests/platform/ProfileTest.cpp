/*
 * Pins down how Profile reads and writes an INI file, down to the single byte. Nearly every test
 * puts a file into a TempFolder, works on it through a Profile made from its path, and compares
 * the results or the raw bytes. The reading tests cover lookup, numbers, quotes and encodings; the
 * writing tests check that a write touches one line and leaves the rest. The later tests run
 * writes under hostile conditions, some in child processes: odd permissions, a full disk, a
 * read-only folder and a sudden kill.
 */
#include "platform/Profile.h"

#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/KillDuring.h"
#include "support/OrdinaryUser.h"
#include "support/StateHome.h"
#include "support/TempFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A file in the shape the program writes, with the oddities users add by hand.
const QByteArray sampleIni =
    "; Zelvora settings\r\n"
    "Stray=before any section\r\n"
    "[Viewer]\r\n"
    "Width=640\r\n"
    "  Height =  480  \r\n"
    "Dup=first\r\n"
    "DUP=second\r\n"
    "; Comment=not a key\r\n"
    "NoEquals\r\n"
    "Empty=\r\n"
    "[Other]\r\n"
    "Width=1\n"
    "[VIEWER]\r\n"
    "Later=hidden behind the first Viewer section\r\n";

// An empty expected string differs from nullptr: the key is there and its value is empty, so the
// default must not come back.
struct ReadCase {
    const char* section;
    const char* key;
    const char* expected; // nullptr: not found, the default comes back
};

// Names match without regard to case, and the first match wins at both levels. Dup therefore gives
// "first", and Later is not found because the search ends with the first Viewer section, although
// [VIEWER] further down has it. Lines before any section, lines without an equals sign and comment
// lines yield no key, even when the comment contains an equals sign.
TEST(ProfileRead, FindsSectionsAndKeysLikeWindows)
{
    TempFolder temp;
    const Profile profile(temp.write("Pixvoran.ini", sampleIni));
    const ReadCase cases[] = {
        {"Viewer", "Width", "640"},
        {"viewer", "WIDTH", "640"},
        {"VIEWER", "height", "480"},
        {"Viewer", "dup", "first"},
        {"Viewer", "Empty", ""},
        {"Other", "Width", "1"},
        {"Viewer", "Later", nullptr},
        {"Viewer", "Comment", nullptr},
        {"Viewer", "; Comment", nullptr},
        {"Viewer", "NoEquals", nullptr},
        {"Viewer", "Stray", nullptr},
        {"Viewer", "Missing", nullptr},
        {"Missing", "Width", nullptr},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // Checked apart from the value, since readString alone cannot tell a missing key from one
        // whose value equals the default.
        EXPECT_EQ(profile.hasKey(q(c.section), q(c.key)), c.expected != nullptr);
        EXPECT_EQ(profile.readString(q(c.section), q(c.key), q("<default>")),
                  c.expected ? q(c.expected) : q("<default>"));
    }
}

TEST(ProfileRead, MissingFileGivesDefaults)
{
    TempFolder temp;
    const Profile profile(temp.file("absent.ini"));
    EXPECT_EQ(profile.readInt(q("Viewer"), q("Width"), 77), 77);
    EXPECT_EQ(profile.readString(q("Viewer"), q("Title"), q("none")), q("none"));
    EXPECT_FALSE(profile.hasKey(q("Viewer"), q("Width")));
    EXPECT_FALSE(QFileInfo::exists(temp.file("absent.ini"))) << "reading must not create the file";
}

struct IntCase {
    const char* value;
    int expected;
};

// Digits are taken up to the first character that does not fit, so "12abc" gives 12. Text without
// leading digits gives 0, not the fallback; the fallback is for a value that is empty once blanks
// and quotes are off. Large numbers wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1, and
// 2147483648 becomes the smallest int.
TEST(ProfileRead, ParsesIntegersLikeGetPrivateProfileInt)
{
    const int fallback = 99;
    const IntCase cases[] = {
        {"42", 42},
        {"  42", 42},
        {"-7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"", fallback},
        {"\"640\"", 640},
        {"\" 42\"", 42},
        {"\"\"", fallback},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},
        {"4294967295", -1},
        {"4294967296", 0},
        {"4294967297", 1},
    };
    TempFolder temp;
    for (const IntCase& c : cases) {
        SCOPED_TRACE(std::string("value: ") + c.value);
        const Profile profile(temp.write("int.ini", QByteArray("[S]\r\nK=") + c.value + "\r\n"));
        EXPECT_EQ(profile.readInt(q("S"), q("K"), fallback), c.expected);
    }
}

struct StringCase {
    const char* value;
    const char* expected;
};

// Blanks around the value go first, then one pair of enclosing quotes, and what was inside the
// quotes keeps its blanks. So ""x"" becomes "x" with one pair left. A quote without a partner at
// the other end stays, and so does the wide blank of Japanese text, which does not count as a
// blank here.
TEST(ProfileRead, StripsBlanksAndOnePairOfQuotes)
{
    const StringCase cases[] = {
        {"  plain text \t", "plain text"},
        {"\"  kept inside  \"", "  kept inside  "},
        {"  \"quoted\"  ", "quoted"},
        {"\"\"x\"\"", "\"x\""},
        {"\"", "\""},
        {"\"open only", "\"open only"},
        {"a \"b\" c", "a \"b\" c"},
        {"\xE3\x80\x80wide blank\xE3\x80\x80", "\xE3\x80\x80wide blank\xE3\x80\x80"},
    };
    TempFolder temp;
    for (const StringCase& c : cases) {
        SCOPED_TRACE(std::string("value: ") + c.value);
        const Profile profile(temp.write("str.ini", QByteArray("[S]\r\nK=") + c.value + "\r\n"));
        EXPECT_EQ(profile.readString(q("S"), q("K")), q(c.expected));
    }
}

TEST(ProfileRead, DecodesShiftJisFiles)
{
    // "[表示]\r\n題名=日本語\r\n" in Shift-JIS; 表 ends in 0x5C, a backslash in ASCII.
    TempFolder temp;
    const Profile profile(temp.write("sjis.ini", "[\x95\x5C\x8E\xA6]\r\n\x91\xE8\x96\xBC=\x93\xFA\x96\x7B\x8C\xEA\r\n"));
    EXPECT_EQ(profile.readString(q("表示"), q("題名")), q("日本語"));

    // The write turns the whole file into UTF-8, including the two lines it does not otherwise
    // change. A mix of encodings in one file could not be decoded again.
    ASSERT_TRUE(profile.writeString(q("表示"), q("幅"), q("1")));
    EXPECT_EQ(temp.read("sjis.ini"), QByteArray("[表示]\r\n題名=日本語\r\n幅=1\r\n"));
}

// Here `before` and `after` are the complete bytes of the file, so a change anywhere outside the
// intended line shows up.
struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

// Every line the write does not concern must come out byte for byte.
const QByteArray unrelated =
    "; comment\r\n"
    "\r\n"
    "odd line without equals\n"
    "  [Spaced] \r\n"
    "lf=only\n";

// A replaced line takes the caller's spelling of the key and loses its old blanks: " width = 640 "
// becomes "Width=800", while a later duplicate stays. A new key goes after the last line of its
// section that is not blank, so the blank lines before the next header keep their place. Added
// lines end in CRLF even below a line ending in LF alone. An unfinished last line is ended first;
// if it already has its CR, only the LF is added.
TEST(ProfileWrite, ChangesOnlyTheLineItConcerns)
{
    const WriteCase cases[] = {
        {"replaces the first matching key in place",
         unrelated + "[Viewer]\r\n; note\r\n width = 640 \r\nWIDTH=old duplicate\r\n\r\n[Other]\r\nWidth=1\r\n",
         "viewer", "Width", "800",
         unrelated + "[Viewer]\r\n; note\r\nWidth=800\r\nWIDTH=old duplicate\r\n\r\n[Other]\r\nWidth=1\r\n"},
        {"appends a missing key after the last line of its section",
         unrelated + "[Viewer]\r\nWidth=640\r\n; trailing note\n\r\n\r\n[Other]\r\nHeight=1\r\n",
         "VIEWER", "Height", "480",
         unrelated + "[Viewer]\r\nWidth=640\r\n; trailing note\nHeight=480\r\n\r\n\r\n[Other]\r\nHeight=1\r\n"},
        {"appends a key to an empty section right after its header",
         "[Viewer]\r\n\r\n[Other]\r\n",
         "Viewer", "Width", "1",
         "[Viewer]\r\nWidth=1\r\n\r\n[Other]\r\n"},
        {"ends an unterminated last line before appending a key",
         unrelated + "[Viewer]\r\nWidth=640",
         "Viewer", "Height", "480",
         unrelated + "[Viewer]\r\nWidth=640\r\nHeight=480\r\n"},
        {"appends a missing section at the end",
         unrelated + "[Viewer]\r\nWidth=640\r\n",
         "Slide", "Interval", "5",
         unrelated + "[Viewer]\r\nWidth=640\r\n[Slide]\r\nInterval=5\r\n"},
        {"appends a missing section after an unterminated last line",
         "[Viewer]\r\nWidth=640\r",
         "Slide", "Interval", "5",
         "[Viewer]\r\nWidth=640\r\n[Slide]\r\nInterval=5\r\n"},
        {"writes into the first of two matching sections",
         "[Viewer]\r\n[viewer]\r\nWidth=1\r\n",
         "VIEWER", "Width", "2",
         "[Viewer]\r\nWidth=2\r\n[viewer]\r\nWidth=1\r\n"},
        {"keeps a byte order mark",
         "\xEF\xBB\xBF[Viewer]\r\nWidth=640\r\n",
         "Viewer", "Width", "800",
         "\xEF\xBB\xBF[Viewer]\r\nWidth=800\r\n"},
        {"fills an empty file",
         "",
         "Viewer", "Width", "800",
         "[Viewer]\r\nWidth=800\r\n"},
        {"writes values as they are",
         "[Viewer]\r\nTitle=x\r\n",
         "Viewer", "Title", "日本語 \"q\"",
         "[Viewer]\r\nTitle=日本語 \"q\"\r\n"},
    };
    TempFolder temp;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name serves every case; each one starts from its own full content.
        const Profile profile(temp.write("write.ini", c.before));
        ASSERT_TRUE(profile.writeString(q(c.section), q(c.key), q(c.value)));
        EXPECT_EQ(temp.read("write.ini"), c.after);
        // Read through the same object that wrote, so it must see its own change. The quoted case
        // comes back whole because its value does not begin with a quote and so has no pair to
        // strip.
        EXPECT_EQ(profile.readString(q(c.section), q(c.key)), q(c.value));
    }
}

TEST(ProfileWrite, CreatesMissingFileAndFolders)
{
    TempFolder temp;
    const Profile profile(temp.file("new/deeper/Pixvoran.ini"));
    // Neither `new` nor `deeper` exists yet, so the write has to make both before the file.
    ASSERT_TRUE(profile.writeInt(q("Viewer"), q("Left"), -12));
    EXPECT_EQ(temp.read("new/deeper/Pixvoran.ini"), QByteArray("[Viewer]\r\nLeft=-12\r\n"));
    EXPECT_EQ(profile.readInt(q("Viewer"), q("Left"), 0), -12);
}

TEST(ProfileWrite, LineBreaksInAValueCannotAddLines)
{
    TempFolder temp;
    const Profile profile(temp.write("Pixvoran.ini", "[Viewer]\r\nTitle=x\r\n"));
    // Each CR and each LF becomes one space, so a CRLF leaves two and a lone LF or CR leaves one.
    // Kept as they are, they would end the line and turn [Evil] into a real section.
    ASSERT_TRUE(profile.writeString(q("Viewer"), q("Title"), q("a\r\n[Evil]\r\nx=1\nb\rc")));
    EXPECT_EQ(temp.read("Pixvoran.ini"), QByteArray("[Viewer]\r\nTitle=a  [Evil]  x=1 b c\r\n"));
    EXPECT_FALSE(profile.hasKey(q("Evil"), q("x")));
}

TEST(ProfileWrite, FailedWriteReturnsFalseAndLeavesThingsAsTheyWere)
{
    // Tests may run as root, which can write into read-only folders, so the
    // write fails because the settings path is a folder.
    TempFolder temp;
    // Makes a folder with the name of the settings file. The file inside it keeps the folder from
    // being empty and shows afterwards that nothing was cleared away.
    temp.write("Pixvoran.ini/inside.txt", "keep me");
    const Profile profile(temp.file("Pixvoran.ini"));
    EXPECT_FALSE(profile.writeString(q("Viewer"), q("Width"), q("800")));
    EXPECT_TRUE(QFileInfo(temp.file("Pixvoran.ini")).isDir());
    EXPECT_EQ(temp.read("Pixvoran.ini/inside.txt"), QByteArray("keep me"));
    // Reading a path that is a folder falls back to the default, like a missing file.
    EXPECT_EQ(profile.readInt(q("Viewer"), q("Width"), 5), 5);
}

// What users set up around their settings file stays: a file kept in a
// folder of dotfiles and linked into the settings folder is written through
// the link, a second hard link sees the change, a read-only file is left as
// it is (the write fails quietly, as a profile write does), and an ordinary
// user whose settings folder is not writable still saves into the writable
// file.
TEST(ProfileWrite, KeepsTheSettingsFileTheUserSetUp)
{
    struct Setup {
        const char* what;
        // Makes the settings file under `temp`; returns the path the program
        // knows it by and, in `real`, the file that holds the settings.
        std::function<QString(TempFolder& temp, QString& real)> arrange;
        // The write runs in a child process under another user; the case is passed over unless the
        // tests run as root.
        bool asOrdinaryUser;
        // Whether the write is expected to succeed. If not, the content must be unchanged.
        bool written;
    };
    const QByteArray content = "[Viewer]\r\nWidth=640\r\n";
    const Setup setups[] = {
        {"a link into a folder of dotfiles",
         [&](TempFolder& temp, QString& real) {
             real = temp.write("dotfiles/zelvora/Pixvoran.ini", content);
             temp.makeFolder("config/zelvora");
             // A relative link target is resolved from the folder holding the link, so the two
             // steps up lead from config/zelvora to the temporary folder.
             EXPECT_TRUE(QFile::link(QStringLiteral("../../dotfiles/zelvora/Pixvoran.ini"), temp.file("config/zelvora/Pixvoran.ini")));
             return temp.file("config/zelvora/Pixvoran.ini");
         },
         false, true},
        {"a second hard link",
         [&](TempFolder& temp, QString& real) {
             const QString path = temp.write("config/Pixvoran.ini", content);
             // The file is later read by its second name. Replacing the first name with a new file
             // would leave the old content here and fail the case.
             real = temp.file("Pixvoran-backup.ini");
             EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(real).constData()), 0);
             return path;
         },
         false, true},
        {"a read-only file",
         [&](TempFolder& temp, QString& real) {
             real = temp.write("config/Pixvoran.ini", content);
             // Root is not held back by mode bits, so under root this case passes only if the
             // write itself respects the read-only mode.
             EXPECT_EQ(::chmod(QFile::encodeName(real).constData(), 0444), 0);
             return real;
         },
         false, false},
        {"a settings folder the ordinary user may not write",
         [&](TempFolder& temp, QString& real) {
             real = temp.write("config/zelvora/Pixvoran.ini", content);
             EXPECT_TRUE(giveToOrdinaryUser(temp.path()));
             // Without write permission on the folder no file can be created or renamed in it, not
             // even by its owner. Saving has to go into the existing file directly.
             EXPECT_EQ(::chmod(QFile::encodeName(temp.file("config/zelvora")).constData(), 0555), 0);
             return real;
         },
         true, true},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.what);
        if (setup.asOrdinaryUser && ::geteuid() != 0)
            continue;   // giving the folder to the ordinary user needs root
        TempFolder temp;
        StateHome state;
        ASSERT_TRUE(giveToOrdinaryUser(state.folder.path()));
        QString real;
        const QString path = setup.arrange(temp, real);
        // Noted before the write, to see afterwards that a link was not replaced by a plain file.
        const bool wasLink = QFileInfo(path).isSymLink();
        // The outcome is text because that is what the child process hands back; both ways of
        // running it then compare alike.
        const auto write = [&] {
            return Profile(path).writeString(q("Viewer"), q("Width"), q("800")) ? QStringLiteral("written")
                                                                                : QStringLiteral("not written");
        };
        // Switching users happens only in the child, so the test process keeps its rights for the
        // remaining cases. The message for a failed switch matches neither expected outcome, so it
        // cannot pass for a refused write.
        const QString outcome = !setup.asOrdinaryUser ? write() : inChildProcess([&]() -> QString {
            return actAsOrdinaryUser() ? write() : QStringLiteral("could not act as an ordinary user");
        });
        EXPECT_EQ(outcome, setup.written ? QStringLiteral("written") : QStringLiteral("not written"));
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), setup.written ? QByteArray("[Viewer]\r\nWidth=800\r\n") : content);
        EXPECT_EQ(QFileInfo(path).isSymLink(), wasLink);
    }
}

// A settings file of some 20 KB, written where the disk fills at 8 KB and
// where the folder is read-only: the write says it failed, the file keeps
// every byte, and no temporary file is left beside it.
TEST(ProfileWriteDeathTest, FullDiskOrReadOnlyFolderLeavesTheFileWhole)
{
    TempFolder temp;
    QByteArray content = "[Viewer]\r\nTitle=x\r\n[Notes]\r\n";
    // Each line is nearly 50 bytes, so some four hundred of them reach 20000 bytes, well past the
    // 8 KB limit. The changing number and letter make lost or swapped lines visible.
    for (int i = 0; content.size() < 20000; ++i)
        content += "Line" + QByteArray::number(i) + "=" + QByteArray(40, 'a' + char(i % 26)) + "\r\n";
    const QString path = temp.write("Pixvoran.ini", content);
    // Hidden files are listed too, since a leftover temporary file may begin with a dot.
    const auto entries = [&temp] { return QDir(temp.path()).entryList(QDir::Files | QDir::Hidden); };

    // Runs in the child process of EXPECT_EXIT, so the size limit does not reach the test itself.
    // Exit code 0 means that writeString reported failure as it should, and 1 that it claimed
    // success. A child ended by a signal fails the check as well.
    const auto fullDisk = [&] {
        limitFileSize(8 * 1024);
        std::_Exit(Profile(path).writeString(q("Viewer"), q("Title"), q("changed")) ? 1 : 0);
    };
    EXPECT_EXIT(fullDisk(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(temp.read("Pixvoran.ini"), content);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Pixvoran.ini")});

    // The skip leaves the test here, after the full disk has already been checked.
    if (!canMakeReadOnly())
        GTEST_SKIP() << "read-only mounts need root and mount namespaces";
    const auto readOnly = [&] {
        // A code of its own, so that a failed mount is not taken for either answer of writeString.
        if (!makeReadOnly(temp.path()))
            std::_Exit(2);
        std::_Exit(Profile(path).writeString(q("Viewer"), q("Title"), q("changed")) ? 1 : 0);
    };
    EXPECT_EXIT(readOnly(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(temp.read("Pixvoran.ini"), content);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Pixvoran.ini")});
}

TEST(ProfileWrite, LongValuesSurviveWhole)
{
    TempFolder temp;
    QString longText;
    for (int i = 0; i < 120; ++i)
        longText += QString::number(i) + QLatin1Char(';');
    // The loop gives 10 * 2 + 90 * 3 + 20 * 4 = 370 characters. The check keeps the text long
    // should the loop be changed.
    ASSERT_GT(longText.size(), 300);
    const Profile profile(temp.file("Pixvoran.ini"));
    ASSERT_TRUE(profile.writeString(q("Recent"), q("Folders"), longText));
    // A second write has to carry the long line over unchanged, which tests copying it as well as
    // writing it.
    ASSERT_TRUE(profile.writeString(q("Recent"), q("After"), q("1")));
    EXPECT_EQ(profile.readString(q("Recent"), q("Folders")), longText);
    EXPECT_EQ(profile.readString(q("Recent"), q("After")), q("1"));
}


// The program killed (SIGKILL) at random moments while it writes a settings
// file of 2 MB, one value changing between two texts of the same length:
// the file is always one of the three whole versions, whatever else is left
// is a temporary file recognisable by its name, and the next write removes
// it.
TEST(ProfileWriteKillTest, AKilledWriteLeavesTheFileWholeAndTheNextWriteCleansUp)
{
    TempFolder temp;
    QByteArray notes;
    for (int i = 0; notes.size() < 2'000'000; ++i)
        notes += "Line" + QByteArray::number(i) + "=" + QByteArray(40, 'a' + char(i % 26)) + "\r\n";
    const QByteArray first = "[Viewer]\r\nTitle=first\r\n[Notes]\r\n" + notes;
    // All three titles have five letters, so the versions are equally long and a mixed file cannot
    // be told by its size; the contents have to be compared.
    const QByteArray second = "[Viewer]\r\nTitle=other\r\n[Notes]\r\n" + notes;
    const QByteArray third = "[Viewer]\r\nTitle=third\r\n[Notes]\r\n" + notes;
    const QString path = temp.write("Pixvoran.ini", first);
    // Maps a file name to the complete contents it may have after a kill.
    const QMap<QString, QList<QByteArray>> allowed{{QStringLiteral("Pixvoran.ini"), {first, second, third}}};

    KillAtRandom killer;
    // The macro stops this test if a fatal check fails inside the helper; otherwise the test would
    // go on after it.
    ASSERT_NO_FATAL_FAILURE(killer.killUntilCaughtWriting(
        [&] {
            const Profile profile(path);
            profile.writeString(q("Viewer"), q("Title"), q("other"));
            profile.writeString(q("Viewer"), q("Title"), q("third"));
        },
        std::chrono::milliseconds(300), temp.path(), allowed));

    // Any leftover has to be gone after this one ordinary write. Putting the first title back must
    // also restore the original bytes exactly, all 2 MB of notes included.
    ASSERT_TRUE(Profile(path).writeString(q("Viewer"), q("Title"), q("first")));
    EXPECT_EQ(temp.read("Pixvoran.ini"), first);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Pixvoran.ini")});
}

} // namespace
