/*
 * Paints the cells that meet the area to be redrawn and turns mouse events over a picture into
 * signals carrying its cell number. The widget holds no cell data: it reads rectangles, bitmaps,
 * labels and the selection through references into a ShownPictures object, which must outlive it.
 * Painting, hit testing and the extent share the platesShown_ flag, so what is seen and what
 * reacts to the mouse agree.
 */
#include "browser/ThumbnailGrid.h"

#include "controls/Bevel.h"
#include "grid/GridLayout.h"
#include "grid/ShownPictures.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <array>

namespace {

const QString kPictureTip = QStringLiteral("ダブルクリックでビューワー表示");

} // namespace

ThumbnailGrid::ThumbnailGrid(const ShownPictures& shown, QWidget* parent)
    : QWidget(parent)
    , shown_(shown)
    , cells_(shown.cells())
{
    setObjectName(QStringLiteral("ThumbnailGrid"));
    // Without tracking, moves would arrive only while a button is down and hovering could not be
    // reported.
    setMouseTracking(true);
    // Qt then erases nothing beforehand, so paintEvent must fill the whole dirty rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Button);
    // A selected frame looks raised: both frames change when the selection
    // moves, painted with the window's next frame.
    connect(&shown, &ShownPictures::selectionChanged, this, [this](int previous, int current) {
        for (const int N : {previous, current}) {
            // Either number may be no cell at all, such as 0 for no selection, or one beyond the
            // current count.
            if (N >= 1 && N <= cells_.count())
                updateCell(N);
        }
    });
}

// Changes how cells are drawn, not where: cell rectangles and the widget's size are left to the
// caller.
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

void ThumbnailGrid::updateCell(int N)
{
    const ThumbCell& cell = cells_.cell(N);
    update(platesShown_ ? (cell.frame | cell.plate) : cell.frame);
}

void ThumbnailGrid::updateAddedCell(int N)
{
    const ThumbCell& cell = cells_.cell(N);
    addedSincePainted_ |= platesShown_ ? (cell.frame | cell.plate) : cell.frame;
    update(addedSincePainted_);
}

QSize ThumbnailGrid::extentSize() const
{
    const QRect area = cells_.extent(platesShown_);
    // QRect::right() is the last pixel inside, hence the + 1. Measuring from 0 keeps the margin
    // before the first cell: an area from x 4 to 99 gives width 100.
    return area.isEmpty() ? QSize(0, 0) : QSize(area.right() + 1, area.bottom() + 1);
}

void ThumbnailGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Forgotten only once a paint covers all of it that lies inside the widget; after a smaller
    // paint it stays and is requested again with the next added cell.
    if (dirty.contains(addedSincePainted_ & rect()))
        addedSincePainted_ = QRect();
    // The grid looks the same while the window takes no input (during a build).
    QPalette colours = palette();
    colours.setCurrentColorGroup(QPalette::Active);
    painter.fillRect(dirty, colours.color(QPalette::Button));
    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    // The range is half-open and counts from 0, while cells count from 1. It holds candidates
    // only, so each is tested against the dirty area again.
    const auto [first, last] = cells_.candidatesMeeting(dirty, platesShown_);
    for (int index = first; index < last; ++index) {
        const ThumbCell& cell = cells_.cell(index + 1);
        if (cell.frame.intersects(dirty) || (platesShown_ && cell.plate.intersects(dirty)))
            paintCell(painter, cell, colours, metrics);
    }
}

void ThumbnailGrid::paintCell(QPainter& painter, const ThumbCell& cell, const QPalette& colours,
                              const QFontMetrics& metrics) const
{
    // The frame: raised outside, lowered inside; a selected frame is one
    // raised bevel.
    const bool selected = cell.number == shown_.SelectedThumb();
    framePainter_.paint(painter, cell.frame, bevelWidth_,
                        selected ? FramedPicturePainter::Look::Selected : FramedPicturePainter::Look::Normal,
                        colours, cell.picture.topLeft(), cell.bitmap.image());

    if (!platesShown_)
        return;
    painter.fillRect(cell.plate, colours.color(QPalette::Light));
    drawBevel(painter, cell.plate, false, kPlateBevel, colours);
    // Each label's text starts at its place on the plate and is cut off at
    // the plate's edge.
    painter.save();
    // Set between save and restore, so the clip does not cut off the next cell.
    painter.setClipRect(cell.plate);
    painter.setPen(colours.color(QPalette::WindowText));
    // The order must match the label numbers that labelText takes.
    static constexpr std::array<QPoint, ThumbCell::kLabelCount> places{kLabelNamePos, kLabeldpiPos, kLabelSizePos,
                                                                      kLabelTimePos};
    for (int label = 0; label < ThumbCell::kLabelCount; ++label) {
        const QString& text = cell.labelText(label);
        // drawText places the baseline, so the ascent is added to make each place the text's top
        // left corner.
        if (!text.isEmpty())
            painter.drawText(cell.plate.topLeft() + places[size_t(label)] + QPoint(0, metrics.ascent()), text);
    }
    painter.restore();
}

// Labels and the bare plate count as no picture and give 0.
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
            // The rectangle passed along makes the tip vanish once the mouse leaves the picture.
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
    // The cell reported is the one pressed, even if the mouse is over another by now. With a
    // threshold of 10, a move of 6 across and 4 down is enough.
    if (pressedCell_ != 0 && (event->buttons() & Qt::LeftButton)
        && (position - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        const int cell = pressedCell_;
        // Cleared before the signal, so one press gives one drag even if a slot runs its own event
        // loop.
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
    // Any new press drops the remembered cell, so pressing another button cancels a drag not yet
    // begun.
    pressedCell_ = 0;
    if (event->button() == Qt::LeftButton) {
        if (const int cell = pictureAt(event->position().toPoint())) {
            pressedCell_ = cell;
            pressedAt_ = event->position().toPoint();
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
    // QWidget's version calls mousePressEvent, so the second press is remembered too and can begin
    // a drag.
    QWidget::mouseDoubleClickEvent(event);
}

void ThumbnailGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (const int cell = pictureAt(event->pos())) {
        Q_EMIT pictureMenuRequested(cell, event->globalPos());
        return;
    }
    // Away from pictures the base class ignores the event, which passes it on to the parent
    // widget.
    QWidget::contextMenuEvent(event);
}
