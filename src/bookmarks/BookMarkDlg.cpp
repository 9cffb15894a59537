/*
 * Edits the list of bookmarks in memory and writes it back on OK. The vector rows_ holds the data,
 * and the table is a copy that showRows() fills from it. A command that changes a bookmark or the
 * order alters rows_ first and then calls showRows(). After loading, rows_ keeps at least one
 * entry, a blank one standing for an empty list, so the selected row can be looked up without a
 * size check. The dialog is accepted only once the file has been written.
 */
#include "bookmarks/BookMarkDlg.h"

#include "controls/DialogParts.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <exception>

namespace {

// Inside single quotes a POSIX shell takes every character literally except the single quote
// itself. Each one therefore closes the quotes, adds an escaped quote and opens them again: it's
// becomes 'it'\''s'.
QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

TBookMarkDlg::TBookMarkDlg(QString bookmarkFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowContextHelpButtonHint)
    , file_(std::move(bookmarkFile))
{
    // The controls come first, because FormCreate() fills the table they include.
    createControls();
    FormCreate();
}

void TBookMarkDlg::createControls()
{
    setObjectName(QStringLiteral("BookMarkDlg"));
    setWindowTitle(QStringLiteral("しおり編集"));
    setProperty("helpContext", 250);
    setFixedSize(436, 220);

    GridBookMark = new QTableWidget(0, 5, this);
    GridBookMark->setObjectName(QStringLiteral("GridBookMark"));
    GridBookMark->setGeometry(0, 0, 318, 220);
    GridBookMark->setProperty("helpContext", 251);
    GridBookMark->setHorizontalHeaderLabels(bookmarkFieldNames());
    const int widths[] = {70, 110, 110, 60, 60};
    for (int column = 0; column < 5; ++column)
        GridBookMark->setColumnWidth(column, widths[column]);
    GridBookMark->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The fixed column: a narrow header cell per row, by which a row is dragged.
    QHeaderView* rowHeader = GridBookMark->verticalHeader();
    rowHeader->setFixedWidth(15);
    rowHeader->setDefaultSectionSize(18);
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setSectionsMovable(true);
    // The handler undoes the header's own move, so visual positions stay equal to row indexes and
    // from and to can index rows_ directly.
    connect(rowHeader, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        // The header only shows the move; the rows themselves move here.
        QHeaderView* header = GridBookMark->verticalHeader();
        // Without the blocker, moving the section back would emit sectionMoved and run this
        // handler again.
        const QSignalBlocker quiet(header);
        header->moveSection(to, from);
        moveRow(from, to);
    });
    GridBookMark->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridBookMark->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are only copies: text typed into them would not reach rows_, from which OK saves.
    GridBookMark->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the buttons; the arrow keys move between rows.
    GridBookMark->setTabKeyNavigation(false);

    // The buttons start 8 pixels right of the 318 wide table and end at 430, inside the fixed
    // width of 436.
    const int x = 326;
    OKBtn = dialogButton("OKBtn", QStringLiteral("OK"), QRect(x, 6, 104, 24), 20, this);
    OKBtn->setDefault(true);
    CancelBtn = dialogButton("CancelBtn", QStringLiteral("ｷｬﾝｾﾙ"), QRect(x, 34, 104, 24), 21, this);
    BtnTitle = dialogButton("BtnTitle", QStringLiteral("標題変更(&T)"), QRect(x, 66, 104, 22), 252, this);
    BtnDel = dialogButton("BtnDel", QStringLiteral("削除(&D)"), QRect(x, 90, 104, 22), 253, this);
    BtnSize = dialogButton("BtnSize", QStringLiteral("サイズ変更(&S)"), QRect(x, 114, 104, 22), 254, this);
    BtnCopy = dialogButton("BtnCopy", QStringLiteral("ｺﾏﾝﾄﾞﾗｲﾝｺﾋﾟｰ(&C)"), QRect(x, 138, 104, 22), 255, this);
    BtnDown = dialogButton("BtnDown", QStringLiteral("下と交換(&D)"), QRect(x, 170, 104, 22), 256, this);
    BtnUP = dialogButton("BtnUP", QStringLiteral("上と交換(&U)"), QRect(x, 194, 104, 22), 257, this);

