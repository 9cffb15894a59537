#pragma once

#include "copy/PictureConversion.h"
#include "platform/Profile.h"

#include <QString>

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

    // One run.  Mode is CopyPlain, CopyJpeg, CopyBmp or MakeIcons (the
    // index modes come with the index page; until then a run in them does
    // nothing).  AllFile: every listed file, not only pictures (plain copies
    // only).  TargetDir ends in "/".  A failure the run cannot go on after (a
    // source file that cannot be read, or when making icons a picture that
    // does not decode) ends it with the exception, for the caller's error
    // box; the progress dialog is gone by then.
    void CopyFiles(int Mode, bool AllFile, const QString& TargetDir, const QString& Prefix, int SizeMode,
                   int MaxDots);

    // JpegQuality and JpegProgressive, read from the settings at the start
    // of every run.
    JpegSettings jpeg;

private:
    enum class Step { Next, Skip, Stop };
    Step askBeforeReplacing(const QString& destination, TBreakDlg& progress);
    Step doTheWork(int Mode, const AList& record, const QString& TargetDir, const QString& Prefix, int SizeMode,
                   int MaxDots, const QString& destination, TBreakDlg& progress);

    QWidget& owner_;
    const FolderSource& folder_;
    BuildControl& build_;
    Profile settings_;
    int answer_ = 0;   // the remembered answer of the overwrite question
};
