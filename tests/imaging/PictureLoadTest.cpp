/*
 * Exercises Picture::kindForFile and Picture::load with files that each test creates in its own
 * temporary folder. Two ways of failing are kept apart: readable bytes that do not decode give
 * LoadStatus::NotDecodable, while a path that cannot be read throws FileReadError. Tests of both
 * expect the Picture to be empty afterwards, even if it held an image before. Most cases sit in
 * tables that feed one parameterised test body, with a PrintTo overload to name the case in test
 * output.
 */
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileErrors.h"

#include "ImagingFixtures.h"
#include "support/OrdinaryUser.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = Picture::Kind;

// ---------------------------------------------------------------------------
// The kind comes from the extension

struct KindCase {
    const char* path;
    // Holds nullopt when the extension belongs to neither kind.
    std::optional<Kind> kind;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.path;
}

class KindForFile : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindForFile, FollowsTheExtensionInAnyCase)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(Picture::kindForFile(QString::fromUtf8(c.path)), c.kind) << c.path;
}

// Only the text after the last dot of the file name counts: "a.jpg.bmp" is a bitmap, and the dot
// in "/x.jpg/photo" belongs to a folder, so that path has no kind. Nothing is trimmed, so "a.jpg "
// with its trailing space is no JPEG, yet "/x/.jpg" is one although nothing precedes the dot.
INSTANTIATE_TEST_SUITE_P(Names, KindForFile,
                         ::testing::Values(KindCase{"a.bmp", Kind::Bitmap}, KindCase{"/x/A.BMP", Kind::Bitmap},
                                           KindCase{"a.jpg", Kind::Jpeg}, KindCase{"a.Jpg", Kind::Jpeg},
                                           KindCase{"photo.JPEG", Kind::Jpeg}, KindCase{"a.jpeg", Kind::Jpeg},
                                           KindCase{"/x/.jpg", Kind::Jpeg}, KindCase{"a.jpg.bmp", Kind::Bitmap},
                                           KindCase{"写真.jpg", Kind::Jpeg}, KindCase{"a.jpe", std::nullopt},
                                           KindCase{"a.gif", std::nullopt}, KindCase{"photo", std::nullopt},
                                           KindCase{"/x.jpg/photo", std::nullopt},
                                           KindCase{"a.bmp.txt", std::nullopt}, KindCase{"a.jpg ", std::nullopt},
                                           KindCase{"abmp", std::nullopt}));

// ---------------------------------------------------------------------------
// Content must match the extension's kind

struct ContentCase {
    const char* name;
    const char* content; // "jpeg" or "bmp"
    LoadStatus status;
    // The kind expected after the load, not the one the extension suggests: bitmap bytes in
    // "x.jpg" leave Kind::None.
    Kind kind;
};

void PrintTo(const ContentCase& c, std::ostream* os)
{
    *os << c.content << " named " << c.name;
}

class ContentAndExtension : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentAndExtension, DecodeOnlyAsTheExtensionSays)
{
    const ContentCase& c = GetParam();
    // Neither side is a multiple of 8, so the JPEG has partly filled blocks. An RGB888 row of 17
    // pixels is 51 bytes, padded to 52, so a mistake in row padding shows too.
    const QImage pattern = gradientPicture({17, 9});
    // Every content string other than "jpeg" selects the bitmap encoder.
    const QByteArray bytes = QByteArray(c.content) == "jpeg" ? encodeJpeg(pattern, 95, false) : encodeBmp(pattern);
    TempFolder folder;
    const QString path = folder.write(QString::fromUtf8(c.name), bytes);

    Picture picture;
    EXPECT_EQ(picture.load(path), c.status) << c.name << ": " << picture.problem().toStdString();
    EXPECT_EQ(picture.kind(), c.kind);
    if (c.status == LoadStatus::Loaded) {
        EXPECT_EQ(picture.size(), QSize(17, 9));
        EXPECT_EQ(picture.image().format(), QImage::Format_RGB888);
        // JPEG is lossy even at quality 95, so an exact match cannot be asked for. The bitmap
        // cases share the same allowance.
        EXPECT_LE(compare(picture.image(), pattern).largest, 16);
    } else {
        EXPECT_TRUE(picture.isEmpty());
        EXPECT_TRUE(picture.image().isNull());
        EXPECT_FALSE(picture.problem().isEmpty());
    }
}

