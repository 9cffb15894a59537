#include "imaging/BmpRowReader.h"

#include "imaging/FileRanges.h"
#include "imaging/NearestScale.h"
#include "imaging/PictureFileErrors.h"
#include "imaging/PictureMemory.h"

#include <QFileDevice>
#include <QImage>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr std::uint32_t kOs2HeaderBytes = 12;
constexpr std::uint32_t kWindowsHeaderBytes = 40;
constexpr std::uint32_t kVersion4HeaderBytes = 108;
constexpr std::uint32_t kVersion5HeaderBytes = 124;
// Rows longer than this are left to the whole-picture read rather than held
// in a row buffer.
constexpr qint64 kLargestRowBytes = qint64(16) << 20;
// The kept rows are read in batches of this many bytes (at least a row) and
// at most this many rows.
constexpr qint64 kBatchBytes = qint64(256) << 10;
constexpr qint64 kMostRowsPerBatch = 128;

struct Layout {
    int width = 0;
    int height = 0;          // rows, whichever way they are stored
    bool bottomUp = true;
    int bitsPerPixel = 0;
    qint64 pixelStart = 0;   // from the start of the bitmap
    qint64 rowBytes = 0;     // rows are padded to four bytes
    std::vector<QRgb> palette;
};

std::uint32_t little32(const uchar* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16
        | std::uint32_t(at[3]) << 24;
}

std::uint16_t little16(const uchar* at)
{
    return std::uint16_t(at[0] | at[1] << 8);
}

