#include "browser/ThumbnailBrowser.h"

#include "browser/BrowserWindow.h"
#include "grid/ShownPictures.h"

#include <QScrollArea>

void ThumbnailBrowser::Image1MouseMove(int N)
{
    if (N < 1 || N > shown.count())
        return;
    // The grid and the file list window follow the selection.
    shown.select(N);
    window_.setPopupCaption(shown.name(N));
    scrollIntoView(N);
}

// The least scrolling that shows the whole picture of cell N.
void ThumbnailBrowser::scrollIntoView(int N)
{
    const QRect picture = shown.cell(N).picture;
    ScrollBox1->ensureVisible(picture.center().x(), picture.center().y(), picture.width() / 2 + 1,
                              picture.height() / 2 + 1);
}
