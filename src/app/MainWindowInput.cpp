/*
 * Moves the selection, scrolls the grid and opens the popup menu from the keyboard, and carries
 * local files in and out by drag and drop. Pictures are numbered from 1, and a selection number
 * below 1 means that none is selected. Arrow keys change the selection through Image1MouseMove,
 * the slot that hovering also uses, so both take the same path. The visibility of the Show1 menu
 * item doubles as the flag that pictures are shown: setPictureCommandsAvailable sets it and
 * FileListViewClick obeys it.
 */
#include "app/TMain.h"

#include "browser/TFileListWin.h"
#include "browser/ThumbnailBrowser.h"
#include "viewer/ViewerCommands.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

// The main window's input: keys, drags out of and drops onto the window,
// and the commands wired from its menus to the grid.

namespace {

// Exactly this one modifier, and no mouse button held.
bool onlyModifier(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifier which)
{
    // Qt marks keypad keys, and on some systems the arrow keys, with KeypadModifier; masking it
    // out lets them match. Ctrl+Shift still fails a test for Ctrl alone.
    return (modifiers & ~Qt::KeypadModifier) == which && QGuiApplication::mouseButtons() == Qt::NoButton;
}

} // namespace

void TMain::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event->key(), event->modifiers());
    QMainWindow::keyPressEvent(event);
}

void TMain::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const int N = shown.SelectedThumb();
    const bool selected = N >= 1;
    const int count = shown.count();
    const bool ctrlOnly = onlyModifier(modifiers, Qt::ControlModifier);

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!selected)
            return;
        // Shift+Enter does what a double click does; Enter with other modifiers, or none, opens
        // the menu.
        if (onlyModifier(modifiers, Qt::ShiftModifier))
            Image1DblClick(N);
        else
            menus.PopupMenu1->popup(keyboardPopupPoint());
        return;
    case Qt::Key_F10:
        if (selected && onlyModifier(modifiers, Qt::ShiftModifier))
            menus.PopupMenu1->popup(keyboardPopupPoint());
        return;
    case Qt::Key_Left:
        if (ctrlOnly)
            scrollPage(Qt::Horizontal, false);
        else if (selected && N > 1)
            Image1MouseMove(N - 1);
        return;
    case Qt::Key_Right:
        if (ctrlOnly)
            scrollPage(Qt::Horizontal, true);
        else if (selected && N + 1 <= count)
            Image1MouseMove(N + 1);
        return;
    case Qt::Key_Up:
        if (ctrlOnly)
            scrollPage(Qt::Vertical, false);
        else if (selected && N - browser->ColCount >= 1)
            Image1MouseMove(N - browser->ColCount);
        return;
    case Qt::Key_Down:
        // A step that would leave the grid is dropped, not clamped: with 4 columns and 10
        // pictures, Down goes from 5 to 9, but from 7 it would reach 11, so 7 stays selected.
        if (ctrlOnly)
            scrollPage(Qt::Vertical, true);
        else if (selected && N + browser->ColCount <= count)
            Image1MouseMove(N + browser->ColCount);
        return;
    default:
        return;
    }
}

// Near the selected picture's bottom-right corner: its size added to its
// frame's place in the visible area and to the window's place, 20 lower.
QPoint TMain::keyboardPopupPoint() const
{
    // Needs a selected picture, which FormKeyDown checks before calling. Example: a frame at (100,
    // 300) scrolled down by 200, an 80 x 60 picture and a window at (50, 40) give x = 80 + 100 +
    // 50 = 230 and y = 60 + 100 + 40 + 20 = 220.
    const ThumbCell& cell = shown.cell(shown.SelectedThumb());
    const QPoint scrolled(ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value());
    const QPoint frame = cell.frame.topLeft() - scrolled;
    return QPoint(cell.picture.width() + frame.x() + x(), cell.picture.height() + frame.y() + y() + 20);
}

void TMain::scrollPage(Qt::Orientation orientation, bool forward)
{
    QScrollBar* bar = orientation == Qt::Horizontal ? ScrollBox1->horizontalScrollBar()
                                                    : ScrollBox1->verticalScrollBar();
    // Qt keeps the value within the bar's range, so paging at either end needs no check here.
    bar->triggerAction(forward ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
}

// Drags the selected picture's file to wherever it is dropped: the directory
// tree window or another program such as a file manager.
void TMain::Image1MouseDown(int /*N*/)
{
    // The number passed in is not used: the selection decides which file is dragged.
    const QString name = shown.selectedName();
    if (name.isEmpty())
        return;
    // No delete is needed: the drag takes over the data in setMimeData, and Qt disposes of the
    // drag itself.
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(folder.pathOf(name))});
    drag->setMimeData(data);
    // Blocks until the drop or its cancelling; the target picks among the three actions, with copy
    // as the default.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

void TMain::setPictureCommandsAvailable(bool available)
{
    menus.item(QStringLiteral("SaveAs1"))->setEnabled(available);
    menus.item(QStringLiteral("HTML1"))->setEnabled(available);
    menus.item(QStringLiteral("AddBookMark"))->setEnabled(available);
    menus.item(QStringLiteral("Show1"))->setVisible(available);
}

void TMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    browser->FilesDropped(paths);
}

void TMain::FileListViewClick()
{
    if (menus.item(QStringLiteral("Show1"))->isVisible()) {
        FileListWin.show();
        FileListWin.raise();
    }
}

void TMain::Image1DblClick(int N)
{
    viewerCommands->ShowView(N);
}

void TMain::connectSortCommands()
{
    struct Command {
        const char* item;
        int kind;
        bool ascending;
    };
    static const Command commands[] = {
        {"Asc1", 1, true}, {"Desc1", 1, false}, {"Asc2", 2, true},
        {"Desc2", 2, false}, {"Asc3", 3, true}, {"Desc3", 3, false},
    };
    for (const Command& command : commands) {
        QAction* action = menus.item(QString::fromLatin1(command.item));
        // The table entry is captured by copy, as the loop's reference is gone when the action
        // fires.
        connect(action, &QAction::triggered, this, [this, action, command] {
            // Set explicitly so that the chosen order stays marked even if the click toggled the
            // item off.
            action->setChecked(true);
            browser->SortBy(command.kind, command.ascending);
        });
    }
    connect(menus.item(QStringLiteral("RePlace")), &QAction::triggered, this, &TMain::RePlaceClick);
}
