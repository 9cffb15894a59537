#include "ViewerTestSupport.h"

#include "controls/JpegDlg.h"
#include "controls/SpinEdit.h"
#include "imaging/Picture.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/KillDuring.h"
#include "support/OrdinaryUser.h"
#include "support/StateHome.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

// Saving a viewer's picture under a new name: the name asked, the extension
// checked, the question before replacing, the picture as loaded or as
// displayed, and the JPEG quality.
namespace {

class ViewerSaveAsTest : public ViewerTest {
protected:
    TViewer* openOne(const QString& name, QSize size)
    {
        build({{name, size}});
        return open(1);
    }
    QSize savedSize(const QString& path)
    {
        Picture saved;
        EXPECT_EQ(saved.load(path), LoadStatus::Loaded) << path.toStdString();
        return saved.size();
    }
    void qualityOk(int quality)
    {
        dialogs.runDialog([quality](QDialog& dialog) {
            auto& jpeg = static_cast<TJpegSaveDlg&>(dialog);
            jpeg.SpinEdit1->setValue(quality);
            jpeg.OKBtn->click();
            return jpeg.result();
        });
    }
    TempFolder target;
};

TEST_F(ViewerSaveAsTest, TheExtensionDecidesTheFormatAndTheNameIsRemembered)
{
    TViewer* viewer = openOne(QStringLiteral("b.jpg"), QSize(100, 80));
    ASSERT_TRUE(viewer);

    // a.JPG: a JPEG file, with the quality chosen.
    dialogs.pickSaveFile(target.file(QStringLiteral("a.JPG")));
    qualityOk(35);
    viewer->SaveAs1->trigger();
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("保存"));
    EXPECT_EQ(dialogs.calls()[0].initial, pictures.file(QStringLiteral("b.jpg")));   // the shown file at first
    EXPECT_TRUE(target.read(QStringLiteral("a.JPG")).startsWith("\xFF\xD8"));
    EXPECT_EQ(savedSize(target.file(QStringLiteral("a.JPG"))), QSize(100, 80));

    // a.png and a name without extension: the warning, nothing written.
    for (const char* name : {"a.png", "noext"}) {
        SCOPED_TRACE(name);
        dialogs.clear();
        dialogs.pickSaveFile(target.file(QString::fromLatin1(name)));
        dialogs.answer(Dialogs::Answer::Ok);
        viewer->SaveAs1->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("拡張子をbmpかjpgにしてください。\nファイルは保存されませんでした。"));
        EXPECT_EQ(dialogs.messages()[0].icon, Dialogs::Icon::Warning);
        EXPECT_FALSE(QFileInfo::exists(target.file(QString::fromLatin1(name))));
    }

    // c.bmp, then the next save proposes c.bmp.
    dialogs.clear();
    dialogs.pickSaveFile(target.file(QStringLiteral("c.bmp")));
    viewer->SaveAs1->trigger();
    EXPECT_TRUE(target.read(QStringLiteral("c.bmp")).startsWith("BM"));
    dialogs.clear();
    dialogs.pickSaveFile(std::nullopt);
    viewer->SaveAs1->trigger();
    EXPECT_EQ(dialogs.calls()[0].initial, target.file(QStringLiteral("c.bmp")));
}

TEST_F(ViewerSaveAsTest, AsDisplayedAtTheZoomOrAsLoadedAtItsOwnSize)
{
    TViewer* viewer = openOne(QStringLiteral("big.jpg"), QSize(1000, 800));
    ASSERT_TRUE(viewer);
    while (viewer->zoom() > 40)
        viewer->DeCrementClick();
    ASSERT_EQ(viewer->zoom(), 40);

    dialogs.pickSaveFile(target.file(QStringLiteral("shown.bmp")));
    viewer->SaveAs2->trigger();
    EXPECT_EQ(savedSize(target.file(QStringLiteral("shown.bmp"))), QSize(400, 320));

    dialogs.pickSaveFile(target.file(QStringLiteral("loaded.jpeg")));
    qualityOk(70);
    viewer->SaveAs1->trigger();
    EXPECT_EQ(savedSize(target.file(QStringLiteral("loaded.jpeg"))), QSize(1000, 800));
}

