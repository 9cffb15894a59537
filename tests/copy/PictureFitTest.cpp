#include "copy/PictureFit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    QSize picture;
    int MaxDots;
    QSize fitted;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.picture.width() << "x" << c.picture.height() << " at " << c.MaxDots;
}

class PictureFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFitTest, FitsTheLongerSideToMaxDots)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(fitPicture(c.picture, c.MaxDots), c.fitted);
}

// The table of fitting examples: a landscape side loses a pixel where the
// exact value is whole (640 x 480 at 200), the portrait branch does not; a
// square takes the portrait branch; small pictures are enlarged.
INSTANTIATE_TEST_SUITE_P(
    Examples, PictureFitTest,
    ::testing::Values(FitCase{{640, 480}, 150, {150, 112}}, FitCase{{640, 480}, 200, {200, 149}},
                      FitCase{{480, 640}, 200, {150, 200}}, FitCase{{320, 240}, 80, {80, 59}},
                      FitCase{{240, 320}, 80, {60, 80}}, FitCase{{1200, 900}, 120, {120, 89}},
                      FitCase{{300, 200}, 150, {150, 100}}, FitCase{{100, 100}, 150, {150, 150}},
                      FitCase{{40, 30}, 150, {150, 112}},
                      // More than MaxDots times wider or higher: a side of one pixel.
                      FitCase{{1000, 1}, 150, {150, 1}}, FitCase{{1, 1000}, 150, {1, 150}}));

TEST(RatioOf40Bits, KeepsFortySignificantBits)
{
    // 4 / 3 = 1.0101...b: forty significant bits are 1 and 39 after the
    // point, 4 / 3 * 2^39 = 733007751850.67, and what follows is more than
    // a half: 733007751851 * 2^-39, a little above 4 / 3 (which is why
    // 640 x 480 at 200 comes out 149 high).
    EXPECT_EQ(ratioOf40Bits(4, 3), 733007751851.0L / 549755813888.0L);
    // 2 / 3 = 0.10101...b: 2 / 3 * 2^40 = 733007751850.67 -> ...851 * 2^-40.
    EXPECT_EQ(ratioOf40Bits(2, 3), 733007751851.0L / 1099511627776.0L);
    // Exact quotients stay exact.
    EXPECT_EQ(ratioOf40Bits(3, 4), 0.75L);
    EXPECT_EQ(ratioOf40Bits(640, 1), 640.0L);
}

} // namespace
