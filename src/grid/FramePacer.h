#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>

// Tells a long loop on the GUI thread when the screen can show something new:
// painting a progress text or letting events through more often than the
// screen refreshes shows nothing more and only slows the loop down.
class FramePacer {
public:
    // `interval` between frames; zero makes every call a frame.
    explicit FramePacer(std::chrono::nanoseconds interval) : interval_(interval.count()) {}

    // True on the first call, and afterwards once `interval` has passed since
    // the last call that was true.
    bool due()
    {
        if (clock_.isValid() && clock_.nsecsElapsed() < interval_)
            return false;
        clock_.start();
        return true;
    }

    // How long until the next call is true (zero when it would be now).
    std::chrono::nanoseconds untilDue() const
    {
        if (!clock_.isValid())
            return std::chrono::nanoseconds(0);
        return std::chrono::nanoseconds(std::max<long long>(0, interval_ - clock_.nsecsElapsed()));
    }

    // The time between two refreshes of a screen refreshing `hertz` times a
    // second (60 when the screen does not tell).
    static std::chrono::nanoseconds refreshInterval(double hertz)
    {
        const double rate = hertz >= 1 ? hertz : 60;
        return std::chrono::nanoseconds(static_cast<long long>(1e9 / rate));
    }

private:
    const long long interval_;
    QElapsedTimer clock_;
};
