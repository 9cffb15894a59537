#pragma once

#include "imaging/DecodedPicture.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

// The picture holder: one loaded picture, its kind, its full size and its
// pixels.
//
// The kind comes from the extension of the file loaded, letter case ignored:
// ".bmp" is a bitmap, ".jpg" and ".jpeg" a JPEG picture.  The content must
// match: JPEG data in a file named x.bmp does not decode as a bitmap, and
// bitmap data in x.jpg does not decode as JPEG.
//
// Loading, in short:
//
//   Picture picture;
//   try {
//       if (picture.load(path) == LoadStatus::NotDecodable)
//           ...  // broken or mismatched content: tell the user, go on
//   } catch (const FileReadError& error) {
//       ...      // the file could not be opened or read: end the operation
//   }
//
// Pixels are held as Format_RGB888: it is what libjpeg produces (decoded rows
// go straight into the picture), 3 bytes a pixel keeps a folder of thumbnails
// small, and it is the 24-bit colour the converted copies are written in.
//
// A Picture is a value; copies share their pixels (QImage is implicitly
// shared).  Loading is reentrant, so pictures may be loaded on worker threads.
class Picture {
public:
    enum class Kind { None, Bitmap, Jpeg };

    // The kind a file of this name is loaded as; nullopt when its extension
    // (from the last "." of the file name on) is none of ".bmp", ".jpg",
    // ".jpeg" in any letter case, so the file is not a picture.
    static std::optional<Kind> kindForFile(const QString& path);

    // Replaces the content with the picture in the file `path`, decoded at
    // full size or, for JPEG with options.cover set, at a DCT scale, within
    // options.mostBytes and until options.cancel is set (see
    // DecodedPicture.h).  On NotDecodable, or when this throws, the holder is
    // left empty.
    //
    // NotDecodable: the extension names no picture kind; the file is empty;
    // its content does not decode as its kind; it decodes to no pixels; it
    // declares more pixels than the decoders accept; the picture needs
    // more memory than there is or than options.mostBytes allows
    // (tooLarge() then tells, and size() gives its size); or the load was
    // cancelled.
    // Throws FileReadError when the file cannot be opened or read (missing, a
    // folder, not a regular file, permission denied, read error).
    LoadStatus load(const QString& path, const DecodeOptions& options = {});

    void clear();

    bool isEmpty() const { return kind_ == Kind::None; }
    Kind kind() const { return kind_; }

    // The picture's full size in pixels (for JPEG always from its header,
    // also after a scaled decode).
    QSize size() const { return size_; }
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }

    // The decoded pixels, Format_RGB888; smaller than size() after a scaled
    // decode (see scaleEighths()).
    const QImage& image() const { return image_; }
    int scaleEighths() const { return scaleEighths_; }

    // Warnings of the last load (a truncated JPEG decodes with warnings) and
    // the first warning's text, or why the last load was not decodable.
    int warnings() const { return warnings_; }
    const QString& problem() const { return problem_; }

    // The last load was refused only because the picture does not fit in
    // the memory there is.
    bool tooLarge() const { return tooLarge_; }

    // What to tell the user about the file `fileName` after a load that was
    // not decodable: notDecodableText() or tooLargeText() (PictureFileErrors.h).
    QString refusalText(const QString& fileName) const;

    // The picture scaled to `target` by dropping or repeating rows and columns
    // (see NearestScale.h); a null image when empty.
    QImage scaled(QSize target) const;

    // Draws the picture scaled into `target` the same way.
    void drawScaled(QPainter& painter, const QRect& target) const;

private:
    Kind kind_ = Kind::None;
    QSize size_;
    QImage image_;
    int scaleEighths_ = 8;
    int warnings_ = 0;
    QString problem_;
    bool tooLarge_ = false;
};
