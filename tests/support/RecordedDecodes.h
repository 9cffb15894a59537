#pragma once

// What the tests of the shared cache of decoded pictures see of its decodes.

#include "imaging/PictureCache.h"

#include <QColor>
#include <QString>

#include <cstdlib>
#include <ostream>

// One decode, as the cache's observer saw it.
struct RecordedDecode {
    QString file;
    PictureCache::DecodeEnd end;
    bool onWorker;
    bool operator==(const RecordedDecode&) const = default;
};

inline void PrintTo(const RecordedDecode& d, std::ostream* os)
{
    static const char* ends[] = {"Ready", "Failed", "Cancelled", "Refused"};
    *os << d.file.toStdString() << ' ' << ends[int(d.end)] << (d.onWorker ? " on the worker" : " on load");
}

// JPEG keeps a flat colour within a few levels.
inline bool nearColour(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4
        && std::abs(a.blue() - b.blue()) <= 4;
}
