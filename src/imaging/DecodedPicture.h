#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

// What a decoder hands back.  Decoders report pictures they cannot decode
// through the status, never by throwing; only a failure to read the file
// itself throws (FileReadError, see PictureFileErrors.h).

enum class LoadStatus {
    Loaded,        // the picture (possibly only partly, see warnings) was decoded
    NotDecodable,  // the content is not a picture of the kind the file's extension names
};

// The largest picture the program decodes: 2^28 pixels (16384 x 16384), a
// 768 MB RGB bitmap.  The size a file declares is checked against it before
// anything is allocated, so a small file that claims a huge picture cannot
// make the program allocate gigabytes.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 28;

inline bool exceedsPixelLimit(std::int64_t width, std::int64_t height)
{
    return width * height > kMaxPicturePixels;
}

struct DecodeOptions {
    // JPEG only: when not empty, decode with the DCT scaling of libjpeg at the
    // smallest M/8 (M = 1..8) whose output still covers this size on both
    // sides (see JpegScale.h).  Thumbnails use this; the viewer, the slide
    // show and the conversions decode at full size (the default).
    QSize cover;

    static DecodeOptions fullSize() { return {}; }
    static DecodeOptions covering(QSize size) { return {size}; }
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

    static DecodedPicture notDecodable(const QString& why)
    {
        DecodedPicture result;
        result.problem = why;
        return result;
    }
};
