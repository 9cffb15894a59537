/*
 * Carries out file commands on the selected picture and keeps the shown list in step with the
 * disk. Each command takes the selected name, gives up when it is empty, asks the user what it
 * needs, and acts on CurrentDir + name; CurrentDir must therefore end in "/". Renaming and
 * deleting change the disk first, then the list, then the window, so a refused or failed operation
 * leaves the picture in its cell. Deleting goes through FileOperation, which other windows share.
 */
#include "filecmd/FileCommands.h"

#include "grid/FolderSource.h"
#include "grid/PictureFileChoice.h"
#include "grid/PictureWindow.h"
#include "grid/ShownPictures.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/FolderPath.h"

#include <QFileInfo>
#include <QWidget>

namespace {

// Only Yes counts as consent; any other answer the box returns is taken as a refusal.
bool ask(QWidget* owner, const QString& caption, const QString& text, Dialogs::Icon icon)
{
    Dialogs::Message box;
    box.owner = owner;
    box.caption = caption;
    box.text = text;
    box.icon = icon;
    box.buttons = Dialogs::Buttons::YesNo;
    return dialogs().message(box) == Dialogs::Answer::Yes;
}

} // namespace

// The owner is also the QObject parent and deletes this object with itself at the latest. The
// other three are kept as references and must outlive it.
FileCommands::FileCommands(QWidget& owner, ShownPictures& shown, FolderSource& folder, PictureWindow& window)
    : QObject(&owner), owner_(owner), shown(shown), folder(folder), window_(window)
{
}

bool FileCommands::FileOperation(const QString& Source, const QString& Target, int Operation)
{
    const QString name = QFileInfo(Source).fileName();
    // Used by the copy and the move only; Delete1Click passes an empty target with operation 3.
    const QString targetFolder = withTrailingSlash(Target);
    QString error;
    switch (Operation) {
    case 3: {
        const QString caption = QStringLiteral("ファイルの削除");
        if (!ask(&owner_, caption, QStringLiteral("'%1' をごみ箱に移しますか?").arg(name), Dialogs::Icon::Question))
            return false;
        if (moveToTrash(Source))
            return true;
        if (!ask(&owner_, caption,
                 QStringLiteral("'%1' はごみ箱に移せません。\n完全に削除しますか?").arg(name),
                 Dialogs::Icon::Warning))
            return false;
        if (!removeFile(Source))
            dialogs().errorBox(&owner_, QStringLiteral("'%1' を削除できません").arg(name));
        // True even after a failed removal, because false tells the caller that the user declined.
        // A caller that must know whether the file is gone has to look at the disk, as
        // Delete1Click does.
        return true;
    }
    case 0:
        if (copyIntoFolder(Source, targetFolder, &error).isEmpty())
            dialogs().errorBox(&owner_, QStringLiteral("'%1' をコピーできません (%2)").arg(name, error));
        return true;
    case 1:
        if (moveIntoFolder(Source, targetFolder, &error).isEmpty())
            dialogs().errorBox(&owner_, QStringLiteral("'%1' を移動できません (%2)").arg(name, error));
        return true;
    default:
        return false;
    }
}

void FileCommands::Rename1Click()
{
    const QString name = shown.selectedName();
    if (name.isEmpty())
        return;
    const int N = shown.SelectedThumb();
    const QString extension = extensionOf(name);
    // The extension is cut off for the dialog and put back afterwards: with ".jpg", "cat.jpg"
    // offers 7 - 4 = 3 characters, "cat", and typing "dog" gives "dog.jpg".
    const QString base = name.left(name.size() - extension.size());
    const std::optional<QString> typed = dialogs().input(&owner_, QStringLiteral("名前の変更"),
                                                         QStringLiteral("新しい名前を入れてください。(拡張子不要)"), base);
    if (!typed)
        return;
    const QString newName = *typed + extension;
    if (newName == name)
        return;
    // A "/" would move the file into another folder.
    const bool renamed = !newName.contains(QLatin1Char('/'))
        && renameWithoutReplacing(folder.CurrentDir + name, folder.CurrentDir + newName);
    if (!renamed) {
        dialogs().info(&owner_, QStringLiteral("名前の変更はできませんでした。"));
        return;
    }
    // The list gets the new name before the window draws it. Sorting comes last, since it can move
    // the picture away from index N.
    shown.rename(N, newName);
    window_.repaintCell(N);
    window_.sortAgainIfByName();
}

void FileCommands::Delete1Click()
{
    const QString name = shown.selectedName();
    if (name.isEmpty())
        return;
    const int N = shown.SelectedThumb();
    if (!FileOperation(folder.CurrentDir + name, QString(), 3))
        return;
    // The delete failed (and was reported): the file keeps its cell.
    const QFileInfo left(folder.CurrentDir + name);
    // exists() follows links and is false for a link whose target is missing; isSymLink() catches
    // such a link that is still there.
    if (left.exists() || left.isSymLink())
        return;

    shown.remove(N);
    const int count = shown.count();
    if (count > 0) {
        // Keeps the index within what is left: after number 5 of 5 is removed, count is 4 and 4 is
        // passed; after number 2 is removed, 2 is passed again.
        window_.Image1MouseMove(count < N ? count : N);
        window_.RePlaceClick();
        return;
    }
    window_.noPicturesLeft();
}

void FileCommands::SendToFolderClick()
{
    const QString name = shown.selectedName();
    if (name.isEmpty())
        return;
    const std::optional<QString> chosen =
        dialogs().chooseFolder(&owner_, QStringLiteral("フォルダの参照"), folder.LastTargetDir, Dialogs::NewFolders::Offered);
    if (!chosen)
        return;
    const QString target = withTrailingSlash(*chosen) + name;
    // Asked only when the name is taken in the chosen folder; declining ends the command before
    // anything is copied.
    if (QFileInfo::exists(target)
        && !ask(&owner_, applicationTitle(), target + QStringLiteral("は既に存在します。\n上書きしますか。"),
                Dialogs::Icon::None))
        return;
    // As the copy is silent, so is its failure (copying a file onto itself is
    // refused and leaves it as it is).
    copyReplacing(folder.CurrentDir + name, target);
}

void FileCommands::SendToExeClick()
{
    const QString name = shown.selectedName();
    if (name.isEmpty())
        return;
    const QString programs = QStringLiteral("/usr/bin");
    // Falls back to the last target folder where the usual program folder does not exist.
    const QString start = QFileInfo(programs).isDir() ? programs : folder.LastTargetDir;
    const std::optional<QString> program = dialogs().openFile(&owner_, QStringLiteral("送り先アプリケーション"), start,
                                                              QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ(*)"));
    if (!program)
        return;
    const QFileInfo chosen(*program);
    // The picture's path travels as one list element, so spaces in it do not split it. The
    // program's own folder becomes the working directory.
    ExecuteFile(chosen.absoluteFilePath(), {folder.CurrentDir + name}, chosen.absolutePath());
}
