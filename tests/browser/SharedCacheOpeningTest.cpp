// The shared thumbnail cache as the user meets it through the main window:
// a folder's entries are written after it has opened, opening another folder
// stops that writing (leaving complete entries only), and re-opening the
// folder shows its pictures from the entries.
//
// Entries are checked against names worked out here from URIs spelled out
// by hand, and read with Qt's own PNG reader.

#include "grid/ThumbnailEntryWriter.h"
#include "imaging/JpegEncoder.h"
#include "support/CacheHome.h"
#include "support/MainWindowTest.h"
#include "support/StringPrinting.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// 2020-01-01 12:00:00 UTC: long settled.
constexpr qint64 kOldTime = 1577880000;

QString md5Name(const QByteArray& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
}

bool isRed(QColor c)
{
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}
bool isBlue(QColor c)
{
    return c.red() < 60 && c.green() < 90 && c.blue() > 180;
}

class SharedCacheOpeningTest : public MainWindowTest {
protected:
    // `count` red 1024 x 768 pictures p0.jpg ... in `folder`, dated kOldTime;
    // the names of their large entries (1024 x 768 decodes at 2/8 for a
    // 132 x 99 cell: 256 x 192, a whole large entry).
    QStringList redPictures(const TempFolder& folder, int count) const
    {
        const QByteArray picture = encodeJpeg(redImage(), 90, false);
        QStringList entries;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            QFile file(folder.write(name, picture));
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            EXPECT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(kOldTime, Qt::UTC),
                                         QFileDevice::FileModificationTime));
            entries << QStringLiteral("thumbnails/large/") +
                    md5Name("file://" + folder.path().toUtf8() + name.toLatin1());
        }
        entries.sort();
        return entries;
    }

    static QImage redImage()
    {
        QImage image(1024, 768, QImage::Format_RGB888);
        image.fill(QColor(230, 20, 20));
        return image;
    }

    void open(const TempFolder& folder)
    {
        main->folder.CurrentDir = folder.path();
        main->DisplayImage(1);
    }

    // Every file of the cache is a complete, valid entry under its final name.
    void expectOnlyCompleteEntries() const
    {
        for (const QString& file : home.files()) {
            SCOPED_TRACE(file.toStdString());
            ASSERT_TRUE(file.startsWith(QStringLiteral("thumbnails/large/")));
            ASSERT_TRUE(file.endsWith(QStringLiteral(".png")));
            QImageReader reader(home.thumbnails() + file.mid(int(std::strlen("thumbnails/"))), "png");
            const QImage read = reader.read();
            ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
            EXPECT_EQ(read.size(), QSize(256, 192));
            EXPECT_TRUE(isRed(read.pixelColor(128, 96)));
        }
    }

    CacheHome home;
    TempFolder other;
};

// Opening another folder right after one stops the writing of the first
// one's entries: after the second opening only the entries the writer had
// finished are there, each complete; the second folder's are written.  The
// first folder opened again is cached in full.
TEST_F(SharedCacheOpeningTest, OpeningAnotherFolderStopsTheWritingOfTheLast)
{
    constexpr int kPictures = 80;
    const QStringList first = redPictures(pictures, kPictures);
    const QStringList second = redPictures(other, 1);

    open(pictures);
    ASSERT_EQ(main->shown.count(), kPictures);
    open(other);
    ASSERT_EQ(main->shown.count(), 1);
    thumbnailEntries::waitUntilWritten();

    QStringList written = home.files();
    EXPECT_TRUE(written.contains(second.front()));
    written.removeAll(second.front());
    EXPECT_LT(written.size(), kPictures);
    for (const QString& entry : written)
        EXPECT_TRUE(first.contains(entry)) << entry.toStdString();
    expectOnlyCompleteEntries();

    // Opened again, the first folder notes what it misses.
    open(pictures);
    thumbnailEntries::waitUntilWritten();
    QStringList all = first + second;
    all.sort();
    EXPECT_EQ(home.files(), all);
    expectOnlyCompleteEntries();
}

// Re-opened once its entries are written, a folder shows them instead of
// decoding its pictures: the entries, painted blue here, come up blue.
TEST_F(SharedCacheOpeningTest, ReopeningShowsTheEntries)
{
    const QStringList entries = redPictures(pictures, 5);
    open(pictures);
    ASSERT_EQ(main->shown.count(), 5);
    EXPECT_TRUE(isRed(main->shown.cell(1).bitmap.image().pixelColor(10, 10)));
    thumbnailEntries::waitUntilWritten();
    ASSERT_EQ(home.files(), entries);

    for (const QString& entry : entries) {
        const QString path = home.thumbnails() + entry.mid(int(std::strlen("thumbnails/")));
        QImage image(path);  // keeps its text chunks: still valid for its picture
        ASSERT_FALSE(image.isNull());
        image.fill(QColor(10, 40, 220));
        ASSERT_TRUE(image.save(path, "png"));
    }
    open(pictures);
    ASSERT_EQ(main->shown.count(), 5);
    for (int N = 1; N <= 5; ++N) {
        const QImage cell = main->shown.cell(N).bitmap.image();
        EXPECT_EQ(cell.size(), QSize(132, 99));
        EXPECT_TRUE(isBlue(cell.pixelColor(66, 50))) << N;
    }
}

} // namespace
