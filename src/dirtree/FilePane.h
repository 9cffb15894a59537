#pragma once

#include <QListWidget>
#include <QString>

// The file pane of a tree window: every file of one folder (hidden ones
// too, the program's temporary files not), by name.  A file is dragged out
// with the left button; a file dropped on the pane is announced with
// fileDropped(); Delete asks for the selected file to be deleted.
class FilePane : public QListWidget {
    Q_OBJECT
public:
    explicit FilePane(QWidget* parent = nullptr);

    void showFolder(const QString& folder);
    void reread() { showFolder(folder_); }
    QString folder() const { return folder_; }
    // The selected file's full path; empty when none is selected.
    QString selectedPath() const;

Q_SIGNALS:
    void fileDropped(const QString& path);
    void deleteRequested();

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QString folder_;
};
