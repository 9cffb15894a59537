#pragma once

#include <cstdint>

// How much memory one picture may take when it is loaded: three quarters of
// what the system can still give the program without swapping (MemAvailable
// of /proc/meminfo), of what the memory limits of the program's control
// group leave (memory.max - memory.current, in a container or a systemd
// slice), and of what the process's own address-space and data limits
// leave, less what loads running at the same time have reserved (see
// PictureMemoryReservation).  A picture of more than kPixelsAnyFileMayDeclare
// pixels whose pixels (and, for JPEG, the decoder's whole-picture buffers)
// need more is refused as too large for the memory there is, with a message
// saying so, instead of being allocated and making the system swap or kill
// the program.
std::int64_t pictureMemoryBudget();

// What the budget is made of; a negative figure means unknown or no limit.
struct MemoryRoom {
    std::int64_t available = -1;    // MemAvailable
    std::int64_t groupRoom = -1;    // the tightest control group's limit less its use
    std::int64_t addressLimit = -1; // RLIMIT_AS
    std::int64_t addressUsed = 0;
    std::int64_t dataLimit = -1;    // RLIMIT_DATA
    std::int64_t dataUsed = 0;
    std::int64_t reserved = 0;      // held by loads in progress
};

// The budget from its parts (1 GB assumed for `available` when unknown).
std::int64_t pictureMemoryBudget(const MemoryRoom& room);

// Pictures decoded ahead, before anyone asked to see them (the pictures
// next to the one a viewer shows), take at most this share of the budget
// together: a quarter of it, and never more than kMostAheadBytes (256 MB:
// both neighbours of a 12-megapixel photograph for three viewers, or of a
// 40-megapixel one for one viewer).  They
// give way first: a picture that does not fit in what is left of the share
// is not decoded ahead, and its window decodes it when it shows it, as any
// picture.
inline constexpr std::int64_t kMostAheadBytes = std::int64_t(256) << 20;
std::int64_t aheadPictureRoom(std::int64_t budget);

// Memory a load is about to take, held against the budget of every other
// load (the thumbnail threads, the slide show's preloading) until the load
// is over: memory that has been allocated but not yet filled does not show
// in MemAvailable.
class PictureMemoryReservation {
public:
    PictureMemoryReservation() = default;
    explicit PictureMemoryReservation(std::int64_t bytes);
    ~PictureMemoryReservation();
    PictureMemoryReservation(const PictureMemoryReservation&) = delete;
    PictureMemoryReservation& operator=(const PictureMemoryReservation&) = delete;

    // Replaces what this reservation holds.
    void hold(std::int64_t bytes);

    // What all reservations hold now.
    static std::int64_t total();

private:
    std::int64_t bytes_ = 0;
};