// The content never overrides the extension: real JPEG bytes fail as "x.bmp" and also as "x.gif",
// whose extension has no kind. Both are reported by status, not by an exception.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentAndExtension,
    ::testing::Values(ContentCase{"x.jpg", "jpeg", LoadStatus::Loaded, Kind::Jpeg},
                      ContentCase{"x.JPEG", "jpeg", LoadStatus::Loaded, Kind::Jpeg},
                      ContentCase{"x.bmp", "bmp", LoadStatus::Loaded, Kind::Bitmap},
                      ContentCase{"x.BMP", "bmp", LoadStatus::Loaded, Kind::Bitmap},
                      ContentCase{"x.bmp", "jpeg", LoadStatus::NotDecodable, Kind::None},
                      ContentCase{"x.jpg", "bmp", LoadStatus::NotDecodable, Kind::None},
                      ContentCase{"x.jpeg", "bmp", LoadStatus::NotDecodable, Kind::None},
                      ContentCase{"x.gif", "jpeg", LoadStatus::NotDecodable, Kind::None}));

TEST(PictureLoad, TextFileNamedAsBitmapIsNotDecodable)
{
    TempFolder folder;
    Picture picture;
    // The text begins with neither the "BM" of a bitmap nor the FF D8 bytes of a JPEG. One Picture
    // serves both loads, so the second also starts from a failed one.
    EXPECT_EQ(picture.load(folder.write("x.bmp", "This is a note, not a picture.\r\n")), LoadStatus::NotDecodable);
    EXPECT_EQ(picture.load(folder.write("x.jpg", "This is a note, not a picture.\r\n")), LoadStatus::NotDecodable);
}

TEST(PictureLoad, EmptyFileIsNotDecodable)
{
    TempFolder folder;
    for (const char* name : {"empty.jpg", "empty.bmp"}) {
        Picture picture;
        // A file of zero bytes can be read without error, so it must end in a status and not in
        // FileReadError.
        EXPECT_EQ(picture.load(folder.write(name, {})), LoadStatus::NotDecodable) << name;
    }
}

// Takes one Picture through bitmap, JPEG, undecodable file, bitmap again and missing file, to show
// that nothing of an earlier load survives a later one.
TEST(PictureLoad, LoadReplacesThePreviousPicture)
{
    TempFolder folder;
    const QString big = folder.write("big.bmp", encodeBmp(gradientPicture({40, 30})));
    const QString small = folder.write("small.jpg", encodeJpeg(gradientPicture({8, 6}), 90, false));
    const QString broken = folder.write("broken.jpg", "broken");

    Picture picture;
    ASSERT_EQ(picture.load(big), LoadStatus::Loaded);
    EXPECT_EQ(picture.kind(), Kind::Bitmap);
    ASSERT_EQ(picture.load(small), LoadStatus::Loaded);
    EXPECT_EQ(picture.kind(), Kind::Jpeg);
    // Both sides differ from the 40 x 30 of the bitmap, so a size left over from the first load
    // would be noticed.
    EXPECT_EQ(picture.size(), QSize(8, 6));
    EXPECT_EQ(picture.image().size(), QSize(8, 6));

    EXPECT_EQ(picture.load(broken), LoadStatus::NotDecodable);
    EXPECT_TRUE(picture.isEmpty());
    EXPECT_EQ(picture.kind(), Kind::None);
    // A default QSize is -1 x -1, so a size of 0 x 0 would not pass here.
    EXPECT_EQ(picture.size(), QSize());

    // The failed load has already emptied the picture. It is filled again so that the isEmpty
    // check after the exception proves that the throwing load cleared it.
    ASSERT_EQ(picture.load(big), LoadStatus::Loaded);
    EXPECT_THROW(picture.load(folder.file("gone.jpg")), FileReadError);
    EXPECT_TRUE(picture.isEmpty());
}

// ---------------------------------------------------------------------------
// A file that cannot be read is an error of its own, not a broken picture

struct UnreadableCase {
    const char* what;
    // Creates the unreadable thing and returns its path. It is a function because the folder
    // exists only once the test body runs; lambdas without captures convert to this pointer type.
    QString (*make)(const TempFolder&);
    const char* reason;  // what the user is told
};

