#include "viewer/ViewerFit.h"

#include <algorithm>
#include <cmath>

namespace viewerfit {

QRect formFit(const FitInput& input)
{
    const int SW = input.screen.width();
    const int SH = input.screen.height();
    const int IW = input.picture.width();
    const int IH = input.picture.height();
    const int extraWidth = input.frame.left() + input.frame.right();
    const int extraHeight = input.frame.top() + input.frame.bottom();
    const auto outerHeightFor = [&](int clientHeight, int clientWidth) {
        return clientHeight + input.menuBarHeight(clientWidth) + extraHeight;
    };

    int left = input.outer.left();
    int top = input.outer.top();

    // 1. Height, at the width the window has now.
    int outerHeight = 0;
    if (SH < IH) {
        top = 0;
        outerHeight = outerHeightFor(SH, input.clientWidth);
    } else {
        outerHeight = outerHeightFor(IH, input.clientWidth);
        if (top + outerHeight > SH)
            top = SH - outerHeight;
    }

    // 2. Width.  The outer height stays as it is.
    int clientWidth = 0;
    if (SW < IW) {
        left = 0;
        clientWidth = SW;
    } else {
        clientWidth = IW;
        if (left + clientWidth + extraWidth > SW)
            left = SW - (clientWidth + extraWidth);
    }
    int outerWidth = clientWidth + extraWidth;

    // 3. A menu bar that became lower leaves a client area taller than the picture.
    const int clientHeight = outerHeight - extraHeight - input.menuBarHeight(clientWidth);
    if (clientHeight > IH)
        outerHeight = outerHeightFor(IH, clientWidth);

    // 4. The smallest width of a viewer window.
    outerWidth = std::max(outerWidth, kMinimumOuterWidth);

    return QRect(left, top, outerWidth, outerHeight);
}

QRect keepOnWorkArea(const QRect& outer, const QRect& workArea)
{
    if (workArea.isEmpty())
        return outer;
    const int width = std::min(outer.width(), workArea.width());
    const int height = std::min(outer.height(), workArea.height());
    const int left = std::clamp(outer.left(), workArea.left(), workArea.left() + workArea.width() - width);
    const int top = std::clamp(outer.top(), workArea.top(), workArea.top() + workArea.height() - height);
    return QRect(left, top, width, height);
}

QRect cutAtWorkArea(const QRect& outer, const QRect& workArea)
{
    if (workArea.isEmpty() || !workArea.contains(outer.topLeft()))
        return keepOnWorkArea(outer, workArea);
    const int width = std::min(outer.width(), workArea.left() + workArea.width() - outer.left());
    const int height = std::min(outer.height(), workArea.top() + workArea.height() - outer.top());
    return QRect(outer.topLeft(), QSize(width, height));
}

QRect fitOnWorkArea(const FitInput& input)
{
    return keepOnWorkArea(formFit(input), input.workArea);
}

std::optional<int> zoomIn(int percent)
{
    const int next = percent + kZoomStep;
    if (next >= kZoomLimit)
        return std::nullopt;
    return next;
}

std::optional<int> zoomOut(int percent)
{
    if (percent <= kMinimumZoom)
        return std::nullopt;
    return percent - kZoomStep;
}

QSize zoomedSize(QSize picture, int percent)
{
    // percent is a multiple of 20, so percent x side / 100 is a multiple of
    // one fifth and never lies half-way between two integers.
    const auto side = [percent](int length) {
        return int(std::lround(double(percent) * double(length) / 100.0));
    };
    return QSize(side(picture.width()), side(picture.height()));
}

QString zoomCaption(int percent)
{
    return QStringLiteral("%1%").arg(percent, 3);
}

int zoomFromCaption(const QString& caption)
{
    QString number = caption.left(3);
    while (number.startsWith(QLatin1Char(' ')))
        number.remove(0, 1);
    return number.toInt();
}

int tileShare(int areaLength, int windowCount)
{
    // The main window and the file list window always exist besides the
    // viewer that asks, so W - 2 is at least 1 in the program.
    return areaLength / std::max(1, windowCount - 2);
}

QRect tileSideBySide(QSize area, int windowCount, int k)
{
    const int width = tileShare(area.width(), windowCount);
    return QRect(k * width, 0, width, area.height());
}

QRect tileAboveEachOther(QSize area, int windowCount, int k)
{
    const int height = tileShare(area.height(), windowCount);
    return QRect(0, k * height, area.width(), height);
}

QPoint cascadePosition(int k, int captionStep)
{
    return QPoint(32 * k, k * captionStep);
}

} // namespace viewerfit
