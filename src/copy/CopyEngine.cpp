/*
 * Goes through a folder in sort order and copies, converts or measures each file or makes its
 * icon, adding cells to an index page in the index modes. CopyFiles sets up the page and the
 * progress dialog, runOverTheFolder decides what happens to each file, and doTheWork repeats one
 * file until it succeeds, is skipped or the user gives up. The reply about replacing is carried in
 * answer_; a stop arrives through build_.BreakRequested, which the progress dialog sets.
 */
#include "copy/CopyEngine.h"

#include "controls/BusyCursor.h"
#include "controls/TBreakDlg.h"
#include "copy/CopyModes.h"
#include "copy/IconMaking.h"
#include "copy/IndexPageWriter.h"
#include "files/FailureReason.h"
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

#include <cerrno>
#include <memory>

namespace {

// Yes and No count for one file; All holds until the end of the run.
enum Answer { Yes, No, All };

// Hides the progress dialog while a box is up.
struct HiddenWhileAsking {
    explicit HiddenWhileAsking(TBreakDlg& progress) : progress_(progress) { progress_.hide(); }
    // Done in the destructor, so the dialog comes back on every way out of the asking function.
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
    const bool indexMode = Mode == IndexReuse || Mode == IndexNew;
    // An unknown mode returns quietly, before any window is shown or page begun.
    if (Mode != CopyPlain && Mode != CopyJpeg && Mode != CopyBmp && Mode != MakeIcons && !indexMode)
        return;
    // The page writer is given *indexPage below, so an index run without it must stop here.
    if (indexMode && indexPage == nullptr)
        return;
    const BusyCursor busy;
    jpeg.JpegQuality = setting::CompressionQuality.read(settings_);
    jpeg.JpegProgressive = setting::Progressive.read(settings_) == 1;

    // The page and the progress dialog go with the run, however it ends:
    // the dialog first, then the page gets its closing lines.
    std::unique_ptr<IndexPageWriter> page;
    if (indexMode) {
        IndexInfo info;
        info.InfoName = setting::IndexInfoName.read(settings_);
        info.InfoSize = setting::IndexInfoSize.read(settings_);
        info.InfoTime = setting::IndexInfoTime.read(settings_);
        page = std::make_unique<IndexPageWriter>(
            IndexPageWriter::Run{*indexPage, info, folder_.CurrentDir, TargetDir, Prefix, MaxDots, today});
    }
    // Creating the dialog clears BreakRequested, so a stop asked for in an earlier run does not
    // end this one.
    auto progress = std::make_unique<TBreakDlg>(build_.BreakRequested, &owner_);
    progress->setWindowTitle(QStringLiteral("処理しています..."));
    progress->setFolderText(QStringLiteral(" from : ") + folder_.CurrentDir + QStringLiteral("\n to   : ") + TargetDir);
    progress->show();

    runOverTheFolder({Mode, AllFile, TargetDir, Prefix, SizeMode, MaxDots}, *progress, page.get());

