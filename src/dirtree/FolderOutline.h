#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <QTreeWidget>

// The folder tree of one volume, read as the user opens folders: a folder's
// subfolders are read when it is first opened, in the order of the folder
// listing (letter case ignored).  Hidden folders are left out.  Links to
// folders are listed and open like folders, except a link back to the
// folder it is in or to one of that folder's parents, which would open into
// itself without end: it is listed without subfolders.
//
// The chosen folder is the current item.  Choosing another one, or
// double-clicking one, is announced with its path (no final "/" except for
// the root "/") once the view has taken the choice, after the mouse or key
// event that made it: whatever the announcement sets off (a long build that
// lets events through) finds the highlight where the user put it.  A chosen
// folder that has gone is announced with failed() instead: it leaves the
// outline and the choice goes back to the folder chosen before.  (One that
// is there but cannot be read is announced as any other; see canRead.)  A
// folder that cannot be read when it is opened is announced with failed(),
// and stays without subfolders.  Files dragged onto the outline are
// announced with fileDropped(); the folder they go to is the chosen one,
// wherever they are dropped.
//
// The column is as wide as the longest name shown, and the outline scrolls
// sideways to the name of the folder chosen by keyboard or by the program.
class FolderOutline : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderOutline(QWidget* parent = nullptr);

    // Shows the volume whose root is `root`, with its root chosen (without
    // an announcement: the caller follows it itself, and reports a root
    // that cannot be read).
    void setRoot(const QString& root);
    QString root() const { return root_; }

    // The chosen folder's path.
    QString currentFolder() const;
    // Chooses `path` (under the root), opening the folders on the way, and
    // announces it at once.  False when it is not there.
    bool chooseFolder(const QString& path);

    static QString pathOf(const QTreeWidgetItem* item);
    // Whether the folder can be listed and entered, and what is said when
    // it cannot.
    static bool canRead(const QString& path);
    static QString cannotReadText(const QString& path);

    // Scrolls `index` into view, sideways too: a deep folder's name is
    // brought in from its start (its arrow at the left edge) when it is
    // not wholly in view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    void folderChanged(const QString& path);
    void failed(const QString& message);
    // A file was dropped anywhere on the outline.
    void fileDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fillChildren(QTreeWidgetItem* item);
    QTreeWidgetItem* childNamed(QTreeWidgetItem* item, const QString& name);
    // A choice (`again`: a double-click, announced even when the folder was
    // announced last) is announced after the event that made it.
    void choiceMade(bool again);
    void announceChoice();

    QString root_;
    QPersistentModelIndex announced_;   // the folder announced last
    bool choicePending_ = false;
    bool announceAgain_ = false;
};
