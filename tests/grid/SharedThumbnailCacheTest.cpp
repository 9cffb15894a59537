// The grid and the thumbnail cache the desktop's picture programs share:
// entries other programs made are shown instead of decoding, entries we make
// are named, marked and protected as those programs expect, stale or broken
// entries are ignored, and the cache stays untouched where it must.
//
// Every test points XDG_CACHE_HOME at a folder of its own.  Entries of other
// programs are built here with Qt's own PNG writer (QImage::setText), not
// with the program's; expected names come from URIs spelled out by hand.

#include "grid/SharedThumbnailCache.h"
#include "grid/ThumbnailEntryMaker.h"
#include "grid/ThumbnailEntryWriter.h"
#include "grid/ThumbnailLoad.h"
#include "grid/ThumbnailLook.h"
#include "imaging/JpegEncoder.h"
#include "imaging/BmpWriter.h"
#include "platform/Profile.h"
#include "support/CacheHome.h"
#include "support/StringPrinting.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <mutex>
#include <functional>
#include <thread>

#include <sys/stat.h>

namespace {

// Loads as the grid build does and waits for the entries it hands over.
ThumbnailPicture loadWritten(const ThumbnailRequest& request)
{
    ThumbnailPicture picture = loadThumbnail(request);
    thumbnailEntries::waitUntilWritten();
    return picture;
}


// 2020-01-01 12:00:00 UTC: 1577836800 (the day) + 12 * 3600.
constexpr qint64 kOldTime = 1577880000;

const QColor kPictureRed(230, 20, 20);
const QColor kEntryBlue(10, 40, 220);

QString md5Name(const QByteArray& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
}

void setOld(const QString& path, qint64 seconds = kOldTime)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), QFileDevice::FileModificationTime));
}

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// A solid red JPEG picture, dated kOldTime unless `now`.
QString redJpeg(const TempFolder& folder, const QString& name, QSize size, bool now = false)
{
    const QString path = folder.write(name, encodeJpeg(solid(size, kPictureRed), 90, false));
    if (!now)
        setOld(path);
    return path;
}

// An entry as another program writes it: a PNG of one colour with the text
// chunks given (Qt's writer: compressed zTXt chunks for long values).
void writeForeignEntry(const QString& path, QSize size, QColor colour, const QMap<QString, QString>& texts)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    for (auto it = texts.begin(); it != texts.end(); ++it)
        image.setText(it.key(), it.value());
    ASSERT_TRUE(image.save(path, "png")) << path.toStdString();
}

QMap<QString, QString> validTexts(const QByteArray& uri, const QString& picturePath)
{
    return {{QStringLiteral("Thumb::URI"), QString::fromLatin1(uri)},
            {QStringLiteral("Thumb::MTime"), QString::number(kOldTime)},
            {QStringLiteral("Thumb::Size"), QString::number(QFileInfo(picturePath).size())}};
}

bool isRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80;
}
bool isBlue(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 90 && qBlue(c) > 180;
}

ThumbnailRequest cached(const TempFolder& folder, const QString& name, int imageSize = 132)
{
    ThumbnailRequest request{name, folder.path(), {}, {}, imageSize};
    request.sharedCache = true;
    return request;
}

int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// The chunk types of a PNG file, in order.
QStringList chunkTypes(const QByteArray& png)
{
    QStringList types;
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        const quint32 length = (quint32(uchar(png[at])) << 24) | (quint32(uchar(png[at + 1])) << 16) |
            (quint32(uchar(png[at + 2])) << 8) | quint32(uchar(png[at + 3]));
        types << QString::fromLatin1(png.mid(at + 4, 4));
        at += 12 + qsizetype(length);
    }
    return types;
}

} // namespace

