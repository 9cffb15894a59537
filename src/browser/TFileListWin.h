#pragma once

#include <QIcon>
#include <QListWidget>
#include <QWidget>

class QHeaderView;
class QStandardItemModel;
class ShownPictures;

// A list of file names of one folder; dragging items out of it drags the
// files themselves.
class FolderFileList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    void setFolder(const QString& folder) { folder_ = folder; }

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    QString folder_;
};

// The file list window: on the left the names of the shown pictures in cell
// order (item N-1 belongs to cell N), on the right every other file of the
// folder with its icon.  Closing it only hides it.
class TFileListWin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 251;
    static constexpr int kDefaultHeight = 327;

    explicit TFileListWin(QWidget* parent = nullptr);

    QHeaderView* HeaderControl1 = nullptr;
    FolderFileList* FileList = nullptr;
    FolderFileList* ListBox1 = nullptr;

    // The left list shows the names of `shown` in cell order and marks the
    // selected one, following every change (a mark made this way is not
    // reported back as a choice).
    void observe(const ShownPictures& shown);

    // Empties the right list, for the files of `folder`.
    void clearOtherFiles(const QString& folder = QString());
    void addOtherFile(const QString& name, const QIcon& icon);

Q_SIGNALS:
    // The user picked line N-1 of the left list.
    void pictureChosen(int N);
    // The user double-clicked a file of the right list.
    void otherFileOpened(const QString& name);
    // The Delete key in the left list (the selected picture) or the right
    // list (that file).
    void shownFileDeleteRequested();
    void otherFileDeleteRequested(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormResize();
    void HeaderControl1SectionResize();
    void FileListClick();
    void ListBox1DblClick();
    void showNames(const ShownPictures& shown);
    void markShownFile(int N);

    QStandardItemModel* headerModel_ = nullptr;
};
