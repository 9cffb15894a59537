/*
 * The same open, copy and information commands as members of FileCommands, which works on the
 * shown pictures and the folder it holds and uses owner_ as the parent of its boxes. Handlers that
 * need a picture ask for the selected name first and stop when it is empty. Starting programs goes
 * through ExecuteFile, so there is one place that calls launch.
 */
#include "filecmd/FileCommands.h"

#include "filecmd/FileInfo.h"
#include "grid/FolderSource.h"
#include "grid/PictureFileChoice.h"
#include "grid/ShownPictures.h"
#include "imaging/Picture.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

bool FileCommands::ExecuteFile(const QString& Path, const QStringList& Parameters, const QString& WorkDir)
{
    return launch(Path, Parameters, WorkDir);
}

void FileCommands::ExecLinkClick()
{
    const QString name = shown.selectedName();
    if (!name.isEmpty())
        ExecuteFile(name, {name}, folder.CurrentDir);
}

void FileCommands::Explore1Click()
{
    ExecuteFile(folder.CurrentDir, {}, folder.CurrentDir);
}

void FileCommands::OriginalToClipClick()
{
    const QString name = shown.selectedName();
    if (name.isEmpty())
        return;
    Picture picture;
    try {
        // Both failure paths return before the clipboard is touched, so its earlier content
        // survives a picture that cannot be loaded.
        if (picture.load(folder.CurrentDir + name) == LoadStatus::NotDecodable) {
            reportNotDecodable(&owner_, name, picture);
            return;
        }
    } catch (const std::exception& error) {
        dialogs().errorBox(&owner_, error);
        return;
    }
    QGuiApplication::clipboard()->setImage(picture.image());
}

void FileCommands::ImageToClipClick()
{
    if (shown.SelectedThumb() >= 1)
        QGuiApplication::clipboard()->setImage(shown.cell(shown.SelectedThumb()).bitmap.image());
}

void FileCommands::NameToClipClick()
{
    const QString name = shown.selectedName();
    if (!name.isEmpty())
        QGuiApplication::clipboard()->setText(folder.CurrentDir + name);
}

void FileCommands::PopParentClick()
{
    const QString name = shown.selectedName();
    if (name.isEmpty())
        return;
    const ThumbCell& cell = shown.cell(shown.SelectedThumb());
    // The text is built before the dialog runs, so the open dialog does not depend on the cell.
    TInfoForm form(fileInfoText(name, cell.Labeldpi, cell.LabelSize, cell.LabelTime), &owner_);
    dialogs().exec(form);
}
