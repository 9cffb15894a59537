/*
 * Works out how many bytes a picture may take, from Linux's /proc and control group files and the
 * process's resource limits. The pictureMemoryBudget without arguments gathers the figures into a
 * MemoryRoom, and the overload that takes one does the arithmetic alone. The helpers report -1 for
 * unknown or unlimited, so a real shortage must come out as 0 and not as a negative number.
 * Reservations add to one process-wide total, which is taken off the result.
 */
#include "imaging/MemoryBudget.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// When nothing tells how much memory there is: 1 GB.
constexpr std::int64_t kUnknownAvailable = std::int64_t(1) << 30;

// The sum of what the live reservations hold; atomic because loads on several threads change it.
std::atomic<std::int64_t> reservedBytes{0};

std::int64_t meminfoAvailable()
{
    std::FILE* file = std::fopen("/proc/meminfo", "re");
    if (!file)
        return -1;
    char line[256];
    std::int64_t kilobytes = -1;
    while (std::fgets(line, sizeof line, file)) {
        long long value = 0;
        if (std::sscanf(line, "MemAvailable: %lld kB", &value) == 1) {
            kilobytes = value;
            break;
        }
    }
    std::fclose(file);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

// A number from a control group file; -1 for "max", a missing file or
// anything else.
std::int64_t groupValue(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (!file)
        return -1;
    long long value = -1;
    if (std::fscanf(file, "%lld", &value) != 1)
        value = -1;
    std::fclose(file);
    return value;
}

// The least room the memory limits along a control group's path leave, from
// its leaf up to the root of its hierarchy; -1 when none is set.  (Version
// 1 writes "no limit" as a number near 2^63.)
std::int64_t roomAlong(const std::string& root, std::string group, const char* limitFile, const char* usageFile)
{
    // A path with ".." would lead out of the hierarchy when appended to root.
    if (group.empty() || group.find("..") != std::string::npos)
        return -1;
    std::int64_t room = -1;
    // A limit on a parent binds its children too, so "/a/b" is checked as "/a/b", then "/a", then
    // "/".
    for (;;) {
        const std::string folder = root + (group == "/" ? std::string() : group);
        const std::int64_t limit = groupValue(folder + "/" + limitFile);
        const std::int64_t used = groupValue(folder + "/" + usageFile);
        if (limit >= 0 && limit < (std::int64_t(1) << 62) && used >= 0) {
            // Use can exceed a limit that was lowered later; without the clamp the negative
            // difference would read as no limit.
            const std::int64_t left = std::max<std::int64_t>(0, limit - used);
            room = room < 0 ? left : std::min(room, left);
        }
        if (group == "/")
            break;
        const std::size_t slash = group.find_last_of('/');
        // A top-level group such as "/a" has its slash at 0 and goes on to "/", where the loop
        // ends.
        group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
    }
    return room;
}

// The process's control groups: version 2 ("0::/path") and version 1's
// memory controller ("N:memory:/path"); the tighter of the two.
std::int64_t groupRoom()
{
    std::FILE* file = std::fopen("/proc/self/cgroup", "re");
    if (!file)
        return -1;
    char line[4096];
    std::int64_t room = -1;
    const auto tighter = [&room](std::int64_t other) {
        if (other >= 0)
            room = room < 0 ? other : std::min(room, other);
    };
    while (std::fgets(line, sizeof line, file)) {
        std::string entry = line;
        // A line end left in place would become part of the folder name.
        while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r'))
            entry.pop_back();
        const std::size_t first = entry.find(':');
        // For "4:memory:/a" the colons are at 1 and 8, giving controllers "memory" and group "/a".
        // Further colons stay in the group's path.
        const std::size_t second = first == std::string::npos ? first : entry.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = entry.substr(first + 1, second - first - 1);
        const std::string group = entry.substr(second + 1);
        if (entry.compare(0, first, "0") == 0 && controllers.empty())
            tighter(roomAlong("/sys/fs/cgroup", group, "memory.max", "memory.current"));
        else if (controllers == "memory")
            tighter(roomAlong("/sys/fs/cgroup/memory", group, "memory.limit_in_bytes", "memory.usage_in_bytes"));
    }
    std::fclose(file);
    return room;
}

std::int64_t limitOf(int resource)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    // Capped because a larger unsigned value would turn negative and be taken for no limit.
    return std::int64_t(std::min<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<std::int64_t>::max())));
}

// The process's address space and data segment (heap and private mappings)
// now, from /proc/self/statm (in pages).
void currentUse(std::int64_t& addressUsed, std::int64_t& dataUsed)
{
    // Zeroed first, so when the file cannot be read the limits count as wholly unused.
    addressUsed = dataUsed = 0;
    std::FILE* file = std::fopen("/proc/self/statm", "re");
    if (!file)
        return;
    long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    if (std::fscanf(file, "%lld %lld %lld %lld %lld %lld", &size, &resident, &shared, &text, &lib, &data) == 6) {
        const std::int64_t page = ::sysconf(_SC_PAGESIZE);
        addressUsed = size * page;
        dataUsed = data * page;
    }
    std::fclose(file);
}

} // namespace

std::int64_t pictureMemoryBudget(const MemoryRoom& room)
{
    std::int64_t left = room.available < 0 ? kUnknownAvailable : room.available;
    if (room.groupRoom >= 0)
        left = std::min(left, room.groupRoom);
    if (room.addressLimit >= 0)
        left = std::min(left, std::max<std::int64_t>(0, room.addressLimit - room.addressUsed));
    if (room.dataLimit >= 0)
        left = std::min(left, std::max<std::int64_t>(0, room.dataLimit - room.dataUsed));
    // The sources were combined by their minimum, not added, since each one alone can stop an
    // allocation. With 8 GB left and 1 GB reserved this gives 8 / 4 * 3 - 1 = 5 GB; dividing first
    // keeps the product from overflowing.
    return std::max<std::int64_t>(0, left / 4 * 3 - room.reserved);
}

std::int64_t pictureMemoryBudget()
{
    MemoryRoom room;
    room.available = meminfoAvailable();
    room.groupRoom = groupRoom();
    room.addressLimit = limitOf(RLIMIT_AS);
    room.dataLimit = limitOf(RLIMIT_DATA);
    // The use matters only against a limit, so the file is not read when neither is set.
    if (room.addressLimit >= 0 || room.dataLimit >= 0)
        currentUse(room.addressUsed, room.dataUsed);
    room.reserved = PictureMemoryReservation::total();
    return pictureMemoryBudget(room);
}

std::int64_t aheadPictureRoom(std::int64_t budget)
{
    // A budget of 400 MB gives 100 MB; one of 2 GB would give 512 MB and is capped at 256 MB.
    return std::clamp<std::int64_t>(budget / 4, 0, kMostAheadBytes);
}

PictureMemoryReservation::PictureMemoryReservation(std::int64_t bytes)
{
    // bytes_ is still 0 here, so the full amount is added.
    hold(bytes);
}

PictureMemoryReservation::~PictureMemoryReservation()
{
    reservedBytes -= bytes_;
}

void PictureMemoryReservation::hold(std::int64_t bytes)
{
    // Adds just the difference in one atomic step: going from 10 MB to 4 MB lowers the total by 6
    // MB. bytes_ itself is not atomic, so one reservation must not be changed by two threads at
    // once.
    reservedBytes += bytes - bytes_;
    bytes_ = bytes;
}

std::int64_t PictureMemoryReservation::total()
{
    return reservedBytes.load();
}