TEST_F(ViewerSaveAsTest, ReplacingAsksWithNoAsTheDefaultAndCancelWritesNothing)
{
    TViewer* viewer = openOne(QStringLiteral("b.jpg"), QSize(20, 10));
    ASSERT_TRUE(viewer);
    target.write(QStringLiteral("old.bmp"), "keep");
    dialogs.pickSaveFile(target.file(QStringLiteral("old.bmp")));
    dialogs.answer(Dialogs::Answer::No);
    viewer->SaveAs1->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, target.file(QStringLiteral("old.bmp")) + QStringLiteral("は既に存在します。\n上書きしますか。"));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("保存"));
    EXPECT_EQ(dialogs.messages()[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_FALSE(dialogs.messages()[0].hasOwner);
    EXPECT_EQ(dialogs.messages()[0].defaultButton, Dialogs::Answer::No);   // Enter answers No
    EXPECT_EQ(target.read(QStringLiteral("old.bmp")), QByteArray("keep"));

    // The quality dialog cancelled: nothing written.
    dialogs.clear();
    dialogs.pickSaveFile(target.file(QStringLiteral("new.jpg")));
    dialogs.runDialog([](QDialog& dialog) {
        static_cast<TJpegSaveDlg&>(dialog).CancelBtn->click();
        return dialog.result();
    });
    viewer->SaveAs1->trigger();
    EXPECT_FALSE(QFileInfo::exists(target.file(QStringLiteral("new.jpg"))));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.bmp")});
}

// A bitmap saved as loaded is its file read again in its own format: an
// 8-bit bitmap stays 8 bits.
TEST_F(ViewerSaveAsTest, ABitmapAsLoadedKeepsItsPixelFormat)
{
    QImage indexed(16, 8, QImage::Format_Indexed8);
    indexed.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        indexed.setColor(i, qRgb(i, 255 - i, i / 2));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            indexed.setPixel(x, y, uint(x * 16 + y));
    writeBmp(pictures.file(QStringLiteral("pal.bmp")), indexed, 8);
    main->folder.CurrentDir = pictures.path();
    main->DisplayImage(1);
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);

    dialogs.pickSaveFile(target.file(QStringLiteral("copy.bmp")));
    viewer->SaveAs1->trigger();
    EXPECT_EQ(target.read(QStringLiteral("copy.bmp")), pictures.read(QStringLiteral("pal.bmp")));

    dialogs.pickSaveFile(target.file(QStringLiteral("shown.bmp")));
    viewer->SaveAs2->trigger();
    EXPECT_EQ(int(uchar(target.read(QStringLiteral("shown.bmp"))[28])), 24);
}

// Saving over a file the user set up keeps it their file: through a link the
// file it names gets the picture (the link stays); a read-only file is not
// replaced, and the error box says why; an ordinary user whose folder is
// not writable still saves over their own writable file.
TEST_F(ViewerSaveAsTest, SavingOverAFileKeepsItTheUsersFile)
{
    TViewer* viewer = openOne(QStringLiteral("b.jpg"), QSize(40, 30));
    ASSERT_TRUE(viewer);
    struct Setup {
        const char* what;
        // Makes the file saved over; returns the path chosen and, in
        // `real`, the file that must hold the picture.
        std::function<QString(TempFolder& into, TempFolder& elsewhere, QString& real)> arrange;
        bool asOrdinaryUser;
        const char* refusal;   // the error box's reason; nullptr: saved
    };
    const Setup setups[] = {
        {"a link to a file elsewhere",
         [](TempFolder& into, TempFolder& elsewhere, QString& real) {
             real = elsewhere.write(QStringLiteral("real.bmp"), "old");
             EXPECT_TRUE(QFile::link(real, into.file(QStringLiteral("link.bmp"))));
             return into.file(QStringLiteral("link.bmp"));
         },
         false, nullptr},
        {"a read-only file",
         [](TempFolder& into, TempFolder&, QString& real) {
             real = into.write(QStringLiteral("kept.bmp"), "old");
             EXPECT_EQ(::chmod(QFile::encodeName(real).constData(), 0444), 0);
             return real;
         },
         false, "読み取り専用のファイルです"},
        {"an ordinary user's file in a folder they may not write",
         [](TempFolder& into, TempFolder&, QString& real) {
             real = into.write(QStringLiteral("mine.bmp"), "old");
             EXPECT_TRUE(giveToOrdinaryUser(into.path()));
             EXPECT_EQ(::chmod(QFile::encodeName(into.path()).constData(), 0555), 0);
             return real;
         },
         true, nullptr},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.what);
        if (setup.asOrdinaryUser && ::geteuid() != 0)
            continue;
        TempFolder into;
        TempFolder elsewhere;
        StateHome state;
        ASSERT_TRUE(giveToOrdinaryUser(state.folder.path()));
        QString real;
        const QString chosen = setup.arrange(into, elsewhere, real);
        const bool wasLink = QFileInfo(chosen).isSymLink();
        const auto save = [&] {
            dialogs.clear();
            dialogs.pickSaveFile(chosen);
            dialogs.answer(Dialogs::Answer::Yes);   // replace it
            if (setup.refusal)
                dialogs.answer(Dialogs::Answer::Ok);   // the error box
            viewer->SaveAs1->trigger();
            return dialogs.messageTexts().mid(1).join(QLatin1Char('|'));
        };
        const QString errors = !setup.asOrdinaryUser ? save() : inChildProcess([&]() -> QString {
            return actAsOrdinaryUser() ? save() : QStringLiteral("could not act as an ordinary user");
        });
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        if (setup.refusal) {
            EXPECT_EQ(errors, QStringLiteral("ファイル") + chosen + QStringLiteral("に書き込めません (")
                                  + QString::fromUtf8(setup.refusal) + QLatin1Char(')'));
            EXPECT_EQ(now, QByteArray("old"));
        } else {
            EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
            EXPECT_TRUE(now.startsWith("BM")) << now.left(16).toStdString();
            EXPECT_EQ(savedSize(real), QSize(40, 30));
        }
        EXPECT_EQ(QFileInfo(chosen).isSymLink(), wasLink);
    }
}

