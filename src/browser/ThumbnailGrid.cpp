#include "browser/ThumbnailGrid.h"

#include "browser/ThumbnailCells.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace {

const QString kPictureTip = QStringLiteral("ダブルクリックでビューワー表示");

} // namespace

void drawBevel(QPainter& painter, const QRect& rect, bool raised, int width, const QPalette& palette)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark).darker(140);
    const QColor& topLeft = raised ? light : dark;
    const QColor& bottomRight = raised ? dark : light;
    QRect r = rect;
    for (int line = 0; line < width && r.width() > 0 && r.height() > 0; ++line) {
        painter.setPen(topLeft);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(bottomRight);
        painter.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

ThumbnailGrid::ThumbnailGrid(const ThumbnailCells& cells, QWidget* parent)
    : QWidget(parent)
    , cells_(cells)
{
    setObjectName(QStringLiteral("ThumbnailGrid"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Button);
}

void ThumbnailGrid::setLook(int bevelWidth, bool platesShown)
{
    bevelWidth_ = bevelWidth;
    platesShown_ = platesShown;
    update();
}

void ThumbnailGrid::repaintCell(int N)
{
    const ThumbCell& cell = cells_.cell(N);
    repaint(platesShown_ ? (cell.frame | cell.plate) : cell.frame);
}

QSize ThumbnailGrid::extentSize() const
{
    const QRect area = cells_.extent(platesShown_);
    return area.isEmpty() ? QSize(0, 0) : QSize(area.right() + 1, area.bottom() + 1);
}

void ThumbnailGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.fillRect(dirty, palette().color(QPalette::Active, QPalette::Button));
    painter.setFont(font());
    for (const ThumbCell& cell : cells_) {
        if (cell.frame.intersects(dirty) || (platesShown_ && cell.plate.intersects(dirty)))
            paintCell(painter, cell);
    }
}

void ThumbnailGrid::paintCell(QPainter& painter, const ThumbCell& cell) const
{
    // The grid looks the same while the window takes no input (during a build).
    QPalette colours = palette();
    colours.setCurrentColorGroup(QPalette::Active);
    // The frame: raised outside, lowered inside; a selected frame is one
    // raised bevel.
    painter.fillRect(cell.frame, colours.color(QPalette::Dark));
    if (cell.selected) {
        drawBevel(painter, cell.frame, true, bevelWidth_, colours);
    } else {
        drawBevel(painter, cell.frame, true, bevelWidth_, colours);
        drawBevel(painter, cell.frame.adjusted(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_), false,
                  bevelWidth_, colours);
    }
    painter.drawImage(cell.picture.topLeft(), cell.bitmap);

    if (!platesShown_)
        return;
    painter.fillRect(cell.plate, colours.color(QPalette::Light));
    drawBevel(painter, cell.plate, false, kPlateBevel, colours);
    painter.save();
    painter.setClipRect(cell.plate);
    painter.setPen(colours.color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    for (int label = 0; label < ThumbCell::kLabelCount; ++label) {
        const QString& text = cell.labelText(label);
        if (!text.isEmpty())
            painter.drawText(cell.labelRect(label, metrics), Qt::AlignLeft | Qt::AlignTop, text);
    }
    painter.restore();
}

int ThumbnailGrid::pictureAt(QPoint position) const
{
    const ThumbnailCells::Hit hit = cells_.hitTest(position, fontMetrics(), platesShown_);
    return hit.part == ThumbnailCells::Hit::Picture ? hit.cell : 0;
}

bool ThumbnailGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const ThumbnailCells::Hit hit = cells_.hitTest(help->pos(), fontMetrics(), platesShown_);
        if (hit.part == ThumbnailCells::Hit::Picture) {
            QToolTip::showText(help->globalPos(), kPictureTip, this, cells_.cell(hit.cell).picture);
        } else if (hit.part == ThumbnailCells::Hit::Label) {
            const ThumbCell& cell = cells_.cell(hit.cell);
            QToolTip::showText(help->globalPos(), cell.labelText(hit.label), this,
                               cell.labelRect(hit.label, fontMetrics()));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void ThumbnailGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (pressedCell_ != 0 && (event->buttons() & Qt::LeftButton)
        && (position - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        const int cell = pressedCell_;
        pressedCell_ = 0;
        Q_EMIT pictureDragged(cell);
        return;
    }
    if (const int cell = pictureAt(position))
        Q_EMIT pictureHovered(cell);
    QWidget::mouseMoveEvent(event);
}

void ThumbnailGrid::mousePressEvent(QMouseEvent* event)
{
    pressedCell_ = 0;
    if (event->button() == Qt::LeftButton) {
        if (const int cell = pictureAt(event->position().toPoint())) {
            pressedCell_ = cell;
            pressedAt_ = event->position().toPoint();
            Q_EMIT picturePressed(cell, pressedAt_);
        }
    }
    QWidget::mousePressEvent(event);
}

void ThumbnailGrid::mouseReleaseEvent(QMouseEvent* event)
{
    pressedCell_ = 0;
    QWidget::mouseReleaseEvent(event);
}

void ThumbnailGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const int cell = pictureAt(event->position().toPoint()))
            Q_EMIT pictureDoubleClicked(cell);
    }
    QWidget::mouseDoubleClickEvent(event);
}

void ThumbnailGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (const int cell = pictureAt(event->pos())) {
        Q_EMIT pictureMenuRequested(cell, event->globalPos());
        return;
    }
    QWidget::contextMenuEvent(event);
}
