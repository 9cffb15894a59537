#pragma once

#include "copy/IndexPageState.h"
#include "copy/PictureConversion.h"
#include "platform/Profile.h"

#include <QDate>
#include <QSize>
#include <QString>

class IndexPageWriter;
class QWidget;
class TBreakDlg;
struct AList;
struct BuildControl;
struct FolderSource;

// The copy engine: one run over every file of the shown folder, in the
// current sort order, doing the work of a mode (copy unchanged, convert to
// JPEG or BMP) into a destination folder, with the overwrite question, the
// progress dialog and its interrupt, and the reports of files that cannot
// be read or written.  Every destination is written under a temporary name
// in the destination folder and renamed into place.
class CopyEngine {
public:
    // `owner` owns the progress dialog and the boxes; `build` carries the
    // interrupt of the progress dialog.
    CopyEngine(QWidget& owner, const FolderSource& folder, BuildControl& build, Profile settings);

    // One run.  Mode is CopyPlain, CopyJpeg, CopyBmp, MakeIcons, or one of
    // the index modes IndexReuse and IndexNew, which also write the page
    // `indexPage` describes into TargetDir (a run in them without it does
    // nothing).  AllFile: every listed file, not only pictures (plain copies
    // only).  TargetDir ends in "/".  A failure the run cannot go on after (a
    // source file that cannot be read, a page that cannot be written, or
    // when making icons a picture that does not decode) ends it with the
    // exception, for the caller's error box; the progress dialog is gone and
    // the page closed by then.
    void CopyFiles(int Mode, bool AllFile, const QString& TargetDir, const QString& Prefix, int SizeMode,
                   int MaxDots);

    // JpegQuality and JpegProgressive, read from the settings at the start
    // of every run.
    JpegSettings jpeg;

    // The page of the index modes; the caller keeps it.
    const IndexPageState* indexPage = nullptr;
    // The date the page's caption gives.
    QDate today = QDate::currentDate();

private:
    enum class Step { Next, Skip, Stop };
    struct Work {
        int Mode;
        bool AllFile;
        QString TargetDir;
        QString Prefix;
        int SizeMode;
        int MaxDots;
    };
    void runOverTheFolder(const Work& work, TBreakDlg& progress, IndexPageWriter* page);
    Step askBeforeReplacing(const QString& destination, TBreakDlg& progress);
    Step doTheWork(const Work& work, const AList& record, const QString& destination, QSize& out,
                   TBreakDlg& progress);
    bool measure(const AList& record, const Work& work, QSize& out, TBreakDlg& progress);
    void reportUnreadable(const AList& record, TBreakDlg& progress);

    QWidget& owner_;
    const FolderSource& folder_;
    BuildControl& build_;
    Profile settings_;
    int answer_ = 0;   // the remembered answer of the overwrite question
};
