// The bitmaps of bmpsuite (beside the project, ../shared/testdata) against
// the pictures its author drew of how they should look: every bitmap of
// good/ and questionable/ that has such a picture decodes to exactly its
// pixels, by the viewer's read and by the grid's read at the bitmap's own
// size.  The table says which picture shows which bitmap, as the suite's own
// list of its files does (several bitmaps share one); where two pictures are
// given, they are the suite's two acceptable renderings of pixels the data
// leaves undefined (palette colour 0, "-0", or black, "-b").  Alpha is not
// compared: the program shows every picture without transparency.

#include "imaging/BmpReader.h"
#include "imaging/ReducedBmp.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

namespace {

const QString kSuite = QStringLiteral(ZELVORA_SHARED_TESTDATA "/bmpsuite/");

struct ReferenceCase {
    const char* bitmap;                   // under bmpsuite/
    std::vector<const char*> references;  // under bmpsuite/reference/, without ".png"
};

const ReferenceCase kCases[] = {
    {"good/pal1.bmp", {"pal1"}},
    {"good/pal1wb.bmp", {"pal1"}},
    {"good/pal1bg.bmp", {"pal1bg"}},
    {"good/pal4.bmp", {"pal4"}},
    {"good/pal4gs.bmp", {"pal4gs"}},
    {"good/pal4rle.bmp", {"pal4"}},
    {"good/pal8.bmp", {"pal8"}},
    {"good/pal8-0.bmp", {"pal8"}},
    {"good/pal8gs.bmp", {"pal8gs"}},
    {"good/pal8rle.bmp", {"pal8"}},
    {"good/pal8w126.bmp", {"pal8w126"}},
    {"good/pal8w125.bmp", {"pal8w125"}},
    {"good/pal8w124.bmp", {"pal8w124"}},
    {"good/pal8topdown.bmp", {"pal8"}},
    // The pixels as stored; "-v" is the picture stretched to square pixels.
    {"good/pal8nonsquare.bmp", {"pal8nonsquare-e"}},
    {"good/pal8os2.bmp", {"pal8"}},
    {"good/pal8v4.bmp", {"pal8"}},
    {"good/pal8v5.bmp", {"pal8"}},
    {"good/rgb16.bmp", {"rgb16"}},
    {"good/rgb16bfdef.bmp", {"rgb16"}},
    {"good/rgb16-565.bmp", {"rgb16-565"}},
    {"good/rgb16-565pal.bmp", {"rgb16-565"}},
    {"good/rgb24.bmp", {"rgb24"}},
    {"good/rgb24pal.bmp", {"rgb24"}},
    {"good/rgb32.bmp", {"rgb24"}},
    {"good/rgb32bfdef.bmp", {"rgb24"}},
    {"good/rgb32bf.bmp", {"rgb24"}},
    {"questionable/pal1p1.bmp", {"pal1p1"}},
    {"questionable/pal2.bmp", {"pal2"}},
    {"questionable/pal2color.bmp", {"pal2color"}},
    {"questionable/pal4rletrns.bmp", {"pal4rletrns-0", "pal4rletrns-b"}},
    {"questionable/pal4rlecut.bmp", {"pal4rlecut-0", "pal4rlecut-b"}},
    {"questionable/pal8rletrns.bmp", {"pal8rletrns-0", "pal8rletrns-b"}},
    {"questionable/pal8rlecut.bmp", {"pal8rlecut-0", "pal8rlecut-b"}},
    {"questionable/pal8offs.bmp", {"pal8"}},
    {"questionable/pal8oversizepal.bmp", {"pal8"}},
    {"questionable/pal8os2-sz.bmp", {"pal8"}},
    {"questionable/pal8os2-hs.bmp", {"pal8"}},
    {"questionable/pal8os2sp.bmp", {"pal8"}},
    {"questionable/pal8os2v2.bmp", {"pal8"}},
    {"questionable/pal8os2v2-16.bmp", {"pal8"}},
    {"questionable/pal8os2v2-sz.bmp", {"pal8"}},
    {"questionable/pal8os2v2-40sz.bmp", {"pal8"}},
    {"questionable/rgb24rle24.bmp", {"pal8"}},
    {"questionable/rgb16faketrns.bmp", {"rgb16"}},
    {"questionable/rgb16-231.bmp", {"rgb16-231"}},
    {"questionable/rgb16-3103.bmp", {"rgb16-3103"}},
    {"questionable/rgba16-4444.bmp", {"rgba16-4444"}},
    {"questionable/rgba16-5551.bmp", {"rgba16-5551"}},
    {"questionable/rgba16-1924.bmp", {"rgba16-1924"}},
    {"questionable/rgb24largepal.bmp", {"rgb24"}},
    {"questionable/rgb24prof.bmp", {"rgb24"}},
    {"questionable/rgb24lprof.bmp", {"rgb24"}},
    {"questionable/rgb32h52.bmp", {"rgb24"}},
    {"questionable/rgb32-xbgr.bmp", {"rgb24"}},
    {"questionable/rgb32fakealpha.bmp", {"rgb24"}},
    {"questionable/rgb32-7187.bmp", {"rgb32-7187"}},
    {"questionable/rgba32-1.bmp", {"rgba32"}},
    {"questionable/rgba32-2.bmp", {"rgba32"}},
    {"questionable/rgba32-1010102.bmp", {"rgba32-1010102"}},
    {"questionable/rgba32-81284.bmp", {"rgba32-81284"}},
    {"questionable/rgba32-61754.bmp", {"rgba32-61754"}},
    {"questionable/rgba32abf.bmp", {"rgba32"}},
    {"questionable/rgba32h56.bmp", {"rgba32"}},
    // In bad/, but drawn too: a 16-bit bitmap whose blue has no bits.
    {"bad/rgb16-880.bmp", {"rgb16-880"}},
};

bool suiteIsThere()
{
    return QDir(kSuite + QStringLiteral("reference")).exists();
}

// A reference picture, 8 bits a channel with its alpha (16-bit pictures
// rounded to 8 bits).
QImage reference(const QString& name)
{
    const QImage picture(kSuite + QStringLiteral("reference/") + name + QStringLiteral(".png"));
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// How many pixels of `decoded` differ from `drawn` in red, green or blue,
// and the first of them; empty when none does.  A pixel the picture shows
// fully transparent has no colour to compare.
std::string differences(const QImage& decoded, const QImage& drawn)
{
    if (decoded.size() != drawn.size())
        return "a picture of " + std::to_string(decoded.width()) + "x" + std::to_string(decoded.height());
    int count = 0;
    std::string first;
    for (int y = 0; y < decoded.height(); ++y) {
        const uchar* ours = decoded.constScanLine(y);
        const auto* theirs = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < decoded.width(); ++x) {
            const QRgb want = theirs[x];
            const int got[] = {ours[3 * x], ours[3 * x + 1], ours[3 * x + 2]};
            if (qAlpha(want) == 0 || (got[0] == qRed(want) && got[1] == qGreen(want) && got[2] == qBlue(want)))
                continue;
            if (count++ == 0) {
                first = " (first at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got[0])
                    + "," + std::to_string(got[1]) + "," + std::to_string(got[2]) + " against "
                    + std::to_string(qRed(want)) + "," + std::to_string(qGreen(want)) + ","
                    + std::to_string(qBlue(want)) + ")";
            }
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ" + first;
}

// The largest difference of a channel between `decoded` and `drawn`.
int largestDifference(const QImage& decoded, const QImage& drawn)
{
    int largest = 0;
    for (int y = 0; y < decoded.height(); ++y) {
        const uchar* ours = decoded.constScanLine(y);
        const auto* theirs = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < decoded.width(); ++x) {
            largest = std::max({largest, std::abs(ours[3 * x] - qRed(theirs[x])),
                                std::abs(ours[3 * x + 1] - qGreen(theirs[x])), std::abs(ours[3 * x + 2] - qBlue(theirs[x]))});
        }
    }
    return largest;
}

struct Decodings {
    DecodedPicture viewer;
    DecodedPicture grid;
};

Decodings decodeBoth(const QString& path)
{
    Decodings both;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    both.viewer = readBmp(file);
    QImage scratch;
    both.grid = readBmpReduced(file, [](QSize full) { return full; }, scratch);
    return both;
}

TEST(BmpSuiteReference, EveryDrawnBitmapDecodesToItsPicture)
{
    if (!suiteIsThere())
        GTEST_SKIP() << "the shared test pictures are not at " << kSuite.toStdString();
    for (const ReferenceCase& c : kCases) {
        SCOPED_TRACE(c.bitmap);
        const Decodings decoded = decodeBoth(kSuite + QLatin1String(c.bitmap));
        ASSERT_EQ(decoded.viewer.status, LoadStatus::Loaded) << decoded.viewer.problem.toStdString();
        ASSERT_EQ(decoded.grid.status, LoadStatus::Loaded) << decoded.grid.problem.toStdString();
        EXPECT_EQ(decoded.grid.image, decoded.viewer.image) << "the grid and the viewer differ";
        std::optional<const char*> matched;
        std::string report;
        for (const char* name : c.references) {
            const std::string found = differences(decoded.viewer.image, reference(QLatin1String(name)));
            if (found.empty()) {
                matched = name;
                break;
            }
            report += std::string(" ") + name + ": " + found + ";";
        }
        EXPECT_TRUE(matched.has_value()) << "matches no reference:" << report;
        if (matched)
            std::cout << "  " << c.bitmap << " = " << *matched << ".png\n";
    }
}

// The suite's bitmaps that do not show their drawn picture, each for its
// reason.
TEST(BmpSuiteReference, TheRestKeepAClearVerdict)
{
    if (!suiteIsThere())
        GTEST_SKIP() << "the shared test pictures are not at " << kSuite.toStdString();
    // Colour profiles are not applied (as for JPEG pictures): this one stores
    // red and green swapped and carries a profile that swaps them back.
    const Decodings swapped = decodeBoth(kSuite + QStringLiteral("questionable/rgb24prof2.bmp"));
    ASSERT_EQ(swapped.viewer.status, LoadStatus::Loaded);
    const QImage rgb24 = reference(QStringLiteral("rgb24"));
    QImage swappedBack = swapped.viewer.image;
    for (int y = 0; y < swappedBack.height(); ++y) {
        uchar* row = swappedBack.scanLine(y);
        for (int x = 0; x < swappedBack.width(); ++x)
            std::swap(row[3 * x], row[3 * x + 1]);
    }
    EXPECT_EQ(differences(swappedBack, rgb24), "");

    // Drawn only as the 8-bit picture its 11-bit channels were made from
    // (from the same finer colours): scaled exactly, they come within a level
    // of it, rounded twice.
    const Decodings wide = decodeBoth(kSuite + QStringLiteral("questionable/rgb32-111110.bmp"));
    ASSERT_EQ(wide.viewer.status, LoadStatus::Loaded);
    EXPECT_EQ(wide.grid.image, wide.viewer.image);
    EXPECT_EQ(largestDifference(wide.viewer.image, rgb24), 1);

    // Forms the program does not read.
    for (const char* refused : {"questionable/pal1huffmsb.bmp",  // OS/2 Huffman coding
                                "questionable/rgb24jpeg.bmp",    // JPEG inside
                                "questionable/rgb24png.bmp",     // PNG inside
                                "questionable/rgba64.bmp"}) {    // 64 bits per pixel
        SCOPED_TRACE(refused);
        const Decodings decoded = decodeBoth(kSuite + QLatin1String(refused));
        EXPECT_EQ(decoded.viewer.status, LoadStatus::NotDecodable);
        EXPECT_EQ(decoded.grid.status, LoadStatus::NotDecodable);
    }
}

} // namespace
