#pragma once

#include <QString>

#include <optional>

class Picture;

class QWidget;

// Which file shows a listed picture.  PicLoadFile and the grid's thumbnail
// loading (ThumbnailLoad.h) both go through here, so the two never differ.

// The extension of a file name: from its last "." to its end, the dot
// included; empty when it has no ".".
QString extensionOf(const QString& fileName);

// Whether the listed file `fileName` is a picture: its extension (from its
// last "." on) is ".bmp", ".jpg" or ".jpeg" in any letter case.
bool isPictureFileName(const QString& fileName);

struct PictureFileChoice {
    QString path;           // the file to load
    bool prepared = false;  // a prepared thumbnail from thumbDir, not the picture itself
};

// The file loaded for the listed file `fileName` of `currentDir`: nullopt
// when it is no picture.  With a folder of prepared thumbnails (`thumbDir`
// not empty) the first of these that exists as a file, by existence alone:
//   thumbDir + thumbPrefix + fileName
//   thumbDir + thumbPrefix + base + ".bmp"
//   thumbDir + thumbPrefix + base + ".jpg"
//   thumbDir + thumbPrefix + base + ".jpeg"
// where base is fileName without its extension; otherwise, and when none
// exists, currentDir + fileName.  Looks at the file system only; safe on
// any thread.
std::optional<PictureFileChoice> choosePictureFile(const QString& fileName, const QString& currentDir,
                                                   const QString& thumbDir, const QString& thumbPrefix);

// The standard error box for a listed picture that does not decode, with
// notDecodableText(fileName).
void reportNotDecodable(QWidget* owner, const QString& fileName);

// The same after `refused` was loaded from it: tooLargeText() instead when
// the picture was refused for the memory it needs.
void reportNotDecodable(QWidget* owner, const QString& fileName, const Picture& refused);
