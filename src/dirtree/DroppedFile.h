#pragma once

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
