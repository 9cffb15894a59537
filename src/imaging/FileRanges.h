#pragma once

#include <QtGlobal>

#include <span>

// Reads many separate ranges of one open file with as few calls into the
// system as it allows: all at once through an io_uring of the calling
// thread's own where the system offers one, else one positional read each.
// A reduced bitmap reads only the rows it keeps, a hundred or so ranges a
// picture, and where every call into the system is costly (as in a virtual
// machine) those calls cost more than the reading itself.

struct FileRange {
    qint64 offset = 0;    // from the start of the file
    qint64 length = 0;
    uchar* into = nullptr;
};

struct RangesRead {
    enum class Outcome {
        Whole,      // every range read whole
        FileEnded,  // the file ends before the end of some range
        Failed,     // the system refused a read; `error` holds its errno
    };
    Outcome outcome = Outcome::Whole;
    int error = 0;
};

enum class RangeReading {
    Batched,     // all at once where the system allows
    OneByOne,    // one positional read each
};

// Reads every range of `ranges` from the open file `handle`; the file's own
// position is left alone.  What lies in the ranges' memory after a result
// other than Whole is unspecified.
RangesRead readFileRanges(int handle, std::span<const FileRange> ranges,
                          RangeReading reading = RangeReading::Batched);
