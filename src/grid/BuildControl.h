#pragma once

#include <chrono>
#include <optional>

// The flags by which a long run (a grid build, a copy) is interrupted and
// by which others know that a build is running.
struct BuildControl {
    bool BreakRequested = false;   // set by the progress dialog, polled by the run
    bool SilentBreak = false;      // the interruption is not to be reported
    bool Busy = false;             // a grid build is running
    // How often a build shows its progress and lets events through: unset,
    // as often as the screen refreshes; zero, after every picture.
    std::optional<std::chrono::nanoseconds> progressInterval;

    // Busy for the lifetime of the scope, however it ends.
    class BusyScope {
    public:
        explicit BusyScope(BuildControl& control) : control_(control) { control_.Busy = true; }
        ~BusyScope() { control_.Busy = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        BuildControl& control_;
    };
};
