#include "imaging/MemoryBudget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// When nothing tells how much memory there is: 1 GB.
constexpr std::int64_t kUnknownAvailable = std::int64_t(1) << 30;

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

std::int64_t limitOf(int resource)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return std::int64_t(std::min<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<std::int64_t>::max())));
}

// The process's address space and data segment (heap and private mappings)
// now, from /proc/self/statm (in pages).
void currentUse(std::int64_t& addressUsed, std::int64_t& dataUsed)
{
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

std::int64_t pictureMemoryBudget(std::int64_t available, std::int64_t addressLimit, std::int64_t addressUsed,
                                 std::int64_t dataLimit, std::int64_t dataUsed)
{
    std::int64_t room = available < 0 ? kUnknownAvailable : available;
    if (addressLimit >= 0)
        room = std::min(room, std::max<std::int64_t>(0, addressLimit - addressUsed));
    if (dataLimit >= 0)
        room = std::min(room, std::max<std::int64_t>(0, dataLimit - dataUsed));
    return room / 4 * 3;
}

std::int64_t pictureMemoryBudget()
{
    std::int64_t addressUsed = 0;
    std::int64_t dataUsed = 0;
    const std::int64_t addressLimit = limitOf(RLIMIT_AS);
    const std::int64_t dataLimit = limitOf(RLIMIT_DATA);
    if (addressLimit >= 0 || dataLimit >= 0)
        currentUse(addressUsed, dataUsed);
    return pictureMemoryBudget(meminfoAvailable(), addressLimit, addressUsed, dataLimit, dataUsed);
}
