#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

// What a decoder hands back.  Decoders report pictures they cannot decode
// through the status, never by throwing; only a failure to read the file
// itself throws (FileReadError, see PictureFileErrors.h).

enum class LoadStatus {
    Loaded,        // the picture (possibly only partly, see warnings) was decoded
    NotDecodable,  // the content is not a picture of the kind the file's extension names
};

// The largest bitmap the program reads, and the largest picture the viewer
// copies as one bitmap: 2^28 pixels (16384 x 16384), a 768 MB RGB bitmap.
// JPEG pictures are not bound by it: they are decoded as far as the memory
// there is allows (see MemoryBudget.h), at the scale asked for, so a
// 20000 x 15000 photograph shows in the grid from a 1/8 decode and in the
// viewer at full size.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 28;

inline bool exceedsPixelLimit(std::int64_t width, std::int64_t height)
{
    return width * height > kMaxPicturePixels;
}

// A picture of more than 2^24 pixels (4096 x 4096) must come in a file of at
// least one byte for every 2048 of its pixels.  Photographs are far denser,
// and so is a flat grey JPEG as cameras and editors write it (cjpeg's flat
// grey 4096 x 4096: 1 byte in 63 pixels, 1 in 170 optimized or
// progressive); only an arithmetic-coded picture of one flat colour can be
// smaller, and it is refused.  A small file declaring a huge picture is refused before anything
// is allocated for it, so a few kilobytes can never make the program
// allocate or decode hundreds of megabytes of nothing.
inline constexpr std::int64_t kPixelsAnyFileMayDeclare = std::int64_t(1) << 24;
inline constexpr std::int64_t kMaxPixelsPerFileByte = 2048;

inline bool declaresMoreThanFileHolds(std::int64_t width, std::int64_t height, std::int64_t fileBytes)
{
    const std::int64_t pixels = width * height;
    return pixels > kPixelsAnyFileMayDeclare && pixels / kMaxPixelsPerFileByte > fileBytes;
}

// Why such a picture was refused, for DecodedPicture::problem.
inline QString declaresMoreThanFileHoldsText(std::int64_t width, std::int64_t height, std::int64_t fileBytes)
{
    return QStringLiteral("the picture declares %1 x %2 pixels, more than %3 bytes can hold")
        .arg(width)
        .arg(height)
        .arg(fileBytes);
}

struct DecodeOptions {
    // JPEG only: when set, decode with the DCT scaling of libjpeg at the
    // smallest M/8 (M = 1..8) whose output still covers cover(full size) on
    // both sides (see JpegScale.h); the size to cover may follow from the
    // size the header declares, so one read of the header serves both.
    // Thumbnails use this; the viewer, the slide show and the conversions
    // decode at full size (the default).
    std::function<QSize(QSize)> cover;

    // The most memory the decode may take: the picture's pixels and, for
    // JPEG, the library's buffer of a whole picture's coefficients (files
    // of several scans); for a bitmap, its rows expanded too when they are
    // run-length encoded, and a batch of rows larger than the reader keeps.
    // A picture that needs more is NotDecodable with tooLarge set, found
    // from its header before its memory is taken.  Negative: no bound but
    // the memory there is (pictureMemoryBudget(), for large pictures).
    // Pictures decoded ahead of being asked for are bound so.
    std::int64_t mostBytes = -1;

    // When set, another thread may set the flag to stop the decode: a JPEG
    // decode then ends within a few rows (or one scan of the input), a
    // bitmap before it is read; the result is NotDecodable with cancelled
    // set.
    const std::atomic<bool>* cancel = nullptr;

    // JPEG only: called between two calls for rows and between two passes
    // over the input, before the flag above is looked at; it may block, to
    // let another decode go first.
    std::function<void()> pausePoint;

    static DecodeOptions fullSize() { return {}; }
    static DecodeOptions covering(QSize size) { return coveringFor([size](QSize) { return size; }); }
    static DecodeOptions coveringFor(std::function<QSize(QSize)> size)
    {
        DecodeOptions options;
        options.cover = std::move(size);
        return options;
    }

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

struct DecodedPicture {
    LoadStatus status = LoadStatus::NotDecodable;
    // Format_RGB888 pixels; may be smaller than fullSize after a scaled decode.
    QImage image;
    // The picture's size as its header declares it, whatever the decoded scale.
    QSize fullSize;
    // The scale the pixels were decoded at, in eighths (8 = full size).
    int scaleEighths = 8;
    // Warnings of the decoder (for JPEG: corrupt data it skipped, a premature
    // end of the file, ...).  A picture with warnings is still decoded; the
    // part the file lacks comes out grey.
    int warnings = 0;
    // Why the picture is not decodable, or the first warning; for logs and
    // tests, never shown to the user.
    QString problem;
    // NotDecodable only because the picture needs more memory than there is
    // (see MemoryBudget.h); fullSize then tells its size.
    bool tooLarge = false;
    // NotDecodable because the decode was cancelled (DecodeOptions::cancel).
    bool cancelled = false;

    static DecodedPicture notDecodable(const QString& why)
    {
        DecodedPicture result;
        result.problem = why;
        return result;
    }

    static DecodedPicture tooLargeFor(QSize fullSize, std::int64_t neededBytes)
    {
        DecodedPicture result;
        result.problem = QStringLiteral("%1 x %2 pixels need %3 MB, more than the memory there is")
                             .arg(fullSize.width())
                             .arg(fullSize.height())
                             .arg(neededBytes >> 20);
        result.fullSize = fullSize;
        result.tooLarge = true;
        return result;
    }

    static DecodedPicture cancelledDecode()
    {
        DecodedPicture result = notDecodable(QStringLiteral("the decode was cancelled"));
        result.cancelled = true;
        return result;
    }
};
