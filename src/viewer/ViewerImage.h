#pragma once

#include "imaging/Picture.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

// The part `part` of `source` scaled to `target` by nearest neighbour (rows
// and columns dropped or repeated as in NearestScale.h), made without making
// the whole scaled picture: the result is part.size() and equals that part of
// scaleNearest(source, target).  `part` must lie inside QRect(QPoint(), target).
// A null image when the source is null, the target or part is empty, or
// memory runs out.
QImage scaledPart(const QImage& source, QSize target, const QRect& part);

// The picture control of a viewer window (`Image1`).  It holds the loaded
// picture and paints it:
// - auto-size on: the control takes the picture's own size whenever it gets
//   a picture (an empty picture leaves the size as it is);
// - stretch on: the picture fills the control, whatever its size;
// - otherwise the picture stands at its own size at the top-left, or in the
//   middle when centring is on.
// Painting draws only the part in view, mapped back to the picture pixel by
// pixel, so a picture zoomed to many times its size never exists as a whole
// bitmap.
class ViewerImage : public QWidget {
    Q_OBJECT
public:
    explicit ViewerImage(QWidget* parent = nullptr);

    // The picture number N of the viewer: position in the shown-file list,
    // and the number of its thumbnail cell.
    int Tag = 0;

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    bool center() const { return center_; }
    void setCenter(bool on);
    // A place of the control the picture is stretched into, whatever the
    // other settings say; then only a click on that place counts.  nullopt
    // ends it.
    void setPlacedRect(std::optional<QRect> placed);

    // Where the picture is drawn in the control's own coordinates.
    QRect pictureRect() const;

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Picture picture_;
    bool autoSize_ = true;
    bool stretch_ = false;
    bool center_ = false;
    std::optional<QRect> placed_;
};
