/*
 * Exercises the batch copy dialog through its own widgets, with real temporary folders as source,
 * destination and settings store. A test first writes any stored settings, since the dialog reads
 * them when it is built, then sets widgets and clicks OKBtn. The whole copy runs inside that
 * click, so replies to message boxes and to the quality dialog must be queued in the scripted
 * dialogs beforehand. Afterwards the outcome is read from the dialog's result,
 * folder.LastTargetDir, the files in the destination and the bytes of the settings file.
 */
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "controls/TBreakDlg.h"
#include "copy/AllSaveDlg.h"
#include "copy/FreeSpaceText.h"
#include "controls/JpegDlg.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "platform/FreeSpace.h"
#include "support/KeyboardSteps.h"
#include "support/ScriptedDialogs.h"
#include "support/StringPrinting.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// The batch copy dialog: what it starts from, the free space of the typed
// folder, the checks of OK, the run it starts and the settings it keeps.
namespace {

class AllSaveDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.CurrentDir = source.path();
        folder.LastTargetDir = target.path();
        QImage picture(64, 48, QImage::Format_RGB888);
        picture.fill(Qt::darkCyan);
        writeJpeg(source.file(QStringLiteral("a.jpg")), picture, 90, false);
        writeBmp(source.file(QStringLiteral("b.bmp")), picture);
        // The one file that is no picture: it reaches the destination in a plain copy with
        // CheckElse set, and stays out of a JPEG run even with CheckElse set.
        source.write(QStringLiteral("notes.txt"), "not a picture");
    }

    QString ini() const { return settings.file(QStringLiteral("Pixvoran.ini")); }
    // Empty while nothing has been saved, which the refusal test uses to show that a refused OK
    // stores nothing.
    QByteArray iniBytes() const { return settings.read(QStringLiteral("Pixvoran.ini")); }
    // Hidden files are listed too, so a temporary dot file left by a run would break the
    // comparisons.
    QStringList targetFiles() const { return QDir(target.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Builds a new dialog over a new Profile, so settings written before the call are picked up.
    // The pointer is local to the test and so dies before owner, folder and build, which the
    // dialog was handed.
    std::unique_ptr<TAllSaveDlg> dialog()
    {
        return std::make_unique<TAllSaveDlg>(folder, build, Profile(ini()), &owner);
    }

    TempFolder source;
    TempFolder target;
    TempFolder settings;
    QWidget owner;
    FolderSource folder;
    BuildControl build;
    ScriptedDialogs dialogs;
};

TEST_F(AllSaveDlgTest, FirstOpenedItShowsTheLastDestinationAndItsFreeSpace)
{
    const auto dlg = dialog();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("一括コピー設定"));
    EXPECT_EQ(dlg->Label1->text(), QStringLiteral("ｺﾋﾟｰ先ﾌｫﾙﾀﾞ(&F)  ﾌﾙﾊﾟｽで指定"));
    EXPECT_EQ(dlg->RadioCopy->text(), QStringLiteral("ﾌｧｲﾙ単純ｺﾋﾟｰ"));
    EXPECT_EQ(dlg->CheckElse->text(), QStringLiteral("対応画像ﾌｧｲﾙ以外も含める(&E)"));
    EXPECT_EQ(dlg->RadioJPEG->text(), QStringLiteral("&JPEG化してｺﾋﾟｰ"));
    EXPECT_EQ(dlg->RadioBitmap->text(), QStringLiteral("&BMP化してｺﾋﾟｰ"));
    EXPECT_EQ(dlg->RadioSize->title(), QStringLiteral("ｻｲｽﾞ(&S)"));
    EXPECT_EQ(dlg->Label4->text(), QStringLiteral("ｺﾋﾟｰしたﾌｧｲﾙ名につけるﾌﾟﾘﾌｨｯｸｽ(&P)(接頭語)"));
    EXPECT_EQ(dlg->CancelBtn->text(), QStringLiteral("ｷｬﾝｾﾙ"));

    EXPECT_EQ(dlg->DirTo->text(), target.path());
    EXPECT_TRUE(dlg->FreeSpace->text().startsWith(QStringLiteral("ﾃﾞｨｽｸ空き容量 ")));
    EXPECT_TRUE(dlg->FreeSpace->text().endsWith(QStringLiteral("MB")));
    EXPECT_FALSE(dlg->FreeSpace->text().contains(QLatin1Char('\n')));
    EXPECT_TRUE(dlg->RadioCopy->isChecked());
    EXPECT_FALSE(dlg->CheckElse->isChecked());
    EXPECT_EQ(dlg->RadioSize->itemIndex(), 0);
    EXPECT_EQ(dlg->SpinEdit1->value(), 150);
    EXPECT_EQ(dlg->PreFix->text(), QString());

    // Emptied, the label is empty; a relative text names no volume.
    dlg->DirTo->setText(QString());
    EXPECT_EQ(dlg->FreeSpace->text(), QString());
    dlg->DirTo->setText(QStringLiteral("photos"));
    // This is -1 byte in megabytes: -1 / 1048576 is about -9.5367E-7, so a text without a volume
    // still gives a number and not an empty label.
    EXPECT_EQ(dlg->FreeSpace->text(), QStringLiteral("ﾃﾞｨｽｸ空き容量 -9.5367E-7MB"));
}

