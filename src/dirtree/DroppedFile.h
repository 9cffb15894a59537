#pragma once

#include <QDropEvent>
#include <QMimeData>
#include <QString>
#include <QUrl>

// The file a drag carries, as the tree window takes it: the first local
// file of its list of files (the file pane of a tree window, the file list
// window's lists, a thumbnail of the main window), empty for anything else.
inline QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

// Accepts a drag (entering or moving) that carries a file, refuses any other.
inline void acceptFileDrag(QDragMoveEvent* event)
{
    if (droppedFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

// The file of a drop, which is then taken as a copy; empty (and the drop
// left alone) for anything else.
inline QString takeDroppedFile(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (!file.isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    return file;
}
