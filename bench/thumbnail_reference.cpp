// The reference the grid build is measured against: the least work that
// makes the same thumbnails, on the same number of threads, with no window.
//
//   JPEG:   the whole file read into memory, libjpeg-turbo's header read,
//           decoding at the smallest DCT scale that covers the fitted
//           picture size, then reducing to that size by dropping rows and
//           columns.  Each thread reads every file into the same buffer and
//           decodes every picture into the same pixels, so no time goes into
//           allocating and faulting in fresh memory;
//   bitmap: the header read, then only the rows the reduction to the fitted
//           size keeps, one positional read each into a buffer the thread
//           reuses, and the kept columns copied out of them (uncompressed
//           24-bit bitmaps, as bench/run's folder holds).  With --batched
//           all kept rows of a picture are read with one readFileRanges()
//           call, as the program reads them.
//
// The threads take the files of the folder (sorted by name) one by one.  The
// thumbnails are dropped as soon as they are made.
//
//   thumbnail_reference [--batched] <folder> [threads, 2] [picture area side, 132]
//
// Prints one line: key=value pairs bench/run reads.

#include "ProcessMemory.h"

#include "grid/GridLayout.h"
#include "imaging/FileRanges.h"
#include "imaging/JpegErrorManager.h"
#include "imaging/JpegScale.h"
#include "imaging/NearestScale.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Session {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors;
    bool created = false;
    ~Session()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// What a thread reuses from one picture to the next.
struct Buffers {
    QByteArray file;
    std::vector<unsigned char> pixels;
};

bool decodeJpeg(Session& session, const QByteArray& bytes, qint64 length, int side, Buffers& buffers,
                QImage& thumbnail)
{
    j_decompress_ptr cinfo = &session.cinfo;
    cinfo->err = initJpegErrorManager(session.errors);
    if (setjmp(session.errors.jump))
        return false;
    session.created = true;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)length);
    jpeg_read_header(cinfo, TRUE);
    const QSize full(int(cinfo->image_width), int(cinfo->image_height));
    const QSize fitted = fittedPictureSize(full, side);
    cinfo->out_color_space = JCS_RGB;
    cinfo->scale_num = unsigned(jpegScaleToCover(full, fitted));
    cinfo->scale_denom = 8;
    jpeg_start_decompress(cinfo);
    const int width = int(cinfo->output_width);
    const int height = int(cinfo->output_height);
    const qsizetype rowBytes = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    if (buffers.pixels.size() < size_t(rowBytes * height))
        buffers.pixels.resize(size_t(rowBytes * height));
    QImage decoded(buffers.pixels.data(), width, height, rowBytes, QImage::Format_RGB888);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = buffers.pixels.data() + rowBytes * qsizetype(cinfo->output_scanline);
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    thumbnail = scaleNearest(decoded, fitted);
    return true;
}

std::uint32_t little32(const uchar* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16
        | std::uint32_t(at[3]) << 24;
}

// Positional reads of the kept rows: on this machine several times faster
// than mapping the file and touching the same rows (the page faults cost
// more than the copies).
bool batchedRows = false;

bool bitmapThumbnail(const QString& path, int side, Buffers& buffers)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    uchar header[54];
    bool made = false;
    if (::pread(fd, header, sizeof header, 0) == qint64(sizeof header) && little32(header + 14) == 40
        && header[28] == 24 && little32(header + 30) == 0) {
        const std::uint32_t offset = little32(header + 10);
        const int width = int(little32(header + 18));
        const int storedHeight = int(little32(header + 22));
        const int height = std::abs(storedHeight);
        const qint64 rowBytes = (qint64(width) * 3 + 3) & ~qint64(3);
        const QSize fitted = fittedPictureSize({width, height}, side);
        QImage thumbnail(fitted, QImage::Format_RGB888);
        const qint64 buffered = batchedRows ? rowBytes * fitted.height() : rowBytes;
        if (buffers.pixels.size() < size_t(buffered))
            buffers.pixels.resize(size_t(buffered));
        made = width > 0 && height > 0 && !thumbnail.isNull();
        const auto storedAt = [&](int y) {
            const int row = nearestSourceIndex(y, height, fitted.height());
            return offset + rowBytes * (storedHeight > 0 ? height - 1 - row : row);
        };
        if (made && batchedRows) {
            std::vector<FileRange> ranges;
            for (int y = 0; y < fitted.height(); ++y)
                ranges.push_back(FileRange{storedAt(y), rowBytes, buffers.pixels.data() + y * rowBytes});
            made = readFileRanges(fd, ranges).outcome == RangesRead::Outcome::Whole;
        }
        for (int y = 0; made && y < fitted.height(); ++y) {
            const uchar* source = buffers.pixels.data();
            if (batchedRows)
                source += y * rowBytes;
            else
                made = ::pread(fd, buffers.pixels.data(), size_t(rowBytes), off_t(storedAt(y))) == rowBytes;
            uchar* target = thumbnail.scanLine(y);
            for (int x = 0; made && x < fitted.width(); ++x) {
                const uchar* pixel = source + qint64(nearestSourceIndex(x, width, fitted.width())) * 3;
                target[0] = pixel[2];
                target[1] = pixel[1];
                target[2] = pixel[0];
                target += 3;
            }
        }
    }
    ::close(fd);
    return made;
}

bool thumbnailOf(const QString& path, int side, Buffers& buffers)
{
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return bitmapThumbnail(path, side, buffers);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const qint64 length = file.size();
    if (buffers.file.size() < length)
        buffers.file.resize(length);
    if (file.read(buffers.file.data(), length) != length)
        return false;
    auto session = std::make_unique<Session>();
    QImage thumbnail;
    return decodeJpeg(*session, buffers.file, length, side, buffers, thumbnail) && !thumbnail.isNull();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--batched") == 0) {
        batchedRows = true;
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: thumbnail_reference [--batched] <folder> [threads] [side]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int threads = argc > 2 ? std::atoi(argv[2]) : 2;
    const int side = argc > 3 ? std::atoi(argv[3]) : 132;
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}, QDir::Files,
                                                QDir::Name))
        files << folder.filePath(name);
    const long long startKB = peakResidentKB();

    std::atomic<int> next{0};
    std::atomic<int> made{0};
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            Buffers buffers;
            for (int i = next++; i < files.size(); i = next++) {
                if (thumbnailOf(files[i], side, buffers))
                    ++made;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("pictures=%d ms=%.1f start_kb=%lld peak_kb=%lld\n", made.load(), ms, startKB, peakResidentKB());
    return made == files.size() ? 0 : 1;
}
