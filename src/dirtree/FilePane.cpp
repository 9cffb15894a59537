/*
 * Lists the files of one folder by bare name and turns items back into full paths, through
 * joined() and folder_, for a drag or for selectedPath(). The pane changes no files itself: a drop
 * or the Delete key is only signalled, and the list stays as it is until showFolder() runs again.
 */
#include "dirtree/FilePane.h"

#include "dirtree/DroppedFile.h"
#include "files/PartialFile.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace {

QString joined(const QString& folder, const QString& name)
{
    // The root already ends in "/": "/" and "a.png" give "/a.png", not "//a.png".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

FilePane::FilePane(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(false);
}

void FilePane::showFolder(const QString& folder)
{
    folder_ = folder;
    clear();
    // An empty path would make QDir list the working directory, so the pane is left empty instead.
    if (folder.isEmpty())
        return;
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The program's own files of a write going on are no files of the user's.
    names.removeIf([](const QString& name) { return isPartialFileName(name); });
    addItems(names);
}

QString FilePane::selectedPath() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return QString();
    return joined(folder_, selected.first()->text());
}

QStringList FilePane::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* FilePane::mimeData(const QList<QListWidgetItem*>& items) const
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QListWidgetItem* item : items)
        urls << QUrl::fromLocalFile(joined(folder_, item->text()));
    data->setUrls(urls);
    return data;
}

void FilePane::dragEnterEvent(QDragEnterEvent* event)
{
    acceptFileDrag(event);
}

void FilePane::dragMoveEvent(QDragMoveEvent* event)
{
    acceptFileDrag(event);
}

void FilePane::dropEvent(QDropEvent* event)
{
    // The base class is not called, so the list does not insert the dropped data as items of its
    // own.
    const QString file = takeDroppedFile(event);
    if (!file.isEmpty())
        Q_EMIT fileDropped(file);
}

void FilePane::keyPressEvent(QKeyEvent* event)
{
    // Signalled even when no file is selected, so the receiver has to allow for an empty
    // selectedPath().
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT deleteRequested();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FilePane::startDrag(Qt::DropActions /*supportedActions*/)
{
    // A file dragged out is copied, never moved, wherever it goes.
    QListWidget::startDrag(Qt::CopyAction);
}
