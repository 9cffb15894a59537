#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "browser/ThumbnailGrid.h"

#include <QAction>
#include <QScrollArea>

void TMain::Image1MouseMove(int N)
{
    if (N < 1 || N > cells.count())
        return;
    if (SelectedThumb >= 1 && SelectedThumb <= cells.count() && SelectedThumb != N) {
        cells.cell(SelectedThumb).selected = false;
        grid->repaintCell(SelectedThumb);
    }
    SelectedThumb = N;
    ThumbCell& cell = cells.cell(N);
    QString caption = cell.LabelName;
    menus.item(QStringLiteral("PopParent"))->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
    if (!cell.selected) {
        cell.selected = true;
        grid->repaintCell(N);
    }
    FileListWin.markShownFile(N);
    scrollIntoView(N);
}

// The least scrolling that shows the whole picture of cell N.
void TMain::scrollIntoView(int N)
{
    const QRect picture = cells.cell(N).picture;
    ScrollBox1->ensureVisible(picture.center().x(), picture.center().y(), picture.width() / 2 + 1,
                              picture.height() / 2 + 1);
}
