#include "imaging/ReadFailureWatch.h"

#include "imaging/PictureFileErrors.h"

#include <QFileDevice>

ReadFailureWatch::ReadFailureWatch(QIODevice& device)
    : device_(device), start_(device.isSequential() ? 0 : device.pos()), end_(device.size())
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 ReadFailureWatch::readData(char* data, qint64 maxSize)
{
    if (!device_.isSequential()) {
        const qint64 at = start_ + pos();
        if (at >= end_)
            return 0;  // Qt's reader may seek past the end of broken data
        if (device_.pos() != at && !device_.seek(at)) {
            failed_ = true;
            return -1;
        }
    }
    // Fill the whole request: Qt's reader takes a short read for the end of
    // the data and would never see an error behind it.
    qint64 total = 0;
    while (total < maxSize) {
        const qint64 count = device_.read(data + total, maxSize - total);
        if (count < 0) {
            failed_ = true;
            return total > 0 ? total : -1;
        }
        if (count == 0)
            break;
        total += count;
    }
    return total;
}

void ReadFailureWatch::throwIfReadFailed() const
{
    if (failed_) {
        const auto* file = qobject_cast<const QFileDevice*>(&device_);
        throw FileReadError(file ? file->fileName() : QString(), device_.errorString());
    }
}
