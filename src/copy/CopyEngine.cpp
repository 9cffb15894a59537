#include "copy/CopyEngine.h"

#include "controls/BusyCursor.h"
#include "controls/TBreakDlg.h"
#include "copy/CopyModes.h"
#include "copy/IconMaking.h"
#include "grid/BuildControl.h"
#include "grid/FolderListing.h"
#include "grid/FolderSource.h"
#include "grid/PictureFileChoice.h"
#include "imaging/PictureFileErrors.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/SettingsTable.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <memory>

namespace {

enum Answer { Yes, No, All };

// Hides the progress dialog while a box is up.
struct HiddenWhileAsking {
    explicit HiddenWhileAsking(TBreakDlg& progress) : progress_(progress) { progress_.hide(); }
    ~HiddenWhileAsking() { progress_.show(); }
    TBreakDlg& progress_;
};

} // namespace

CopyEngine::CopyEngine(QWidget& owner, const FolderSource& folder, BuildControl& build, Profile settings)
    : owner_(owner), folder_(folder), build_(build), settings_(std::move(settings))
{
}

void CopyEngine::CopyFiles(int Mode, bool AllFile, const QString& TargetDir, const QString& Prefix, int SizeMode,
                           int MaxDots)
{
    if (Mode != CopyPlain && Mode != CopyJpeg && Mode != CopyBmp && Mode != MakeIcons)
        return;
    const BusyCursor busy;
    jpeg.JpegQuality = setting::CompressionQuality.read(settings_);
    jpeg.JpegProgressive = setting::Progressive.read(settings_) == 1;

    // The dialog goes with the run, however it ends.
    const auto progress = std::make_unique<TBreakDlg>(build_.BreakRequested, &owner_);
    progress->setWindowTitle(QStringLiteral("処理しています..."));
    progress->setFolderText(QStringLiteral(" from : ") + folder_.CurrentDir + QStringLiteral("\n to   : ") + TargetDir);
    progress->show();

    answer_ = Yes;
    const ImageList list = listInSortOrder(folder_.CurrentDir, settings_);
    for (const AList& record : list) {
        if (!AllFile && !isPictureFileName(record.Name))
            continue;
        const QString destination = TargetDir + destinationName(Mode, record.Name, Prefix);

        if (QFileInfo::exists(destination)) {
            if (askBeforeReplacing(destination, *progress) == Step::Stop)
                return;
        } else if (answer_ != All) {
            answer_ = Yes;
        }

        progress->setFileText(record.Name + QLatin1Char('\n') + QFileInfo(destination).fileName());
        QApplication::processEvents();
        if (build_.BreakRequested) {
            dialogs().info(progress.get(), QStringLiteral("処理は中断されました"));
            return;
        }
        if (answer_ == No)
            continue;   // the destination stays as it was
        if (doTheWork(Mode, record, TargetDir, Prefix, SizeMode, MaxDots, destination, *progress) == Step::Stop)
            return;
    }
}

CopyEngine::Step CopyEngine::askBeforeReplacing(const QString& destination, TBreakDlg& progress)
{
    if (answer_ == All)
        return Step::Next;
    const HiddenWhileAsking hidden(progress);
    Dialogs::Message box;
    box.owner = &owner_;
    box.caption = applicationTitle();
    box.text = destination + QStringLiteral("は既に存在します。\n上書きしますか。");
    box.buttons = Dialogs::Buttons::YesNoCancelAll;
    switch (dialogs().message(box)) {
    case Dialogs::Answer::Yes: answer_ = Yes; return Step::Next;
    case Dialogs::Answer::No: answer_ = No; return Step::Next;
    case Dialogs::Answer::All: answer_ = All; return Step::Next;
    default: return Step::Stop;
    }
}

CopyEngine::Step CopyEngine::doTheWork(int Mode, const AList& record, const QString& TargetDir, const QString& Prefix,
                                       int SizeMode, int MaxDots, const QString& destination, TBreakDlg& progress)
{
    for (;;) {
        // The work succeeds only when it says so and the destination is
        // there: a destination that could not be replaced is no success.
        bool done = false;
        if (Mode == CopyPlain) {
            done = copyReplacing(folder_.pathOf(record.Name), destination);
        } else if (Mode == MakeIcons) {
            try {
                CreateIcon(record.Name, TargetDir, folder_.CurrentDir);
                done = true;
            } catch (const FileWriteError&) {
                done = false;
            }
        } else {
            QSize out;
            try {
                if (!CopyImages(Mode == CopyJpeg ? ConvertJpeg : ConvertBmp, record.Name, Prefix, SizeMode, MaxDots,
                                TargetDir, out, folder_.CurrentDir, jpeg)) {
                    const HiddenWhileAsking hidden(progress);
                    Dialogs::Message box;
                    box.owner = &owner_;
                    box.caption = QStringLiteral("ｴﾗｰ");
                    box.text = QStringLiteral("ファイル") + record.Name
                        + QStringLiteral("は展開できない形式です。\n飛ばして処理します。");
                    box.icon = Dialogs::Icon::Error;
                    dialogs().message(box);
                    return Step::Skip;
                }
                done = true;
            } catch (const FileWriteError&) {
                done = false;
            }
        }
        if (done && QFileInfo::exists(destination))
            return Step::Next;

        const HiddenWhileAsking hidden(progress);
        Dialogs::Message box;
        box.owner = &owner_;
        box.caption = QStringLiteral("警告");
        box.text = destination + QStringLiteral("がコピーされませんでした。");
        box.icon = Dialogs::Icon::Warning;
        box.buttons = Dialogs::Buttons::AbortRetry;
        if (dialogs().message(box) != Dialogs::Answer::Retry)
            return Step::Stop;
    }
}
