#include "bookmarks/BookmarkCommands.h"

#include "bookmarks/BookMarkDlg.h"
#include "bookmarks/BookmarkFile.h"
#include "controls/ScrollingMenu.h"
#include "grid/FolderSource.h"
#include "grid/PictureWindow.h"
#include "grid/ThumbnailLook.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <exception>

BookmarkCommands::BookmarkCommands(BookmarkContext context)
    : QObject(&context.owner), context_(std::move(context))
{
    // There may be thousands of bookmarks: every one stays in reach.
    makeScrolling(context_.menu);
}

QString BookmarkCommands::GetBookMarkName() const
{
    return QFileInfo(context_.iniFileName).absolutePath() + QStringLiteral("/BookMark.dat");
}

void BookmarkCommands::showEditItems(bool shown)
{
    context_.editItem.setVisible(shown);
    context_.lineItem.setVisible(shown);
}

void BookmarkCommands::addItem(const QString& title, const QString& line)
{
    auto* item = new QAction(title, &context_.menu);
    const int k = int(items_.size()) + 1;
    item->setObjectName(QStringLiteral("BookMark%1").arg(k));
    connect(item, &QAction::triggered, this, [this, k] { OpenBookMark(k); });
    context_.menu.addAction(item);
    items_ << item;
    lines_ << line;
}

void BookmarkCommands::CreateBookMark()
{
    QStringList lines;
    try {
        ensureBookmarkFile(GetBookMarkName());
        lines = readBookmarkLines(GetBookMarkName());
    } catch (const std::exception& error) {
        // A file that cannot be read is left as it is; the menu keeps its items.
        dialogs().errorBox(&context_.owner, error);
        return;
    }
    // The items go once their events are over: the menu may be rebuilt
    // while one of them is being chosen.
    for (auto item = items_.crbegin(); item != items_.crend(); ++item) {
        context_.menu.removeAction(*item);
        (*item)->setObjectName(QString());
        (*item)->deleteLater();
    }
    items_.clear();
    lines_.clear();
    showEditItems(false);
    for (const QString& line : lines) {
        if (line.size() == 1)
            break;
        addItem(bookmarkMenuTitle(line), line);
    }
    showEditItems(!items_.isEmpty());
}

void BookmarkCommands::OpenBookMark(int k)
{
    QStringList lines;
    try {
        ensureBookmarkFile(GetBookMarkName());
        lines = readBookmarkLines(GetBookMarkName());
    } catch (const std::exception& error) {
        dialogs().errorBox(&context_.owner, error);
        return;
    }
    if (k < 1 || k > items_.size())
        return;
    // The file may have changed since the menu was made (another running
    // copy of the program added or edited bookmarks): the bookmark chosen
    // is the one whose title the user saw, or none.
    const QString title = items_[k - 1]->text();
    const int found = findChosenBookmark(lines, k, lines_[k - 1]);
    if (found != k - 1)
        CreateBookMark();
    if (found < 0) {
        dialogs().info(&context_.owner, QStringLiteral("しおり「") + title
                                            + QStringLiteral("」はしおりのファイルにありません。\nしおりのメニューを作り直しました。"));
        return;
    }
    const Bookmark bookmark = parseBookmarkLine(lines[found]);
    context_.folder.CurrentDir = bookmark.folder;
    context_.folder.ThumbDir = bookmark.thumbDir;
    context_.folder.ThumbPrefix = bookmark.prefix;
    context_.setImageSize(bookmark.size);
    context_.window.DisplayImage(1);
}

void BookmarkCommands::refuseQuote(int field)
{
    // The file's fields are between double quotes: one inside cannot be kept.
    Dialogs::Message box;
    box.owner = &context_.owner;
    box.caption = applicationTitle();
    box.text = bookmarkFieldNames().value(field) + QStringLiteral("に \" は使えません。しおりは追加されませんでした。");
    box.icon = Dialogs::Icon::Warning;
    dialogs().message(box);
}

void BookmarkCommands::AddBookMarkClick()
{
    Bookmark bookmark{QString(), context_.folder.CurrentDir, context_.folder.ThumbDir, context_.folder.ThumbPrefix,
                      QString::number(context_.look.ImageSize)};
    if (const int field = fieldWithDoubleQuote(bookmark); field >= 0) {
        refuseQuote(field);
        return;
    }
    const std::optional<QString> title = dialogs().input(&context_.owner, QStringLiteral("しおり追加"),
                                                          QStringLiteral("しおりの標題を入力してください。省略不可"), QString());
    if (!title || title->isEmpty())
        return;
    bookmark.title = *title;
    if (const int field = fieldWithDoubleQuote(bookmark); field >= 0) {
        refuseQuote(field);
        return;
    }
    if (items_.isEmpty())
        showEditItems(true);
    addItem(*title, formatBookmarkLine(bookmark));
    try {
        appendBookmark(GetBookMarkName(), bookmark);
    } catch (const std::exception& error) {
        dialogs().errorBox(&context_.owner, error);
    }
}

void BookmarkCommands::EditBookMarkClick()
{
    TBookMarkDlg editor(GetBookMarkName(), &context_.owner);
    if (!editor.couldRead())
        return;   // the editor has reported it; a file it could not read is not offered for rewriting
    if (dialogs().exec(editor) == QDialog::Accepted)
        CreateBookMark();
}
