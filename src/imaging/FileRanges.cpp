#include "imaging/FileRanges.h"

#include <liburing.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <unistd.h>

namespace {

constexpr unsigned kRingEntries = 128;

// Reads what is left of `range` after its first `done` bytes, one positional
// read at a time.
RangesRead readRest(int handle, const FileRange& range, qint64 done)
{
    while (done < range.length) {
        const ssize_t got = ::pread(handle, range.into + done, size_t(range.length - done), off_t(range.offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return RangesRead{RangesRead::Outcome::Failed, errno};
        if (got == 0)
            return RangesRead{RangesRead::Outcome::FileEnded, 0};
        done += got;
    }
    return RangesRead{};
}

RangesRead readOneByOne(int handle, std::span<const FileRange> ranges)
{
    for (const FileRange& range : ranges) {
        const RangesRead read = readRest(handle, range, 0);
        if (read.outcome != RangesRead::Outcome::Whole)
            return read;
    }
    return RangesRead{};
}

// The calling thread's ring, made on its first use; null where the system
// has none to give (an old kernel, io_uring switched off or filtered out),
// and from the first time the ring misbehaves on.
class Ring {
public:
    static Ring& ofThisThread()
    {
        thread_local Ring ring;
        return ring;
    }

    io_uring* get() { return ready_ ? &ring_ : nullptr; }

    // Gives the ring up for good: the thread reads one range at a time from
    // then on.
    void giveUp()
    {
        if (ready_)
            io_uring_queue_exit(&ring_);
        ready_ = false;
    }

    ~Ring() { giveUp(); }

private:
    Ring() { ready_ = io_uring_queue_init(kRingEntries, &ring_, 0) == 0; }

    io_uring ring_{};
    bool ready_ = false;
};

// Submits `ranges` (at most kRingEntries) and waits for all of them; a
// range read short is finished one positional read at a time.  Empty when
// the ring failed and was given up: nothing is known of the ranges then.
std::optional<RangesRead> readBatch(Ring& ring, int handle, std::span<const FileRange> ranges)
{
    io_uring* uring = ring.get();
    for (size_t i = 0; i < ranges.size(); ++i) {
        io_uring_sqe* entry = io_uring_get_sqe(uring);
        io_uring_prep_read(entry, handle, ranges[i].into, unsigned(ranges[i].length), __u64(ranges[i].offset));
        io_uring_sqe_set_data64(entry, i);
    }
    int submitted = io_uring_submit_and_wait(uring, unsigned(ranges.size()));
    while (submitted == -EINTR)
        submitted = io_uring_submit_and_wait(uring, unsigned(ranges.size()));
    if (submitted <= 0) {
        ring.giveUp();  // nothing is under way
        return std::nullopt;
    }
    // Every completion of what went in is taken, whatever the outcome, so no
    // read is under way when this returns and the ring is empty for the next
    // batch.
    RangesRead result;
    for (int completed = 0; completed < submitted;) {
        io_uring_cqe* completion = nullptr;
        const int waited = io_uring_wait_cqe(uring, &completion);
        if (waited == -EINTR)
            continue;
        if (waited < 0) {
            ring.giveUp();
            return std::nullopt;
        }
        const FileRange& range = ranges[size_t(io_uring_cqe_get_data64(completion))];
        const int got = completion->res;
        io_uring_cqe_seen(uring, completion);
        ++completed;
        if (result.outcome != RangesRead::Outcome::Whole)
            continue;
        if (got < 0)
            result = RangesRead{RangesRead::Outcome::Failed, -got};
        else if (got < range.length)
            result = readRest(handle, range, got);
    }
    if (submitted < int(ranges.size())) {
        ring.giveUp();  // the rest never went in
        return std::nullopt;
    }
    return result;
}

} // namespace

RangesRead readFileRanges(int handle, std::span<const FileRange> ranges, RangeReading reading)
{
    for (const FileRange& range : ranges) {
        if (range.length < 0 || range.length > qint64(0x7fffffff) || range.offset < 0)
            return RangesRead{RangesRead::Outcome::Failed, EINVAL};
    }
    Ring* ring = nullptr;
    if (reading == RangeReading::Batched && ranges.size() > 1 && Ring::ofThisThread().get())
        ring = &Ring::ofThisThread();
    if (!ring)
        return readOneByOne(handle, ranges);
    for (size_t start = 0; start < ranges.size(); start += kRingEntries) {
        const std::span<const FileRange> batch =
            ranges.subspan(start, std::min<size_t>(kRingEntries, ranges.size() - start));
        const std::optional<RangesRead> read =
            ring->get() ? readBatch(*ring, handle, batch) : std::optional<RangesRead>();
        if (!read)
            return readOneByOne(handle, ranges.subspan(start));
        if (read->outcome != RangesRead::Outcome::Whole)
            return *read;
    }
    return RangesRead{};
}
