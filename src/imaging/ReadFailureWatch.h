#pragma once

#include "imaging/DecodedPicture.h"

#include <QIODevice>

// Qt refuses to allocate more than 256 MB for a picture by default; bitmaps
// are allowed the largest picture the program decodes, as 32-bit pixels.
inline constexpr int kBmpAllocationLimitMB = int(kMaxPicturePixels * 4 / (1024 * 1024));

// The device Qt's bitmap reader reads through: it passes reads on to the
// device being decoded and remembers whether one of them failed, since Qt's
// reader reports a read error as a picture it cannot read and only file
// devices keep an error state of their own.  The size of the data is taken
// once (the reader reads a bitmap row by row, and asking a file for its size
// is a system call).
class ReadFailureWatch : public QIODevice {
public:
    explicit ReadFailureWatch(QIODevice& device);

    bool failed() const { return failed_; }
    bool isSequential() const override { return device_.isSequential(); }
    qint64 size() const override { return device_.isSequential() ? device_.size() : end_ - start_; }

    // Throws FileReadError, naming the file, when a read failed.
    void throwIfReadFailed() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& device_;
    const qint64 start_;  // where the picture starts in the device
    const qint64 end_;    // the device's size
    bool failed_ = false;
};