    connect(OKBtn, &QPushButton::clicked, this, &TBookMarkDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TBookMarkDlg::reject);
    connect(BtnTitle, &QPushButton::clicked, this, &TBookMarkDlg::BtnTitleClick);
    connect(BtnDel, &QPushButton::clicked, this, &TBookMarkDlg::BtnDelClick);
    connect(BtnSize, &QPushButton::clicked, this, &TBookMarkDlg::BtnSizeClick);
    connect(BtnCopy, &QPushButton::clicked, this, &TBookMarkDlg::BtnCopyClick);
    connect(BtnDown, &QPushButton::clicked, this, &TBookMarkDlg::BtnDownClick);
    connect(BtnUP, &QPushButton::clicked, this, &TBookMarkDlg::BtnUPClick);

    centreOnScreen(*this);
}

void TBookMarkDlg::FormCreate()
{
    rows_.clear();
    couldRead_ = true;
    try {
        ensureBookmarkFile(file_);
        for (const QString& line : readBookmarkLines(file_))
            rows_.push_back(parseBookmarkLine(line));
    } catch (const std::exception& error) {
        // Remembered for OKBtnClick(), since the blank row added below would otherwise look like a
        // file without bookmarks.
        couldRead_ = false;
        dialogs().errorBox(this, error);
    }
    // selectedBookmark() and OKBtnClick() access a row without checking for an empty vector, so
    // one must exist.
    if (rows_.empty())
        rows_.emplace_back();
    showRows();
    selectRow(0);
}

void TBookMarkDlg::showRows()
{
    // Read before the row count changes, which can move the current cell. The limit at the end
    // covers a deletion: with index 2 of three rows deleted, two remain and index 1 is selected.
    const int current = std::max(0, GridBookMark->currentRow());
    GridBookMark->setRowCount(int(rows_.size()));
    for (int row = 0; row < int(rows_.size()); ++row) {
        const Bookmark& b = rows_[size_t(row)];
        const QString cells[] = {b.title, b.folder, b.thumbDir, b.prefix, b.size};
        for (int column = 0; column < 5; ++column)
            GridBookMark->setItem(row, column, new QTableWidgetItem(cells[column]));
        // An empty header item keeps the table from showing its default row number. The table owns
        // the items and deletes those they replace.
        GridBookMark->setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
    }
    selectRow(std::min(current, int(rows_.size()) - 1));
}

int TBookMarkDlg::selectedRow() const
{
    // currentRow() is -1 while no cell is current; the first row then stands in.
    return std::max(0, GridBookMark->currentRow());
}

void TBookMarkDlg::selectRow(int row)
{
    // The current cell is what selectedRow() reads, while selectRow() on the table highlights the
    // whole row.
    GridBookMark->setCurrentCell(row, 0);
    GridBookMark->selectRow(row);
}

// Returns null for a row without a folder, which makes the commands do nothing on the blank row.
// The pointer leads into rows_ and must not be used after an erase or insert there.
Bookmark* TBookMarkDlg::selectedBookmark()
{
    Bookmark& b = rows_[size_t(selectedRow())];
    return b.folder.isEmpty() ? nullptr : &b;
}

void TBookMarkDlg::BtnTitleClick()
{
    Bookmark* b = selectedBookmark();
    if (!b)
        return;
    const std::optional<QString> title = dialogs().input(this, QStringLiteral("標題変更"),
                                                          QStringLiteral("選択中のしおりの標題を変更します"), b->title);
    if (!title)
        return;   // Cancel: the title stays
    // The file puts its fields between double quotes, so a title containing one is refused before
    // rows_ changes.
    if (title->contains(QLatin1Char('"'))) {
        Dialogs::Message box;
        box.owner = this;
        box.caption = applicationTitle();
        box.text = QStringLiteral("標題に \" は使えません。標題は変更されませんでした。");
        box.icon = Dialogs::Icon::Warning;
        dialogs().message(box);
        return;
    }
    b->title = *title;
    showRows();
}

void TBookMarkDlg::BtnDelClick()
{
    const Bookmark* b = selectedBookmark();
    if (!b)
        return;
    Dialogs::Message box;
    box.owner = nullptr;
    box.caption = QStringLiteral("削除");
    box.text = QStringLiteral("しおり ") + b->title + QStringLiteral(" を削除します。");
    box.buttons = Dialogs::Buttons::OkCancel;
    if (dialogs().message(box) != Dialogs::Answer::Ok)
        return;
    const int row = selectedRow();
    // The last bookmark is blanked instead of erased, so rows_ never becomes empty.
    if (rows_.size() == 1)
        rows_[0] = Bookmark();
    else
        rows_.erase(rows_.begin() + row);
    showRows();
}

