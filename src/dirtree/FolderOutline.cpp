#include "dirtree/FolderOutline.h"

#include "dirtree/DroppedFile.h"
#include "grid/ExchangeSort.h"

#include <QCollatorSortKey>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <numeric>
#include <vector>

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

QString childPath(const QString& folder, const QString& name)
{
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

// Names in the order of the folder listing: the user's collation, letter
// case ignored; names equal but for case by their characters.
void sortNames(QStringList& names)
{
    const QCollator collator = nameCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(collator.sortKey(name));
    std::vector<int> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int byKey = keys[size_t(a)].compare(keys[size_t(b)]);
        return byKey != 0 ? byKey < 0 : names[a] < names[b];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const int index : order)
        sorted << names[index];
    names = sorted;
}

// Whether `folder` is `target` or lies inside it.
bool isWithin(const QString& folder, const QString& target)
{
    return folder == target || target == QLatin1String("/") || folder.startsWith(target + QLatin1Char('/'));
}

} // namespace

FolderOutline::FolderOutline(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // Deep names are shown whole; the outline scrolls sideways.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTreeWidget::itemExpanded, this, &FolderOutline::fillChildren);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current)
            choiceMade(false);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { choiceMade(true); });
}

bool FolderOutline::canRead(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString FolderOutline::cannotReadText(const QString& path)
{
    return QStringLiteral("%1 を読むことができません。").arg(path);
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
    announced_ = QPersistentModelIndex(indexFromItem(top));
    choicePending_ = false;
    announceAgain_ = false;
    if (canRead(root_)) {
        fillChildren(top);
        top->setExpanded(true);
    } else {
        // Reported by whoever follows the root, as any folder chosen.
        top->setData(0, kFilledRole, true);
        top->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
}

QString FolderOutline::currentFolder() const
{
    return pathOf(currentItem());
}

void FolderOutline::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTreeWidget::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // The view scrolls sideways to the column, which starts at the left edge
    // whatever the depth; the name starts one indentation per level further.
    const QRect place = visualRect(index);
    const int nameWidth = fontMetrics().horizontalAdvance(index.data().toString());
    if (place.left() < 0 || place.left() + nameWidth > viewport()->width()) {
        QScrollBar* sideways = horizontalScrollBar();
        sideways->setValue(sideways->value() + place.left() - indentation());
    }
}

void FolderOutline::choiceMade(bool again)
{
    // A mouse press makes the pressed item current before the view selects
    // it: announced from here, a build that lets events through would run
    // before the selection, and a click during the build would be undone by
    // the selection of this one afterwards.
    announceAgain_ = announceAgain_ || again;
    if (choicePending_)
        return;
    choicePending_ = true;
    QMetaObject::invokeMethod(this, &FolderOutline::announceChoice, Qt::QueuedConnection);
}

void FolderOutline::announceChoice()
{
    if (!choicePending_)
        return;
    choicePending_ = false;
    const bool again = announceAgain_;
    announceAgain_ = false;
    QTreeWidgetItem* item = currentItem();
    if (!item || (!again && QPersistentModelIndex(indexFromItem(item)) == announced_))
        return;
    const QString path = pathOf(item);
    if (!QFileInfo::exists(path)) {
        // Gone: it leaves the outline, and the choice goes back to the
        // folder chosen before.
        if (QTreeWidgetItem* previous = itemFromIndex(announced_)) {
            {
                const QSignalBlocker quiet(this);
                setCurrentItem(previous);
            }
            delete item;
        }
        Q_EMIT failed(cannotReadText(path));
        return;
    }
    announced_ = QPersistentModelIndex(indexFromItem(item));
    Q_EMIT folderChanged(path);
}

void FolderOutline::fillChildren(QTreeWidgetItem* item)
{
    if (!item || item->data(0, kFilledRole).toBool())
        return;
    item->setData(0, kFilledRole, true);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const QString path = pathOf(item);
    if (!canRead(path)) {
        Q_EMIT failed(cannotReadText(path));
        return;
    }
    QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    sortNames(names);

    // The folders this one is reached through, as they really are: a link
    // to one of them would open into itself again and again.
    QStringList onTheWay;
    for (const QTreeWidgetItem* above = item; above; above = above->parent())
        onTheWay << QFileInfo(pathOf(above)).canonicalFilePath();

    for (const QString& name : names) {
        const QString child = childPath(path, name);
        QTreeWidgetItem* childItem = folderItem(name, child);
        const QFileInfo info(child);
        if (info.isSymLink()) {
            const QString target = info.canonicalFilePath();
            const bool loops = std::any_of(onTheWay.cbegin(), onTheWay.cend(), [&target](const QString& folder) {
                return !folder.isEmpty() && isWithin(folder, target);
            });
            if (loops) {
                childItem->setData(0, kFilledRole, true);
                childItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
            }
        }
        item->addChild(childItem);
    }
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
    scrollTo(indexFromItem(item));
    // Chosen here, the choice is settled at once.
    announceChoice();
    return currentFolder() == clean;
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
