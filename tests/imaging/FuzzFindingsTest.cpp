// Inputs the fuzzers once found failing (fuzz/findings/), kept as tests: each
// loads through the grid's and the viewer's paths to a consistent picture or
// a refusal, without a crash or an exception.

#include "imaging/BmpReader.h"
#include "imaging/JpegDecoder.h"
#include "imaging/ReducedBmp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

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

TEST(FuzzFindings, Bitmaps)
{
    for (const QString& path : findings(QStringLiteral("bmp"))) {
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
        int bits = 0;
        expectConsistent(decodeFile(path, [&bits](QIODevice& d) { return readBmpAsStored(d, bits); }), path);
    }
}

TEST(FuzzFindings, Jpegs)
{
    for (const QString& path : findings(QStringLiteral("jpeg"))) {
        expectConsistent(decodeFile(path, [](QIODevice& d) { return decodeJpeg(d); }), path);
        expectConsistent(
            decodeFile(path, [](QIODevice& d) { return decodeJpeg(d, DecodeOptions::covering({96, 72})); }), path);
    }
}

} // namespace
