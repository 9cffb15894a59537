/*
 * Lays out two lists under a header with a movable divider: the left one follows the signals of a
 * ShownPictures object, the right one is filled by the caller a file at a time. Choices, double
 * clicks and the Delete key leave as signals; nothing here opens or deletes a file. Rows count
 * from 0 and cells from 1, so each crossing between them adds or subtracts one. Code that changes
 * the left list does so under a QSignalBlocker, because currentRowChanged would otherwise come
 * back as a user's choice.
 */
#include "browser/TFileListWin.h"

#include "grid/ShownPictures.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

constexpr int kHeaderHeight = 17;
constexpr int kSectionWidth = 121;
constexpr int kShownItemHeight = 12;
constexpr int kOtherItemHeight = 16;

// A line of the right list: the file's 16 x 16 icon, then its name.
class IconLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& colours = option.palette;
        painter->fillRect(r, selected ? colours.color(QPalette::Highlight) : colours.color(QPalette::Base));
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, QRect(r.left() + 1, r.top() + 1, 16, 16));
        painter->setPen(selected ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::Text));
        painter->setFont(option.font);
        // The icon covers offsets 1 to 16, so text from 19 leaves two pixels free; a line narrower
        // than 19 gets width 0, not a negative one.
        painter->drawText(QRect(r.left() + 19, r.top() + 1, std::max(0, r.width() - 19), r.height() - 1),
                          Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The 19 pixels before the text in paint, plus one spare.
        return QSize(option.fontMetrics.horizontalAdvance(index.data().toString()) + 20, kOtherItemHeight);
    }
};

// A line of the left list, 12 pixels high.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width stays the base class's; just the height is forced.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kShownItemHeight);
    }
};

} // namespace

// Offers file URLs in place of the item view's own format, so a drop target receives files, not
// list rows.
QStringList FolderFileList::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* FolderFileList::mimeData(const QList<QListWidgetItem*>& items) const
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    // Folder and name are joined as they stand, so the folder must end in a separator: "C:/pics/"
    // and "a.bmp" give "C:/pics/a.bmp".
    for (const QListWidgetItem* item : items)
        urls << QUrl::fromLocalFile(folder_ + item->text());
    data->setUrls(urls);
    return data;
}

TFileListWin::TFileListWin(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FileListWin"));
    setWindowTitle(QStringLiteral("ファイル一覧"));
    setProperty("helpContext", 80);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(12);
    setFont(font);

    headerModel_ = new QStandardItemModel(0, 2, this);
    headerModel_->setHorizontalHeaderLabels({QStringLiteral("表示ファイル"), QStringLiteral("その他ファイル")});
    HeaderControl1 = new QHeaderView(Qt::Horizontal, this);
    HeaderControl1->setObjectName(QStringLiteral("HeaderControl1"));
    HeaderControl1->setProperty("helpContext", 89);
    HeaderControl1->setModel(headerModel_);
    HeaderControl1->setSectionResizeMode(QHeaderView::Interactive);
    HeaderControl1->setStretchLastSection(false);
    // Lets the user drag the divider almost to the left edge; at a section width of 1 the left
    // list is 0 pixels wide.
    HeaderControl1->setMinimumSectionSize(1);
    HeaderControl1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    HeaderControl1->resizeSection(0, kSectionWidth);
    HeaderControl1->resizeSection(1, kSectionWidth);

    FileList = new FolderFileList(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setToolTip(QStringLiteral("クリックで画像選択"));
    FileList->setProperty("helpContext", 89);
    // Both delegates return a constant height, so the view can lay out long lists without
    // measuring each line.
    FileList->setUniformItemSizes(true);
    // setItemDelegate takes no ownership, so the list is made the delegate's parent and frees it.
    FileList->setItemDelegate(new FixedHeightDelegate(FileList));

    ListBox1 = new FolderFileList(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("ダブルクリックで関連付け起動"));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setItemDelegate(new IconLineDelegate(ListBox1));

    // Only the first section drives the layout; the second one's width is a result of it.
    connect(HeaderControl1, &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (section == 0)
            HeaderControl1SectionResize();
    });
    for (FolderFileList* list : {FileList, ListBox1}) {
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::DragOnly);
        list->setDefaultDropAction(Qt::CopyAction);
        // The filter sees key presses before the list does, which eventFilter needs to catch
        // Delete.
        list->installEventFilter(this);
    }
    // currentRowChanged also fires for the arrow keys, so moving by keyboard chooses a picture
    // just as a click does.
    connect(FileList, &QListWidget::currentRowChanged, this, &TFileListWin::FileListClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFileListWin::ListBox1DblClick);

    resize(kDefaultWidth, kDefaultHeight);
    // A hidden window gets its resizeEvent only when it is shown, so the first layout is done by
    // hand.
    HeaderControl1SectionResize();
}