void TBookMarkDlg::BtnSizeClick()
{
    Bookmark* b = selectedBookmark();
    if (!b)
        return;
    bool ok = false;
    // The stored size has to be an integer before anything is asked, because it is the fallback
    // for the answer.
    const int current = b->size.toInt(&ok, 10);
    if (!ok) {
        dialogs().errorBox(this, QStringLiteral("'%1' は整数ではありません").arg(b->size));
        return;
    }
    const std::optional<QString> answer = dialogs().input(this, QStringLiteral("選択中のしおりの画像ｻｲｽﾞ変更"),
                                                           QStringLiteral("画像サイズを32～200の値で指定します。"), b->size);
    int size = current;
    // Cancel and text that is no integer both keep the current size: from 96, "abc" leaves 96 and
    // "120" gives 120.
    if (answer) {
        const int typed = answer->toInt(&ok, 10);
        if (ok)
            size = typed;
    }
    // Writing the number back also tidies the text, so a stored 096 becomes 96 even after Cancel.
    b->size = QString::number(size);
    showRows();
}

QString TBookMarkDlg::commandLineOf(const QString& program, const Bookmark& bookmark)
{
    // An empty thumbnail folder or prefix still yields a pair of quotes, so the arguments after it
    // keep their positions. The size goes last with a slash in front, 96 as '/96'.
    return QStringList{shellQuoted(program), shellQuoted(bookmark.folder), shellQuoted(bookmark.thumbDir),
                       shellQuoted(bookmark.prefix), shellQuoted(QLatin1Char('/') + bookmark.size)}
        .join(QLatin1Char(' '));
}

void TBookMarkDlg::BtnCopyClick()
{
    const Bookmark* b = selectedBookmark();
    if (!b)
        return;
    QGuiApplication::clipboard()->setText(commandLineOf(QCoreApplication::applicationFilePath(), *b));
}

void TBookMarkDlg::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= int(rows_.size()) || to >= int(rows_.size()))
        return;
    // A copy, because the erase below would invalidate a reference into rows_.
    const Bookmark moved = rows_[size_t(from)];
    rows_.erase(rows_.begin() + from);
    // Here `to` is the final index, counted after the removal: moving A from 0 to 2 in A B C D
    // leaves B C D, then gives B C A D.
    rows_.insert(rows_.begin() + to, moved);
    showRows();
    selectRow(to);
}

void TBookMarkDlg::BtnDownClick()
{
    const int row = selectedRow();
    // The last row has no neighbour below to swap with, and neither has a single row.
    if (rows_.size() < 2 || row + 1 >= int(rows_.size()))
        return;
    std::swap(rows_[size_t(row)], rows_[size_t(row + 1)]);
    showRows();
    selectRow(row);
}

void TBookMarkDlg::BtnUPClick()
{
    const int row = selectedRow();
    // The first row has nothing above it.
    if (row < 1)
        return;
    std::swap(rows_[size_t(row)], rows_[size_t(row - 1)]);
    showRows();
    selectRow(row);
}

void TBookMarkDlg::OKBtnClick()
{
    if (!couldRead_) {
        // The rows are not the file's: writing them would lose its bookmarks.
        Dialogs::Message box;
        box.owner = this;
        box.caption = applicationTitle();
        box.text = file_ + QStringLiteral(" を読めなかったので、しおりは保存されません。");
        box.icon = Dialogs::Icon::Warning;
        dialogs().message(box);
        return;
    }
    // The blank row of an empty list has no folder, so no line is made from it and an empty list
    // is written.
    QStringList lines;
    if (!rows_.front().folder.isEmpty())
        for (const Bookmark& b : rows_)
            lines << formatBookmarkLine(b);
    try {
        writeBookmarkLines(file_, lines);
    } catch (const std::exception& error) {
        // The dialog stays open with its rows unchanged, so the user can press OK again or cancel.
        dialogs().errorBox(this, error);
        return;
    }
    // Accepted only after the write, because the caller then rebuilds the bookmark menu from the
    // file.
    accept();
}
