#include "browser/ThumbnailBrowser.h"

#include "browser/BrowserWindow.h"
#include "controls/TBreakDlg.h"
#include "browser/TFileListWin.h"
#include "browser/ThumbnailGrid.h"
#include "controls/BusyCursor.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "grid/FramePacer.h"
#include "grid/ThumbnailEntryWriter.h"
#include "grid/PictureFileChoice.h"
#include "grid/PlateTexts.h"
#include "grid/ShownPictures.h"
#include "grid/ThumbnailLook.h"
#include "grid/ThumbnailPrefetcher.h"
#include "imaging/PictureFileErrors.h"
#include "platform/Dialogs.h"
#include "platform/FileIcons.h"
#include "platform/FolderPath.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QScrollArea>

#include <memory>

namespace {

// What a build undoes however it ends: the grid gets its scrollable extent,
// the progress dialog goes, Busy and the cursor are reset, and both windows
// take input again.
class BuildScope {
public:
    BuildScope(BuildControl& build, QWidget& window, ThumbnailGrid& grid, TFileListWin& fileList)
        : busy_(build), window_(window), grid_(grid), fileList_(fileList)
    {
    }
    ~BuildScope()
    {
        grid_.resize(grid_.extentSize());
        progress.reset();
        window_.setEnabled(true);
        fileList_.setEnabled(true);
    }

    std::unique_ptr<TBreakDlg> progress;

private:
    BusyCursor cursor_;
    BuildControl::BusyScope busy_;
    QWidget& window_;
    ThumbnailGrid& grid_;
    TFileListWin& fileList_;
};

} // namespace

ThumbnailBrowser::ThumbnailBrowser(Parts parts, State state)
    : QObject(&parts.window.widget())
    , window_(parts.window)
    , ScrollBox1(&parts.ScrollBox1)
    , grid(&parts.grid)
    , FileListWin(parts.FileListWin)
    , look(state.look)
    , folder(state.folder)
    , build(state.build)
    , shown(state.shown)
    , IniFileName(state.IniFileName)
{
}

GridMetrics ThumbnailBrowser::gridMetrics() const
{
    return look.metrics(ColCount);
}

void ThumbnailBrowser::DisplayImage(int ReportEmpty)
{
    if (build.Busy)
        return;  // one build at a time

    // Entries of the shared thumbnail cache are written once the folder is
    // shown: what was being written for an earlier opening stops now.
    const thumbnailEntries::Build entriesWait;
    bool shownAny = false;
    bool stoppedSilently = false;
    try {
        BuildScope scope(build, window_.widget(), *grid, FileListWin);
        // Shown while the folder is listed (no events are let through).
        window_.setStatusText(folder.CurrentDir + QStringLiteral("を開いています..."), BrowserWindow::Paint::Now);

        shown.clear();
        grid->setLook(look.FrameMargin / 2, look.PlateHidden == 0);
        // The scrollable extent stays as the visible area until the end.
        grid->resize(ScrollBox1->viewport()->size());
        grid->update();

        FileListWin.clearOtherFiles(folder.CurrentDir);
        ColCount = CalcCol(window_.widget().width(), gridMetrics());

        ImageList list;
        SortImageList(list);
        stoppedSilently = buildCells(list, scope.progress, shownAny) == BuildEnd::StoppedSilently;
    } catch (const std::exception& error) {
        // The build scope has already put everything back.
        dialogs().errorBox(&window_.widget(), error);
        window_.buildEnded();
        return;
    }
    // A silent stop (a tree window opening another folder, or the window
    // closing) leaves the user nothing to be told about this folder.
    finishBuild(shownAny, stoppedSilently ? 0 : ReportEmpty);
    window_.buildEnded();
}

std::unique_ptr<TBreakDlg> ThumbnailBrowser::showProgress()
{
    FileListWin.setEnabled(false);
    window_.widget().setEnabled(false);
    auto progress = std::make_unique<TBreakDlg>(build.BreakRequested, &window_.widget());
    progress->setWindowTitle(QStringLiteral("開いています..."));
    progress->setFolderText(QStringLiteral(" ") + folder.CurrentDir);
    progress->show();
    return progress;
}

