#include "app/TMain.h"
#include "browser/PictureFileChoice.h"
#include "browser/TFileListWin.h"
#include "browser/ThumbnailGrid.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"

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
    if (SelectedThumb < 1 || SelectedThumb > FileListWin.FileList->count())
        return {};
    return FileListWin.FileList->item(SelectedThumb - 1)->text();
}

bool TMain::FileOperation(const QString& Source, const QString& Target, int Operation)
{
    const QString name = QFileInfo(Source).fileName();
    const QString folder = Target.endsWith(QLatin1Char('/')) ? Target : Target + QLatin1Char('/');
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
        if (copyIntoFolder(Source, folder, &error).isEmpty())
            dialogs().errorBox(this, QStringLiteral("'%1' をコピーできません (%2)").arg(name, error));
        return true;
    case 1:
        if (moveIntoFolder(Source, folder, &error).isEmpty())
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
    const int N = SelectedThumb;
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
        && renameWithoutReplacing(CurrentDir + name, CurrentDir + newName);
    if (!renamed) {
        dialogs().info(this, QStringLiteral("名前の変更はできませんでした。"));
        return;
    }
    FileListWin.FileList->item(N - 1)->setText(newName);
    cells.cell(N).LabelName = newName;
    grid->repaintCell(N);
    if (menus.item(QStringLiteral("SortByName1"))->isChecked())
        SortBy(1, menus.item(QStringLiteral("Asc1"))->isChecked());
}

void TMain::Delete1Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const int N = SelectedThumb;
    if (!FileOperation(CurrentDir + name, QString(), 3))
        return;
    // The delete failed (and was reported): the file keeps its cell.
    const QFileInfo left(CurrentDir + name);
    if (left.exists() || left.isSymLink())
        return;

    cells.remove(N);
    FileListWin.removeShownFile(N);
    const int count = cells.count();
    SelectedThumb = count < N ? count : N;
    if (count > 0) {
        Image1MouseMove(SelectedThumb);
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
    const std::optional<QString> folder =
        dialogs().chooseFolder(this, QStringLiteral("フォルダの参照"), LastTargetDir, Dialogs::NewFolders::Offered);
    if (!folder)
        return;
    const QString target = (folder->endsWith(QLatin1Char('/')) ? *folder : *folder + QLatin1Char('/')) + name;
    if (QFileInfo::exists(target)
        && !ask(this, applicationTitle(), target + QStringLiteral("は既に存在します。\n上書きしますか。"),
                Dialogs::Icon::None))
        return;
    // As the copy is silent, so is its failure (copying a file onto itself is
    // refused and leaves it as it is).
    copyReplacing(CurrentDir + name, target);
}

void TMain::SendToExeClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const QString programs = QStringLiteral("/usr/bin");
    const QString start = QFileInfo(programs).isDir() ? programs : LastTargetDir;
    const std::optional<QString> program = dialogs().openFile(this, QStringLiteral("送り先アプリケーション"), start,
                                                              QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ(*)"));
    if (!program)
        return;
    const QFileInfo chosen(*program);
    ExecuteFile(chosen.absoluteFilePath(), {CurrentDir + name}, chosen.absolutePath());
}
