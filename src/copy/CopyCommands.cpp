/*
 * Runs three commands over the shown folder. Two hand over to a dialog; the icon command picks a
 * folder and drives CopyEngine itself, so it also reports what the engine throws.
 */
#include "copy/CopyCommands.h"

#include "controls/BusyCursor.h"
#include "copy/AllSaveDlg.h"
#include "copy/CopyEngine.h"
#include "copy/CopyModes.h"
#include "copy/MakeIndexDlg.h"
#include "grid/FolderSource.h"
#include "platform/Dialogs.h"
#include "platform/FolderPath.h"

#include <QWidget>

#include <exception>

CopyCommands::CopyCommands(QWidget& owner, FolderSource& folder, BuildControl& build, Profile settings)
    : QObject(&owner), owner_(owner), folder_(folder), build_(build), settings_(std::move(settings))
{
}

void CopyCommands::SaveAs1Click()
{
    TAllSaveDlg dialog(folder_, build_, settings_, &owner_);
    dialogs().exec(dialog);
}

void CopyCommands::HTML1Click()
{
    TMakeIndexDlg dialog(folder_, indexPage, build_, settings_, &owner_);
    dialogs().exec(dialog);
}

void CopyCommands::MakeIconClick()
{
    const std::optional<QString> chosen = dialogs().chooseFolder(
        &owner_, QStringLiteral("ｱｲｺﾝを作るﾌｫﾙﾀﾞの選択"), folder_.LastTargetDir, Dialogs::NewFolders::Offered);
    // Cancelling leaves the last destination as it was.
    if (!chosen)
        return;
    const BusyCursor busy;
    // The engine puts file names straight behind the folder, so the slash must be there. Stored
    // before the run, the folder is kept even if the run fails.
    folder_.LastTargetDir = withTrailingSlash(*chosen);
    try {
        CopyEngine engine(owner_, folder_, build_, settings_);
        engine.CopyFiles(MakeIcons, false, folder_.LastTargetDir, QString(), 0, 0);
    } catch (const std::exception& error) {
        dialogs().errorBox(&owner_, error);
    }
}
