/*
 * Makes 32 x 32 icons from picture files and reads them back as images to check their pixels. The
 * first tests call CreateIcon directly with a source and a target folder; the last reaches the
 * same work through CopyEngine in MakeIcons mode, with the answers to its questions queued in
 * ScriptedDialogs beforehand.
 */
#include "copy/CopyEngine.h"
#include "copy/CopyModes.h"
#include "copy/IconMaking.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/PictureFileErrors.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

// Icons made from the pictures of the shown folder.
namespace {

// 640 x 480: red on the left half and blue on the right, each lighter in
// the top quarter.
QImage quarters()
{
    // The colours change at column 320 and row 120, both of which fall on the edge of an icon
    // pixel, so no icon pixel mixes two colours and exact values can be expected.
    QImage picture(640, 480, QImage::Format_RGB888);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            picture.setPixelColor(x, y, x < 320 ? QColor(y < 120 ? 255 : 128, 0, 0)
                                                : QColor(0, 0, y < 120 ? 255 : 128));
    return picture;
}

TEST(CreateIcon, TheWholePictureSqueezedTo32By32)
{
    TempFolder source;
    TempFolder target;
    writeBmp(source.file(QStringLiteral("wide.photo.bmp")), quarters());
    CreateIcon(QStringLiteral("wide.photo.bmp"), target.path(), source.path());

    // The whole listing is compared, so a second file would fail too. The name holds two dots to
    // show that just the last extension gives way to .ico.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{QStringLiteral("wide.photo.ico")});
    const QImage icon = QImage::fromData(target.read(QStringLiteral("wide.photo.ico")), "ICO");
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // 20 picture columns to an icon column, 15 rows to a row.
    const struct {
        // The points lie on both sides of each edge: 320 / 20 = 16 is the first blue column and
        // 120 / 15 = 8 the first dark row.
        QPoint at;
        QColor colour;
    } cases[] = {
        {{0, 0}, QColor(255, 0, 0)},   {{15, 7}, QColor(255, 0, 0)},  {{16, 7}, QColor(0, 0, 255)},
        {{15, 8}, QColor(128, 0, 0)},  {{16, 8}, QColor(0, 0, 128)},  {{31, 31}, QColor(0, 0, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.at.x()).arg(c.at.y()).toStdString());
        EXPECT_EQ(icon.pixelColor(c.at), c.colour);
    }
}

TEST(CreateIcon, APictureThatDoesNotDecodeIsAnErrorAndWritesNothing)
{
    TempFolder source;
    TempFolder target;
    source.write(QStringLiteral("broken.jpg"), "not a picture");
    // A file that is there but holds no picture and a file that is missing raise different errors,
    // so a caller can tell them apart.
    EXPECT_THROW(CreateIcon(QStringLiteral("broken.jpg"), target.path(), source.path()), NotDecodableError);
    EXPECT_THROW(CreateIcon(QStringLiteral("missing.jpg"), target.path(), source.path()), FileReadError);
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::Files).isEmpty());
}

TEST(MakeIconsRun, TwoPicturesOfOneNameMeetTheQuestionAndABrokenOneEndsTheRun)
{
    TempFolder source;
    TempFolder target;
    TempFolder settings;
    writeBmp(source.file(QStringLiteral("a.bmp")), quarters());
    // Green occurs nowhere in the bitmap, so an icon overwritten from a.jpg would show at the
    // pixel checked last.
    QImage green(8, 8, QImage::Format_RGB888);
    green.fill(Qt::green);
    writeJpeg(source.file(QStringLiteral("a.jpg")), green, 90, false);
    source.write(QStringLiteral("b.txt"), "no picture: not taken");
    source.write(QStringLiteral("c.jpg"), "a broken picture");

    FolderSource folder;
    folder.CurrentDir = source.path();
    BuildControl build;
    QWidget owner;
    ScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Answer::No);   // a.ico from a.bmp is there when a.jpg comes
    CopyEngine engine(owner, folder, build, Profile(settings.file(QStringLiteral("Pixvoran.ini"))));
    // The broken c.jpg raises its error out of CopyFiles, after a.bmp and a.jpg have been dealt
    // with. The prefix has no effect on the icon's name, as the listing below shows.
    EXPECT_THROW(engine.CopyFiles(MakeIcons, false, target.path(), QStringLiteral("ignored_"), 0, 0),
                 NotDecodableError);

    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{target.file(QStringLiteral("a.ico")) + QStringLiteral("は既に存在します。\n上書きしますか。")});
    // Hidden files are listed as well, so a leftover with a dot name would be noticed.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.ico")});
    const QImage icon = QImage::fromData(target.read(QStringLiteral("a.ico")), "ICO");
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(255, 0, 0));   // still the bitmap's icon
}

} // namespace
