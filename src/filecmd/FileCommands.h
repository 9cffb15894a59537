#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class PictureWindow;
class QWidget;
class ShownPictures;
struct FolderSource;

// The picture menu's file commands on the selected picture, and the shell
// operations they and other windows use (FileOperation, ExecuteFile).
class FileCommands : public QObject {
    Q_OBJECT
public:
    // `owner` owns the boxes and dialogs the commands show.
    FileCommands(QWidget& owner, ShownPictures& shown, FolderSource& folder, PictureWindow& window);

    // 0 copies `Source` into the folder `Target`, 1 moves it there, 3 sends
    // it to the trash (asking first, and asking again before deleting it for
    // good when the trash cannot take it).  False exactly when the user
    // declined or cancelled; failures are reported in the error box.
    bool FileOperation(const QString& Source, const QString& Target, int Operation);

    // Opens a document with its associated program, starts a program with
    // its arguments, or shows a folder in the file manager.  False when
    // nothing could be started (not reported).
    bool ExecuteFile(const QString& Path, const QStringList& Parameters, const QString& WorkDir);

    void Rename1Click();
    void Delete1Click();
    void SendToFolderClick();
    void SendToExeClick();
    void ExecLinkClick();
    void Explore1Click();
    void OriginalToClipClick();
    void ImageToClipClick();
    void NameToClipClick();
    void PopParentClick();

private:
    QWidget& owner_;
    ShownPictures& shown;
    FolderSource& folder;
    PictureWindow& window_;
};
