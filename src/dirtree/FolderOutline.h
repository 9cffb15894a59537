#pragma once

#include <QString>
#include <QTreeWidget>

// The folder tree of one volume, read as the user opens folders: a folder's
// subfolders (names in their real case, hidden ones left out) are read when
// it is first expanded.  The chosen folder is the current item; choosing
// another one, or double-clicking one, is announced with its path (no final
// "/" except for the root "/").  A folder that cannot be read is announced
// with failed(), and stays without subfolders.  Files dragged onto it are
// announced with fileDropped(); the folder they go to is the chosen one,
// wherever they are dropped.
class FolderOutline : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderOutline(QWidget* parent = nullptr);

    // Shows the volume whose root is `root`, with its root chosen.
    void setRoot(const QString& root);
    QString root() const { return root_; }

    // The chosen folder's path.
    QString currentFolder() const;
    // Chooses `path` (under the root), opening the folders on the way.
    // False when it is not there.
    bool chooseFolder(const QString& path);

    static QString pathOf(const QTreeWidgetItem* item);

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

    QString root_;
};
