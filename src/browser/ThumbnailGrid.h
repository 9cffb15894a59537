#pragma once

#include "controls/FramedPicture.h"

#include <QWidget>

class QFontMetrics;

class ShownPictures;
class ThumbnailCells;
struct ThumbCell;

// The one widget inside the main window's scrolling area that shows the
// thumbnail cells: it paints the cells in view and turns the mouse into
// cell events.
class ThumbnailGrid : public QWidget {
    Q_OBJECT
public:
    // Shows the cells of `shown` and which one is selected.
    ThumbnailGrid(const ShownPictures& shown, QWidget* parent = nullptr);

    // The width of each frame bevel, and whether plates are shown.
    void setLook(int bevelWidth, bool platesShown);
    bool platesShown() const { return platesShown_; }

    // Paints cell N now.
    void repaintCell(int N);
    // Paints cell N with the next frame.
    void updateCell(int N);
    // Paints cell N, just added, with the next frame (cells appear while a
    // folder opens).  The cells added between two frames are painted as one
    // rectangle around them: painting through a clip of many rectangles
    // costs more than the few cells inside the rectangle that are painted
    // again.
    void updateAddedCell(int N);

    // The area the cells need; the scrolling area scrolls over it.
    QSize extentSize() const;

    static constexpr int kPlateBevel = 3;

Q_SIGNALS:
    void pictureHovered(int cell);
    // The left button went down on a picture and the mouse then moved past
    // the drag threshold.
    void pictureDragged(int cell);
    void pictureDoubleClicked(int cell);
    void pictureMenuRequested(int cell, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void paintCell(QPainter& painter, const ThumbCell& cell, const QPalette& colours,
                   const QFontMetrics& metrics) const;
    int pictureAt(QPoint position) const;

    const ShownPictures& shown_;
    const ThumbnailCells& cells_;
    int pressedCell_ = 0;
    QPoint pressedAt_;
    int bevelWidth_ = 5;
    bool platesShown_ = true;
    QRect addedSincePainted_;   // around the cells added since the last paint
    mutable FramedPicturePainter framePainter_;
};
