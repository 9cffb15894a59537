/*
 * Copies a byte range between two open files through a buffer of at most 1 MiB, repeating
 * interrupted calls and finishing short writes.
 */
#include "files/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <unistd.h>

bool copyBytes(int from, qint64 fromAt, int to, qint64 toAt, qint64 length)
{
    constexpr qint64 kChunk = 1 << 20;
    // A length of 0 still gets one byte of buffer, and the loop is then skipped.
    std::vector<char> chunk(size_t(std::clamp<qint64>(length, 1, kChunk)));
    while (length > 0) {
        const ssize_t got = ::pread(from, chunk.data(), size_t(std::min<qint64>(length, qint64(chunk.size()))), fromAt);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // End of file sets no errno, so one is supplied for the caller.
            if (got == 0)
                errno = EIO;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, chunk.data() + done, size_t(got - done), toAt + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return false;
            done += put;
        }
        fromAt += got;
        toAt += got;
        length -= got;
    }
    return true;
}
