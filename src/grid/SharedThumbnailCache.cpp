#include "grid/SharedThumbnailCache.h"

#include "platform/SharedThumbnailFolder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder of this program's failure entries: fail/<program>-<version>.
const char* const kFailureFolder = "fail/zelvora-0.1/";
const char* const kSoftware = "Zelvora";

// PNG written at zlib level 1 (Qt maps quality q to level (100 - q) * 9 / 91):
// a 256 x 192 entry takes about 2 ms instead of 9 ms at Qt's default level,
// and is hardly larger.
constexpr int kPngQuality = 80;

const char* flavourFolder(ThumbnailFlavour flavour)
{
    return flavour == ThumbnailFlavour::Large ? "large/" : "normal/";
}

std::int64_t longerSide(QSize size)
{
    return std::max(size.width(), size.height());
}

// ---- reading ----

// The decimal number a text chunk holds, nothing else around it.
std::optional<std::int64_t> decimal(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || text.trimmed() != text)
        return std::nullopt;
    return value;
}

bool describesFile(const QString& uri, const QString& mtime, const QString& size, const ThumbnailKey& key)
{
    if (uri.toLatin1() != key.uri || decimal(mtime) != key.mtimeSeconds)
        return false;
    return size.isEmpty() || decimal(size) == key.size;
}

// The entry at `path` when it describes `key`; `withPixels` false reads only
// its text (a failure entry).  The text chunks before the pixels are known
// once the header is read, so a stale entry is refused without decoding it;
// text written after the pixels is seen once they are decoded.
std::optional<QImage> readValidEntry(const QString& path, const ThumbnailKey& key, bool withPixels)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    QImageReader reader(path, "png");
    reader.setAutoTransform(false);
    QImage image;
    QString uri = reader.text(QStringLiteral("Thumb::URI"));
    QString mtime = reader.text(QStringLiteral("Thumb::MTime"));
    QString size = reader.text(QStringLiteral("Thumb::Size"));
    if (uri.isEmpty() || mtime.isEmpty()) {
        if (!reader.read(&image))
            return std::nullopt;
        uri = image.text(QStringLiteral("Thumb::URI"));
        mtime = image.text(QStringLiteral("Thumb::MTime"));
        size = image.text(QStringLiteral("Thumb::Size"));
    }
    if (!describesFile(uri, mtime, size, key))
        return std::nullopt;
    if (!withPixels)
        return QImage();
    if (image.isNull() && !reader.read(&image))
        return std::nullopt;
    if (image.isNull())
        return std::nullopt;
    if (image.format() != QImage::Format_RGB888)
        image.convertTo(QImage::Format_RGB888);
    if (image.isNull())
        return std::nullopt;
    return image;
}

// ---- writing ----