ThumbnailBrowser::BuildEnd ThumbnailBrowser::buildCells(const ImageList& list, std::unique_ptr<TBreakDlg>& shownProgress,
                                                        bool& shownAny)
{
    // Worker threads load and reduce the listed pictures a few ahead of this
    // loop; the loop takes them in list order and does everything the user
    // sees, exactly when it reaches each file.  Files that are no pictures
    // are never handed to the workers.  However the loop ends, the workers
    // have stopped before it returns.
    const auto requestFor = [this](const QString& name) {
        return ThumbnailRequest{name,           folder.CurrentDir, folder.ThumbDir, folder.ThumbPrefix,
                                look.ImageSize, look.SharedCache};
    };
    std::vector<ThumbnailRequest> requests;
    for (const AList& record : list) {
        if (isPictureFileName(record.Name))
            requests.push_back(requestFor(record.Name));
    }
    const int workers = ThumbnailPrefetcher::defaultWorkerCount();
    ThumbnailPrefetcher loader(std::move(requests), workers, ThumbnailPrefetcher::defaultAhead(workers));
    // The windows stop taking input and the progress dialog comes up while
    // the workers load the first pictures: no event is let through, and
    // nothing of either is painted, before the first frame.
    shownProgress = showProgress();
    TBreakDlg& progress = *shownProgress;
    // The screen shows the progress (the picture being loaded, the cells so
    // far) once a frame; the events that come meanwhile, the interrupt among
    // them, are let through then too, and the interrupt is looked at after
    // every picture.
    const QScreen* screen = window_.widget().screen();
    FramePacer frames(
        build.progressInterval.value_or(FramePacer::refreshInterval(screen ? screen->refreshRate() : 0)));

    int taken = 0;
    for (const AList& record : list) {
        if (!isPictureFileName(record.Name)) {
            FileListWin.addOtherFile(record.Name, associatedIcon(folder.CurrentDir + record.Name));
            continue;
        }
        // Waiting for a picture, the loop sleeps until the next frame or
        // until many are loaded: the screen shows none of them sooner.
        ThumbnailPicture picture = loader.take(taken++, frames.untilDue());
        // Loaded ahead from a file that has changed since, or for settings
        // that have: load it again now, as if it had not been loaded ahead.
        const ThumbnailRequest request = requestFor(record.Name);
        if (!isStillCurrent(picture, request))
            picture = loadThumbnail(request);
        if (picture.error)
            std::rethrow_exception(picture.error);
        if (picture.status == LoadStatus::NotDecodable) {
            // The progress dialog stays on top: boxes shown meanwhile belong to it.
            if (picture.tooLarge)
                dialogs().errorBox(&progress, tooLargeText(record.Name, picture.fullSize));
            else
                reportNotDecodable(&progress, record.Name);
            FileListWin.addOtherFile(record.Name, associatedIcon(folder.CurrentDir + record.Name));
            continue;
        }
        if (frames.due()) {
            progress.setFileText(record.Name);
            QApplication::processEvents();
        }
        if (build.BreakRequested) {
            if (build.SilentBreak) {
                build.SilentBreak = false;
                return BuildEnd::StoppedSilently;
            }
            dialogs().info(&progress, QStringLiteral("処理は中断されました"));
            return BuildEnd::Stopped;
        }
        shownAny = true;
        addCell(record, picture.fullSize, std::move(picture.reduced),
                picture.prepared ? QString() : pixelSizeText(picture.fullSize));
    }
    return BuildEnd::Finished;
}

void ThumbnailBrowser::addCell(const AList& record, QSize fullSize, QImage reduced, const QString& pixelSize)
{
    const int N = shown.count() + 1;
    const CellPlacement place = placeCell(N, fullSize, gridMetrics());
    ThumbCell cell;
    cell.frame = place.frame;
    cell.picture = place.picture.translated(place.frame.topLeft());
    cell.plate = place.plate;
    cell.LabelName = record.Name;
    cell.Labeldpi = pixelSize;
    cell.LabelSize = sizeText(record.Size);
    cell.LabelTime = dateText(record.Time);
    // The cell keeps only its reduced picture, made for this picture area.
    Q_ASSERT(reduced.isNull() || reduced.size() == cell.picture.size());
    cell.bitmap = CellPicture(std::move(reduced), shown.cells().pictureStore());
    shown.append(std::move(cell));
    grid->updateAddedCell(N);
}

void ThumbnailBrowser::finishBuild(bool shownAny, int ReportEmpty)
{
    if (shownAny) {
        Image1MouseMove(1);
        window_.setPictureCommandsAvailable(true);
        window_.widget().setWindowTitle(applicationTitle() + QStringLiteral(" - [") + folder.CurrentDir + QStringLiteral("]"));
        window_.setStatusText(QStringLiteral("Enter押下か右ｸﾘｯｸで各画像に対応するﾒﾆｭｰが出ます"));
        return;
    }
    if (ReportEmpty == 1) {
        Dialogs::Message box;
        box.caption = QStringLiteral("開けません");
        box.text = folder.CurrentDir + QStringLiteral("に表示対象がありません");
        dialogs().message(box);
    } else {
        window_.setPictureCommandsAvailable(false);
    }
    window_.setStatusText(QString());
    window_.widget().setWindowTitle(applicationTitle());
}

void ThumbnailBrowser::FilesDropped(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QFileInfo item(paths.front());
    if (item.isDir())
        folder.CurrentDir = withTrailingSlash(item.absoluteFilePath());
    else
        folder.CurrentDir = withTrailingSlash(item.absolutePath());
    folder.ThumbDir.clear();
    folder.ThumbPrefix.clear();
    shown.clearSelection();
    DisplayImage(1);
}