TEST_F(AllSaveDlgTest, StoredChoicesComeBackAndTheStoredSizeModeWins)
{
    // Size=300 together with SizeMode=0 is the telling pair: a change of the number selects mode
    // 1, so index 0 survives only if the stored mode has the last word over the stored size.
    settings.write(QStringLiteral("Pixvoran.ini"),
                   "[BatchCopy]\r\nDir=/elsewhere/\r\nSize=300\r\nSizeMode=0\r\nMode=2\r\nAllFile=1\r\n"
                   "PreFix=a_long_prefix\r\n");
    const auto dlg = dialog();
    EXPECT_EQ(dlg->DirTo->text(), QStringLiteral("/elsewhere/"));
    EXPECT_EQ(dlg->SpinEdit1->value(), 300);
    EXPECT_EQ(dlg->RadioSize->itemIndex(), 0);
    EXPECT_TRUE(dlg->RadioBitmap->isChecked());
    EXPECT_TRUE(dlg->CheckElse->isChecked());
    EXPECT_EQ(dlg->PreFix->text(), QStringLiteral("a_long_prefix"));

    // Changing the number chooses the fitted size.
    dlg->SpinEdit1->setValue(200);
    EXPECT_EQ(dlg->RadioSize->itemIndex(), 1);

    // A mode the dialog does not know leaves the plain copy.
    settings.write(QStringLiteral("Pixvoran.ini"), "[BatchCopy]\r\nMode=7\r\n");
    EXPECT_TRUE(dialog()->RadioCopy->isChecked());
}

// The three modes work by keyboard as one radio group: Tab and Shift+Tab
// stop only at the chosen one, and the arrow keys move the choice round the
// three.
TEST_F(AllSaveDlgTest, TheModesWorkByKeyboardAsAGroup)
{
    settings.write(QStringLiteral("Pixvoran.ini"), "[BatchCopy]\r\nMode=2\r\n");
    const auto dlg = dialog();
    dlg->show();
    dlg->activateWindow();
    // Keyboard focus belongs to the active window, so the key steps mean nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));

    dlg->BrouseBtn->setFocus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("CheckElse"));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("RadioBitmap"));
    // Starts from RadioBitmap, the last of the three: Up twice reaches RadioCopy, the third Up
    // wraps to RadioBitmap and Down wraps back to RadioCopy.
    expectRadioSteps(*dlg, {{Qt::Key_Up, "RadioJPEG"},
                            {Qt::Key_Up, "RadioCopy"},
                            {Qt::Key_Up, "RadioBitmap"},
                            {Qt::Key_Down, "RadioCopy"}});
    // The group's stop moves with the choice. RadioCopy lies before CheckElse in the tab order and
    // RadioBitmap after it, so with RadioCopy chosen Tab now leads to CheckElse, and Shift+Tab
    // leads back.
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("CheckElse"));
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), QStringLiteral("RadioCopy"));
}

TEST_F(AllSaveDlgTest, OkRefusesAMissingFolderAndTheShownFolder)
{
    // In the last case source.path() loses its final "/", so the typed text differs from
    // folder.CurrentDir and the check has to compare places, not the texts as typed.
    const struct {
        QString typed;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("コピー先が見つかりません")},
        {target.file(QStringLiteral("missing")), QStringLiteral("コピー先が見つかりません")},
        {source.path().chopped(1), QStringLiteral("コピー元とコピー先が同じ場所です")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.clear();
        dialogs.answer(Dialogs::Answer::Ok);
        const auto dlg = dialog();
        dlg->DirTo->setText(c.typed);
        dlg->OKBtn->click();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].text, c.message);
        EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("一括コピー設定"));
        EXPECT_EQ(dlg->result(), 0);   // still open
        EXPECT_EQ(folder.LastTargetDir, target.path());
    }
    EXPECT_TRUE(targetFiles().isEmpty());
    EXPECT_TRUE(iniBytes().isEmpty());
}

