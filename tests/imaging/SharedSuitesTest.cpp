// Every picture of the public BMP and JPEG test suites beside the project
// loads without a crash, a hang or a read error, and where the reference
// decoders recorded in the suites' manifest agree, the program agrees with
// them.

#include "imaging/JpegScale.h"
#include "imaging/Picture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>

namespace {

const QString kSuites = QStringLiteral(ZELVORA_SHARED_TESTDATA);

// One reference decoder's verdict: a size, or not decodable.
struct Verdict {
    bool decodes = false;
    std::optional<QSize> size; // when the reference reported one
};

// A line of manifest.tsv.  Columns: path, size, magic, identify,
// identify_warnings, djpeg, qt6_qimagereader, qt6_warnings.  identify and
// the Qt reader give "WxH ..." or "error: ..."; djpeg gives "ok",
// "warning: ...", "error: ..." or "n/a" for files that are not JPEG.
struct ManifestEntry {
    Verdict identify;
    std::optional<Verdict> djpeg; // absent: "n/a"
    bool djpegWarned = false;
    Verdict qt;
};

Verdict sizeVerdict(const QString& text)
{
    // "127x64 bmp" and the like; anything else ("error: ...") is a refusal.
    const QString size = text.section(QLatin1Char(' '), 0, 0);
    const qsizetype x = size.indexOf(QLatin1Char('x'));
    bool widthOk = false;
    bool heightOk = false;
    const int width = size.left(x).toInt(&widthOk);
    const int height = size.mid(x + 1).toInt(&heightOk);
    if (x <= 0 || !widthOk || !heightOk)
        return {};
    return {true, QSize(width, height)};
}

std::map<QString, ManifestEntry> readManifest()
{
    std::map<QString, ManifestEntry> manifest;
    QFile file(kSuites + QStringLiteral("/manifest.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return manifest;
    QTextStream in(&file);
    const QStringList header = in.readLine().split(QLatin1Char('\t'));
    EXPECT_EQ(header.value(3), QStringLiteral("identify"));
    EXPECT_EQ(header.value(5), QStringLiteral("djpeg"));
    EXPECT_EQ(header.value(6), QStringLiteral("qt6_qimagereader"));
    while (!in.atEnd()) {
        const QStringList columns = in.readLine().split(QLatin1Char('\t'));
        if (columns.size() < 7)
            continue;
        ManifestEntry entry;
        entry.identify = sizeVerdict(columns[3]);
        entry.qt = sizeVerdict(columns[6]);
        const QString djpeg = columns[5];
        if (djpeg != QStringLiteral("n/a")) {
            entry.djpeg = Verdict{djpeg == QStringLiteral("ok") || djpeg.startsWith(QStringLiteral("warning")), {}};
            entry.djpegWarned = djpeg.startsWith(QStringLiteral("warning"));
        }
        manifest[columns[0]] = entry;
    }
    return manifest;
}

// What the references say about one file: decodable (with a size when the
// references that report one agree on it), not decodable, or no agreement.
enum class Agreement { Decodes, Refuses, Disagree };

Agreement agreementOf(const ManifestEntry& entry, Picture::Kind kind)
{
    std::vector<Verdict> verdicts;
    if (kind == Picture::Kind::Jpeg && entry.djpeg) {
        // The program decodes JPEG with the same library as djpeg: what djpeg
        // decodes must decode, whatever the others say.
        if (entry.djpeg->decodes)
            return Agreement::Decodes;
        verdicts.push_back(*entry.djpeg);
    }
    verdicts.push_back(entry.identify);
    verdicts.push_back(entry.qt);
    const bool allDecode = std::all_of(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.decodes; });
    const bool noneDecodes = std::none_of(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.decodes; });
    return allDecode ? Agreement::Decodes : noneDecodes ? Agreement::Refuses : Agreement::Disagree;
}

std::optional<QSize> agreedSize(const ManifestEntry& entry)
{
    std::optional<QSize> size;
    for (const Verdict& v : {entry.identify, entry.qt}) {
        if (!v.size)
            continue;
        if (size && *size != *v.size)
            return std::nullopt;
        size = v.size;
    }
    return size;
}

struct SuiteCounts {
    int files = 0;
    int loaded = 0;
    int notDecodable = 0;
    int checked = 0;
    int unchecked = 0;
};

void sweep(const QString& suite)
{
    if (!QDir(kSuites).exists())
        GTEST_SKIP() << "the shared test pictures are not at " << kSuites.toStdString();
    const std::map<QString, ManifestEntry> manifest = readManifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest.tsv in " << kSuites.toStdString();

    QStringList files;
    QDirIterator it(kSuites + QLatin1Char('/') + suite, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    ASSERT_FALSE(files.isEmpty()) << "no files in " << suite.toStdString();

    SuiteCounts counts;
    for (const QString& path : files) {
        const QString relative = QDir(kSuites).relativeFilePath(path);
        SCOPED_TRACE(relative.toStdString());
        const std::optional<Picture::Kind> kind = Picture::kindForFile(path);
        if (!kind)
            continue; // not a picture by its name
        ++counts.files;

        Picture picture;
        LoadStatus status = LoadStatus::NotDecodable;
        try {
            status = picture.load(path);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "threw: " << error.what();
            continue;
        }
        (status == LoadStatus::Loaded ? counts.loaded : counts.notDecodable)++;
        if (status == LoadStatus::Loaded) {
            EXPECT_EQ(picture.kind(), *kind);
            EXPECT_EQ(picture.image().size(), picture.size());
            EXPECT_EQ(picture.image().format(), QImage::Format_RGB888);
        }

        // A thumbnail-sized decode gives the same verdict and full size.
        if (*kind == Picture::Kind::Jpeg) {
            Picture small;
            EXPECT_EQ(small.load(path, DecodeOptions::covering({16, 16})), status);
            EXPECT_EQ(small.size(), picture.size());
            if (status == LoadStatus::Loaded)
                EXPECT_EQ(small.image().size(), jpegScaledSize(picture.size(), small.scaleEighths()));
        }

        const auto found = manifest.find(relative);
        if (found == manifest.end()) {
            ADD_FAILURE() << "not in manifest.tsv";
            continue;
        }
        const ManifestEntry& entry = found->second;
        switch (agreementOf(entry, *kind)) {
        case Agreement::Decodes:
            ++counts.checked;
            EXPECT_EQ(status, LoadStatus::Loaded) << picture.problem().toStdString();
            if (const std::optional<QSize> size = agreedSize(entry); size && status == LoadStatus::Loaded)
                EXPECT_EQ(picture.size(), *size);
            if (*kind == Picture::Kind::Jpeg && entry.djpeg)
                EXPECT_EQ(picture.warnings() > 0, entry.djpegWarned) << "warnings: " << picture.warnings();
            break;
        case Agreement::Refuses:
            ++counts.checked;
            EXPECT_EQ(status, LoadStatus::NotDecodable);
            break;
        case Agreement::Disagree:
            ++counts.unchecked;
            std::cout << "  [references disagree] " << relative.toStdString() << ": "
                      << (status == LoadStatus::Loaded ? "loaded" : "not decodable")
                      << (entry.qt.decodes ? " (Qt decodes" : " (Qt refuses")
                      << (entry.identify.decodes ? ", identify decodes)" : ", identify refuses)") << '\n';
            break;
        }
    }
    std::cout << "  " << suite.toStdString() << ": " << counts.files << " pictures, " << counts.loaded
              << " loaded, " << counts.notDecodable << " not decodable; " << counts.checked
              << " checked against the references, " << counts.unchecked << " where they disagree\n";
}

TEST(SharedSuites, Bmpsuite)
{
    sweep(QStringLiteral("bmpsuite"));
}

TEST(SharedSuites, LibjpegTurbo)
{
    sweep(QStringLiteral("libjpeg-turbo"));
}

TEST(SharedSuites, Pillow)
{
    sweep(QStringLiteral("pillow"));
}

// The CMYK sample is the same photograph as the RGB sample.
TEST(SharedSuites, CmykSampleLooksLikeTheRgbSample)
{
    const QString folder = kSuites + QStringLiteral("/pillow/jpeg/");
    if (!QFile::exists(folder + QStringLiteral("pil_sample_cmyk.jpg")))
        GTEST_SKIP() << "the shared test pictures are not at " << kSuites.toStdString();
    Picture cmyk;
    Picture rgb;
    ASSERT_EQ(cmyk.load(folder + QStringLiteral("pil_sample_cmyk.jpg")), LoadStatus::Loaded);
    ASSERT_EQ(rgb.load(folder + QStringLiteral("pil_sample_rgb.jpg")), LoadStatus::Loaded);
    ASSERT_EQ(cmyk.size(), rgb.size());
    double total = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* a = cmyk.image().constScanLine(y);
        const uchar* b = rgb.image().constScanLine(y);
        for (int i = 0; i < 3 * rgb.width(); ++i)
            total += std::abs(int(a[i]) - int(b[i]));
    }
    EXPECT_LT(total / (3.0 * rgb.width() * rgb.height()), 8.0);
}

} // namespace
