/*
 * Checks that a frame pacer grants the first frame at once and then counts down the interval to
 * the next.
 */
#include "grid/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(FramePacer, TellsHowLongUntilTheNextFrame)
{
    FramePacer hourly(1h);
    EXPECT_EQ(hourly.untilDue(), 0ns);  // the first call is a frame
    // untilDue() left the frame unclaimed; due() takes it.
    EXPECT_TRUE(hourly.due());
    EXPECT_FALSE(hourly.due());
    EXPECT_GT(hourly.untilDue(), 59min);
    EXPECT_LE(hourly.untilDue(), 1h);

    FramePacer always(0ns);
    EXPECT_TRUE(always.due());
    EXPECT_EQ(always.untilDue(), 0ns);
    EXPECT_TRUE(always.due());
}

TEST(FramePacer, RefreshIntervalOfTheScreen)
{
    EXPECT_EQ(FramePacer::refreshInterval(50), 20ms);
    // Fractions are cut: 1,000,000,000 / 60 = 16,666,666.67.
    EXPECT_EQ(FramePacer::refreshInterval(0), 16'666'666ns);  // 60 Hz when the screen does not tell
    EXPECT_EQ(FramePacer::refreshInterval(120), 8'333'333ns);
}

} // namespace
