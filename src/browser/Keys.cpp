/*
 * Handles the keyboard and file dragging for the thumbnail grid. keyPressEvent hands a key to
 * FormKeyDown, which reads the selected picture's number and then moves the selection, scrolls by
 * a page, opens the picture or pops up its menu. Arrow moves go through Image1MouseMove with the
 * target's number. Image1MouseDown stands apart and starts a drag of the selected file.
 */
#include "app/TMain.h"
#include "browser/TFileListWin.h"

#include <QAction>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

namespace {

// Exactly this one modifier, and no mouse button held.
bool alone(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifier which)
{
    // Qt sets KeypadModifier for keypad keys, so it is masked out; otherwise Ctrl with a keypad
    // arrow would not count as Ctrl alone.
    return (modifiers & ~Qt::KeypadModifier) == which && QGuiApplication::mouseButtons() == Qt::NoButton;
}

} // namespace

void TMain::keyPressEvent(QKeyEvent* event)
{
    // FormKeyDown reports nothing back, so the base class sees each key too, handled or not.
    FormKeyDown(event->key(), event->modifiers());
    QMainWindow::keyPressEvent(event);
}

void TMain::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const int N = shown.SelectedThumb();
    const bool selected = N >= 1;
    const int count = shown.count();
    const bool ctrlAlone = alone(modifiers, Qt::ControlModifier);

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!selected)
            return;
        if (alone(modifiers, Qt::ShiftModifier))
            Image1DblClick(N);
        else
            menus.PopupMenu1->popup(keyboardPopupPoint());
        return;
    case Qt::Key_F10:
        if (selected && alone(modifiers, Qt::ShiftModifier))
            menus.PopupMenu1->popup(keyboardPopupPoint());
        return;
    case Qt::Key_Left:
        if (ctrlAlone)
            scrollPage(Qt::Horizontal, false);
        else if (selected && N > 1)
            Image1MouseMove(N - 1);
        return;
    case Qt::Key_Right:
        if (ctrlAlone)
            scrollPage(Qt::Horizontal, true);
        else if (selected && N + 1 <= count)
            Image1MouseMove(N + 1);
        return;
    case Qt::Key_Up:
        // With 4 columns, 6 moves up to 2, while 3 would give -1 and stays put.
        if (ctrlAlone)
            scrollPage(Qt::Vertical, false);
        else if (selected && N - ColCount >= 1)
            Image1MouseMove(N - ColCount);
        return;
    case Qt::Key_Down:
        // A move past the last picture is dropped, not clamped: with 4 columns and 9 pictures,
        // Down on 6 would need 10.
        if (ctrlAlone)
            scrollPage(Qt::Vertical, true);
        else if (selected && N + ColCount <= count)
            Image1MouseMove(N + ColCount);
        return;
    default:
        return;
    }
}

// Near the selected picture's bottom-right corner: its size added to its
// frame's place in the visible area and to the window's place, 20 lower.
QPoint TMain::keyboardPopupPoint() const
{
    // Needs a selection; FormKeyDown checks for one before calling.
    const ThumbCell& cell = shown.cell(shown.SelectedThumb());
    const QPoint scrolled(ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value());
    const QPoint frame = cell.frame.topLeft() - scrolled;
    return QPoint(cell.picture.width() + frame.x() + x(), cell.picture.height() + frame.y() + y() + 20);
}

void TMain::scrollPage(Qt::Orientation orientation, bool forward)
{
    QScrollBar* bar = orientation == Qt::Horizontal ? ScrollBox1->horizontalScrollBar()
                                                    : ScrollBox1->verticalScrollBar();
    bar->triggerAction(forward ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
}

// Drags the selected picture's file to wherever it is dropped: the directory
// tree window or another program such as a file manager.
void TMain::Image1MouseDown(int /*N*/)
{
    const QString name = shown.selectedName();
    if (name.isEmpty())
        return;
    // The drag takes ownership of the data object, and Qt deletes the drag itself when it is over,
    // so neither is deleted here.
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(folder.pathOf(name))});
    drag->setMimeData(data);
    // Blocks until the drop or a cancel; copying is the action proposed by default.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}