// Saving over an existing file where the disk fills at 16 KB, and into a
// read-only folder: the error box names the file, the existing file keeps
// its bytes, and nothing else is left in the folder.
using ViewerSaveAsDeathTest = ViewerSaveAsTest;

TEST_F(ViewerSaveAsDeathTest, FullDiskOrReadOnlyFolderKeepsTheOldFile)
{
    TViewer* viewer = openOne(QStringLiteral("b.jpg"), QSize(400, 300)); // 360 KB as a bitmap
    ASSERT_TRUE(viewer);
    target.write(QStringLiteral("old.bmp"), "keep");
    const QString destination = target.file(QStringLiteral("old.bmp"));
    const auto saveOver = [&] {
        dialogs.pickSaveFile(destination);
        dialogs.answer(Dialogs::Answer::Yes); // replace it
        dialogs.answer(Dialogs::Answer::Ok);  // the error box
        viewer->SaveAs1->trigger();
        const auto boxes = dialogs.messages();
        const bool reported = boxes.size() == 2 && boxes[1].icon == Dialogs::Icon::Error
            && boxes[1].text.startsWith(QStringLiteral("ファイル") + destination + QStringLiteral("に書き込めません"));
        std::_Exit(reported ? 0 : 1);
    };
    const auto folderHoldsOnlyTheOldFile = [&] {
        EXPECT_EQ(target.read(QStringLiteral("old.bmp")), QByteArray("keep"));
        EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.bmp")});
    };

    EXPECT_EXIT((limitFileSize(16 * 1024), saveOver()), ::testing::ExitedWithCode(0), "");
    folderHoldsOnlyTheOldFile();

    if (!canMakeReadOnly())
        GTEST_SKIP() << "read-only mounts need root and mount namespaces";
    EXPECT_EXIT((makeReadOnly(target.path()) ? saveOver() : std::_Exit(2)), ::testing::ExitedWithCode(0), "");
    folderHoldsOnlyTheOldFile();
}


// The program killed (SIGKILL) at random moments while it saves a 1600 ×
// 1200 picture as a bitmap (5.8 MB) over an existing file: the file is
// always the old one or the whole new one, the picture shown keeps its
// bytes, whatever else is left is a temporary file recognisable by its
// name, and the next save into the folder removes it.
using ViewerSaveAsKillTest = ViewerSaveAsTest;

TEST_F(ViewerSaveAsKillTest, AKilledSaveLeavesTheOldFileOrTheWholeNewOne)
{
    TViewer* viewer = openOne(QStringLiteral("b.jpg"), QSize(1600, 1200));
    ASSERT_TRUE(viewer);
    const QByteArray shown = folderBytes(pictures.path()).value(QStringLiteral("b.jpg"));
    ASSERT_FALSE(shown.isEmpty());
    const auto saveTo = [&](const QString& destination) {
        dialogs.clear();
        dialogs.pickSaveFile(destination);
        if (QFileInfo::exists(destination))
            dialogs.answer(Dialogs::Answer::Yes);   // replace it
        viewer->SaveAs1->trigger();
    };
    TempFolder reference;
    saveTo(reference.file(QStringLiteral("saved.bmp")));
    const QByteArray whole = reference.read(QStringLiteral("saved.bmp"));
    ASSERT_GT(whole.size(), 5'000'000);
    target.write(QStringLiteral("saved.bmp"), "the file before");
    const QMap<QString, QList<QByteArray>> allowed{{QStringLiteral("saved.bmp"), {QByteArray("the file before"), whole}}};

    KillAtRandom killer;
    ASSERT_NO_FATAL_FAILURE(killer.killUntilCaughtWriting(
        [&] { saveTo(target.file(QStringLiteral("saved.bmp"))); },
        std::chrono::milliseconds(300), target.path(), allowed,
        [&] { EXPECT_EQ(folderBytes(pictures.path()).value(QStringLiteral("b.jpg")), shown); }));

    saveTo(target.file(QStringLiteral("saved.bmp")));
    EXPECT_EQ(target.read(QStringLiteral("saved.bmp")), whole);
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("saved.bmp")});
}

} // namespace
