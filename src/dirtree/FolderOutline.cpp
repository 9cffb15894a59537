#include "dirtree/FolderOutline.h"

#include "dirtree/DroppedFile.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

QTreeWidgetItem* folderItem(const QString& name, const QString& path)
{
    auto* item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, kPathRole, path);
    item->setData(0, kFilledRole, false);
    // Shown as openable until it is read.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

} // namespace

FolderOutline::FolderOutline(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    connect(this, &QTreeWidget::itemExpanded, this, &FolderOutline::fillChildren);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current)
            Q_EMIT folderChanged(pathOf(current));
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Q_EMIT folderChanged(pathOf(item)); });
}

QString FolderOutline::pathOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

void FolderOutline::setRoot(const QString& root)
{
    root_ = QDir::cleanPath(root);
    QTreeWidgetItem* top = folderItem(root_, root_);
    {
        // The root becomes the chosen folder without a change to announce:
        // the window follows it itself.
        const QSignalBlocker quiet(this);
        clear();
        addTopLevelItem(top);
        setCurrentItem(top);
    }
    fillChildren(top);   // an unreadable root is reported
    top->setExpanded(true);
}

QString FolderOutline::currentFolder() const
{
    return pathOf(currentItem());
}

void FolderOutline::fillChildren(QTreeWidgetItem* item)
{
    if (!item || item->data(0, kFilledRole).toBool())
        return;
    item->setData(0, kFilledRole, true);
    const QString path = pathOf(item);
    QDir folder(path);
    if (!folder.isReadable()) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
        Q_EMIT failed(QStringLiteral("%1 を読むことができません").arg(path));
        return;
    }
    const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        item->addChild(folderItem(name, path == QLatin1String("/") ? path + name : path + QLatin1Char('/') + name));
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* FolderOutline::childNamed(QTreeWidgetItem* item, const QString& name)
{
    fillChildren(item);
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == name)
            return item->child(i);
    return nullptr;
}

bool FolderOutline::chooseFolder(const QString& path)
{
    QTreeWidgetItem* item = topLevelItem(0);
    if (!item)
        return false;
    const QString clean = QDir::cleanPath(path);
    if (clean != root_ && !clean.startsWith(root_ == QLatin1String("/") ? root_ : root_ + QLatin1Char('/')))
        return false;
    const QStringList parts = clean.mid(root_.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        item->setExpanded(true);
        item = childNamed(item, part);
        if (!item)
            return false;
    }
    setCurrentItem(item);
    scrollToItem(item);
    return true;
}

void FolderOutline::dragEnterEvent(QDragEnterEvent* event)
{
    acceptFileDrag(event);
}

void FolderOutline::dragMoveEvent(QDragMoveEvent* event)
{
    acceptFileDrag(event);
}

void FolderOutline::dropEvent(QDropEvent* event)
{
    const QString file = takeDroppedFile(event);
    if (!file.isEmpty())
        Q_EMIT fileDropped(file);
}
