// Every picture of the public BMP and JPEG test suites beside the project
// goes through the grid's loader and the viewer's, each file in a child
// process of its own: no crash, no hang (a file is given 10 seconds), memory
// bounded, and the same verdict both ways.
//
// JPEG: "not decodable" exactly where the library the program is built on
// (djpeg's libjpeg-turbo) rejects the file; where all the reference decoders
// of the manifest agree, the program agrees with them, sizes included.
//
// Bitmaps, read by the program's own decoder: every file that any reference
// decoder reads (ImageMagick or Qt's reader) is read, with the size those
// that read it agree on.  Of the files none of them reads, the program reads
// exactly the ones listed below, for the reasons given; the rest are not
// decodable.

#include "grid/ThumbnailLoad.h"
#include "imaging/Picture.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The bitmaps the program reads though no reference decoder does.
const std::set<QString> kBitmapsReadBeyondTheReferences = {
    QStringLiteral("bmpsuite/questionable/pal2.bmp"),             // 2 bits per pixel (Windows CE)
    QStringLiteral("bmpsuite/questionable/pal2color.bmp"),        // the same in colour
    QStringLiteral("bmpsuite/questionable/pal8oversizepal.bmp"),  // 300 colours: the first 256 serve
    QStringLiteral("bmpsuite/questionable/rgb24rle24.bmp"),       // OS/2's RLE24
    QStringLiteral("bmpsuite/questionable/rgba32abf.bmp"),        // alpha bit fields
};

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

// What a child process found loading one file both ways.
struct ChildReport {
    int viewerStatus = -1; // LoadStatus, or -1 when the load threw
    int gridStatus = -1;
    int width = 0; // the viewer's picture size
    int height = 0;
    int warnings = 0;
    bool viewerConsistent = false; // pixels of the reported size, RGB888
    bool gridConsistent = false;   // the thumbnail as the grid fits it
    double viewerMs = 0;
    double gridMs = 0;
    long peakGrowthKB = 0; // the peak resident memory above what the child started with
};

long peakResidentKB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

ChildReport loadBothWays(const QString& path)
{
    const long startKB = peakResidentKB();
    ChildReport report;
    QElapsedTimer timer;
    timer.start();
    Picture picture;
    try {
        report.viewerStatus = int(picture.load(path));
    } catch (const std::exception&) {
        report.viewerStatus = -1;
    }
    report.viewerMs = double(timer.nsecsElapsed()) / 1e6;
    report.width = picture.width();
    report.height = picture.height();
    report.warnings = picture.warnings();
    report.viewerConsistent = picture.isEmpty()
        ? picture.image().isNull()
        : picture.image().size() == picture.size() && picture.image().format() == QImage::Format_RGB888
            && picture.kind() == Picture::kindForFile(path);

    const QFileInfo file(path);
    ThumbnailRequest request;
    request.fileName = file.fileName();
    request.currentDir = file.absolutePath() + QLatin1Char('/');
    request.imageSize = 96;
    timer.restart();
    const ThumbnailPicture thumbnail = loadThumbnail(request);
    report.gridMs = double(timer.nsecsElapsed()) / 1e6;
    report.gridStatus = thumbnail.error ? -1 : int(thumbnail.status);
    if (thumbnail.status == LoadStatus::Loaded) {
        // The longer side fills the 96-pixel area; a picture so narrow that
        // its shorter side comes to no pixel has no thumbnail pixels.
        const qint64 longer = std::max(thumbnail.fullSize.width(), thumbnail.fullSize.height());
        const qint64 shorter = std::min(thumbnail.fullSize.width(), thumbnail.fullSize.height());
        const bool noPixels = shorter * 96 / longer == 0;
        report.gridConsistent = thumbnail.fullSize == picture.size()
            && (noPixels ? thumbnail.reduced.isNull()
                         : thumbnail.reduced.format() == QImage::Format_RGB888
                       && std::max(thumbnail.reduced.width(), thumbnail.reduced.height()) == 96);
    } else {
        report.gridConsistent = thumbnail.reduced.isNull();
    }
    report.peakGrowthKB = peakResidentKB() - startKB;
    return report;
}

struct FileResult {
    ChildReport report;
    bool finished = false; // exited normally after reporting
    bool hung = false;     // killed after kSecondsPerFile
    QString failure;       // how the child ended otherwise
};

constexpr int kSecondsPerFile = 10;

FileResult loadInChild(const QString& path)
{
    FileResult result;
    int channel[2];
    if (::pipe(channel) != 0)
        return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const ChildReport report = loadBothWays(path);
        const bool written = ::write(channel[1], &report, sizeof report) == ssize_t(sizeof report);
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        result.failure = QStringLiteral("fork failed");
        return result;
    }
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR))
            break;
        if (timer.elapsed() > kSecondsPerFile * 1000) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            result.hung = true;
            break;
        }
        ::usleep(2000);
    }
    // The child has ended (and its end of the pipe with it), so this read
    // cannot wait.
    ChildReport report;
    const bool read = ::read(channel[0], &report, sizeof report) == ssize_t(sizeof report);
    ::close(channel[0]);
    result.finished = !result.hung && read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (read)
        result.report = report;
    if (!result.finished && !result.hung)
        result.failure = WIFSIGNALED(status) ? QStringLiteral("killed by signal %1").arg(WTERMSIG(status))
                                             : QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
    return result;
}

