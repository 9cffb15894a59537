#pragma once

#include <QString>

class QIODevice;

// Why a file could not be read or written, in the program's own Japanese
// words: the one table of the reasons the program names in its error boxes,
// whatever language the system speaks (strerror and Qt's own texts follow
// the system's language, so neither is shown).

// Reasons of the program's own, beside the system's error numbers.
enum : int {
    kReadOnlyFile = -1,      // the file has no write permission for anybody
    kNotRegularFile = -2,    // a FIFO, a socket or a device where a file was meant
    kUnknownFailure = -3,    // the system gave no reason
};

// The reason for a system error number (errno) or one of the reasons above.
QString failureReason(int errorNumber);

// The reason a device's last read or write failed: for a file, the kind of
// failure Qt reports; another device's own text.
QString deviceFailureReason(const QIODevice& device);
