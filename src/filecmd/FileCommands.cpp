#include "app/TMain.h"
#include "grid/PictureFileChoice.h"
#include "browser/TFileListWin.h"
#include "browser/ThumbnailGrid.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/FolderPath.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>

namespace {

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

QString TMain::selectedName() const
{
    return shown.selectedName();
}

bool TMain::FileOperation(const QString& Source, const QString& Target, int Operation)
{
    const QString name = QFileInfo(Source).fileName();
    const QString targetFolder = withTrailingSlash(Target);
    QString error;
    switch (Operation) {
    case 3: {
        const QString caption = QStringLiteral("ファイルの削除");
        if (!ask(this, caption, QStringLiteral("'%1' をごみ箱に移しますか?").arg(name), Dialogs::Icon::Question))
            return false;
        if (moveToTrash(Source))
            return true;
        if (!ask(this, caption,
                 QStringLiteral("'%1' はごみ箱に移せません。\n完全に削除しますか?").arg(name),
                 Dialogs::Icon::Warning))
            return false;
        if (!removeFile(Source))
            dialogs().errorBox(this, QStringLiteral("'%1' を削除できません").arg(name));
        return true;
    }
    case 0:
        if (copyIntoFolder(Source, targetFolder, &error).isEmpty())
            dialogs().errorBox(this, QStringLiteral("'%1' をコピーできません (%2)").arg(name, error));
        return true;
    case 1:
        if (moveIntoFolder(Source, targetFolder, &error).isEmpty())
            dialogs().errorBox(this, QStringLiteral("'%1' を移動できません (%2)").arg(name, error));
        return true;
    default:
        return false;
    }
}

void TMain::Rename1Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const int N = shown.SelectedThumb();
    const QString extension = extensionOf(name);
    const QString base = name.left(name.size() - extension.size());
    const std::optional<QString> typed = dialogs().input(this, QStringLiteral("名前の変更"),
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
        dialogs().info(this, QStringLiteral("名前の変更はできませんでした。"));
        return;
    }
    shown.rename(N, newName);
    grid->repaintCell(N);
    if (menus.item(QStringLiteral("SortByName1"))->isChecked())
        SortBy(1, menus.item(QStringLiteral("Asc1"))->isChecked());
}

void TMain::Delete1Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const int N = shown.SelectedThumb();
    if (!FileOperation(folder.CurrentDir + name, QString(), 3))
        return;
    // The delete failed (and was reported): the file keeps its cell.
    const QFileInfo left(folder.CurrentDir + name);
    if (left.exists() || left.isSymLink())
        return;

    shown.remove(N);
    const int count = shown.count();
    if (count > 0) {
        Image1MouseMove(count < N ? count : N);
        RePlaceClick();
        return;
    }
    menus.item(QStringLiteral("Show1"))->setVisible(false);
    menus.item(QStringLiteral("SaveAs1"))->setEnabled(false);
    menus.item(QStringLiteral("HTML1"))->setEnabled(false);
    grid->resize(grid->extentSize());
    grid->update();
}

void TMain::SendToFolderClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const std::optional<QString> chosen =
        dialogs().chooseFolder(this, QStringLiteral("フォルダの参照"), folder.LastTargetDir, Dialogs::NewFolders::Offered);
    if (!chosen)
        return;
    const QString target = withTrailingSlash(*chosen) + name;
    if (QFileInfo::exists(target)
        && !ask(this, applicationTitle(), target + QStringLiteral("は既に存在します。\n上書きしますか。"),
                Dialogs::Icon::None))
        return;
    // As the copy is silent, so is its failure (copying a file onto itself is
    // refused and leaves it as it is).
    copyReplacing(folder.CurrentDir + name, target);
}

void TMain::SendToExeClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const QString programs = QStringLiteral("/usr/bin");
    const QString start = QFileInfo(programs).isDir() ? programs : folder.LastTargetDir;
    const std::optional<QString> program = dialogs().openFile(this, QStringLiteral("送り先アプリケーション"), start,
                                                              QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ(*)"));
    if (!program)
        return;
    const QFileInfo chosen(*program);
    ExecuteFile(chosen.absoluteFilePath(), {folder.CurrentDir + name}, chosen.absolutePath());
}
