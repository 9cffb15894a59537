#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "browser/ThumbnailGrid.h"

#include <QAction>
#include <QScrollArea>

void TMain::Image1MouseMove(int N)
{
    if (N < 1 || N > shown.count())
        return;
    // The grid and the file list window follow the selection.
    shown.select(N);
    QString caption = shown.name(N);
    menus.item(QStringLiteral("PopParent"))->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
    scrollIntoView(N);
}

// The least scrolling that shows the whole picture of cell N.
void TMain::scrollIntoView(int N)
{
    const QRect picture = shown.cell(N).picture;
    ScrollBox1->ensureVisible(picture.center().x(), picture.center().y(), picture.width() / 2 + 1,
                              picture.height() / 2 + 1);
}