TEST(SharedThumbnailCache, FileUrisAreEscapedAsGLibEscapesThem)
{
    // Expected texts: GLib's g_filename_to_uri() for the same paths.
    const struct {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/home/me/a.jpg", "file:///home/me/a.jpg"},
        {"/tmp/zc/a b/日本 #[x];?%.jpg", "file:///tmp/zc/a%20b/%E6%97%A5%E6%9C%AC%20%23%5Bx%5D%3B%3F%25.jpg"},
        {"/t/!$&'()*+,=:@~-_.é.jpg", "file:///t/!$&'()*+,=:@~-_.%C3%A9.jpg"},
        {"/写真/猫.bmp", "file:///%E5%86%99%E7%9C%9F/%E7%8C%AB.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileUri(QString::fromUtf8(c.path)), QByteArray(c.uri)) << c.path;
}

TEST(SharedThumbnailCache, EntrySizesFitTheFlavourWithoutEnlarging)
{
    const struct {
        QSize full;
        ThumbnailFlavour flavour;
        QSize entry;
    } cases[] = {
        {{4000, 3000}, ThumbnailFlavour::Large, {256, 192}},
        {{4000, 3000}, ThumbnailFlavour::Normal, {128, 96}},
        {{3000, 4000}, ThumbnailFlavour::Large, {192, 256}},
        {{1000, 333}, ThumbnailFlavour::Large, {256, 85}},   // 85.248
        {{1000, 335}, ThumbnailFlavour::Large, {256, 86}},   // 85.76
        {{200, 100}, ThumbnailFlavour::Large, {200, 100}},   // smaller: the whole picture
        {{5000, 2}, ThumbnailFlavour::Normal, {128, 1}},     // never below one pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(entrySize(c.full, c.flavour), c.entry) << c.full.width() << "x" << c.full.height();
}

TEST(SharedThumbnailCache, AnEntryOfAnotherProgramIsShownInsteadOfThePicture)
{
    // A red picture whose entries are blue: a blue cell picture came from the cache.
    // Cell sizes: 3000 * 132 / 4000 = 99, 3000 * 100 / 4000 = 75, 1500 * 64 / 2000 = 48.
    const struct {
        const char* what;
        QSize picture;
        ThumbnailFlavour flavour;
        QSize entry;
        int imageSize;
        QSize cell;
    } cases[] = {
        {"large entry", {4000, 3000}, ThumbnailFlavour::Large, {256, 192}, 132, {132, 99}},
        {"normal entry for a small cell", {4000, 3000}, ThumbnailFlavour::Normal, {128, 96}, 100, {100, 75}},
        {"portrait large entry", {1500, 2000}, ThumbnailFlavour::Large, {192, 256}, 64, {48, 64}},
        // Smaller than an entry: the entry is the whole picture, enlarged like the picture.
        {"whole small picture", {60, 40}, ThumbnailFlavour::Normal, {60, 40}, 132, {132, 88}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CacheHome home;
        TempFolder pictures;
        const QString path = redJpeg(pictures, QStringLiteral("a.jpg"), c.picture);
        const QByteArray uri = "file://" + pictures.path().toUtf8() + "a.jpg";
        const QString folder = c.flavour == ThumbnailFlavour::Large ? QStringLiteral("large/") : QStringLiteral("normal/");
        writeForeignEntry(home.thumbnails() + folder + md5Name(uri), c.entry, kEntryBlue, validTexts(uri, path));

        const ThumbnailRequest request = cached(pictures, QStringLiteral("a.jpg"), c.imageSize);
        const ThumbnailPicture picture = loadWritten(request);

        ASSERT_EQ(picture.status, LoadStatus::Loaded);
        EXPECT_EQ(picture.fullSize, c.picture);  // the plate tells the picture's size, not the entry's
        EXPECT_EQ(picture.reduced.size(), c.cell);
        EXPECT_EQ(picture.reduced.format(), QImage::Format_RGB888);
        EXPECT_TRUE(isBlue(picture.reduced.pixel(0, 0)));
        EXPECT_TRUE(isBlue(picture.reduced.pixel(c.cell.width() - 1, c.cell.height() - 1)));
        // Loaded from the cache, the file's stamps still tell whether it is current.
        EXPECT_TRUE(picture.before.exists);
        EXPECT_EQ(picture.before, picture.after);
        EXPECT_TRUE(isStillCurrent(picture, request));
        setOld(path, kOldTime + 60);
        EXPECT_FALSE(isStillCurrent(picture, request));
    }
}

// A bitmap's entry is used on the size its header declares, read as the
// bitmap decoder reads it; an entry never makes a bitmap the decoder refuses
// decodable.
TEST(SharedThumbnailCache, BitmapsUseTheirEntryWhereTheDecoderReadsThem)
{
    const auto withSize = [](QByteArray bitmap, std::int32_t width, std::int32_t height) {
        for (int i = 0; i < 4; ++i) {
            bitmap[18 + i] = char(std::uint32_t(width) >> (8 * i));
            bitmap[22 + i] = char(std::uint32_t(height) >> (8 * i));
        }
        return bitmap;
    };
    // A solid picture: stored bottom up or top down, its rows are the same.
    const QByteArray red = encodeBmp(solid({400, 300}, kPictureRed));
    QByteArray threeBits = red;
    threeBits[28] = 3;
    const struct {
        const char* what;
        QByteArray bytes;
        QSize entry;
        LoadStatus status;
        QSize fullSize;
    } cases[] = {
        {"bottom up", red, {256, 192}, LoadStatus::Loaded, {400, 300}},
        {"top down: the size, not the negative height", withSize(red, 400, -300), {256, 192}, LoadStatus::Loaded,
         {400, 300}},
        // 8192 x 4096 pixels need a file of 16 KB.
        {"more than the file can hold", withSize(red.left(4096), 8192, -4096), {256, 128}, LoadStatus::NotDecodable,
         {}},
        {"3 bits per pixel", threeBits, {256, 192}, LoadStatus::NotDecodable, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CacheHome home;
        TempFolder pictures;
        const QString path = pictures.write(QStringLiteral("a.bmp"), c.bytes);
        setOld(path);
        const QByteArray uri = "file://" + pictures.path().toUtf8() + "a.bmp";
        writeForeignEntry(home.thumbnails() + QStringLiteral("large/") + md5Name(uri), c.entry, kEntryBlue,
                          validTexts(uri, path));

        const ThumbnailPicture picture = loadWritten(cached(pictures, QStringLiteral("a.bmp"), 132));

        ASSERT_EQ(picture.status, c.status);
        if (c.status == LoadStatus::Loaded) {
            EXPECT_EQ(picture.fullSize, c.fullSize);
            EXPECT_EQ(picture.reduced.size(), QSize(132, 99));
            EXPECT_TRUE(isBlue(picture.reduced.pixel(0, 0)));
        } else {
            EXPECT_TRUE(picture.reduced.isNull());
        }
    }
}

TEST(SharedThumbnailCache, EntriesThatDoNotFitTheFileAreIgnored)
{
    // Each case spoils one thing of an otherwise valid large entry; the
    // picture is then decoded (red) at its own size.
    struct Case {
        const char* what;
        QSize entry;
        std::function<void(QMap<QString, QString>&)> texts;
        bool corrupt = false;
        int imageSize = 132;
    };
    const Case cases[] = {
        {"other mtime", {256, 192}, [](auto& t) { t[QStringLiteral("Thumb::MTime")] = QString::number(kOldTime + 1); }},
        {"mtime as a fraction", {256, 192}, [](auto& t) { t[QStringLiteral("Thumb::MTime")] = QString::number(kOldTime) + QStringLiteral(".5"); }},
        {"no mtime", {256, 192}, [](auto& t) { t.remove(QStringLiteral("Thumb::MTime")); }},
        {"other uri", {256, 192}, [](auto& t) { t[QStringLiteral("Thumb::URI")] += QStringLiteral("x"); }},
        {"no uri", {256, 192}, [](auto& t) { t.remove(QStringLiteral("Thumb::URI")); }},
        {"other size", {256, 192}, [](auto& t) { t[QStringLiteral("Thumb::Size")] = QStringLiteral("12"); }},
        {"corrupt png", {256, 192}, [](auto&) {}, true},
        {"too small for the cell", {128, 96}, [](auto&) {}, false, 200},
        {"turned by an orientation", {192, 256}, [](auto&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CacheHome home;
        TempFolder pictures;
        const QString path = redJpeg(pictures, QStringLiteral("a.jpg"), {4000, 3000});
        const QByteArray uri = "file://" + pictures.path().toUtf8() + "a.jpg";
        const QString entry = home.thumbnails() + QStringLiteral("large/") + md5Name(uri);
        QMap<QString, QString> texts = validTexts(uri, path);
        c.texts(texts);
        writeForeignEntry(entry, c.entry, kEntryBlue, texts);
        if (c.corrupt) {
            // Garbage over the start of the pixel data; the text stays intact.
            QFile file(entry);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const qsizetype pixels = file.readAll().indexOf("IDAT");
            ASSERT_GT(pixels, 0);
            file.seek(pixels + 4);
            file.write(QByteArray(16, '\xA5'));
        }

        const ThumbnailPicture picture = loadWritten(cached(pictures, QStringLiteral("a.jpg"), c.imageSize));

        ASSERT_EQ(picture.status, LoadStatus::Loaded);
        EXPECT_EQ(picture.fullSize, QSize(4000, 3000));
        EXPECT_EQ(picture.reduced.size(), QSize(c.imageSize, c.imageSize * 3 / 4));
        EXPECT_TRUE(isRed(picture.reduced.pixel(0, 0)));
    }
}

TEST(SharedThumbnailCache, DecodedPicturesAreStoredAsTheStandardNamesThem)
{
    CacheHome home;
    TempFolder pictures;
    // 1024 x 768 decodes at 2/8 = 256 x 192 for a 132 x 99 cell: that covers a large entry.
    const QString path = redJpeg(pictures, QStringLiteral("猫 1.jpg"), {1024, 768});
    const QByteArray uri = "file://" + pictures.path().toUtf8() + "%E7%8C%AB%201.jpg";

    const ThumbnailPicture picture = loadWritten(cached(pictures, QStringLiteral("猫 1.jpg")));
    ASSERT_EQ(picture.status, LoadStatus::Loaded);
    EXPECT_TRUE(isRed(picture.reduced.pixel(0, 0)));

    const QString entry = home.thumbnails() + QStringLiteral("large/") + md5Name(uri);
    ASSERT_EQ(home.files(), QStringList({QStringLiteral("thumbnails/large/") + md5Name(uri)}));
    EXPECT_EQ(modeOf(entry), 0600);
    EXPECT_EQ(modeOf(home.thumbnails()), 0700);
    EXPECT_EQ(modeOf(home.thumbnails() + QStringLiteral("large")), 0700);

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList chunks = chunkTypes(file.readAll());
    EXPECT_EQ(chunks.count(QStringLiteral("tEXt")), 6);  // plain text, as every reader of the cache reads it
    EXPECT_EQ(chunks.count(QStringLiteral("zTXt")), 0);

    QImageReader reader(entry, "png");
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(read.size(), QSize(256, 192));
    EXPECT_TRUE(isRed(read.pixel(128, 96)));
    EXPECT_EQ(read.text(QStringLiteral("Thumb::URI")).toLatin1(), uri);
    EXPECT_EQ(read.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1577880000"));
    EXPECT_EQ(read.text(QStringLiteral("Thumb::Size")), QString::number(QFileInfo(path).size()));
    EXPECT_EQ(read.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("1024"));
    EXPECT_EQ(read.text(QStringLiteral("Thumb::Image::Height")), QStringLiteral("768"));
    EXPECT_EQ(read.text(QStringLiteral("Software")), QStringLiteral("Zelvora"));

    // gdk-pixbuf, which GNOME's programs read the cache with, takes it too.
    const QString pixdata = QStandardPaths::findExecutable(QStringLiteral("gdk-pixbuf-pixdata"));
    if (pixdata.isEmpty()) {
        std::printf("gdk-pixbuf-pixdata is missing: the entry is not checked with gdk-pixbuf\n");
    } else {
        TempFolder out;
        QProcess process;
        process.start(pixdata, {entry, out.file(QStringLiteral("entry.pixdata"))});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // 24-byte header, then 256 x 192 RGB pixels.
        EXPECT_EQ(QFileInfo(out.file(QStringLiteral("entry.pixdata"))).size(), 24 + 256 * 192 * 3);
    }

    // The next load of the same picture reads the entry back: same size, same look.
    const ThumbnailPicture again = loadWritten(cached(pictures, QStringLiteral("猫 1.jpg")));
    EXPECT_EQ(again.fullSize, QSize(1024, 768));
    EXPECT_EQ(again.reduced.size(), QSize(132, 99));
    EXPECT_TRUE(isRed(again.reduced.pixel(66, 50)));
}

TEST(SharedThumbnailCache, TheFlavourStoredIsTheOneTheDecodedPixelsCover)
{
    const struct {
        const char* what;
        const char* name;
        QSize picture;
        int imageSize;
        const char* folder;  // nullptr: no entry
        QSize entry;
    } cases[] = {
        // 4000 x 3000 at 1/8 = 500 x 375 for a 132 x 99 cell.
        {"photo", "a.jpg", {4000, 3000}, 132, "large/", {256, 192}},
        // 1024 x 768 at 1/8 = 128 x 96 for a 100 x 75 cell: covers normal only.
        {"normal only", "a.jpg", {1024, 768}, 100, "normal/", {128, 96}},
        // 640 x 480 at 1/8 = 80 x 60 for 64 x 48: covers neither.
        {"neither", "a.jpg", {640, 480}, 64, nullptr, {}},
        // A small picture decodes whole: it is its own large entry.
        {"small", "a.jpg", {60, 40}, 132, "large/", {60, 40}},
        // A bitmap is read only as far as its 132 x 66 cell picture needs:
        // that covers normal only.
        {"bitmap", "b.bmp", {600, 300}, 132, "normal/", {128, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CacheHome home;
        TempFolder pictures;
        const QString name = QString::fromLatin1(c.name);
        if (name.endsWith(QStringLiteral(".bmp"))) {
            writeBmp(pictures.file(name), solid(c.picture, kPictureRed));
            setOld(pictures.file(name));
        } else {
            redJpeg(pictures, name, c.picture);
        }
        const QByteArray uri = "file://" + pictures.path().toUtf8() + c.name;

        ASSERT_EQ(loadWritten(cached(pictures, name, c.imageSize)).status, LoadStatus::Loaded);

        if (!c.folder) {
            EXPECT_EQ(home.files(), QStringList());
            continue;
        }
        const QString entry = QStringLiteral("thumbnails/") + QLatin1String(c.folder) + md5Name(uri);
        ASSERT_EQ(home.files(), QStringList({entry}));
        const QImage read(home.thumbnails() + QLatin1String(c.folder) + md5Name(uri));
        EXPECT_EQ(read.size(), c.entry);
        EXPECT_TRUE(isRed(read.pixel(read.width() / 2, read.height() / 2)));
    }
}

TEST(SharedThumbnailCache, TheCacheIsLeftAloneWhereItDoesNotApply)
{
    // Each case loads a red picture whose valid large entry is blue; none
    // may read it (the cell picture is red, or the prepared thumbnail's
    // green) nor write anything.
    const QColor preparedGreen(20, 200, 40);
    const struct {
        const char* what;
        bool cacheOn;
        bool preparedThumbnail;
        bool pictureJustWritten;
    } cases[] = {
        {"cache off", false, false, false},
        {"prepared thumbnail", true, true, false},
        // A file changed just now: no entry yet (no valid one can exist either).
        {"picture written just now", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CacheHome home;
        TempFolder pictures;
        TempFolder thumbs;
        const QString path = redJpeg(pictures, QStringLiteral("a.jpg"), {4000, 3000}, c.pictureJustWritten);
        const QByteArray uri = "file://" + pictures.path().toUtf8() + "a.jpg";
        if (!c.pictureJustWritten)
            writeForeignEntry(home.thumbnails() + QStringLiteral("large/") + md5Name(uri), {256, 192}, kEntryBlue,
                              validTexts(uri, path));
        ThumbnailRequest request = cached(pictures, QStringLiteral("a.jpg"));
        request.sharedCache = c.cacheOn;
        if (c.preparedThumbnail) {
            thumbs.write(QStringLiteral("s_a.jpg"), encodeJpeg(solid({400, 300}, preparedGreen), 90, false));
            setOld(thumbs.file(QStringLiteral("s_a.jpg")));
            request.thumbDir = thumbs.path();
            request.thumbPrefix = QStringLiteral("s_");
        }
        const QStringList before = home.files();

        const ThumbnailPicture picture = loadWritten(request);

        ASSERT_EQ(picture.status, LoadStatus::Loaded);
        EXPECT_EQ(picture.prepared, c.preparedThumbnail);
        const QRgb seen = picture.reduced.pixel(10, 10);
        EXPECT_FALSE(isBlue(seen));
        EXPECT_TRUE(c.preparedThumbnail ? qGreen(seen) > 150 && qRed(seen) < 80 : isRed(seen));
        EXPECT_EQ(home.files(), before);
    }
}

TEST(SharedThumbnailCache, APictureThatDoesNotDecodeIsRecordedAsAFailure)
{
    CacheHome home;
    TempFolder pictures;
    const QString broken = pictures.write(QStringLiteral("broken.jpg"), "not a picture at all");
    setOld(broken);
    const QByteArray brokenUri = "file://" + pictures.path().toUtf8() + "broken.jpg";

    EXPECT_EQ(loadWritten(cached(pictures, QStringLiteral("broken.jpg"))).status, LoadStatus::NotDecodable);

    const QString failure = QStringLiteral("thumbnails/fail/zelvora-0.1/") + md5Name(brokenUri);
    ASSERT_EQ(home.files(), QStringList({failure}));
    const QImage read(home.thumbnails() + QStringLiteral("fail/zelvora-0.1/") + md5Name(brokenUri));
    EXPECT_EQ(read.text(QStringLiteral("Thumb::URI")).toLatin1(), brokenUri);
    EXPECT_EQ(read.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1577880000"));
    EXPECT_EQ(modeOf(home.thumbnails() + QStringLiteral("fail/zelvora-0.1")), 0700);

    // A valid failure entry is believed without decoding: a good picture
    // with one is not decodable, until the picture changes.
    const QString good = redJpeg(pictures, QStringLiteral("good.jpg"), {400, 300});
    const QByteArray goodUri = "file://" + pictures.path().toUtf8() + "good.jpg";
    writeForeignEntry(home.thumbnails() + QStringLiteral("fail/zelvora-0.1/") + md5Name(goodUri), {1, 1},
                      Qt::transparent, validTexts(goodUri, good));
    EXPECT_EQ(loadWritten(cached(pictures, QStringLiteral("good.jpg"))).status, LoadStatus::NotDecodable);
    setOld(good, kOldTime + 10);
    EXPECT_EQ(loadWritten(cached(pictures, QStringLiteral("good.jpg"))).status, LoadStatus::Loaded);
}

TEST(SharedThumbnailCache, NoEntryIsMadeForAFileOfTheCacheItself)
{
    CacheHome home;
    TempFolder scratch;
    // A picture inside the thumbnail folder, old enough to be stored otherwise.
    const QString folder = home.thumbnails() + QStringLiteral("pictures/");
    QDir().mkpath(folder);
    QFile::copy(redJpeg(scratch, QStringLiteral("a.jpg"), {1024, 768}), folder + QStringLiteral("a.jpg"));
    setOld(folder + QStringLiteral("a.jpg"));
    ThumbnailRequest request{QStringLiteral("a.jpg"), folder, {}, {}, 132};
    request.sharedCache = true;

    EXPECT_EQ(loadWritten(request).status, LoadStatus::Loaded);
    EXPECT_EQ(home.files(), QStringList({QStringLiteral("thumbnails/pictures/a.jpg")}));
}

TEST(SharedThumbnailCache, TheSettingTurnsTheCacheOff)
{
    TempFolder folder;
    const Profile profile(folder.file(QStringLiteral("Pixvoran.ini")));
    EXPECT_TRUE(ThumbnailLook::read(profile).SharedCache);  // on unless the settings say otherwise
    ASSERT_TRUE(profile.writeString(QStringLiteral("Thumbnail"), QStringLiteral("SharedCache"), QStringLiteral("0")));
    EXPECT_FALSE(ThumbnailLook::read(profile).SharedCache);
    ASSERT_TRUE(profile.writeString(QStringLiteral("Thumbnail"), QStringLiteral("SharedCache"), QStringLiteral("1")));
    EXPECT_TRUE(ThumbnailLook::read(profile).SharedCache);
}

// ---- writing the entries: after the build, stopped by the next one ----

namespace {

// A candidate as the build notes it for `path`: the picture's file as it is
// now, dated kOldTime.
EntryCandidate candidateFor(const QString& path, QSize fullSize, ThumbnailFlavour flavour = ThumbnailFlavour::Large)
{
    const FileStamp stamp = stampFile(path);
    return EntryCandidate{thumbnailKey(path, kOldTime, stamp.size), path, stamp, Picture::Kind::Jpeg, flavour, fullSize};
}

// `count` red 1024 x 768 JPEG pictures p0.jpg, p1.jpg, ... in `folder`, and
// the names their large entries have (from URIs spelled out here).
QStringList redPictures(const TempFolder& folder, int count, QStringList* entryNames = nullptr)
{
    QStringList paths;
    const QByteArray picture = encodeJpeg(solid({1024, 768}, kPictureRed), 90, false);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        paths << folder.write(name, picture);
        setOld(paths.back());
        if (entryNames)
            *entryNames << QStringLiteral("thumbnails/large/") +
                    md5Name("file://" + folder.path().toUtf8() + name.toLatin1());
    }
    if (entryNames)
        entryNames->sort();
    return paths;
}

// Each file below the cache folder is a valid large entry, 256 x 192 and red,
// under its final name (no temporary file beside it).
void expectOnlyCompleteEntries(const CacheHome& home)
{
    for (const QString& file : home.files()) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(file.startsWith(QStringLiteral("thumbnails/large/")) && file.endsWith(QStringLiteral(".png")) &&
                    file.size() == int(std::strlen("thumbnails/large/")) + 32 + 4);
        QImageReader reader(home.thumbnails() + file.mid(int(std::strlen("thumbnails/"))), "png");
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(read.size(), QSize(256, 192));
        EXPECT_TRUE(isRed(read.pixel(128, 96)));
        EXPECT_FALSE(read.text(QStringLiteral("Thumb::URI")).isEmpty());
    }
}

// Waits up to 20 s for `done`; whether it came.
bool waitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 20000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// Stands in for making entries: keeps the path of each candidate handed to
// it, in order.  With `holdFirst`, the first one is kept in hand until the
// writer says stop (or 20 s pass), as a long entry would be.
struct FakeMaker {
    std::mutex mutex;
    QStringList made;
    bool holdFirst = false;
    std::atomic<bool> holding{false};
    std::atomic<bool> sawStop{false};

    ThumbnailEntryWriter::Maker maker()
    {
        return [this](const EntryCandidate& candidate, const std::function<bool()>& stopped) {
            bool first = false;
            {
                std::lock_guard lock(mutex);
                first = made.isEmpty();
                made << candidate.path;
            }
            if (first && holdFirst) {
                holding = true;
                waitFor(stopped);
                sawStop = stopped();
                return false;
            }
            return true;
        };
    }
    QStringList paths()
    {
        std::lock_guard lock(mutex);
        return made;
    }
    // The writer's thread and a caller waiting for the writing both make
    // entries, so the order they were made in is not fixed.
    QStringList sortedPaths()
    {
        QStringList sorted = paths();
        sorted.sort();
        return sorted;
    }
};

EntryCandidate fakeCandidate(int i, QSize fullSize = {4000, 3000}, ThumbnailFlavour flavour = ThumbnailFlavour::Large)
{
    const QString path = QStringLiteral("/pictures/p%1.jpg").arg(i);
    return EntryCandidate{thumbnailKey(path, kOldTime, 1000), path, {}, Picture::Kind::Jpeg, flavour, fullSize};
}

QStringList fakePaths(int from, int to)
{
    QStringList paths;
    for (int i = from; i < to; ++i)
        paths << QStringLiteral("/pictures/p%1.jpg").arg(i);
    return paths;
}

} // namespace

// Candidates noted outside a build are all made into entries, by the
// writer's own thread (which runs only when the processors are otherwise
// idle, or here when waited for), from the picture files themselves.
TEST(SharedThumbnailCache, NotedCandidatesAreAllWritten)
{
    CacheHome home;
    TempFolder pictures;
    QStringList expected;
    for (const QString& path : redPictures(pictures, 20, &expected))
        EXPECT_TRUE(thumbnailEntries::note(candidateFor(path, {1024, 768})));
    thumbnailEntries::waitUntilWritten();
    EXPECT_EQ(home.files(), expected);
    expectOnlyCompleteEntries(home);
    const QImage read(home.thumbnails() + QStringLiteral("large/") +
                      md5Name("file://" + pictures.path().toUtf8() + "p0.jpg"));
    EXPECT_EQ(read.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("1024"));
    EXPECT_EQ(read.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1577880000"));
}

// A picture changed or gone since the build read it gets no entry: the
// pixels would not be the ones the key describes.
TEST(SharedThumbnailCache, APictureChangedSinceTheBuildGetsNoEntry)
{
    CacheHome home;
    TempFolder pictures;
    const QStringList paths = redPictures(pictures, 3);
    const EntryCandidate kept = candidateFor(paths[0], {1024, 768});
    const EntryCandidate rewritten = candidateFor(paths[1], {1024, 768});
    const EntryCandidate removed = candidateFor(paths[2], {1024, 768});
    pictures.write(QStringLiteral("p1.jpg"), encodeJpeg(solid({1024, 768}, kEntryBlue), 90, false));
    setOld(paths[1]);  // the same time again, but another file's content and size
    QFile::remove(paths[2]);
    for (const EntryCandidate& candidate : {kept, rewritten, removed})
        thumbnailEntries::note(candidate);
    thumbnailEntries::waitUntilWritten();
    EXPECT_EQ(home.files(), QStringList({QStringLiteral("thumbnails/large/") +
                                         md5Name("file://" + pictures.path().toUtf8() + "p0.jpg")}));
}

// While a build is under way nothing is written: with the processors idle
// meanwhile (this test sleeps), the writer's thread would otherwise have
// written them.  They are written once it has ended.
TEST(SharedThumbnailCache, EntriesWaitUntilTheBuildHasEnded)
{
    CacheHome home;
    TempFolder pictures;
    QStringList expected;
    const QStringList paths = redPictures(pictures, 3, &expected);
    {
        const thumbnailEntries::Build build;
        for (const QString& path : paths)
            EXPECT_TRUE(thumbnailEntries::note(candidateFor(path, {1024, 768})));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(home.files().isEmpty());
    }
    thumbnailEntries::waitUntilWritten();
    EXPECT_EQ(home.files(), expected);
}

// A build looks for entries only in the entry folders there were when it
// began; one made meanwhile (here by another program) is found by the next
// build, and the writer leaves it as it is.
TEST(SharedThumbnailCache, ABuildLooksOnlyIntoTheEntryFoldersThereWereWhenItBegan)
{
    CacheHome home;
    TempFolder pictures;
    const QString path = redJpeg(pictures, QStringLiteral("a.jpg"), {4000, 3000});
    const QByteArray uri = "file://" + pictures.path().toUtf8() + "a.jpg";
    {
        const thumbnailEntries::Build build;  // no entry folder yet
        writeForeignEntry(home.thumbnails() + QStringLiteral("large/") + md5Name(uri), {256, 192}, kEntryBlue,
                          validTexts(uri, path));
        const ThumbnailPicture picture = loadThumbnail(cached(pictures, QStringLiteral("a.jpg")));
        ASSERT_EQ(picture.status, LoadStatus::Loaded);
        EXPECT_TRUE(isRed(picture.reduced.pixel(10, 10)));
    }
    thumbnailEntries::waitUntilWritten();
    {
        const thumbnailEntries::Build next;
        const ThumbnailPicture picture = loadThumbnail(cached(pictures, QStringLiteral("a.jpg")));
        ASSERT_EQ(picture.status, LoadStatus::Loaded);
        EXPECT_TRUE(isBlue(picture.reduced.pixel(10, 10)));
    }
    EXPECT_EQ(home.files(), QStringList({QStringLiteral("thumbnails/large/") + md5Name(uri)}));
}

// One opening notes at most 32 MB of entry pixels: a large entry of a
// 4000 x 3000 picture is 256 x 192 RGB, 147,456 bytes, and 227 of them fit
// into 33,554,432 bytes.  The next opening has a share of its own.
TEST(SharedThumbnailCache, EachOpeningHasAShareOfEntries)
{
    FakeMaker fake;
    ThumbnailEntryWriter writer(fake.maker());
    writer.buildBegins();
    for (int i = 0; i < 227; ++i)
        ASSERT_TRUE(writer.note(fakeCandidate(i))) << i;
    EXPECT_FALSE(writer.note(fakeCandidate(227)));
    // A smaller entry still fits: a normal one of a 640 x 480 picture is
    // 128 x 96, 36,864 bytes, and 33,554,432 - 227 x 147,456 = 81,920 are left.
    EXPECT_TRUE(writer.note(fakeCandidate(228, {640, 480}, ThumbnailFlavour::Normal)));
    writer.buildEnds();
    writer.waitUntilWritten();
    QStringList expected = fakePaths(0, 227) + fakePaths(228, 229);
    expected.sort();
    EXPECT_EQ(fake.sortedPaths(), expected);

    // The next opening notes what is left.
    writer.buildBegins();
    EXPECT_TRUE(writer.note(fakeCandidate(227)));
    writer.buildEnds();
    writer.waitUntilWritten();
    EXPECT_EQ(fake.paths().size(), 229);
}

// A new build stops the writing at once: the entry in hand is given up (the
// maker is told to stop), and the candidates still waiting are dropped.
// Closing the program does the same, for good.
TEST(SharedThumbnailCache, ANewOpeningOrClosingStopsTheWritingAtOnce)
{
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "a new opening");
        FakeMaker fake;
        fake.holdFirst = true;
        ThumbnailEntryWriter writer(fake.maker());
        writer.buildBegins();
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(writer.note(fakeCandidate(i)));
        writer.buildEnds();  // the writer's thread starts on them
        ASSERT_TRUE(waitFor([&] { return fake.holding.load(); }));

        if (closing) {
            writer.close();  // returns once the thread has stopped
            EXPECT_FALSE(writer.note(fakeCandidate(10)));
        } else {
            writer.buildBegins();
            ASSERT_TRUE(waitFor([&] { return fake.sawStop.load(); }));
            writer.buildEnds();
            writer.waitUntilWritten();
        }
        EXPECT_TRUE(fake.sawStop);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(fake.paths(), fakePaths(0, 1));
    }
}

// Writing an entry that is stopped part way (before encoding, before writing
// the file, before renaming it into place) leaves nothing: neither a
// temporary file nor anything under the entry's name, and an older entry
// there stays as it was.
TEST(SharedThumbnailCache, AWritingStoppedPartWayLeavesNothingBehind)
{
    const QImage pixels = solid({256, 192}, kPictureRed);
    const ThumbnailKey key = thumbnailKey(QStringLiteral("/pictures/a.jpg"), kOldTime, 1000);
    const QString name = QStringLiteral("thumbnails/large/") + md5Name("file:///pictures/a.jpg");
    // The stop comes at the stopAt-th look (0: never).
    for (const bool olderEntry : {false, true}) {
        for (const int stopAt : {1, 2, 3, 0}) {
            SCOPED_TRACE(testing::Message() << "stop at look " << stopAt << (olderEntry ? ", older entry" : ""));
            CacheHome home;
            if (olderEntry)
                writeForeignEntry(home.thumbnails() + QStringLiteral("large/") + md5Name("file:///pictures/a.jpg"),
                                  {256, 192}, kEntryBlue, validTexts("file:///pictures/a.jpg", QString()));
            int looks = 0;
            const bool written = writeThumbnailEntry(key, ThumbnailFlavour::Large, pixels, {4000, 3000},
                                                     [&] { return ++looks == stopAt; });
            EXPECT_EQ(written, stopAt == 0);
            EXPECT_EQ(home.files(), stopAt == 0 || olderEntry ? QStringList({name}) : QStringList());
            if (stopAt != 0 && olderEntry) {
                const QImage old(home.thumbnails() + QStringLiteral("large/") + md5Name("file:///pictures/a.jpg"));
                EXPECT_EQ(old.pixelColor(5, 5), kEntryBlue);
            }
        }
    }
}

// The program's writer, interrupted by a new build while it writes the
// entries of the last one: what stands in the cache is complete entries
// only, and the rest is not written after that build either.
TEST(SharedThumbnailCache, ABuildInterruptingTheWritingLeavesOnlyCompleteEntries)
{
    CacheHome home;
    TempFolder pictures;
    QStringList all;
    const QStringList paths = redPictures(pictures, 60, &all);
    {
        const thumbnailEntries::Build build;
        for (const QString& path : paths)
            thumbnailEntries::note(candidateFor(path, {1024, 768}));
    }
    // The first entries are being written; a new folder opens.
    ASSERT_TRUE(waitFor([&] { return !home.files().isEmpty(); }));
    {
        const thumbnailEntries::Build next;
        const QStringList atTheStop = home.files();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // At most the entry in hand was finished after the stop.
        EXPECT_LE(home.files().size(), atTheStop.size() + 1);
    }
    thumbnailEntries::waitUntilWritten();
    const QStringList left = home.files();
    EXPECT_LT(left.size(), 60);
    for (const QString& file : left)
        EXPECT_TRUE(all.contains(file)) << file.toStdString();
    expectOnlyCompleteEntries(home);
}