    progress.reset();
    if (page)
        page->close();   // a failure here is the run's error
}

void CopyEngine::runOverTheFolder(const Work& work, TBreakDlg& progress, IndexPageWriter* page)
{
    answer_ = Yes;
    const ImageList list = listInSortOrder(folder_.CurrentDir, settings_);
    for (const AList& record : list) {
        if (!work.AllFile && !isPictureFileName(record.Name))
            continue;
        // The name is simply put behind the folder, so TargetDir must already end with a slash.
        const QString destination = work.TargetDir + destinationName(work.Mode, record.Name, work.Prefix);

        // The small pictures an index reuses are there by design.
        if (work.Mode != IndexReuse && QFileInfo::exists(destination)) {
            if (askBeforeReplacing(destination, progress) == Step::Stop)
                return;
        } else if (answer_ != All) {
            // A No given for an earlier file must not carry over to this one, whose destination
            // needs no question.
            answer_ = Yes;
        }

        progress.setFileText(record.Name + QLatin1Char('\n') + QFileInfo(destination).fileName());
        // Lets a click on the stop button or Esc arrive. The flag is tested once per file, before
        // its work, so a file already begun is finished first.
        QApplication::processEvents();
        if (build_.BreakRequested) {
            dialogs().info(&progress, QStringLiteral("処理は中断されました"));
            return;
        }

        QSize out;
        // IndexReuse does not ask and so never has a No here; IndexNew is the one page mode that
        // has to measure a kept picture.
        if (answer_ == No) {
            // The destination stays as it was; a page still needs the size
            // of its small picture.
            if (work.Mode == IndexNew && !measure(record, work, out, progress))
                continue;
        } else {
            const Step step = doTheWork(work, record, destination, out, progress);
            if (step == Step::Stop)
                return;
            if (step == Step::Skip)
                continue;
        }
        // Files that could not be read have left the loop turn by now, so they get no cell; a kept
        // small picture does.
        if (page)
            page->addCell(record, out);
    }
}

bool CopyEngine::measure(const AList& record, const Work& work, QSize& out, TBreakDlg& progress)
{
    if (CopyImages(MeasureOnly, record.Name, work.Prefix, work.SizeMode, work.MaxDots, work.TargetDir, out,
                   folder_.CurrentDir, jpeg))
        return true;
    reportUnreadable(record, progress);
    return false;
}

void CopyEngine::reportUnreadable(const AList& record, TBreakDlg& progress)
{
    const HiddenWhileAsking hidden(progress);
    Dialogs::Message box;
    box.owner = &owner_;
    box.caption = QStringLiteral("ｴﾗｰ");
    box.text = QStringLiteral("ファイル") + record.Name + QStringLiteral("は展開できない形式です。\n飛ばして処理します。");
    box.icon = Dialogs::Icon::Error;
    dialogs().message(box);
}

// Leaves the reply in answer_ and returns whether the run goes on. No still gives Next, because
// the caller may need the size of the kept picture for the page. Cancel stops the whole run. After
// All the box is not shown again.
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

CopyEngine::Step CopyEngine::doTheWork(const Work& work, const AList& record, const QString& destination, QSize& out,
                                       TBreakDlg& progress)
{
    // Each turn is one complete try, with the result and the reason starting afresh.
    for (;;) {
        // The work succeeds only when it says so and the destination is
        // there: a destination that could not be replaced is no success.
        bool done = false;
        QString reason;
        try {
            switch (work.Mode) {
            case CopyPlain:
                done = copyReplacing(folder_.pathOf(record.Name), destination, &reason);
                break;
            case MakeIcons:
                // CreateIcon gives no result here, so the test for the destination below decides
                // whether it worked.
                CreateIcon(record.Name, work.TargetDir, folder_.CurrentDir);
                done = true;
                break;
            default: {
                // CopyBmp converts to BMP and IndexReuse only measures; what is left, CopyJpeg and
                // IndexNew, converts to JPEG.
                const int kind = work.Mode == CopyBmp ? ConvertBmp : work.Mode == IndexReuse ? MeasureOnly : ConvertJpeg;
                if (!CopyImages(kind, record.Name, work.Prefix, work.SizeMode, work.MaxDots, work.TargetDir, out,
                                folder_.CurrentDir, jpeg)) {
                    // A picture that cannot be read would fail again, so it is reported and
                    // skipped without offering a retry.
                    reportUnreadable(record, progress);
                    return Step::Skip;
                }
                done = true;
            }
            }
        } catch (const FileWriteError& error) {
            // Only a write error leads to the retry box; any other exception leaves CopyFiles and
            // ends the run.
            done = false;
            reason = error.reason();
        }
        if (done && QFileInfo::exists(destination))
            return Step::Next;
        if (reason.isEmpty())
            reason = failureReason(ENOENT);   // the small picture an index reuses is not there

        // The guard lives for one turn of the loop, so the progress dialog is back before the next
        // try.
        const HiddenWhileAsking hidden(progress);
        Dialogs::Message box;
        box.owner = &owner_;
        box.caption = QStringLiteral("警告");
        box.text = destination + QStringLiteral("がコピーされませんでした。\n(") + reason + QLatin1Char(')');
        box.icon = Dialogs::Icon::Warning;
        box.buttons = Dialogs::Buttons::AbortRetry;
        // Any answer but Retry ends the whole run, not just this file.
        if (dialogs().message(box) != Dialogs::Answer::Retry)
            return Step::Stop;
    }
}
