#pragma once

#include <QSize>
#include <QString>

#include <stdexcept>

class Picture;

// A picture file that cannot be opened or read: it is missing, it is a folder
// or something else than a regular file, permission is denied, or the system
// reported an error while reading it.  This is not the same as a file whose
// content is not a picture (that is a LoadStatus::NotDecodable result, see
// Picture.h): a grid build ends on this error, but goes on after a picture it
// cannot decode.
class FileReadError : public std::runtime_error {
public:
    FileReadError(const QString& path, const QString& reason);

    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};

// What the program tells the user about a picture file whose content does
// not decode: "ファイル" + fileName + "は展開できない形式でした。".
QString notDecodableText(const QString& fileName);

// What the program tells the user about a picture that needs more memory
// than there is: "ファイル" + fileName + "(W×Hﾋﾟｸｾﾙ)は大きすぎて、メモリに読み込めません。".
QString tooLargeText(const QString& fileName, QSize size);

// A picture that does not decode, where that ends an operation (opening a
// viewer); its message is notDecodableText(), or tooLargeText() when
// `refused` was refused for the memory it needs.
class NotDecodableError : public std::runtime_error {
public:
    explicit NotDecodableError(const QString& fileName);
    NotDecodableError(const Picture& refused, const QString& fileName);
};

// A picture file that could not be written (folder missing or read-only, disk
// full, ...).  The file that was there before is left as it was.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const QString& path, const QString& reason);

    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};