// The layout of a bitmap this reader takes, from its first bytes; nullopt
// for every other file.
std::optional<Layout> layoutOf(const QByteArray& start, qint64 fileBytes)
{
    const auto* bytes = reinterpret_cast<const uchar*>(start.constData());
    if (start.size() < kFileHeaderBytes + 16 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t offset = little32(bytes + 10);
    const std::uint32_t headerBytes = little32(bytes + 14);
    const uchar* header = bytes + kFileHeaderBytes;

    Layout layout;
    std::int64_t width = 0;
    std::int64_t height = 0;
    int planes = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    int paletteEntryBytes = 4;
    if (headerBytes == kOs2HeaderBytes) {
        width = std::int16_t(little16(header + 4));
        height = std::int16_t(little16(header + 6));
        planes = little16(header + 8);
        layout.bitsPerPixel = little16(header + 10);
        paletteEntryBytes = 3;
        if (height < 0)
            return std::nullopt;
    } else if (headerBytes == kWindowsHeaderBytes || headerBytes == kVersion4HeaderBytes
               || headerBytes == kVersion5HeaderBytes) {
        if (start.size() < qsizetype(kFileHeaderBytes + headerBytes))
            return std::nullopt;
        width = std::int32_t(little32(header + 4));
        height = std::int32_t(little32(header + 8));
        planes = little16(header + 12);
        layout.bitsPerPixel = little16(header + 14);
        compression = little32(header + 16);
        coloursUsed = little32(header + 32);
        // The later headers are read by Qt with their palette where the
        // 40-byte header's would be, and the last one with a field that must
        // be zero: such bitmaps are left to Qt.
        if (headerBytes != kWindowsHeaderBytes && layout.bitsPerPixel <= 8)
            return std::nullopt;
        if (headerBytes == kVersion5HeaderBytes && little32(header + 120) != 0)
            return std::nullopt;
    } else {
        return std::nullopt;
    }

    constexpr std::uint32_t kUncompressed = 0;
    const int bits = layout.bitsPerPixel;
    if (planes != 1 || compression != kUncompressed
        || !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return std::nullopt;
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return std::nullopt;
    layout.bottomUp = height > 0;
    height = height < 0 ? -height : height;
    if (exceedsPixelLimit(width, height))
        return std::nullopt;
    layout.width = int(width);
    layout.height = int(height);

    qint64 paletteBytes = 0;
    if (bits <= 8) {
        const std::uint32_t entries = coloursUsed != 0 ? coloursUsed : 1u << bits;
        if (entries > 256)
            return std::nullopt;
        paletteBytes = qint64(entries) * paletteEntryBytes;
        const qint64 paletteStart = kFileHeaderBytes + qint64(headerBytes);
        if (start.size() < paletteStart + paletteBytes)
            return std::nullopt;
        layout.palette.reserve(entries);
        for (std::uint32_t i = 0; i < entries; ++i) {
            const uchar* entry = bytes + paletteStart + qint64(i) * paletteEntryBytes;
            layout.palette.push_back(qRgb(entry[2], entry[1], entry[0]));
        }
    }
    // Pixel data that starts inside the headers or the palette is read by Qt
    // from elsewhere: left to Qt.
    if (qint64(offset) < kFileHeaderBytes + qint64(headerBytes) + paletteBytes)
        return std::nullopt;
    layout.pixelStart = offset;
    layout.rowBytes = (qint64(width) * bits + 31) / 32 * 4;
    if (layout.rowBytes > kLargestRowBytes || layout.pixelStart + layout.rowBytes * height > fileBytes)
        return std::nullopt;
    return layout;
}

// Reads a bitmap's bytes by their offset from its start: positional reads
// where the device is a file with a handle (they leave its position and Qt's
// buffer alone), else seeking and reading the device.  Throws on a read
// error.
class RowSource {
public:
    explicit RowSource(QIODevice& device)
        : device_(device), start_(device.pos())
    {
        const auto* file = qobject_cast<QFileDevice*>(&device);
        handle_ = file ? file->handle() : -1;
    }

    // The bytes from `at` on, as many of `count` as the device holds.
    QByteArray readUpTo(qint64 at, qint64 count)
    {
        if (handle_ < 0)
            return at == 0 ? device_.peek(count) : QByteArray();
        QByteArray bytes(count, Qt::Uninitialized);
        qint64 done = 0;
        while (done < count) {
            const ssize_t got = ::pread(handle_, bytes.data() + done, size_t(count - done), off_t(start_ + at + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                fail(QString::fromLocal8Bit(std::strerror(errno)));
            if (got == 0)
                break;
            done += got;
        }
        bytes.truncate(done);
        return bytes;
    }

    // Reads every range: true when all were read whole, false when the file
    // has become shorter.
    bool read(std::span<FileRange> ranges)
    {
        if (handle_ < 0) {
            for (const FileRange& range : ranges) {
                if (!readFromDevice(range))
                    return false;
            }
            return true;
        }
        for (FileRange& range : ranges)
            range.offset += start_;
        const RangesRead result = readFileRanges(handle_, ranges);
        if (result.outcome == RangesRead::Outcome::Failed)
            fail(QString::fromLocal8Bit(std::strerror(result.error)));
        return result.outcome == RangesRead::Outcome::Whole;
    }

    // Puts the device back where it was: positional reads never moved it.
    void rewind()
    {
        if (handle_ < 0)
            device_.seek(start_);
    }

private:
    bool readFromDevice(const FileRange& range)
    {
        if (!device_.seek(start_ + range.offset))
            return false;
        for (qint64 done = 0; done < range.length;) {
            const qint64 got = device_.read(reinterpret_cast<char*>(range.into) + done, range.length - done);
            if (got < 0)
                fail(device_.errorString());
            if (got == 0)
                return false;
            done += got;
        }
        return true;
    }

    [[noreturn]] void fail(const QString& reason) const
    {
        const auto* file = qobject_cast<const QFileDevice*>(&device_);
        throw FileReadError(file ? file->fileName() : QString(), reason);
    }

    QIODevice& device_;
    const qint64 start_;
    int handle_ = -1;
};

// Puts the kept pixels of one stored row into a row of the thumbnail;
// false when a palette index lies outside the palette.
bool pickPixels(const Layout& layout, const uchar* row, const std::vector<int>& columns, uchar* target)
{
    const auto put = [&target](QRgb colour) {
        target[0] = uchar(qRed(colour));
        target[1] = uchar(qGreen(colour));
        target[2] = uchar(qBlue(colour));
        target += 3;
    };
    const auto putIndex = [&](unsigned index) {
        if (index >= layout.palette.size())
            return false;
        put(layout.palette[index]);
        return true;
    };
    switch (layout.bitsPerPixel) {
    case 32:
    case 24: {
        const int step = layout.bitsPerPixel / 8;
        for (const int x : columns) {
            const uchar* pixel = row + qint64(x) * step;  // blue, green, red (, unused)
            target[0] = pixel[2];
            target[1] = pixel[1];
            target[2] = pixel[0];
            target += 3;
        }
        return true;
    }
    case 16:
        // 5 bits of each colour, each widened by shifting: 31 becomes 248.
        for (const int x : columns) {
            const unsigned value = little16(row + qint64(x) * 2);
            target[0] = uchar((value >> 10 & 0x1f) << 3);
            target[1] = uchar((value >> 5 & 0x1f) << 3);
            target[2] = uchar((value & 0x1f) << 3);
            target += 3;
        }
        return true;
    case 8:
        for (const int x : columns) {
            if (!putIndex(row[x]))
                return false;
        }
        return true;
    case 4:
        for (const int x : columns) {
            if (!putIndex(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0f))
                return false;
        }
        return true;
    default:
        for (const int x : columns) {
            if (!putIndex(row[x / 8] >> (7 - x % 8) & 1))
                return false;
        }
        return true;
    }
}

// kBatchBytes for the calling thread's batches of rows, kept from one
// picture to the next and taken from the picture memory, which is present at
// once: the first write into each page of fresh memory, the system's as
// much as the program's, costs more than reading the rows.  Null when there
// is no memory.
uchar* keptBatchMemory()
{
    thread_local QImage memory = newPicture(QSize(int(kBatchBytes), 1), QImage::Format_Grayscale8);
    return memory.isNull() ? nullptr : memory.bits();
}

} // namespace

std::optional<DecodedPicture> readBmpRowsReduced(QIODevice& device, const std::function<QSize(QSize)>& reducedSize)
{
    if (device.isSequential())
        return std::nullopt;
    RowSource source(device);
    // The headers and the largest palette (124 + 256 * 4 bytes).
    const QByteArray start = source.readUpTo(0, kFileHeaderBytes + kVersion5HeaderBytes + 256 * 4);
    const std::optional<Layout> layout = layoutOf(start, device.size() - device.pos());
    if (!layout)
        return std::nullopt;

    DecodedPicture result;
    result.status = LoadStatus::Loaded;
    result.fullSize = QSize(layout->width, layout->height);
    const QSize target = reducedSize(result.fullSize);
    if (target.isEmpty())
        return result;
    QImage thumbnail = newPicture(target, QImage::Format_RGB888);
    if (thumbnail.isNull())
        return DecodedPicture::tooLargeFor(result.fullSize, std::int64_t(target.width()) * target.height() * 3);

    std::vector<int> columns(size_t(target.width()));
    for (int x = 0; x < target.width(); ++x)
        columns[size_t(x)] = nearestSourceIndex(x, layout->width, target.width());
    // The stored rows the reduction keeps, read a batch at a time; a row
    // the thumbnail repeats is read once and copied.
    std::vector<int> sourceRows(size_t(target.height()));
    for (int y = 0; y < target.height(); ++y)
        sourceRows[size_t(y)] = nearestSourceIndex(y, layout->height, target.height());
    const auto repeats = [&](int y, int first) { return y > first && sourceRows[size_t(y)] == sourceRows[size_t(y - 1)]; };
    const int rowsPerBatch = int(std::clamp<qint64>(kBatchBytes / layout->rowBytes, 1, kMostRowsPerBatch));
    std::vector<uchar> ownRows;
    uchar* batch = size_t(rowsPerBatch) * size_t(layout->rowBytes) <= size_t(kBatchBytes) ? keptBatchMemory() : nullptr;
    if (!batch) {
        ownRows.resize(size_t(rowsPerBatch) * size_t(layout->rowBytes));
        batch = ownRows.data();
    }
    std::vector<FileRange> ranges;
    ranges.reserve(size_t(rowsPerBatch));
    const size_t thumbnailRowBytes = size_t(target.width()) * 3;
    for (int first = 0; first < target.height();) {
        ranges.clear();
        int end = first;
        for (; end < target.height(); ++end) {
            if (repeats(end, first))
                continue;
            if (int(ranges.size()) == rowsPerBatch)
                break;
            const int storedRow = layout->bottomUp ? layout->height - 1 - sourceRows[size_t(end)] : sourceRows[size_t(end)];
            ranges.push_back(FileRange{layout->pixelStart + qint64(storedRow) * layout->rowBytes, layout->rowBytes,
                                       batch + ranges.size() * size_t(layout->rowBytes)});
        }
        if (!source.read(ranges)) {
            source.rewind();
            return std::nullopt;
        }
        const uchar* row = batch;
        for (int y = first; y < end; ++y) {
            uchar* into = thumbnail.scanLine(y);
            if (repeats(y, first)) {
                std::memcpy(into, thumbnail.constScanLine(y - 1), thumbnailRowBytes);
                continue;
            }
            if (!pickPixels(*layout, row, columns, into)) {
                source.rewind();
                return std::nullopt;
            }
            row += layout->rowBytes;
        }
        first = end;
    }
    source.rewind();
    result.image = std::move(thumbnail);
    return result;
}