void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.what;
}

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFile, ThrowsFileReadErrorNamingTheFile)
{
    TempFolder folder;
    const QString path = GetParam().make(folder);
    // Declared outside the try block so that its state can still be checked after the exception.
    Picture picture;
    try {
        picture.load(path);
        FAIL() << GetParam().what << " loaded without a read error";
    } catch (const FileReadError& error) {
        EXPECT_EQ(error.path(), path);
        // toStdString gives UTF-8, so what() has to carry the path in that encoding.
        EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos) << error.what();
        EXPECT_EQ(error.reason(), QString::fromUtf8(GetParam().reason));
    }
    EXPECT_TRUE(picture.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFile,
    ::testing::Values(
        UnreadableCase{"a missing JPEG", [](const TempFolder& f) { return f.file("missing.jpg"); },
                       "ファイルまたはフォルダがありません"},
        UnreadableCase{"a missing bitmap", [](const TempFolder& f) { return f.file("missing.BMP"); },
                       "ファイルまたはフォルダがありません"},
        UnreadableCase{"a file inside a missing folder",
                       [](const TempFolder& f) { return f.file("gone/missing.jpg"); }, "ファイルまたはフォルダがありません"},
        UnreadableCase{"a folder named like a JPEG",
                       [](const TempFolder& f) {
                           QString path = f.makeFolder("folder.jpg");
                           // Drops the last character of what makeFolder returns, so that the path
                           // ends in the folder's name and load sees its extension.
                           path.chop(1);
                           return path;
                       },
                       "フォルダです"},
        UnreadableCase{"a folder named like a bitmap",
                       [](const TempFolder& f) {
                           QString path = f.makeFolder("folder.bmp");
                           path.chop(1);
                           return path;
                       },
                       "フォルダです"},
        UnreadableCase{"a FIFO named like a JPEG (opening it would block)",
                       [](const TempFolder& f) {
                           const QString path = f.file("pipe.jpg");
                           // Opening a FIFO for reading waits for a writer, and none ever comes,
                           // so load has to check the file type before it opens the path;
                           // otherwise this test hangs. EXPECT is used because ASSERT returns
                           // without a value, which a lambda returning QString does not allow.
                           EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                           return path;
                       },
                       "通常のファイルではありません"},
        UnreadableCase{"a link to nothing", [](const TempFolder& f) {
                           const QString path = f.file("dangling.jpg");
                           // The link itself exists but its target was never created. The expected
                           // reason is that of a missing file, so the link has to be followed.
                           EXPECT_TRUE(QFile::link(f.file("nothing.jpg"), path));
                           return path;
                       },
                       "ファイルまたはフォルダがありません"}));

// A file the user may not read: a read error whose reason is the program's
// own text, not the system's (which follows the system's language).
TEST(PictureLoad, FileWithoutReadPermissionIsAReadErrorSayingSo)
{
    TempFolder folder;
    const QString path = folder.write("secret.jpg", encodeJpeg(gradientPicture({4, 4}), 90, false));
    // Other users may enter the folder, so a refusal comes from the file's own mode. Both chmod
    // calls come before OrdinaryUser, while the test still acts as the owner of the files.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0), 0);
    // Declared after the folder, so it is destroyed before it.
    OrdinaryUser user;
    // Mode 0 does not stop a privileged user such as root. If the file still opens, no refusal can
    // be provoked and the test is skipped instead of failing.
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user reads files without read permission";
    Picture picture;
    try {
        picture.load(path);
        ADD_FAILURE() << "read without permission";
    } catch (const FileReadError& error) {
        EXPECT_EQ(error.reason(), QStringLiteral("アクセスが許可されていません"));
        EXPECT_EQ(error.path(), path);
    }
}

TEST(PictureLoad, ReadErrorIsAStandardRuntimeError)
{
    TempFolder folder;
    Picture picture;
    // EXPECT_THROW also accepts derived types, so this holds as long as FileReadError inherits
    // from std::runtime_error and general handlers can catch it.
    EXPECT_THROW(picture.load(folder.file("missing.jpg")), std::runtime_error);
}

} // namespace
