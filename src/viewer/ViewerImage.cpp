/*
 * Shows one picture in a widget and reports clicks on it. The setters store their value and resize
 * the control or ask for a repaint; pictureRect() turns the stored state into the rectangle the
 * picture fills. paintEvent() cuts that rectangle down to the exposed area and has scaledPart()
 * make just that piece when the picture is not shown at its own size.
 */
#include "viewer/ViewerImage.h"

#include "imaging/NearestScale.h"
#include "viewer/ViewerFit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>
#include <vector>

// --- scaling a part ---

QImage scaledPart(const QImage& source, QSize target, const QRect& part)
{
    if (source.isNull() || target.isEmpty() || part.isEmpty())
        return {};
    // Pixels are copied below as whole bytes, so a picture with, say, 1 bit per pixel is first
    // converted to a 32-bit format.
    const QImage picture = source.depth() >= 8 && source.depth() % 8 == 0
        ? source
        : source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage result(part.size(), picture.format());
    if (result.isNull())
        return {};
    // In an indexed picture the copied bytes are only indexes, which mean nothing without the
    // table.
    result.setColorTable(picture.colorTable());

    const int bytesPerPixel = picture.depth() / 8;
    const size_t rowBytes = size_t(part.width()) * size_t(bytesPerPixel);
    // The column mapping is the same for every row, so it is worked out once, as byte offsets into
    // a source row.
    std::vector<size_t> columnOffsets(size_t(part.width()));
    for (int x = 0; x < part.width(); ++x)
        columnOffsets[size_t(x)] =
            size_t(nearestSourceIndex(part.left() + x, picture.width(), target.width())) * size_t(bytesPerPixel);

    // No source row is -1, so row 0 is taken from the source and the copy from row y - 1 starts at
    // y = 1 at the earliest.
    int previousSourceRow = -1;
    for (int y = 0; y < part.height(); ++y) {
        const int sourceRow = nearestSourceIndex(part.top() + y, picture.height(), target.height());
        uchar* row = result.scanLine(y);
        if (sourceRow == previousSourceRow) {
            std::memcpy(row, result.constScanLine(y - 1), rowBytes);   // a repeated row
        } else {
            const uchar* from = picture.constScanLine(sourceRow);
            for (const size_t offset : columnOffsets) {
                std::memcpy(row, from + offset, size_t(bytesPerPixel));
                row += bytesPerPixel;
            }
        }
        previousSourceRow = sourceRow;
    }
    return result;
}

// --- the picture control ---

ViewerImage::ViewerImage(QWidget* parent)
    : QWidget(parent)
{
    resize(viewerfit::kEmptyPictureSize);
}

void ViewerImage::setPicture(const Picture& picture)
{
    picture_ = picture;
    if (autoSize_ && !picture_.isEmpty())
        resize(picture_.size());
    update();
}

void ViewerImage::setAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_ && !picture_.isEmpty())
        resize(picture_.size());
}

void ViewerImage::setStretch(bool on)
{
    if (stretch_ != on) {
        stretch_ = on;
        update();
    }
}

void ViewerImage::setCenter(bool on)
{
    if (center_ != on) {
        center_ = on;
        update();
    }
}

void ViewerImage::setPlacedRect(std::optional<QRect> placed)
{
    placed_ = placed;
    update();
}

QRect ViewerImage::pictureRect() const
{
    // The order sets the precedence: a placed rectangle over stretching, stretching over centring.
    if (placed_)
        return *placed_;
    if (stretch_)
        return rect();
    const QSize own = picture_.size();
    // The corner goes negative for a picture larger than the control: 300 wide in a control of 100
    // gives x = (100 - 300) / 2 = -100, which shows the middle.
    if (center_)
        return QRect(QPoint((width() - own.width()) / 2, (height() - own.height()) / 2), own);
    return QRect(QPoint(0, 0), own);
}

void ViewerImage::paintEvent(QPaintEvent* event)
{
    if (picture_.isEmpty())
        return;
    const QRect target = pictureRect();
    const QRect exposed = event->rect() & target;
    if (exposed.isEmpty())
        return;
    const QImage& image = picture_.image();
    // From control to picture coordinates: with the target's left edge at -100, an exposed x of 0
    // becomes column 100 of the scaled picture.
    const QRect part = exposed.translated(-target.topLeft());
    QPainter painter(this);
    if (target.size() == image.size()) {
        painter.drawImage(exposed.topLeft(), image, part);   // at its own size: straight from the picture
        return;
    }
    // Only the exposed part is made, whatever the zoom.
    const QImage piece = scaledPart(image, target.size(), part);
    if (!piece.isNull())
        painter.drawImage(exposed.topLeft(), piece);
}

void ViewerImage::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Without a placed rectangle a click beside the picture counts too. The test is still needed
    // then, because Qt sends the release to the pressed widget even when the mouse has left it.
    const QRect area = placed_ ? *placed_ : rect();
    if (event->button() == Qt::LeftButton && area.contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void ViewerImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}
