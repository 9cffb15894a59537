#pragma once

class QString;
class QWidget;

// What the thumbnail browser needs of the window it shows the grid in.
class BrowserWindow {
public:
    virtual ~BrowserWindow() = default;

    // The window itself: its width sets the columns, it is disabled during
    // a build, and it owns the boxes and the progress dialog.
    virtual QWidget& widget() = 0;
    // The status bar's text, painted with the window's next frame, or at
    // once with Paint::Now (before a long step that lets no events through).
    enum class Paint { NextFrame, Now };
    virtual void setStatusText(const QString& text, Paint paint = Paint::NextFrame) = 0;
    // SaveAs1, HTML1 and AddBookMark enabled, and the 表示 menu shown.
    virtual void setPictureCommandsAvailable(bool available) = 0;
    // The picture menu's first item names the selected file.
    virtual void setPopupCaption(const QString& fileName) = 0;
    // The sort menu marks the key the cells are now sorted by (1 name,
    // 2 size, 3 date).
    virtual void markSortKind(int SortKind) = 0;
    // A build has ended, however it ended.
    virtual void buildEnded() = 0;
};