TEST_F(AllSaveDlgTest, PlainCopyOfEveryFileKeepsTheChoicesInTheirOrder)
{
    const QString typed = target.file(QStringLiteral("new"));
    QDir().mkpath(typed);
    const auto dlg = dialog();
    dlg->DirTo->setText(typed);   // without the final "/"
    dlg->CheckElse->setChecked(true);
    dlg->PreFix->setText(QStringLiteral("x_"));
    dlg->OKBtn->click();

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // OK completes the typed path with "/", and the same completed text goes to folder and to the
    // settings.
    EXPECT_EQ(dlg->DirTo->text(), typed + QLatin1Char('/'));
    EXPECT_EQ(folder.LastTargetDir, typed + QLatin1Char('/'));
    EXPECT_EQ(QDir(typed).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("x_a.jpg"), QStringLiteral("x_b.bmp"), QStringLiteral("x_notes.txt")}));
    // Compared byte for byte: this fixes the order of the keys, the CRLF line ends and that
    // untouched values such as Size=150 are written too.
    EXPECT_EQ(iniBytes(), "[BatchCopy]\r\nDir=" + (typed + QLatin1Char('/')).toUtf8()
                              + "\r\nSize=150\r\nSizeMode=0\r\nMode=0\r\nAllFile=1\r\nPreFix=x_\r\n");
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(AllSaveDlgTest, JpegRunFitsThePicturesAndNeverTheOtherFiles)
{
    dialogs.runDialog([](QDialog& quality) {
        EXPECT_EQ(quality.objectName(), QStringLiteral("JpegSaveDlg"));
        auto& jpeg = static_cast<TJpegSaveDlg&>(quality);
        jpeg.SpinEdit1->setValue(40);
        jpeg.OKBtn->click();
        return quality.result();
    });
    const auto dlg = dialog();
    dlg->RadioJPEG->setChecked(true);
    dlg->CheckElse->setChecked(true);   // not for conversions
    // Also switches the size choice to fitted, which is why SizeMode=1 is expected below without
    // RadioSize being touched.
    dlg->SpinEdit1->setValue(32);
    dlg->OKBtn->click();

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(targetFiles(), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    for (const QString& name : targetFiles()) {
        Picture written;
        ASSERT_EQ(written.load(target.file(name)), LoadStatus::Loaded);
        // The height is pinned at 23, although 48 * 32 / 64 gives 24.
        EXPECT_EQ(written.size(), QSize(32, 23));   // 64 x 48 fitted into 32
    }
    EXPECT_TRUE(iniBytes().contains("CompressionQuality=40"));
    EXPECT_TRUE(iniBytes().contains("SizeMode=1\r\nMode=1\r\nAllFile=1"));
}

TEST_F(AllSaveDlgTest, CancelledQualityClosesWithoutCopyingOrKeeping)
{
    settings.write(QStringLiteral("Pixvoran.ini"), "[BatchCopy]\r\nMode=1\r\n");
    dialogs.runDialog([](QDialog& quality) {
        static_cast<TJpegSaveDlg&>(quality).CancelBtn->click();
        return quality.result();
    });
    const QString elsewhere = target.makeFolder(QStringLiteral("elsewhere"));
    const auto dlg = dialog();
    dlg->DirTo->setText(elsewhere);
    dlg->OKBtn->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    // The new destination is remembered before the quality is asked, so it stays after the cancel,
    // unlike the settings file, which keeps its old bytes.
    EXPECT_EQ(folder.LastTargetDir, elsewhere);
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(iniBytes(), "[BatchCopy]\r\nMode=1\r\n");
}

// While the run works the dialog's controls are disabled and it cannot be
// closed; the run's progress dialog stays usable.
TEST_F(AllSaveDlgTest, DisabledDuringTheRun)
{
    const auto dlg = dialog();
    bool seen = false;
    // With interval 0 it fires whenever events are handled, which is how the checks get in while
    // click() is still busy copying. Declared after dlg and seen, it is destroyed before them.
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* progress = dlg->findChild<TBreakDlg*>();
        if (!progress || !progress->isVisible() || seen)
            return;
        seen = true;
        EXPECT_FALSE(dlg->DirTo->isEnabled());
        EXPECT_FALSE(dlg->OKBtn->isEnabled());
        EXPECT_FALSE(dlg->CancelBtn->isEnabled());
        EXPECT_TRUE(progress->isEnabled());
        EXPECT_TRUE(progress->Button1->isEnabled());
        dlg->reject();
        EXPECT_EQ(dlg->result(), 0);
    });
    watcher.start();
    dlg->OKBtn->click();
    // Without this the test would pass even if no tick had come during the run.
    EXPECT_TRUE(seen);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(dlg->DirTo->isEnabled());
}

} // namespace