// What a file may take above the process it is loaded in: 32 MB, and 10 bytes
// a pixel of a picture that loads (the reader's pixels, the program's RGB
// copy, the thumbnail).  A refused file gets the 32 MB only, whatever it
// claims.
double memoryBoundMB(const ChildReport& report)
{
    const bool loaded = report.viewerStatus == int(LoadStatus::Loaded);
    return 32.0 + (loaded ? 10.0 * report.width * report.height / (1024.0 * 1024.0) : 0.0);
}

struct Worst {
    double value = 0;
    QString file;
    void note(double v, const QString& f)
    {
        if (v >= value) {
            value = v;
            file = f;
        }
    }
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

    int pictures = 0, loaded = 0, refused = 0, unchecked = 0;
    Worst viewerTime, gridTime, memory;
    for (const QString& path : files) {
        const QString relative = QDir(kSuites).relativeFilePath(path);
        SCOPED_TRACE(relative.toStdString());
        const std::optional<Picture::Kind> kind = Picture::kindForFile(path);
        if (!kind)
            continue; // not a picture by its name
        ++pictures;

        const FileResult result = loadInChild(path);
        EXPECT_FALSE(result.hung) << "still loading after " << kSecondsPerFile << " s";
        EXPECT_TRUE(result.hung || result.finished) << "the child crashed: " << result.failure.toStdString();
        if (!result.finished)
            continue;
        const ChildReport& report = result.report;
        EXPECT_NE(report.viewerStatus, -1) << "the viewer's load threw";
        EXPECT_NE(report.gridStatus, -1) << "the grid's load threw";
        EXPECT_EQ(report.gridStatus, report.viewerStatus) << "the grid and the viewer disagree";
        EXPECT_TRUE(report.viewerConsistent);
        EXPECT_TRUE(report.gridConsistent);
        const double growthMB = double(report.peakGrowthKB) / 1024.0;
        EXPECT_LE(growthMB, memoryBoundMB(report));
        viewerTime.note(report.viewerMs, relative);
        gridTime.note(report.gridMs, relative);
        memory.note(growthMB, relative);
        const bool decodes = report.viewerStatus == int(LoadStatus::Loaded);
        (decodes ? loaded : refused)++;

        const auto found = manifest.find(relative);
        if (found == manifest.end()) {
            ADD_FAILURE() << "not in manifest.tsv";
            continue;
        }
        const ManifestEntry& entry = found->second;
        if (*kind == Picture::Kind::Bitmap) {
            const bool anyReads = entry.identify.decodes || entry.qt.decodes;
            const bool readBeyond = kBitmapsReadBeyondTheReferences.count(relative) > 0;
            EXPECT_EQ(decodes, anyReads || readBeyond)
                << (anyReads ? "a reference decoder reads it" : readBeyond ? "listed as read" : "no reference reads it");
            std::vector<QSize> sizes;
            for (const Verdict& v : {entry.identify, entry.qt}) {
                if (v.decodes && v.size)
                    sizes.push_back(*v.size);
            }
            const bool sizesAgree = !sizes.empty()
                && std::all_of(sizes.begin(), sizes.end(), [&sizes](QSize size) { return size == sizes.front(); });
            if (decodes && sizesAgree)
                EXPECT_EQ(QSize(report.width, report.height), sizes.front());
            if (anyReads && !(entry.identify.decodes && entry.qt.decodes))
                ++unchecked;
            continue;
        }
        // The library the program is built on has the last word.
        ASSERT_TRUE(entry.djpeg) << "no djpeg verdict";
        EXPECT_EQ(decodes, entry.djpeg->decodes) << "djpeg " << (entry.djpeg->decodes ? "decodes" : "refuses");
        if (decodes)
            EXPECT_EQ(report.warnings > 0, entry.djpegWarned) << "warnings: " << report.warnings;
        switch (agreementOf(entry, *kind)) {
        case Agreement::Decodes:
            EXPECT_TRUE(decodes);
            if (const std::optional<QSize> size = agreedSize(entry); size && decodes)
                EXPECT_EQ(QSize(report.width, report.height), *size);
            break;
        case Agreement::Refuses:
            EXPECT_FALSE(decodes);
            break;
        case Agreement::Disagree:
            ++unchecked;
            break;
        }
    }
    std::cout << "  " << suite.toStdString() << ": " << pictures << " pictures, " << loaded << " loaded, " << refused
              << " not decodable (" << unchecked << " where the references disagree among themselves)\n"
              << "    slowest viewer load " << viewerTime.value << " ms (" << viewerTime.file.toStdString()
              << "), slowest grid load " << gridTime.value << " ms (" << gridTime.file.toStdString()
              << "), most memory " << memory.value << " MB (" << memory.file.toStdString() << ")\n";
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
