/*
 * Puts the loaded picture, the displayed picture or the file's path on the clipboard. The image
 * commands do nothing without a picture, and failures leave the clipboard as it was.
 */
#include "viewer/View.h"

#include "imaging/NearestScale.h"
#include "imaging/DecodedPicture.h"
#include "platform/Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>

void TViewer::CopyOriginalClick()
{
    if (Image1->picture().isEmpty())
        return;
    QGuiApplication::clipboard()->setImage(Image1->picture().image());
}

void TViewer::CopyImageClick()
{
    // The control's size carries the zoom: 800 x 600 at 200 % is copied as 1600 x 1200.
    const QSize shown = Image1->size();
    if (Image1->picture().isEmpty() || shown.isEmpty())
        return;
    // The displayed picture becomes one bitmap here; one larger than the
    // largest picture the program decodes is refused rather than risked.
    if (exceedsPixelLimit(shown.width(), shown.height())) {
        dialogs().errorBox(this, QStringLiteral("表示ｲﾒｰｼﾞ(%1×%2ﾋﾟｸｾﾙ)は大きすぎてｺﾋﾟｰできません")
                                     .arg(shown.width())
                                     .arg(shown.height()));
        return;
    }
    const QImage bitmap = scaleNearest(Image1->picture().image(), shown);
    if (bitmap.isNull()) {
        dialogs().errorBox(this, QStringLiteral("メモリが足りないため表示ｲﾒｰｼﾞをｺﾋﾟｰできません"));
        return;
    }
    QGuiApplication::clipboard()->setImage(bitmap);
}

void TViewer::CopyPathClick()
{
    // ViewDir ends in "/" and ShowView sets the title to the bare file name, so joining them gives
    // the path.
    QGuiApplication::clipboard()->setText(ViewDir + windowTitle());
}
