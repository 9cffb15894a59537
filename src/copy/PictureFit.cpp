#include "copy/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

long double ratioOf40Bits(int width, int height)
{
    // q = width * 2^k / height with 2^39 <= q < 2^40: the quotient's 40
    // significant bits, found with whole numbers so that nothing is rounded
    // twice.  width / height < 2^31, so the quotient is only ever scaled up.
    const unsigned __int128 denominator = std::uint64_t(height);
    constexpr unsigned __int128 low = static_cast<unsigned __int128>(1) << 39;
    unsigned __int128 numerator = std::uint64_t(width);
    int k = 0;
    while (numerator / denominator < low) {
        numerator <<= 1;
        ++k;
    }
    std::uint64_t q = std::uint64_t(numerator / denominator);
    if (2 * (numerator % denominator) >= denominator)   // halves away from zero
        ++q;
    return std::ldexp(static_cast<long double>(q), -k);
}

QSize fitPicture(QSize picture, int MaxDots)
{
    const long double ratio = ratioOf40Bits(picture.width(), picture.height());
    const long double dots = MaxDots;
    QSize fitted;
    if (picture.width() > picture.height()) {
        const long double reciprocal = 1.0L / ratio;
        fitted = QSize(MaxDots, int(std::trunc(reciprocal * dots)));
    } else {
        fitted = QSize(int(std::trunc(ratio * dots)), MaxDots);
    }
    // A picture more than MaxDots times wider than high (or the reverse)
    // keeps a side of one pixel.
    return QSize(std::max(1, fitted.width()), std::max(1, fitted.height()));
}
