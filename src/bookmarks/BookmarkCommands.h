#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class PictureWindow;
class QAction;
class QMenu;
class QWidget;
struct FolderSource;
struct ThumbnailLook;

// What the bookmark commands work on: the main window (owner of the boxes),
// its folder and look, the window that shows the pictures, the settings
// file (BookMark.dat lies beside it), the しおり menu with its edit item and
// separator, and the main window's rule for a thumbnail size given as text.
struct BookmarkContext {
    QWidget& owner;
    FolderSource& folder;
    ThumbnailLook& look;
    PictureWindow& window;
    const QString& iniFileName;
    QMenu& menu;
    QAction& editItem;
    QAction& lineItem;
    std::function<void(const QString& sizeText)> setImageSize;
};

// The bookmarks of the しおり menu: one item per line of BookMark.dat,
// opening a bookmark shows its folder the way it was shown, adding one
// appends the folder shown now.
class BookmarkCommands : public QObject {
    Q_OBJECT
public:
    explicit BookmarkCommands(BookmarkContext context);

    // BookMark.dat in the settings folder.
    QString GetBookMarkName() const;
    // Rebuilds the bookmark items from the file (created empty when there is
    // none).
    void CreateBookMark();
    // Shows bookmark k (1-based): its folder, prepared thumbnails, prefix
    // and thumbnail size.  The file is read as it is now: should the item's
    // bookmark have moved (another running copy of the program changed the
    // file), the bookmark of the item's title is shown and the menu made
    // anew; should it be gone, a message says so and the menu is made anew.
    void OpenBookMark(int k);
    // Asks for a title and adds the folder shown now (refused, with a
    // message naming the field, when a field holds a double quote).
    void AddBookMarkClick();
    // The bookmark editor; the menu is rebuilt after OK.  A file the editor
    // cannot read is reported and the editor not shown.
    void EditBookMarkClick();

    // The bookmark items, in menu order.
    QList<QAction*> items() const { return items_; }

private:
    void addItem(const QString& title, const QString& line);
    // Tells that a bookmark was not added because field `field` holds a
    // double quote.
    void refuseQuote(int field);
    void showEditItems(bool shown);

    BookmarkContext context_;
    QList<QAction*> items_;
    QStringList lines_;   // the line of the file each item was made from
};
