#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class FilePane;
class FolderOutline;
class QCheckBox;
class QComboBox;
class QFrame;
class QSplitter;
class QTimer;
class QToolButton;
class PictureWindow;
struct BuildControl;
struct FolderSource;

// What the tree windows work on: the main window's folder and build, the
// window that shows its pictures, the settings file, the file operation of
// the main window (0 copies a file into a folder, giving it a new name on a
// collision; 3 sends a file to the trash after asking; false when the user
// declined or cancelled), and the folder last chosen in any tree window, from
// whose volume a new tree window starts.
struct DirTreeContext {
    FolderSource& folder;
    BuildControl& build;
    PictureWindow& window;
    const QString& iniFileName;
    std::function<bool(const QString& source, const QString& target, int operation)> fileOperation;
    QString lastChosenFolder;
};

// A directory tree window: the volumes, the folder tree of one, and the
// files of the chosen folder.  With "連動表示" ticked the main window shows
// each folder chosen; a build in progress is stopped without its message
// and the folder chosen last is built after it.  Files dragged onto the tree
// or the file pane are copied into the chosen folder; Delete in the file
// pane sends a file to the trash (not in the main window's folder, whose
// files are deleted there).  Window number 1 keeps its placement and options
// in [DirWindow].  Closing destroys the window.
class TDirForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 154;
    // Where a tree window opens (its frame's corner) and its size without
    // the frame.
    static constexpr QPoint kDesignPlace{0, 132};
    static constexpr QSize kDesignSize{259, 480};

    TDirForm(int number, DirTreeContext& context, QWidget* parent = nullptr);

    const int TreeNumber;

    QFrame* Panel1 = nullptr;
    QCheckBox* CheckLink = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    FolderOutline* DirectoryOutline1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    FilePane* FileList1 = nullptr;
    QTimer* Timer1 = nullptr;

    void FormShow();
    void FormCloseQuery();
    void Panel1Resize();
    void SpeedButton1Click();
    void DriveComboBox1Change();
    void DirectoryOutline1Change(const QString& P);
    void Timer1Timer();
    // A file dropped on the outline or the file pane.
    void DropFile(const QString& S);
    void FileList1KeyDown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void refresh();
    void showLinkedFolder();

    DirTreeContext& context_;
    int paneWidth_ = 0;    // the file pane's width with the splitter, when hidden
};