void TFileListWin::clearOtherFiles(const QString& folder)
{
    // The left list needs the folder too, for dragging its files, but its lines are left to the
    // ShownPictures signals.
    FileList->setFolder(folder);
    ListBox1->setFolder(folder);
    ListBox1->clear();
}

// Call it once for each object: a second call would connect everything twice, and every appended
// picture would get two lines.
void TFileListWin::observe(const ShownPictures& shown)
{
    connect(&shown, &ShownPictures::cleared, this, [this] {
        const QSignalBlocker quiet(FileList);
        FileList->clear();
    });
    connect(&shown, &ShownPictures::appended, this, [this, &shown](int N) {
        const QSignalBlocker quiet(FileList);
        FileList->addItem(shown.name(N));
    });
    connect(&shown, &ShownPictures::removed, this, [this](int N) {
        const QSignalBlocker quiet(FileList);
        // takeItem hands the item over to the caller, so it must be deleted here. The lines below
        // move up by one, which keeps row N-1 on cell N.
        delete FileList->takeItem(N - 1);
    });
    connect(&shown, &ShownPictures::renamed, this, [this, &shown](int N) {
        const QSignalBlocker quiet(FileList);
        FileList->item(N - 1)->setText(shown.name(N));
    });
    connect(&shown, &ShownPictures::reordered, this, [this, &shown] { showNames(shown); });
    connect(&shown, &ShownPictures::selectionChanged, this, [this](int, int current) { markShownFile(current); });
    // Picks up the pictures that were shown before the connections existed.
    showNames(shown);
}

void TFileListWin::showNames(const ShownPictures& shown)
{
    // markShownFile sets a second blocker inside this one; each restores the state it found, so
    // the list stays quiet until this one ends.
    const QSignalBlocker quiet(FileList);
    // After a re-sort the lines are the same: their texts change in place, so
    // the list keeps where it is scrolled to.
    if (FileList->count() != shown.count()) {
        FileList->clear();
        for (int n = 1; n <= shown.count(); ++n)
            FileList->addItem(shown.name(n));
    } else {
        for (int n = 1; n <= shown.count(); ++n)
            FileList->item(n - 1)->setText(shown.name(n));
    }
    markShownFile(shown.SelectedThumb());
}

void TFileListWin::addOtherFile(const QString& name, const QIcon& icon)
{
    ListBox1->addItem(new QListWidgetItem(icon, name));
}

void TFileListWin::markShownFile(int N)
{
    const QSignalBlocker quiet(FileList);
    // With nothing selected N is 0, and row -1 leaves no line current.
    FileList->setCurrentRow(N - 1);
}

// Delete stops here for both lists, even when the right one has no current item. For the left list
// no name is sent: the receiver goes by the selected picture.
bool TFileListWin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == FileList) {
            Q_EMIT shownFileDeleteRequested();
            return true;
        }
        if (watched == ListBox1) {
            if (const QListWidgetItem* item = ListBox1->currentItem())
                Q_EMIT otherFileDeleteRequested(item->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFileListWin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TFileListWin::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window and its connections alive, so the lists go on following
    // the pictures while hidden.
    event->ignore();
    hide();
}

void TFileListWin::FormResize()
{
    HeaderControl1SectionResize();
}

// The second section takes what the first leaves of the width; the left list
// is one pixel narrower than the first section and the right list fills the
// rest.
void TFileListWin::HeaderControl1SectionResize()
{
    {
        const QSignalBlocker quiet(HeaderControl1);
        // At the default 251 by 327 with a first section of 121, the second becomes 130, the left
        // list 120 wide, and the right list starts at 120 with 131; both are 310 high.
        HeaderControl1->resizeSection(1, std::max(0, width() - HeaderControl1->sectionSize(0)));
    }
    HeaderControl1->setGeometry(0, 0, width(), kHeaderHeight);
    const int listHeight = std::max(0, height() - kHeaderHeight);
    const int leftWidth = std::max(0, HeaderControl1->sectionSize(0) - 1);
    FileList->setGeometry(0, kHeaderHeight, leftWidth, listHeight);
    ListBox1->setGeometry(leftWidth, kHeaderHeight, std::max(0, width() - leftWidth), listHeight);
}

void TFileListWin::FileListClick()
{
    const int row = FileList->currentRow();
    // The row is -1 when no line is current, which is not a choice.
    if (row >= 0)
        Q_EMIT pictureChosen(row + 1);
}

void TFileListWin::ListBox1DblClick()
{
    if (const QListWidgetItem* item = ListBox1->currentItem())
        Q_EMIT otherFileOpened(item->text());
}