std::uint32_t crc32(const QByteArray& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ std::uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, std::uint32_t value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

using TextChunks = std::vector<std::pair<QByteArray, QByteArray>>;

// `png` with a tEXt chunk per key and value right after its header chunk.
// Qt's writer would turn values of 40 characters and more (every URI but the
// shortest) into compressed zTXt chunks, which not every reader of the cache
// looks at; plain tEXt is what all of them read.
QByteArray withTextChunks(const QByteArray& png, const TextChunks& texts)
{
    // Signature (8 bytes), then IHDR: length, type, 13 bytes, CRC.
    constexpr qsizetype kAfterHeader = 8 + 4 + 4 + 13 + 4;
    if (png.size() < kAfterHeader || png.mid(12, 4) != "IHDR")
        return QByteArray();
    QByteArray chunks;
    for (const auto& [key, value] : texts) {
        const QByteArray typeAndData = QByteArray("tEXt") + key + '\0' + value;
        appendBigEndian(chunks, std::uint32_t(typeAndData.size() - 4));
        chunks += typeAndData;
        appendBigEndian(chunks, crc32(typeAndData));
    }
    return png.left(kAfterHeader) + chunks + png.mid(kAfterHeader);
}

// Makes `folder` (ending in "/") below `base` (ending in "/", made if
// missing), each level created private to the owner.
bool makePrivateFolders(const QString& base, const QString& folder)
{
    if (!QDir().mkpath(base))
        return false;
    QString path = base;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += part + QLatin1Char('/');
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(path).isDir();
}

bool writeEntryFile(const QString& folderBelowThumbnails, const QByteArray& uri, const QImage& pixels,
                    const TextChunks& texts, const WriteStopped& stopped)
{
    const auto stop = [&stopped] { return stopped && stopped(); };
    const QString thumbnails = sharedThumbnailFolder();
    if (thumbnails.isEmpty() || pixels.isNull() || stop())
        return false;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(kPngQuality);
        if (!writer.write(pixels))
            return false;
    }
    png = withTextChunks(png, texts);
    if (png.isEmpty() || stop())
        return false;
    const QFileInfo thumbnailFolder(QDir::cleanPath(thumbnails));
    if (!makePrivateFolders(thumbnailFolder.absolutePath() + QLatin1Char('/'),
                            thumbnailFolder.fileName() + QLatin1Char('/') + folderBelowThumbnails))
        return false;
    const QString finalPath = thumbnails + folderBelowThumbnails + entryFileName(uri);
    // A reader sees the old entry or the whole new one, never a part.
    QTemporaryFile file(finalPath + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (file.write(png) != png.size() || !file.flush())
        return false;
    // Given up here, the temporary file goes with `file`.
    if (stop())
        return false;
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(finalPath).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

TextChunks keyTexts(const ThumbnailKey& key)
{
    return {{"Thumb::URI", key.uri},
            {"Thumb::MTime", QByteArray::number(qlonglong(key.mtimeSeconds))},
            {"Thumb::Size", QByteArray::number(qlonglong(key.size))}};
}

} // namespace

int flavourSide(ThumbnailFlavour flavour)
{
    return flavour == ThumbnailFlavour::Large ? 256 : 128;
}

ThumbnailKey thumbnailKey(const QString& absolutePath, std::int64_t mtimeSeconds, std::int64_t size)
{
    return ThumbnailKey{fileUri(absolutePath), mtimeSeconds, size};
}

QByteArray fileUri(const QString& absolutePath)
{
    return QByteArray("file://") + QFile::encodeName(absolutePath).toPercentEncoding("!$&'()*+,=:@/");
}

QString entryFileName(const QByteArray& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
}

QString entryPath(const QByteArray& uri, ThumbnailFlavour flavour)
{
    const QString thumbnails = sharedThumbnailFolder();
    if (thumbnails.isEmpty())
        return QString();
    return thumbnails + QLatin1String(flavourFolder(flavour)) + entryFileName(uri);
}

QString failureEntryPath(const QByteArray& uri)
{
    const QString thumbnails = sharedThumbnailFolder();
    if (thumbnails.isEmpty())
        return QString();
    return thumbnails + QLatin1String(kFailureFolder) + entryFileName(uri);
}

bool isInsideThumbnailFolder(const QString& absolutePath)
{
    const QString thumbnails = sharedThumbnailFolder();
    if (thumbnails.isEmpty())
        return false;
    const QString path = QDir::cleanPath(absolutePath);
    if (path.startsWith(QDir::cleanPath(thumbnails) + QLatin1Char('/')))
        return true;
    // The same folder reached through a link.
    const QString realFolder = QFileInfo(thumbnails).canonicalFilePath();
    const QString realPath = QFileInfo(path).canonicalFilePath();
    return !realFolder.isEmpty() && !realPath.isEmpty() && realPath.startsWith(realFolder + QLatin1Char('/'));
}

QImage readThumbnailEntry(const ThumbnailKey& key, ThumbnailFlavour flavour)
{
    return readValidEntry(entryPath(key.uri, flavour), key, true).value_or(QImage());
}

bool writeThumbnailEntry(const ThumbnailKey& key, ThumbnailFlavour flavour, const QImage& pixels, QSize fullSize,
                         const WriteStopped& stopped)
{
    TextChunks texts = keyTexts(key);
    texts.push_back({"Thumb::Image::Width", QByteArray::number(fullSize.width())});
    texts.push_back({"Thumb::Image::Height", QByteArray::number(fullSize.height())});
    texts.push_back({"Software", kSoftware});
    return writeEntryFile(QLatin1String(flavourFolder(flavour)), key.uri, pixels, texts, stopped);
}

bool hasFailureEntry(const ThumbnailKey& key)
{
    return readValidEntry(failureEntryPath(key.uri), key, false).has_value();
}

bool writeFailureEntry(const ThumbnailKey& key, const WriteStopped& stopped)
{
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    TextChunks texts = keyTexts(key);
    texts.push_back({"Software", kSoftware});
    return writeEntryFile(QLatin1String(kFailureFolder), key.uri, nothing, texts, stopped);
}

QSize entrySize(QSize fullSize, ThumbnailFlavour flavour)
{
    const std::int64_t side = flavourSide(flavour);
    const std::int64_t w = fullSize.width();
    const std::int64_t h = fullSize.height();
    const std::int64_t longer = std::max(w, h);
    if (longer <= side)
        return fullSize;
    // The shorter side rounded to the nearest pixel.
    const auto shorter = [&](std::int64_t length) { return int(std::max<std::int64_t>(1, (2 * length * side + longer) / (2 * longer))); };
    return w >= h ? QSize(int(side), shorter(h)) : QSize(shorter(w), int(side));
}

bool entryServes(QSize entry, QSize fullSize, QSize fitted)
{
    if (entry.isEmpty() || fullSize.isEmpty())
        return false;
    // entry.w / entry.h = full.w / full.h, with the entry's sides rounded.
    const std::int64_t skew = std::int64_t(entry.width()) * fullSize.height() -
        std::int64_t(entry.height()) * fullSize.width();
    if (std::abs(skew) >= longerSide(fullSize))
        return false;
    return entry == fullSize || longerSide(entry) >= longerSide(fitted);
}

namespace {

// The entry folders there were when the builds under way began.
struct EntryFolders {
    bool large = true;
    bool normal = true;
    bool failure = true;
};

struct Snapshot {
    std::mutex mutex;
    int depth = 0;          // EntryFolderSnapshot objects alive
    QString thumbnails;     // the cache folder then
    EntryFolders folders;
};

Snapshot& snapshot()
{
    static Snapshot shared;
    return shared;
}

// The folders to look into for `thumbnails`: every one outside a build.
EntryFolders foldersToLookInto(const QString& thumbnails)
{
    Snapshot& taken = snapshot();
    std::lock_guard lock(taken.mutex);
    if (taken.depth == 0 || taken.thumbnails != thumbnails)
        return EntryFolders{};
    return taken.folders;
}

bool isFolder(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

EntryFolderSnapshot::EntryFolderSnapshot()
{
    const QString thumbnails = sharedThumbnailFolder();
    EntryFolders folders;
    if (!thumbnails.isEmpty()) {
        folders.large = isFolder(thumbnails + QLatin1String(flavourFolder(ThumbnailFlavour::Large)));
        folders.normal = isFolder(thumbnails + QLatin1String(flavourFolder(ThumbnailFlavour::Normal)));
        folders.failure = isFolder(thumbnails + QLatin1String(kFailureFolder));
    }
    Snapshot& taken = snapshot();
    std::lock_guard lock(taken.mutex);
    if (taken.depth++ == 0) {
        taken.thumbnails = thumbnails;
        taken.folders = folders;
    }
}

EntryFolderSnapshot::~EntryFolderSnapshot()
{
    Snapshot& taken = snapshot();
    std::lock_guard lock(taken.mutex);
    --taken.depth;
}

EntryFiles lookForEntryFiles(const ThumbnailKey& key)
{
    // The folder and the name are worked out once for the three looks.
    EntryFiles files;
    const QString thumbnails = sharedThumbnailFolder();
    if (thumbnails.isEmpty())
        return files;
    const EntryFolders folders = foldersToLookInto(thumbnails);
    if (!folders.large && !folders.normal && !folders.failure)
        return files;
    const QString name = entryFileName(key.uri);
    const auto exists = [&](const char* folder) {
        return ::access(QFile::encodeName(thumbnails + QLatin1String(folder) + name).constData(), F_OK) == 0;
    };
    files.thumbnail = (folders.large && exists(flavourFolder(ThumbnailFlavour::Large))) ||
        (folders.normal && exists(flavourFolder(ThumbnailFlavour::Normal)));
    files.failure = folders.failure && exists(kFailureFolder);
    return files;
}

QImage findThumbnailEntry(const ThumbnailKey& key, QSize fullSize, QSize fitted)
{
    for (const ThumbnailFlavour flavour : {ThumbnailFlavour::Large, ThumbnailFlavour::Normal}) {
        QImage entry = readThumbnailEntry(key, flavour);
        if (!entry.isNull() && entryServes(entry.size(), fullSize, fitted))
            return entry;
    }
    return QImage();
}

std::optional<ThumbnailFlavour> flavourToStore(QSize decoded, QSize fullSize)
{
    for (const ThumbnailFlavour flavour : {ThumbnailFlavour::Large, ThumbnailFlavour::Normal}) {
        const QSize wanted = entrySize(fullSize, flavour);
        if (!wanted.isEmpty() && decoded.width() >= wanted.width() && decoded.height() >= wanted.height())
            return flavour;
    }
    return std::nullopt;
}
