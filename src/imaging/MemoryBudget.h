#pragma once

#include <cstdint>

// How much memory one picture may take when it is loaded: three quarters of
// what the system can still give the program without swapping (MemAvailable
// of /proc/meminfo), and no more than the process's own address-space and
// data limits leave.  A picture of more than kPixelsAnyFileMayDeclare
// pixels whose pixels (and, for JPEG, the decoder's whole-picture buffers)
// need more is refused as too large for the memory there is, with a message
// saying so, instead of being allocated and making the system swap or kill
// the program.
std::int64_t pictureMemoryBudget();

// The same figure from its parts, for tests: `available` from /proc/meminfo
// (negative when unknown), the address-space and data limits (negative when
// unlimited) and the process's current address space and data use.
std::int64_t pictureMemoryBudget(std::int64_t available, std::int64_t addressLimit, std::int64_t addressUsed,
                                 std::int64_t dataLimit, std::int64_t dataUsed);
