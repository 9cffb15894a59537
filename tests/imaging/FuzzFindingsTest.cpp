// Inputs the fuzzers once found failing (fuzz/findings/), kept as tests: each
// loads through the grid's and the viewer's paths to a consistent picture or
// a refusal, without a crash or an exception.

#include "imaging/BmpReader.h"
#include "imaging/JpegDecoder.h"
#include "imaging/ReducedBmp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

const QString kFindings = QStringLiteral(ZELVORA_FUZZ_FINDINGS);

QStringList findings(const QString& target)
{
    QStringList paths;
    const QDir folder(kFindings + QLatin1Char('/') + target);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

void expectConsistent(const DecodedPicture& decoded, const QString& path, bool pixelsExpected = true)
{
    SCOPED_TRACE(path.toStdString());
    if (decoded.status == LoadStatus::Loaded) {
        EXPECT_FALSE(decoded.fullSize.isEmpty());
        EXPECT_EQ(decoded.image.isNull(), !pixelsExpected);
    } else {
        EXPECT_TRUE(decoded.image.isNull());
        EXPECT_FALSE(decoded.problem.isEmpty());
    }
}

DecodedPicture decodeFile(const QString& path, const std::function<DecodedPicture(QIODevice&)>& decode)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return decode(file);
}

// What each kept bitmap must give, by the file's name.
const std::map<QString, LoadStatus> kBitmapVerdicts = {
    // 3071 x 7 pixels in OS/2 1.x fields, most rows missing, behind a header
    // size of 3071 bytes, which no bitmap has: refused.
    {QStringLiteral("os2-short-rows.bmp"), LoadStatus::NotDecodable},
    // 29 bytes declaring 4864 x 28596 pixels stored top down: refused at once.
    {QStringLiteral("os2-top-down-huge.bmp"), LoadStatus::NotDecodable},
};

TEST(FuzzFindings, Bitmaps)
{
    const QStringList kept = findings(QStringLiteral("bmp"));
    ASSERT_FALSE(kept.isEmpty()) << "no findings in " << kFindings.toStdString();
    for (const QString& path : kept) {
        const auto verdict = kBitmapVerdicts.find(QFileInfo(path).fileName());
        ASSERT_NE(verdict, kBitmapVerdicts.end()) << "no verdict for " << path.toStdString();
        EXPECT_EQ(decodeFile(path, [](QIODevice& d) { return readBmp(d); }).status, verdict->second)
            << path.toStdString();
        expectConsistent(decodeFile(path, [](QIODevice& d) { return readBmp(d); }), path);
        // Reduced as the grid fits it: a very wide bitmap to no rows, and
        // then to no pixels.
        QImage scratch;
        QSize reduced;
        const auto fit = [&reduced](QSize full) { return reduced = full.scaled(96, 72, Qt::KeepAspectRatio); };
        const DecodedPicture thumbnail
            = decodeFile(path, [&](QIODevice& d) { return readBmpReduced(d, fit, scratch); });
        expectConsistent(thumbnail, path, !reduced.isEmpty());
        if (!thumbnail.image.isNull())
            EXPECT_EQ(thumbnail.image.size(), reduced);
        BmpLayout layout;
        expectConsistent(decodeFile(path, [&layout](QIODevice& d) { return readBmpAsStored(d, layout); }), path);
    }
}

TEST(FuzzFindings, Jpegs)
{
    const QStringList kept = findings(QStringLiteral("jpeg"));
    if (kept.isEmpty())
        GTEST_SKIP() << "the JPEG fuzzer has found nothing to keep";
    for (const QString& path : kept) {
        expectConsistent(decodeFile(path, [](QIODevice& d) { return decodeJpeg(d); }), path);
        expectConsistent(
            decodeFile(path, [](QIODevice& d) { return decodeJpeg(d, DecodeOptions::covering({96, 72})); }), path);
    }
}

} // namespace
